#include "device/presentation/riduzione.h"

#include <algorithm>
#include <array>

#include "device/presentation/colori.h"
#include "device/presentation/presentazione.h"

namespace pareggio {

namespace {

// Which drawn colour keeps a block, by what draws in it: the markers (the
// cyan mean and break-even points, the red observations) are the smallest
// features and the ones a reader looks for, then the chart lines, then the
// axes; colours the charts do not draw with come between the axes and the
// lines.
constexpr std::array<std::uint8_t, 16> PRIORITA = [] {
  std::array<std::uint8_t, 16> p{};
  p.fill(4);
  p[NERO] = 0;
  p[MARRONE] = 2;       // the axes
  p[BLU] = 5;           // revenue
  p[VERDE] = 6;         // fixed costs
  p[ROSSO_CHIARO] = 7;  // the cost line
  p[ROSSO] = 8;         // observed points
  p[CIANO] = 9;         // mean and break-even points
  return p;
}();

std::uint8_t& pixel(Immagine& im, int x, int y) noexcept {
  return im.indici[static_cast<std::size_t>(y) * static_cast<std::size_t>(im.larghezza) +
                   static_cast<std::size_t>(x)];
}

// Where a thing lato pixels long that starts at v of tutto goes in ridotto:
// its reduced place, moved in so that it stays whole on the picture.
int posto(int v, int lato, int ridotto, int tutto) noexcept {
  const int scalato = static_cast<int>(std::int64_t{v} * ridotto / tutto);
  return std::clamp(scalato, 0, std::max(0, ridotto - lato));
}

// A mark: pixels set one at a time in one colour, one call after another,
// that fit in a LATO_SEGNO x LATO_SEGNO square, as a point's marker is
// drawn. Bit LATO_SEGNO * dy + dx of forma: pixel (x + dx, y + dy) is set.
constexpr int LATO_SEGNO = 3;
struct Segno {
  int x, y;
  std::uint16_t forma;
  std::uint8_t colore;
};

// The pixels on the screen, each joining the mark before it when it has
// its colour and still fits in its square.
std::vector<Segno> segniDi(std::span<const PixelScritto> scritti) {
  std::vector<Segno> segni;
  for (const PixelScritto& p : scritti) {
    if (p.x < 0 || p.y < 0 || p.x >= LARGHEZZA || p.y >= ALTEZZA) continue;
    const std::uint8_t colore = p.colore & 0x0F;
    if (!segni.empty() && segni.back().colore == colore) {
      Segno& s = segni.back();
      int x0 = p.x, y0 = p.y, x1 = p.x, y1 = p.y;
      for (int i = 0; i < LATO_SEGNO * LATO_SEGNO; ++i)
        if (s.forma >> i & 1u) {
          x0 = std::min(x0, s.x + i % LATO_SEGNO), x1 = std::max(x1, s.x + i % LATO_SEGNO);
          y0 = std::min(y0, s.y + i / LATO_SEGNO), y1 = std::max(y1, s.y + i / LATO_SEGNO);
        }
      if (x1 - x0 < LATO_SEGNO && y1 - y0 < LATO_SEGNO) {
        std::uint16_t forma = 0;
        auto metti = [&](int x, int y) {
          forma |= static_cast<std::uint16_t>(1u << ((y - y0) * LATO_SEGNO + x - x0));
        };
        for (int i = 0; i < LATO_SEGNO * LATO_SEGNO; ++i)
          if (s.forma >> i & 1u) metti(s.x + i % LATO_SEGNO, s.y + i / LATO_SEGNO);
        metti(p.x, p.y);
        s = {x0, y0, forma, colore};
        continue;
      }
    }
    segni.push_back({p.x, p.y, 1, colore});
  }
  return segni;
}

// Whether pixel i of the mark's square is set; its place on the screen.
bool pixelDelSegno(const Segno& s, int i, int& x, int& y) noexcept {
  x = s.x + i % LATO_SEGNO;
  y = s.y + i / LATO_SEGNO;
  return s.forma >> i & 1u;
}

}  // namespace

Immagine immagineDi(const Fotogramma& f) {
  Immagine im;
  im.larghezza = LARGHEZZA;
  im.altezza = ALTEZZA;
  im.colori = f.colori();
  im.indici.resize(static_cast<std::size_t>(LARGHEZZA) * ALTEZZA);
  const std::size_t n = std::min(im.indici.size(), f.pixel.size());
  for (std::size_t i = 0; i < n; ++i) im.indici[i] = f.pixel[i] & 0x0F;
  return im;
}

void togliTesti(Immagine& im, std::span<const TestoScritto> testi) {
  for (const TestoScritto& t : testi) {
    const int x0 = std::max(0, static_cast<int>(t.x));
    const int y0 = std::max(0, static_cast<int>(t.y));
    const int x1 = static_cast<int>(std::min<std::int64_t>(
        im.larghezza, std::int64_t{t.x} + LATO_CELLA * static_cast<std::int64_t>(t.testo.size())));
    const int y1 = std::min(im.altezza, t.y + LATO_CELLA);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        std::uint8_t& p = pixel(im, x, y);
        if (p == (t.colore & 0x0F)) p = 0;
      }
  }
}

std::array<std::uint8_t, 16> ranghi(const Immagine& im) noexcept {
  // What looks like the background is background, whatever its index.
  std::array<std::uint8_t, 16> rango{};
  for (std::size_t i = 0; i < 16; ++i) rango[i] = im.colori[i] == im.colori[0] ? 0 : PRIORITA[i];
  return rango;
}

