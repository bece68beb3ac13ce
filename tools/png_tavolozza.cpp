#include "png_tavolozza.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <memory>

namespace pareggio {

namespace {

// Where libpng writes: a buffer of fixed room, so the callback never
// allocates (an exception must not cross libpng's C frames).
struct Uscita {
  std::unique_ptr<std::uint8_t[]> dati;
  std::size_t posti = 0;
  std::size_t usati = 0;
};

void scrivi(png_structp png, png_bytep byte, png_size_t n) {
  auto* u = static_cast<Uscita*>(png_get_io_ptr(png));
  if (n > u->posti - u->usati) png_error(png, "picture too large");
  std::copy(byte, byte + n, u->dati.get() + u->usati);
  u->usati += n;
}

void svuota(png_structp) {}

// Only trivially destructible objects live in this frame, so libpng's
// longjmp on an error skips no destructor.
bool codifica(png_structp png, png_infop info, Uscita* u,
              const std::vector<png_bytep>& righe, const png_color* colori,
              int larghezza, int altezza) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, u, scrivi, svuota);
  png_set_IHDR(png, info, static_cast<png_uint_32>(larghezza),
               static_cast<png_uint_32>(altezza), 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colori, 16);
  // Long runs of one colour: run-length matching finds them at a fraction
  // of the default search's cost, and filters would only break the runs.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_strategy(png, Z_RLE);
  png_set_rows(png, info, const_cast<png_bytepp>(righe.data()));
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> codificaPngTavolozza(
    std::span<const std::uint8_t> indici, int larghezza, int altezza,
    const std::array<Rgb, 16>& mappa) {
  const auto w = static_cast<std::size_t>(larghezza);
  const auto h = static_cast<std::size_t>(altezza);
  if (larghezza <= 0 || altezza <= 0 || indici.size() != w * h) return std::nullopt;

  // Two pixels a byte, the left one in the high half; an odd last pixel
  // pairs with index 0.
  const std::size_t passo = (w + 1) / 2;
  std::vector<std::uint8_t> impacchettati(passo * h);
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* da = indici.data() + y * w;
    std::uint8_t* a = impacchettati.data() + y * passo;
    for (std::size_t x = 0; x < w; x += 2) {
      const unsigned destra = x + 1 < w ? da[x + 1] & 0x0Fu : 0u;
      a[x / 2] = static_cast<std::uint8_t>((da[x] & 0x0Fu) << 4 | destra);
    }
  }
  std::vector<png_bytep> righe(h);
  for (std::size_t y = 0; y < h; ++y) righe[y] = impacchettati.data() + y * passo;

  std::array<png_color, 16> colori{};
  for (std::size_t i = 0; i < 16; ++i) colori[i] = {mappa[i].r, mappa[i].g, mappa[i].b};

  Uscita u;
  // Never more than the stored size plus zlib's and the chunks' overhead;
  // left unwritten, the room costs no page until it is used.
  u.posti = impacchettati.size() + h + 64 * 1024;
  u.dati = std::make_unique_for_overwrite<std::uint8_t[]>(u.posti);

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  const bool fatto = info && codifica(png, info, &u, righe, colori.data(), larghezza, altezza);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!fatto) return std::nullopt;
  return std::vector<std::uint8_t>(u.dati.get(), u.dati.get() + u.usati);
}

}  // namespace pareggio
