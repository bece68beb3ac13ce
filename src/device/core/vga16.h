// What the driver file vga16.drv describes: the screen's one mode and the
// standard 16-colour palette. mkdriver writes the file from this table; the
// tools, benchmarks and tests take the palette from here too.
#pragma once

#include "device/core/filedriver.h"

namespace pareggio {

inline constexpr Tavolozza TAVOLOZZA_VGA16{{
    {0x00, 0x00, 0x00},  //  0 black
    {0x00, 0x00, 0xAA},  //  1 blue
    {0x00, 0xAA, 0x00},  //  2 green
    {0x00, 0xAA, 0xAA},  //  3 cyan
    {0xAA, 0x00, 0x00},  //  4 red
    {0xAA, 0x00, 0xAA},  //  5 magenta
    {0xAA, 0x55, 0x00},  //  6 brown
    {0xAA, 0xAA, 0xAA},  //  7 light grey
    {0x55, 0x55, 0x55},  //  8 dark grey
    {0x55, 0x55, 0xFF},  //  9 light blue
    {0x55, 0xFF, 0x55},  // 10 light green
    {0x55, 0xFF, 0xFF},  // 11 light cyan
    {0xFF, 0x55, 0x55},  // 12 light red
    {0xFF, 0x55, 0xFF},  // 13 light magenta
    {0xFF, 0xFF, 0x55},  // 14 yellow
    {0xFF, 0xFF, 0xFF},  // 15 white
}};

// The file's one mode: 640 x 480 in 16 colours.
inline constexpr Driver DRIVER_VGA16{LARGHEZZA, ALTEZZA, 16, TAVOLOZZA_VGA16};

}  // namespace pareggio
