// A window made smaller than the chart (a window manager that ignores the
// minimum size, a tiling layout): the release program under Xvfb, the
// window resized from outside and read back from the server.
#include <gtest/gtest.h>

#include <string>

#include "device/presentation/riduzione.h"
#include "esempio.h"
#include "processo.h"
#include "ridotto.h"
#include "riferimento.h"
#include "xvfb.h"

namespace {

using namespace std::chrono_literals;

// "" when the window of w x h shows the chart reduced to fit, centred on
// black, exactly as the reduction makes it, and it reads as a whole chart.
std::string ridottoNellaFinestra(const prova::Immagine& img, const pareggio::Fotogramma& f,
                                 const std::vector<ridotto::Punto>& osservati, int w, int h) {
  // A result other than "" keeps attendiCattura waiting, so a capture still at the old size just
  // after a resize is not yet a failure. Checking the size first also keeps the reads below inside
  // the image.
  if (img.larghezza != w || img.altezza != h)
    return "window " + std::to_string(img.larghezza) + "x" + std::to_string(img.altezza);
  const auto [lp, hp] = pareggio::dimensioneCheEntra(w, h);
  // Integer halves: a 400 x 300 chart in a 500 x 300 window would give ox = 50 and oy = 0. An odd
  // spare pixel goes to the right or bottom margin.
  const int ox = (w - lp) / 2, oy = (h - hp) / 2;
  const pareggio::Immagine r = pareggio::immagineDaMostrare(f, lp, hp);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Half-open bounds, so r is indexed only inside the chart's rectangle; everything outside
      // must be pure black.
      const bool quadro = x >= ox && y >= oy && x < ox + lp && y < oy + hp;
      const pareggio::Rgb atteso = quadro ? r.colori[r.at(x - ox, y - oy)] : pareggio::Rgb{0, 0, 0};
      const prova::Rgb8 v = img.at(x, y);
      if (!(pareggio::Rgb{v.r, v.g, v.b} == atteso))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
    }
  // The view reads the captured window, shifted past the margins, so legibility is judged on what
  // was shown and not on r. It captures locals by reference and must not outlive this call.
  const ridotto::Vista vista{lp, hp, [&](int x, int y) {
                               const prova::Rgb8 v = img.at(ox + x, oy + y);
                               return pareggio::Rgb{v.r, v.g, v.b};
                             }};
  return ridotto::difetti(vista, f, osservati);
}

// "" when the two images have the same size and every pixel is equal, with no scaling or
// tolerance.
std::string intero(const prova::Immagine& img, const prova::Immagine& rif) {
  if (img.larghezza != rif.larghezza || img.altezza != rif.altezza)
    return "window " + std::to_string(img.larghezza) + "x" + std::to_string(img.altezza);
  for (int y = 0; y < img.altezza; ++y)
    for (int x = 0; x < img.larghezza; ++x)
      if (!(img.at(x, y) == rif.at(x, y)))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
  return "";
}

TEST(FinestraRidotta, PiuPiccolaDelGraficoLoMostraInteroRidottoPoiDiNuovoEsatto) {
  prova::Xvfb x(1024, 768);
  prova::Opzioni o;
  o.argv = {prova::programma("pareggio")};
  o.stdinTesto = prova::ESEMPIO_DIGITATO;
  o.ambiente["DISPLAY"] = x.display();
  prova::Processo p(std::move(o));
  ASSERT_TRUE(p.attendi(p.inUscita("Premi un tasto per terminare\n"))) << p.stdoutTesto();
  p.scrivi(" ");
  const auto id = x.attendiFinestra("pareggio");
  ASSERT_TRUE(id) << "no window";
  // The full-size chart must be up before the first resize, so that later differences come from
  // the resizing alone.
  ASSERT_EQ(x.attendiCattura(*id,
                             [](const prova::Immagine& img) {
                               return intero(img, prova::graficiDellEsempio()[0]);
                             }),
            "");

  const pareggio::StatoRun s = esempio::stato();
  for (int g = 1; g <= 2; ++g) {
    const pareggio::Fotogramma f = esempio::grafico(g, s);
    // Only the first chart has observed points to look for; the second passes an empty list.
    const auto osservati = g == 1 ? ridotto::centri(s) : std::vector<ridotto::Punto>{};
    // Against 640 x 480, one size is proportionally wider and the other narrower, so height limits
    // the first and width the second.
    for (const std::pair<int, int>& misura : {std::pair{500, 300}, std::pair{300, 400}}) {
      const int w = misura.first, h = misura.second;
      // A zero status says only that the command succeeded; the redraw comes later, hence the wait
      // on captures below.
      ASSERT_EQ(x.esegui({"xdotool", "windowsize", std::to_string(*id), std::to_string(w),
                          std::to_string(h)}),
                0);
      EXPECT_EQ(x.attendiCattura(*id,
                                 [&](const prova::Immagine& img) {
                                   return ridottoNellaFinestra(img, f, osservati, w, h);
                                 }),
                "")
          << "chart " << g << " at " << w << "x" << h;
    }
    // As soon as it fits again: the exact pixels.
    ASSERT_EQ(x.esegui({"xdotool", "windowsize", std::to_string(*id), "640", "480"}), 0);
    EXPECT_EQ(x.attendiCattura(*id,
                               [&](const prova::Immagine& img) {
                                 return intero(
                                     img,
                                     prova::graficiDellEsempio()[static_cast<std::size_t>(g - 1)]);
                               }),
              "")
        << "chart " << g;
    // The first pass's key turns to chart 2, the second's ends the program, so no further key is
    // sent after the loop.
    ASSERT_TRUE(x.tasti(*id, {"key", "space"}));
  }
  ASSERT_TRUE(p.attendi(p.finito()));
  EXPECT_EQ(p.stato(), 0);
}

}  // namespace
