#include "device/canvas/tela.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "device/presentation/riduzione.h"
#include "png/png_tavolozza.h"

extern "C" {
// Functions of the page's script (web/libreria_pagina.js).
int pareggio_tela_presente();
// Puts the RGBA picture on the canvas, at once.
void pareggio_tela_mostra(const std::uint8_t* rgba, int larghezza, int altezza);
// The picture as a PNG file, for the page's save button.
void pareggio_tela_png(const char* dati, int n);
// The area the chart gets on the page, in its pixels.
void pareggio_tela_area(int* larghezza, int* altezza);
// Shows the RGBA picture, pixel for pixel, in the canvas's place; an
// empty one (0 x 0) gives the canvas its place back.
void pareggio_tela_mostra_ridotta(const std::uint8_t* rgba, int larghezza, int altezza);
// Until a key or a click (1), or a new size of the page (2); 0 when the
// page took the screen away.
int pareggio_tela_attendi_tasto();
}

namespace pareggio {

namespace {

constexpr int TASTO = 1, NUOVA_AREA = 2;

// A colour as an RGBA word: its bytes in memory order, as the canvas takes them.
std::uint32_t rgba(Rgb c) noexcept {
  const std::array<std::uint8_t, 4> byte{c.r, c.g, c.b, 0xff};
  std::uint32_t parola = 0;
  std::memcpy(&parola, byte.data(), byte.size());
  return parola;
}

class Tela final : public Presentazione {
 public:
  bool attendiTasto(const Fotogramma& f) override {
    // The 16 colours as RGBA words once, then one look-up a pixel.
    const Tavolozza mostrati = f.colori();
    std::array<std::uint32_t, 16> colori{};
    for (std::size_t k = 0; k < colori.size(); ++k) colori[k] = rgba(mostrati[k]);
    const std::size_t pixel = static_cast<std::size_t>(LARGHEZZA) * ALTEZZA;
    rgba_.assign(pixel, colori[0]);
    const std::size_t dati = std::min(pixel, f.pixel.size());
    for (std::size_t i = 0; i < dati; ++i) rgba_[i] = colori[f.pixel[i] & 0x0F];
    pareggio_tela_mostra(reinterpret_cast<const std::uint8_t*>(rgba_.data()), LARGHEZZA, ALTEZZA);
    // After the picture is up: the file is only needed if the user saves.
    if (const auto png = codificatore_.codifica(f))
      pareggio_tela_png(png->data(), static_cast<int>(png->size()));
    // A page smaller than the screen shows the picture the window shows
    // at that size, with its texts and markers whole, not the screen
    // smoothed down; again whenever the page's size changes.
    for (;;) {
      mostraRidotta(f);
      const int preso = pareggio_tela_attendi_tasto();
      if (preso != NUOVA_AREA) return preso == TASTO;
    }
  }

 private:
  // In CSS pixels, as the page lays the chart out: on a phone's dense
  // screen each is a square of its pixels, and the 8 x 8 letters stay
  // readable.
  void mostraRidotta(const Fotogramma& f) {
    int larghezzaPagina = 0, altezzaPagina = 0;
    pareggio_tela_area(&larghezzaPagina, &altezzaPagina);
    if (larghezzaPagina >= LARGHEZZA && altezzaPagina >= ALTEZZA) {
      pareggio_tela_mostra_ridotta(nullptr, 0, 0);
      return;
    }
    const auto [l, a] = dimensioneCheEntra(larghezzaPagina, altezzaPagina);
    const Immagine im = immagineDaMostrare(f, l, a);
    std::array<std::uint32_t, 16> colori{};
    for (std::size_t k = 0; k < colori.size(); ++k) colori[k] = rgba(im.colori[k]);
    ridotta_.resize(im.indici.size());
    for (std::size_t i = 0; i < im.indici.size(); ++i) ridotta_[i] = colori[im.indici[i] & 0x0F];
    pareggio_tela_mostra_ridotta(reinterpret_cast<const std::uint8_t*>(ridotta_.data()),
                                 im.larghezza, im.altezza);
  }

  std::vector<std::uint32_t> ridotta_;
  std::vector<std::uint32_t> rgba_;
  CodificatorePng codificatore_;
};

}  // namespace

std::unique_ptr<Presentazione> apriTela() {
  if (!pareggio_tela_presente()) return nullptr;
  return std::make_unique<Tela>();
}

}  // namespace pareggio
