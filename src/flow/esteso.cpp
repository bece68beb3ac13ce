/*
 * Tries to replace the process with the extended program from two folders, and reports why when
 * neither attempt works.
 */
#include "flow/esteso.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "device/core/cerca_driver.h"
#include "flow/errori.h"
#include "installazione.h"

namespace pareggio {

int eseguiEsteso(char** argv) {
  const std::string file = fileDelProgramma();
  // Keeps the final slash: "/usr/bin/pareggio" gives "/usr/bin/". Without a slash, npos + 1 is 0,
  // the folder is empty and nothing is tried.
  const std::string cartella = file.substr(0, file.rfind('/') + 1);
  int errore = ENOENT;
  if (!cartella.empty()) {
    for (const std::string& dove :
         {cartella, cartella + installazione::ESTESO_DAL_PROGRAMMA + "/"}) {
      const std::string percorso = dove + installazione::NOME_ESTESO;
      ::execv(percorso.c_str(), argv);  // returns only when it could not
      // A missing file in one folder must not hide a more telling failure, such as a denied
      // permission, in the other.
      if (errno != ENOENT && errno != ENOTDIR) errore = errno;
    }
  }
  std::fprintf(stderr, "pareggio: le opzioni richiedono %s, che non si può eseguire: %s\n",
               installazione::NOME_ESTESO, motivoDi(errore).c_str());
  return 1;
}

}  // namespace pareggio
