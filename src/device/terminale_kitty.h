// The picture in the kitty graphics protocol: exact 24-bit RGB.
#pragma once

#include <string>

#include "device/terminale_riduzione.h"

namespace pareggio {

// Base64 payload chunk size: the protocol's limit per escape.
inline constexpr std::size_t KITTY_PEZZO = 4096;

// Transmits and shows the picture at the cursor, which stays where it is,
// as image `id` (replacing an earlier one of that id); the terminal sends
// no reply.
std::string codificaKitty(const Immagine& im, unsigned id);

// Removes every image placement from the screen.
inline constexpr const char* KITTY_CANCELLA = "\x1b_Ga=d,q=2\x1b\\";

}  // namespace pareggio
