// A recorded drawing of the device as an SVG 1.1 document, for pictures that
// stay sharp at any zoom.
//
// Contract: the document is 640 x 480 user units, shape-rendering
// "crispEdges", and paints what the device's screen shows, call by call from
// the last clear on, in the calls' order and in the palette's colours (index
// 0 shows as the background colour, as on the screen):
// - a pixel is a unit square;
// - a text is one <path> of the font's own lit pixels, unit squares, so that
//   it matches the screen exactly and needs no installed font; its <title>
//   holds the text itself, for readers and search;
// - a rectangle is a 1-unit stroke through the centres of its edge pixels,
//   covering exactly the pixels the device paints;
// - a line is a 1-unit stroke from the centre of its first pixel to the
//   centre of its last, square-capped: the same pixels as the device's for
//   horizontal and vertical lines, within one pixel of them otherwise.
// Rendered at 640 x 480 it is the screen, with that tolerance for slanted
// lines. documentoSvg never fails but for memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "device/core/grafica.h"

namespace pareggio {

std::string documentoSvg(const RegistroDisegno& registro, const Tavolozza& tavolozza,
                         std::uint8_t sfondo, std::string_view titolo);

}  // namespace pareggio
