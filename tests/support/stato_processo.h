// What /proc tells of a process a test did not start itself: one a shell
// under test started, and whether it is stopped.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace prova {

// The state letter and the parent of a process, from /proc.
struct StatoProcesso {
  char lettera = '?';
  pid_t padre = 0;
};

inline StatoProcesso statoDi(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  StatoProcesso st;
  const auto chiusa = s.rfind(')');
  if (chiusa == std::string::npos) return st;
  std::istringstream resto(s.substr(chiusa + 1));
  resto >> st.lettera >> st.padre;
  return st;
}

// A child of `padre` (a shell's only one: the program it runs), or -1.
inline pid_t figlioDi(pid_t padre) {
  for (const auto& voce : std::filesystem::directory_iterator("/proc")) {
    const std::string n = voce.path().filename();
    if (n.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(n);
    if (statoDi(pid).padre == padre) return pid;
  }
  return -1;
}

// Stopped by a signal (Ctrl-Z).
inline bool fermo(pid_t pid) { return statoDi(pid).lettera == 'T'; }

}  // namespace prova
