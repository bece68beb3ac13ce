// The worked example (points (1,50) (2,70) (3,90) (4,110), price 30) drawn
// in-process into the in-memory device: the pictures the terminal encoders
// are checked against.
#pragma once

#include <cstdint>
#include <vector>

#include "charts/mappa.h"
#include "device/grafica.h"
#include "device/presentazione.h"
#include "flow/fasi.h"
#include "flow/pareggio.h"
#include "stats/estremi.h"
#include "stats/regressione.h"

namespace esempio {

using namespace pareggio;

// The device holds chart 1 or 2 afterwards; the frame is valid until the
// next drawing call.
inline Fotogramma grafico(int quale) {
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
  if (!graficaAperta()) {
    std::int16_t driver = MEMORIA, modo = 0;
    initgraph(&driver, &modo, PAREGGIO_BIN_DIR);
    graphresult();
  }
  scrW = getmaxx();
  scrH = getmaxy();
  if (quale == 1) disegnaPrimoGrafico(s);
  else disegnaSecondoGrafico(s);
  return fotogrammaCorrente();
}

}  // namespace esempio
