// The worked example (points (1,50) (2,70) (3,90) (4,110), price 30) as the
// driver computes it, and its charts drawn in-process into the in-memory
// device: the pictures that encoders, adapters and benchmarks work on.
#pragma once

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "charts/mappa.h"
#include "device/grafica.h"
#include "device/presentazione.h"
#include "flow/fasi.h"
#include "flow/pareggio.h"
#include "stats/estremi.h"
#include "stats/regressione.h"

namespace esempio {

using namespace pareggio;

// Programs, tests and benchmarks all lie beside the driver file.
inline std::string cartellaDelProgramma() {
  char percorso[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", percorso, sizeof percorso - 1);
  if (n <= 0) return "";
  std::string p(percorso, static_cast<std::size_t>(n));
  return p.substr(0, p.rfind('/'));
}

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

// Opens the in-memory screen unless the device is open, and sets the
// screen extent as the chart phase does.
inline void apriSchermo() {
  if (!graficaAperta()) {
    std::int16_t driver = MEMORIA, modo = VGA16;
    initgraph(&driver, &modo, cartellaDelProgramma().c_str());
    if (graphresult() != grOk) std::abort();
  }
  scrW = getmaxx();
  scrH = getmaxy();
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
