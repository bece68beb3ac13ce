/*
 * Maps an error number to its message by a linear search in a fixed table, with strerror as the
 * fallback; conMotivo puts the name concerned in front.
 */
#include "flow/errori.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace pareggio {

std::string motivoDi(int e) {
  // The size must match the number of entries. One entry too many does not compile, but one too
  // few leaves a {0, nullptr} pair at the end, and motivoDi(0) would then build a string from a
  // null pointer. Raise the 27 with each entry added.
  static constexpr std::array<std::pair<int, const char*>, 27> testi{{
      {EPERM, "operazione non permessa"},
      {ENOENT, "file o cartella inesistente"},
      {ENOEXEC, "non è un programma eseguibile"},
      {EIO, "errore di input/output"},
      {ENXIO, "dispositivo o indirizzo inesistente"},
      {EBADF, "descrittore di file non valido"},
      {ENOMEM, "memoria insufficiente"},
      {EACCES, "permesso negato"},
      {EBUSY, "dispositivo o risorsa occupata"},
      {EEXIST, "il file esiste"},
      {EXDEV, "collegamento fra file system diversi"},
      {ENOTDIR, "non è una cartella"},
      {EISDIR, "è una cartella"},
      {EINVAL, "argomento non valido"},
      {EMFILE, "troppi file aperti"},
      {ENFILE, "troppi file aperti nel sistema"},
      {ETXTBSY, "file di testo occupato"},
      {EFBIG, "file troppo grande"},
      {ENOSPC, "spazio esaurito sul dispositivo"},
      {EROFS, "file system in sola lettura"},
      {EMLINK, "troppi collegamenti"},
      {EPIPE, "pipe interrotta"},
      {ENAMETOOLONG, "nome di file troppo lungo"},
      {ELOOP, "troppi livelli di collegamenti simbolici"},
      {EDQUOT, "quota del disco superata"},
      {EOPNOTSUPP, "operazione non supportata"},
      {ESTALE, "file remoto non più valido"},
  }};
  for (const auto& [numero, testo] : testi)
    if (numero == e) return testo;
  // strerror's text can be overwritten by a later call; the returned std::string holds its own
  // copy.
  return std::strerror(e);
}

// Takes the number as an argument, so a caller can save errno before other calls change it.
std::string conMotivo(const std::string& chi, int e) { return chi + ": " + motivoDi(e); }

}  // namespace pareggio
