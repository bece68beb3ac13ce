// The picture in the kitty graphics protocol: exact 24-bit RGB.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "device/presentation/riduzione.h"

namespace pareggio {

// Base64 payload chunk size: the protocol's limit per escape.
inline constexpr std::size_t KITTY_PEZZO = 4096;

// Standard base64 with padding (RFC 4648), as the payload is sent: a
// library of its own for this would cost more to load than to write.
std::string base64(std::span<const std::uint8_t> dati);

// Transmits and shows the picture at the cursor, which stays where it is,
// as image `id` (replacing an earlier one of that id); the terminal sends
// no reply.
std::string codificaKitty(const Immagine& im, unsigned id);

// Removes every image placement from the screen.
inline constexpr const char* KITTY_CANCELLA = "\x1b_Ga=d,q=2\x1b\\";

}  // namespace pareggio
