#include "device/terminal/terminale.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "console/segnali.h"
#include "console/tty.h"
#include "device/presentation/presentazione.h"
#include "device/presentation/riduzione.h"
#include "device/terminal/libreria_sixel.h"
#include "device/terminal/terminale_kitty.h"
#include "device/terminal/terminale_risposte.h"
#include "device/terminal/terminale_simboli.h"
#include "device/terminal/terminale_sixel.h"

namespace pareggio {

namespace {

using namespace std::chrono_literals;

// Every terminal answers DA1 at once; this is what a silent one costs.
constexpr auto ATTESA_RISPOSTE = 300ms;
// How long the rest of a key's escape sequence may take to arrive.
constexpr int ATTESA_SEQUENZA_MS = 50;
// How long the pieces of one reply may come apart; a reply left incomplete
// longer is dropped.
constexpr int ATTESA_FRAMMENTO_MS = 300;
// How long after the query a reply may still come late: until then an
// escape sequence may be the head of one.
constexpr auto RISPOSTE_IN_RITARDO = 2s;
// What the detection reads at most: a terminal that floods it is cut off.
constexpr std::size_t MASSIMO_RISPOSTE = 64 * 1024;
// A text cell's size when the terminal tells nothing about pixels.
constexpr int CELLA_X = 8, CELLA_Y = 16;
constexpr unsigned ID_KITTY = 1;

constexpr const char* ENTRA = "\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J";
constexpr const char* ESCI = "\x1b[0m\x1b[H\x1b[2J\x1b[?25h\x1b[?1049l";

// Closing the device goes back to an empty text screen, made by scrolling
// what the screen holds up into the terminal's scrollback rather than by
// erasing it, so that the report can still be scrolled back to: from the
// cursor, where the main screen's text ends, a line feed for every row
// moves each line of it off the top. What a terminal may have below the
// cursor is erased after.
std::string schermoVuoto(std::int64_t righe) {
  return std::string(static_cast<std::size_t>(std::max<std::int64_t>(righe, 1)), '\n') +
         "\x1b[H\x1b[J";
}

// testo: a terminal that says it is dumb (TERM=dumb, as Emacs's shell
// buffer and serial consoles set it) takes no escape sequence at all: it
// gets each chart as plain lines of text, printed once, and nothing else.
enum class Tipo { sixel, kitty, simboli, testo };

bool terminaleMuto(const char* term) noexcept {
  return term != nullptr && std::string_view(term) == "dumb";
}

// What the kernel says of the terminal's size. Pixel sizes stay 0 when not
// told; every count is as the kernel holds it (at most 65535).
struct Misure {
  std::int64_t colonne = 80, righe = 24;
  std::int64_t larghezzaPx = 0, altezzaPx = 0;
};

Misure misura() noexcept {
  Misure m;
  winsize ws{};
  if (::ioctl(tty::descrittore(), TIOCGWINSZ, &ws) == 0) {
    if (ws.ws_col > 0) m.colonne = ws.ws_col;
    if (ws.ws_row > 0) m.righe = ws.ws_row;
    m.larghezzaPx = ws.ws_xpixel;
    m.altezzaPx = ws.ws_ypixel;
  }
  return m;
}

// A text cell in pixels, as told by the terminal (CSI 16 t), else as the
// whole area's pixels shared among its cells (rounded down, which takes
// off a border narrower than one pixel per cell, like xterm's 2 px on each
// side), else as the terminal said at open. Bounded: past this a cell is
// nonsense, and the picture fits whole anyway.
constexpr std::int64_t CELLA_MASSIMA = 1 << 16;

std::pair<std::int64_t, std::int64_t> cellaDi(const Misure& m, const Capacita& c,
                                              std::int64_t predefinitaX,
                                              std::int64_t predefinitaY) {
  auto lato = [](std::int64_t detto, std::int64_t area, std::int64_t celle,
                 std::int64_t altrimenti) {
    if (detto > 0) return std::min(detto, CELLA_MASSIMA);
    if (area > 0 && celle > 0 && area >= celle) return std::min(area / celle, CELLA_MASSIMA);
    return std::clamp<std::int64_t>(altrimenti, 1, CELLA_MASSIMA);
  };
  return {lato(c.cellaLarghezzaPx, m.larghezzaPx, m.colonne, predefinitaX),
          lato(c.cellaAltezzaPx, m.altezzaPx, m.righe, predefinitaY)};
}

// A sixel image is sent in bands of six pixel rows; a terminal may paint
// or count its last band whole, so the picture ends at a whole band.
constexpr std::int64_t BANDA_SIXEL = 6;

class Terminale final : public Presentazione {
 public:
  Terminale() {
    if (terminaleMuto(std::getenv("TERM"))) {
      tipo_ = Tipo::testo;
      return;
    }
    tty::impostaSequenzaUscita(ESCI);
    tty::impostaSequenzaRipresa(ENTRA);
    // The screen first, so that a terminal that prints the query instead of
    // answering it prints it where the chart will cover it.
    if (!tty::scrivi(ENTRA)) perso_ = true;
    chiediCapacita();
    const Capacita& c = lettore_.capacita;
    // libsixel is loaded only here, for a sixel terminal; where it is not
    // installed the picture goes as kitty graphics or symbols instead.
    tipo_ = c.sixel && sixel() ? Tipo::sixel : c.kitty ? Tipo::kitty : Tipo::simboli;
    if (tipo_ == Tipo::kitty) {
      tty::impostaSequenzaUscita(std::string(KITTY_CANCELLA) + ESCI);
    }
  }

