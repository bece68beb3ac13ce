// The window adapter. SDL's own window surface is used (on X11 a shared
// memory image put straight into the window): no GPU renderer to start, so
// the first chart is up in a few milliseconds, and every pixel is written by
// us, so the picture is exact at any whole scale.
#include "device/window/finestra.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/tty.h"
#include "device/presentation/presentazione.h"
#include "device/presentation/riduzione.h"
#include "device/window/finestra_quadro.h"
#include "device/window/finestra_titolo.h"
#include "device/window/libreria_sdl.h"
#include "device/window/libreria_x11.h"

namespace pareggio {

namespace {

// Set once the X server has gone: from then on nothing may talk to it.
bool xPerso = false;
XIOErrorHandler ioPrecedente = nullptr;
XErrorHandler erroriPrecedente = nullptr;
// The window SDL made on X11, and whether another client destroyed it.
Window xNostra = 0;
bool xDistrutta = false;

// Xlib ends the process itself when its connection breaks; the terminal is
// given back first, so that its message and the shell prompt can be read.
int suConnessionePersa(Display* d) {
  xPerso = true;
  ripristinaTerminale();
  return ioPrecedente ? ioPrecedente(d) : 0;
}

// An Xlib callback, not a signal handler: it runs inside Xlib when the
// server reports a failed request. A request on our window that fails
// because the window no longer exists means another client destroyed it:
// that is a close, not a fault. Every other error goes where it went before.
int suErroreX(Display* d, XErrorEvent* e) {
  if (xNostra != 0 && e->resourceid == xNostra &&
      (e->error_code == BadWindow || e->error_code == BadDrawable)) {
    xDistrutta = true;
    return 0;
  }
  return erroriPrecedente ? erroriPrecedente(d, e) : 0;
}

bool impostata(const char* nome) {
  const char* v = std::getenv(nome);
  return v && *v;
}

std::string minuscolo(std::string_view s) {
  std::string m(s);
  for (char& c : m) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return m;
}

// A Wayland compositor is tried only when its socket is there: libwayland
// prints on stderr when XDG_RUNTIME_DIR is missing, and a name that leads
// nowhere would only cost a failed start.
bool socketWayland(bool sceltoDallUtente) {
  const char* nome = std::getenv("WAYLAND_DISPLAY");
  std::string percorso = nome && *nome ? nome : (sceltoDallUtente ? "wayland-0" : "");
  if (percorso.empty()) return false;
  if (percorso.front() != '/') {
    const char* cartella = std::getenv("XDG_RUNTIME_DIR");
    if (!cartella || cartella[0] != '/') return false;
    percorso = std::string(cartella) + "/" + percorso;
  }
  struct stat st {};
  return ::stat(percorso.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// The drivers that show a window to a person, in the order to try them: the
// user's SDL_VIDEODRIVER list with every other driver left out (dummy,
// offscreen and the like show nothing, so they are no display), else X11
// then Wayland; each only where its display is named. Empty: no window.
std::string pilotiDesktop() {
  const bool sceltaUtente = impostata("SDL_VIDEODRIVER");
  const std::string elenco =
      sceltaUtente ? minuscolo(std::getenv("SDL_VIDEODRIVER")) : "x11,wayland";
  std::string piloti;
  for (std::size_t i = 0; i <= elenco.size();) {
    const std::size_t fine = std::min(elenco.find(',', i), elenco.size());
    const std::string_view p = std::string_view(elenco).substr(i, fine - i);
    i = fine + 1;
    const bool usabile =
        (p == "x11" && impostata("DISPLAY")) || (p == "wayland" && socketWayland(sceltaUtente));
    if (!usabile || piloti.find(p) != std::string::npos) continue;
    if (!piloti.empty()) piloti += ',';
    piloti.append(p);
  }
  return piloti;
}

bool desktop(const char* pilota) {
  const std::string_view p = pilota ? pilota : "";
  return p == "x11" || p == "wayland";
}

// The environment SDL and Xlib start in, put back once the window exists.
// The window takes no text, only key presses, so it needs neither Xlib's
// Compose table (the locale's one is parsed whole before the window opens)
// nor D-Bus (SDL asks the session bus for an input method and a
// screensaver inhibitor; with no bus, libdbus forks dbus-launch to look
// for one), nor an input method at all: SDL sets the user's locale to open
// one, which loads that locale and parses Xlib's locale tables for it, and
// an input method server (XMODIFIERS) would cost round trips to it. Key
// presses come from key codes, whatever the locale.
class AmbienteDiAvvio {
 public:
  AmbienteDiAvvio() {
    imposta("XCOMPOSEFILE", "/dev/null");
    imposta("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    imposta("LC_ALL", "C");
    imposta("XMODIFIERS", "@im=none");
  }
  ~AmbienteDiAvvio() {
    for (auto it = prima_.rbegin(); it != prima_.rend(); ++it) {
      if (it->valore) ::setenv(it->nome, it->valore->c_str(), 1);
      else ::unsetenv(it->nome);
    }
  }
  AmbienteDiAvvio(const AmbienteDiAvvio&) = delete;
  AmbienteDiAvvio& operator=(const AmbienteDiAvvio&) = delete;

 private:
  struct Voce {
    const char* nome;
    std::optional<std::string> valore;
  };
  void imposta(const char* nome, const char* valore) {
    const char* v = std::getenv(nome);
    prima_.push_back({nome, v ? std::optional<std::string>(v) : std::nullopt});
    ::setenv(nome, valore, 1);
  }
  std::vector<Voce> prima_;
};

// SDL's video, started once a desktop display is named. SDL (and Xlib) are
// loaded only then: a run with no display never maps them.
struct SessioneVideo {
  const Sdl* s = nullptr;      // set while the video subsystem is up
  const X11* x = nullptr;      // set when it runs on X11
  Display* display = nullptr;  // SDL's X connection, once the window has one

  bool avvia() {
    const std::string piloti = pilotiDesktop();
    if (piloti.empty()) return false;
    const Sdl* lib = sdl();
    if (!lib) return false;  // not installed: no window, as with no display
    lib->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window surface without a GPU texture behind it: nothing to set
    // up on the graphics card before the first picture, and the same pixels.
    lib->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Over the user's SDL_VIDEODRIVER too, which may name drivers that show
    // nothing (or be empty, which SDL reads as "any").
    lib->SetHintWithPriority(SDL_HINT_VIDEODRIVER, piloti.c_str(), SDL_HINT_OVERRIDE);
    if (lib->InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* pilota = lib->GetCurrentVideoDriver();
    if (!desktop(pilota)) {
      lib->QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
    if (std::string_view(pilota) == "x11") {
      // SDL has loaded Xlib itself; without it here there is no watch on
      // the connection, so no window.
      x = pareggio::x11();
      if (!x) {
        lib->QuitSubSystem(SDL_INIT_VIDEO);
        lib->Quit();
        return false;
      }
      ioPrecedente = x->SetIOErrorHandler(suConnessionePersa);
      erroriPrecedente = x->SetErrorHandler(suErroreX);
    }
    s = lib;
    return true;
  }

  ~SessioneVideo() {
    if (!s || xPerso) return;
    if (x) {
      // The window is gone by now; errors its destruction caused (a window
      // another client destroyed first) arrive here, while ours is the
      // handler, and not in SDL's last round trip after it has put the
      // default one back.
      if (display) x->Sync(display, False);
      x->SetErrorHandler(erroriPrecedente);
      x->SetIOErrorHandler(ioPrecedente);
      xNostra = 0;
      xDistrutta = false;
    }
    s->QuitSubSystem(SDL_INIT_VIDEO);
    s->Quit();  // closes the display connection after a round trip: the window is gone
  }
  SessioneVideo() = default;
  SessioneVideo(const SessioneVideo&) = delete;
  SessioneVideo& operator=(const SessioneVideo&) = delete;
};

struct ChiudiFinestra {
  void operator()(SDL_Window* w) const noexcept {
    if (!xPerso) sdl()->DestroyWindow(w);  // only a window SDL made
  }
};

struct ChiudiSuperficie {
  void operator()(SDL_Surface* s) const noexcept { sdl()->FreeSurface(s); }
};

// A key that is only a modifier is no key press of its own (Alt as the start
// of Alt+Tab must not turn the page).
bool soloModificatore(SDL_Scancode s) {
  return (s >= SDL_SCANCODE_LCTRL && s <= SDL_SCANCODE_RGUI) || s == SDL_SCANCODE_MODE ||
         s == SDL_SCANCODE_CAPSLOCK || s == SDL_SCANCODE_NUMLOCKCLEAR ||
         s == SDL_SCANCODE_SCROLLLOCK;
}

class FinestraSdl final : public Finestra {
 public:
  bool apri() {
    AmbienteDiAvvio ambiente;  // until the window exists: Xlib may read it then too
    if (!sessione_.avvia()) return false;
    SDL_Rect utile{0, 0, LARGHEZZA, ALTEZZA};
    if (S().GetDisplayUsableBounds(0, &utile) != 0) utile = {0, 0, LARGHEZZA, ALTEZZA};
    utile_ = utile;
    scala_ = scalaMassima(utile.w, utile.h);
    finestra_.reset(S().CreateWindow("pareggio", SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                                     SDL_WINDOWPOS_CENTERED_DISPLAY(0), LARGHEZZA * scala_,
                                     ALTEZZA * scala_, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE));
    if (!finestra_) return false;
    S().SetWindowMinimumSize(finestra_.get(), LARGHEZZA, ALTEZZA);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (S().GetWindowWMInfo(finestra_.get(), &info) && info.subsystem == SDL_SYSWM_X11) {
      x11_ = info.info.x11.display;
      xid_ = info.info.x11.window;
      xfd_ = ConnectionNumber(x11_);
      sessione_.display = x11_;
      xNostra = xid_;
      nomeUtf8_ = sessione_.x->InternAtom(x11_, "_NET_WM_NAME", False);
      utf8_ = sessione_.x->InternAtom(x11_, "UTF8_STRING", False);
      // Every X event as it comes, to see the window destroyed from outside.
      S().EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    return true;
  }

  int scala() const noexcept override { return scala_; }

  void mostra(const Fotogramma& f) override {
    if (chiusa_) return;
    if (titolo_ != f.titolo) {
      titolo_ = f.titolo.empty() ? std::string("pareggio") : std::string(f.titolo);
      scriviTitolo();
    }
    if (!mostrata_) {
      if (xDistrutta) {  // SDL would wait for it to be mapped
        abbandona();
        return;
      }
      S().ShowWindow(finestra_.get());  // returns once the window is mapped
      mostrata_ = true;
      adattaAiBordi();
    }
    disegna(f);
    if (xDistrutta) abbandona();  // a failed request told
  }

  bool attendiTasto(const Fotogramma& f) override {
    if (chiusa_) return false;
    mostra(f);
    tty::ModoCrudo crudo;
    int ttyfd = crudo.attivo() ? tty::descrittore() : -1;
    for (;;) {
      SDL_Event e;
      while (S().PollEvent(&e)) {
        switch (e.type) {
          case SDL_QUIT: return chiudi();
          case SDL_SYSWMEVENT:
            if (e.syswm.msg && e.syswm.msg->subsystem == SDL_SYSWM_X11 &&
                e.syswm.msg->msg.x11.event.type == DestroyNotify &&
                e.syswm.msg->msg.x11.event.xdestroywindow.window == xid_)
              xDistrutta = true;
            break;
          case SDL_KEYDOWN:
            if (!e.key.repeat && !soloModificatore(e.key.keysym.scancode)) return true;
            break;
          case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return chiudi();
            // The surface still holds f unless the size changed: an exposure
            // (the one that follows the mapping, a window uncovered) needs
            // it only put again.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED &&
                S().UpdateWindowSurface(finestra_.get()) != 0)
              disegna(f);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) disegna(f);
            break;
          default: break;
        }
        if (xDistrutta) return abbandona();
      }
      if (xDistrutta) return abbandona();
      // Sleep until the X connection or the terminal has something; the
      // timeout bounds the wait where the window's descriptor is unknown.
      std::array<pollfd, 2> attese{};
      nfds_t n = 0;
      if (xfd_ >= 0) attese[n++] = {xfd_, POLLIN, 0};
      if (ttyfd >= 0) attese[n++] = {ttyfd, POLLIN, 0};
      ::poll(attese.data(), n, xfd_ >= 0 ? 250 : 10);
      if (ttyfd >= 0) {
        char tasti[64];
        const long letti = tty::leggi(tasti, sizeof tasti, 0);
        if (letti > 0) return true;
        if (letti == 0) ttyfd = -1;  // the terminal has gone: the window alone
      }
    }
  }

 private:
  const Sdl& S() const noexcept { return *sessione_.s; }

  // Hidden at once, so that it vanishes even before the device lets it go.
  bool chiudi() {
    chiusa_ = true;
    S().HideWindow(finestra_.get());
    return false;
  }

  // Another client destroyed the window: the same as closing it. Nothing
  // may ask the server about it any more, and SDL must first take in the
  // unmap that came before the destruction: hiding or destroying a window
  // it still thinks shown makes it wait for an unmap that never comes.
  bool abbandona() {
    chiusa_ = true;
    if (x11_) sessione_.x->Sync(x11_, False);
    SDL_Event e;
    while (S().PollEvent(&e)) {
    }
    return false;
  }

  // On X11 both title properties are written here: window managers show
  // the UTF-8 _NET_WM_NAME, legacy ones only WM_NAME, which is Latin-1 (SDL
  // would put the title's raw UTF-8 bytes there, shown as junk).
  void scriviTitolo() {
    if (!x11_) {
      S().SetWindowTitle(finestra_.get(), titolo_.c_str());
      return;
    }
    const std::string latino = titoloLatino1(titolo_);
    const X11& x = *sessione_.x;
    x.ChangeProperty(x11_, xid_, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                     reinterpret_cast<const unsigned char*>(latino.data()),
                     static_cast<int>(latino.size()));
    x.ChangeProperty(x11_, xid_, nomeUtf8_, utf8_, 8, PropModeReplace,
                     reinterpret_cast<const unsigned char*>(titolo_.data()),
                     static_cast<int>(titolo_.size()));
    x.Flush(x11_);
  }

  // Decorations are known only once the window is on screen: if they push
  // the window past the usable area, take the next smaller factor.
  void adattaAiBordi() {
    int alto = 0, sinistra = 0, basso = 0, destra = 0;
    if (scala_ <= 1 ||
        S().GetWindowBordersSize(finestra_.get(), &alto, &sinistra, &basso, &destra) != 0)
      return;
    const int k = scalaMassima(utile_.w - sinistra - destra, utile_.h - alto - basso);
    if (k >= scala_) return;
    scala_ = k;
    S().SetWindowSize(finestra_.get(), LARGHEZZA * k, ALTEZZA * k);
    S().SetWindowPosition(finestra_.get(), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(0));
  }

  void disegna(const Fotogramma& f) {
    SDL_Surface* s = S().GetWindowSurface(finestra_.get());
    if (!s) return;
    const bool diretta = s->format->BytesPerPixel == 4;
    // Any other pixel format gets the picture through a 32-bit copy.
    std::unique_ptr<SDL_Surface, ChiudiSuperficie> copia;
    SDL_Surface* bersaglio = s;
    if (!diretta) {
      copia.reset(S().CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_RGB888));
      if (!copia) return;
      bersaglio = copia.get();
    }
    const Tavolozza mostrati = f.tavolozza ? f.colori() : Tavolozza{};
    std::array<std::uint32_t, 16> colori{};
    for (std::size_t i = 0; i < colori.size(); ++i)
      colori[i] = S().MapRGB(bersaglio->format, mostrati[i].r, mostrati[i].g, mostrati[i].b);
    const std::uint32_t nero = S().MapRGB(bersaglio->format, 0, 0, 0);
    if (SDL_MUSTLOCK(bersaglio)) S().LockSurface(bersaglio);
    if (diretta && s->pixels != pronti_) {
      prepara(s);
      pronti_ = s->pixels;
    }
    const int passo = bersaglio->pitch / 4;
    std::span<std::uint32_t> dest(
        static_cast<std::uint32_t*>(bersaglio->pixels),
        static_cast<std::size_t>(passo) * static_cast<std::size_t>(bersaglio->h));
    // A window smaller than the chart (a window manager may not keep to
    // the minimum size) shows it whole, reduced as the terminal reduces it;
    // once the chart fits again, at its exact pixels.
    const auto [lp, hp] = dimensioneCheEntra(bersaglio->w, bersaglio->h);
    if (lp < LARGHEZZA) {
      const Immagine ridotta = immagineDaMostrare(f, lp, hp);
      componi(ridotta.indici, colori, nero, dest, bersaglio->w, bersaglio->h, passo, lp, hp);
    } else {
      componi(f.pixel, colori, nero, dest, bersaglio->w, bersaglio->h, passo);
    }
    if (SDL_MUSTLOCK(bersaglio)) S().UnlockSurface(bersaglio);
    if (!diretta) S().UpperBlit(bersaglio, nullptr, s, nullptr);
    S().UpdateWindowSurface(finestra_.get());
  }

  // A new surface (on X11 a new shared memory segment) has no pages yet:
  // composing into it would take a page fault every 4 KiB, more than a
  // millisecond at scale 2. One call maps them all first. Only whole pages
  // inside the pixels are named; a kernel without the call just faults.
  static void prepara(const SDL_Surface* s) noexcept {
    const auto pagina = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto inizio = reinterpret_cast<std::uintptr_t>(s->pixels);
    const auto fine =
        inizio + static_cast<std::uintptr_t>(s->pitch) * static_cast<std::uintptr_t>(s->h);
    const std::uintptr_t da = (inizio + pagina - 1) / pagina * pagina, a = fine / pagina * pagina;
    if (pagina > 1 && da < a)
      ::madvise(reinterpret_cast<void*>(da), static_cast<std::size_t>(a - da), MADV_POPULATE_WRITE);
  }

  SessioneVideo sessione_;  // first in, last out: it outlives the window
  std::unique_ptr<SDL_Window, ChiudiFinestra> finestra_;
  SDL_Rect utile_{};
  int scala_ = 1;
  Display* x11_ = nullptr;
  Window xid_ = 0;
  Atom nomeUtf8_ = None, utf8_ = None;
  int xfd_ = -1;
  std::string titolo_ = "pareggio";
  bool mostrata_ = false;
  bool chiusa_ = false;
  const void* pronti_ = nullptr;  // the surface pixels whose pages prepara() mapped
};

}  // namespace

std::unique_ptr<Finestra> apriFinestraSdl() {
  auto f = std::make_unique<FinestraSdl>();
  if (!f->apri()) return nullptr;
  return f;
}

std::unique_ptr<Presentazione> apriFinestra() { return apriFinestraSdl(); }

}  // namespace pareggio
