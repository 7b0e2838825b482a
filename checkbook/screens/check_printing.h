// Checks printed on continuous forms: the date with the month spelled out, the amount in words
// and in asterisk-protected figures, and the payee's name and address.
#pragma once

#include <string_view>

#include "checkbook/book/state.h"

namespace checkbook {

// The month name, day and year of a date "mm-dd-yyyy" as a check prints it; a month other than
// 01..12 has the name previousMonth.
CheckDate checkDateOf(std::string_view date, std::string_view previousMonth);
// Shows "Date: MARCH 5, 1986  " at the cursor and returns the date as shown; a month other than
// 01..12 keeps the name of the date line shown before (st.lastMonthName).
CheckDate formatDateLine(CheckbookState& st, std::string_view date);

// Offers an alignment line of hyphens (Y), prints the transaction's check dated date (N) or
// returns without printing (R). The check is 17 printer lines.
void printCheck(CheckbookState& st, const CheckDate& date);

// The amount rounded to cents in words on the current printer line, from column 11, or the void
// text (from column 1 for 0 or less, from column 11 from 100,000.00 up). Words that would reach
// column 80 are printed in compressed print. The line is not ended.
void amountInWords(float amount);
// A whole number from 1 to 99 in words ("FORTY-FIVE ") on the current printer line.
void wordsUpTo99(int n);

}  // namespace checkbook
