/*
 * Whatever the character, hands back a reference to one shared, value-initialised Glifo.
 */
#include "device/font8x8.h"

namespace pareggio {

namespace {
const Glifo vuoto{};
}

const Glifo& glifo(unsigned char) noexcept { return vuoto; }

}  // namespace pareggio
