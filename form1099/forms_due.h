// Which forms a recipient's payments of a year make due, and what each box of them holds.
#pragma once

#include <array>

#include "conlib/values.h"
#include "form1099/tax_years.h"

namespace form1099 {

// A recipient's payments as stored, each amount to its cent.
struct Payments {
    conlib::Cents rents, royalties, prizes, withholding, fishingBoat, medical, nonemployee;
    bool directSales = false;  // the direct-sales field marks the box
};

// The forms a recipient's payments make due.
struct FormsDue {
    bool nec = false;
    bool misc = false;
    // Both forms are due and tax was withheld: it is all reported on the NEC, and the payer
    // should check how it divides between the two.
    bool withholdingSplit = false;
};

// An NEC is due when nonemployee compensation reaches the year's threshold, when tax was
// withheld from any nonemployee compensation, or when direct sales are marked; a MISC when
// rents, prizes or medical payments reach the threshold, royalties theirs, fishing-boat
// proceeds are above 0, or tax was withheld and no NEC is due.
FormsDue formsDue(const Payments& paid, const TaxYear& year);

// The amount a box of a due form holds: the field it is filled from, withholding on the NEC
// when one is due and else on the MISC; 0 for a box filled from nothing or a check box.
conlib::Cents boxAmount(const Payments& paid, const FormsDue& due, Form form, const Box& box);
// An amount as the forms and their summaries show it: dollars with thousands separators and
// cents, "18,000.00", "-5.25".
std::string dollarsText(conlib::Cents amount);

// Whether a check box is checked (direct sales on the NEC).
bool boxChecked(const Payments& paid, const Box& box);

}  // namespace form1099
