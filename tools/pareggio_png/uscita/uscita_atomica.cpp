#include "uscita_atomica.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "console/segnali.h"

namespace pareggio {

namespace {

[[noreturn]] void fallisci(const std::string& messaggio) { throw ErroreUscita(messaggio); }

std::string conErrno(const std::string& chi, int e) { return chi + ": " + std::strerror(e); }

// ------------------------------------------ the temporaries a signal removes

// Fixed room, so that the handler reads it without allocating or locking:
// each output file needs at most two names (its temporary and, where the
// file system cannot exchange, the old copy's).
struct NomeRegistrato {
  std::atomic<int> cartella{-1};  // -1: a free slot
  std::array<char, 256> nome{};
};
std::array<NomeRegistrato, 16> registrati;

void rimuoviRegistrati() noexcept {
  for (auto& r : registrati) {
    const int fd = r.cartella.load();
    if (fd >= 0) ::unlinkat(fd, r.nome.data(), 0);
  }
}

// Called with the signals blocked, so that the handler never sees a slot
// half written.
void registra(int cartella, const std::string& nome) {
  static bool installato = false;
  if (!installato) {
    allaFineDelSegnale(&rimuoviRegistrati);
    installato = true;
  }
  if (nome.size() >= registrati[0].nome.size()) fallisci(nome + ": name too long");
  for (auto& r : registrati)
    if (r.cartella.load() < 0) {
      std::memcpy(r.nome.data(), nome.c_str(), nome.size() + 1);
      r.cartella.store(cartella);
      return;
    }
  fallisci("too many output files");
}

void dimentica(int cartella, const std::string& nome) noexcept {
  for (auto& r : registrati)
    if (r.cartella.load() == cartella && nome == r.nome.data()) r.cartella.store(-1);
}

// A hidden name beside the target, new each call.
std::string nomeTemporaneo(const std::string& nome) {
  static unsigned contatore = 0;
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  std::array<char, 40> coda{};
  std::snprintf(coda.data(), coda.size(), ".%d-%u-%lx", static_cast<int>(::getpid()), contatore++,
                static_cast<unsigned long>(t.tv_nsec));
  std::string n(1, '.');
  n.append(nome, 0, 180);
  n.append(coda.data());
  return n;
}

// Creates a new empty file under a fresh temporary name, readable by
// everyone (a picture is for everyone to read, whatever the umask); its
// descriptor. Made with its final mode rather than changed afterwards: a
// change of mode is one more journalled update of the new file.
int creaNuovo(int cartella, std::string& nome, const std::string& base) {
  const mode_t maschera = ::umask(0);
  int fd = -1;
  for (int tentativo = 0; tentativo < 100; ++tentativo) {
    nome = nomeTemporaneo(base);
    fd = ::openat(cartella, nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) break;
  }
  const int e = errno;
  ::umask(maschera);
  errno = e;
  return fd;
}

const char* tipoDi(mode_t m) {
  if (S_ISDIR(m)) return "a folder";
  if (S_ISFIFO(m)) return "a FIFO";
  if (S_ISCHR(m)) return "a character device";
  if (S_ISBLK(m)) return "a block device";
  if (S_ISSOCK(m)) return "a socket";
  return "not a regular file";
}

// What is at a target: false when nothing is; throws when it is something a
// picture must not replace.
bool cEQualcosa(const CartellaDiUscita& c, const std::string& nome) {
  struct stat st {};
  if (::fstatat(c.fd(), nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return false;
    fallisci(conErrno(c.nomina(nome), errno));
  }
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
    fallisci(c.nomina(nome) + ": is " + tipoDi(st.st_mode) + ", not a regular file: not replaced");
  return true;
}

bool scriviTutto(int fd, const std::string& dati) {
  std::size_t fatti = 0;
  while (fatti < dati.size()) {
    const ssize_t n = ::write(fd, dati.data() + fatti, dati.size() - fatti);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    fatti += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- the folder

CartellaDiUscita::CartellaDiUscita(std::string percorso) : percorso_(std::move(percorso)) {
  fd_ = ::open(percorso_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) fallisci(conErrno(percorso_, errno));
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int e = errno;
    ::close(fd_);
    fallisci(conErrno(percorso_, e));
  }
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  // Asked of the folder itself, not guessed from its mode: root may lack
  // the right (a read-only mount) and some file systems (/proc) take no new
  // files at all. First with a file that has no name, which vanishes when
  // closed or when the program ends in any way, and costs a fraction of a
  // name made and removed; where the file system cannot make such a file,
  // or says no to it, a named one gives the answer and its reason.
  const int anonimo = ::openat(fd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (anonimo >= 0) {
    ::close(anonimo);
    return;
  }
  std::string prova;
  int fd = -1;
  {
    const SegnaliTrattenuti trattenuti;
    fd = creaNuovo(fd_, prova, "pareggio-prova");
    if (fd >= 0) registra(fd_, prova);
  }
  if (fd < 0) {
    const int e = errno;
    ::close(fd_);
    if (e == ENOENT) fallisci(percorso_ + ": cannot create files in this folder (its file system takes none)");
    fallisci(percorso_ + ": cannot create files in this folder: " + std::strerror(e));
  }
  ::close(fd);
  ::unlinkat(fd_, prova.c_str(), 0);
  const SegnaliTrattenuti trattenuti;
  dimentica(fd_, prova);
}

CartellaDiUscita::~CartellaDiUscita() {
  if (fd_ >= 0) ::close(fd_);
}

std::string CartellaDiUscita::nomina(const std::string& nome) const {
  if (percorso_.empty() || percorso_.back() == '/') return percorso_ + nome;
  return percorso_ + "/" + nome;
}

// ------------------------------------------------------------------ the set

InsiemeDiUscita::~InsiemeDiUscita() { rimuoviTemporanei(); }

void InsiemeDiUscita::aggiungi(const CartellaDiUscita& cartella, std::string nome) {
  destinazioni_.push_back({&cartella, std::move(nome), {}});
}

void InsiemeDiUscita::verificaDestinazioni() const {
  for (const auto& d : destinazioni_) cEQualcosa(*d.cartella, d.nome);
}

void InsiemeDiUscita::rimuoviTemporanei() noexcept {
  const SegnaliTrattenuti trattenuti;
  for (auto& d : destinazioni_)
    if (!d.temporaneo.empty()) {
      ::unlinkat(d.cartella->fd(), d.temporaneo.c_str(), 0);
      dimentica(d.cartella->fd(), d.temporaneo);
      d.temporaneo.clear();
    }
}

void InsiemeDiUscita::creaTemporaneo(Destinazione& d, const std::string& contenuto) {
  const int cartella = d.cartella->fd();
  int fd = -1;
  {
    const SegnaliTrattenuti trattenuti;
    std::string nome;
    fd = creaNuovo(cartella, nome, d.nome);
    if (fd < 0) fallisci(conErrno(d.cartella->nomina(d.nome), errno));
    registra(cartella, nome);
    d.temporaneo = nome;
  }
  // No fsync: the renames guard against this program failing half-way,
  // and files that can be made again are not worth a disk flush.
  const bool scritto = scriviTutto(fd, contenuto);
  const int e = errno;
  const bool chiuso = ::close(fd) == 0;
  if (!scritto) fallisci(conErrno(d.cartella->nomina(d.nome), e));
  if (!chiuso) fallisci(conErrno(d.cartella->nomina(d.nome), errno));
}

void InsiemeDiUscita::scrivi(const std::vector<std::string>& contenuti) {
  if (contenuti.size() != destinazioni_.size()) fallisci("an output file without contents");
  for (std::size_t i = 0; i < destinazioni_.size(); ++i) creaTemporaneo(destinazioni_[i], contenuti[i]);

  enum class Fatto { nuovo, scambiato };
  std::vector<Fatto> fatti;
  fatti.reserve(destinazioni_.size());
  const SegnaliTrattenuti trattenuti;
  // Undoes what was committed, last first: each temporary name then holds
  // the new contents again, and the destructor removes it.
  auto annulla = [&]() noexcept {
    for (std::size_t i = fatti.size(); i-- > 0;) {
      const Destinazione& d = destinazioni_[i];
      const int fd = d.cartella->fd();
      if (fatti[i] == Fatto::scambiato)
        ::renameat2(fd, d.temporaneo.c_str(), fd, d.nome.c_str(), RENAME_EXCHANGE);
      else
        ::renameat2(fd, d.nome.c_str(), fd, d.temporaneo.c_str(), RENAME_NOREPLACE);
    }
  };
  try {
    for (const Destinazione& d : destinazioni_) {
      const int fd = d.cartella->fd();
      if (!cEQualcosa(*d.cartella, d.nome)) {
        if (::renameat2(fd, d.temporaneo.c_str(), fd, d.nome.c_str(), RENAME_NOREPLACE) != 0)
          fallisci(conErrno(d.cartella->nomina(d.nome), errno));
        fatti.push_back(Fatto::nuovo);
        continue;
      }
      if (::renameat2(fd, d.temporaneo.c_str(), fd, d.nome.c_str(), RENAME_EXCHANGE) != 0) {
        if (errno == EINVAL)
          fallisci(d.cartella->nomina(d.nome) +
                   ": its file system cannot exchange two files, which replacing it as one "
                   "result needs");
        fallisci(conErrno(d.cartella->nomina(d.nome), errno));
      }
      fatti.push_back(Fatto::scambiato);
      // What came back must be what was checked: something put there since
      // goes back where it was.
      struct stat st {};
      if (::fstatat(fd, d.temporaneo.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
          (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)))
        fallisci(d.cartella->nomina(d.nome) + ": changed to something that is not a regular file while it was replaced: not replaced");
    }
  } catch (...) {
    annulla();
    throw;
  }
  // The old copies, now under the temporary names, go; the destructor's
  // removal of the temporaries is that same removal.
  rimuoviTemporanei();
}

}  // namespace pareggio
