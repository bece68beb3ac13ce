#include "charts/scala.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "charts/mappa.h"
#include "charts/primitive.h"
#include "device/core/font8x8.h"
#include "device/core/grafica.h"
#include "stats/estremi.h"

namespace pareggio {

namespace {

constexpr int TACCHE_MASSIME = 10;
// The legend's box, drawn by disegnaLegenda.
constexpr int LEGENDA_DESTRA = 200, LEGENDA_BASSO = 110;
constexpr std::int16_t COLORE_TACCHE = 6;  // the axes' own colour
constexpr std::int16_t COLORE_NUMERI = 8;
constexpr std::int16_t COLORE_NOMI = 6;
constexpr std::int16_t COLORE_PAREGGIO = 3;

struct Riquadro {
  int sinistra, alto, destra, basso;  // inclusive
};

bool nellaLegenda(const Riquadro& r) noexcept {
  return r.sinistra <= LEGENDA_DESTRA && r.alto <= LEGENDA_BASSO;
}

bool nelQuadro(const Riquadro& r) noexcept {
  return r.sinistra >= 0 && r.alto >= 0 && r.destra <= scrW && r.basso <= scrH;
}

int larghezzaTesto(const std::string& s) noexcept {
  return static_cast<int>(s.size()) * LATO_GLIFO;
}

Riquadro riquadroTesto(int x, int y, const std::string& s) noexcept {
  return {x, y, x + larghezzaTesto(s) - 1, y + LATO_GLIFO - 1};
}

// A text where it fits: inside the picture and out of the legend.
bool scriviSeSta(int x, int y, const std::string& s, std::int16_t colore) {
  const Riquadro r = riquadroTesto(x, y, s);
  if (!nelQuadro(r) || nellaLegenda(r)) return false;
  setcolor(colore);
  outtextxy(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), s.c_str());
  return true;
}

void tacca(int x1, int y1, int x2, int y2) {
  setcolor(COLORE_TACCHE);
  line(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
       static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2));
}

// The mapping's own extent of each axis.
long double inizioX() noexcept { return minX > -1.0f ? -1.0L : minX; }
long double inizioY() noexcept { return minY > -1.0f ? -1.0L : minY; }

// Where the other axis's ticks stand: on the axis when the chart draws it,
// otherwise along the plot's edge.
int rigaAsseX() noexcept {
  return (minY <= 0 && 0 <= maxY) ? yToScreen(0) : scrH - 25;
}
int colonnaAsseY() noexcept {
  return (minX <= 0 && 0 <= maxX) ? xToScreen(0) : 25;
}

void scalaX() {
  const Tacche t = taccheTonde(inizioX(), maxX);
  const int riga = rigaAsseX();
  for (int i = 0; i < t.quante; ++i) {
    const long double v = static_cast<long double>(t.primo + i) * t.passo;
    const int x = xToScreen(static_cast<float>(v));
    if (nellaLegenda({x, riga - 2, x, riga + 2})) continue;
    tacca(x, riga - 2, x, riga + 2);
    // The origin carries its own label "O".
    if (t.primo + i == 0) continue;
    const std::string s = testoTacca(t, v);
    const int sinistra = x - larghezzaTesto(s) / 2;
    if (!scriviSeSta(sinistra, riga + 5, s, COLORE_NUMERI))
      scriviSeSta(sinistra, riga - 5 - LATO_GLIFO, s, COLORE_NUMERI);
  }
  const std::string nome = NOME_ASSE_X;
  const int sinistra = scrW - 1 - larghezzaTesto(nome);
  if (!scriviSeSta(sinistra, riga - 6 - LATO_GLIFO, nome, COLORE_NOMI))
    scriviSeSta(sinistra, riga + 6 + LATO_GLIFO, nome, COLORE_NOMI);
}

