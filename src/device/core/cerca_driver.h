// Where the device looks for its driver file when initgraph is given no
// folder. In order:
//   1. the current folder: a vga16.drv there is always the one loaded, even
//      a damaged one, so a file put beside the data overrides the others;
//   2. the folder of the running program (/proc/self/exe), as in a build tree;
//   3. the data folder of the installation the program lies in
//      (../share/pareggio from its bin folder), so an installation moved to
//      another prefix keeps working;
//   4. the data folder the build was configured to install into.
// A place that cannot be searched (no permission on it or on a folder above
// it, a loop of links, a file where a folder should be) holds nothing: the
// search moves on. A place counts as having the file when a name vga16.drv
// is there, of whatever kind: a folder, a FIFO or a link that leads into a
// loop is still the one opened, and the loader reports it; only a link to
// nowhere is no file.
#pragma once

#include <optional>
#include <string>

namespace pareggio {

// The path of the first place holding a vga16.drv, or nothing when none
// does. Never throws anything but std::bad_alloc.
std::optional<std::string> cercaFileDriver();

// The running program's file (/proc/self/exe, its links resolved), or empty
// when /proc is not there to tell it: where the programs find what lies
// beside them.
std::string fileDelProgramma();

}  // namespace pareggio
