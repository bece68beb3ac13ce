#include "png_tavolozza.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace pareggio {

namespace {

// Bytes of one row of image data: its filter byte and two pixels a byte.
std::size_t byteDiRiga(std::size_t w) { return 1 + (w + 1) / 2; }

// The packed rows deflated at a time, and the output room added at a time.
constexpr std::size_t BYTE_PER_BLOCCO = 8 * 1024;

void aggiungiU32(std::string& s, std::uint32_t v) {
  s.push_back(static_cast<char>(v >> 24));
  s.push_back(static_cast<char>(v >> 16 & 0xFFu));
  s.push_back(static_cast<char>(v >> 8 & 0xFFu));
  s.push_back(static_cast<char>(v & 0xFFu));
}

// The chunk whose length field starts at `inizio` and whose type and data
// follow it up to the string's end: fills in the length, appends the CRC
// (over type and data).
void chiudiChunk(std::string& s, std::size_t inizio) {
  const std::size_t lunghezza = s.size() - inizio - 8;
  for (int i = 0; i < 4; ++i)
    s[inizio + static_cast<std::size_t>(i)] =
        static_cast<char>(lunghezza >> (24 - 8 * i) & 0xFFu);
  const auto* tipo = reinterpret_cast<const Bytef*>(s.data() + inizio + 4);
  aggiungiU32(s, static_cast<std::uint32_t>(crc32(0L, tipo, static_cast<uInt>(lunghezza + 4))));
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

}  // namespace

CodificatorePng::~CodificatorePng() {
  if (aperto_) deflateEnd(&z_);
}

std::optional<std::string> CodificatorePng::codifica(std::span<const std::uint8_t> indici,
                                                     int larghezza, int altezza,
                                                     const std::array<Rgb, 16>& mappa) {
  if (larghezza <= 0 || altezza <= 0) return std::nullopt;
  const auto w = static_cast<std::size_t>(larghezza);
  const auto h = static_cast<std::size_t>(altezza);
  if (indici.size() != w * h) return std::nullopt;
  if (byteDiRiga(w) * h > 0xFFFFFFFFu) return std::nullopt;

  // Long runs of one colour and no filters (they would only break the
  // runs): run-length matching finds them at a fraction of the default
  // search's cost. It looks back one byte only, so the window matters only
  // for how often it is slid: an 8 KB one (window bits 13) and memory level
  // 4 make zlib's state about 40 KB instead of 150 KB, which a run that
  // starts with cold caches feels more than the extra slides.
  if (!aperto_) {
    if (deflateInit2(&z_, Z_BEST_SPEED, Z_DEFLATED, 13, 4, Z_RLE) != Z_OK) return std::nullopt;
    aperto_ = true;
  } else if (deflateReset(&z_) != Z_OK) {
    return std::nullopt;
  }
  std::string png("\x89PNG\r\n\x1a\n", 8);
  png.reserve(32 * 1024);  // the charts' files, in one allocation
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

  chunk = apriChunk(png, "IDAT");
  // The rows are packed a few at a time into a buffer that stays in the
  // cache and are deflated from there: a buffer of the whole image would
  // be as large again as the compressed files several times over, and its
  // fresh pages would cost more than the packing. Never shrunk, so the
  // second picture of a run reuses the first's pages.
  const std::size_t passo = byteDiRiga(w);
  const std::size_t righePerBlocco = std::max<std::size_t>(1, BYTE_PER_BLOCCO / passo);
  if (righe_.size() < righePerBlocco * passo) righe_.resize(righePerBlocco * passo);
  for (std::size_t y = 0; y < h; y += righePerBlocco) {
    const std::size_t fine = std::min(h, y + righePerBlocco);
    impacchetta(indici, w, y, fine, righe_.data());
    z_.next_in = righe_.data();
    z_.avail_in = static_cast<uInt>((fine - y) * passo);
    const int modo = fine == h ? Z_FINISH : Z_NO_FLUSH;
    // Straight into the file, a little room at a time: charts come out at
    // a few kilobytes, and room for the worst case would cost its pages.
    int esito = Z_OK;
    do {
      const std::size_t scritti = png.size();
      png.resize(scritti + BYTE_PER_BLOCCO);
      z_.next_out = reinterpret_cast<Bytef*>(png.data() + scritti);
      z_.avail_out = static_cast<uInt>(BYTE_PER_BLOCCO);
      esito = deflate(&z_, modo);
      png.resize(png.size() - z_.avail_out);
      // No room used and nothing more to give is no fault while rows follow.
      const bool fermo = esito == Z_BUF_ERROR && modo == Z_NO_FLUSH;
      if (esito != Z_OK && esito != Z_STREAM_END && !fermo) return std::nullopt;
    } while (z_.avail_out == 0 || (modo == Z_FINISH && esito != Z_STREAM_END));
  }
  chiudiChunk(png, chunk);

  chiudiChunk(png, apriChunk(png, "IEND"));
  return png;
}

}  // namespace pareggio
