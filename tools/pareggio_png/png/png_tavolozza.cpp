#include "png/png_tavolozza.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "png/deflate_righe.h"

namespace pareggio {

namespace {

// Bytes of one row of image data: its filter byte and two pixels a byte.
std::size_t byteDiRiga(std::size_t w) { return 1 + (w + 1) / 2; }

// The packed rows compressed at a time: a band small enough to stay in the
// cache and to need few fresh pages, where the whole packed picture would
// take 38 of them: three bands to a 640 x 480 chart.
constexpr std::size_t BYTE_PER_BANDA = 52 * 1024;

// The largest chunk the format allows.
constexpr std::size_t CHUNK_MAX = 0x7FFFFFFF;

void aggiungiU32(std::string& s, std::uint32_t v) {
  s.push_back(static_cast<char>(v >> 24));
  s.push_back(static_cast<char>(v >> 16 & 0xFFu));
  s.push_back(static_cast<char>(v >> 8 & 0xFFu));
  s.push_back(static_cast<char>(v & 0xFFu));
}

// The chunk whose length field starts at `inizio` and whose type and data
// follow it up to the string's end: fills in the length, appends the CRC
// (over type and data). PNG's CRC is zlib's.
void chiudiChunk(std::string& s, std::size_t inizio) {
  const std::size_t lunghezza = s.size() - inizio - 8;
  for (int i = 0; i < 4; ++i)
    s[inizio + static_cast<std::size_t>(i)] = static_cast<char>(lunghezza >> (24 - 8 * i) & 0xFFu);
  const auto* tipo = reinterpret_cast<const Bytef*>(s.data() + inizio + 4);
  aggiungiU32(s, static_cast<std::uint32_t>(crc32_z(0, tipo, lunghezza + 4)));
}

std::size_t apriChunk(std::string& s, std::string_view tipo) {
  const std::size_t inizio = s.size();
  s.append(4, '\0');
  s.append(tipo);
  return inizio;
}

// Rows [da, a) of the picture, each its filter byte 0, then two pixels a
// byte, one after the other into `righe`.
void impacchetta(std::span<const std::uint8_t> indici, std::size_t w, std::size_t da, std::size_t a,
                 std::uint8_t* righe) {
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
    // Left uninitialised, as make_unique_for_overwrite would, which not
    // every C++ library this builds with has yet.
    dati.reset(new std::uint8_t[byte]);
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
  // Image data the IDAT chunk can hold however they compress.
  if (DeflateRighe::limite(passo * h) + DeflateRighe::BYTE_DI_CHIUSURA + 6 > CHUNK_MAX)
    return std::nullopt;
  const std::size_t righePerBanda = std::max<std::size_t>(1, BYTE_PER_BANDA / passo);
  const std::size_t byteBanda = righePerBanda * passo;
  const std::size_t limite = DeflateRighe::limite(byteBanda) + DeflateRighe::BYTE_DI_CHIUSURA;
  std::uint8_t* banda = almeno(banda_, byteBanda_, passo + byteBanda);
  std::uint8_t* compresso = almeno(compresso_, byteCompresso_, limite);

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
  // deflate data, the Adler-32 of all the image data. The rows are packed
  // a band at a time after a copy of the row above the band, which the
  // compressor looks back at. No filters: they would only break the runs
  // and the rows that repeat the one above.
  chunk = apriChunk(png, "IDAT");
  png.append({'\x78', '\x01'});
  DeflateRighe deflate(passo);
  uLong adler = adler32(0, Z_NULL, 0);
  for (std::size_t y = 0; y < h; y += righePerBanda) {
    const std::size_t fine = std::min(h, y + righePerBanda);
    const std::size_t byte = (fine - y) * passo;
    if (y > 0) std::memcpy(banda, banda + byteBanda, passo);  // the band's last row
    impacchetta(indici, w, y, fine, banda + passo);
    adler = adler32_z(adler, banda + passo, byte);
    const std::size_t prima = y > 0 ? 0 : passo;  // the first band has no row above it
    const std::size_t scritti =
        deflate.aggiungi({banda + prima, passo - prima + byte}, passo - prima, {compresso, limite});
    png.append(reinterpret_cast<const char*>(compresso), scritti);
  }
  png.append(reinterpret_cast<const char*>(compresso), deflate.chiudi({compresso, limite}));
  aggiungiU32(png, static_cast<std::uint32_t>(adler));
  chiudiChunk(png, chunk);

  chiudiChunk(png, apriChunk(png, "IEND"));
  return png;
}

std::optional<std::string> CodificatorePng::codifica(const Fotogramma& f) {
  return codifica(f.pixel, LARGHEZZA, ALTEZZA, f.colori());
}

}  // namespace pareggio
