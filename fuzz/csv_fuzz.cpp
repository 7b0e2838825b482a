// The CSV reader on any bytes, in each order of day and month, with the checks every statement
// reader must pass; a file the reader takes for a CSV statement must also be recognised as one.
#include "statements/csv_reader.h"
#include "fuzz/statement_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::bytesOf(data, size);
    for (checkbook::DayOrder order :
         {checkbook::DayOrder::FromFile, checkbook::DayOrder::MonthFirst, checkbook::DayOrder::DayFirst}) {
        const checkbook::StatementRead r = checkbook::readCsv(bytes, order);
        fuzz::checkRead(r, checkbook::readCsv(bytes, order));
        if (r.ok()) fuzz::require(checkbook::looksLikeCsv(bytes), "a CSV read that is not recognised as one");
    }
    return 0;
}