void scalaY() {
  const Tacche t = taccheTonde(inizioY(), maxY);
  const int colonna = colonnaAsseY();
  for (int i = 0; i < t.quante; ++i) {
    const long double v = static_cast<long double>(t.primo + i) * t.passo;
    const int y = yToScreen(static_cast<float>(v));
    if (nellaLegenda({colonna - 2, y, colonna + 2, y})) continue;
    tacca(colonna - 2, y, colonna + 2, y);
    if (t.primo + i == 0) continue;
    const std::string s = testoTacca(t, v);
    const int alto = y - LATO_GLIFO / 2;
    if (!scriviSeSta(colonna - 5 - larghezzaTesto(s), alto, s, COLORE_NUMERI))
      scriviSeSta(colonna + 5, alto, s, COLORE_NUMERI);
  }
  // Above the plot, beside the axis's top, and right of the legend when
  // the axis runs through it.
  const std::string nome = NOME_ASSE_Y;
  const int alto = 25 - 6 - LATO_GLIFO;
  int sinistra = colonna + 6;
  if (nellaLegenda(riquadroTesto(sinistra, alto, nome))) sinistra = LEGENDA_DESTRA + 4;
  if (!scriviSeSta(sinistra, alto, nome, COLORE_NOMI))
    scriviSeSta(scrW - larghezzaTesto(nome), alto, nome, COLORE_NOMI);
}

}  // namespace

Tacche taccheTonde(long double da, long double a) noexcept {
  Tacche t;
  const long double ampiezza = a - da;
  if (!(ampiezza > 0) || !std::isfinite(ampiezza)) return t;
  const int base = static_cast<int>(std::floor(std::log10(ampiezza))) - 2;
  for (int e = base; e <= base + 3; ++e)
    for (const int m : {1, 2, 5}) {
      const long double passo = m * std::pow(10.0L, e);
      const long double primo = std::ceil(da / passo);
      const long double ultimo = std::floor(a / passo);
      if (ultimo - primo + 1 > TACCHE_MASSIME) continue;
      t.passo = passo;
      t.primo = static_cast<std::int64_t>(primo);
      t.quante = static_cast<int>(ultimo - primo + 1);
      t.esponente = e;
      return t;
    }
  return t;
}

std::string testoTacca(const Tacche& t, long double valore) {
  std::array<char, 64> b{};
  // Six digits or more, or as many decimals: the exponent form stays short.
  if (t.esponente >= 6 || t.esponente <= -5)
    std::snprintf(b.data(), b.size(), "%.1Le", valore);
  else
    std::snprintf(b.data(), b.size(), "%.*Lf", t.esponente < 0 ? -t.esponente : 0, valore);
  return b.data();
}

void disegnaScala() {
  const std::int16_t salvato = getcolor();
  scalaX();
  scalaY();
  setcolor(salvato);
}

void disegnaPuntoDiEquilibrioAnnotato(float x, float y) {
  disegnaPunto(x, y, COLORE_PAREGGIO);
  std::array<char, 128> b{};
  std::snprintf(b.data(), b.size(), "PEq (%.2f, %.2f)", static_cast<double>(x),
                static_cast<double>(y));
  const std::string s = b.data();
  const int px = xToScreen(x), py = yToScreen(y), w = larghezzaTesto(s);
  // Right of and below the marker as the plain chart has it, else on the
  // other side of the marker; for a marker under the legend, right of the
  // legend or below it; else pushed inside the picture.
  const std::array<std::array<int, 2>, 6> posti{{{px + 5, py + 5},
                                                 {px - 5 - w, py + 5},
                                                 {px + 5, py - 5 - LATO_GLIFO},
                                                 {px - 5 - w, py - 5 - LATO_GLIFO},
                                                 {LEGENDA_DESTRA + 4, py + 5},
                                                 {px + 5, LEGENDA_BASSO + 4}}};
  const std::int16_t salvato = getcolor();
  bool scritto = false;
  for (const auto& [sx, sy] : posti)
    if (!scritto) scritto = scriviSeSta(sx, sy, s, COLORE_PAREGGIO);
  if (!scritto) {
    const int sx = std::clamp(px + 5, 0, std::max(0, scrW + 1 - w));
    const int sy = std::clamp(py + 5, 0, std::max(0, scrH + 1 - LATO_GLIFO));
    setcolor(COLORE_PAREGGIO);
    outtextxy(static_cast<std::int16_t>(sx), static_cast<std::int16_t>(sy), s.c_str());
  }
  setcolor(salvato);
}

}  // namespace pareggio
