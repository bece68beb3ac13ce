// The terminal encoders on the worked example's charts and on small
// synthetic frames: what a terminal decodes is what the device drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "device/core/font8x8.h"
#include "device/core/vga16.h"
#include "device/presentation/riduzione.h"
#include "device/terminal/terminale_kitty.h"
#include "device/terminal/terminale_simboli.h"
#include "device/terminal/terminale_sixel.h"
#include "esempio.h"
#include "terminale_schermo.h"

namespace {

using namespace pareggio;

constexpr const Tavolozza& TAVOLOZZA = TAVOLOZZA_VGA16;

// A frame of our own on a white background.
struct Quadro {
  std::vector<std::uint8_t> pixel = std::vector<std::uint8_t>(LARGHEZZA * ALTEZZA, 0);
  std::vector<TestoScritto> testi;
  std::vector<PixelScritto> scritti;
  std::vector<RiquadroScritto> riquadri;
  std::uint8_t sfondo = 15;
  void metti(int x, int y, std::uint8_t c) {
    pixel[static_cast<std::size_t>(y * LARGHEZZA + x)] = c;
  }
  // A pixel set as putpixel sets it, and told of.
  void scrivi(int x, int y, std::uint8_t c) {
    metti(x, y, c);
    scritti.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), c});
  }
  // As the charts mark a point: five putpixel calls.
  void marcatore(int x, int y, std::uint8_t c) {
    for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}})
      scrivi(x + dx, y + dy, c);
  }
  Fotogramma fotogramma() const {
    return {pixel, &TAVOLOZZA, sfondo, testi, "prova", scritti, riquadri};
  }
};

// The test vectors of RFC 4648: padding, and every byte value's place.
TEST(Kitty, Base64ComeRfc4648) {
  auto b64 = [](std::string_view t) {
    return base64({reinterpret_cast<const std::uint8_t*>(t.data()), t.size()});
  };
  EXPECT_EQ(b64(""), "");
  EXPECT_EQ(b64("f"), "Zg==");
  EXPECT_EQ(b64("fo"), "Zm8=");
  EXPECT_EQ(b64("foo"), "Zm9v");
  EXPECT_EQ(b64("foob"), "Zm9vYg==");
  EXPECT_EQ(b64("fooba"), "Zm9vYmE=");
  EXPECT_EQ(b64("foobar"), "Zm9vYmFy");
  const std::array<std::uint8_t, 3> alti{0xFB, 0xFF, 0xBF};
  EXPECT_EQ(base64(alti), "+/+/");
  std::vector<std::uint8_t> tutti(256);
  for (std::size_t i = 0; i < tutti.size(); ++i) tutti[i] = static_cast<std::uint8_t>(i);
  const std::vector<unsigned char> indietro = schermo::base64(base64(tutti));
  EXPECT_EQ(std::vector<std::uint8_t>(indietro.begin(), indietro.end()), tutti);
}

class Grafici : public testing::TestWithParam<int> {};

TEST_P(Grafici, KittyRestituisceIPixelEsatti) {
  const Fotogramma f = esempio::grafico(GetParam());
  const std::string s = codificaKitty(immagineDi(f), 1);
  const schermo::Kitty k = schermo::decodificaKitty(s);
  ASSERT_TRUE(k.figura);
  ASSERT_EQ(k.figura->larghezza, LARGHEZZA);
  ASSERT_EQ(k.figura->altezza, ALTEZZA);
  ASSERT_EQ(k.figura->pixel.size(), static_cast<std::size_t>(LARGHEZZA * ALTEZZA));
  int diversi = 0;
  for (int y = 0; y < ALTEZZA; ++y)
    for (int x = 0; x < LARGHEZZA; ++x) diversi += !(k.figura->at(x, y) == f.rgb(x, y));
  EXPECT_EQ(diversi, 0);
  // The first chunk carries the keys; every chunk but the last says more follow.
  EXPECT_EQ(schermo::chiave(k.chiavi.front(), "f"), "24");
  EXPECT_EQ(schermo::chiave(k.chiavi.front(), "q"), "2");
  for (std::size_t i = 0; i < k.pezzi.size(); ++i) {
    EXPECT_LE(k.pezzi[i], KITTY_PEZZO);
    EXPECT_EQ(schermo::chiave(k.chiavi[i], "m"), i + 1 < k.pezzi.size() ? "1" : "0");
  }
}

