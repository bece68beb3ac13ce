#include "device/core/raster.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace pareggio {

namespace {

// Rounds n / d up, for d > 0.
std::int64_t dividiInEccesso(std::int64_t n, std::int64_t d) {
  return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

}  // namespace

void tracciaPunto(Quadro q, int x, int y, std::uint8_t colore) noexcept {
  if (x < 0 || y < 0 || x >= q.larghezza || y >= q.altezza) return;
  q.pixel[static_cast<std::size_t>(y) * static_cast<std::size_t>(q.larghezza) +
          static_cast<std::size_t>(x)] = colore;
}

void tracciaLinea(Quadro q, int x1, int y1, int x2, int y2, std::uint8_t colore) noexcept {
  // Worked in (major, minor) coordinates, from the smaller major end.
  const bool orizzontale = std::abs(x2 - x1) >= std::abs(y2 - y1);
  std::int64_t a1 = orizzontale ? x1 : y1, b1 = orizzontale ? y1 : x1;
  std::int64_t a2 = orizzontale ? x2 : y2, b2 = orizzontale ? y2 : x2;
  if (a2 < a1) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const std::int64_t limiteA = orizzontale ? q.larghezza : q.altezza;
  const std::int64_t limiteB = orizzontale ? q.altezza : q.larghezza;
  const std::int64_t da = a2 - a1;
  const std::int64_t segno = b2 >= b1 ? 1 : -1;
  const std::int64_t db = (b2 - b1) * segno;

  // Step t lights (a1 + t, b1 + segno * k(t)), k(t) = floor((2 db t + da) / (2 da)).
  auto k = [&](std::int64_t t) { return da == 0 ? 0 : (2 * db * t + da) / (2 * da); };

  // The steps whose major coordinate is on the screen.
  std::int64_t t0 = std::max<std::int64_t>(0, -a1);
  std::int64_t t1 = std::min<std::int64_t>(da, limiteA - 1 - a1);
  // k must stay within [kMin, kMax] for the minor coordinate to be on it.
  const std::int64_t kMin = segno > 0 ? -b1 : b1 - (limiteB - 1);
  const std::int64_t kMax = segno > 0 ? limiteB - 1 - b1 : b1;
  if (db == 0) {
    if (kMin > 0 || kMax < 0) return;
  } else {
    // k(t) >= kMin  <=>  t >= (2 da kMin - da) / (2 db)
    t0 = std::max(t0, dividiInEccesso(2 * da * kMin - da, 2 * db));
    // k(t) <= kMax  <=>  t < (2 da (kMax + 1) - da) / (2 db)
    t1 = std::min(t1, dividiInEccesso(2 * da * (kMax + 1) - da, 2 * db) - 1);
  }
  for (std::int64_t t = t0; t <= t1; ++t) {
    const std::int64_t a = a1 + t, b = b1 + segno * k(t);
    if (orizzontale) tracciaPunto(q, static_cast<int>(a), static_cast<int>(b), colore);
    else tracciaPunto(q, static_cast<int>(b), static_cast<int>(a), colore);
  }
}

}  // namespace pareggio
