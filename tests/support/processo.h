// Runs a program under test the way a person would: its controlling
// terminal is a pseudo-terminal whose far end the test holds (so key waits
// are real key presses), with stdin, stdout and stderr each chosen.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
  unsigned short colonne = 80, righe = 24;        // the terminal's size in cells
  unsigned short larghezzaPx = 0, altezzaPx = 0;  // its size in pixels
};

// Whether the programs under test are built with AddressSanitizer, which
// reserves far more address space and resident memory than a plain build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool SANITIZZATO = true;
#elif defined(__has_feature)
inline constexpr bool SANITIZZATO = __has_feature(address_sanitizer);
#else
inline constexpr bool SANITIZZATO = false;
#endif

// What a wait waits for.
using Condizione = std::function<bool()>;

// The one wait of the tests: looks at `condizione` until it holds (true) or
// `limite` has passed (false); it looks at least once, even with no time.
// Between looks `intanto` runs (by default a 10 ms sleep); when it returns
// false nothing can change any more, and the wait ends after a last look.
bool attendi(const Condizione& condizione, std::chrono::milliseconds limite,
             const std::function<bool()>& intanto = {});

// Never holds: a wait for it lets a program run for the whole time.
inline bool mai() { return false; }

class Processo {
 public:
  explicit Processo(Opzioni o);
  ~Processo();  // kills the process if still running
  Processo(const Processo&) = delete;
  Processo& operator=(const Processo&) = delete;

  // Types on the terminal (the keyboard).
  void scrivi(std::string_view tasti);
  // Waits, reading the program's output meanwhile, until `condizione` holds
  // (true) or `limite` has passed (false). Once the program has ended and
  // all it wrote has been read nothing more can come: the wait ends there.
  bool attendi(const Condizione& condizione, std::chrono::milliseconds limite = 10s);
  // What a test waits for. The text on stdout (on the terminal when stdout
  // is the terminal):
  Condizione inUscita(std::string testo);
  // The text on the terminal, with `poi` after it when given (a picture
  // written whole):
  Condizione alTerminale(std::string testo, std::string poi = {});
  // The program's end, and all it wrote read:
  Condizione finito();
  // The exit status, 128 + N for a signal N; nullopt while it runs.
  std::optional<int> stato();
  bool inCorso();

  void segnale(int sig);
  void chiudiTerminale();  // closes the far end, as a terminal window closing
  void ridimensiona(unsigned short colonne, unsigned short righe, unsigned short larghezzaPx = 0,
                    unsigned short altezzaPx = 0);

  const std::string& stdoutTesto() const { return out_; }
  const std::string& stderrTesto() const { return err_; }
  const std::string& terminale() const { return tty_; }  // what reached the terminal
  void svuotaTerminale() { tty_.clear(); }
  // Hands over all that reached the terminal, and clears it.
  std::string prendiTerminale() { return std::exchange(tty_, {}); }
  // The terminal's mode as the program found it, read before it started.
  const termios& modoIniziale() const { return modoIniziale_; }
  pid_t pid() const { return pid_; }
  int master() const { return master_; }

 private:
  void pompa(int timeoutMs);
  bool esaurito();  // ended, and every stream read to its end
  bool stdoutSulTerminale_;
  pid_t pid_ = -1;
  int master_ = -1, outFd_ = -1, errFd_ = -1;
  std::string out_, err_, tty_;
  std::optional<int> stato_;
  termios modoIniziale_{};
};

// A whole run with no controlling terminal, standard input the text given:
// its exit status (-1 when it had not ended within the limit), its
// standard output and its standard error.
struct Esito {
  int stato;
  std::string out, err;
};
Esito esegui(std::vector<std::string> argv, const std::string& ingresso,
             const std::string& cartella = "", std::chrono::milliseconds limite = 20s);

// The folder holding the programs under test and their driver file.
std::string cartellaBin();
// The folder of the test programs and their helpers (stub libraries).
std::string cartellaProve();
// The path of a program in that folder.
std::string programma(std::string_view nome);
// A whole file's bytes; empty when it cannot be read.
std::string leggiFile(const std::string& percorso);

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