TEST_P(Grafici, SixelSiDecodificaNeiColoriDelGrafico) {
  const Fotogramma f = esempio::grafico(GetParam());
  const std::string s = codificaSixel(immagineDi(f));
  ASSERT_TRUE(s.starts_with("\x1bP")) << "7-bit DCS";
  ASSERT_TRUE(s.ends_with("\x1b\\"));
  const auto fig = schermo::decodificaSixel(s);
  ASSERT_TRUE(fig) << "sixel2png failed";
  ASSERT_EQ(fig->larghezza, LARGHEZZA);
  ASSERT_EQ(fig->altezza, ALTEZZA);
  int diversi = 0;
  for (int y = 0; y < ALTEZZA; ++y)
    for (int x = 0; x < LARGHEZZA; ++x)
      diversi += !schermo::quasiUguale(fig->at(x, y), f.rgb(x, y));
  EXPECT_EQ(diversi, 0);
}

INSTANTIATE_TEST_SUITE_P(Esempio, Grafici, testing::Values(1, 2));

// Lines one pixel wide and a marker, in every block size the terminal may
// need; and a marker over a line keeps its colour.
class Riduzione : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(Riduzione, TieneLineeEMarcatori) {
  const auto [w, h] = GetParam();
  Quadro q;
  for (int x = 0; x < LARGHEZZA; ++x) q.metti(x, 241, 2);  // green
  for (int y = 0; y < ALTEZZA; ++y) q.metti(333, y, 6);    // brown axis
  q.marcatore(100, 400, 4);
  for (int x = 0; x < LARGHEZZA; ++x) q.metti(x, 401, 12);  // through the marker
  const Immagine r = riduci(immagineDi(q.fotogramma()), w, h);
  ASSERT_EQ(r.larghezza, w);
  ASSERT_EQ(r.altezza, h);
  const int ry = 241 * h / ALTEZZA, rx = 333 * w / LARGHEZZA;
  for (int x = 0; x < w; ++x) {
    if (x == rx) continue;
    EXPECT_EQ(r.at(x, ry), 2) << "x " << x;
  }
  for (int y = 0; y < h; ++y) {
    if (y == ry) continue;
    const std::uint8_t c = r.at(rx, y);
    EXPECT_TRUE(c == 6 || c == 12 || c == 4) << "y " << y << " colour " << int(c);
  }
  EXPECT_EQ(r.at(100 * w / LARGHEZZA, 400 * h / ALTEZZA), 4);
  EXPECT_EQ(r.colori[0], TAVOLOZZA[15]);
}

INSTANTIATE_TEST_SUITE_P(Blocchi, Riduzione,
                         testing::Values(std::pair{80, 48}, std::pair{160, 96}, std::pair{490, 367},
                                         std::pair{639, 479}, std::pair{640, 480}));

// A chart reduced for a small terminal (xterm at 80 x 24: 392 x 294)
// decodes to the reduced picture, pixel for pixel within sixel's steps.
TEST_P(Grafici, SixelRidottoSiDecodificaComeIlQuadroRidotto) {
  const Fotogramma f = esempio::grafico(GetParam());
  constexpr int W = 392, H = 294;
  const Immagine r = immagineDaMostrare(f, W, H);
  const auto fig = schermo::decodificaSixel(codificaSixel(r));
  ASSERT_TRUE(fig);
  ASSERT_EQ(fig->larghezza, W);
  ASSERT_EQ(fig->altezza, H);
  int diversi = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      diversi += !schermo::quasiUguale(fig->at(x, y), r.colori[r.at(x, y)]);
  EXPECT_EQ(diversi, 0);
}

