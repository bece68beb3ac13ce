#include "device/canvas/tela.h"

#include <algorithm>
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
    // The 16 colours as RGBA words once (the bytes in memory order, as
    // the canvas takes them), then one look-up a pixel.
    const Tavolozza mostrati = f.colori();
    std::array<std::uint32_t, 16> colori{};
    for (std::size_t k = 0; k < colori.size(); ++k) {
      const Rgb c = mostrati[k];
      const std::array<std::uint8_t, 4> byte{c.r, c.g, c.b, 0xff};
      std::memcpy(&colori[k], byte.data(), byte.size());
    }
    const std::size_t pixel = static_cast<std::size_t>(LARGHEZZA) * ALTEZZA;
    rgba_.assign(pixel, colori[0]);
    const std::size_t dati = std::min(pixel, f.pixel.size());
    for (std::size_t i = 0; i < dati; ++i) rgba_[i] = colori[f.pixel[i] & 0x0F];
    pareggio_tela_mostra(reinterpret_cast<const std::uint8_t*>(rgba_.data()), LARGHEZZA, ALTEZZA);
    // After the picture is up: the file is only needed if the user saves.
    if (const auto png = codificatore_.codifica(f))
      pareggio_tela_png(png->data(), static_cast<int>(png->size()));
    return pareggio_tela_attendi_tasto() != 0;
  }

 private:
  std::vector<std::uint32_t> rgba_;
  CodificatorePng codificatore_;
};

}  // namespace

std::unique_ptr<Presentazione> apriTela() {
  if (!pareggio_tela_presente()) return nullptr;
  return std::make_unique<Tela>();
}

}  // namespace pareggio
