// The point record: one observation, as the dialogue stores it.
#pragma once

namespace pareggio {

// One observation: x the quantity produced, y the total cost observed.
typedef struct s_punto {
  float x;
  float y;
} punto;

}  // namespace pareggio
