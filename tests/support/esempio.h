// The worked example (points (1,50) (2,70) (3,90) (4,110), price 30) as the
// driver computes it, and its charts drawn in-process into the in-memory
// device: the pictures that encoders, adapters and benchmarks work on.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "device/core/grafica.h"
#include "flow/fasi.h"
#include "flow/pareggio.h"
#include "stats/estremi.h"
#include "stats/regressione.h"

namespace esempio {

using namespace pareggio;

// The run state after the text phase on these points and price, with the
// plot extent set as the driver leaves it.
inline StatoRun stato(std::span<const punto> punti, std::int16_t prezzo) {
  azzeraEstremi();
  StatoRun s;
  for (const punto p : punti) {
    s.dati.push_back(p);
    ++s.numDati;
    accumulaSomme(s.mediax, s.mediay, s.mediaqx, s.prodxy, p.x, p.y);
    aggiornaEstremi(p.x, p.y);
  }
  s.prezzo = prezzo;
  CalcolaVarianze(s.varx, s.covarxy, s.mediax, s.mediay, s.mediaqx, s.prodxy, s.numDati);
  CalcolaPuntoDiEquilibrio(&s.xEq, &s.yEq, s.mediax, s.mediay, s.varx, s.covarxy, s.numDati,
                           static_cast<float>(s.prezzo));
  aggiornaEstremi(s.xEq, s.yEq);
  return s;
}

inline constexpr std::array<punto, 4> PUNTI = {{{1, 50}, {2, 70}, {3, 90}, {4, 110}}};
inline StatoRun stato() { return stato(PUNTI, 30); }

// esempi/venti_negativi.txt: 20 points with negative values, price 40.
inline constexpr std::array<punto, 20> VENTI = {
    {{-4, -62.5f}, {-3, -38},   {-2, -9.5f},  {-1, 14},  {0, 41.5f},  {1, 63},     {2, 92.5f},
     {3, 113},     {4, 139.5f}, {5, 162},     {6, 190},  {7, 213.5f}, {8, 238},    {9, 262.5f},
     {10, 291},    {11, 312},   {12, 339.5f}, {13, 361}, {14, 389},   {15, 412.5f}}};

// Opens the in-memory screen as the chart phase opens its device, with the
// build's driver file, unless the device is open already.
inline void apriSchermo() {
  if (graficaAperta()) return;
  StatoRun s;
  s.gdriver = MEMORIA;
  if (!apriFaseGrafica(s, PAREGGIO_BIN_DIR)) std::abort();
}

// The device holds chart 1 or 2 afterwards; the frame is valid until the
// next drawing call.
inline Fotogramma grafico(int quale, const StatoRun& s = stato()) {
  apriSchermo();
  if (quale == 1) disegnaPrimoGrafico(s);
  else disegnaSecondoGrafico(s);
  return fotogrammaCorrente();
}

}  // namespace esempio
