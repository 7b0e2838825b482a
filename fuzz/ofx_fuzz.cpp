// The OFX reader (1.x SGML, 2.x XML) on any bytes, with the checks every statement reader must
// pass; a reading that succeeds means the file has its closing tags.
#include <algorithm>
#include <cctype>

#include "fuzz/statement_checks.h"
#include "statements/ofx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::bytesOf(data, size);
    const statements::StatementRead r = statements::readOfx(bytes);
    fuzz::checkRead(r, statements::readOfx(bytes));
    // Statements are read only from a file that closes its root.
    if (r.ok() && !r.statement.accounts.empty()) {
        std::string upper(bytes);
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
        fuzz::require(upper.find("</OFX") != std::string::npos, "a file without </OFX> was read as whole");
    }
    // The kind of file is told from the content alone, and the whole reading goes through it.
    const statements::StatementRead any = statements::readStatement(bytes, statements::DayOrder::FromFile);
    fuzz::checkRead(any, statements::readStatement(bytes, statements::DayOrder::FromFile));
    return 0;
}
