/*
 * Runs a private X server for the tests and looks at its windows from outside, as a separate
 * client. The constructor starts Xvfb and learns its display number; after that every query opens
 * its own connection by that name and closes it on return, so only window ids pass from one call
 * to the next. The waiting methods repeat such queries until they succeed or the time limit
 * passes. Key presses go through an external program started on the same display.
 */
#include "xvfb.h"

#include "processo.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace prova {

namespace {

// A window that vanished between two requests is an answer, not a reason to
// end the test process (Xlib's default).
int ignoraErrore(Display*, XErrorEvent*) { return 0; }

// One connection for the length of a scope. `d` is null when the display can't be opened, so
// callers test it before any request. The error handler belongs to the whole process, not to this
// connection.
struct Connessione {
  Display* d;
  explicit Connessione(const std::string& nome) : d(XOpenDisplay(nome.c_str())) {
    XSetErrorHandler(ignoraErrore);
  }
  ~Connessione() {
    if (d) XCloseDisplay(d);
  }
  Connessione(const Connessione&) = delete;
  Connessione& operator=(const Connessione&) = delete;
};

// Waits for a child's end; false (and it goes on) when the limit passes.
bool attendiFiglio(pid_t pid, int& st, std::chrono::milliseconds limite) {
  // With WNOHANG, waitpid gives 0 while the child still runs. Any other result ends the wait, an
  // error (-1) included.
  return attendi([&] { return ::waitpid(pid, &st, WNOHANG) != 0; }, limite);
}

// Asks with SIGTERM, waits up to `garbo`, then kills; either way the child is reaped and leaves no
// zombie. The guard on `pid` matters: kill() takes 0 and negative values as process groups or as
// every process it may signal.
void ferma(pid_t pid, std::chrono::milliseconds garbo) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int st;
  if (!attendiFiglio(pid, st, garbo)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &st, 0);
  }
}

std::string proprietaTesto(Display* d, Window w, Atom nome) {
  Atom tipo;
  int formato;
  unsigned long n, resto;
  unsigned char* dati = nullptr;
  std::string s;
  // The length is in 32-bit units, so 1024 reads at most 4096 bytes of the property.
  if (XGetWindowProperty(d, w, nome, 0, 1024, False, AnyPropertyType, &tipo, &formato, &n, &resto,
                         &dati) == Success &&
      dati) {
    // `n` counts items, which are bytes only in format 8; other formats give an empty string.
    if (formato == 8) s.assign(reinterpret_cast<char*>(dati), n);
    XFree(dati);
  }
  return s;
}

std::string titoloDi(Display* d, Window w) {
  std::string s = proprietaTesto(d, w, XInternAtom(d, "_NET_WM_NAME", False));
  return s.empty() ? proprietaTesto(d, w, XA_WM_NAME) : s;
}

// How far to shift a channel's bits down: the mask 0xFF00 gives 8. A zero mask would never show a
// low bit, so the loop tests for it and returns 0.
int spostamento(unsigned long maschera) {
  int s = 0;
  while (maschera && !(maschera & 1)) {
    maschera >>= 1;
    ++s;
  }
  return s;
}

std::optional<Immagine> leggiFinestra(Display* d, Window w) {
  XWindowAttributes a;
  // XGetImage fails on a window that is not viewable, so an unmapped one, or one already gone, is
  // answered here with no picture.
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return std::nullopt;
  XImage* img = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width),
                          static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (!img) return std::nullopt;
  const int sr = spostamento(img->red_mask), sg = spostamento(img->green_mask),
            sb = spostamento(img->blue_mask);
  Immagine out;
  out.larghezza = a.width;
  out.altezza = a.height;
  out.pixel.reserve(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height));
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const unsigned long p = XGetPixel(img, x, y);
      // With the red mask 0xFF0000 the shift is 16, and the pixel 0x336699 gives red 0x33.
      out.pixel.push_back({static_cast<std::uint8_t>((p & img->red_mask) >> sr),
                           static_cast<std::uint8_t>((p & img->green_mask) >> sg),
                           static_cast<std::uint8_t>((p & img->blue_mask) >> sb)});
    }
  XDestroyImage(img);
  return out;
}

}  // namespace

