/*
 * Turns a Driver into the bytes of its file and back, and moves those bytes to and from disk.
 * Loading gathers the bytes in a fixed buffer and leaves the judgement of their content to
 * decodificaDriver; writing encodes everything before it touches the disk. Both directions rely on
 * the same offsets and byte order, so a change of layout has to be made in the encoder and the
 * decoder together.
 */
#include "device/core/filedriver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "device/core/grafica.h"

namespace pareggio {

namespace {

constexpr std::array<std::uint8_t, 8> MAGIA{'P', 'G', 'D', 'R', 'V', '\r', '\n', 0x1a};
constexpr std::size_t INIZIO_TAVOLOZZA = 16;
constexpr std::size_t INIZIO_CRC = 64;

// Low byte first, whatever the machine's own order: 640 is 0x0280 and goes out as 80 02.
void metti16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

std::uint16_t leggi16(std::span<const std::uint8_t> b, std::size_t da) {
  return static_cast<std::uint16_t>(b[da] | (b[da + 1] << 8));
}

// Does no bounds check: the caller makes sure that da + 3 lies inside b. Each byte is widened
// before its shift, since one promoted to int and shifted by 24 could reach the sign bit.
std::uint32_t leggi32(std::span<const std::uint8_t> b, std::size_t da) {
  return static_cast<std::uint32_t>(b[da]) | (static_cast<std::uint32_t>(b[da + 1]) << 8) |
         (static_cast<std::uint32_t>(b[da + 2]) << 16) |
         (static_cast<std::uint32_t>(b[da + 3]) << 24);
}

std::uint32_t crc(std::span<const std::uint8_t> b) {
  return static_cast<std::uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), b.data(), static_cast<uInt>(b.size())));
}

// Closes the descriptor however the function is left.
struct Descrittore {
  int fd;
  explicit Descrittore(int f) : fd(f) {}
  ~Descrittore() {
    if (fd >= 0) ::close(fd);
  }
  // A copy would close the same descriptor twice.
  Descrittore(const Descrittore&) = delete;
  Descrittore& operator=(const Descrittore&) = delete;
};

}  // namespace

std::vector<std::uint8_t> codificaDriver(const Driver& d) {
  std::vector<std::uint8_t> b(MAGIA.begin(), MAGIA.end());
  metti16(b, VERSIONE_DRIVER);
  metti16(b, d.larghezza);
  metti16(b, d.altezza);
  metti16(b, d.colori);
  for (const Rgb& c : d.tavolozza) {
    b.push_back(c.r);
    b.push_back(c.g);
    b.push_back(c.b);
  }
  // Taken while b holds just the 64 bytes the checksum covers, before its own four are appended.
  const std::uint32_t somma = crc(b);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(somma >> (8 * i)));
  return b;
}

std::optional<Driver> decodificaDriver(std::span<const std::uint8_t> b) {
  // Comes first because the reads below use fixed offsets and count on all 68 bytes being there.
  if (b.size() != DIMENSIONE_DRIVER) return std::nullopt;
  if (!std::equal(MAGIA.begin(), MAGIA.end(), b.begin())) return std::nullopt;
  if (crc(b.first(INIZIO_CRC)) != leggi32(b, INIZIO_CRC)) return std::nullopt;
  if (leggi16(b, 8) != VERSIONE_DRIVER) return std::nullopt;
  Driver d;
  d.larghezza = leggi16(b, 10);
  d.altezza = leggi16(b, 12);
  d.colori = leggi16(b, 14);
  // The one mode this device draws in.
  if (d.larghezza != LARGHEZZA || d.altezza != ALTEZZA || d.colori != 16) return std::nullopt;
  for (std::size_t i = 0; i < d.tavolozza.size(); ++i) {
    // The last colour, i = 15, starts at 16 + 45 = 61 and ends at 63, right before the checksum.
    const std::size_t p = INIZIO_TAVOLOZZA + 3 * i;
    d.tavolozza[i] = Rgb{b[p], b[p + 1], b[p + 2]};
  }
  return d;
}

std::int16_t caricaDriver(const std::string& percorso, Driver* d) {
  // Non-blocking, so that a FIFO of that name cannot hang the open.
  Descrittore f(::open(percorso.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (f.fd < 0) return (errno == ENOENT || errno == ENOTDIR) ? grFileNotFound : grIOerror;
  struct stat st {};
  // Asked of the open descriptor, so the answer is about the very file read below. A folder can be
  // opened read-only and is turned away here.
  if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return grIOerror;

  // One byte more than a valid file holds tells a longer file apart.
  std::array<std::uint8_t, DIMENSIONE_DRIVER + 1> b{};
  std::size_t letti = 0;
  // A read may return less than asked. An empty file leaves letti at 0 and a longer one at 69;
  // both fail the decoder's size test.
  while (letti < b.size()) {
    const ssize_t n = ::read(f.fd, b.data() + letti, b.size() - letti);
    if (n < 0) {
      if (errno == EINTR) continue;
      return grIOerror;
    }
    if (n == 0) break;
    letti += static_cast<std::size_t>(n);
  }
  const auto driver = decodificaDriver(std::span<const std::uint8_t>(b.data(), letti));
  if (!driver) return grInvalidDriver;
  // Written on success only; with a null d the file is just validated.
  if (d) *d = *driver;
  return grOk;
}

bool scriviDriver(const std::string& percorso, const Driver& d) {
  const auto b = codificaDriver(d);
  // Written aside and renamed, so that a reader never sees half a file.
  const std::string provvisorio = percorso + ".tmp";
  {
    Descrittore f(::open(provvisorio.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (f.fd < 0) return false;
    auto fallito = [&] {
      // unlink may change errno, and the caller needs the error that came first.
      const int e = errno;
      ::unlink(provvisorio.c_str());
      errno = e;
      return false;
    };
    std::size_t scritti = 0;
    while (scritti < b.size()) {
      const ssize_t n = ::write(f.fd, b.data() + scritti, b.size() - scritti);
      if (n < 0) {
        if (errno == EINTR) continue;
        return fallito();
      }
      scritti += static_cast<std::size_t>(n);
    }
    // Closed by hand because close can report a late write error, which the destructor would drop.
    // The -1 keeps the destructor from closing that number again.
    const int chiuso = ::close(f.fd);
    f.fd = -1;
    if (chiuso != 0) return fallito();
  }
  if (::rename(provvisorio.c_str(), percorso.c_str()) != 0) {
    const int e = errno;
    ::unlink(provvisorio.c_str());
    errno = e;
    return false;
  }
  return true;
}

}  // namespace pareggio
