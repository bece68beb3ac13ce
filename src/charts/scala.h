// The scale of a chart, for pictures read in a report: ticks at round values
// on both axes with their numbers, the axes' names, and the break-even
// point's coordinates beside its label. Drawn through the device's
// operations in the 16 colours, after a chart's own layers; nothing of it
// lies inside the legend's box, and every text lies inside the picture.
//
// Contract: the ticks stand where the chart's mapping puts their values
// (xToScreen, yToScreen), over the extent the mapping uses: from
// min(minX, -1) to maxX and from min(minY, -1) to maxY. The current colour
// is left as it was found.
#pragma once

#include <cstdint>
#include <string>

namespace pareggio {

// The ticks of one axis: the values primo, primo + passo, ... (quante of
// them, indice·passo each, so that no error accumulates); passo is 1, 2 or
// 5 times a power of ten, the smallest of those giving at most 10 ticks.
struct Tacche {
  long double passo = 1;
  std::int64_t primo = 0;  // the first value is primo·passo
  int quante = 0;
  int esponente = 0;       // passo = mantissa · 10^esponente
};
Tacche taccheTonde(long double da, long double a) noexcept;

// A tick's number as it is written: as many decimals as the step has.
std::string testoTacca(const Tacche& t, long double valore);

// The name of the x axis carries an "à", the font's byte 0xE0.
inline constexpr const char* NOME_ASSE_X = "quantit\xE0";
inline constexpr const char* NOME_ASSE_Y = "costi e ricavi";

// Ticks, numbers and names on both axes of the chart the device holds.
void disegnaScala();

// The break-even marker and "PEq (x, y)" in the report's two decimals,
// beside the marker on the side that keeps it inside the picture and out of
// the legend: in place of disegnaPuntoDiEquilibrio.
void disegnaPuntoDiEquilibrioAnnotato(float x, float y);

}  // namespace pareggio
