// The plot extent, widened point by point.
#include "stats/estremi.h"

namespace pareggio {

float minX = -1.0f;
float maxX = -32768.0f;
float minY = -1.0f;
float maxY = -32768.0f;

void aggiornaEstremi(float x, float y) noexcept {
  // The otherwise-branches are the rule: a new minimum is not also a
  // candidate for the maximum, so maxX stays -32768 until some x exceeds it
  // without lowering minX.
  if (x < minX) minX = x;
  else if (x > maxX) maxX = x;
  if (y < minY) minY = y;
  else if (y > maxY) maxY = y;
}

void azzeraEstremi() noexcept {
  minX = -1.0f;
  maxX = -32768.0f;
  minY = -1.0f;
  maxY = -32768.0f;
}

}  // namespace pareggio