// What each colour shows as is the ANSI colour the texts are written in,
// so a label and its line look alike.
TEST(Simboli, ColoriAnsiComeLaTavolozza) {
  for (std::uint8_t c = 1; c < 16; ++c) {
    Quadro q;
    q.sfondo = 0;
    std::fill(q.pixel.begin(), q.pixel.end(), c);
    const auto g = schermo::interpreta(disegnaSimboli(q.fotogramma(), 20, 10), 20, 10);
    const schermo::Cella& cella = g.at(10, 5);
    const int visto = cella.carattere == " " ? cella.fondo : cella.primo;
    EXPECT_EQ(visto, coloreAnsi(c)) << "palette colour " << int(c);
  }
  EXPECT_EQ(coloreAnsi(4), 1);   // red
  EXPECT_EQ(coloreAnsi(6), 3);   // brown
  EXPECT_EQ(coloreAnsi(12), 9);  // light red
  EXPECT_EQ(coloreAnsi(15), 15);
}

// The colour a cell shows in its upper or lower half.
int metà(const schermo::Cella& c, bool sopra) {
  if (c.carattere == "\u2580") return sopra ? c.primo : c.fondo;
  if (c.carattere == "\u2584") return sopra ? c.fondo : c.primo;
  if (c.carattere == "\u2588") return c.primo;
  return c.fondo;
}

TEST(Simboli, LineaDiUnPixelEMarcatoreVisibiliIn80x24) {
  Quadro q;
  for (int x = 0; x < LARGHEZZA; ++x) q.metti(x, 301, 1);  // blue, one pixel high
  q.marcatore(400, 100, 3);
  const auto g = schermo::interpreta(disegnaSimboli(q.fotogramma(), 80, 24), 80, 24);
  const int riga = 301 * 48 / ALTEZZA;
  for (int x = 0; x < 80; ++x)
    EXPECT_EQ(metà(g.at(x, riga / 2), riga % 2 == 0), coloreAnsi(1)) << "column " << x;
  // The marker is one character in its colour.
  EXPECT_EQ(g.at(400 / 8, 100 * 24 / ALTEZZA).carattere, "\u00d7");
  EXPECT_EQ(g.at(400 / 8, 100 * 24 / ALTEZZA).primo, coloreAnsi(3));
  // Elsewhere only the white background.
  EXPECT_EQ(metà(g.at(10, 20), true), 15);
}

