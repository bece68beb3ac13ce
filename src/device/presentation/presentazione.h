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

namespace pareggio {

// The one screen every adapter shows: 640 x 480 palette indices.
inline constexpr int LARGHEZZA = 640;
inline constexpr int ALTEZZA = 480;

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

using Tavolozza = std::array<Rgb, 16>;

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

// One complete picture to show.
struct Fotogramma {
  std::span<const std::uint8_t> pixel;  // LARGHEZZA x ALTEZZA indices, row-major
  const Tavolozza* tavolozza;
  std::uint8_t sfondo;  // index 0 shows as this colour
  std::span<const TestoScritto> testi;
  std::string_view titolo;  // names the program and the chart
  // In the order drawn; none in a program that carries no screen.
  std::span<const PixelScritto> pixelScritti = {};
  std::span<const RiquadroScritto> riquadri = {};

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
