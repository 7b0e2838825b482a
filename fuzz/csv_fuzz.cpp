// The CSV reader on any bytes, in each order of day and month, with the checks every statement
// reader must pass; a file the reader takes for a CSV statement must also be recognised as one.
#include "fuzz/statement_checks.h"
#include "statements/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::bytesOf(data, size);
    for (statements::DayOrder order :
         {statements::DayOrder::FromFile, statements::DayOrder::MonthFirst, statements::DayOrder::DayFirst}) {
        const statements::StatementRead r = statements::readCsv(bytes, order);
        fuzz::checkRead(r, statements::readCsv(bytes, order));
        if (r.ok())
            fuzz::require(statements::looksLikeCsv(bytes), "a CSV read that is not recognised as one");
    }
    return 0;
}
