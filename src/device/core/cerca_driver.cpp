#include "device/core/cerca_driver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>

#include "device/core/grafica.h"
#include "installazione.h"

namespace pareggio {

namespace {

constexpr std::array<char, installazione::SPAZIO_CARTELLA_DATI> riempito(const char* testo) {
  std::array<char, installazione::SPAZIO_CARTELLA_DATI> a{};
  for (std::size_t i = 0; testo[i] != '\0'; ++i) a[i] = testo[i];
  return a;
}

// The configured data folder, in its section (installazione.h).
[[gnu::section(PAREGGIO_SEZIONE_CARTELLA_DATI),
  gnu::used]] const std::array<char, installazione::SPAZIO_CARTELLA_DATI>
    cartellaDati = riempito(installazione::CARTELLA_DATI);

// What the section holds when the program runs. The empty asm hides where
// the pointer comes from, so that the compiler reads the bytes from the
// section instead of folding in the text it was built with.
std::string cartellaDatiConfigurata() {
  const char* p = cartellaDati.data();
  asm("" : "+r"(p));
  return std::string(p, ::strnlen(p, cartellaDati.size()));
}

class Cartella {
 public:
  explicit Cartella(const std::string& percorso)
      : fd_(::open(percorso.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
  ~Cartella() {
    if (fd_ >= 0) ::close(fd_);
  }
  Cartella(const Cartella&) = delete;
  Cartella& operator=(const Cartella&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Whether the folder holds a vga16.drv. A folder that cannot be opened, or
// searched, holds none. Once the folder is open, the name itself is
// looked at without following it, so a failure there is the folder's; a
// link is then followed, and only one that ends nowhere is no file: any
// other failure on the way (a loop, a folder it cannot pass) belongs to
// the file, which the loader reports.
bool haIlDriver(const std::string& percorso) {
  const Cartella c(percorso);
  if (c.fd() < 0) return false;
  struct stat st {};
  if (::fstatat(c.fd(), FILE_DRIVER, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISLNK(st.st_mode)) return true;
  return ::fstatat(c.fd(), FILE_DRIVER, &st, 0) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

}  // namespace

std::string fileDelProgramma() {
  std::array<char, PATH_MAX> percorso{};
  const ssize_t n = ::readlink("/proc/self/exe", percorso.data(), percorso.size() - 1);
  if (n <= 0) return "";
  return std::string(percorso.data(), static_cast<std::size_t>(n));
}

std::optional<std::string> cercaFileDriver() {
  if (haIlDriver(".")) return FILE_DRIVER;
  const std::string file = fileDelProgramma();
  if (!file.empty()) {
    const std::size_t barra = file.rfind('/') + 1;
    const std::string programma = file.substr(0, barra);
    // pareggio-esteso lies in the programs' internal folder, not beside
    // pareggio: the data folder is further away from there.
    const char* dati = file.substr(barra) == installazione::NOME_ESTESO
                           ? installazione::DATI_DALL_ESTESO
                           : installazione::DATI_DAL_PROGRAMMA;
    for (const std::string& cartella : {programma, programma + dati + "/"}) {
      if (haIlDriver(cartella)) return cartella + FILE_DRIVER;
    }
  }
  const std::string configurata = cartellaDatiConfigurata();
  if (!configurata.empty() && haIlDriver(configurata)) return configurata + "/" + FILE_DRIVER;
  return std::nullopt;
}

}  // namespace pareggio
