#include "uscita/flusso.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "flow/errori.h"
#include "uscita/scrittura.h"
#include "uscita/uscita_atomica.h"

namespace pareggio {

namespace {

// The folder a path names, with every link in it followed; empty when it
// cannot be found (the folder's own check then says why).
std::string cartellaReale(const std::string& cartella) {
  const std::unique_ptr<char, decltype(&std::free)> r(::realpath(cartella.c_str(), nullptr),
                                                      &std::free);
  return r ? std::string(r.get()) : std::string();
}

// The number of the descriptor a name in `cartella` stands for, when
// `cartella` is this process's folder of descriptors (/proc/self/fd, or its
// thread's, which /dev/fd leads to). Compared as folders, not as names: the
// process number in a path under /proc is that of /proc's own namespace.
std::optional<int> descrittoreDi(const std::string& cartella, const std::string& nome) {
  if (nome.empty() || nome.size() > 9 || nome.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  struct stat questa {};
  if (::stat(cartella.c_str(), &questa) != 0) return std::nullopt;
  for (const char* nostra : {"/proc/self/fd", "/proc/thread-self/fd"}) {
    struct stat st {};
    if (::stat(nostra, &st) == 0 && st.st_dev == questa.st_dev && st.st_ino == questa.st_ino)
      return std::stoi(nome);
  }
  return std::nullopt;
}

Flusso descrittoreInScrittura(int fd, const std::string& nome) {
  const int modo = ::fcntl(fd, F_GETFL);
  if (modo < 0)
    throw ErroreUscita(nome + ": il descrittore " + std::to_string(fd) + " non è aperto");
  if ((modo & O_ACCMODE) == O_RDONLY)
    throw ErroreUscita(nome + ": il descrittore " + std::to_string(fd) +
                       " è aperto solo in lettura");
  return {fd, {}};
}

}  // namespace

std::optional<Flusso> flussoDi(const std::string& percorso) {
  if (percorso == "-") return descrittoreInScrittura(STDOUT_FILENO, "lo standard output");
  std::string corrente = percorso;
  // As many links as the kernel itself follows in one path.
  for (int passo = 0; passo < 40; ++passo) {
    const auto barra = corrente.rfind('/');
    const std::string cartella = cartellaReale(barra == std::string::npos ? "."
                                               : barra == 0               ? "/"
                                                            : corrente.substr(0, barra));
    const std::string nome = barra == std::string::npos ? corrente : corrente.substr(barra + 1);
    if (cartella.empty()) return std::nullopt;
    if (const auto fd = descrittoreDi(cartella, nome)) return descrittoreInScrittura(*fd, percorso);
    const std::string qui = cartella == "/" ? "/" + nome : cartella + "/" + nome;
    struct stat st {};
    if (::lstat(qui.c_str(), &st) != 0) return std::nullopt;
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return Flusso{-1, qui};
    if (!S_ISLNK(st.st_mode)) return std::nullopt;
    std::array<char, PATH_MAX> destinazione{};
    const ssize_t n = ::readlink(qui.c_str(), destinazione.data(), destinazione.size() - 1);
    if (n <= 0) return std::nullopt;
    const std::string dove(destinazione.data(), static_cast<std::size_t>(n));
    corrente = dove.starts_with("/") ? dove : cartella + "/" + dove;
  }
  return std::nullopt;
}

void scriviNelFlusso(const Flusso& f, const std::string& nome, const std::string& contenuto) {
  int fd = f.descrittore;
  if (fd < 0) {
    do fd = ::open(f.percorso.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) throw ErroreUscita(conMotivo(nome, errno));
  }
  const bool scritto = scriviTutto(fd, contenuto);
  const int e = errno;
  if (f.descrittore < 0 && ::close(fd) != 0 && scritto) throw ErroreUscita(conMotivo(nome, errno));
  if (!scritto) throw ErroreUscita(conMotivo(nome, e));
}

}  // namespace pareggio
