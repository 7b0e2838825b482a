// Standard input, output and error kept apart from the files a program opens.
#pragma once

namespace conlib {

// Opens /dev/null on whichever of descriptors 0, 1, 2 is closed, so that no file opened later
// takes its place; the first thing each main() does (exits 1 where /dev/null cannot be opened).
void openStandardDescriptors();

}  // namespace conlib
