#include "device/terminal/terminale_sixel.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "device/terminal/libreria_sixel.h"

namespace pareggio {

namespace {

struct LiberaUscita {
  void operator()(sixel_output_t* o) const noexcept { sixel()->output_unref(o); }
};
struct LiberaDither {
  void operator()(sixel_dither_t* d) const noexcept { sixel()->dither_unref(d); }
};

// What libsixel writes, gathered; guasto when some of it could not be kept.
struct Raccolta {
  std::string testo;
  bool guasto = false;
};

// Called by libsixel, C code that no exception may cross: an append that
// fails marks the picture as lost instead.
int raccogli(char* dati, int n, void* destinazione) noexcept {
  auto& r = *static_cast<Raccolta*>(destinazione);
  try {
    r.testo.append(dati, static_cast<std::size_t>(n));
  } catch (...) {
    r.guasto = true;
  }
  return n;
}

}  // namespace

std::string codificaSixel(const Immagine& im) {
  const Sixel* lib = sixel();
  if (!lib) return {};
  Raccolta s;
  sixel_output_t* o = nullptr;
  if (SIXEL_FAILED(lib->output_new(&o, raccogli, &s, nullptr))) return {};
  const std::unique_ptr<sixel_output_t, LiberaUscita> uscita(o);
  // 7-bit controls (ESC P ... ESC \): they pass through every pty and ssh.
  lib->output_set_8bit_availability(o, 0);

  sixel_dither_t* d = nullptr;
  if (SIXEL_FAILED(lib->dither_new(&d, 16, nullptr))) return {};
  const std::unique_ptr<sixel_dither_t, LiberaDither> dither(d);
  // The indices go in as they are, with our palette: no quantising, so no
  // colour is ever replaced by a near one.
  std::array<unsigned char, 16 * 3> tavolozza{};
  for (std::size_t i = 0; i < 16; ++i) {
    tavolozza[3 * i] = im.colori[i].r;
    tavolozza[3 * i + 1] = im.colori[i].g;
    tavolozza[3 * i + 2] = im.colori[i].b;
  }
  lib->dither_set_palette(d, tavolozza.data());
  lib->dither_set_pixelformat(d, SIXEL_PIXELFORMAT_PAL8);

  // libsixel takes a mutable buffer though it does not change PAL8 input.
  std::vector<unsigned char> pixel(im.indici.begin(), im.indici.end());
  if (SIXEL_FAILED(lib->encode(pixel.data(), im.larghezza, im.altezza, 8, d, o)) || s.guasto)
    return {};
  return std::move(s.testo);
}

}  // namespace pareggio
