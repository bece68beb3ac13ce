#include "png_tavolozza.h"

#include <zlib.h>

#include <cstddef>
#include <string_view>

namespace pareggio {

namespace {

// Bytes of one row of image data: its filter byte and two pixels a byte.
std::size_t byteDiRiga(std::size_t w) { return 1 + (w + 1) / 2; }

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

// Each row: its filter byte 0, then two pixels a byte.
void impacchetta(std::span<const std::uint8_t> indici, std::size_t w, std::size_t h,
                 std::uint8_t* righe) {
  const std::size_t passo = byteDiRiga(w);
  const std::size_t coppie = w / 2;
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* da = indici.data() + y * w;
    std::uint8_t* a = righe + y * passo;
    a[0] = 0;
    for (std::size_t i = 0; i < coppie; ++i)
      a[1 + i] = static_cast<std::uint8_t>((da[2 * i] & 0x0Fu) << 4 | (da[2 * i + 1] & 0x0Fu));
    if (w % 2 != 0) a[1 + coppie] = static_cast<std::uint8_t>((da[w - 1] & 0x0Fu) << 4);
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
  // search's cost. The full window is the fastest for zlib (a small one is
  // slid, copied and rehashed far more often); memory level 5 keeps the
  // tables it clears small without starting new blocks too often.
  if (!aperto_) {
    if (deflateInit2(&z_, Z_BEST_SPEED, Z_DEFLATED, 15, 5, Z_RLE) != Z_OK) return std::nullopt;
    aperto_ = true;
  } else if (deflateReset(&z_) != Z_OK) {
    return std::nullopt;
  }
  // Never shrunk, so the second picture of a run reuses the first's pages.
  if (righe_.size() < byteDiRiga(w) * h) righe_.resize(byteDiRiga(w) * h);
  impacchetta(indici, w, h, righe_.data());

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
  z_.next_in = righe_.data();
  z_.avail_in = static_cast<uInt>(byteDiRiga(w) * h);
  // Through a buffer of fixed room, appended as it fills: charts come out
  // at a few kilobytes, and room for the worst case would cost its pages.
  std::array<Bytef, 16 * 1024> blocco;
  int esito = Z_OK;
  while (esito == Z_OK) {
    z_.next_out = blocco.data();
    z_.avail_out = static_cast<uInt>(blocco.size());
    esito = deflate(&z_, Z_FINISH);
    if (esito != Z_OK && esito != Z_STREAM_END) return std::nullopt;
    png.append(reinterpret_cast<const char*>(blocco.data()), blocco.size() - z_.avail_out);
  }
  chiudiChunk(png, chunk);

  chiudiChunk(png, apriChunk(png, "IEND"));
  return png;
}

}  // namespace pareggio
