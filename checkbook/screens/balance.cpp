#include "checkbook/screens/balance.h"

#include <charconv>
#include <cmath>
#include <string>

#include "checkbook/book/records.h"
#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "conlib/template.h"

namespace checkbook {

using namespace conlib;

void computeBalance(CheckbookState& st) {
    st.balance = {};
    openCheckbookFile(st);
    placeCursor(17, 50, 0);
    printText("Computing Checkbook Balance");
    const TransactionFields& f = transactionFields();
    // Every record counts, up to the first empty one, however long the book has grown.
    for (int n = 1; n <= highestRecordNumber; ++n) {
        getRecord(checkbookChannel, static_cast<float>(n));
        if (isEmptyPayee(fieldView(f.payee))) break;
        st.balance += transactionAmount();
    }
    placeCursor(17, 50, 0);
    printText("Checkbook Balance          ", Sep::RunOn);
    placeCursor(18, 50, 0);
    printTemplate("$########,.##", {st.balance}, Sep::RunOn);
}

namespace {
// Adds one to a string of decimal digits.
void addOne(std::string& digits) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[i - 1];
}
}  // namespace

// Rounds the amount as it was typed (the shortest decimal that reads back as this single) at the
// cent, half a cent going to the larger value. Scaling the single itself by 100 is not exact
// from 65,536 up, where it put a cent on amounts such as 65,536.02.
float roundToCents(float amount, std::source_location loc) {
    float rounded = 0;
    trapped(loc, [&] {
        if (!std::isfinite(amount)) return err::Overflow;
        char buf[64];
        auto written = std::to_chars(buf, buf + sizeof buf, amount, std::chars_format::fixed);
        std::string text(buf, written.ptr);
        bool negative = text[0] == '-';
        if (negative) text.erase(0, 1);
        std::size_t point = text.find('.');
        std::string whole = text.substr(0, point);
        std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
        if (fraction.size() < 2) fraction.resize(2, '0');
        std::string cents = whole + fraction.substr(0, 2);
        std::string rest = fraction.substr(2);
        // Half a cent up: a positive amount from .005 on, a negative one only beyond it.
        bool moreThanHalf =
            !rest.empty() &&
            (rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos));
        bool up = negative ? moreThanHalf : !rest.empty() && rest[0] >= '5';
        if (up) addOne(cents);
        std::string out =
            (negative ? "-" : "") + cents.substr(0, cents.size() - 2) + "." + cents.substr(cents.size() - 2);
        float value = 0;
        auto read = std::from_chars(out.data(), out.data() + out.size(), value);
        if (read.ec != std::errc{}) return err::Overflow;
        rounded = value == 0 ? 0.0f : value;
        return 0;
    });
    return rounded;
}

}  // namespace checkbook
