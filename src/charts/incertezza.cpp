/*
 * Draws the uncertainty of the cost line over a chart: bands, observed range, break-even interval,
 * scenario revenue lines and their legend. World values become columns and rows through the
 * chart's mapping, so the mapping and the x extremes must be set before these functions are
 * called. Curves are sampled once per screen column, while ranges become bars beside the x axis.
 * Each function changes the current colour through a scope guard and so leaves it as it found it.
 */
#include "charts/incertezza.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "charts/intero.h"
#include "charts/mappa.h"
#include "device/core/grafica.h"
#include "stats/estremi.h"

namespace pareggio {

namespace {

// Restores the current colour when it ends.
class Colore {
 public:
  // prima_ is initialised before the body runs, so it holds the colour from before setcolor.
  // Nested guards end in reverse order, each giving back the colour of the one outside it. Copying
  // is disabled because a copy would restore the colour a second time.
  explicit Colore(std::int16_t c) noexcept : prima_(getcolor()) { setcolor(c); }
  ~Colore() { setcolor(prima_); }
  Colore(const Colore&) = delete;
  Colore& operator=(const Colore&) = delete;

 private:
  std::int16_t prima_;
};

// The columns the cost line spans, within the screen.
std::pair<int, int> colonne() noexcept {
  // When the span misses the screen, da exceeds a and the column loops draw nothing.
  const int da = std::max<int>(xToScreen(minX), 0);
  const int a = std::min<int>(xToScreen(maxX), scrW);
  return {da, a};
}

// The row of a world y, when it lies within the int16 range.
std::optional<std::int16_t> riga(double y) noexcept {
  // The range is tested in double first, because converting a value beyond float's range is
  // undefined. The mapped row is tested again, since a finite y can still fall outside int16.
  if (!std::isfinite(y) || std::fabs(y) > std::numeric_limits<float>::max()) return std::nullopt;
  const Esteso r = yMappato(static_cast<float>(y));
  if (!entraInt16(r)) return std::nullopt;
  return troncaInt16(r);
}

// The row the x axis lies on, kept within the screen so that the bars
// beside it stay visible when the origin is not.
int rigaAsse() noexcept { return std::clamp<int>(yToScreen(0), 5, scrH - 5); }

// Huge values go to the extreme columns instead of through the float mapping, and barra then
// brings them to the screen's edge. The negated tests also catch NaN, which takes the first
// branch.
std::int16_t colonna(double x) noexcept {
  if (!(x > -1e30)) return std::numeric_limits<std::int16_t>::min();
  if (!(x < 1e30)) return std::numeric_limits<std::int16_t>::max();
  return xToScreen(static_cast<float>(x));
}

// The casts do not check the range: callers pass columns limited to the screen and rows that come
// from riga or lie near it.
void segmento(int x0, int y0, int x1, int y1) noexcept {
  line(static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0), static_cast<std::int16_t>(x1),
       static_cast<std::int16_t>(y1));
}

// A bar two rows thick from column da to a at row y, each end closed by a
// tick or opened by an arrow.
void barra(int da, int a, int y, bool apertaASinistra, bool apertaADestra) noexcept {
  // Ends beyond the screen move to its border. The order is tested only afterwards, so a ray whose
  // end lies before its start draws nothing.
  da = std::clamp(da, 0, static_cast<int>(scrW));
  a = std::clamp(a, 0, static_cast<int>(scrW));
  if (da > a) return;
  segmento(da, y, a, y);
  segmento(da, y + 1, a, y + 1);
  // verso points into the bar: +1 at the left end makes the strokes open to the right, so the
  // arrow points left. Offsets are uneven, −3 and +4 or −2 and +3, because the bar covers rows y
  // and y + 1.
  const auto estremo = [y](int x, bool aperto, int verso) {
    if (aperto) {
      segmento(x, y, x + 3 * verso, y - 3);
      segmento(x, y + 1, x + 3 * verso, y + 4);
    } else {
      segmento(x, y - 2, x, y + 3);
    }
  };
  estremo(da, apertaASinistra, 1);
  estremo(a, apertaADestra, -1);
}

}  // namespace

// segno is −1 for the lower edge and +1 for the upper; n and sxx must be positive. With s2 = 1, n
// = 4 and t = 2, at the mean x the half-width is 2·√0.25 = 1 for the mean and 2·√1.25 ≈ 2.24 for a
// prediction.
double bordoBanda(const RettaIncerta& r, Banda quale, double x, int segno) noexcept {
  const double dx = x - r.mediaX;
  const double c = quale == Banda::previsione ? 1.0 : 0.0;
  const double se = std::sqrt(r.s2 * (c + 1 / r.n + dx * dx / r.sxx));
  return r.mediaY + r.pendenza * dx + segno * r.t * se;
}

void disegnaBanda(const RettaIncerta& r, Banda quale) {
  const Colore c(quale == Banda::media ? COLORE_BANDA_MEDIA : COLORE_BANDA_PREVISIONE);
  const auto [da, a] = colonne();
  for (const int segno : {-1, 1}) {
    // Declared inside the loop over the edges, so that the upper edge does not start joined to the
    // end of the lower one.
    std::optional<std::int16_t> prima;
    for (int col = da; col <= a; ++col) {
      const auto y = riga(bordoBanda(r, quale, xDallaColonna(col), segno));
      if (y && prima) segmento(col - 1, *prima, col, *y);
      else if (y) putpixel(static_cast<std::int16_t>(col), *y, getcolor());
      // An empty row is carried forward too: the curve breaks there and restarts with a single
      // pixel, instead of being joined across the gap.
      prima = y;
    }
  }
}

