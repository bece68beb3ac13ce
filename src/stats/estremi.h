// The plot extent: the smallest and largest x and y, by the widening rule
// that the charts' mapping reads.
#pragma once

namespace pareggio {

// Module-level globals: written while the points arrive, read by the charts.
extern float minX;
extern float maxX;
extern float minY;
extern float maxY;

// Widens the extent with one point. A value that lowers a minimum is not
// compared with the maximum.
void aggiornaEstremi(float x, float y) noexcept;

// Back to the initial extent (-1, -32768 for each axis); for tests and tools.
void azzeraEstremi() noexcept;

}  // namespace pareggio
