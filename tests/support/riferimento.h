// The worked example's two charts as pareggio-png writes them: what a
// window or a terminal must show, read back once per process.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "immagine.h"

namespace prova {

// The answers of the worked example, one per line: the points (1, 50),
// (2, 70), (3, 90), (4, 110) and the price 30.
inline const std::string ESEMPIO_DIGITATO = "1\n50\n1\n2\n70\n1\n3\n90\n1\n4\n110\n0\n30\n";

// Chart 1 and chart 2; throws std::runtime_error when pareggio-png fails.
const std::array<Immagine, 2>& graficiDellEsempio();

// The same for the answers and the options given (those pareggio-png and
// pareggio share: --scala, --banda, --livello, --prezzi).
std::array<Immagine, 2> graficiDiPareggioPng(const std::vector<std::string>& opzioni,
                                             const std::string& risposte);

}  // namespace prova
