// The graphics device: a 640 x 480 screen of 16-colour palette indices with
// the classic drawing operations. What the screen is shown on (a window, the
// terminal, memory only) is chosen by initgraph; the drawing is identical
// whatever shows it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "device/presentation/presentazione.h"

namespace pareggio {

// Adapters, as initgraph's driver numbers.
inline constexpr std::int16_t DETECT = 0;     // pick the first that works
inline constexpr std::int16_t FINESTRA = 1;   // a desktop window (SDL2)
inline constexpr std::int16_t TERMINALE = 2;  // graphics inside the terminal
inline constexpr std::int16_t MEMORIA = 3;    // memory only: tools and tests
// The one mode every adapter has: 640 x 480, 16 colours.
inline constexpr std::int16_t VGA16 = 1;

// Result codes of graphresult.
inline constexpr std::int16_t grOk = 0;
inline constexpr std::int16_t grNotDetected = -2;
inline constexpr std::int16_t grFileNotFound = -3;
inline constexpr std::int16_t grInvalidDriver = -4;
inline constexpr std::int16_t grNoLoadMem = -5;
inline constexpr std::int16_t grIOerror = -12;

// The driver file that initgraph loads from the current directory (or from
// `path` when it is not empty).
inline constexpr const char* FILE_DRIVER = "vga16.drv";

// Opens the device. With *driver == DETECT it tries the window, then the
// terminal, and writes the chosen adapter and mode back. On failure the
// device stays closed and graphresult reports why.
void initgraph(std::int16_t* driver, std::int16_t* mode, const char* path);
std::int16_t graphresult() noexcept;  // reading it resets it to grOk
std::string grapherrormsg(std::int16_t code);
std::int16_t getmaxx() noexcept;
std::int16_t getmaxy() noexcept;
void cleardevice() noexcept;
void setbkcolor(std::int16_t colore) noexcept;
std::int16_t getcolor() noexcept;
void setcolor(std::int16_t colore) noexcept;
void putpixel(std::int16_t x, std::int16_t y, std::int16_t colore) noexcept;
void line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) noexcept;
void rectangle(std::int16_t l, std::int16_t t, std::int16_t r, std::int16_t b) noexcept;
void outtextxy(std::int16_t x, std::int16_t y, const char* testo);
void closegraph() noexcept;
// Closes the device as a fault ends the run: unlike closegraph, the text
// screen keeps what was printed before, so that the report stays readable
// above the fault message.
void abbandonaGrafica() noexcept;

// Shows the screen and waits for one key on it. Returns false when the
// person closed the screen (the window); later waits then return at once.
// Used by the key wait while the device is open.
bool attendiTastoGrafico();
bool graficaAperta() noexcept;

// For tools and tests: the palette indices as drawn (row-major, 640 x 480)
// and the background colour that index 0 shows as.
std::span<const std::uint8_t> framebuffer() noexcept;
std::int16_t coloreSfondo() noexcept;

// The texts written with outtextxy since the last clear, in order: for a
// layer that must not write over them.
std::span<const TestoScritto> testiScritti() noexcept;

// A drawing call as it was made, for a tool that writes the picture again
// as vectors. Texts are kept apart (`testo` indexes RegistroDisegno::testi)
// so that the many calls of a large chart stay ten bytes each.
struct ChiamataDisegno {
  enum class Tipo : std::uint8_t { pulisci, sfondo, punto, linea, rettangolo, testo } tipo;
  std::uint8_t colore;  // the palette index the call drew with (sfondo: the new background)
  std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // testo: x1, y1 the position, x2 the index
};
struct RegistroDisegno {
  std::vector<ChiamataDisegno> chiamate;
  std::vector<std::string> testi;
  bool incompleto = false;  // memory ran out: some calls are missing
};
// From now on every drawing call is also appended to `registro` (nullptr:
// none is, the default, so that a run that does not ask pays one test per
// call). The registro must outlive the recording.
void registraDisegno(RegistroDisegno* registro) noexcept;

// The picture the device holds now, titled as the next key wait would show
// it: for tools, benchmarks and tests. Valid until the next drawing call.
Fotogramma fotogrammaCorrente();

}  // namespace pareggio
