#include "flow/esteso.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "installazione.h"

namespace pareggio {

namespace {

// The running program's folder with its final '/', or empty when /proc
// cannot tell it.
std::string cartellaDelProgramma() {
  std::array<char, PATH_MAX> percorso{};
  const ssize_t n = ::readlink("/proc/self/exe", percorso.data(), percorso.size() - 1);
  if (n <= 0) return "";
  const std::string p(percorso.data(), static_cast<std::size_t>(n));
  return p.substr(0, p.rfind('/') + 1);
}

// Why execv failed, in the words pareggio-png uses for the same errors;
// the C library's English for the rare others.
const char* motivo(int errore) {
  switch (errore) {
    case ENOENT: return "file o cartella inesistente";
    case EACCES: return "permesso negato";
    case ENOEXEC: return "non è un programma eseguibile";
    default: return std::strerror(errore);
  }
}

}  // namespace

int eseguiEsteso(char** argv) {
  const std::string cartella = cartellaDelProgramma();
  int errore = ENOENT;
  if (!cartella.empty()) {
    for (const std::string& dove :
         {cartella, cartella + installazione::ESTESO_DAL_PROGRAMMA + "/"}) {
      const std::string percorso = dove + installazione::NOME_ESTESO;
      ::execv(percorso.c_str(), argv);  // returns only when it could not
      if (errno != ENOENT && errno != ENOTDIR) errore = errno;
    }
  }
  std::fprintf(stderr, "pareggio: le opzioni richiedono %s, che non si può eseguire: %s\n",
               installazione::NOME_ESTESO, motivo(errore));
  return 1;
}

}  // namespace pareggio
