#include "uscita/uscita_atomica.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "console/segnali.h"
#include "flow/errori.h"
#include "uscita/scrittura.h"

namespace pareggio {

namespace {

[[noreturn]] void fallisci(const std::string& messaggio) { throw ErroreUscita(messaggio); }

// ------------------------------------------ the temporaries a signal removes

// Fixed room, so that the handler reads it without allocating or locking:
// one name for each output file (its temporary) and one for the probe of a
// folder, with room to spare.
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
  if (nome.size() >= registrati[0].nome.size()) fallisci(nome + ": nome troppo lungo");
  for (auto& r : registrati)
    if (r.cartella.load() < 0) {
      std::memcpy(r.nome.data(), nome.c_str(), nome.size() + 1);
      r.cartella.store(cartella);
      return;
    }
  fallisci("troppi file in uscita");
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
  if (S_ISDIR(m)) return "è una cartella";
  if (S_ISFIFO(m)) return "è una FIFO";
  if (S_ISCHR(m)) return "è un dispositivo a caratteri";
  if (S_ISBLK(m)) return "è un dispositivo a blocchi";
  if (S_ISSOCK(m)) return "è un socket";
  return "non è un file regolare";
}

// The inode flags that forbid a rename over a file or in a folder; 0 where
// the file system keeps none.
unsigned attributiDi(int fd) {
  unsigned attributi = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &attributi) != 0) return 0;
  return attributi;
}

// Whether the process may rename over other users' files in a sticky
// folder, as root may.
bool puoScavalcareIlProprietario() {
  __user_cap_header_struct testa{_LINUX_CAPABILITY_VERSION_3, 0};
  std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> dati{};
  if (::syscall(SYS_capget, &testa, dati.data()) != 0) return false;
  return (dati[CAP_FOWNER / 32].effective & (1u << (CAP_FOWNER % 32))) != 0;
}

