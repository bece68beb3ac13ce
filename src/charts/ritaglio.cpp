// Liang-Barsky: the segment as a + t·(b − a), t narrowed against each border.
// A clipped end point is put on its border exactly: for a steep line the end
// points can be so far away that a + t·(b − a) would cancel to noise across
// the border, while the other coordinate stays precise.
#include "charts/ritaglio.h"

#include <algorithm>

namespace pareggio {

namespace {

enum class Bordo { nessuno, sinistra, destra, alto, basso };

struct Estremo {
  Esteso t;
  Bordo bordo;
};

// Narrows [t0, t1] by the border p·t <= q; false when nothing is left.
bool restringi(Esteso p, Esteso q, Bordo bordo, Estremo& t0, Estremo& t1) {
  if (p == 0) return q >= 0;
  const Esteso t = q / p;
  if (p < 0) {
    if (t > t1.t) return false;
    if (t > t0.t) t0 = {t, bordo};
  } else {
    if (t < t0.t) return false;
    if (t < t1.t) t1 = {t, bordo};
  }
  return true;
}

bool puntoFinito(PuntoReale p) { return finito(p.x) && finito(p.y); }

PuntoReale sulBordo(const Segmento& s, Estremo e, const Riquadro& r) {
  PuntoReale p{s.a.x + e.t * (s.b.x - s.a.x), s.a.y + e.t * (s.b.y - s.a.y)};
  switch (e.bordo) {
    case Bordo::sinistra: p.x = r.sinistra; break;
    case Bordo::destra: p.x = r.destra; break;
    case Bordo::alto: p.y = r.alto; break;
    case Bordo::basso: p.y = r.basso; break;
    case Bordo::nessuno: break;
  }
  return p;
}

// An end point computed along the line may round a hair past a border; and
// on a segment so long that t near 0 or 1 rounds to 0 or 1, an end point
// just outside is not narrowed at all. Both come back onto the border.
PuntoReale nelRiquadro(PuntoReale p, const Riquadro& r) {
  return {std::clamp(p.x, r.sinistra, r.destra), std::clamp(p.y, r.alto, r.basso)};
}

}  // namespace

std::optional<Segmento> ritaglia(Segmento s, Riquadro r) noexcept {
  if (!puntoFinito(s.a) || !puntoFinito(s.b)) return std::nullopt;
  const Esteso dx = s.b.x - s.a.x;
  const Esteso dy = s.b.y - s.a.y;
  Estremo t0{0, Bordo::nessuno}, t1{1, Bordo::nessuno};
  if (!restringi(-dx, s.a.x - r.sinistra, Bordo::sinistra, t0, t1) ||
      !restringi(dx, r.destra - s.a.x, Bordo::destra, t0, t1) ||
      !restringi(-dy, s.a.y - r.alto, Bordo::alto, t0, t1) ||
      !restringi(dy, r.basso - s.a.y, Bordo::basso, t0, t1))
    return std::nullopt;
  Segmento out = s;
  if (t0.bordo != Bordo::nessuno) out.a = sulBordo(s, t0, r);
  if (t1.bordo != Bordo::nessuno) out.b = sulBordo(s, t1, r);
  return Segmento{nelRiquadro(out.a, r), nelRiquadro(out.b, r)};
}

}  // namespace pareggio
