// Writing a whole buffer to a descriptor.
#pragma once

#include <string>

namespace pareggio {

// Writes all of `dati` to `fd`, again after an interruption: true, or false
// with errno saying why (EIO for a write that took nothing).
bool scriviTutto(int fd, const std::string& dati);

}  // namespace pareggio