  ~Terminale() override {
    if (tipo_ == Tipo::testo) return;
    std::string s = tipo_ == Tipo::kitty ? KITTY_CANCELLA : "";
    s += ESCI;
    if (svuota_) s += schermoVuoto(misura().righe);
    if (!perso_) tty::scrivi(s);
    tty::impostaSequenzaUscita("");
    tty::impostaSequenzaRipresa("");
    // crudo_ gives back the terminal's mode as it goes.
  }

  void conservaTesto() noexcept override { svuota_ = false; }

  bool attendiTasto(const Fotogramma& f) override {
    if (perso_) return true;
    mostra(f);
    for (;;) {
      if (perso_) return true;
      if (!lettore_.tasti.empty()) {
        lettore_.tasti.pop_front();
        return true;
      }
      if (lettore_.rispostaAttesa && std::chrono::steady_clock::now() >= scadenzaRisposte_)
        lettore_.rispostaAttesa = false;
      // A key's bytes come together; a reply's pieces may come apart.
      const bool tasto = tastoSospeso(lettore_);
      const int attesa = tasto                      ? ATTESA_SEQUENZA_MS
                         : lettore_.sospeso.empty() ? -1
                                                    : ATTESA_FRAMMENTO_MS;
      pollfd p[2] = {{tty::descrittore(), POLLIN, 0}, {avviso_.lettura(), POLLIN, 0}};
      const int r = ::poll(p, avviso_.lettura() >= 0 ? 2 : 1, attesa);
      if (r < 0) {
        if (errno == EINTR) continue;
        perso_ = true;
        continue;
      }
      if (r == 0) {
        if (tasto) chiudiSospeso(lettore_);
        else scartaFrammento(lettore_);
        continue;
      }
      // A resize, or the continue after a stop: the chart again (plain
      // text stays where it was printed).
      if (p[1].revents & POLLIN) {
        avviso_.svuota();
        if (tipo_ != Tipo::testo) mostra(f);
      }
      if (p[0].revents) leggiDalTerminale(0);
    }
  }

 private:
  // Reads what is there (waiting at most attesaMs): the byte count, -1 on
  // timeout, 0 when the terminal has gone.
  long leggiDalTerminale(int attesaMs) {
    char buf[4096];
    const long n = tty::leggi(buf, sizeof buf, attesaMs);
    if (n == 0) perso_ = true;
    if (n > 0) leggiRisposte(lettore_, std::string_view(buf, static_cast<std::size_t>(n)));
    return n;
  }

