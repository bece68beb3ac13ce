// A picture as the tests look at it: RGB, row-major, read back from an X
// window or from a PNG file. The one PNG reader of the tests is here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace prova {

struct Rgb8 {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

struct Immagine {
  int larghezza = 0, altezza = 0;
  std::vector<Rgb8> pixel;
  Rgb8 at(int x, int y) const {
    return pixel[static_cast<std::size_t>(y) * static_cast<std::size_t>(larghezza) +
                 static_cast<std::size_t>(x)];
  }
};

// "" when `mostrata` is `rif` enlarged k times, each pixel a k x k square
// of its colour (a window at scale k), else the size or the first pixel
// that differs.
std::string confrontaAScala(const Immagine& mostrata, const Immagine& rif, int k);

// A PNG file as RGB (palette files included); nullopt if it cannot be read,
// with libpng's reason in *errore when given.
std::optional<Immagine> leggiPng(const std::string& file, std::string* errore = nullptr);

}  // namespace prova
