// The window adapter on its own: the picture's placement and scaling as
// plain pixels, then a real window on a private X server, fed a synthetic
// picture, read back from the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "device/core/grafica.h"
#include "device/core/vga16.h"
#include "device/window/finestra.h"
#include "device/window/finestra_quadro.h"
#include "device/window/finestra_titolo.h"
#include "xvfb.h"

namespace pareggio {
namespace {

using namespace std::chrono_literals;

// A picture in which neighbouring pixels differ, so any pixel taken from
// the wrong place shows.
std::vector<std::uint8_t> motivo() {
  std::vector<std::uint8_t> p(static_cast<std::size_t>(LARGHEZZA) * ALTEZZA);
  for (int y = 0; y < ALTEZZA; ++y)
    for (int x = 0; x < LARGHEZZA; ++x)
      p[static_cast<std::size_t>(y) * LARGHEZZA + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>((x * 7 + y * 3 + x / 5) % 16);
  return p;
}

// ---- Placement ----------------------------------------------------------

struct CasoScala {
  int w, h, scala;
};

class ScalaMassima : public ::testing::TestWithParam<CasoScala> {};

TEST_P(ScalaMassima, IlFattoreInteroPiuGrandeCheCiSta) {
  EXPECT_EQ(scalaMassima(GetParam().w, GetParam().h), GetParam().scala);
}

INSTANTIATE_TEST_SUITE_P(
    Schermi, ScalaMassima,
    ::testing::Values(CasoScala{640, 480, 1}, CasoScala{1024, 768, 1}, CasoScala{1279, 960, 1},
                      CasoScala{1280, 959, 1}, CasoScala{1280, 960, 2}, CasoScala{1920, 1200, 2},
                      CasoScala{1920, 1440, 3}, CasoScala{3840, 2160, 4},
                      // Smaller than the picture: shown unscaled, never shrunk.
                      CasoScala{320, 200, 1}, CasoScala{0, 0, 1}));

TEST(Colloca, CentraIlQuadroNellaFinestra) {
  const Posa p = colloca(1400, 1000);
  EXPECT_EQ(p.scala, 2);
  EXPECT_EQ(p.x, 60);
  EXPECT_EQ(p.y, 20);
}

// ---- Composition --------------------------------------------------------

struct CasoComponi {
  int w, h, passo;
};

class Componi : public ::testing::TestWithParam<CasoComponi> {};

// The expectation is built from the picture's side: each picture pixel
// covers a scala x scala square at the centred offset.
TEST_P(Componi, OgniPixelDelQuadroDiventaUnQuadratoPieno) {
  const auto [w, h, passo] = GetParam();
  const auto pixel = motivo();
  std::array<std::uint32_t, 16> colori{};
  for (std::uint32_t i = 0; i < 16; ++i) colori[i] = 0x1000 + i;
  constexpr std::uint32_t bordo = 0xB0B0, intatto = 0xFFFFFFFF;

  const int k = std::max(1, std::min(w / 640, h / 480));
  const int ox = (w - 640 * k) / 2, oy = (h - 480 * k) / 2;
  std::vector<std::uint32_t> atteso(static_cast<std::size_t>(passo) * h, intatto);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) atteso[static_cast<std::size_t>(y) * passo + x] = bordo;
  for (int py = 0; py < 480; ++py)
    for (int px = 0; px < 640; ++px)
      for (int dy = 0; dy < k; ++dy)
        for (int dx = 0; dx < k; ++dx) {
          const int x = ox + px * k + dx, y = oy + py * k + dy;
          if (x < 0 || y < 0 || x >= w || y >= h) continue;
          atteso[static_cast<std::size_t>(y) * passo + x] =
              colori[pixel[static_cast<std::size_t>(py) * 640 + px]];
        }

  std::vector<std::uint32_t> dest(atteso.size(), intatto);
  componi(pixel, colori, bordo, dest, w, h, passo);
  // The padding at the end of each row stays as it was.
  ASSERT_EQ(dest, atteso);
}

INSTANTIATE_TEST_SUITE_P(Finestre, Componi,
                         ::testing::Values(CasoComponi{640, 480, 640},     // exact
                                           CasoComponi{1280, 960, 1280},   // scale 2
                                           CasoComponi{1300, 1001, 1304},  // 2, border, padding
                                           CasoComponi{1283, 963, 1283},   // 2, odd border
                                           CasoComponi{700, 500, 700},     // 1, border
                                           CasoComponi{1921, 1441, 1921},  // 3, odd border
                                           CasoComponi{601, 401, 608}));   // cut off, centred

TEST(ComponiLimiti, NonScriveOltreLaMemoriaDataNeLeggeOltreIlQuadro) {
  const auto pixel = motivo();
  std::array<std::uint32_t, 16> colori{};
  colori.fill(7);
  // Room for two and a half rows of 640 only.
  std::vector<std::uint32_t> dest(640 * 2 + 320, 0);
  componi(pixel, colori, 1, dest, 640, 480, 640);
  EXPECT_EQ(std::count(dest.begin(), dest.begin() + 1280, 7u), 1280);
  EXPECT_EQ(std::count(dest.begin() + 1280, dest.end(), 0u), 320);

  // A short picture shows as border only; indices above 15 keep their low bits.
  std::vector<std::uint32_t> tutto(640 * 480, 0);
  componi(std::span(pixel).first(100), colori, 1, tutto, 640, 480, 640);
  EXPECT_EQ(std::count(tutto.begin(), tutto.end(), 1u), 640 * 480);
  std::vector<std::uint8_t> alti(pixel.size(), 0xF3);
  for (std::uint32_t i = 0; i < 16; ++i) colori[i] = i;
  componi(alti, colori, 99, tutto, 640, 480, 640);
  EXPECT_EQ(std::count(tutto.begin(), tutto.end(), 3u), 640 * 480);
}

// ---- The legacy title ---------------------------------------------------

struct CasoTitolo {
  const char* utf8;
  const char* latino1;
};

class TitoloLatino1 : public ::testing::TestWithParam<CasoTitolo> {};

TEST_P(TitoloLatino1, ComeLoLeggeUnWindowManagerDiUnaVolta) {
  EXPECT_EQ(titoloLatino1(GetParam().utf8), GetParam().latino1);
}

INSTANTIATE_TEST_SUITE_P(
    Testi, TitoloLatino1,
    ::testing::Values(CasoTitolo{"pareggio \u2013 grafico 1", "pareggio - grafico 1"},
                      CasoTitolo{"a\u2010b\u2015c\u2212d", "a-b-c-d"},   // dashes, minus
                      CasoTitolo{"caff\u00e8 \u00ff", "caff\xe8 \xff"},  // Latin-1 kept
                      CasoTitolo{"\u20ac \U0001F600", "? ?"},            // beyond it
                      CasoTitolo{"x\xC3", "x?"},                         // cut short
                      CasoTitolo{"\xC0\xAF\xED\xA0\x80", "?????"},       // overlong, surrogate
                      CasoTitolo{"\xE2\x80z", "??z"},                    // bad continuation
                      CasoTitolo{"", ""}));

// ---- A real window ------------------------------------------------------

const Tavolozza& tavolozzaStandard = TAVOLOZZA_VGA16;

// The environment of the process while a test runs, put back after it.
class Ambiente {
 public:
  void imposta(const char* nome, const char* valore) {
    ricorda(nome);
    if (valore) ::setenv(nome, valore, 1);
    else ::unsetenv(nome);
  }
  ~Ambiente() {
    for (auto& [nome, valore] : prima_) {
      if (valore) ::setenv(nome.c_str(), valore->c_str(), 1);
      else ::unsetenv(nome.c_str());
    }
  }

