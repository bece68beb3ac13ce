#include "png_tavolozza.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace pareggio {

namespace {

// Bytes of one row of image data: its filter byte and two pixels a byte.
std::size_t byteDiRiga(std::size_t w) { return 1 + (w + 1) / 2; }

// The packed rows compressed at a time: a band small enough to stay in the
// cache and to need few fresh pages, large enough that the blocks' own
// headers and code tables (one set per band) add little to the file: three
// bands to a 640 x 480 chart.
constexpr std::size_t BYTE_PER_BANDA = 52 * 1024;

// The most the compressor may write for a band of `n` bytes: the data in
// stored blocks of at most 65 535 bytes, five bytes of header each, and a
// block header's worst case besides.
std::size_t limiteCompresso(std::size_t n) {
  return n + 5 * (n / 65535 + 1) + ISAL_DEF_MAX_HDR_SIZE;
}

void aggiungiU32(std::string& s, std::uint32_t v) {
  s.push_back(static_cast<char>(v >> 24));
  s.push_back(static_cast<char>(v >> 16 & 0xFFu));
  s.push_back(static_cast<char>(v >> 8 & 0xFFu));
  s.push_back(static_cast<char>(v & 0xFFu));
}

// The chunk whose length field starts at `inizio` and whose type and data
// follow it up to the string's end: fills in the length, appends the CRC
// (over type and data). PNG's CRC is gzip's, the reflected CRC-32.
void chiudiChunk(std::string& s, std::size_t inizio) {
  const std::size_t lunghezza = s.size() - inizio - 8;
  for (int i = 0; i < 4; ++i)
    s[inizio + static_cast<std::size_t>(i)] =
        static_cast<char>(lunghezza >> (24 - 8 * i) & 0xFFu);
  const auto* tipo = reinterpret_cast<const unsigned char*>(s.data() + inizio + 4);
  aggiungiU32(s, crc32_gzip_refl(0, tipo, static_cast<std::uint64_t>(lunghezza + 4)));
}

std::size_t apriChunk(std::string& s, std::string_view tipo) {
  const std::size_t inizio = s.size();
  s.append(4, '\0');
  s.append(tipo);
  return inizio;
}

// Rows [da, a) of the picture, each its filter byte 0, then two pixels a
// byte, one after the other into `righe`.
void impacchetta(std::span<const std::uint8_t> indici, std::size_t w, std::size_t da,
                 std::size_t a, std::uint8_t* righe) {
  const std::size_t coppie = w / 2;
  for (std::size_t y = da; y < a; ++y) {
    const std::uint8_t* riga = indici.data() + y * w;
    righe[0] = 0;
    for (std::size_t i = 0; i < coppie; ++i)
      righe[1 + i] =
          static_cast<std::uint8_t>((riga[2 * i] & 0x0Fu) << 4 | (riga[2 * i + 1] & 0x0Fu));
    if (w % 2 != 0) righe[1 + coppie] = static_cast<std::uint8_t>((riga[w - 1] & 0x0Fu) << 4);
    righe += byteDiRiga(w);
  }
}

// At least `byte` bytes of room, its contents left as they are.
std::uint8_t* almeno(std::unique_ptr<std::uint8_t[]>& dati, std::size_t& capienza,
                     std::size_t byte) {
  if (capienza < byte) {
    dati = std::make_unique_for_overwrite<std::uint8_t[]>(byte);
    capienza = byte;
  }
  return dati.get();
}

}  // namespace

std::optional<std::string> CodificatorePng::codifica(std::span<const std::uint8_t> indici,
                                                     int larghezza, int altezza,
                                                     const std::array<Rgb, 16>& mappa) {
  if (larghezza <= 0 || altezza <= 0) return std::nullopt;
  const auto w = static_cast<std::size_t>(larghezza);
  const auto h = static_cast<std::size_t>(altezza);
  if (indici.size() != w * h) return std::nullopt;
  const std::size_t passo = byteDiRiga(w);
  if (passo * h > 0xFFFFFFFFu) return std::nullopt;
  const std::size_t righePerBanda = std::max<std::size_t>(1, BYTE_PER_BANDA / passo);
  const std::size_t limite = limiteCompresso(righePerBanda * passo);
  if (limite > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  std::uint8_t* banda = almeno(banda_, byteBanda_, righePerBanda * passo);
  std::uint8_t* compresso = almeno(compresso_, byteCompresso_, limite);
  if (!stato_) stato_ = std::make_unique_for_overwrite<isal_zstream>();
  if (!livello_) livello_ = std::make_unique_for_overwrite<std::uint8_t[]>(ISAL_DEF_LVL1_MIN);

  std::string png("\x89PNG\r\n\x1a\n", 8);
  png.reserve(16 * 1024);  // a chart's file, in one allocation
  std::size_t chunk = apriChunk(png, "IHDR");
  aggiungiU32(png, static_cast<std::uint32_t>(w));
  aggiungiU32(png, static_cast<std::uint32_t>(h));
  png.append({'\x04', '\x03', '\0', '\0', '\0'});  // 4 bits, palette, deflate, adaptive, none
  chiudiChunk(png, chunk);

  chunk = apriChunk(png, "PLTE");
  for (const Rgb& colore : mappa) {
    png.push_back(static_cast<char>(colore.r));
    png.push_back(static_cast<char>(colore.g));
    png.push_back(static_cast<char>(colore.b));
  }
  chiudiChunk(png, chunk);

  // One zlib stream: its header (deflate, 32 KB window, fastest), the
  // bands' deflate blocks, the Adler-32 of all the image data. Each band
  // is packed, then compressed with ISA-L's first level, which finds the
  // charts' long runs of one colour at a small fraction of what zlib's
  // run-length search costs and checksums with vector instructions; its
  // code tables made for the band keep a chart's file at about 4 KB, a
  // third smaller than with the fixed ones of level 0, for about as long. A
  // band ends with a full flush, byte-aligned and with nothing looked
  // back at, so the next one's blocks follow it as they are. No filters:
  // they would only break the runs.
  chunk = apriChunk(png, "IDAT");
  png.append({'\x78', '\x01'});
  std::uint32_t adler = 1;
  for (std::size_t y = 0; y < h; y += righePerBanda) {
    const std::size_t fine = std::min(h, y + righePerBanda);
    const auto byte = static_cast<std::uint32_t>((fine - y) * passo);
    impacchetta(indici, w, y, fine, banda);
    adler = isal_adler32(adler, banda, byte);
    isal_zstream& z = *stato_;
    isal_deflate_stateless_init(&z);
    z.level = 1;
    z.level_buf = livello_.get();
    z.level_buf_size = ISAL_DEF_LVL1_MIN;
    z.gzip_flag = IGZIP_DEFLATE;
    z.flush = FULL_FLUSH;
    z.end_of_stream = fine == h;
    z.next_in = banda;
    z.avail_in = byte;
    z.next_out = compresso;
    z.avail_out = static_cast<std::uint32_t>(limite);
    if (isal_deflate_stateless(&z) != COMP_OK || z.avail_in != 0) return std::nullopt;
    png.append(reinterpret_cast<const char*>(compresso), z.total_out);
  }
  aggiungiU32(png, adler);
  chiudiChunk(png, chunk);

  chiudiChunk(png, apriChunk(png, "IEND"));
  return png;
}

}  // namespace pareggio
