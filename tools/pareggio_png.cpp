// pareggio-png DIR: the program's dialogue on standard input, then its two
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
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "charts/mappa.h"
#include "device/grafica.h"
#include "device/presentazione.h"
#include "flow/fasi.h"
#include "flow/pareggio.h"
#include "png_tavolozza.h"

namespace {

using namespace pareggio;

// One chart as drawn: its palette indices, the palette the driver file
// gave and the background colour.
struct Grafico {
  std::vector<std::uint8_t> pixel;
  Tavolozza tavolozza;
  std::uint8_t sfondo;
};

Grafico fotografa() {
  const Fotogramma f = fotogrammaCorrente();
  return Grafico{{f.pixel.begin(), f.pixel.end()}, *f.tavolozza, f.sfondo};
}

// Thrown to main, so that a temporary file is removed on the way out.
struct Errore : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fallisci(const std::string& messaggio) { throw Errore(messaggio); }

// A palette PNG whose indices are the screen's: index 0 shows the
// background colour, as on the screen.
std::vector<std::uint8_t> codificaPng(const Grafico& g) {
  std::array<Rgb, 16> mappa{};
  for (std::size_t i = 0; i < 16; ++i) mappa[i] = g.tavolozza[i == 0 ? (g.sfondo & 0x0F) : i];
  auto png = codificaPngTavolozza(g.pixel, LARGHEZZA, ALTEZZA, mappa);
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
    if (::rename(nome_.c_str(), destinazione.c_str()) != 0) return false;
    rinominato_ = true;
    return true;
  }

 private:
  std::string nome_;
  int fd_ = -1;
  bool rinominato_ = false;
};

void scriviPng(const Grafico& g, const std::string& cartella, const char* nome) {
  const auto png = codificaPng(g);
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

  std::int16_t driver = MEMORIA;
  std::int16_t modo = VGA16;
  initgraph(&driver, &modo, "");
  s.errorcode = graphresult();
  if (s.errorcode != grOk) {
    std::printf("Errore grafico: %s\n", grapherrormsg(s.errorcode).c_str());
    return 1;
  }
  scrW = getmaxx();
  scrH = getmaxy();
  disegnaPrimoGrafico(s);
  const Grafico primo = fotografa();
  disegnaSecondoGrafico(s);
  const Grafico secondo = fotografa();
  cleardevice();
  closegraph();

  scriviPng(primo, cartella, "grafico1.png");
  scriviPng(secondo, cartella, "grafico2.png");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: pareggio-png DIR\n"
                         "Reads the dialogue on standard input and writes "
                         "DIR/grafico1.png and DIR/grafico2.png.\n");
    return 2;
  }
  try {
    return esegui(argv[1]);
  } catch (const Errore& e) {
    std::fprintf(stderr, "pareggio-png: %s\n", e.what());
    return 1;
  }
}
