#include "device/terminal/terminale_simboli.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "device/presentation/presentazione.h"
#include "device/terminal/libreria_chafa.h"
#include "device/terminal/terminale_riduzione.h"

namespace pareggio {

namespace {

// Each cell is one block wide and two high in the reduced picture; chafa
// sees a block as 8 x 4 of its 8 x 8 cell pixels, so the half-block symbols
// (upper and lower half) show every cell exactly. Quadrants would be finer, but the Linux console
// and many fonts have no glyphs for them.
constexpr int BLOCCHI_X = 1, BLOCCHI_Y = 2;
constexpr int LATO_X = 8 / BLOCCHI_X, LATO_Y = 8 / BLOCCHI_Y;

struct Cella {
  char32_t carattere = ' ';
  int primo = 0, fondo = 0;  // ANSI colours
};

struct LiberaCanvas {
  void operator()(ChafaCanvas* c) const noexcept { chafa()->canvas_unref(c); }
};
struct LiberaConfig {
  void operator()(ChafaCanvasConfig* c) const noexcept { chafa()->canvas_config_unref(c); }
};
struct LiberaSimboli {
  void operator()(ChafaSymbolMap* m) const noexcept { chafa()->symbol_map_unref(m); }
};

// A cell shows two colours. Where its blocks hold more, the background
// stays and every drawn block takes the cell's most important colour, so
// chafa never has to mix two colours into a third.
void dueColoriPerCella(Immagine& r, std::span<const std::uint8_t, 16> rango) {
  for (int cy = 0; cy < r.altezza; cy += BLOCCHI_Y)
    for (int cx = 0; cx < r.larghezza; cx += BLOCCHI_X) {
      std::uint8_t meglio = 0;
      for (int y = cy; y < cy + BLOCCHI_Y; ++y)
        for (int x = cx; x < cx + BLOCCHI_X; ++x)
          if (rango[r.at(x, y)] > rango[meglio]) meglio = r.at(x, y);
      for (int y = cy; y < cy + BLOCCHI_Y; ++y)
        for (int x = cx; x < cx + BLOCCHI_X; ++x) {
          auto& p = r.indici[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.larghezza) +
                             static_cast<std::size_t>(x)];
          p = rango[p] == 0 ? 0 : meglio;
        }
    }
}

std::vector<Cella> celleChafa(const Chafa& lib, const Immagine& r, int colonne, int righe) {
  const int w = colonne * 8, h = righe * 8;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = r.colori[r.at(x / LATO_X, y / LATO_Y)];
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                               static_cast<std::size_t>(x)) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 0xFF;
    }

  // A canvas of 80 x 24 is done sooner than chafa's threads are woken; a
  // large terminal's is not.
  lib.set_n_threads(colonne * righe > 4000 ? -1 : 1);
  const std::unique_ptr<ChafaSymbolMap, LiberaSimboli> simboli(lib.symbol_map_new());
  lib.symbol_map_add_by_tags(simboli.get(),
      static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                   CHAFA_SYMBOL_TAG_VHALF));
  const std::unique_ptr<ChafaCanvasConfig, LiberaConfig> config(lib.canvas_config_new());
  lib.canvas_config_set_geometry(config.get(), colonne, righe);
  lib.canvas_config_set_canvas_mode(config.get(), CHAFA_CANVAS_MODE_INDEXED_16);
  lib.canvas_config_set_symbol_map(config.get(), simboli.get());
  lib.canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
  // Flat colours: contrast stretching would move them.
  lib.canvas_config_set_preprocessing_enabled(config.get(), FALSE);
  lib.canvas_config_set_work_factor(config.get(), 1.0f);
  const std::unique_ptr<ChafaCanvas, LiberaCanvas> canvas(lib.canvas_new(config.get()));
  lib.canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), w, h,
                               w * 4);

  std::vector<Cella> celle(static_cast<std::size_t>(colonne) * static_cast<std::size_t>(righe));
  for (int y = 0; y < righe; ++y)
    for (int x = 0; x < colonne; ++x) {
      Cella& c = celle[static_cast<std::size_t>(y * colonne + x)];
      c.carattere = lib.canvas_get_char_at(canvas.get(), x, y);
      lib.canvas_get_raw_colors_at(canvas.get(), x, y, &c.primo, &c.fondo);
      c.primo = std::clamp(c.primo, 0, 15);
      c.fondo = std::clamp(c.fondo, 0, 15);
    }
  return celle;
}

