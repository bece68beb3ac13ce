// The device state and its operations. The screen itself always exists, so
// drawing is defined (and clipped) whether or not the device is open; only
// showing it needs an adapter.
#include "device/core/grafica.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "device/core/cerca_driver.h"
#include "device/core/filedriver.h"
#include "device/core/font8x8.h"
#include "device/core/memoria.h"
#include "device/core/raster.h"
#include "device/presentation/presentazione.h"
#include "device/presentation/schermi.h"

namespace pareggio {

namespace {

struct Stato {
  std::uint8_t colore = 15;
  std::uint8_t sfondo = 0;
  std::int16_t risultato = grOk;
  Tavolozza tavolozza{};
  std::vector<TestoScritto> testi;
  // What the frame tells of the drawing calls (presentazione.h).
  std::vector<PixelScritto> pixelScritti;
  std::vector<RiquadroScritto> riquadri;
  std::vector<PezzoScritto> pezzi;
  // The frame that takes what is drawn wholly inside it: its piece, and its
  // box as drawn (on the screen or not).
  std::ptrdiff_t riquadroAperto = -1;
  int apertoL = 0, apertoT = 0, apertoR = 0, apertoB = 0;
  std::unique_ptr<Presentazione> adattatore;
  std::int16_t driver = DETECT;  // the adapter that opened
  unsigned attese = 0;           // key waits since opening
  bool chiusa = false;           // the person closed the screen
  std::string titolo;
  RegistroDisegno* registro = nullptr;
};

Stato stato;

// The screen, apart from the rest of the state so that it lies in the
// zero-filled part of the program's memory: the system maps its pages only
// once they are drawn into, so a run that never opens the device neither
// clears nor touches its 300 KB, and drawing before opening is still
// defined (on a black screen).
alignas(4096) constinit std::array<std::uint8_t, LARGHEZZA * ALTEZZA> schermo{};

// The screen's pages, asked of the system all at once when the device
// opens: the first clear would otherwise take them one fault at a time, 75
// of them, and a fault costs more than the page it brings. A kernel that
// does not know the request says so and the faults come as before.
void prendiPagineDelloSchermo() noexcept {
  static bool prese = false;
  if (prese) return;
  prese = true;
#ifdef MADV_POPULATE_WRITE  // a system without paging (WebAssembly) has no such request
  ::madvise(schermo.data(), schermo.size(), MADV_POPULATE_WRITE);
#endif
}

Quadro quadro() noexcept { return Quadro{schermo, LARGHEZZA, ALTEZZA}; }

void registra(ChiamataDisegno::Tipo tipo, std::uint8_t colore, std::int16_t x1 = 0,
              std::int16_t y1 = 0, std::int16_t x2 = 0, std::int16_t y2 = 0,
              const std::string* testo = nullptr) noexcept {
  RegistroDisegno* r = stato.registro;
  if (!r) return;
  try {
    if (testo) {
      if (r->testi.size() > 32767) throw std::length_error("too many texts");
      x2 = static_cast<std::int16_t>(r->testi.size());
      r->testi.push_back(*testo);
    }
    r->chiamate.push_back(ChiamataDisegno{tipo, colore, x1, y1, x2, y2});
  } catch (const std::exception&) {
    r->incompleto = true;  // the drawing itself goes on
  }
}

// The text's glyphs, lit pixels only, with the top-left corner at (x, y).
void scriviTesto(Quadro q, int x, const int y, const std::string& s, std::uint8_t colore) noexcept {
  for (const char c : s) {
    if (x >= q.larghezza) break;  // the rest lies off the quadro
    const Glifo& g = glifo(static_cast<unsigned char>(c));
    for (int riga = 0; riga < LATO_GLIFO; ++riga)
      for (int colonna = 0; colonna < LATO_GLIFO; ++colonna)
        if (acceso(g, riga, colonna)) tracciaPunto(q, x + colonna, y + riga, colore);
    x += LATO_GLIFO;  // int: a long text runs past the int16 range harmlessly
  }
}

// What the frame tells of the drawing calls since the last clear is kept
// in a program that carries a screen only: pareggio-png never shows one,
// reduced or not, and keeps none.
bool tienePezzi() noexcept {
  static const bool tiene = SCHERMI.finestra != nullptr || SCHERMI.terminale != nullptr;
  return tiene;
}

// Out of memory, a call is drawn but not told: an adapter then shows it
// from the pixels alone.
template <typename T>
void tieni(std::vector<T>& v, T chiamata) noexcept {
  if (!tienePezzi()) return;
  try {
    v.push_back(std::move(chiamata));
  } catch (const std::bad_alloc&) {
    // Not told; the drawing itself is done.
  }
}

void dimenticaChiamate() noexcept {
  stato.testi.clear();
  stato.pixelScritti.clear();
  stato.riquadri.clear();
  stato.pezzi.clear();
  stato.riquadroAperto = -1;
}

// Draws into the piece with disegna(quadro, dx, dy), (dx, dy) being where
// the quadro's top-left lies on the screen, before the same call draws on
// the screen: each pixel it takes for the first time keeps what the screen
// showed there.
template <class Disegno>
void disegnaNelPezzo(PezzoScritto* p, Disegno disegna) noexcept {
  if (!p) return;
  disegna(Quadro{p->pixel, p->larghezza, p->altezza}, p->x, p->y);
  for (int y = 0; y < p->altezza; ++y)
    for (int x = 0; x < p->larghezza; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(p->larghezza) +
                            static_cast<std::size_t>(x);
      if (p->pixel[i] != VUOTO && p->sotto[i] == VUOTO)
        p->sotto[i] = schermo[static_cast<std::size_t>(p->y + y) * LARGHEZZA +
                              static_cast<std::size_t>(p->x + x)];
    }
}

// The open frame's piece when the box (x0, y0)-(x1, y1), ordered, lies
// wholly inside the frame as drawn; nullptr otherwise.
PezzoScritto* riquadroCheContiene(int x0, int y0, int x1, int y1) noexcept {
  if (stato.riquadroAperto < 0) return nullptr;
  if (x0 < stato.apertoL || y0 < stato.apertoT || x1 > stato.apertoR || y1 > stato.apertoB)
    return nullptr;
  return &stato.pezzi[static_cast<std::size_t>(stato.riquadroAperto)];
}

// A new piece for the box (x0, y0)-(x1, y1), ordered, cut to the screen;
// nullptr when none of it is on the screen or memory ran out (the picture
// is whole all the same: a reduced one then reduces it with the rest).
PezzoScritto* nuovoPezzo(int x0, int y0, int x1, int y1) noexcept {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, LARGHEZZA - 1);
  y1 = std::min(y1, ALTEZZA - 1);
  if (x0 > x1 || y0 > y1 || !tienePezzi()) return nullptr;
  const std::size_t prima = stato.pezzi.size();
  try {
    const std::size_t n =
        static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(y1 - y0 + 1);
    tieni(
        stato.pezzi,
        PezzoScritto{static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0),
                     static_cast<std::int16_t>(x1 - x0 + 1), static_cast<std::int16_t>(y1 - y0 + 1),
                     std::vector<std::uint8_t>(n, VUOTO), std::vector<std::uint8_t>(n, VUOTO)});
  } catch (const std::bad_alloc&) {
    // Its planes could not be made: no piece, as the size below tells.
  }
  return stato.pezzi.size() > prima ? &stato.pezzi.back() : nullptr;
}

