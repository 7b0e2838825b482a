// The one error handler: whatever failed (in practice a printer that is off, off line or out
// of paper), a message, a key, and a fresh start with a printer reset.
#pragma once

namespace prnsetup {

// Installs the handler for the whole run.
void installErrorHandler();

}  // namespace prnsetup
