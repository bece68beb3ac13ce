// The scale of a chart, for pictures read in a report: ticks at round values
// on both axes with their numbers, the axes' names, and the break-even
// point's coordinates. Drawn through the device's operations in the 16
// colours, after a chart's own layers and over them.
//
// Contract: the ticks stand where the chart's mapping puts their values,
// over the extent the mapping uses: from min(minX, -1) to maxX and from
// min(minY, -1) to maxY. No text of the scale touches another text of the
// chart (those already written: the legend's, "O", "Pm"), none lies in the
// legend's box or a box the caller keeps for what it draws later, every one
// lies inside the picture, and each axis
// carries a number within one step of each of its ends (the origin's "O"
// stands for 0): a label is moved, then written shorter, then the step is
// widened until that holds. The current colour is left as it was found.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "charts/livelli.h"
#include "device/presentation/presentazione.h"
#include "stats/esteso.h"

namespace pareggio {

// The ticks of one axis: the values primo, primo + passo, ... (quante of
// them, indice·passo each, so that no error accumulates); passo is
// mantissa · 10^esponente with a mantissa of 1, 2 or 5.
struct Tacche {
  Esteso passo = 1;
  std::int64_t primo = 0;  // the first value is primo·passo
  int quante = 0;
  int esponente = 0;
  int mantissa = 1;
};
// The smallest step giving at most 10 ticks from da to a (da < a; none
// otherwise).
Tacche taccheTonde(Esteso da, Esteso a) noexcept;
// The next wider step over the same extent: 2 after 1, 5 after 2, 10 after 5.
Tacche taccheAlPassoSeguente(const Tacche& t, Esteso da, Esteso a) noexcept;

// A tick's number as it is written: as many decimals as the step has, or,
// for a step of a million or more or of a hundred-thousandth or less, the
// exponent form with as many digits as tell the ticks apart. Breve is the
// shortest of those forms, with the exponent bare ("-3e7" for "-3.0e+07").
enum class Scrittura { piena, breve };
std::string testoTacca(const Tacche& t, Esteso valore, Scrittura forma = Scrittura::piena);

// The name of the x axis carries an "à", the font's byte 0xE0.
inline constexpr const char* NOME_ASSE_X = "quantit\xE0";
inline constexpr const char* NOME_ASSE_Y = "costi e ricavi";

struct PuntoDiEquilibrio {
  float x, y;
};

// What a text of the scale is.
enum class Ruolo { numeroX, numeroY, nomeX, nomeY, pareggio };
struct TestoDellaScala {
  int x, y;  // the top-left corner, as outtextxy takes it
  std::int16_t colore;
  std::string testo;
  Ruolo ruolo;
  Esteso valore = 0;  // a number's tick value
};
// A tick's mark: a 5-pixel segment across its axis.
struct SegnoDellaScala {
  int x1, y1, x2, y2;
};
struct Scala {
  Tacche x, y;  // the steps the axes carry
  std::vector<SegnoDellaScala> segni;
  std::vector<TestoDellaScala> testi;
};

// The scale of the chart the device holds, laid out clear of `scritti`
// (the texts already on it), of the legend and of `altri` (what will be
// drawn over it later); with `pareggio`, also "PEq (x, y)" in the report's
// two decimals beside that point's marker (shorter when that cannot fit).
Scala impaginaScala(std::span<const TestoScritto> scritti,
                    std::optional<PuntoDiEquilibrio> pareggio,
                    std::span<const Ingombro> altri = {});

// Lays the scale out against the texts written so far and draws it.
void disegnaScala(std::optional<PuntoDiEquilibrio> pareggio = std::nullopt,
                  std::span<const Ingombro> altri = {});

}  // namespace pareggio
