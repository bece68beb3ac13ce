// Writes the driver file vga16.drv from the table in vga16.h.
// Usage: mkdriver OUTPUT
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "device/core/filedriver.h"
#include "device/core/vga16.h"

int main(int argc, char** argv) {
  using namespace pareggio;
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkdriver OUTPUT\n");
    return 2;
  }
  const Driver d = DRIVER_VGA16;
  // The file must be one the device accepts.
  if (!decodificaDriver(codificaDriver(d))) {
    std::fprintf(stderr, "mkdriver: the table does not make a valid driver\n");
    return 1;
  }
  if (!scriviDriver(argv[1], d)) {
    std::fprintf(stderr, "mkdriver: %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  return 0;
}
