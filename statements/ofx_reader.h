// OFX statements: 1.x (SGML, where an element with a value is seldom closed and the whole body
// may stand on one line) and 2.x or QFX (XML, with CDATA sections). Each bank statement
// (STMTRS) and credit card statement (CCSTMTRS) in the file becomes an account.
#pragma once

#include <string_view>

#include "statements/statement.h"

namespace statements {

// Reads an OFX file. A file that ends before the closing tags of a transaction list, of its
// statement or of the file itself is not whole, and is refused.
StatementRead readOfx(std::string_view bytes);

}  // namespace statements