  void chiediCapacita() {
    const Misure m = misura();
    if (perso_ || !tty::scrivi(domandaCapacita(m.larghezzaPx == 0 || m.altezzaPx == 0))) {
      perso_ = true;
      return;
    }
    // Bounded in time and in bytes; what has not come by then is late, and
    // attendiTasto drops it rather than take it as keys.
    const auto inizio = std::chrono::steady_clock::now();
    const auto fine = inizio + ATTESA_RISPOSTE;
    scadenzaRisposte_ = inizio + RISPOSTE_IN_RITARDO;
    lettore_.rispostaAttesa = true;
    std::size_t letti = 0;
    while (!lettore_.capacita.da1 && !perso_ && letti < MASSIMO_RISPOSTE) {
      const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
          fine - std::chrono::steady_clock::now());
      const long n = resta.count() <= 0 ? -1 : leggiDalTerminale(static_cast<int>(resta.count()));
      if (n <= 0) break;
      letti += static_cast<std::size_t>(n);
    }
    const Capacita& c = lettore_.capacita;
    // The cell size stays when the terminal is resized; the pixel size may
    // not be told again.
    if (m.larghezzaPx > 0 && m.altezzaPx > 0) {
      cellaX_ = std::max<std::int64_t>(1, m.larghezzaPx / m.colonne);
      cellaY_ = std::max<std::int64_t>(1, m.altezzaPx / m.righe);
    } else if (c.larghezzaPx > 0 && c.altezzaPx > 0) {
      cellaX_ = std::max<std::int64_t>(1, c.larghezzaPx / m.colonne);
      cellaY_ = std::max<std::int64_t>(1, c.altezzaPx / m.righe);
    }
  }

  void mostra(const Fotogramma& f) {
    const Misure m = misura();
    if (tipo_ == Tipo::testo) {
      // A row less than the screen, so that the chart's first row is still
      // on it after the last line feed.
      const std::int64_t righe = std::max<std::int64_t>(1, m.righe - 1);
      if (!tty::scrivi(disegnaTestoSemplice(
              f, static_cast<int>(std::min<std::int64_t>(m.colonne, LARGHEZZA)),
              static_cast<int>(std::min<std::int64_t>(righe, ALTEZZA)))))
        perso_ = true;
      return;
    }
    std::string s = tipo_ == Tipo::kitty ? KITTY_CANCELLA : "";
    s += "\x1b[0m\x1b[H\x1b[2J";
    if (tipo_ == Tipo::simboli) {
      s += disegnaSimboli(f, static_cast<int>(std::min<std::int64_t>(m.colonne, LARGHEZZA)),
                          static_cast<int>(std::min<std::int64_t>(m.righe, ALTEZZA)),
                          coloriDaAmbiente(std::getenv("COLORTERM"), std::getenv("TERM")));
    } else {
      const auto [cellaX, cellaY] = cellaDi(m, lettore_.capacita, cellaX_, cellaY_);
      // A sixel image that reaches the last row scrolls the screen: it
      // keeps clear of it, to a whole band. A kitty image leaves the
      // cursor where it is.
      std::int64_t altezza = cellaY * m.righe;
      if (tipo_ == Tipo::sixel)
        altezza = cellaY * std::max<std::int64_t>(1, m.righe - 1) / BANDA_SIXEL * BANDA_SIXEL;
      const auto [w, h] = dimensioneCheEntra(cellaX * m.colonne, altezza);
      const Immagine im = immagineDaMostrare(f, w, h);
      s += "\x1b[1;1H";
      s += tipo_ == Tipo::sixel ? codificaSixel(im) : codificaKitty(im, ID_KITTY);
    }
    if (!tty::scrivi(s)) perso_ = true;
  }

  tty::ModoCrudo crudo_;  // first: no reply or key is echoed over the chart
  AvvisoRidimensione avviso_;
  LettoreRisposte lettore_;
  std::chrono::steady_clock::time_point scadenzaRisposte_{};
  Tipo tipo_ = Tipo::simboli;
  std::int64_t cellaX_ = CELLA_X, cellaY_ = CELLA_Y;  // as told at open
  bool perso_ = false;  // the terminal has gone: every wait ends at once
  bool svuota_ = true;  // a normal close leaves an empty text screen
};

}  // namespace

std::unique_ptr<Presentazione> apriTerminale() {
  if (tty::descrittore() < 0) return nullptr;
  return std::make_unique<Terminale>();
}

}  // namespace pareggio