// Without chafa: the same half blocks chosen here. Each cell holds at most
// two colours already, its upper block over its lower one; index 0 shows as
// the background colour `sfondo`.
std::vector<Cella> celleProprie(const Immagine& r, std::uint8_t sfondo, int colonne, int righe) {
  auto ansi = [&](std::uint8_t i) { return coloreAnsi(i == 0 ? sfondo : i); };
  std::vector<Cella> celle(static_cast<std::size_t>(colonne) * static_cast<std::size_t>(righe));
  for (int y = 0; y < righe; ++y)
    for (int x = 0; x < colonne; ++x) {
      Cella& c = celle[static_cast<std::size_t>(y * colonne + x)];
      const int sopra = ansi(r.at(x, y * BLOCCHI_Y));
      const int sotto = ansi(r.at(x, y * BLOCCHI_Y + 1));
      c.carattere = sopra == sotto ? U' ' : U'\u2580';
      c.primo = sopra;
      c.fondo = sotto;
    }
  return celle;
}

std::vector<Cella> celleDa(const Immagine& r, std::uint8_t sfondo, int colonne, int righe) {
  const Chafa* lib = chafa();
  return lib ? celleChafa(*lib, r, colonne, righe) : celleProprie(r, sfondo, colonne, righe);
}

// One code point as UTF-8.
void utf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The texts as characters at their scaled place, over the picture as the
// device wrote them over the layers. Two texts that would share a row (the
// legend's entries are closer than a cell at 24 rows) move down one.
void scriviTesti(std::vector<Cella>& celle, const Fotogramma& f, int colonne, int righe) {
  const int fondo = coloreAnsi(f.sfondo);
  struct Occupato { int riga, da, a; };
  std::vector<Occupato> occupati;
  for (const TestoScritto& t : f.testi) {
    const int n = static_cast<int>(t.testo.size());
    // Rounded, so a label never lands on its own marker's cell.
    const int col = (t.x * colonne + LARGHEZZA / 2) / LARGHEZZA;
    int riga = (t.y + 4) * righe / ALTEZZA;
    if (t.y + 4 < 0) continue;
    auto preso = [&](int r) {
      return std::any_of(occupati.begin(), occupati.end(), [&](const Occupato& o) {
        return o.riga == r && col < o.a && o.da < col + n;
      });
    };
    while (riga + 1 < righe && preso(riga)) ++riga;
    if (riga >= righe) continue;
    occupati.push_back({riga, col, col + n});
    for (int i = 0; i < n; ++i) {
      const int x = col + i;
      if (x < 0 || x >= colonne) continue;
      Cella& c = celle[static_cast<std::size_t>(riga * colonne + x)];
      const auto car = static_cast<unsigned char>(t.testo[static_cast<std::size_t>(i)]);
      c.carattere = car >= 0x20 && car < 0x7F ? car : '?';
      c.primo = coloreAnsi(t.colore);
      c.fondo = fondo;
    }
  }
}

void sgr(std::string& s, int primo, int fondo) {
  s += "\x1b[";
  s += std::to_string(primo < 8 ? 30 + primo : 90 + primo - 8);
  s += ';';
  s += std::to_string(fondo < 8 ? 40 + fondo : 100 + fondo - 8);
  s += 'm';
}

}  // namespace

int coloreAnsi(std::uint8_t indice) noexcept {
  // The palette orders blue, green, cyan, red; ANSI orders red, green, yellow
  // (brown), blue: the same eight hues, their bits reversed.
  static constexpr int ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  indice &= 0x0F;
  return ANSI[indice & 7] + (indice & 8);
}

std::string disegnaSimboli(const Fotogramma& f, int colonne, int righe) {
  colonne = std::clamp(colonne, 1, LARGHEZZA / BLOCCHI_X);
  righe = std::clamp(righe, 1, ALTEZZA / BLOCCHI_Y);
  Immagine im = immagineDi(f);
  togliTesti(im, f.testi);
  Immagine r = riduci(im, colonne * BLOCCHI_X, righe * BLOCCHI_Y);
  dueColoriPerCella(r, ranghi(r));
  std::vector<Cella> celle = celleDa(r, f.sfondo, colonne, righe);
  scriviTesti(celle, f, colonne, righe);

  std::string s;
  s.reserve(celle.size() * 12);
  for (int y = 0; y < righe; ++y) {
    s += "\x1b[" + std::to_string(y + 1) + ";1H";
    int primo = -1, fondo = -1;
    for (int x = 0; x < colonne; ++x) {
      const Cella& c = celle[static_cast<std::size_t>(y * colonne + x)];
      // A space shows only its background: its foreground need not change.
      const bool spazio = c.carattere == ' ';
      if (c.fondo != fondo || (!spazio && c.primo != primo)) {
        sgr(s, spazio && primo >= 0 ? primo : c.primo, c.fondo);
        if (!spazio || primo < 0) primo = c.primo;
        fondo = c.fondo;
      }
      utf8(s, c.carattere);
    }
  }
  s += "\x1b[0m";
  return s;
}

}  // namespace pareggio
