// The point entry as the driver uses it: besides the continue answer it
// tells whether the point was read whole before the input ended.
#pragma once

#include <cstdint>
#include <span>

#include "flow/pareggio.h"

namespace pareggio {

struct Rilevazione {
  bool completa;        // false: the input ended before x and y were read
  std::int16_t ancora;  // the continue answer, 0 when it could not be read
};

// Prompts for point number idx (idx < d.size()), stores it in d[idx] when
// it is complete and returns the answer to the continue prompt (nonzero:
// another point follows).
Rilevazione acquisisciDato(std::span<punto> d, std::int16_t idx);

// Asks for the selling price until it can be read; 0 at the end of input.
std::int16_t acquisisciPrezzo();

}  // namespace pareggio
