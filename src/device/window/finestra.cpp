// The window adapter. SDL's own window surface is used (on X11 a shared
// memory image put straight into the window): no GPU renderer to start, so
// the first chart is up in a few milliseconds, and every pixel is written by
// us, so the picture is exact at any whole scale.
#include "device/window/finestra.h"

#include <poll.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "device/window/finestra_quadro.h"
#include "device/presentation/presentazione.h"
#include "device/window/libreria_sdl.h"
#include "device/window/libreria_x11.h"
#include "console/tty.h"

namespace pareggio {

namespace {

// Set once the X server has gone: from then on nothing may talk to it.
bool xPerso = false;
XIOErrorHandler ioPrecedente = nullptr;

// Xlib ends the process itself when its connection breaks; the terminal is
// given back first, so that its message and the shell prompt can be read.
int suConnessionePersa(Display* d) {
  xPerso = true;
  ripristinaTerminale();
  return ioPrecedente ? ioPrecedente(d) : 0;
}

bool impostata(const char* nome) {
  const char* v = std::getenv(nome);
  return v && *v;
}

// The real desktop drivers only: left alone, SDL falls back to its invisible
// offscreen one. A driver is tried only when its display is named, which
// also keeps libwayland from complaining on stderr where there is none.
std::string pilotiDesktop() {
  std::string piloti;
  if (impostata("DISPLAY")) piloti = "x11";
  if (impostata("WAYLAND_DISPLAY")) piloti += piloti.empty() ? "wayland" : ",wayland";
  return piloti;
}

bool desktop(const char* pilota) {
  const std::string_view p = pilota ? pilota : "";
  return p == "x11" || p == "wayland";
}

// SDL's video, started once a desktop display is named. SDL (and Xlib) are
// loaded only then: a run with no display never maps them.
struct SessioneVideo {
  const Sdl* s = nullptr;  // set while the video subsystem is up
  const X11* x = nullptr;  // set when it runs on X11
  SessioneVideo() {
    const bool sceltaUtente = impostata("SDL_VIDEODRIVER");  // the user's choice comes first
    const std::string piloti = sceltaUtente ? std::string() : pilotiDesktop();
    if (!sceltaUtente && piloti.empty()) return;
    const Sdl* lib = sdl();
    if (!lib) return;  // not installed: no window, as with no display
    lib->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window surface without a GPU texture behind it: starts ~100 ms
    // faster and is the same pixels.
    lib->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Over an empty SDL_VIDEODRIVER too, which SDL would read as "any".
    if (!sceltaUtente)
      lib->SetHintWithPriority(SDL_HINT_VIDEODRIVER, piloti.c_str(), SDL_HINT_OVERRIDE);
    if (lib->InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    const char* pilota = lib->GetCurrentVideoDriver();
    if (!sceltaUtente && !desktop(pilota)) {
      lib->QuitSubSystem(SDL_INIT_VIDEO);
      return;
    }
    if (pilota && std::string_view(pilota) == "x11") {
      // SDL has loaded Xlib itself; without it here there is no watch on
      // the connection, so no window.
      x = pareggio::x11();
      if (!x) {
        lib->QuitSubSystem(SDL_INIT_VIDEO);
        lib->Quit();
        return;
      }
      ioPrecedente = x->SetIOErrorHandler(suConnessionePersa);
    }
    s = lib;
  }
  ~SessioneVideo() {
    if (!s || xPerso) return;
    if (x) x->SetIOErrorHandler(ioPrecedente);
    s->QuitSubSystem(SDL_INIT_VIDEO);
    s->Quit();  // closes the display connection after a round trip: the window is gone
  }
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
    if (!sessione_.s) return false;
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
    }
    return true;
  }

  int scala() const noexcept override { return scala_; }

  void mostra(const Fotogramma& f) override {
    if (chiusa_) return;
    if (titolo_ != f.titolo) {
      titolo_ = f.titolo.empty() ? std::string("pareggio") : std::string(f.titolo);
      S().SetWindowTitle(finestra_.get(), titolo_.c_str());
      titoloEwmh();
    }
    if (!mostrata_) {
      S().ShowWindow(finestra_.get());  // returns once the window is mapped
      mostrata_ = true;
      adattaAiBordi();
    }
    disegna(f);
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
          case SDL_QUIT:
            return chiudi();
          case SDL_KEYDOWN:
            if (!e.key.repeat && !soloModificatore(e.key.keysym.scancode)) return true;
            break;
          case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return chiudi();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
              disegna(f);
            break;
          default:
            break;
        }
      }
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

  // SDL 2.26 changes only WM_NAME, while window managers show the UTF-8
  // _NET_WM_NAME, which would keep the first title for good.
  void titoloEwmh() {
    if (!x11_) return;
    sessione_.x->ChangeProperty(x11_, xid_, sessione_.x->InternAtom(x11_, "_NET_WM_NAME", False),
                    sessione_.x->InternAtom(x11_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(titolo_.data()),
                    static_cast<int>(titolo_.size()));
    sessione_.x->Flush(x11_);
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
    std::array<std::uint32_t, 16> colori{};
    for (std::size_t i = 0; i < colori.size(); ++i) {
      const std::size_t quale = i == 0 ? (f.sfondo & 0x0Fu) : i;
      const Rgb c = f.tavolozza ? (*f.tavolozza)[quale] : Rgb{0, 0, 0};
      colori[i] = S().MapRGB(bersaglio->format, c.r, c.g, c.b);
    }
    const std::uint32_t nero = S().MapRGB(bersaglio->format, 0, 0, 0);
    if (SDL_MUSTLOCK(bersaglio)) S().LockSurface(bersaglio);
    const int passo = bersaglio->pitch / 4;
    std::span<std::uint32_t> dest(static_cast<std::uint32_t*>(bersaglio->pixels),
                                  static_cast<std::size_t>(passo) * static_cast<std::size_t>(bersaglio->h));
    componi(f.pixel, colori, nero, dest, bersaglio->w, bersaglio->h, passo);
    if (SDL_MUSTLOCK(bersaglio)) S().UnlockSurface(bersaglio);
    if (!diretta) S().UpperBlit(bersaglio, nullptr, s, nullptr);
    S().UpdateWindowSurface(finestra_.get());
  }

  SessioneVideo sessione_;  // first in, last out: it outlives the window
  std::unique_ptr<SDL_Window, ChiudiFinestra> finestra_;
  SDL_Rect utile_{};
  int scala_ = 1;
  Display* x11_ = nullptr;
  Window xid_ = 0;
  int xfd_ = -1;
  std::string titolo_ = "pareggio";
  bool mostrata_ = false;
  bool chiusa_ = false;
};

}  // namespace

std::unique_ptr<Finestra> apriFinestraSdl() {
  auto f = std::make_unique<FinestraSdl>();
  if (!f->apri()) return nullptr;
  return f;
}

std::unique_ptr<Presentazione> apriFinestra() { return apriFinestraSdl(); }

}  // namespace pareggio
