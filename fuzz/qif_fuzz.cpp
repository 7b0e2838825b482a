// The QIF reader on any bytes, in each order of day and month, with the checks every statement
// reader must pass; a reading that succeeds means no record was left without its "^".
#include <algorithm>

#include "fuzz/statement_checks.h"
#include "statements/qif_reader.h"

namespace {

// Whether every record (a run of field lines) ends with a "^" line before the next section
// line or the end of the file.
bool everyRecordEnded(std::string_view bytes) {
    bool open = false;
    for (std::size_t pos = 0; pos <= bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', pos), bytes.size());
        const std::string_view line = statements::trimmed(bytes.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty()) continue;
        if (line.front() == '!' && open) return false;
        if (line.front() == '!' || line.front() == '^')
            open = false;
        else
            open = true;
    }
    return !open;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes = fuzz::bytesOf(data, size);
    for (statements::DayOrder order :
         {statements::DayOrder::FromFile, statements::DayOrder::MonthFirst, statements::DayOrder::DayFirst}) {
        const statements::StatementRead r = statements::readQif(bytes, order);
        fuzz::checkRead(r, statements::readQif(bytes, order));
        std::string_view body = bytes;
        if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
        if (r.ok()) fuzz::require(everyRecordEnded(body), "a record without its ^ was read as whole");
    }
    return 0;
}