 private:
  void ricorda(const char* nome) {
    const char* v = std::getenv(nome);
    prima_.emplace_back(nome, v ? std::optional<std::string>(v) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> prima_;
};

// What a person should see at window pixel (x, y) for picture `pixel` at
// scale k, placed at (ox, oy).
prova::Rgb8 visto(const std::vector<std::uint8_t>& pixel, std::uint8_t sfondo, int k, int ox,
                  int oy, int x, int y) {
  const int px = (x - ox) / k, py = (y - oy) / k;
  if (x < ox || y < oy || px >= 640 || py >= 480) return {0, 0, 0};
  const std::uint8_t i = pixel[static_cast<std::size_t>(py) * 640 + px];
  const Rgb c = tavolozzaStandard[i == 0 ? sfondo : i];
  return {c.r, c.g, c.b};
}

// The first pixel that differs, or "" when the capture is the picture.
std::string differenza(const prova::Immagine& img, const std::vector<std::uint8_t>& pixel,
                       std::uint8_t sfondo, int k, int ox, int oy) {
  for (int y = 0; y < img.altezza; ++y)
    for (int x = 0; x < img.larghezza; ++x)
      if (!(img.at(x, y) == visto(pixel, sfondo, k, ox, oy, x, y)))
        return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "";
}

class FinestraVera : public ::testing::Test {
 protected:
  void apri(int w, int h) {
    xvfb_ = std::make_unique<prova::Xvfb>(w, h);
    ambiente_.imposta("DISPLAY", xvfb_->display().c_str());
    ambiente_.imposta("WAYLAND_DISPLAY", nullptr);
    ambiente_.imposta("SDL_VIDEODRIVER", nullptr);
    finestra_ = apriFinestraSdl();
    ASSERT_NE(finestra_, nullptr);
  }

  Fotogramma fotogramma(std::string_view titolo, std::uint8_t sfondo) const {
    return Fotogramma{pixel_, &tavolozzaStandard, sfondo, {}, titolo};
  }

  // attendiTasto in a thread of its own, ended by asking the window to
  // close if nothing else ends it in time, so that no test can hang.
  std::future<bool> inAttesa(const Fotogramma& f) {
    return std::async(std::launch::async, [this, f] { return finestra_->attendiTasto(f); });
  }
  // The first chart's picture waiting for a key in the open window
  // (attesa_); the window's id once it is mapped.
  std::optional<prova::IdFinestra> inAttesaDelPrimo() {
    if (!finestra_) return std::nullopt;
    attesa_ = inAttesa(primo_);
    return xvfb_->attendiFinestra("pareggio");
  }
  bool esito(std::future<bool>& futuro, prova::IdFinestra id) {
    if (futuro.wait_for(10s) != std::future_status::ready) {
      ADD_FAILURE() << "the wait did not end";
      xvfb_->chiudi(id);
    }
    return futuro.get();
  }

  // Waits until the window is w x h and shows the picture as differenza
  // checks it; "" once it does.
  std::string attendiQuadro(prova::IdFinestra id, int w, int h, std::uint8_t sfondo, int k, int ox,
                            int oy) {
    return xvfb_->attendiCattura(id, [&](const prova::Immagine& img) -> std::string {
      if (img.larghezza != w || img.altezza != h)
        return "window " + std::to_string(img.larghezza) + "x" + std::to_string(img.altezza);
      return differenza(img, pixel_, sfondo, k, ox, oy);
    });
  }

  Ambiente ambiente_;
  std::unique_ptr<prova::Xvfb> xvfb_;
  std::unique_ptr<Finestra> finestra_;
  std::vector<std::uint8_t> pixel_ = motivo();
  const Fotogramma primo_ = fotogramma("pareggio – grafico 1", 15);
  std::future<bool> attesa_;
};

TEST(SenzaDisplay, NessunaFinestra) {
  Ambiente a;
  a.imposta("DISPLAY", nullptr);
  a.imposta("WAYLAND_DISPLAY", nullptr);
  a.imposta("SDL_VIDEODRIVER", nullptr);
  EXPECT_EQ(apriFinestraSdl(), nullptr);
  // A display named but not there is no display either (a number private
  // servers, which count up from 0, do not reach).
  const std::string morto = ":64999";
  a.imposta("DISPLAY", morto.c_str());
  EXPECT_EQ(apriFinestraSdl(), nullptr);
}

// The switches SDL starts under are for its start only: the rest of the
// process sees the environment it had.
TEST(AmbienteDiAvvio, TornaComEra) {
  prova::Xvfb xvfb(1024, 768);
  Ambiente a;
  a.imposta("DISPLAY", xvfb.display().c_str());
  a.imposta("WAYLAND_DISPLAY", nullptr);
  a.imposta("SDL_VIDEODRIVER", nullptr);
  a.imposta("XCOMPOSEFILE", "/prima/Compose");
  a.imposta("DBUS_SESSION_BUS_ADDRESS", nullptr);
  a.imposta("LC_ALL", "it_IT.UTF-8");
  a.imposta("XMODIFIERS", nullptr);
  auto f = apriFinestraSdl();
  ASSERT_NE(f, nullptr);
  ASSERT_NE(std::getenv("XCOMPOSEFILE"), nullptr);
  EXPECT_STREQ(std::getenv("XCOMPOSEFILE"), "/prima/Compose");
  EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);
  ASSERT_NE(std::getenv("LC_ALL"), nullptr);
  EXPECT_STREQ(std::getenv("LC_ALL"), "it_IT.UTF-8");
  EXPECT_EQ(std::getenv("XMODIFIERS"), nullptr);
}

TEST_F(FinestraVera, MostraIlQuadroEsattoConLoSfondoETitolo) {
  apri(1024, 768);
  EXPECT_EQ(finestra_->scala(), 1);
  finestra_->mostra(fotogramma("pareggio – grafico 1", 15));
  auto id = xvfb_->attendiFinestra("pareggio");
  ASSERT_TRUE(id);
  EXPECT_EQ(xvfb_->titolo(*id), "pareggio – grafico 1");
  auto img = xvfb_->cattura(*id);
  ASSERT_TRUE(img);
  ASSERT_EQ(img->larghezza, 640);
  ASSERT_EQ(img->altezza, 480);
  EXPECT_EQ(differenza(*img, pixel_, 15, 1, 0, 0), "");

  // A new picture, title and background replace the old ones.
  for (auto& p : pixel_) p = static_cast<std::uint8_t>((p + 5) % 16);
  finestra_->mostra(fotogramma("pareggio – grafico 2", 1));
  img = xvfb_->cattura(*id);
  ASSERT_TRUE(img);
  EXPECT_EQ(differenza(*img, pixel_, 1, 1, 0, 0), "");
  EXPECT_EQ(xvfb_->titolo(*id), "pareggio – grafico 2");
}

TEST_F(FinestraVera, ScalaDueERidisegnoCentratoDopoIlRidimensionamento) {
  apri(1920, 1200);
  EXPECT_EQ(finestra_->scala(), 2);
  auto id = inAttesaDelPrimo();
  ASSERT_TRUE(id);
  EXPECT_EQ(attendiQuadro(*id, 1280, 960, 15, 2, 0, 0), "");

  // Resized from outside: redrawn at the factor that fits, centred, black
  // around it.
  ASSERT_EQ(xvfb_->esegui({"xdotool", "windowsize", std::to_string(*id), "1400", "1000"}), 0);
  EXPECT_EQ(attendiQuadro(*id, 1400, 1000, 15, 2, 60, 20), "");

  ASSERT_TRUE(xvfb_->tasti(*id, {"key", "space"}));
  EXPECT_TRUE(esito(attesa_, *id));
}

// With no backing store a window mapped again is empty: the exposure that
// follows must put the picture back, exact, also after a resize.
TEST_F(FinestraVera, RimappataMostraDiNuovoIlQuadro) {
  apri(1920, 1200);
  auto id = inAttesaDelPrimo();
  ASSERT_TRUE(id);
  const std::string finestra = std::to_string(*id);
  EXPECT_EQ(attendiQuadro(*id, 1280, 960, 15, 2, 0, 0), "");
  for (const char* lato : {"1280", "1290"}) {
    ASSERT_EQ(xvfb_->esegui({"xdotool", "windowsize", "--sync", finestra, lato, "970"}), 0);
    ASSERT_EQ(xvfb_->esegui({"xdotool", "windowunmap", "--sync", finestra}), 0);
    ASSERT_EQ(xvfb_->esegui({"xdotool", "windowmap", "--sync", finestra}), 0);
    const int w = std::stoi(lato);
    EXPECT_EQ(attendiQuadro(*id, w, 970, 15, 2, (w - 1280) / 2, 5), "") << lato;
  }
  ASSERT_TRUE(xvfb_->tasti(*id, {"key", "space"}));
  EXPECT_TRUE(esito(attesa_, *id));
}

TEST_F(FinestraVera, UnTastoTenutoOUnModificatoreNonContano) {
  apri(1024, 768);
  auto id = inAttesaDelPrimo();
  ASSERT_TRUE(id);
  // A key held down long enough for the server to repeat it (after 660 ms),
  // then Shift alone, then the close request. Events arrive in order: the
  // first press ends the first wait, and only the close may end the second.
  ASSERT_TRUE(xvfb_->tasti(
      *id, {"keydown", "a", "sleep", "1", "keyup", "a", "keydown", "shift", "keyup", "shift"}));
  EXPECT_TRUE(esito(attesa_, *id));
  ASSERT_TRUE(xvfb_->chiudi(*id));
  attesa_ = inAttesa(primo_);
  EXPECT_FALSE(esito(attesa_, *id));

  // Closed: the window is hidden at once and every later wait is over.
  auto g = xvfb_->geometria(*id);
  ASSERT_TRUE(g);
  EXPECT_FALSE(g->visibile);
  EXPECT_FALSE(finestra_->attendiTasto(primo_));
  finestra_.reset();
  EXPECT_TRUE(xvfb_->finestre("pareggio").empty());
}

}  // namespace
}  // namespace pareggio
