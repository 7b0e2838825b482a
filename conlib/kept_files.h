// The files the suite's programs keep, which the output of a command must never take the place
// of: checkbook's DRIVE.DAT, PAYEE.DAT and LEDGER.DAT and form1099's BUSI.DAT in the start
// directory, RECIP.DAT and every checkbook on drives A to D, the printer file, and any file a
// running program holds.
#pragma once

#include <string>
#include <string_view>

#include "conlib/runtime.h"

namespace conlib {

// What the output target is when it is a file the programs keep under these settings, as the
// end of "the output OUT is ...": "the payee file checkbook keeps (/home/me/PAYEE.DAT)",
// "the checkbook A:HOUSE (...)", "held by another program ..."; "" when the target may be
// written. Every spelling of a file counts (links, "./", another directory's way to it, a
// hard link), and a missing name counts where a program would take it for its file.
//
// A checkbook here is a regular file on a drive whose name is a checkbook's (no extension, 1
// to 8 characters, no blank, matched as the drives match names) and whose length is a whole
// number of 128-byte records, none included; NAME.RID beside it holds the statement ids
// reconcile keeps for it.
std::string keptFileOf(std::string_view target, const Settings& settings);

}  // namespace conlib