// A marker is found from the five pixels the device was told to set, one
// after the other, not from what shows of them: a line drawn over its
// centre and two corners leaves it a marker; told pixels that are not an X
// of one colour are none; a vertical line of another colour runs on
// through the marker's cell.
TEST(Simboli, MarcatoriDaQuantoFuDisegnato) {
  struct Caso {
    const char* nome;
    void (*disegna)(Quadro&);
    int croci;       // × cells expected
    int fondoCroce;  // the ANSI background of the × at (400, 100)
  };
  const Caso casi[] = {
      {"coperto",
       [](Quadro& q) {
         q.marcatore(400, 100, 4);
         for (int x = 0; x < LARGHEZZA; ++x)
           q.metti(x, x - 300 < 0 ? 0 : (x - 300 > 479 ? 479 : x - 300), 12);
         q.metti(399, 99, 12), q.metti(400, 100, 12), q.metti(401, 101, 12);
       },
       1, 15},
      {"altro_ordine",
       [](Quadro& q) {
         for (auto [dx, dy] : {std::pair{0, 0}, {1, 1}, {-1, -1}, {-1, 1}, {1, -1}})
           q.scrivi(400 + dx, 100 + dy, 4);
       },
       1, 15},
      {"due_di_seguito",
       [](Quadro& q) {
         q.marcatore(400, 100, 4);
         q.marcatore(200, 300, 3);
       },
       2, 15},
      {"in_fila",
       [](Quadro& q) {
         for (int k = -2; k <= 2; ++k) q.scrivi(400 + k, 100, 4);
       },
       0, -1},
      {"due_colori",
       [](Quadro& q) {
         for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}})
           q.scrivi(400 + dx, 100 + dy, dx == 0 ? 12 : 4);
       },
       0, -1},
      {"con_un_lato",
       [](Quadro& q) {
         for (auto [dx, dy] : {std::pair{-1, -1}, {0, -1}, {0, 0}, {-1, 1}, {1, 1}})
           q.scrivi(400 + dx, 100 + dy, 4);
       },
       0, -1},
      {"sull_asse",
       [](Quadro& q) {
         for (int y = 0; y < ALTEZZA; ++y) q.metti(400, y, 6);
         q.marcatore(400, 100, 4);
       },
       1, coloreAnsi(6)},
      {"sull_asse_del_suo_colore",
       [](Quadro& q) {
         for (int y = 0; y < ALTEZZA; ++y) q.metti(400, y, 6);
         q.marcatore(400, 100, 6);
       },
       1, 15},
  };
  for (const Caso& c : casi) {
    Quadro q;
    c.disegna(q);
    for (auto [colonne, righe] : {std::pair{80, 24}, {200, 60}, {300, 100}}) {
      const auto g =
          schermo::interpreta(disegnaSimboli(q.fotogramma(), colonne, righe), colonne, righe);
      int croci = 0;
      for (const schermo::Cella& k : g.celle) croci += k.carattere == "\u00d7";
      EXPECT_EQ(croci, c.croci) << c.nome << " " << colonne << "x" << righe;
      if (c.fondoCroce < 0) continue;
      const schermo::Cella& k = g.at(400 * colonne / LARGHEZZA, 100 * righe / ALTEZZA);
      EXPECT_EQ(k.carattere, "\u00d7") << c.nome << " " << colonne << "x" << righe;
      EXPECT_EQ(k.fondo, c.fondoCroce) << c.nome << " " << colonne << "x" << righe;
    }
  }
}

