#include "device/terminal/terminale_simboli.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "device/presentation/presentazione.h"
#include "device/terminal/terminale_riduzione.h"

namespace pareggio {

namespace {

// Two blocks a cell, one over the other: the upper-half block shows both
// exactly, and every font (the Linux console's too) has it.
constexpr char32_t META_SUPERIORE = U'\u2580';
constexpr char32_t CROCE = U'\u00D7';
constexpr int MEZZE = 2;

// What a cell shows, as palette indices (0: the background).
struct Cella {
  char32_t carattere = ' ';
  std::uint8_t primo = 0, fondo = 0;
};

struct Marcatore {
  int x, y;
  std::uint8_t colore;
};

// The device marks a point with five pixels in an X, and a line drawn
// later may cover up to two of them. An X is taken where its middle is
// drawn and one colour holds three of its four corners (one line never
// does), unless all nine pixels around are that colour (an area); of
// overlapping ones, the most complete. Its pixels in that colour are taken
// out of the picture and the point kept, to be shown as one character
// wherever it falls.
std::vector<Marcatore> togliMarcatori(Immagine& im, const std::array<std::uint8_t, 16>& rango) {
  static constexpr std::array<std::pair<int, int>, 5> CROCE_PIXEL{
      {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}, {0, 0}}};
  struct Candidato {
    Marcatore m;
    int punti;
  };
  std::vector<Candidato> trovati;
  for (int y = 1; y + 1 < im.altezza; ++y)
    for (int x = 1; x + 1 < im.larghezza; ++x) {
      if (rango[im.at(x, y)] == 0) continue;
      const std::array<std::uint8_t, 4> angoli = {im.at(x - 1, y - 1), im.at(x + 1, y + 1),
                                                  im.at(x + 1, y - 1), im.at(x - 1, y + 1)};
      for (std::size_t i = 0; i < 2; ++i) {
        const std::uint8_t colore = angoli[i];
        if (rango[colore] == 0 || std::count(angoli.begin(), angoli.end(), colore) < 3) continue;
        bool area = true;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) area = area && im.at(x + dx, y + dy) == colore;
        if (area) break;
        const int punti = static_cast<int>(std::count(angoli.begin(), angoli.end(), colore)) +
                          (im.at(x, y) == colore);
        const auto vicino = std::find_if(trovati.begin(), trovati.end(), [&](const Candidato& c) {
          return std::abs(c.m.x - x) <= 2 && std::abs(c.m.y - y) <= 2;
        });
        if (vicino == trovati.end()) trovati.push_back({{x, y, colore}, punti});
        else if (vicino->punti < punti) *vicino = {{x, y, colore}, punti};
        break;
      }
    }
  std::vector<Marcatore> m;
  for (const Candidato& c : trovati) {
    m.push_back(c.m);
    for (auto [dx, dy] : CROCE_PIXEL) {
      auto& v = im.indici[static_cast<std::size_t>(c.m.y + dy) * static_cast<std::size_t>(im.larghezza) +
                          static_cast<std::size_t>(c.m.x + dx)];
      if (v == c.m.colore) v = 0;
    }
  }
  return m;
}

// Where a text goes: its first column and its row; riga < 0 if not shown.
struct Posto {
  std::int64_t colonna = 0, riga = -1;
};

// Each text at its scaled place; one that would share a row with an earlier
// one moves down a row, as often as needed.
std::vector<Posto> postiDeiTesti(std::span<const TestoScritto> testi, int colonne, int righe) {
  std::vector<Posto> posti(testi.size());
  for (std::size_t i = 0; i < testi.size(); ++i) {
    const TestoScritto& t = testi[i];
    const std::int64_t centro = std::int64_t{t.y} + 4;
    if (centro < 0 || centro >= ALTEZZA) continue;
    const std::int64_t n = static_cast<std::int64_t>(t.testo.size());
    // Rounded, so a label never lands on its own marker's cell.
    const std::int64_t col = (std::int64_t{t.x} * colonne + LARGHEZZA / 2) / LARGHEZZA;
    std::int64_t riga = centro * righe / ALTEZZA;
    auto preso = [&](std::int64_t r) {
      for (std::size_t j = 0; j < i; ++j) {
        const Posto& o = posti[j];
        const auto m = static_cast<std::int64_t>(testi[j].testo.size());
        if (o.riga == r && col < o.colonna + m && o.colonna < col + n) return true;
      }
      return false;
    };
    while (riga + 1 < righe && preso(riga)) ++riga;
    posti[i] = {col, riga};
  }
  return posti;
}

// The picture's rows to the cells' rows: linear, but bent so that each
// text's middle falls in the middle of the row the text was given.
class MappaVerticale {
 public:
  MappaVerticale(std::span<const TestoScritto> testi, std::span<const Posto> posti, int righe) {
    std::vector<std::pair<double, double>> ancore;
    for (std::size_t i = 0; i < testi.size(); ++i)
      if (posti[i].riga >= 0)
        ancore.emplace_back(testi[i].y + 4.0, static_cast<double>(posti[i].riga) + 0.5);
    std::stable_sort(ancore.begin(), ancore.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    punti_.emplace_back(0.0, 0.0);
    for (const auto& a : ancore)
      if (a.first > punti_.back().first && a.second > punti_.back().second && a.second < righe)
        punti_.push_back(a);
    punti_.emplace_back(static_cast<double>(ALTEZZA), static_cast<double>(righe));
  }

  // Rows, fractional, at the picture's row y.
  double righe(int y) const noexcept {
    const double v = y;
    std::size_t i = 1;
    while (i + 1 < punti_.size() && punti_[i].first <= v) ++i;
    const auto [y0, u0] = punti_[i - 1];
    const auto [y1, u1] = punti_[i];
    return u0 + (v - y0) * (u1 - u0) / (y1 - y0);
  }

 private:
  std::vector<std::pair<double, double>> punti_;  // (picture row, cell rows), both rising
};

int limita(double v, int massimo) noexcept {
  return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(massimo)));
}

