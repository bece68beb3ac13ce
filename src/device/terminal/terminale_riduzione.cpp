#include "device/terminal/terminale_riduzione.h"

#include <algorithm>
#include <array>

#include "device/presentation/presentazione.h"

namespace pareggio {

namespace {

// Which drawn colour keeps a block, by what draws in it: the markers (cyan
// mean and break-even points, red observations) are the smallest features
// and the ones a reader looks for, then the chart lines, then the axes.
constexpr std::array<std::uint8_t, 16> PRIORITA = {
    //  0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15
    0, 5, 6, 9, 8, 4, 2, 4, 4, 4, 4, 4, 7, 4, 4, 4};

}  // namespace

Immagine immagineDi(const Fotogramma& f) {
  Immagine im;
  im.larghezza = LARGHEZZA;
  im.altezza = ALTEZZA;
  im.colori = *f.tavolozza;
  im.colori[0] = (*f.tavolozza)[f.sfondo & 0x0F];
  im.indici.resize(static_cast<std::size_t>(LARGHEZZA) * ALTEZZA);
  const std::size_t n = std::min(im.indici.size(), f.pixel.size());
  for (std::size_t i = 0; i < n; ++i) im.indici[i] = f.pixel[i] & 0x0F;
  return im;
}

void togliTesti(Immagine& im, std::span<const TestoScritto> testi) {
  for (const TestoScritto& t : testi) {
    const int x0 = std::max(0, static_cast<int>(t.x));
    const int y0 = std::max(0, static_cast<int>(t.y));
    const int x1 = std::min(im.larghezza, t.x + 8 * static_cast<int>(t.testo.size()));
    const int y1 = std::min(im.altezza, t.y + 8);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        auto& p = im.indici[static_cast<std::size_t>(y) * static_cast<std::size_t>(im.larghezza) +
                            static_cast<std::size_t>(x)];
        if (p == (t.colore & 0x0F)) p = 0;
      }
  }
}

std::array<std::uint8_t, 16> ranghi(const Immagine& im) noexcept {
  // What looks like the background is background, whatever its index.
  std::array<std::uint8_t, 16> rango{};
  for (std::size_t i = 0; i < 16; ++i)
    rango[i] = im.colori[i] == im.colori[0] ? 0 : PRIORITA[i];
  return rango;
}

Immagine riduci(const Immagine& im, int larghezza, int altezza) {
  larghezza = std::clamp(larghezza, 1, im.larghezza);
  altezza = std::clamp(altezza, 1, im.altezza);
  const std::array<std::uint8_t, 16> rango = ranghi(im);

  Immagine r;
  r.larghezza = larghezza;
  r.altezza = altezza;
  r.colori = im.colori;
  r.indici.assign(static_cast<std::size_t>(larghezza) * static_cast<std::size_t>(altezza), 0);
  // Source pixel (x, y) falls into target pixel (x·w/W, y·h/H).
  std::vector<std::size_t> colonna(static_cast<std::size_t>(im.larghezza));
  for (int x = 0; x < im.larghezza; ++x)
    colonna[static_cast<std::size_t>(x)] = static_cast<std::size_t>(x * larghezza / im.larghezza);
  for (int y = 0; y < im.altezza; ++y) {
    const int ry = y * altezza / im.altezza;
    std::uint8_t* riga = &r.indici[static_cast<std::size_t>(ry) * static_cast<std::size_t>(larghezza)];
    const std::uint8_t* sorgente = &im.indici[static_cast<std::size_t>(y) * static_cast<std::size_t>(im.larghezza)];
    for (std::size_t x = 0; x < colonna.size(); ++x) {
      std::uint8_t& meglio = riga[colonna[x]];
      if (rango[sorgente[x]] > rango[meglio]) meglio = sorgente[x];
    }
  }
  return r;
}

Immagine immagineDaMostrare(const Fotogramma& f, int larghezza, int altezza) {
  Immagine im = immagineDi(f);
  if (larghezza >= im.larghezza && altezza >= im.altezza) return im;
  const Immagine originale = im;
  togliTesti(im, f.testi);
  Immagine r = riduci(im, larghezza, altezza);
  // The glyphs are the frame's own pixels in the text's colour inside its
  // cells: the device's font, as the device drew it.
  for (const TestoScritto& t : f.testi) {
    const std::int64_t n = static_cast<std::int64_t>(t.testo.size());
    const std::int64_t x0 = t.x, y0 = t.y;
    const std::int64_t rx = x0 * r.larghezza / im.larghezza;
    const std::int64_t ry = y0 * r.altezza / im.altezza;
    const std::uint8_t colore = t.colore & 0x0F;
    for (std::int64_t dy = 0; dy < 8; ++dy)
      for (std::int64_t dx = 0; dx < 8 * n; ++dx) {
        const std::int64_t qx = rx + dx, qy = ry + dy;
        if (qx < 0 || qy < 0 || qx >= r.larghezza || qy >= r.altezza) continue;
        const std::int64_t sx = x0 + dx, sy = y0 + dy;
        const bool acceso = sx >= 0 && sy >= 0 && sx < im.larghezza && sy < im.altezza &&
                            originale.at(static_cast<int>(sx), static_cast<int>(sy)) == colore;
        r.indici[static_cast<std::size_t>(qy) * static_cast<std::size_t>(r.larghezza) +
                 static_cast<std::size_t>(qx)] = acceso ? colore : 0;
      }
  }
  return r;
}

}  // namespace pareggio
