#include "device/core/cerca_driver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>

#include "device/core/grafica.h"
#include "installazione.h"

namespace pareggio {

namespace {

// Only a name that is not there moves the search on: any other failure
// (no permission, a loop of links) belongs to the file in that place; a
// link to nowhere is no file.
bool esiste(const std::string& percorso) {
  struct stat st {};
  return ::stat(percorso.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

// The program's own folder, or empty when /proc is not there to tell it.
std::string cartellaDelProgramma() {
  std::array<char, PATH_MAX> percorso{};
  const ssize_t n = ::readlink("/proc/self/exe", percorso.data(), percorso.size() - 1);
  if (n <= 0) return "";
  const std::string p(percorso.data(), static_cast<std::size_t>(n));
  return p.substr(0, p.rfind('/') + 1);
}

}  // namespace

std::string cercaFileDriver() {
  if (esiste(FILE_DRIVER)) return FILE_DRIVER;
  const std::string programma = cartellaDelProgramma();
  if (!programma.empty()) {
    for (const std::string& cartella :
         {programma, programma + installazione::DATI_DAL_PROGRAMMA + "/"}) {
      if (esiste(cartella + FILE_DRIVER)) return cartella + FILE_DRIVER;
    }
  }
  const std::string installata = std::string(installazione::CARTELLA_DATI) + "/" + FILE_DRIVER;
  if (esiste(installata)) return installata;
  return FILE_DRIVER;
}

}  // namespace pareggio