// Colours outside 0-15 keep their low four bits, as 16-colour hardware did.
std::uint8_t indice(std::int16_t colore) noexcept {
  return static_cast<std::uint8_t>(colore & 0x0F);
}

// An adapter that fails to start, or that the program does not carry, is
// an adapter that is not there.
std::unique_ptr<Presentazione> prova(std::unique_ptr<Presentazione> (*apertura)()) {
  if (apertura == nullptr) return nullptr;
  try {
    return apertura();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The adapter for the driver number, and the number of the one that opened.
std::pair<std::unique_ptr<Presentazione>, std::int16_t> apri(std::int16_t driver) {
  switch (driver) {
    case DETECT:
      if (auto p = prova(SCHERMI.finestra)) return {std::move(p), FINESTRA};
      return {prova(SCHERMI.terminale), TERMINALE};
    case FINESTRA: return {prova(SCHERMI.finestra), FINESTRA};
    case TERMINALE: return {prova(SCHERMI.terminale), TERMINALE};
    case MEMORIA: return {prova(apriMemoria), MEMORIA};
    default: return {nullptr, driver};
  }
}

// The driver file to load, or nothing when the search finds none.
std::optional<std::string> fileDriver(const char* path) {
  const std::string cartella = path ? path : "";
  if (cartella.empty()) return cercaFileDriver();
  return cartella + (cartella.back() == '/' ? "" : "/") + FILE_DRIVER;
}

}  // namespace

void initgraph(std::int16_t* driver, std::int16_t* mode, const char* path) {
  if (stato.adattatore) {  // already open: it stays as it is
    stato.risultato = grOk;
    if (driver) *driver = stato.driver;
    if (mode) *mode = VGA16;
    return;
  }
  Driver d;
  std::pair<std::unique_ptr<Presentazione>, std::int16_t> aperto;
  try {
    // The driver file first, whichever adapter is chosen.
    const std::optional<std::string> file = fileDriver(path);
    stato.risultato = file ? caricaDriver(*file, &d) : grFileNotFound;
    if (stato.risultato != grOk) return;
    aperto = apri(driver ? *driver : DETECT);
    stato.testi.reserve(16);
  } catch (const std::bad_alloc&) {
    stato.risultato = grNoLoadMem;
    return;
  }
  if (!aperto.first) {
    stato.risultato = grNotDetected;
    return;
  }
  stato.adattatore = std::move(aperto.first);
  stato.driver = aperto.second;
  stato.tavolozza = d.tavolozza;
  prendiPagineDelloSchermo();
  schermo.fill(0);
  dimenticaChiamate();
  stato.colore = 15;
  stato.sfondo = 0;
  stato.attese = 0;
  stato.chiusa = false;
  stato.risultato = grOk;
  if (driver) *driver = stato.driver;
  if (mode) *mode = VGA16;
}

std::int16_t graphresult() noexcept { return std::exchange(stato.risultato, grOk); }

std::string grapherrormsg(std::int16_t code) {
  switch (code) {
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return std::string("Device driver file not found (") + FILE_DRIVER + ")";
    case grInvalidDriver: return std::string("Invalid device driver file (") + FILE_DRIVER + ")";
    case grNoLoadMem: return "Not enough memory to load driver";
    case grIOerror: return "Graphics I/O error";
    default: return "Graphics error (" + std::to_string(code) + ")";
  }
}

std::int16_t getmaxx() noexcept { return LARGHEZZA - 1; }
std::int16_t getmaxy() noexcept { return ALTEZZA - 1; }

void cleardevice() noexcept {
  schermo.fill(0);
  dimenticaChiamate();
  registra(ChiamataDisegno::Tipo::pulisci, 0);
}

void setbkcolor(std::int16_t colore) noexcept {
  stato.sfondo = indice(colore);
  registra(ChiamataDisegno::Tipo::sfondo, stato.sfondo);
}
std::int16_t getcolor() noexcept { return stato.colore; }
void setcolor(std::int16_t colore) noexcept { stato.colore = indice(colore); }

void putpixel(std::int16_t x, std::int16_t y, std::int16_t colore) noexcept {
  tracciaPunto(quadro(), x, y, indice(colore));
  tieni(stato.pixelScritti, PixelScritto{x, y, indice(colore)});
  registra(ChiamataDisegno::Tipo::punto, indice(colore), x, y);
}

void line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) noexcept {
  disegnaNelPezzo(
      riquadroCheContiene(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)),
      [&](Quadro q, int dx, int dy) {
        tracciaLinea(q, x1 - dx, y1 - dy, x2 - dx, y2 - dy, stato.colore);
      });
  tracciaLinea(quadro(), x1, y1, x2, y2, stato.colore);
  registra(ChiamataDisegno::Tipo::linea, stato.colore, x1, y1, x2, y2);
}

