// Clipping a segment to a rectangle in floating point, before its end points
// become pixels.
#pragma once

#include <optional>

#include "stats/esteso.h"

namespace pareggio {

struct PuntoReale {
  Esteso x, y;
};

struct Segmento {
  PuntoReale a, b;
};

struct Riquadro {
  Esteso sinistra, alto, destra, basso;  // sinistra <= destra, alto <= basso
};

// The part of s inside r (borders included), or nothing when no part is;
// a segment with a coordinate that is not finite has no part inside. Both
// end points of the part lie in r, however far away s's end points are.
std::optional<Segmento> ritaglia(Segmento s, Riquadro r) noexcept;

}  // namespace pareggio
