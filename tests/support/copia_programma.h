// A copy of a program under test whose driver file search ends in a folder
// the test chooses, in place of the data folder the build was configured
// for: whatever is installed on this machine cannot be found by it, and
// the last place of the search can be tested like the others. The copy is
// the same program byte for byte but for that folder's section.
#pragma once

#include <string>
#include <string_view>

namespace prova {

// Copies programma(nome) to the file `destinazione`, executable, with
// `cartellaDati` as its configured data folder (empty: none). Throws
// std::runtime_error when the copy cannot be made.
void copiaProgramma(std::string_view nome, const std::string& destinazione,
                    const std::string& cartellaDati);

}  // namespace prova
