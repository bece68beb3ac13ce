// What shows the device's screen to a person: an adapter behind this small
// interface, so that the drawing never depends on where it is shown. The
// device core (device/core) holds the screen and hands each adapter one
// picture at a time; the window (device/window), the terminal
// (device/terminal) and memory (device/core/memoria.h) are its adapters.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pareggio {

// The one screen every adapter shows: 640 x 480 palette indices.
inline constexpr int LARGHEZZA = 640;
inline constexpr int ALTEZZA = 480;

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

using Tavolozza = std::array<Rgb, 16>;

// Index 0 shows the background colour, `sfondo` (an index itself): the
// index whose colour a pixel of index i shows. Only the low four bits of
// either count.
constexpr std::uint8_t indiceMostrato(std::uint8_t i, std::uint8_t sfondo) noexcept {
  return static_cast<std::uint8_t>((i & 0x0F) == 0 ? (sfondo & 0x0F) : (i & 0x0F));
}

// What each index shows as: the palette as indiceMostrato reads it.
Tavolozza coloriMostrati(const Tavolozza& t, std::uint8_t sfondo) noexcept;

// Texts are written one character to a cell of LATO_CELLA x LATO_CELLA
// pixels, its top-left corner at the point given.
inline constexpr int LATO_CELLA = 8;

// A text written with outtextxy since the last clear: adapters that cannot
// show 8 x 8 glyphs exactly (terminal symbols) write it as real characters.
struct TestoScritto {
  std::int16_t x, y;
  std::uint8_t colore;
  std::string testo;
};

// A pixel set with putpixel, and a frame drawn with rectangle, since the
// last clear: a point's marker is five such pixels in an X, so adapters that
// cannot show single pixels (terminal symbols) find the markers and the
// legend's frame here as they were drawn, whatever was drawn over them
// later.
struct PixelScritto {
  std::int16_t x, y;
  std::uint8_t colore;
};
struct RiquadroScritto {
  std::int16_t sinistra, alto, destra, basso;
  std::uint8_t colore;
};

// What a reduced picture keeps whole at its native size: a text written
// anywhere but in a frame, or a frame (rectangle) together with the lines,
// frames and texts drawn wholly inside it after it (a legend: its texts,
// its samples).
// Its own pixels only, in the part of its box that lies on the screen.
inline constexpr std::uint8_t VUOTO = 0xFF;  // a pixel of the box it did not draw
struct PezzoScritto {
  std::int16_t x, y, larghezza, altezza;  // its box, on the screen
  std::vector<std::uint8_t> pixel;        // row-major, a palette index or VUOTO
  std::vector<std::uint8_t> sotto;        // what the screen showed under each of them before

  std::uint8_t at(int px, int py) const noexcept {
    return pixel[static_cast<std::size_t>(py) * static_cast<std::size_t>(larghezza) +
                 static_cast<std::size_t>(px)];
  }
};

// One complete picture to show.
struct Fotogramma {
  std::span<const std::uint8_t> pixel;  // LARGHEZZA x ALTEZZA indices, row-major
  const Tavolozza* tavolozza;
  std::uint8_t sfondo;  // index 0 shows as this colour
  std::span<const TestoScritto> testi;
  std::string_view titolo;  // names the program and the chart
  // Since the last clear, in the order drawn; none in a program that
  // carries no screen.
  std::span<const PixelScritto> pixelScritti = {};
  std::span<const RiquadroScritto> riquadri = {};
  std::span<const PezzoScritto> pezzi = {};

  // What each index shows as here: coloriMostrati(*tavolozza, sfondo).
  Tavolozza colori() const noexcept;
  // The colour a person sees at (x, y), with the background applied.
  Rgb rgb(int x, int y) const noexcept;
};

class Presentazione {
 public:
  virtual ~Presentazione() = default;
  // Shows the picture and waits for one key (redrawing it as needed).
  // Returns false when the person closed the screen instead.
  virtual bool attendiTasto(const Fotogramma& f) = 0;
  // The run ends by a fault: closing must leave the text screen showing
  // what was printed before it.
  virtual void conservaTesto() noexcept {}
};

}  // namespace pareggio
