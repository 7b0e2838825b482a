// The template of the IRIS portal's bulk upload: a CSV file whose header row names the columns
// the portal takes for one form and year. Only the header row is kept, byte for byte; the rows
// after it (samples, instructions) are left behind.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace form1099 {

struct IrisTemplate {
    // The bytes every file made from the template starts with: a byte-order mark when the
    // template has one, the header row as it stands, and its line end.
    std::string header;
    // The template's line end ("\r\n", "\n" or "\r"), which the rows take too; "\r\n" for a
    // template that is only a header row with nothing after it.
    std::string lineEnd;
    // The column names as a CSV reader reads them: quotes taken off, "" as one quote.
    std::vector<std::string> columns;
    std::string refused;  // "" or why the bytes are no template: "it has no header row"
};

// The template in the bytes of a file: the header row is the first row, quoted fields may hold
// commas, quotes and line ends, and a UTF-8 byte-order mark in front is kept but is no part of
// the first name.
IrisTemplate readIrisTemplate(std::string_view bytes);

}  // namespace form1099
