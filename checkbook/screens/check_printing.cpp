#include "checkbook/screens/check_printing.h"

#include <array>
#include <cmath>
#include <string>

#include "checkbook/screens/balance.h"
#include "checkbook/screens/keyboard.h"
#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/template.h"

namespace checkbook {

using namespace conlib;

namespace {

// The 27 words amounts are written with, ONE to NINETY, at [1..27].
constexpr std::array<std::string_view, 28> numberWords = {
    "",         "ONE",     "TWO",     "THREE",     "FOUR",     "FIVE",     "SIX",
    "SEVEN",    "EIGHT",   "NINE",    "TEN",       "ELEVEN",   "TWELVE",   "THIRTEEN",
    "FOURTEEN", "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN", "TWENTY",
    "THIRTY",   "FORTY",   "FIFTY",   "SIXTY",     "SEVENTY",  "EIGHTY",   "NINETY",
};

constexpr const char* monthNames[12] = {
    "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
    "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER",
};

constexpr std::string_view voidText = "*****VOID*****VOID*****VOID*****";

constexpr Channel printer = printerChannel;

// count characters of text from pos, fewer (or none) where the text is shorter.
std::string_view part(std::string_view text, std::size_t pos, std::size_t count) {
    return pos < text.size() ? text.substr(pos, count) : std::string_view{};
}

// A field of the payee's address that begins with a blank holds nothing worth printing.
void emptyIfBlankLed(std::string& field) {
    if (!field.empty() && field[0] == ' ') field.clear();
}

void printLine(std::string_view text = "") { printText(printer, text); }

// From column 15, where the name and address block starts.
void printInBlock(std::string_view text) {
    tabTo(printer, 14);
    printText(printer, text);
}

// City, state and zip as held, from column 15; an empty line when there is no city.
void printCityLine(const Transaction& t) {
    if (t.city.empty()) {
        printLine();
        return;
    }
    tabTo(printer, 14);
    printText(printer, t.city, Sep::RunOn);
    printText(printer, ", ", Sep::RunOn);
    printText(printer, t.state, Sep::RunOn);
    printText(printer, "  ", Sep::RunOn);
    printText(printer, t.zip);
}

// The screen that offers the alignment line, until N (print the check) or R (return).
enum class CheckChoice { Print, Return };
CheckChoice askAlignment() {
    for (;;) {
        clearScreen();
        printText("Prepare for printing a check. ");
        printText("");
        printText("Do you want an alignment test? (Y/N/R) ");
        printText("");
        printText("Y - Yes");
        printText("N - No ");
        printText("R - Return without printing check");
        for (;;) {
            const std::string k = waitForKey();
            if (k == "R" || k == "r") return CheckChoice::Return;
            if (k == "N" || k == "n") return CheckChoice::Print;
            if (k == "Y" || k == "y") break;
        }
        clearScreen();
        printText("A line of dashes will be printed approximately 1/6 inch above the perforation");
        printText("above the first check.");
        printText("");
        printText("Press any key to continue.");
        waitForKey();
        printLine(std::string(78, '-'));
    }
}

}  // namespace

CheckDate checkDateOf(std::string_view date, std::string_view previousMonth) {
    CheckDate d;
    d.monthName = previousMonth;
    std::string_view month = part(date, 0, 2);
    for (int m = 1; m <= 12; ++m) {
        char digits[3] = {static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10), 0};
        if (month == digits) d.monthName = monthNames[m - 1];
    }
    d.dayText = part(date, 3, 1) < "1" ? part(date, 4, 1) : part(date, 3, 2);
    d.yearText = date.size() > 4 ? date.substr(date.size() - 4) : date;
    return d;
}

CheckDate formatDateLine(CheckbookState& st, std::string_view date) {
    CheckDate d = checkDateOf(date, st.lastMonthName);
    st.lastMonthName = d.monthName;
    printTemplate("Date: & &, &  ", {d.monthName, d.dayText, d.yearText}, Sep::RunOn);
    return d;
}

