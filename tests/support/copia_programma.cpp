/*
 * Copies a built program, then has objcopy replace one section of the copy with the chosen folder
 * path. The new content reaches objcopy through a temporary file beside the copy. A path that is
 * too long throws before anything is written, while a failed objcopy throws with the copy already
 * in place.
 */
#include "copia_programma.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "installazione.h"
#include "processo.h"

extern char** environ;

namespace prova {

namespace fs = std::filesystem;

void copiaProgramma(std::string_view nome, const std::string& destinazione,
                    const std::string& cartellaDati) {
  namespace inst = pareggio::installazione;
  // A path exactly as long as the space is refused too, so at least one zero byte ends it.
  if (cartellaDati.size() >= inst::SPAZIO_CARTELLA_DATI)
    throw std::runtime_error("data folder too long for its section: " + cartellaDati);
  fs::copy_file(programma(nome), destinazione, fs::copy_options::overwrite_existing);
  const std::string sezione = destinazione + ".sezione";
  {
    std::string byte = cartellaDati;
    byte.resize(inst::SPAZIO_CARTELLA_DATI, '\0');
    std::ofstream(sezione, std::ios::binary) << byte;
  }
  const std::string aggiorna = std::string(PAREGGIO_SEZIONE_CARTELLA_DATI) + "=" + sezione;
  std::vector<std::string> argomenti = {"objcopy", "--update-section", aggiorna, destinazione};
  std::vector<char*> argv;
  for (auto& a : argomenti) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int stato = -1;
  const bool partito = ::posix_spawnp(&pid, "objcopy", nullptr, nullptr, argv.data(), environ) == 0;
  const bool riuscito =
      partito && ::waitpid(pid, &stato, 0) == pid && WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
  // Removed before the result is looked at, so it goes on failure too.
  fs::remove(sezione);
  if (!riuscito)
    throw std::runtime_error("objcopy --update-section " + aggiorna + " " + destinazione);
}

}  // namespace prova
