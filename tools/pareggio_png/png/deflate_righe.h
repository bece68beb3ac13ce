// A deflate stream (RFC 1951) made for rows of image data.
//
// The stream is one block of the format's fixed codes. Each byte is coded
// as a literal or as part of a match that repeats either the byte just
// before it (a run of one value) or the byte one row above it. The charts
// are long runs of the background and rows that repeat the row above, so
// those two distances find nearly everything there is to find. That costs
// two comparisons per position, with no hash table to fill and no code
// tables to build, and it needs nothing from outside the program.
//
// Contract: aggiungi() codes the bytes dati[inizio, end) of the stream.
// The bytes dati[0, inizio) are those just before them in the stream, at
// most one row of them is looked at, and at the start of the stream there
// are none. It writes at most limite(dati.size() - inizio) bytes into
// `uscita` and returns how many it wrote. Bits not yet making up a byte
// wait for the next call. chiudi() ends the block and the stream, padded to
// a whole byte, in at most BYTE_DI_CHIUSURA bytes. Nothing is checked here:
// the zlib or PNG around the stream carries its checksum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace pareggio {

class DeflateRighe {
 public:
  // `passo` is the bytes of one row. A row longer than the format's
  // 32 768-byte window leaves only the runs.
  explicit DeflateRighe(std::size_t passo) noexcept;

  static constexpr std::size_t BYTE_DI_CHIUSURA = 2;

  // No code takes more than 9 bits per byte it stands for.
  static constexpr std::size_t limite(std::size_t byte) noexcept { return byte + byte / 8 + 2; }

  std::size_t aggiungi(std::span<const std::uint8_t> dati, std::size_t inizio,
                       std::span<std::uint8_t> uscita) noexcept;
  std::size_t chiudi(std::span<std::uint8_t> uscita) noexcept;

  // A code ready to go out: `quanti` bits, the first in bit 0.
  struct Codice {
    std::uint32_t bit;
    std::uint32_t quanti;
  };

 private:
  std::size_t passo_;
  Codice distanzaUno_, distanzaRiga_;
  std::uint64_t bit_;  // waiting to be written, the first in the low bits
  std::uint32_t quantiBit_;
};

}  // namespace pareggio
