// What the tests of pareggio-png's output share: the worked example, reading
// a folder back, running the program as another user, and small file
// systems of their own.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "processo.h"

namespace png_uscita {

namespace fs = std::filesystem;

inline const std::string ESEMPIO = "1\n50\n1\n2\n70\n1\n3\n90\n1\n4\n110\n0\n30\n";

inline std::string leggi(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A folder's entries, hidden ones included, with the contents of files.
inline std::map<std::string, std::string> contenuto(const fs::path& cartella) {
  std::map<std::string, std::string> m;
  for (const auto& e : fs::directory_iterator(cartella)) {
    const auto n = e.path().filename().string();
    m[n] = e.is_symlink()        ? "-> " + fs::read_symlink(e.path()).string()
           : e.is_regular_file() ? leggi(e.path())
                                 : "(not a file)";
  }
  return m;
}

// Who runs pareggio-png: the tests' own user, or nobody (which needs root).
struct Utente {
  const char* nome;
  bool ordinario;
};
inline void PrintTo(const Utente& u, std::ostream* os) { *os << u.nome; }
inline const std::vector<Utente> UTENTI{{"the tests' user", false}, {"nobody", true}};
inline const Utente NOBODY{"nobody", true};
inline bool possoCambiareUtente() { return ::geteuid() == 0; }

// The command line that runs pareggio-png with `argomenti` as `u`, through
// /bin/sh when `redirezione` is given (applied to the program: "> F").
inline std::vector<std::string> comando(const Utente& u, std::vector<std::string> argomenti,
                                        const std::string& redirezione = "") {
  argomenti.insert(argomenti.begin(), prova::programma("pareggio-png"));
  if (u.ordinario)
    argomenti.insert(argomenti.begin(),
                     {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
  if (!redirezione.empty())
    argomenti.insert(argomenti.begin(), {"/bin/sh", "-c", "exec \"$@\" " + redirezione, "sh"});
  return argomenti;
}

// A fresh folder everyone may write in, for the ordinary user's runs.
struct Cartella {
  prova::CartellaTemporanea dir;
  Cartella() { fs::permissions(dir.percorso(), fs::perms::all); }
  fs::path operator/(const std::string& n) const { return fs::path(dir.percorso()) / n; }
  std::string str() const { return dir.percorso(); }
};

// A small tmpfs of its own, unmounted when this goes; ok() is false where
// mounting is not permitted (it needs root).
class Tmpfs {
 public:
  explicit Tmpfs(const std::string& dimensione) {
    ok_ =
        ::mount("tmpfs", dir_.percorso().c_str(), "tmpfs", 0, ("size=" + dimensione).c_str()) == 0;
  }
  ~Tmpfs() {
    if (ok_) ::umount2(dir_.percorso().c_str(), MNT_DETACH);
  }
  Tmpfs(const Tmpfs&) = delete;
  Tmpfs& operator=(const Tmpfs&) = delete;
  bool ok() const { return ok_; }
  fs::path percorso() const { return dir_.percorso(); }

 private:
  prova::CartellaTemporanea dir_;
  bool ok_ = false;
};

}  // namespace png_uscita