TEST(Simboli, TestiComeCaratteriNelLoroColore) {
  const Fotogramma f = esempio::grafico(1);
  const auto g = schermo::interpreta(disegnaSimboli(f, 80, 24), 80, 24);
  struct Atteso {
    const char* testo;
    int colore;
  };
  for (const Atteso a : {Atteso{"Legenda:", 1},
                         {"Retta_dei_ricavi", 4},
                         {"Retta_dei_costi", 2},
                         {"Retta_di_regressione", 9},
                         {"Dati_rilevati", 1},
                         {"Punto_medio", 6},
                         {"Pm", 6},
                         {"O", 3}}) {
    bool trovato = false;
    for (int y = 0; y < 24 && !trovato; ++y) {
      const std::string r = g.riga(y);
      const auto p = r.find(a.testo);
      if (p == std::string::npos) continue;
      // Cells before it are one byte each only if the row is plain text up
      // to there; count cells instead.
      int x = 0;
      for (std::string pre; x < 80; ++x) {
        if (pre.size() >= p) break;
        pre += g.at(x, y).carattere;
      }
      trovato = g.at(x, y).primo == a.colore && g.at(x, y).fondo == 15;
    }
    EXPECT_TRUE(trovato) << a.testo;
  }
  // Each legend entry on a row of its own, in order, below the frame's top
  // edge.
  std::vector<int> righe;
  for (const char* t : {"Legenda:", "Retta_dei_ricavi", "Retta_dei_costi", "Retta_di_regressione",
                        "Dati_rilevati", "Punto_medio"})
    for (int y = 0; y < 24; ++y)
      if (g.riga(y).find(t) != std::string::npos) righe.push_back(y);
  EXPECT_EQ(righe, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// The device's texts are Latin-1, as its font: "quantità" is written with
// its "à", and as plain ASCII with an "a".
TEST(Simboli, TestiLatin1) {
  Quadro q;
  q.testi.push_back({300, 200, 6, "quantit\xE0"});
  const auto g = schermo::interpreta(disegnaSimboli(q.fotogramma(), 80, 24), 80, 24);
  EXPECT_NE(g.riga(200 * 24 / ALTEZZA).find("quantit\u00e0"), std::string::npos)
      << g.riga(200 * 24 / ALTEZZA);
  EXPECT_NE(disegnaTestoSemplice(q.fotogramma(), 80, 24).find("quantita"), std::string::npos);
}

// Two frames drawn one under the other (the legend and a second one below
// it) stay one under the other however much each grows, and a text drawn
// twice at one place is written once.
TEST(Simboli, RiquadriImpilatiRestanoImpilati) {
  Quadro q;
  auto testo = [&](int x, int y, const char* t) {
    q.testi.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 4, t});
  };
  q.riquadri.push_back({0, 0, 200, 110, 4});
  testo(2, 2, "Legenda:");
  const char* prime[] = {"Uno", "Due", "Tre", "Quattro", "Cinque"};
  for (int i = 0; i < 5; ++i) testo(24, (i + 1) * 18 + 2, prime[i]);
  testo(2, 2, "Legenda:");
  q.riquadri.push_back({0, 112, 200, 172, 4});
  const char* seconde[] = {"Sei", "Sette", "Otto"};
  for (int i = 0; i < 3; ++i) testo(24, 120 + i * 18, seconde[i]);
  for (auto [colonne, righe] : {std::pair{80, 24}, {200, 60}, {300, 100}, {60, 18}}) {
    const auto g =
        schermo::interpreta(disegnaSimboli(q.fotogramma(), colonne, righe), colonne, righe);
    std::string tutto;
    std::vector<int> righeDi;
    for (int y = 0; y < righe; ++y) tutto += g.riga(y) + "\n";
    for (const char* t :
         {"Legenda:", "Uno", "Due", "Tre", "Quattro", "Cinque", "Sei", "Sette", "Otto"}) {
      int trovate = 0;
      for (int y = 0; y < righe; ++y)
        if (g.riga(y).find(t) != std::string::npos) righeDi.push_back(y), ++trovate;
      EXPECT_EQ(trovate, 1) << t << " at " << colonne << "x" << righe << "\n" << tutto;
    }
    // Each text on a row of its own, in order, and a row between the two
    // frames' texts for their edges.
    for (std::size_t i = 1; i < righeDi.size(); ++i)
      EXPECT_LT(righeDi[i - 1], righeDi[i]) << colonne << "x" << righe << "\n" << tutto;
    ASSERT_EQ(righeDi.size(), 9u);
    EXPECT_GE(righeDi[6] - righeDi[5], 2) << colonne << "x" << righe << "\n" << tutto;
  }
}

// A terminal of any size gets exactly its cells, never a row more (which
// would scroll the chart away); as plain text, exactly its lines, none
// wider than the screen, in ASCII with no control but the line feeds.
TEST(Simboli, RiempieLoSchermoSenzaScorrere) {
  for (int grafico : {1, 2}) {
    const Fotogramma f = esempio::grafico(grafico);
    for (auto [c, r] : {std::pair{80, 24},
                        {132, 43},
                        {20, 6},
                        {7, 3},
                        {2, 2},
                        {1, 1},
                        {640, 240},
                        {639, 239},
                        {300, 100}}) {
      const std::string s = disegnaSimboli(f, c, r);
      EXPECT_EQ(s.find("\n"), std::string::npos);
      EXPECT_NE(s.find("\x1b[" + std::to_string(r) + ";1H"), std::string::npos);
      EXPECT_EQ(s.find("\x1b[" + std::to_string(r + 1) + ";1H"), std::string::npos);
      const std::string t = disegnaTestoSemplice(f, c, r);
      EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), r) << c << "x" << r;
      for (std::size_t i = 0, fine; (fine = t.find('\n', i)) != std::string::npos; i = fine + 1)
        EXPECT_LE(fine - i, static_cast<std::size_t>(c)) << c << "x" << r;
      EXPECT_TRUE(std::all_of(t.begin(), t.end(),
                              [](char k) { return k == '\n' || (k >= 0x20 && k < 0x7F); }))
          << c << "x" << r;
    }
  }
}

}  // namespace
