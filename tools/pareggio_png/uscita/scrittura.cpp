/*
 * Resumes each write where the last one stopped, since one call may take only part of the buffer.
 */
#include "uscita/scrittura.h"

#include <unistd.h>

#include <cerrno>

namespace pareggio {

bool scriviTutto(int fd, const std::string& dati) {
  std::size_t fatti = 0;
  while (fatti < dati.size()) {
    const ssize_t n = ::write(fd, dati.data() + fatti, dati.size() - fatti);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // Zero sets no errno, and retrying could loop forever.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    fatti += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace pareggio