// The picture reduced to colonne x (2 righe) blocks along the map: each
// block keeps its most important colour, so a one-pixel line never
// vanishes; a block row that no picture row reaches (where the map
// stretches) repeats the one above, so vertical lines stay whole.
std::vector<std::uint8_t> blocchi(const Immagine& im, const MappaVerticale& mappa,
                                  const std::array<std::uint8_t, 16>& rango, int colonne, int righe) {
  const int alte = righe * MEZZE;
  const auto larghe = static_cast<std::size_t>(colonne);
  std::vector<std::uint8_t> b(larghe * static_cast<std::size_t>(alte), 0);
  std::vector<bool> raggiunta(static_cast<std::size_t>(alte), false);
  std::vector<std::size_t> colonna(static_cast<std::size_t>(im.larghezza));
  for (int x = 0; x < im.larghezza; ++x)
    colonna[static_cast<std::size_t>(x)] =
        static_cast<std::size_t>(std::int64_t{x} * colonne / im.larghezza);
  for (int y = 0; y < im.altezza; ++y) {
    const int h = limita(mappa.righe(y) * MEZZE, alte - 1);
    raggiunta[static_cast<std::size_t>(h)] = true;
    std::uint8_t* riga = &b[static_cast<std::size_t>(h) * larghe];
    const std::uint8_t* sorgente = &im.indici[static_cast<std::size_t>(y) * static_cast<std::size_t>(im.larghezza)];
    for (std::size_t x = 0; x < colonna.size(); ++x) {
      std::uint8_t& meglio = riga[colonna[x]];
      if (rango[sorgente[x]] > rango[meglio]) meglio = sorgente[x];
    }
  }
  for (int h = 1; h < alte; ++h)
    if (!raggiunta[static_cast<std::size_t>(h)])
      std::copy_n(&b[static_cast<std::size_t>(h - 1) * larghe], larghe, &b[static_cast<std::size_t>(h) * larghe]);
  return b;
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
        const int a = coloreAnsi(i == 0 ? sfondo_ : i);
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
  colonne = std::clamp(colonne, 1, LARGHEZZA);
  righe = std::clamp(righe, 1, ALTEZZA / MEZZE);
  Immagine im = immagineDi(f);
  togliTesti(im, f.testi);
  const std::array<std::uint8_t, 16> rango = ranghi(im);
  const std::vector<Marcatore> marcatori = togliMarcatori(im, rango);
  const std::vector<Posto> posti = postiDeiTesti(f.testi, colonne, righe);
  const MappaVerticale mappa(f.testi, posti, righe);
  const std::vector<std::uint8_t> b = blocchi(im, mappa, rango, colonne, righe);

  const auto larghe = static_cast<std::size_t>(colonne);
  std::vector<Cella> celle(larghe * static_cast<std::size_t>(righe));
  for (std::size_t y = 0; y < static_cast<std::size_t>(righe); ++y)
    for (std::size_t x = 0; x < larghe; ++x) {
      const std::uint8_t sopra = b[(2 * y) * larghe + x], sotto = b[(2 * y + 1) * larghe + x];
      celle[y * larghe + x] = {sopra == sotto ? U' ' : META_SUPERIORE, sopra, sotto};
    }
  // The markers, then the texts over them as the device wrote them over
  // the layers. Two markers in one cell show the one that matters more.
  std::vector<std::uint8_t> marcata(celle.size(), 0);
  for (const Marcatore& m : marcatori) {
    const auto x = static_cast<std::size_t>(std::int64_t{m.x} * colonne / LARGHEZZA);
    const auto y = static_cast<std::size_t>(limita(mappa.righe(m.y), righe - 1));
    const std::size_t i = y * larghe + x;
    if (marcata[i] && rango[marcata[i]] >= rango[m.colore]) continue;
    marcata[i] = m.colore;
    celle[i] = {CROCE, m.colore, 0};
  }

  for (std::size_t i = 0; i < f.testi.size(); ++i) {
    const Posto& p = posti[i];
    if (p.riga < 0) continue;
    const std::string& testo = f.testi[i].testo;
    for (std::size_t k = 0; k < testo.size(); ++k) {
      const std::int64_t x = p.colonna + static_cast<std::int64_t>(k);
      if (x < 0 || x >= colonne) continue;
      const auto car = static_cast<unsigned char>(testo[k]);
      celle[static_cast<std::size_t>(p.riga) * larghe + static_cast<std::size_t>(x)] = {
          car >= 0x20 && car < 0x7F ? car : U'?', static_cast<std::uint8_t>(f.testi[i].colore & 0x0F), 0};
    }
  }
  const Tinte tinte(colori, im.colori, f.sfondo);
  std::string s;
  s.reserve(celle.size() * (colori == Colori::ansi16 ? 12 : 24));
  for (int y = 0; y < righe; ++y) {
    s += "\x1b[" + std::to_string(y + 1) + ";1H";
    int primo = -1, fondo = -1;
    for (std::size_t x = 0; x < larghe; ++x) {
      const Cella& c = celle[static_cast<std::size_t>(y) * larghe + x];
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

}  // namespace pareggio
