#include "device/terminal/terminale_simboli.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "device/presentation/presentazione.h"
#include "device/presentation/riduzione.h"

namespace pareggio {

namespace {

// Two blocks a cell, one over the other: the upper-half block shows both
// exactly, and every font (the Linux console's too) has it.
constexpr char32_t META_SUPERIORE = U'\u2580';
constexpr char32_t CROCE = U'\u00D7';
constexpr int MEZZE = 2;

// What a cell shows, as palette indices (0: the background): a space shows
// fondo, the upper-half block primo over fondo, any other character primo
// on fondo.
struct Cella {
  char32_t carattere = ' ';
  std::uint8_t primo = 0, fondo = 0;
};

struct Griglia {
  int colonne = 0, righe = 0;
  std::vector<Cella> celle;
  std::array<std::uint8_t, 16> rango{};
  Tavolozza colori{};  // index 0 as the background

  Cella& at(std::int64_t x, std::int64_t y) {
    return celle[static_cast<std::size_t>(y) * static_cast<std::size_t>(colonne) +
                 static_cast<std::size_t>(x)];
  }
  bool dentro(std::int64_t x, std::int64_t y) const noexcept {
    return x >= 0 && y >= 0 && x < colonne && y < righe;
  }
  // Gives one half of a cell a colour, the other half keeping what it
  // shows (a character's cell shows its background in both).
  void metà(std::int64_t x, std::int64_t y, bool sopra, std::uint8_t colore) {
    if (!dentro(x, y)) return;
    Cella& c = at(x, y);
    std::uint8_t alto = c.carattere == META_SUPERIORE ? c.primo : c.fondo;
    std::uint8_t basso = c.fondo;
    (sopra ? alto : basso) = colore;
    c = {alto == basso ? U' ' : META_SUPERIORE, alto, basso};
  }
  void scrivi(std::int64_t x, std::int64_t y, std::string_view testo, std::uint8_t colore) {
    for (std::size_t k = 0; k < testo.size(); ++k) {
      const std::int64_t cx = x + static_cast<std::int64_t>(k);
      if (!dentro(cx, y)) continue;
      // The device's texts are Latin-1 (its font has "à" as 0xE0), and
      // Latin-1 is the first 256 code points.
      const auto car = static_cast<unsigned char>(testo[k]);
      const bool stampabile = (car >= 0x20 && car < 0x7F) || car >= 0xA0;
      at(cx, y) = {stampabile ? char32_t{car} : U'?', colore, 0};
    }
  }
};

// The picture's pixels to cells: linear, so that whatever was drawn lies in
// the cell that holds its pixel.
struct Scala {
  int colonne, righe;
  std::int64_t colonna(std::int64_t x) const noexcept { return x * colonne / LARGHEZZA; }
  std::int64_t riga(std::int64_t y) const noexcept { return y * righe / ALTEZZA; }
  std::int64_t mezza(std::int64_t y) const noexcept { return y * righe * MEZZE / ALTEZZA; }
  // Rounded, for where a text starts: a label never lands on its own
  // marker's cell.
  std::int64_t colonnaTesto(std::int64_t x) const noexcept {
    return (x * colonne + LARGHEZZA / 2) / LARGHEZZA;
  }
};

struct Marcatore {
  int x, y;
  std::uint8_t colore;
};

// The charts mark a point with five putpixel calls in an X, one after the
// other and in one colour (in any order): found among the pixels the
// device was told to set, so that a marker is one whatever was drawn over
// it later.
std::vector<Marcatore> marcatoriDi(std::span<const PixelScritto> p) {
  constexpr std::size_t CINQUE = 5;
  std::vector<Marcatore> m;
  for (std::size_t i = 0; i + CINQUE <= p.size();) {
    const std::span<const PixelScritto> c = p.subspan(i, CINQUE);
    int x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    bool croce = true;
    for (const PixelScritto& q : c) {
      croce = croce && q.colore == c[0].colore;
      x0 = std::min<int>(x0, q.x), x1 = std::max<int>(x1, q.x);
      y0 = std::min<int>(y0, q.y), y1 = std::max<int>(y1, q.y);
    }
    unsigned visti = 0;  // the middle, then the four corners, one bit each
    for (const PixelScritto& q : c) {
      const int dx = q.x - x0, dy = q.y - y0;
      if (dx == 1 && dy == 1) visti |= 1u;
      else if (dx != 1 && dy != 1) visti |= 2u << (dx + dy / 2);
    }
    if (croce && x1 - x0 == 2 && y1 - y0 == 2 && visti == 0b11111) {
      m.push_back({x0 + 1, y0 + 1, c[0].colore});
      i += CINQUE;
    } else {
      ++i;
    }
  }
  return m;
}

bool nelloSchermo(std::int64_t x, std::int64_t y) noexcept {
  return x >= 0 && y >= 0 && x < LARGHEZZA && y < ALTEZZA;
}

// Takes the markers' pixels out of the picture where they still show the
// marker's colour, except where a line of that colour runs through (its
// pixels on both sides, in a row or a column, and not a marker's own): the
// axis under the origin's marker stays whole.
void togliMarcatori(Immagine& im, std::span<const Marcatore> marcatori) {
  static constexpr std::array<std::pair<int, int>, 5> CROCE_PIXEL{
      {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}}};
  std::vector<bool> suo(im.indici.size(), false);
  auto indice = [&](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(im.larghezza) +
           static_cast<std::size_t>(x);
  };
  for (const Marcatore& m : marcatori)
    for (auto [dx, dy] : CROCE_PIXEL)
      if (nelloSchermo(m.x + dx, m.y + dy)) suo[indice(m.x + dx, m.y + dy)] = true;
  auto linea = [&](int x, int y, std::uint8_t c) {
    return nelloSchermo(x, y) && im.at(x, y) == c && !suo[indice(x, y)];
  };
  std::vector<std::size_t> via;
  for (const Marcatore& m : marcatori)
    for (auto [dx, dy] : CROCE_PIXEL) {
      const int x = m.x + dx, y = m.y + dy;
      if (!nelloSchermo(x, y) || im.at(x, y) != m.colore) continue;
      const bool attraversato = (linea(x - 1, y, m.colore) && linea(x + 1, y, m.colore)) ||
                                (linea(x, y - 1, m.colore) && linea(x, y + 1, m.colore));
      if (!attraversato) via.push_back(indice(x, y));
    }
  for (std::size_t i : via) im.indici[i] = 0;
}

// The picture reduced to colonne x (2 righe) blocks: each block keeps its
// most important colour, so a one-pixel line never vanishes.
std::vector<std::uint8_t> blocchi(const Immagine& im, const std::array<std::uint8_t, 16>& rango,
                                  const Scala& s) {
  std::vector<std::size_t> colonna(static_cast<std::size_t>(im.larghezza));
  for (int x = 0; x < im.larghezza; ++x)
    colonna[static_cast<std::size_t>(x)] = static_cast<std::size_t>(s.colonna(x));
  std::vector<std::size_t> riga(static_cast<std::size_t>(im.altezza));
  for (int y = 0; y < im.altezza; ++y)
    riga[static_cast<std::size_t>(y)] = static_cast<std::size_t>(s.mezza(y));
  return raccogli(im, colonna, riga, static_cast<std::size_t>(s.colonne),
                  static_cast<std::size_t>(s.righe * MEZZE), rango);
}

// The colour of a line that runs down through block column x of cell row
// y (both its blocks and the blocks next to them above and below), unless
// it is the marker's own; else 0.
std::uint8_t lineaVerticale(const std::vector<std::uint8_t>& b, std::size_t larghe, std::int64_t x,
                            std::int64_t y, std::uint8_t marcatore) {
  const std::int64_t alte = static_cast<std::int64_t>(b.size() / larghe);
  auto blocco = [&](std::int64_t h) {
    return b[static_cast<std::size_t>(std::clamp<std::int64_t>(h, 0, alte - 1)) * larghe +
             static_cast<std::size_t>(x)];
  };
  const std::uint8_t c = blocco(MEZZE * y);
  for (std::int64_t h = MEZZE * y - 1; h <= MEZZE * y + MEZZE; ++h)
    if (blocco(h) != c) return 0;
  return c == marcatore ? 0 : c;
}

std::int64_t larghezzaTesto(const TestoScritto& t) noexcept {
  return LATO_CELLA * static_cast<std::int64_t>(t.testo.size());
}

// A frame with texts inside it (the legend) is shown as one unit: its texts
// each on a row of their own, evenly spaced as they were drawn, whatever
// drawn level with a text to its left (a sample) on the text's row, and
// the frame around them all, widened and lengthened where the texts need
// it.
struct Unita {
  RiquadroScritto riquadro;
  std::vector<std::size_t> testi;  // indices into the frame's texts, top to bottom
};

std::vector<Unita> unitaDi(const Fotogramma& f, std::vector<bool>& nellUnita) {
  std::vector<Unita> u;
  for (const RiquadroScritto& r : f.riquadri) {
    Unita n{r, {}};
    for (std::size_t i = 0; i < f.testi.size(); ++i) {
      const TestoScritto& t = f.testi[i];
      if (!nellUnita[i] && t.x > r.sinistra && t.y > r.alto &&
          t.x + larghezzaTesto(t) <= r.destra && t.y + LATO_CELLA <= r.basso)
        n.testi.push_back(i);
    }
    if (n.testi.empty()) continue;
    for (std::size_t i : n.testi) nellUnita[i] = true;
    std::stable_sort(n.testi.begin(), n.testi.end(),
                     [&](std::size_t a, std::size_t b) { return f.testi[a].y < f.testi[b].y; });
    u.push_back(std::move(n));
  }
  return u;
}

// Where a text goes: its first column and its row; riga < 0 if not shown.
struct Posto {
  std::int64_t colonna = 0, riga = -1;
};

// The unit's layout, and its frame and samples taken out of the picture
// (they are drawn again in cells).
struct DisegnoUnita {
  std::int64_t sinistra, alto, destra, basso;  // the frame's cells
  std::uint8_t colore;
  std::vector<Posto> posti;            // for each of the unit's texts
  std::vector<std::uint8_t> campioni;  // likewise, each sample's colour (0: none)
};

// sopra: the units laid out before this one, with their layouts; one drawn
// wholly above this one, beside it, keeps it below its own bottom row, so
// that two frames stacked as drawn stay stacked however they grow.
DisegnoUnita disponi(const Unita& u, const Fotogramma& f, Immagine& im,
                     const std::array<std::uint8_t, 16>& rango, const Scala& s,
                     std::span<const Unita> sopra, std::span<const DisegnoUnita> disposte) {
  const RiquadroScritto& r = u.riquadro;
  std::int64_t alto = s.riga(std::max<int>(r.alto, 0));
  for (std::size_t j = 0; j < disposte.size(); ++j) {
    const RiquadroScritto& o = sopra[j].riquadro;
    if (o.basso < r.alto && o.sinistra <= r.destra && r.sinistra <= o.destra)
      alto = std::max(alto, disposte[j].basso + 1);
  }
  DisegnoUnita d{
      std::clamp<std::int64_t>(s.colonna(std::max<int>(r.sinistra, 0)), 0, s.colonne - 1),
      std::clamp<std::int64_t>(alto, 0, s.righe - 1),
      0,
      0,
      static_cast<std::uint8_t>(r.colore & 0x0F),
      {},
      {}};
  // The samples: the most important colour drawn left of each text, level
  // with it, inside the frame.
  for (std::size_t i : u.testi) {
    const TestoScritto& t = f.testi[i];
    std::uint8_t c = 0;
    for (int y = std::max(0, int{t.y}); y < std::min(ALTEZZA, t.y + LATO_CELLA); ++y)
      for (int x = std::max(0, r.sinistra + 1); x < std::min<int>(LARGHEZZA, t.x); ++x)
        if (rango[im.at(x, y)] > rango[c]) c = im.at(x, y);
    if (c != 0)
      for (int y = std::max(0, int{t.y}); y < std::min(ALTEZZA, t.y + LATO_CELLA); ++y)
        for (int x = std::max(0, r.sinistra + 1); x < std::min<int>(LARGHEZZA, t.x); ++x) {
          auto& p =
              im.indici[static_cast<std::size_t>(y) * LARGHEZZA + static_cast<std::size_t>(x)];
          if (p == c) p = 0;
        }
    d.campioni.push_back(c);
  }
  // The texts: the first a row below the top edge, each next one as many
  // rows below the one before as it was drawn below it, at least one.
  std::int64_t destra = s.colonna(std::min<int>(r.destra, LARGHEZZA - 1));
  std::int64_t riga = d.alto + 1, yPrima = 0;
  for (std::size_t k = 0; k < u.testi.size(); ++k) {
    const TestoScritto& t = f.testi[u.testi[k]];
    const std::int64_t centro = std::int64_t{t.y} + LATO_CELLA / 2;
    // Texts drawn level with each other share their row.
    if (k == 0) riga = std::max(riga, s.riga(centro));
    else if (t.y != yPrima)  // rounded; the texts go down, so never negative
      riga += std::max<std::int64_t>(
          1, ((std::int64_t{t.y} - yPrima) * s.righe + ALTEZZA / 2) / ALTEZZA);
    yPrima = t.y;
    const std::int64_t colonna =
        std::max(d.sinistra + 1 + (d.campioni[k] != 0), s.colonnaTesto(t.x));
    d.posti.push_back({colonna, riga});
    destra = std::max(destra, colonna + static_cast<std::int64_t>(t.testo.size()));
  }
  d.destra = std::min<std::int64_t>(destra, s.colonne - 1);
  d.basso = std::min<std::int64_t>(std::max(s.riga(std::min<int>(r.basso, ALTEZZA - 1)), riga + 1),
                                   s.righe - 1);
  // The frame's own pixels: its edges where they still show its colour.
  auto togli = [&](int x, int y) {
    if (!nelloSchermo(x, y)) return;
    auto& p = im.indici[static_cast<std::size_t>(y) * LARGHEZZA + static_cast<std::size_t>(x)];
    if (p == d.colore) p = 0;
  };
  for (int x = std::max<int>(0, r.sinistra); x <= std::min<int>(LARGHEZZA - 1, r.destra); ++x)
    togli(x, r.alto), togli(x, r.basso);
  for (int y = std::max<int>(0, r.alto); y <= std::min<int>(ALTEZZA - 1, r.basso); ++y)
    togli(r.sinistra, y), togli(r.destra, y);
  return d;
}

void disegnaUnita(Griglia& g, const DisegnoUnita& d, const Unita& u, const Fotogramma& f) {
  for (std::int64_t x = d.sinistra; x <= d.destra; ++x) {
    g.metà(x, d.alto, true, d.colore);
    g.metà(x, d.basso, false, d.colore);
  }
  for (std::int64_t y = d.alto; y <= d.basso; ++y)
    for (const std::int64_t x : {d.sinistra, d.destra}) {
      g.metà(x, y, true, d.colore);
      g.metà(x, y, false, d.colore);
    }
  for (std::size_t k = 0; k < u.testi.size(); ++k) {
    const Posto& p = d.posti[k];
    if (p.riga >= d.basso) continue;  // no room left in a terminal this small
    if (d.campioni[k] != 0)
      for (std::int64_t x = d.sinistra + 1; x < p.colonna; ++x)
        g.metà(x, p.riga, true, d.campioni[k]);
    const TestoScritto& t = f.testi[u.testi[k]];
    g.scrivi(p.colonna, p.riga, t.testo, static_cast<std::uint8_t>(t.colore & 0x0F));
  }
}

// Each text outside a unit at its scaled place; one that would share a row
// with an earlier one moves down a row, as often as needed.
std::vector<Posto> postiDeiTesti(std::span<const TestoScritto> testi,
                                 const std::vector<bool>& saltati, const Scala& s) {
  std::vector<Posto> posti(testi.size());
  for (std::size_t i = 0; i < testi.size(); ++i) {
    if (saltati[i]) continue;
    const TestoScritto& t = testi[i];
    const std::int64_t centro = std::int64_t{t.y} + LATO_CELLA / 2;
    if (centro < 0 || centro >= ALTEZZA) continue;
    const std::int64_t n = static_cast<std::int64_t>(t.testo.size());
    const std::int64_t col = s.colonnaTesto(t.x);
    std::int64_t riga = s.riga(centro);
    auto preso = [&](std::int64_t r) {
      for (std::size_t j = 0; j < i; ++j) {
        const Posto& o = posti[j];
        const auto m = static_cast<std::int64_t>(testi[j].testo.size());
        if (o.riga == r && col < o.colonna + m && o.colonna < col + n) return true;
      }
      return false;
    };
    while (riga + 1 < s.righe && preso(riga)) ++riga;
    posti[i] = {col, riga};
  }
  return posti;
}

Griglia grigliaDi(const Fotogramma& f, int colonne, int righe) {
  const Scala s{std::clamp(colonne, 1, LARGHEZZA), std::clamp(righe, 1, ALTEZZA / MEZZE)};
  Immagine im = immagineDi(f);
  togliTesti(im, f.testi);
  Griglia g{s.colonne, s.righe, {}, ranghi(im), im.colori};
  const std::vector<Marcatore> marcatori = marcatoriDi(f.pixelScritti);
  togliMarcatori(im, marcatori);
  std::vector<bool> nellUnita(f.testi.size(), false);
  const std::vector<Unita> unita = unitaDi(f, nellUnita);
  std::vector<DisegnoUnita> disegni;
  for (const Unita& u : unita) disegni.push_back(disponi(u, f, im, g.rango, s, unita, disegni));
  const std::vector<Posto> posti = postiDeiTesti(f.testi, nellUnita, s);

  const std::vector<std::uint8_t> b = blocchi(im, g.rango, s);
  const auto larghe = static_cast<std::size_t>(s.colonne);
  g.celle.resize(larghe * static_cast<std::size_t>(s.righe));
  for (std::size_t y = 0; y < static_cast<std::size_t>(s.righe); ++y)
    for (std::size_t x = 0; x < larghe; ++x) {
      const std::uint8_t sopra = b[(2 * y) * larghe + x], sotto = b[(2 * y + 1) * larghe + x];
      g.celle[y * larghe + x] = {sopra == sotto ? U' ' : META_SUPERIORE, sopra, sotto};
    }
  // Then, as the device drew them over the layers: the markers, the texts,
  // and the units last. Two markers in one cell show the one that matters
  // more; a marker on a vertical line (an axis) keeps the line as its
  // background, so that the line runs on through it.
  std::vector<std::uint8_t> marcata(g.celle.size(), 0);
  for (const Marcatore& m : marcatori) {
    if (!nelloSchermo(m.x, m.y)) continue;
    const std::int64_t x = s.colonna(m.x), y = s.riga(m.y);
    const std::size_t i = static_cast<std::size_t>(y) * larghe + static_cast<std::size_t>(x);
    if (marcata[i] && g.rango[marcata[i]] >= g.rango[m.colore]) continue;
    marcata[i] = m.colore;
    g.celle[i] = {CROCE, m.colore, lineaVerticale(b, larghe, x, y, m.colore)};
  }
  for (std::size_t i = 0; i < f.testi.size(); ++i)
    if (posti[i].riga >= 0)
      g.scrivi(posti[i].colonna, posti[i].riga, f.testi[i].testo,
               static_cast<std::uint8_t>(f.testi[i].colore & 0x0F));
  for (std::size_t k = 0; k < unita.size(); ++k) disegnaUnita(g, disegni[k], unita[k], f);
  return g;
}

// One code point of the basic plane (all that is written here) as UTF-8.
void utf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// SGR parameters for a palette index as foreground or background.
class Tinte {
 public:
  Tinte(Colori modo, const Tavolozza& colori, std::uint8_t sfondo)
      : modo_(modo), colori_(colori), sfondo_(sfondo & 0x0F) {
    for (std::size_t i = 0; i < 16; ++i) indici_[i] = indice256(colori_[i]);
  }

