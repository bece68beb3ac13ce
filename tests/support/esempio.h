// The worked example (points (1,50) (2,70) (3,90) (4,110), price 30) as the
// driver computes it, and its charts drawn in-process into the in-memory
// device: the pictures that encoders, adapters and benchmarks work on.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "device/core/grafica.h"
#include "flow/fasi.h"
#include "flow/pareggio.h"
#include "stats/estremi.h"
#include "stats/regressione.h"

namespace esempio {

using namespace pareggio;

// The run state after the text phase, with the plot extent set as the
// driver leaves it.
inline StatoRun stato() {
  azzeraEstremi();
  StatoRun s;
  for (const punto p : {punto{1, 50}, punto{2, 70}, punto{3, 90}, punto{4, 110}}) {
    s.dati.push_back(p);
    ++s.numDati;
    accumulaSomme(s.mediax, s.mediay, s.mediaqx, s.prodxy, p.x, p.y);
    aggiornaEstremi(p.x, p.y);
  }
  s.prezzo = 30;
  CalcolaVarianze(s.varx, s.covarxy, s.mediax, s.mediay, s.mediaqx, s.prodxy, s.numDati);
  CalcolaPuntoDiEquilibrio(&s.xEq, &s.yEq, s.mediax, s.mediay, s.varx, s.covarxy, s.numDati,
                           static_cast<float>(s.prezzo));
  aggiornaEstremi(s.xEq, s.yEq);
  return s;
}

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
inline Fotogramma grafico(int quale) {
  const StatoRun s = stato();
  apriSchermo();
  if (quale == 1) disegnaPrimoGrafico(s);
  else disegnaSecondoGrafico(s);
  return fotogrammaCorrente();
}

}  // namespace esempio