namespace {

// A whole number from 1 to 99 in words, with its blank ("FORTY-FIVE ").
std::string wordsFor(int n) {
    if (n < 1 || n > 99) return "";
    const auto word = [](int k) { return std::string(numberWords[static_cast<std::size_t>(k)]); };
    if (n < 21) return word(n) + " ";
    std::string text = word((n - 20) / 10 + 20);
    int units = n - 10 * (n / 10);
    if (units != 0) text += "-" + word(units);
    return text + " ";
}

// The words line of a check from column 1: the void text in column 1 (0 or less) or 11
// (100,000.00 and up), or blanks to column 11 and the words.
std::string wordsLine(float amount) {
    const float a = roundToCents(amount);
    if (a <= 0) return std::string(voidText);
    std::string line(10, ' ');
    float r = a;
    float t = std::floor((r + 0.005f) / 1000.0f);
    // Near 100,000 a single is too coarse for the half-cent allowance: x999.99 would count
    // one thousand too many and leave a negative rest. A thousand that is not there is not
    // counted.
    if (t * 1000.0f > r) t = t - 1;
    if (t > 99) return line + std::string(voidText);
    if (t != 0) {
        line += wordsFor(static_cast<int>(t)) + "THOUSAND ";
        r = r - t * 1000.0f;
    }
    t = std::floor(r / 100.0f);
    if (t != 0) {
        line += wordsFor(static_cast<int>(t)) + "HUNDRED ";
        r = r - t * 100.0f;
    }
    t = std::floor(r);
    if (t <= 1 && r >= 1)
        line += "ONE DOLLAR ";
    else if (t <= 1)
        line += "DOLLARS ";
    else
        line += wordsFor(static_cast<int>(t)) + "DOLLARS ";
    r = r - t;
    if (r < 0.0099f) return line;
    if (a >= 1) line += "AND";
    float cents = std::floor(r * 100.0f + 0.5f);
    line += numberText(cents) + " CENT";
    if (cents != 1) line += "S";
    return line;
}

// The printer's own line end for the statements of a scope: while it is off a line of more
// than 80 characters stays one line. Checks are printed at the width of 80 the printer
// starts with.
struct UnbrokenLine {
    UnbrokenLine() { setDeviceWidth("LPT1:", 255); }
    ~UnbrokenLine() { setDeviceWidth("LPT1:", 80); }
    UnbrokenLine(const UnbrokenLine&) = delete;
    UnbrokenLine& operator=(const UnbrokenLine&) = delete;
};

constexpr std::size_t checkLineWidth = 80;
constexpr std::string_view compressedPrint = "\x0f";
constexpr std::string_view normalPrint = "\x12";

}  // namespace

void wordsUpTo99(int n) { printText(printer, wordsFor(n), Sep::RunOn); }

void amountInWords(float amount) {
    const std::string line = wordsLine(amount);
    // A line's 80th character already ends it on the printer.
    if (line.size() < checkLineWidth) {
        printText(printer, line, Sep::RunOn);
        return;
    }
    // The longest amounts (77,777.77) reach column 80, where the printer begins a second
    // line: the check would be 18 lines and put every later check on the forms one lower. Their words are
    // printed small, at 17 characters an inch, which fits them on the check's line.
    const std::size_t firstWord = line.find_first_not_of(' ');
    printText(printer, line.substr(0, firstWord), Sep::RunOn);
    UnbrokenLine unbroken;
    printCodes(printer, std::string(compressedPrint) + line.substr(firstWord) + std::string(normalPrint));
}

void printCheck(CheckbookState& st, const CheckDate& d) {
    if (askAlignment() == CheckChoice::Return) return;
    Transaction& t = st.transaction;
    const float amount = roundToCents(t.checkAmount);
    printLine();
    printLine();
    // The month name ends in column 46.
    tabTo(printer, 46 - static_cast<int>(d.monthName.size()));
    printTemplate(printer, "& &, &", {d.monthName, d.dayText, d.yearText});
    printLine();
    printLine();
    printLine();
    amountInWords(t.checkAmount);
    printLine();
    tabTo(printer, 49);
    printTemplate(printer, "**######.##", {amount});
    printLine();
    printInBlock(t.payee);
    printInBlock(t.street);
    emptyIfBlankLed(t.street2);
    emptyIfBlankLed(t.city);
    emptyIfBlankLed(t.accountNumber);
    if (!t.street2.empty()) {
        printInBlock(t.street2);
        printCityLine(t);
    } else {
        printCityLine(t);
        printLine();
    }
    if (!t.accountNumber.empty()) {
        tabTo(printer, 14);
        printText(printer, "Account #: ", Sep::RunOn);
        printText(printer, t.accountNumber);
    } else {
        printLine();
    }
    printLine();
    printLine();
    printLine();
}

}  // namespace checkbook