  void aggiungi(std::string& s, std::uint8_t i, bool fondo) const {
    switch (modo_) {
      case Colori::ansi16: {
        const int a = coloreAnsi(indiceMostrato(i, sfondo_));
        s += std::to_string((a < 8 ? 30 : 90 - 8) + a + (fondo ? 10 : 0));
        return;
      }
      case Colori::indici256:
        s += fondo ? "48;5;" : "38;5;";
        s += std::to_string(indici_[i & 0x0F]);
        return;
      case Colori::rgb: {
        const Rgb& c = colori_[i & 0x0F];
        s += fondo ? "48;2;" : "38;2;";
        s += std::to_string(c.r) + ';' + std::to_string(c.g) + ';' + std::to_string(c.b);
        return;
      }
    }
  }

 private:
  Colori modo_;
  const Tavolozza& colori_;  // index 0 as the background
  std::uint8_t sfondo_;
  std::array<int, 16> indici_{};  // the nearest of the 256, found once
};

// A Latin-1 letter with an accent as the plain letter, for a terminal that
// takes ASCII alone; any other character beyond ASCII as "?".
char ascii(char32_t c) noexcept {
  if (c < 0x80) return static_cast<char>(c);
  struct Lettere {
    char32_t prima, ultima;
    char lettera;
  };
  static constexpr Lettere ACCENTATE[] = {{0xC0, 0xC5, 'A'}, {0xC8, 0xCB, 'E'}, {0xCC, 0xCF, 'I'},
                                          {0xD2, 0xD6, 'O'}, {0xD9, 0xDC, 'U'}, {0xE0, 0xE5, 'a'},
                                          {0xE8, 0xEB, 'e'}, {0xEC, 0xEF, 'i'}, {0xF2, 0xF6, 'o'},
                                          {0xF9, 0xFC, 'u'}};
  for (const Lettere& l : ACCENTATE)
    if (c >= l.prima && c <= l.ultima) return l.lettera;
  return '?';
}

bool finisceCon(std::string_view s, std::string_view fine) noexcept {
  return s.size() >= fine.size() && s.substr(s.size() - fine.size()) == fine;
}

}  // namespace