void rectangle(std::int16_t l, std::int16_t t, std::int16_t r, std::int16_t b) noexcept {
  auto cornice = [&](Quadro q, int dx, int dy) {
    tracciaLinea(q, l - dx, t - dy, r - dx, t - dy, stato.colore);
    tracciaLinea(q, r - dx, t - dy, r - dx, b - dy, stato.colore);
    tracciaLinea(q, r - dx, b - dy, l - dx, b - dy, stato.colore);
    tracciaLinea(q, l - dx, b - dy, l - dx, t - dy, stato.colore);
  };
  const int x0 = std::min(l, r), y0 = std::min(t, b), x1 = std::max(l, r), y1 = std::max(t, b);
  // A frame inside the open one is part of it; any other opens a piece.
  PezzoScritto* p = riquadroCheContiene(x0, y0, x1, y1);
  if (!p && (p = nuovoPezzo(x0, y0, x1, y1))) {
    stato.riquadroAperto = static_cast<std::ptrdiff_t>(stato.pezzi.size()) - 1;
    stato.apertoL = x0, stato.apertoT = y0, stato.apertoR = x1, stato.apertoB = y1;
  }
  disegnaNelPezzo(p, cornice);
  cornice(quadro(), 0, 0);
  tieni(stato.riquadri, RiquadroScritto{l, t, r, b, stato.colore});
  registra(ChiamataDisegno::Tipo::rettangolo, stato.colore, l, t, r, b);
}

