// The driver file reader: any bytes, as a buffer and as a file on disk. A
// driver is accepted only when it is exactly the encoding of a 640 x 480 x
// 16 mode, and the file loader agrees with the decoder on every input.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "device/core/filedriver.h"
#include "device/core/grafica.h"

namespace {

// The input as a file: a memory file, opened again through /proc.
class FileInMemoria {
 public:
  FileInMemoria(const std::uint8_t* dati, std::size_t n)
      : fd_(::memfd_create("vga16.drv", MFD_CLOEXEC)) {
    if (fd_ < 0) std::abort();
    for (std::size_t scritti = 0; scritti < n;) {
      ssize_t k = ::write(fd_, dati + scritti, n - scritti);
      if (k <= 0) std::abort();
      scritti += static_cast<std::size_t>(k);
    }
  }
  ~FileInMemoria() { ::close(fd_); }
  FileInMemoria(const FileInMemoria&) = delete;
  FileInMemoria& operator=(const FileInMemoria&) = delete;
  std::string percorso() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
};

void verifica(bool condizione) {
  if (!condizione) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  using namespace pareggio;
  const std::span<const std::uint8_t> byte(dati, n);
  const auto decodificato = decodificaDriver(byte);
  if (decodificato) {
    verifica(decodificato->larghezza == LARGHEZZA && decodificato->altezza == ALTEZZA &&
             decodificato->colori == 16);
    const auto ricodificato = codificaDriver(*decodificato);
    verifica(ricodificato.size() == n &&
             std::equal(ricodificato.begin(), ricodificato.end(), byte.begin()));
  }

  FileInMemoria file(dati, n);
  Driver caricato;
  const std::int16_t esito = caricaDriver(file.percorso(), &caricato);
  if (decodificato) {
    verifica(esito == grOk && caricato == *decodificato);
  } else {
    verifica(esito == grInvalidDriver);
  }
  return 0;
}
