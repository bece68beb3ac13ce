// What a chart reduced for a small screen must show, checked on the
// picture a person sees (an adapter's output, a screenshot): the legend
// whole at its native size with its frame around its texts, every text's
// lit pixels in its colour, every observed point a cross in its colour
// near its reduced place, and the axes unbroken. The expectations come from
// the full-size frame and the chart's own mapping, not from the reduction.
#pragma once

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "charts/mappa.h"
#include "device/core/font8x8.h"
#include "device/presentation/colori.h"
#include "device/presentation/presentazione.h"
#include "flow/pareggio.h"
#include "stats/estremi.h"

namespace ridotto {

using pareggio::Rgb;

// The legend's frame as the chart draws it.
inline constexpr int LEGENDA_R = 200, LEGENDA_B = 110;

struct Punto {
  int x, y;
};

// The pixels of the reduced picture, larghezza x altezza, as read back;
// uguale says whether a colour read is the one expected (a sixel channel
// may be a step off).
struct Vista {
  int larghezza, altezza;
  std::function<Rgb(int, int)> at;
  std::function<bool(Rgb, Rgb)> uguale = [](Rgb a, Rgb b) { return a == b; };
};

// The observed points' pixels at full size (the plot extent as the charts
// leave it).
inline std::vector<Punto> centri(const pareggio::StatoRun& s) {
  std::vector<Punto> c;
  for (const pareggio::punto& p : s.dati)
    c.push_back({pareggio::xToScreen(p.x), pareggio::yToScreen(p.y)});
  return c;
}

// Each fault found, one a line; empty when the picture is right.
inline std::string difetti(const Vista& v, const pareggio::Fotogramma& f,
                           const std::vector<Punto>& osservati) {
  using namespace pareggio;
  std::ostringstream out;
  const Tavolozza colori = f.colori();
  const Rgb fondo = colori[0];
  auto dentro = [&](int x, int y) { return x >= 0 && y >= 0 && x < v.larghezza && y < v.altezza; };
  auto e = [&](int x, int y, std::uint8_t c) {
    return dentro(x, y) && v.uguale(v.at(x, y), colori[c]);
  };
  auto scalaX = [&](int x) { return x * v.larghezza / LARGHEZZA; };
  auto scalaY = [&](int y) { return y * v.altezza / ALTEZZA; };

  // The frame, every pixel of its edges.
  int buchi = 0;
  for (int x = 0; x <= LEGENDA_R; ++x) buchi += !e(x, 0, ROSSO) + !e(x, LEGENDA_B, ROSSO);
  for (int y = 1; y < LEGENDA_B; ++y) buchi += !e(0, y, ROSSO) + !e(LEGENDA_R, y, ROSSO);
  if (buchi) out << "the legend frame misses " << buchi << " pixels\n";

  // Texts: inside the frame at their own place, elsewhere at the reduced
  // one, moved in to stay whole.
  for (const TestoScritto& t : f.testi) {
    const int larga = LATO_CELLA * static_cast<int>(t.testo.size());
    const bool legenda =
        t.x >= 0 && t.y >= 0 && t.x + larga - 1 <= LEGENDA_R && t.y + LATO_CELLA - 1 <= LEGENDA_B;
    const int x0 = legenda ? t.x : std::clamp(scalaX(t.x), 0, std::max(0, v.larghezza - larga));
    const int y0 = legenda ? t.y : std::clamp(scalaY(t.y), 0, std::max(0, v.altezza - LATO_CELLA));
    int spenti = 0;
    for (std::size_t k = 0; k < t.testo.size(); ++k)
      for (int r = 0; r < LATO_CELLA; ++r)
        for (int c = 0; c < LATO_CELLA; ++c)
          if (acceso(glifo(static_cast<unsigned char>(t.testo[k])), r, c)) {
            const int x = x0 + static_cast<int>(k) * LATO_CELLA + c, y = y0 + r;
            // The legend is drawn over the chart: a label the reduction
            // brings under it is covered where they meet.
            if (!legenda && x <= LEGENDA_R && y <= LEGENDA_B && !e(x, y, t.colore) &&
                !v.uguale(v.at(x, y), colori[0]))
              continue;
            spenti += !e(x, y, t.colore);
          }
    if (spenti)
      out << "\"" << t.testo << "\" misses " << spenti << " lit pixels at " << x0 << "," << y0
          << "\n";
  }

  // Every observed point a whole cross (its middle and four corners), its
  // middle within a pixel of its reduced place. At full size the picture is
  // the original's, where the lines drawn later cross the markers.
  const bool intero = v.larghezza >= LARGHEZZA && v.altezza >= ALTEZZA;
  for (const Punto& p : intero ? std::vector<Punto>{} : osservati) {
    const int cx = scalaX(p.x), cy = scalaY(p.y);
    bool trovata = false;
    for (int dy = -1; dy <= 1 && !trovata; ++dy)
      for (int dx = -1; dx <= 1 && !trovata; ++dx) {
        const int x = cx + dx, y = cy + dy;
        trovata = e(x, y, ROSSO) && e(x - 1, y - 1, ROSSO) && e(x + 1, y - 1, ROSSO) &&
                  e(x - 1, y + 1, ROSSO) && e(x + 1, y + 1, ROSSO);
      }
    // Under the legend, which is drawn over the chart, a cross may be
    // covered where a text or a sample meets it.
    if (!trovata && cx <= LEGENDA_R + 1 && cy <= LEGENDA_B + 1)
      for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}})
        trovata = trovata || (dentro(cx + dx, cy + dy) && !e(cx + dx, cy + dy, ROSSO) &&
                              !v.uguale(v.at(cx + dx, cy + dy), fondo));
    if (!trovata)
      out << "no cross for the point at " << p.x << "," << p.y << " (" << cx << "," << cy << ")\n";
  }

  // The axes: something drawn at every pixel of them, never the background.
  if (minX <= 0 && 0 <= maxX) {
    const int x = scalaX(xToScreen(0));
    int vuoti = 0;
    for (int y = scalaY(yToScreen(maxY)); y <= scalaY(yToScreen(minY)); ++y)
      vuoti += dentro(x, y) && v.uguale(v.at(x, y), fondo);
    if (vuoti) out << "the y axis is broken at " << vuoti << " pixels\n";
  }
  if (minY <= 0 && 0 <= maxY) {
    const int y = scalaY(yToScreen(0));
    int vuoti = 0;
    for (int x = scalaX(xToScreen(minX)); x <= scalaX(xToScreen(maxX)); ++x)
      vuoti += dentro(x, y) && v.uguale(v.at(x, y), fondo);
    if (vuoti) out << "the x axis is broken at " << vuoti << " pixels\n";
  }
  return out.str();
}

}  // namespace ridotto
