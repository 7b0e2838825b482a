// `checkbook reconcile [--dry-run] [--days N] [--account ID] [--date-format FORMAT] NAME
// STATEMENT`: the bank's own statement file marks the checks and deposits it returns in the
// checkbook NAME, as F5 marks what is typed, and the report compares the book with the
// statement's ledger balance as F6 does.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "conlib/runtime.h"

namespace checkbook {

// Runs the command on the arguments after "reconcile", with the drives and start directory of
// settings; the report on out, messages on err. Returns the exit status: 0 done (whatever the
// verdict), 1 a statement or book that cannot be used (nothing written), 2 wrong arguments.
int reconcileCommand(const std::vector<std::string>& args, const conlib::Settings& settings,
                     std::ostream& out, std::ostream& err);

}  // namespace checkbook