void outtextxy(std::int16_t x, std::int16_t y, const char* testo) {
  if (!testo) return;
  const std::string s(testo);
  // Its box; past the int16 range it lies in no frame.
  const std::int64_t destra =
      std::int64_t{x} + LATO_GLIFO * static_cast<std::int64_t>(s.size()) - 1;
  const int x1 = static_cast<int>(std::min<std::int64_t>(destra, INT16_MAX + 1));
  if (!s.empty()) {
    PezzoScritto* p = riquadroCheContiene(x, y, x1, y + LATO_GLIFO - 1);
    if (!p) p = nuovoPezzo(x, y, x1, y + LATO_GLIFO - 1);
    disegnaNelPezzo(
        p, [&](Quadro q, int dx, int dy) { scriviTesto(q, x - dx, y - dy, s, stato.colore); });
  }
  scriviTesto(quadro(), x, y, s, stato.colore);
  stato.testi.push_back(TestoScritto{x, y, stato.colore, s});
  registra(ChiamataDisegno::Tipo::testo, stato.colore, x, y, 0, 0, &s);
}

void closegraph() noexcept {
  // Taken out first, so that a call made while it is being destroyed (a
  // fault during the window's closing) finds the device already closed.
  std::unique_ptr<Presentazione> adattatore = std::move(stato.adattatore);
  adattatore.reset();
}

void abbandonaGrafica() noexcept {
  if (stato.adattatore) stato.adattatore->conservaTesto();
  closegraph();
}

Fotogramma fotogrammaCorrente() {
  stato.titolo = "pareggio – grafico " + std::to_string(stato.attese + 1);
  return Fotogramma{schermo,      &stato.tavolozza,   stato.sfondo,   stato.testi,
                    stato.titolo, stato.pixelScritti, stato.riquadri, stato.pezzi};
}

bool attendiTastoGrafico() {
  if (!stato.adattatore || stato.chiusa) return false;
  const Fotogramma f = fotogrammaCorrente();
  ++stato.attese;
  if (!stato.adattatore->attendiTasto(f)) stato.chiusa = true;
  return !stato.chiusa;
}

void registraDisegno(RegistroDisegno* registro) noexcept { stato.registro = registro; }

bool graficaAperta() noexcept { return stato.adattatore != nullptr; }

std::span<const std::uint8_t> framebuffer() noexcept { return schermo; }
std::int16_t coloreSfondo() noexcept { return stato.sfondo; }
std::span<const TestoScritto> testiScritti() noexcept { return stato.testi; }

}  // namespace pareggio
