// Where the device looks for its driver file when initgraph is given no
// folder. In order:
//   1. the current folder: a vga16.drv there is always the one loaded, even
//      a damaged one, so a file put beside the data overrides the others;
//   2. the folder of the running program (/proc/self/exe), as in a build tree;
//   3. the data folder of the installation the program lies in
//      (../share/pareggio from its bin folder), so an installation moved to
//      another prefix keeps working;
//   4. the data folder the build was configured to install into.
// A place counts as having the file when a name vga16.drv exists there, of
// whatever kind: a folder or a FIFO of that name is still the one opened,
// and the loader reports what is wrong with it rather than looking further.
#pragma once

#include <string>

namespace pareggio {

// The path of the first place holding a vga16.drv, or "vga16.drv" (the
// current folder) when none does, so that loading it reports the missing
// file. Never throws anything but std::bad_alloc.
std::string cercaFileDriver();

}  // namespace pareggio