Colori coloriDaAmbiente(const char* colorterm, const char* term) noexcept {
  const std::string_view ct = colorterm ? colorterm : "";
  if (ct == "truecolor" || ct == "24bit") return Colori::rgb;
  if (term && finisceCon(term, "256color")) return Colori::indici256;
  return Colori::ansi16;
}

int coloreAnsi(std::uint8_t indice) noexcept {
  // The palette orders blue, green, cyan, red; ANSI orders red, green, yellow
  // (brown), blue: the same eight hues, their bits reversed.
  static constexpr int ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  indice &= 0x0F;
  return ANSI[indice & 7] + (indice & 8);
}

int indice256(Rgb c) noexcept {
  static constexpr std::array<int, 6> LIVELLI = {0, 95, 135, 175, 215, 255};
  auto distanza = [&](int r, int g, int b) {
    return (r - c.r) * (r - c.r) + (g - c.g) * (g - c.g) + (b - c.b) * (b - c.b);
  };
  int meglio = 16, minima = distanza(0, 0, 0);
  for (int i = 16; i < 256; ++i) {
    int r, g, b;
    if (i < 232) {
      const int k = i - 16;
      r = LIVELLI[static_cast<std::size_t>(k / 36)];
      g = LIVELLI[static_cast<std::size_t>(k / 6 % 6)];
      b = LIVELLI[static_cast<std::size_t>(k % 6)];
    } else {
      r = g = b = 8 + 10 * (i - 232);
    }
    const int d = distanza(r, g, b);
    if (d < minima) minima = d, meglio = i;
  }
  return meglio;
}

