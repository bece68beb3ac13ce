// The reasons the system gives for a failed call, in Italian like every
// other message of the programs, whatever the locale.
#pragma once

#include <string>

namespace pareggio {

// The reason for the error number `e`: an Italian text for the errors a
// file's output or a program's start can meet, the C library's own text for
// any other.
std::string motivoDi(int e);

// "chi: reason", as every message that names a file or folder reads.
std::string conMotivo(const std::string& chi, int e);

}  // namespace pareggio
