#include "device/canvas/tela.h"

#include <cstdint>
#include <vector>

#include "png/png_tavolozza.h"

extern "C" {
// Functions of the page's script (web/libreria_pagina.js).
int pareggio_tela_presente();
// Puts the RGBA picture on the canvas, at once.
void pareggio_tela_mostra(const std::uint8_t* rgba, int larghezza, int altezza);
// The picture as a PNG file, for the page's save button.
void pareggio_tela_png(const char* dati, int n);
// Until a key or a click; 0 when the page took the screen away.
int pareggio_tela_attendi_tasto();
}

namespace pareggio {

namespace {

class Tela final : public Presentazione {
 public:
  bool attendiTasto(const Fotogramma& f) override {
    rgba_.resize(static_cast<std::size_t>(LARGHEZZA) * ALTEZZA * 4);
    std::size_t i = 0;
    for (int y = 0; y < ALTEZZA; ++y)
      for (int x = 0; x < LARGHEZZA; ++x) {
        const Rgb c = f.rgb(x, y);
        rgba_[i++] = c.r;
        rgba_[i++] = c.g;
        rgba_[i++] = c.b;
        rgba_[i++] = 0xff;
      }
    pareggio_tela_mostra(rgba_.data(), LARGHEZZA, ALTEZZA);
    // After the picture is up: the file is only needed if the user saves.
    if (const auto png = codificatore_.codifica(f))
      pareggio_tela_png(png->data(), static_cast<int>(png->size()));
    return pareggio_tela_attendi_tasto() != 0;
  }

 private:
  std::vector<std::uint8_t> rgba_;
  CodificatorePng codificatore_;
};

}  // namespace

std::unique_ptr<Presentazione> apriTela() {
  if (!pareggio_tela_presente()) return nullptr;
  return std::make_unique<Tela>();
}

}  // namespace pareggio
