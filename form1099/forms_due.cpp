/*
 * Works out which forms a recipient's payments make due, then what each box of those forms holds.
 * formsDue comes first; boxAmount takes its result so that withholding lands on one form only.
 * Nothing is kept between calls, and amounts stay in cents until dollarsText lays them out as
 * text.
 */
#include "form1099/forms_due.h"

#include "conlib/export_text.h"
#include "conlib/template.h"

namespace form1099 {

using conlib::Cents;

FormsDue formsDue(const Payments& paid, const TaxYear& year) {
    const Cents none{};
    const bool withheld = paid.withholding != none;
    FormsDue due;
    due.nec = paid.nonemployee >= year.nonemployeeThreshold || (withheld && paid.nonemployee > none) ||
              paid.directSales;
    // Needs due.nec settled first: 10.00 withheld with no NEC due makes a MISC due even when each
    // payment is below its threshold.
    due.misc = paid.rents >= year.miscThreshold || paid.prizes >= year.miscThreshold ||
               paid.medical >= year.miscThreshold || paid.royalties >= year.royaltyThreshold ||
               paid.fishingBoat > none || (withheld && !due.nec);
    due.withholdingSplit = due.nec && due.misc && withheld;
    return due;
}

Cents boxAmount(const Payments& paid, const FormsDue& due, Form form, const Box& box) {
    switch (box.source) {
    case Source::Rents:
        return paid.rents;
    case Source::Royalties:
        return paid.royalties;
    case Source::Prizes:
        return paid.prizes;
    case Source::FishingBoat:
        return paid.fishingBoat;
    case Source::Medical:
        return paid.medical;
    case Source::Nonemployee:
        return paid.nonemployee;
    case Source::Withholding:
        // True for the NEC when one is due and for the MISC when none is; otherwise the box gets
        // 0, so the tax is not reported twice.
        return (form == Form::Nec) == due.nec ? paid.withholding : Cents{};
    case Source::DirectSales:
    case Source::None:
        break;
    }
    return {};
}

std::string dollarsText(Cents amount) {
    conlib::NumericField field;
    field.integerPositions = 16;
    field.decimals = 2;
    field.point = true;
    field.thousands = true;
    return std::string(conlib::trimBlanks(conlib::formatNumberField(field, amount)));
}

bool boxChecked(const Payments& paid, const Box& box) {
    return box.source == Source::DirectSales && paid.directSales;
}

}  // namespace form1099
