#include "device/window/finestra_quadro.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "device/presentation/presentazione.h"

namespace pareggio {

namespace {

// Window row d at scale 2 from picture row s, columns scarto + da up to
// scarto + a (not included): da and a count from the picture's left edge, so
// column c shows picture pixel c / 2. An odd da or a cuts a pair in half.
void componiRigaDoppia(const std::uint8_t* s, const std::array<std::uint64_t, 16>& coppie,
                       std::uint32_t* d, int da, int a, int scarto) noexcept {
  std::uint32_t* q = d + scarto;
  int c = da;
  if (c < a && c % 2 != 0) {
    q[c] = static_cast<std::uint32_t>(coppie[s[c / 2] & 0x0F]);
    ++c;
  }
  for (; c + 1 < a; c += 2) std::memcpy(q + c, &coppie[s[c / 2] & 0x0F], sizeof(std::uint64_t));
  if (c < a) q[c] = static_cast<std::uint32_t>(coppie[s[c / 2] & 0x0F]);
}

}  // namespace

int scalaMassima(int w, int h, int lp, int hp) noexcept {
  return std::max(1, std::min(w / std::max(1, lp), h / std::max(1, hp)));
}

Posa colloca(int w, int h, int lp, int hp) noexcept {
  const int k = scalaMassima(w, h, lp, hp);
  return {(w - lp * k) / 2, (h - hp * k) / 2, k};
}

void componi(std::span<const std::uint8_t> pixel, const std::array<std::uint32_t, 16>& colori,
             std::uint32_t bordo, std::span<std::uint32_t> dest, int w, int h, int passo, int lp,
             int hp) noexcept {
  if (w <= 0 || h <= 0 || passo < w || lp <= 0 || hp <= 0) return;
  // Only whole rows that lie inside dest are written.
  const std::size_t righe = std::min<std::size_t>(
      static_cast<std::size_t>(h),
      (dest.size() + static_cast<std::size_t>(passo - w)) / static_cast<std::size_t>(passo));
  const bool intero = pixel.size() >= static_cast<std::size_t>(lp) * static_cast<std::size_t>(hp);
  const Posa p = colloca(w, h, lp, hp);
  const int k = p.scala;
  const int c0 = std::clamp(p.x, 0, w);
  const int c1 = std::clamp(p.x + lp * k, 0, w);
  std::array<std::uint64_t, 16> coppie{};
  for (std::size_t i = 0; i < coppie.size(); ++i)
    coppie[i] = colori[i] | (std::uint64_t{colori[i]} << 32);

  for (std::size_t r = 0; r < righe; ++r) {
    std::uint32_t* d = dest.data() + r * static_cast<std::size_t>(passo);
    const int sy = static_cast<int>(r) - p.y;
    if (!intero || sy < 0 || sy >= hp * k) {
      std::fill(d, d + w, bordo);
      continue;
    }
    // The rows of one picture row are copies of its first.
    if (r > 0 && sy % k != 0) {
      std::memcpy(d, d - passo, static_cast<std::size_t>(w) * sizeof *d);
      continue;
    }
    std::fill(d, d + c0, bordo);
    std::fill(d + c1, d + w, bordo);
    const std::uint8_t* s =
        pixel.data() + static_cast<std::size_t>(sy / k) * static_cast<std::size_t>(lp);
    if (k == 1) {
      for (int c = c0; c < c1; ++c) d[c] = colori[s[c - p.x] & 0x0F];
      continue;
    }
    if (k == 2) {
      // The scale of a common screen, and the one a later chart waits on:
      // one two-pixel store per picture pixel.
      componiRigaDoppia(s, coppie, d, c0 - p.x, c1 - p.x, p.x);
      continue;
    }
    // Picture pixel sx covers columns p.x + sx * k ... p.x + sx * k + k - 1.
    for (int sx = (c0 - p.x) / k, c = c0; c < c1; ++sx) {
      const int fine = std::min(c1, p.x + (sx + 1) * k);
      const std::uint32_t v = colori[s[sx] & 0x0F];
      for (; c < fine; ++c) d[c] = v;
    }
  }
}

}  // namespace pareggio