void disegnaCampoOsservato(double minimo, double massimo) {
  const Colore c(COLORE_CAMPO);
  // Four rows above the axis, while the interval's bar lies three below it, so the two stay apart
  // even where they cover the same columns.
  barra(colonna(minimo), colonna(massimo), rigaAsse() - 4, false, false);
}

void disegnaIntervalloDiPareggio(FormaIntervallo forma, double inferiore, double superiore) {
  const Colore c(COLORE_INTERVALLO);
  const int y = rigaAsse() + 3;
  const auto [sinistra, destra] = colonne();
  switch (forma) {
    case FormaIntervallo::limitato:
      barra(colonna(inferiore), colonna(superiore), y, false, false);
      break;
    // The excluded quantities are the gap between the two bars: the inner ends are closed by
    // ticks, and the outer ones carry arrows because the set goes on beyond the chart.
    case FormaIntervallo::dueSemirette:
      barra(sinistra, colonna(inferiore), y, true, false);
      barra(colonna(superiore), destra, y, false, true);
      break;
    case FormaIntervallo::rettaIntera: barra(sinistra, destra, y, true, true); break;
  }
}

void disegnaRicaviDiScenario(double prezzo) {
  const Colore c(COLORE_SCENARIO);
  const auto [da, a] = colonne();
  std::optional<std::int16_t> prima;
  int ultima = -1, rigaUltima = 0;
  for (int col = da; col <= a; ++col) {
    const auto y = riga(prezzo * xDallaColonna(col));
    if (y && prima) segmento(col - 1, *prima, col, *y);
    // Remembers the last column whose row is at least 10 from the top and bottom, which leaves
    // room for the label; −1 in ultima means there was none.
    if (y && *y >= 10 && *y <= scrH - 10) {
      ultima = col;
      rigaUltima = *y;
    }
    prima = y;
  }
  if (ultima < 0) return;
  // The price where the line last lies within the picture, kept inside it.
  char testo[32];
  std::snprintf(testo, sizeof testo, "p=%g", prezzo);
  // Width is counted as 8 pixels per character: "p=12.5" takes 48, so a line last seen at column
  // 300 gets its label at 300 − 48 − 2 = 250, unless the clamp moves it.
  const int larghezza = static_cast<int>(std::strlen(testo)) * 8;
  const int x = std::clamp(ultima - larghezza - 2, 0, scrW - larghezza);
  const int yTesto = std::clamp(rigaUltima - 10, 0, scrH - 8);
  outtextxy(static_cast<std::int16_t>(x), static_cast<std::int16_t>(yTesto), testo);
}

namespace {

struct Voce {
  bool presente;
  std::int16_t colore;
  const char* testo;
};

// The order of this table is the order of the legend's rows.
std::array<Voce, 5> vociDi(const VociIncertezza& voci) {
  return {{
      {voci.bandaMedia, COLORE_BANDA_MEDIA, "Banda_della_retta"},
      {voci.bandaPrevisione, COLORE_BANDA_PREVISIONE, "Banda_di_previsione"},
      {voci.intervallo, COLORE_INTERVALLO, "Intervallo_di_PEq"},
      {voci.campo, COLORE_CAMPO, "Campo_osservato"},
      {voci.scenari, COLORE_SCENARIO, "Ricavi_di_scenario"},
  }};
}

}  // namespace

std::optional<Ingombro> ingombroLegendaIncertezza(const VociIncertezza& voci) {
  const auto tutte = vociDi(voci);
  const int quante = static_cast<int>(
      std::count_if(tutte.begin(), tutte.end(), [](const Voce& v) { return v.presente; }));
  if (quante == 0) return std::nullopt;
  // Below the chart's own legend, in its style.
  constexpr int alto = LEGENDA_BASSO + 4;
  // Each entry takes 18 rows and the frame 6 more, so two entries give a box 42 rows high.
  return Ingombro{0, alto, LEGENDA_DESTRA, alto + 18 * quante + 6};
}

void disegnaLegendaIncertezza(const VociIncertezza& voci) {
  const auto tutte = vociDi(voci);
  const auto ingombro = ingombroLegendaIncertezza(voci);
  if (!ingombro) return;
  const int alto = ingombro->alto, basso = ingombro->basso;
  // On a ground of its own: the bands may pass under it.
  {
    // The inner block ends the white guard before the red one starts. Only the inside is filled,
    // as the frame is drawn afterwards.
    const Colore sfondo(BIANCO);
    for (int y = alto + 1; y < basso; ++y) segmento(1, y, LEGENDA_DESTRA - 1, y);
  }
  const Colore c(ROSSO);
  rectangle(0, static_cast<std::int16_t>(alto), LEGENDA_DESTRA, static_cast<std::int16_t>(basso));
  int k = 0;
  for (const Voce& v : tutte) {
    if (!v.presente) continue;
    // k advances only for entries that are present, so absent ones leave no gap: the first text is
    // at alto + 6 and the second at alto + 24.
    const int yTesto = alto + 6 + 18 * k++;
    // Colours both the sample stroke and the text, then returns to the frame's red at the end of
    // each turn.
    const Colore campione(v.colore);
    segmento(2, yTesto + 4, 19, yTesto + 4);
    outtextxy(24, static_cast<std::int16_t>(yTesto), v.testo);
  }
}

}  // namespace pareggio
