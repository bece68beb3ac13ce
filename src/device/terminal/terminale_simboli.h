// The picture as coloured characters, for terminals without graphics. Each
// cell shows two blocks of a reduction that keeps every line (the upper one
// as the foreground of an upper-half block, the lower one as its
// background); whatever was drawn lies in the cell that holds its pixel.
// Each marker (the five pixels of an X the device was told to set, one
// after the other) is one `×` in its colour, whatever was drawn over it,
// and each text real characters in its colour. A frame with texts inside
// (the legend) is one unit: each of its texts on a row of its own, evenly
// spaced, with whatever was drawn level with it on its left (its colour
// sample) on its row, and the frame whole around them, drawn over what
// lies beneath as the device drew it last.
#pragma once

#include <cstdint>
#include <string>

#include "device/presentation/presentazione.h"

namespace pareggio {

// What the terminal can show: the 16 ANSI colours, the 256 of xterm's
// table, or any 24-bit colour.
enum class Colori { ansi16, indici256, rgb };

// From the environment as terminals set it: COLORTERM=truecolor or 24bit
// is 24-bit colour, a TERM ending in 256color has the 256; else 16. Either
// may be null (not set).
Colori coloriDaAmbiente(const char* colorterm, const char* term) noexcept;

// The ANSI colour (0-7, 8-15 bright) that shows a palette index.
int coloreAnsi(std::uint8_t indice) noexcept;

// The nearest colour of xterm's 256 to c, among the colour cube and the grey
// ramp (16-255): the first 16 are whatever the terminal's theme makes them.
int indice256(Rgb c) noexcept;

// The whole chart over colonne x righe cells (each at least 1; past 640 x
// 240 only that much is drawn), each row placed with a cursor move, colours
// reset at the end.
std::string disegnaSimboli(const Fotogramma& f, int colonne, int righe,
                           Colori colori = Colori::ansi16);

// The same cells as plain ASCII for a terminal that takes no escape
// sequence at all: no colour and no cursor move, one line of colonne
// characters at most for each of the righe rows, each ended by a line feed.
// A line shows as one character for its colour, the same as its legend
// sample, a marker as `x`, a text as itself.
std::string disegnaTestoSemplice(const Fotogramma& f, int colonne, int righe);

}  // namespace pareggio
