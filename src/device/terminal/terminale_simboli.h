// The picture as coloured characters, for terminals without graphics: a
// reduction that keeps every line and marker, turned into block symbols by
// chafa in the 16 ANSI colours (by the same half blocks chosen here where
// chafa is not installed), with the chart's texts as real characters.
#pragma once

#include <string>

#include "device/presentation/presentazione.h"

namespace pareggio {

// The ANSI colour (0-7, 8-15 bright) that shows a palette index.
int coloreAnsi(std::uint8_t indice) noexcept;

// The whole chart over colonne x righe cells, each row placed with a cursor
// move, colours reset at the end.
std::string disegnaSimboli(const Fotogramma& f, int colonne, int righe);

}  // namespace pareggio
