#include "form1099/business_file.h"

#include "conlib/files.h"

namespace form1099 {

using namespace conlib;

namespace {
constexpr const char* businessFileName = "BUSI.DAT";
}

Values businessItems(const BusinessData& d) {
    Values items{d.businessName,  d.employerId,    d.businessStreet, d.businessCity,
                 d.county,        d.businessState, d.businessZip,    d.reservedText1,
                 d.reservedText2, d.year,          d.accountNumber};
    for (float n : d.reservedNumbers) items.emplace_back(n);
    return items;
}

void readBusinessData(RunState& st, Place again) {
    BusinessData d = st.business;
    // A read that failed half-way (a damaged line) may have left the file open.
    closeFile(businessChannel);
    st.businessRetry = again;
    openTextInput(businessChannel, businessFileName);
    st.businessRetry = MainMenu;
    Targets targets{&d.businessName,  &d.employerId,    &d.businessStreet, &d.businessCity,
                    &d.county,        &d.businessState, &d.businessZip,    &d.reservedText1,
                    &d.reservedText2, &d.year,          &d.accountNumber};
    for (float& n : d.reservedNumbers) targets.emplace_back(&n);
    readItems(businessChannel, targets);
    closeFile(businessChannel);
    st.business = d;
}

void writeBusinessData(const RunState& st) {
    closeFile(businessChannel);
    openTextOutput(businessChannel, businessFileName);
    writeItems(businessChannel, businessItems(st.business));
    closeFile(businessChannel);
}

}  // namespace form1099
