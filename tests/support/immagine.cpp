/*
 * Reads PNG files into RGB pictures through libpng's simplified API, and compares an enlarged
 * picture with its reference. Neither function throws for a bad file or a mismatch: the outcome is
 * in the returned value.
 */
#include "immagine.h"

#include <png.h>

namespace prova {

namespace {

// The simplified API's state, freed on every way out (freeing twice is
// allowed: libpng clears what it freed).
struct Lettura {
  png_image img{};
  Lettura() { img.version = PNG_IMAGE_VERSION; }
  ~Lettura() { png_image_free(&img); }
  Lettura(const Lettura&) = delete;
  Lettura& operator=(const Lettura&) = delete;
};

}  // namespace

std::optional<Immagine> leggiPng(const std::string& file, std::string* errore) {
  Lettura l;
  auto fallita = [&]() -> std::optional<Immagine> {
    if (errore) *errore = l.img.message;
    return std::nullopt;
  };
  if (!png_image_begin_read_from_file(&l.img, file.c_str())) return fallita();
  // Set between the two calls: the first fills in the file's own format, the second converts to
  // this one, three bytes a pixel.
  l.img.format = PNG_FORMAT_RGB;
  std::vector<png_byte> byte(PNG_IMAGE_SIZE(l.img));
  if (!png_image_finish_read(&l.img, nullptr, byte.data(), 0, nullptr)) return fallita();
  Immagine out;
  out.larghezza = static_cast<int>(l.img.width);
  out.altezza = static_cast<int>(l.img.height);
  out.pixel.reserve(byte.size() / 3);
  for (std::size_t i = 0; i + 2 < byte.size(); i += 3)
    out.pixel.push_back({byte[i], byte[i + 1], byte[i + 2]});
  return out;
}

std::string confrontaAScala(const Immagine& mostrata, const Immagine& rif, int k) {
  if (mostrata.larghezza != rif.larghezza * k || mostrata.altezza != rif.altezza * k)
    return "window " + std::to_string(mostrata.larghezza) + "x" + std::to_string(mostrata.altezza);
  // The size check above keeps both indexes in range. With k = 2, shown columns 0 and 1 both
  // compare with reference column 0.
  for (int y = 0; y < mostrata.altezza; ++y)
    for (int x = 0; x < mostrata.larghezza; ++x)
      if (!(mostrata.at(x, y) == rif.at(x / k, y / k)))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
  return "";
}

}  // namespace prova
