#include "checkbook/balance.h"

#include <cmath>

#include "checkbook/records.h"
#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "conlib/template.h"

namespace checkbook {

using namespace conlib;

void computeBalance(CheckbookState& st) {
    st.balance = 0;
    openCheckbookFile(st);
    placeCursor(17, 50, 0);
    printText("Computing Checkbook Balance");
    const TransactionFields& f = transactionFields();
    for (int n = 1; n <= 1500; ++n) {
        st.recordNumber = static_cast<float>(n);
        getRecord(checkbookChannel, st.recordNumber);
        if (isEmptyPayee(fieldText(f.payee))) break;
        st.balance = st.balance - readMoney(f.checkAmount) + readMoney(f.depositAmount);
    }
    placeCursor(17, 50, 0);
    printText("Checkbook Balance          ", Sep::RunOn);
    placeCursor(18, 50, 0);
    printTemplate("$########,.##", {st.balance}, Sep::RunOn);
}

float roundToCents(float amount, std::source_location loc) {
    float rounded = 0;
    trapped(loc, [&] {
        float scaled = amount * 100.0f;
        float shifted = scaled + 0.5f;
        float whole = std::floor(shifted);
        rounded = whole / 100.0f;
        return std::isfinite(rounded) ? 0 : 6;
    });
    return rounded;
}

}  // namespace checkbook
