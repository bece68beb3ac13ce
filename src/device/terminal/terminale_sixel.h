// The picture as sixel graphics, for terminals that list sixel in their
// DA1 answer: every pixel in its own palette colour, within sixel's
// percent steps.
#pragma once

#include <string>

#include "device/presentation/riduzione.h"

namespace pareggio {

// A complete DCS sequence; empty if the encoder failed or libsixel is not
// installed.
std::string codificaSixel(const Immagine& im);

}  // namespace pareggio
