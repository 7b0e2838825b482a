// Standard input, output and error kept apart from the files a program opens.
#pragma once

namespace conlib {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no file opened
// later can take one of their numbers (and get the program's output, or its keys' reads).
// Where /dev/null cannot be opened it ends the process with status 1 before anything is done.
// The first thing each program's main() does.
void openStandardDescriptors();

}  // namespace conlib