// Whether a name is the root of a mount, which a bind mount from the same
// file system gives without changing the device number.
bool eUnPuntoDiMontaggio(const CartellaDiUscita& c, const std::string& nome) {
  struct statx sx {};
  if (::statx(c.fd(), nome.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE, &sx) != 0) return false;
  return (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
         (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

// Something the kernel would refuse to rename over, said before anything is
// written: a file marked immutable or append-only, another user's file in a
// sticky folder (/tmp) that is not ours either, or a mount point.
void verificaSostituibile(const CartellaDiUscita& c, const std::string& nome,
                          const struct stat& st) {
  if (c.sticky() && st.st_uid != ::geteuid() && c.proprietario() != ::geteuid() &&
      !puoScavalcareIlProprietario())
    fallisci(c.nomina(nome) +
             ": è di un altro utente, in una cartella condivisa (con il bit sticky): non si può "
             "sostituire");
  // A file mounted over the name (a bind mount) is busy for rename.
  if (st.st_dev != c.dispositivo() || eUnPuntoDiMontaggio(c, nome))
    fallisci(c.nomina(nome) + ": è un punto di montaggio: non si può sostituire");
  if (!S_ISREG(st.st_mode)) return;
  const int fd =
      ::openat(c.fd(), nome.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;  // unreadable, yet replaceable: the rename does not read it
  const unsigned attributi = attributiDi(fd);
  ::close(fd);
  if (attributi & FS_IMMUTABLE_FL)
    fallisci(c.nomina(nome) + ": il file è immutabile (chattr +i): non si può sostituire");
  if (attributi & FS_APPEND_FL)
    fallisci(c.nomina(nome) + ": il file accetta solo aggiunte (chattr +a): non si può sostituire");
}

// What is at a target: false when nothing is; throws when it is something a
// picture must not replace, or something the kernel will not let us
// replace.
bool cEQualcosa(const CartellaDiUscita& c, const std::string& nome) {
  struct stat st {};
  if (::fstatat(c.fd(), nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return false;
    fallisci(conMotivo(c.nomina(nome), errno));
  }
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
    fallisci(c.nomina(nome) + ": " + tipoDi(st.st_mode) +
             ", non un file regolare: non si sostituisce");
  verificaSostituibile(c, nome, st);
  return true;
}

// Whether a folder lies among the devices, where a file of ours has no
// place; /dev/shm is the one folder there meant for files.
bool fraIDispositivi(const std::string& percorso) {
  const std::unique_ptr<char, decltype(&std::free)> reale(::realpath(percorso.c_str(), nullptr),
                                                          &std::free);
  if (!reale) return false;
  const std::string r = reale.get();
  return (r == "/dev" || r.starts_with("/dev/")) && r != "/dev/shm" && !r.starts_with("/dev/shm/");
}

}  // namespace

// ---------------------------------------------------------------- the folder

CartellaDiUscita::CartellaDiUscita(std::string percorso) : percorso_(std::move(percorso)) {
  fd_ = ::open(percorso_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) fallisci(conMotivo(percorso_, errno));
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int e = errno;
    ::close(fd_);
    fallisci(conMotivo(percorso_, e));
  }
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  modo_ = st.st_mode;
  proprietario_ = st.st_uid;
  const auto rifiuta = [&](const std::string& perche) {
    ::close(fd_);
    fd_ = -1;
    fallisci(percorso_ + ": " + perche);
  };
  // A folder removed while open (a deleted current folder) still opens.
  if (st.st_nlink == 0) rifiuta("la cartella non esiste più");
  if (fraIDispositivi(percorso_))
    rifiuta("è fra i dispositivi (/dev): non vi si creano né vi si sostituiscono file");
  // Before any file is made here: an append-only folder would keep every
  // name made in it, the probe's and the temporaries', for good.
  const unsigned attributi = attributiDi(fd_);
  if (attributi & FS_IMMUTABLE_FL)
    rifiuta("la cartella è immutabile (chattr +i): non vi si possono creare file");
  if (attributi & FS_APPEND_FL)
    rifiuta("la cartella accetta solo aggiunte (chattr +a): i suoi file non si possono sostituire");
  // Asked of the folder itself, not guessed from its mode: root may lack
  // the right (a read-only mount) and some file systems (/proc) take no new
  // files at all. First with a file that has no name, which vanishes when
  // closed or when the program ends in any way and leaves the folder as it
  // was; where the file system cannot make such a file, or says no to it, a
  // named one gives the answer and its reason.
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
    if (e == ENOENT)
      rifiuta("in questa cartella non si possono creare file (il suo file system non ne accetta)");
    rifiuta("in questa cartella non si possono creare file: " + motivoDi(e));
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
    if (fd < 0) fallisci(conMotivo(d.cartella->nomina(d.nome), errno));
    registra(cartella, nome);
    d.temporaneo = nome;
  }
  // No fsync: the renames guard against this program failing half-way,
  // and files that can be made again are not worth a disk flush.
  const bool scritto = scriviTutto(fd, contenuto);
  const int e = errno;
  const bool chiuso = ::close(fd) == 0;
  if (!scritto) fallisci(conMotivo(d.cartella->nomina(d.nome), e));
  if (!chiuso) fallisci(conMotivo(d.cartella->nomina(d.nome), errno));
}

void InsiemeDiUscita::scrivi(const std::vector<std::string>& contenuti) {
  if (contenuti.size() != destinazioni_.size()) fallisci("un file in uscita senza contenuto");
  for (std::size_t i = 0; i < destinazioni_.size(); ++i)
    creaTemporaneo(destinazioni_[i], contenuti[i]);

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
      else ::renameat2(fd, d.nome.c_str(), fd, d.temporaneo.c_str(), RENAME_NOREPLACE);
    }
  };
  try {
    for (const Destinazione& d : destinazioni_) {
      const int fd = d.cartella->fd();
      if (!cEQualcosa(*d.cartella, d.nome)) {
        if (::renameat2(fd, d.temporaneo.c_str(), fd, d.nome.c_str(), RENAME_NOREPLACE) != 0)
          fallisci(conMotivo(d.cartella->nomina(d.nome), errno));
        fatti.push_back(Fatto::nuovo);
        continue;
      }
      if (::renameat2(fd, d.temporaneo.c_str(), fd, d.nome.c_str(), RENAME_EXCHANGE) != 0) {
        if (errno == EINVAL)
          fallisci(d.cartella->nomina(d.nome) +
                   ": il suo file system non sa scambiare due file, come richiede sostituirlo "
                   "insieme agli altri");
        fallisci(conMotivo(d.cartella->nomina(d.nome), errno));
      }
      fatti.push_back(Fatto::scambiato);
      // What came back must be what was checked: something put there since
      // goes back where it was.
      struct stat st {};
      if (::fstatat(fd, d.temporaneo.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
          (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)))
        fallisci(d.cartella->nomina(d.nome) +
                 ": è diventato qualcosa che non è un file regolare mentre lo si sostituiva: non "
                 "si sostituisce");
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
