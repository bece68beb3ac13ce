// A run's output files replaced as one result: every file of the set is
// replaced, or none is.
//
// Contract: scrivi() first writes each file to a new temporary beside its
// target, then commits with every signal that can end the run from outside
// held back (console/segnali.h) for only as long as the renames take: each
// target is exchanged with its temporary (renameat2 RENAME_EXCHANGE; the old
// file comes back under the temporary name) or, where there is none yet, the
// temporary is renamed to it (RENAME_NOREPLACE). A failure rolls back what
// was committed, in reverse; after success the old copies go. A target that
// exists and is not a regular file or a symlink is an error naming it, and
// nothing is moved; a symlink is replaced itself, never followed. Whatever
// fails, no temporary is left: the set's destructor removes them, and so does
// a signal that ends the run (the removal is registered with the console
// module's signal handler, async-signal-safe). Errors are ErroreUscita, with
// a message in Italian that names the file or folder and what failed.
//
// What can be known before the run's work is found out then, by the folder
// and by verificaDestinazioni: a folder that is gone, lies among the
// devices, is immutable or append-only (where no name made could ever be
// removed, so none is made), or takes no new files (a read-only or a
// virtual file system); a target that is immutable or append-only, a mount
// point, or another user's in a sticky folder that is not ours.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pareggio {

struct ErroreUscita : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A folder the set writes into, open for as long as the set lives, so that
// every file of it is named relative to the same folder whatever is renamed.
class CartellaDiUscita {
 public:
  // Throws when it is not a folder this program can create and replace
  // files in (found from its attributes, then by creating a probe file).
  explicit CartellaDiUscita(std::string percorso);
  ~CartellaDiUscita();
  CartellaDiUscita(const CartellaDiUscita&) = delete;
  CartellaDiUscita& operator=(const CartellaDiUscita&) = delete;

  int fd() const noexcept { return fd_; }
  const std::string& percorso() const noexcept { return percorso_; }
  // The path of one of its files, for messages.
  std::string nomina(const std::string& nome) const;
  bool stessaDi(const CartellaDiUscita& altra) const noexcept {
    return dev_ == altra.dev_ && ino_ == altra.ino_;
  }
  // Only a file's owner, or the folder's, may replace it (S_ISVTX).
  bool sticky() const noexcept { return (modo_ & S_ISVTX) != 0; }
  uid_t proprietario() const noexcept { return proprietario_; }
  dev_t dispositivo() const noexcept { return dev_; }

 private:
  std::string percorso_;
  int fd_ = -1;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  mode_t modo_ = 0;
  uid_t proprietario_ = 0;
};

class InsiemeDiUscita {
 public:
  InsiemeDiUscita() = default;
  ~InsiemeDiUscita();  // removes any temporary still there
  InsiemeDiUscita(const InsiemeDiUscita&) = delete;
  InsiemeDiUscita& operator=(const InsiemeDiUscita&) = delete;

  // A target of the set, a plain file name inside `cartella` (which must
  // outlive the set); its contents come with scrivi.
  void aggiungi(const CartellaDiUscita& cartella, std::string nome);
  // Throws when a target exists and is not a regular file or a symlink, or
  // cannot be replaced: to find it out before any work is done. scrivi
  // checks again.
  void verificaDestinazioni() const;
  // Replaces every target with its contents (in the order they were added),
  // all or none.
  void scrivi(const std::vector<std::string>& contenuti);

 private:
  struct Destinazione {
    const CartellaDiUscita* cartella;
    std::string nome;
    std::string temporaneo;  // empty while there is none
  };
  void creaTemporaneo(Destinazione& d, const std::string& contenuto);
  void rimuoviTemporanei() noexcept;
  std::vector<Destinazione> destinazioni_;
};

}  // namespace pareggio
