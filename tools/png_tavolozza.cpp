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

// Two pixels a byte, the left one in the high half; an odd last pixel
// pairs with index 0. Kept out of the frame that calls setjmp, where the
// compiler must keep every local in memory.
[[gnu::noinline]] void impacchetta(const std::uint8_t* da, std::size_t w, std::uint8_t* a) {
  const std::size_t coppie = w / 2;
  for (std::size_t i = 0; i < coppie; ++i)
    a[i] = static_cast<std::uint8_t>((da[2 * i] & 0x0Fu) << 4 | (da[2 * i + 1] & 0x0Fu));
  if (w % 2 != 0) a[coppie] = static_cast<std::uint8_t>((da[w - 1] & 0x0Fu) << 4);
}

// Only trivially destructible objects live in this frame, so libpng's
// longjmp on an error skips no destructor.
bool codifica(png_structp png, png_infop info, Uscita* u, const std::uint8_t* indici,
              std::uint8_t* riga, const png_color* colori, std::size_t w, std::size_t h) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, u, scrivi, svuota);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colori, 16);
  // Long runs of one colour: run-length matching finds them at a fraction
  // of the default search's cost, and filters would only break the runs.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_strategy(png, Z_RLE);
  // Runs refer one byte back: a small window and hash are all they need,
  // and zlib then clears far less memory.
  png_set_compression_window_bits(png, 9);
  png_set_compression_mem_level(png, 1);
  png_write_info(png, info);
  for (std::size_t y = 0; y < h; ++y) {
    impacchetta(indici + y * w, w, riga);
    png_write_row(png, riga);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> codificaPngTavolozza(
    std::span<const std::uint8_t> indici, int larghezza, int altezza,
    const std::array<Rgb, 16>& mappa) {
  const auto w = static_cast<std::size_t>(larghezza);
  const auto h = static_cast<std::size_t>(altezza);
  if (larghezza <= 0 || altezza <= 0 || indici.size() != w * h) return std::nullopt;

  std::array<png_color, 16> colori{};
  for (std::size_t i = 0; i < 16; ++i) colori[i] = {mappa[i].r, mappa[i].g, mappa[i].b};
  std::vector<std::uint8_t> riga((w + 1) / 2);

  Uscita u;
  // Never more than the stored size plus zlib's and the chunks' overhead;
  // left unwritten, the room costs no page until it is used.
  u.posti = riga.size() * h + h + 64 * 1024;
  u.dati = std::make_unique_for_overwrite<std::uint8_t[]>(u.posti);

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  const bool fatto =
      info && codifica(png, info, &u, indici.data(), riga.data(), colori.data(), w, h);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!fatto) return std::nullopt;
  return std::vector<std::uint8_t>(u.dati.get(), u.dati.get() + u.usati);
}

}  // namespace pareggio
