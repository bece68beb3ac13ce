#include "device/canvas/tela.h"

#include <array>
#include <cstdint>
#include <cstring>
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
    // The 16 colours as RGBA once, then one look-up a pixel.
    const Tavolozza mostrati = f.colori();
    std::array<std::array<std::uint8_t, 4>, 16> colori{};
    for (std::size_t k = 0; k < colori.size(); ++k) {
      const Rgb c = mostrati[k];
      colori[k] = {c.r, c.g, c.b, 0xff};
    }
    const std::size_t pixel = static_cast<std::size_t>(LARGHEZZA) * ALTEZZA;
    rgba_.resize(pixel * 4);
    for (std::size_t i = 0; i < pixel; ++i) {
      const std::uint8_t indice = i < f.pixel.size() ? f.pixel[i] : 0;
      std::memcpy(&rgba_[i * 4], colori[indice & 0x0F].data(), 4);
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