Xvfb::Xvfb(int larghezza, int altezza) {
  int canale[2];
  if (::pipe2(canale, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  const std::string schermo = std::to_string(larghezza) + "x" + std::to_string(altezza) + "x24";
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a crashed test
    // Both pipe ends close on exec; dup clears that flag on the copy, so Xvfb inherits this
    // descriptor alone, under the number passed to -displayfd.
    const int fd = ::dup(canale[1]);     // without close-on-exec
    const int nulla = ::open("/dev/null", O_RDWR);
    ::dup2(nulla, 0);
    ::dup2(nulla, 1);
    ::dup2(nulla, 2);
    const std::string numero = std::to_string(fd);
    ::execlp("Xvfb", "Xvfb", "-displayfd", numero.c_str(), "-screen", "0", schermo.c_str(),
             "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(canale[1]);
  // Xvfb writes the display number it took once it accepts connections.
  std::string letto;
  // One deadline for the whole start, not ten seconds for each read.
  const auto fine = std::chrono::steady_clock::now() + 10s;
  // The number may arrive in pieces; only the newline says it is complete.
  while (letto.find('\n') == std::string::npos) {
    const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(
        fine - std::chrono::steady_clock::now());
    pollfd p{canale[0], POLLIN, 0};
    if (resto.count() <= 0 || ::poll(&p, 1, static_cast<int>(resto.count())) <= 0) break;
    char buf[32];
    const ssize_t n = ::read(canale[0], buf, sizeof buf);
    // Zero means every write end is closed, as when Xvfb exits early. The parent had to close its
    // own copy for this to be seen.
    if (n <= 0) break;
    letto.append(buf, static_cast<std::size_t>(n));
  }
  ::close(canale[0]);
  if (letto.find('\n') == std::string::npos) {
    // The destructor doesn't run for an object whose constructor throws, so the child is stopped
    // here.
    prova::ferma(pid_, 1s);
    pid_ = -1;
    throw std::runtime_error("Xvfb did not start");
  }
  display_.assign(1, ':');
  // "99\n" becomes the display name ":99".
  display_.append(letto, 0, letto.find('\n'));
}

Xvfb::~Xvfb() { ferma(); }

void Xvfb::ferma() {
  prova::ferma(pid_, 3s);
  // Makes a second call, such as the destructor's after an explicit stop, do nothing.
  pid_ = -1;
}

// Looks only at the root's direct children and matches `nome` anywhere in the title, so an empty
// name matches them all.
std::vector<IdFinestra> Xvfb::finestre(std::string_view nome) {
  std::vector<IdFinestra> trovate;
  Connessione c(display_);
  if (!c.d) return trovate;
  Window radice, genitore, *figli = nullptr;
  unsigned n = 0;
  if (XQueryTree(c.d, DefaultRootWindow(c.d), &radice, &genitore, &figli, &n) && figli) {
    for (unsigned i = 0; i < n; ++i)
      if (titoloDi(c.d, figli[i]).find(nome) != std::string::npos) trovate.push_back(figli[i]);
    XFree(figli);
  }
  return trovate;
}

std::optional<IdFinestra> Xvfb::attendiFinestra(std::string_view nome,
                                                std::chrono::milliseconds limite) {
  std::optional<IdFinestra> trovata;
  attendi(
      [&] {
        for (IdFinestra id : finestre(nome)) {
          const auto g = geometria(id);
          // A window can exist, title and all, before it is mapped; it counts only once it is
          // viewable.
          if (g && g->visibile) {
            trovata = id;
            return true;
          }
        }
        return false;
      },
      limite);
  return trovata;
}

std::optional<Geometria> Xvfb::geometria(IdFinestra id) {
  Connessione c(display_);
  if (!c.d) return std::nullopt;
  XWindowAttributes a;
  if (!XGetWindowAttributes(c.d, id, &a)) return std::nullopt;
  int x = 0, y = 0;
  Window figlio;
  // The attributes give a position relative to the parent; translating the window's own origin
  // gives it relative to the screen.
  XTranslateCoordinates(c.d, id, DefaultRootWindow(c.d), 0, 0, &x, &y, &figlio);
  return Geometria{x, y, a.width, a.height, a.map_state == IsViewable};
}

std::string Xvfb::titolo(IdFinestra id) {
  Connessione c(display_);
  return c.d ? titoloDi(c.d, id) : std::string();
}

std::optional<Immagine> Xvfb::cattura(IdFinestra id) {
  Connessione c(display_);
  if (!c.d) return std::nullopt;
  return leggiFinestra(c.d, id);
}

std::optional<Immagine> Xvfb::catturaSchermo() {
  Connessione c(display_);
  if (!c.d) return std::nullopt;
  return leggiFinestra(c.d, DefaultRootWindow(c.d));
}

// `confronto` returns what is wrong, or an empty string when the picture is right. Captures are
// repeated until it is empty; at the limit the last complaint is returned, or the initial text if
// no capture ever succeeded.
std::string Xvfb::attendiCattura(IdFinestra id,
                                 const std::function<std::string(const Immagine&)>& confronto,
                                 std::chrono::milliseconds limite) {
  std::string detto = "nothing captured";
  attendi(
      [&] {
        if (const auto img = cattura(id)) detto = confronto(*img);
        return detto.empty();
      },
      limite);
  return detto;
}

// Sends the message a window manager sends for the close button, so the program closes the window
// itself. True means the event was sent, not that the window has gone.
bool Xvfb::chiudi(IdFinestra id) {
  Connessione c(display_);
  if (!c.d) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = id;
  e.xclient.message_type = XInternAtom(c.d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(c.d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window.
  const bool ok = XSendEvent(c.d, id, False, NoEventMask, &e) != 0;
  // Flushes the request and waits until the server has handled it, before the connection closes.
  XSync(c.d, False);
  return ok;
}

// Runs a program on this display and returns its exit status: 127 when it can't be executed, -1
// when the fork fails, the limit passes or a signal ends it. DISPLAY is set in the child only.
int Xvfb::esegui(std::vector<std::string> argv, std::chrono::milliseconds limite) {
  std::vector<char*> args;
  // The pointers lead into the strings of `argv`, which must stay unchanged until the exec.
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int nulla = ::open("/dev/null", O_RDWR);
    ::dup2(nulla, 0);
    ::dup2(nulla, 1);
    ::setenv("DISPLAY", display_.c_str(), 1);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int st = 0;
  if (!attendiFiglio(pid, st, limite)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &st, 0);
    return -1;
  }
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

bool Xvfb::tasti(IdFinestra id, std::vector<std::string> azioni) {
  // Focus and actions are chained in one xdotool run: --sync holds the actions back until the
  // window has the focus.
  std::vector<std::string> argv{"xdotool", "windowfocus", "--sync", std::to_string(id)};
  argv.insert(argv.end(), azioni.begin(), azioni.end());
  return esegui(std::move(argv)) == 0;
}

}  // namespace prova
