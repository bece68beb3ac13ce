// pareggio-png [--help | --version] DIR: the program's dialogue on standard input, then its two
// charts drawn by the real chart code into the in-memory device and written
// as DIR/grafico1.png and DIR/grafico2.png instead of waiting for keys.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/core/grafica.h"
#include "flow/argomenti.h"
#include "flow/fasi.h"
#include "flow/pareggio.h"
#include "png_tavolozza.h"

namespace {

using namespace pareggio;

// Thrown to main, so that a temporary file is removed on the way out.
struct Errore : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fallisci(const std::string& messaggio) { throw Errore(messaggio); }

// A palette PNG whose indices are the screen's: index 0 shows the
// background colour, as on the screen.
std::vector<std::uint8_t> codificaPng(const Fotogramma& f) {
  std::array<Rgb, 16> mappa{};
  for (std::size_t i = 0; i < 16; ++i) mappa[i] = (*f.tavolozza)[i == 0 ? (f.sfondo & 0x0F) : i];
  auto png = codificaPngTavolozza(f.pixel, LARGHEZZA, ALTEZZA, mappa);
  if (!png) fallisci("cannot encode the picture");
  return std::move(*png);
}

// A temporary file beside the destination, removed unless it was renamed
// into place: a failed write leaves no partial picture behind.
class FileTemporaneo {
 public:
  explicit FileTemporaneo(const std::string& cartella)
      : nome_(cartella + "/.grafico-XXXXXX") {
    fd_ = ::mkstemp(nome_.data());
    if (fd_ < 0) fallisci(cartella + ": " + std::strerror(errno));
  }
  ~FileTemporaneo() {
    if (fd_ >= 0) ::close(fd_);
    if (!rinominato_) ::unlink(nome_.c_str());
  }
  FileTemporaneo(const FileTemporaneo&) = delete;
  FileTemporaneo& operator=(const FileTemporaneo&) = delete;

  // Writes everything, then moves the file into place; false with errno set.
  bool scriviEPosa(std::span<const std::uint8_t> dati, const std::string& destinazione) {
    while (!dati.empty()) {
      const ssize_t n = ::write(fd_, dati.data(), dati.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      dati = dati.subspan(static_cast<std::size_t>(n));
    }
    // mkstemp makes it private; a picture is for everyone to read. No
    // fsync: the rename guards against this program failing half-way, and a
    // picture that can be drawn again is not worth a disk flush.
    if (::fchmod(fd_, 0644) != 0) return false;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return false;
    if (!posa(destinazione)) return false;
    rinominato_ = true;
    return true;
  }

 private:
  // Replacing a file by rename makes ext4 write the new data out at once
  // (its guard for programs that skip fsync), a millisecond a picture.
  // Exchanging the two names replaces it as atomically without that; the
  // old picture, now under the temporary name, then goes.
  bool posa(const std::string& destinazione) {
    if (::renameat2(AT_FDCWD, nome_.c_str(), AT_FDCWD, destinazione.c_str(),
                    RENAME_EXCHANGE) == 0) {
      ::unlink(nome_.c_str());
      return true;
    }
    return ::rename(nome_.c_str(), destinazione.c_str()) == 0;
  }

  std::string nome_;
  int fd_ = -1;
  bool rinominato_ = false;
};

void scriviPng(std::span<const std::uint8_t> png, const std::string& cartella,
               const char* nome) {
  const std::string destinazione = cartella + "/" + nome;
  FileTemporaneo f(cartella);
  if (!f.scriviEPosa(png, destinazione))
    fallisci(destinazione + ": " + std::strerror(errno));
}

int esegui(const std::string& cartella) {
  // Found out before the dialogue, not after it has been typed.
  struct stat st {};
  if (::stat(cartella.c_str(), &st) != 0)
    fallisci(cartella + ": " + std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) fallisci(cartella + ": " + std::strerror(ENOTDIR));
  if (::access(cartella.c_str(), W_OK | X_OK) != 0)
    fallisci(cartella + ": " + std::strerror(errno));

  preparaUscite();
  StatoRun s;
  faseTestuale(s);

  s.gdriver = MEMORIA;
  if (!apriFaseGrafica(s)) return 1;
  disegnaPrimoGrafico(s);
  // The first picture is encoded from a copy while the second is drawn and
  // encoded: the two encodings are most of the tool's time. The files are
  // written only once both pictures exist.
  const Fotogramma f1 = fotogrammaCorrente();
  const std::vector<std::uint8_t> pixel1(f1.pixel.begin(), f1.pixel.end());
  const Tavolozza tavolozza1 = *f1.tavolozza;
  auto primo = std::async(std::launch::async, [&] {
    Fotogramma copia = f1;
    copia.pixel = pixel1;
    copia.tavolozza = &tavolozza1;
    return codificaPng(copia);
  });
  disegnaSecondoGrafico(s);
  const auto secondo = codificaPng(fotogrammaCorrente());
  const auto png1 = primo.get();
  cleardevice();
  closegraph();

  scriviPng(png1, cartella, "grafico1.png");
  scriviPng(secondo, cartella, "grafico2.png");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The tool's own options join this table.
  constexpr std::array<Opzione, 0> opzioni{};
  const RigaDiComando r =
      leggiRigaDiComando({argv, static_cast<std::size_t>(argc)}, opzioni);
  if (r.errore.empty() && r.aiuto) return scriviTesto(AIUTO_PAREGGIO_PNG, "pareggio-png");
  if (r.errore.empty() && r.versione)
    return scriviTesto(versioneDi("pareggio-png"), "pareggio-png");
  if (!r.errore.empty() || r.operandi.size() != 1 || r.operandi[0].empty()) {
    if (!r.errore.empty()) std::fprintf(stderr, "pareggio-png: %s\n", r.errore.c_str());
    std::fputs(USO_PAREGGIO_PNG, stderr);
    return 2;
  }
  try {
    return esegui(r.operandi[0]);
  } catch (const Errore& e) {
    std::fprintf(stderr, "pareggio-png: %s\n", e.what());
    return 1;
  }
}