std::string disegnaSimboli(const Fotogramma& f, int colonne, int righe, Colori colori) {
  const Griglia g = grigliaDi(f, colonne, righe);
  const Tinte tinte(colori, g.colori, f.sfondo);
  std::string s;
  s.reserve(g.celle.size() * (colori == Colori::ansi16 ? 12 : 24));
  const auto larghe = static_cast<std::size_t>(g.colonne);
  for (int y = 0; y < g.righe; ++y) {
    s += "\x1b[" + std::to_string(y + 1) + ";1H";
    int primo = -1, fondo = -1;
    for (std::size_t x = 0; x < larghe; ++x) {
      const Cella& c = g.celle[static_cast<std::size_t>(y) * larghe + x];
      // A space shows only its background: its foreground need not change.
      const bool spazio = c.carattere == ' ';
      const bool cambiaPrimo = !spazio && c.primo != primo;
      if (c.fondo != fondo || cambiaPrimo || primo < 0) {
        s += "\x1b[";
        if (cambiaPrimo || primo < 0) {
          tinte.aggiungi(s, c.primo, false);
          s += ';';
          primo = c.primo;
        }
        tinte.aggiungi(s, c.fondo, true);
        s += 'm';
        fondo = c.fondo;
      }
      utf8(s, c.carattere);
    }
  }
  s += "\x1b[0m";
  return s;
}

