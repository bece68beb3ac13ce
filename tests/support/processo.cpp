/*
 * Starts a program on a fresh pseudo-terminal and gathers what it writes. The constructor forks
 * and connects the streams; afterwards output is read only by pompa, which runs inside attendi and
 * when scrivi finds the terminal full, so the collected texts are as recent as the last of those
 * calls. The end of the program is noticed by inCorso, which reaps it once and keeps the status
 * for the other methods. The conditions handed out hold a pointer to their Processo and must not
 * outlive it.
 */
#include "processo.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace prova {

namespace {

void chiudi(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

[[noreturn]] void fallisci(const char* cosa) {
  throw std::runtime_error(std::string(cosa) + ": " + std::strerror(errno));
}

}  // namespace

bool attendi(const Condizione& condizione, std::chrono::milliseconds limite,
             const std::function<bool()>& intanto) {
  const auto scadenza = std::chrono::steady_clock::now() + limite;
  for (;;) {
    if (condizione()) return true;
    if (std::chrono::steady_clock::now() >= scadenza) return false;
    const bool ancora = intanto ? intanto() : (std::this_thread::sleep_for(10ms), true);
    if (!ancora) return condizione();
  }
}

std::string cartellaBin() { return PAREGGIO_BIN_DIR; }
std::string cartellaProve() { return PAREGGIO_PROVE_DIR; }

std::string programma(std::string_view nome) { return cartellaBin() + "/" + std::string(nome); }

std::string leggiFile(const std::string& percorso) {
  std::ifstream in(percorso, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

Processo::Processo(Opzioni o) : stdoutSulTerminale_(o.stdoutSulTerminale) {
  int slave = -1;
  winsize ws{};
  ws.ws_col = o.colonne;
  ws.ws_row = o.righe;
  ws.ws_xpixel = o.larghezzaPx;
  ws.ws_ypixel = o.altezzaPx;
  if (::openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) fallisci("openpty");
  // Read before the program runs: once it runs it may change it at once.
  ::tcgetattr(slave, &modoIniziale_);
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  // Never block in read: poll may report a hang-up while no slave is open
  // (stdin a pipe, /dev/tty not yet opened), and the program may open one
  // just before the read, which would then wait for keys forever.
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

  int inPipe[2] = {-1, -1}, outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
  // Close-on-exec matters here: a program that inherited the write end of its own stdin would
  // never see the end of the text. The copies dup2 makes for descriptors 0 to 2 lose the flag and
  // stay open.
  if (o.stdinTesto && ::pipe2(inPipe, O_CLOEXEC) != 0) fallisci("pipe");
  if (!o.stdoutSulTerminale && ::pipe2(outPipe, O_CLOEXEC) != 0) fallisci("pipe");
  if (!o.stderrSulTerminale && ::pipe2(errPipe, O_CLOEXEC) != 0) fallisci("pipe");

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string_view v(*e);
    auto nome = v.substr(0, v.find('='));
    // Names given in ambiente are dropped here, so the values added below do not become second
    // entries for the same name.
    if (nome == "DISPLAY" || nome == "WAYLAND_DISPLAY" || o.ambiente.count(std::string(nome)))
      continue;
    env.emplace_back(v);
  }
  if (!o.ambiente.count("TERM") && !std::getenv("TERM")) env.emplace_back("TERM=xterm");
  for (auto& [k, v] : o.ambiente) env.push_back(k + "=" + v);
  // These arrays point into the strings of env and o.argv, which must not change until the fork.
  // Building them before it leaves the child little but system calls.
  std::vector<char*> envp, argv;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (auto& a : o.argv) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string cartella = o.cartella.empty() ? cartellaBin() : o.cartella;

  pid_ = ::fork();
  if (pid_ < 0) fallisci("fork");
  if (pid_ == 0) {
    ::setsid();
    // Only a session leader can take a controlling terminal, so setsid has to come first.
    if (!o.senzaTerminale) ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(o.stdinTesto ? inPipe[0] : (o.senzaTerminale ? ::open("/dev/null", O_RDONLY) : slave),
           0);
    ::dup2(o.stdoutSulTerminale ? slave : outPipe[1], 1);
    ::dup2(o.stderrSulTerminale ? slave : errPipe[1], 2);
    if (slave > 2) ::close(slave);
    ::signal(SIGPIPE, SIG_DFL);
    // A failed chdir shows up as exit status 126 and a failed exec as 127. _exit leaves the stdio
    // buffers copied from the test unflushed.
    if (::chdir(cartella.c_str()) != 0) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(slave);
  if (o.stdinTesto) {
    ::close(inPipe[0]);
    // The text goes in as the program reads it; small texts fit at once.
    std::string_view t = *o.stdinTesto;
    ::signal(SIGPIPE, SIG_IGN);
    // With SIGPIPE ignored, a program that closes its stdin early makes write fail, which ends the
    // loop and not the test.
    while (!t.empty()) {
      ssize_t n = ::write(inPipe[1], t.data(), t.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      t.remove_prefix(static_cast<size_t>(n));
    }
    ::close(inPipe[1]);
  }
  // The test's own write end must go, or reading the pipe would never report its end.
  if (outPipe[1] >= 0) {
    ::close(outPipe[1]);
    outFd_ = outPipe[0];
  }
  if (errPipe[1] >= 0) {
    ::close(errPipe[1]);
    errFd_ = errPipe[0];
  }
}

Processo::~Processo() {
  // The pid is signalled only while unreaped, since afterwards the system may give it to another
  // process.
  if (inCorso()) {
    ::kill(pid_, SIGKILL);
    int st;
    ::waitpid(pid_, &st, 0);
  }
  chiudi(master_);
  chiudi(outFd_);
  chiudi(errFd_);
}

void Processo::pompa(int timeoutMs) {
  pollfd fds[3];
  int quanti = 0;
  // Pointers to the members themselves, so that closing one sets it to -1 and the next round
  // leaves it out.
  int* quale[3];
  std::string* dove[3];
  auto aggiungi = [&](int& fd, std::string& s) {
    if (fd < 0) return;
    fds[quanti] = {fd, POLLIN, 0};
    quale[quanti] = &fd;
    dove[quanti] = &s;
    ++quanti;
  };
  aggiungi(master_, tty_);
  aggiungi(outFd_, out_);
  aggiungi(errFd_, err_);
  // Sleeping keeps attendi from spinning while a program runs on with its streams closed.
  if (quanti == 0) {
    ::usleep(static_cast<useconds_t>(timeoutMs) * 1000);
    return;
  }
  int r = ::poll(fds, static_cast<nfds_t>(quanti), timeoutMs);
  if (r <= 0) return;
  for (int i = 0; i < quanti; ++i) {
    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buf[65536];
    // One read per round: after a hang-up, the remaining text comes in later rounds, until read
    // gives 0 or an error.
    ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
    if (n > 0) {
      dove[i]->append(buf, static_cast<size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // A pty master reads EIO once every slave is closed: the end.
      if (quale[i] != &master_) chiudi(*quale[i]);
      else if (!inCorso()) chiudi(*quale[i]);
      else ::usleep(1000);
    }
  }
}

void Processo::scrivi(std::string_view tasti) {
  while (!tasti.empty() && master_ >= 0) {
    ssize_t n = ::write(master_, tasti.data(), tasti.size());
    if (n < 0 && errno == EINTR) continue;
    // The terminal's input is full. Reading output meanwhile frees a program that is itself stuck
    // writing and so not taking keys.
    if (n < 0 && errno == EAGAIN) {
      pompa(10);
      continue;
    }
    if (n <= 0) return;
    tasti.remove_prefix(static_cast<size_t>(n));
  }
}

// A descendant that still holds a pipe open keeps this false after the program has ended.
bool Processo::esaurito() { return !inCorso() && master_ < 0 && outFd_ < 0 && errFd_ < 0; }

bool Processo::attendi(const Condizione& condizione, std::chrono::milliseconds limite) {
  return prova::attendi(condizione, limite, [this] {
    if (esaurito()) return false;
    pompa(10);
    return true;
  });
}

Condizione Processo::inUscita(std::string testo) {
  return [this, testo = std::move(testo)] {
    return (stdoutSulTerminale_ ? tty_ : out_).find(testo) != std::string::npos;
  };
}

Condizione Processo::alTerminale(std::string testo, std::string poi) {
  return [this, testo = std::move(testo), poi = std::move(poi)] {
    // An empty poi is found at once, so testo alone is then enough.
    const auto i = tty_.find(testo);
    return i != std::string::npos && tty_.find(poi, i + testo.size()) != std::string::npos;
  };
}

Condizione Processo::finito() {
  return [this] { return esaurito(); };
}

bool Processo::inCorso() {
  if (stato_) return false;
  int st;
  pid_t r = ::waitpid(pid_, &st, WNOHANG);
  if (r == 0) return true;
  if (r == pid_) {
    // Exit 3 gives 3; death by SIGKILL, signal 9, gives 137.
    stato_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  } else {
    stato_ = -1;
  }
  return false;
}

std::optional<int> Processo::stato() {
  // Called for its effect: it fills stato_ if the program has just ended.
  inCorso();
  return stato_;
}

void Processo::segnale(int sig) {
  if (inCorso()) ::kill(pid_, sig);
}

void Processo::chiudiTerminale() { chiudi(master_); }

void Processo::ridimensiona(unsigned short colonne, unsigned short righe,
                            unsigned short larghezzaPx, unsigned short altezzaPx) {
  winsize ws{};
  ws.ws_col = colonne;
  ws.ws_row = righe;
  ws.ws_xpixel = larghezzaPx;
  ws.ws_ypixel = altezzaPx;
  ::ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH
}

CartellaTemporanea::CartellaTemporanea() {
  std::string modello = (std::filesystem::temp_directory_path() / "pareggio-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's, so modello then holds the real path.
  if (!::mkdtemp(modello.data())) fallisci("mkdtemp");
  p_ = modello;
}

CartellaTemporanea::~CartellaTemporanea() {
  // With an error code, a failed removal does not throw from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(p_, ec);
}

Esito esegui(std::vector<std::string> argv, const std::string& ingresso,
             const std::string& cartella, std::chrono::milliseconds limite) {
  Opzioni o;
  o.argv = std::move(argv);
  o.stdinTesto = ingresso;
  o.senzaTerminale = true;
  o.cartella = cartella;
  Processo p(std::move(o));
  p.attendi(p.finito(), limite);
  // The texts are copied before p goes; a program still running gives -1 and is then killed by p's
  // destructor.
  return {p.stato().value_or(-1), p.stdoutTesto(), p.stderrTesto()};
}

}  // namespace prova
