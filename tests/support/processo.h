// Runs a program under test the way a person would: its controlling
// terminal is a pseudo-terminal whose far end the test holds (so key waits
// are real key presses), with stdin, stdout and stderr each chosen.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prova {

using namespace std::chrono_literals;

struct Opzioni {
  std::vector<std::string> argv;  // argv[0] is the program's path
  std::string cartella;           // working directory; empty: the bin folder
  // Standard input: the terminal unless testo is given (then a pipe with
  // that text, closed after it).
  std::optional<std::string> stdinTesto;
  bool stdoutSulTerminale = false;  // default: a pipe of its own
  bool stderrSulTerminale = false;
  bool senzaTerminale = false;  // no controlling terminal at all (setsid)
  // Extra environment; DISPLAY is removed unless given here.
  std::map<std::string, std::string> ambiente;
  unsigned short colonne = 80, righe = 24;  // the terminal's size in cells
  unsigned short larghezzaPx = 0, altezzaPx = 0;  // its size in pixels
};

class Processo {
 public:
  explicit Processo(Opzioni o);
  ~Processo();  // kills the process if still running
  Processo(const Processo&) = delete;
  Processo& operator=(const Processo&) = delete;

  // Types on the terminal (the keyboard).
  void scrivi(std::string_view tasti);
  // Waits until the text has appeared on stdout (or the terminal, when
  // stdout is the terminal); false if the process ended or time ran out.
  bool attendiUscita(std::string_view testo, std::chrono::milliseconds limite = 10s);
  // Waits until the text has appeared on the terminal's output.
  bool attendiTerminale(std::string_view testo, std::chrono::milliseconds limite = 10s);
  // Waits until `ultimo` has reached the terminal with `fine` after it (a
  // picture written whole), then hands over all that reached the terminal
  // and clears it. False when the process ended or time ran out first; what
  // came is handed over all the same.
  bool prendiTerminale(std::string_view ultimo, std::string_view fine, std::string& preso,
                       std::chrono::milliseconds limite = 10s);
  // Collects output for the given time, or until the process ends.
  void raccogli(std::chrono::milliseconds durata);
  // Waits for the end; the exit status, 128 + N for a signal N, or nullopt
  // if it had not ended within the limit.
  std::optional<int> attendiFine(std::chrono::milliseconds limite = 10s);
  bool inCorso();

  void segnale(int sig);
  void chiudiTerminale();  // closes the far end, as a terminal window closing
  void ridimensiona(unsigned short colonne, unsigned short righe,
                    unsigned short larghezzaPx = 0, unsigned short altezzaPx = 0);

  const std::string& stdoutTesto() const { return out_; }
  const std::string& stderrTesto() const { return err_; }
  const std::string& terminale() const { return tty_; }  // what reached the terminal
  void svuotaTerminale() { tty_.clear(); }
  pid_t pid() const { return pid_; }
  int master() const { return master_; }

 private:
  void pompa(int timeoutMs);
  bool stdoutSulTerminale_;
  pid_t pid_ = -1;
  int master_ = -1, outFd_ = -1, errFd_ = -1;
  std::string out_, err_, tty_;
  std::optional<int> stato_;
};

// The folder holding the programs under test and their driver file.
std::string cartellaBin();
// The folder of the test programs and their helpers (stub libraries).
std::string cartellaProve();
// The path of a program in that folder.
std::string programma(std::string_view nome);

// A fresh empty folder, removed with its contents when this goes.
class CartellaTemporanea {
 public:
  CartellaTemporanea();
  ~CartellaTemporanea();
  const std::string& percorso() const { return p_; }

 private:
  std::string p_;
};

}  // namespace prova