std::string disegnaTestoSemplice(const Fotogramma& f, int colonne, int righe) {
  // One character for each colour, so that a line and its legend sample
  // look alike without any colour; the background is blank.
  static constexpr std::array<char, 16> CARATTERE = {' ', '=', '-', 'o', '#', '%', '+',  ',',
                                                     ';', '~', '"', '^', '*', '&', '\'', '@'};
  const Griglia g = grigliaDi(f, colonne, righe);
  auto tratto = [&](std::uint8_t i) { return g.rango[i] == 0 ? ' ' : CARATTERE[i & 0x0F]; };
  std::string s;
  const auto larghe = static_cast<std::size_t>(g.colonne);
  for (int y = 0; y < g.righe; ++y) {
    std::string riga;
    for (std::size_t x = 0; x < larghe; ++x) {
      const Cella& c = g.celle[static_cast<std::size_t>(y) * larghe + x];
      if (c.carattere == CROCE) riga += 'x';
      else if (c.carattere == META_SUPERIORE)
        riga += tratto(g.rango[c.primo] >= g.rango[c.fondo] ? c.primo : c.fondo);
      else if (c.carattere == ' ') riga += tratto(c.fondo);
      else riga += ascii(c.carattere);
    }
    riga.erase(riga.find_last_not_of(' ') + 1);
    s += riga + '\n';
  }
  return s;
}

}  // namespace pareggio