std::vector<std::uint8_t> raccogli(const Immagine& im, std::span<const std::size_t> colonna,
                                   std::span<const std::size_t> riga, std::size_t larghezza,
                                   std::size_t altezza, const std::array<std::uint8_t, 16>& rango) {
  std::vector<std::uint8_t> r(larghezza * altezza, 0);
  for (std::size_t y = 0; y < riga.size(); ++y) {
    std::uint8_t* destinazione = &r[riga[y] * larghezza];
    const std::uint8_t* sorgente = &im.indici[y * static_cast<std::size_t>(im.larghezza)];
    for (std::size_t x = 0; x < colonna.size(); ++x) {
      std::uint8_t& meglio = destinazione[colonna[x]];
      if (rango[sorgente[x]] > rango[meglio]) meglio = sorgente[x];
    }
  }
  return r;
}

Immagine riduci(const Immagine& im, int larghezza, int altezza) {
  larghezza = std::clamp(larghezza, 1, im.larghezza);
  altezza = std::clamp(altezza, 1, im.altezza);
  // Source pixel (x, y) falls into target pixel (x·w/W, y·h/H).
  std::vector<std::size_t> colonna(static_cast<std::size_t>(im.larghezza));
  for (int x = 0; x < im.larghezza; ++x)
    colonna[static_cast<std::size_t>(x)] = static_cast<std::size_t>(x * larghezza / im.larghezza);
  std::vector<std::size_t> riga(static_cast<std::size_t>(im.altezza));
  for (int y = 0; y < im.altezza; ++y)
    riga[static_cast<std::size_t>(y)] = static_cast<std::size_t>(y * altezza / im.altezza);

  Immagine r;
  r.larghezza = larghezza;
  r.altezza = altezza;
  r.colori = im.colori;
  r.indici = raccogli(im, colonna, riga, static_cast<std::size_t>(larghezza),
                      static_cast<std::size_t>(altezza), ranghi(im));
  return r;
}

std::pair<int, int> dimensioneCheEntra(std::int64_t larghezza, std::int64_t altezza) noexcept {
  larghezza = std::clamp<std::int64_t>(larghezza, 1, LARGHEZZA);
  altezza = std::clamp<std::int64_t>(altezza, 1, ALTEZZA);
  if (larghezza == LARGHEZZA && altezza == ALTEZZA) return {LARGHEZZA, ALTEZZA};
  if (larghezza * ALTEZZA <= altezza * LARGHEZZA)
    return {static_cast<int>(larghezza),
            static_cast<int>(std::max<std::int64_t>(1, larghezza * ALTEZZA / LARGHEZZA))};
  return {static_cast<int>(std::max<std::int64_t>(1, altezza * LARGHEZZA / ALTEZZA)),
          static_cast<int>(altezza)};
}

Immagine immagineDaMostrare(const Fotogramma& f, int larghezza, int altezza) {
  Immagine im = immagineDi(f);
  if (larghezza >= im.larghezza && altezza >= im.altezza) return im;
  larghezza = std::clamp(larghezza, 1, im.larghezza);
  altezza = std::clamp(altezza, 1, im.altezza);

  // Out of the picture before it is reduced: each mark's and piece's own
  // pixels where nothing drawn later has covered them, a piece's giving
  // back what it was drawn over (a line under a text, or under the frame).
  const std::vector<Segno> segni = LATO_SEGNO <= larghezza && LATO_SEGNO <= altezza
                                       ? segniDi(f.pixelScritti)
                                       : std::vector<Segno>{};
  for (const Segno& s : segni)
    for (int i = 0, x, y; i < LATO_SEGNO * LATO_SEGNO; ++i)
      if (pixelDelSegno(s, i, x, y) && pixel(im, x, y) == s.colore) pixel(im, x, y) = 0;
  std::vector<const PezzoScritto*> interi;
  for (const PezzoScritto& p : f.pezzi) {
    if (p.larghezza > larghezza || p.altezza > altezza) continue;
    interi.push_back(&p);
    for (int y = 0, i = 0; y < p.altezza; ++y)
      for (int x = 0; x < p.larghezza; ++x, ++i) {
        const std::uint8_t v = p.pixel[static_cast<std::size_t>(i)];
        std::uint8_t& q = pixel(im, p.x + x, p.y + y);
        if (v != VUOTO && q == (v & 0x0F)) q = p.sotto[static_cast<std::size_t>(i)] & 0x0F;
      }
  }

  Immagine r = riduci(im, larghezza, altezza);

  // Put back over it, the marks first and the pieces in the order drawn:
  // a legend is drawn over the chart.
  for (const Segno& s : segni) {
    // The square's middle at the reduced place of its middle, the square
    // kept on the picture.
    const int mezzo = LATO_SEGNO / 2;
    const int qx =
        std::clamp(posto(s.x + mezzo, 1, larghezza, LARGHEZZA) - mezzo, 0, larghezza - LATO_SEGNO);
    const int qy =
        std::clamp(posto(s.y + mezzo, 1, altezza, ALTEZZA) - mezzo, 0, altezza - LATO_SEGNO);
    for (int i = 0, x, y; i < LATO_SEGNO * LATO_SEGNO; ++i)
      if (pixelDelSegno(s, i, x, y)) pixel(r, qx + i % LATO_SEGNO, qy + i / LATO_SEGNO) = s.colore;
  }
  for (const PezzoScritto* p : interi) {
    const int qx = posto(p->x, p->larghezza, larghezza, LARGHEZZA);
    const int qy = posto(p->y, p->altezza, altezza, ALTEZZA);
    for (int y = 0; y < p->altezza; ++y)
      for (int x = 0; x < p->larghezza; ++x)
        if (const std::uint8_t v = p->at(x, y); v != VUOTO) pixel(r, qx + x, qy + y) = v & 0x0F;
  }
  return r;
}

}  // namespace pareggio
