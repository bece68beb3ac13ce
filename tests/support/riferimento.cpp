#include "riferimento.h"

#include <stdexcept>
#include <utility>

#include "processo.h"

namespace prova {

const std::array<Immagine, 2>& graficiDellEsempio() {
  static const std::array<Immagine, 2> grafici = [] {
    CartellaTemporanea dir;
    Opzioni o;
    o.argv = {programma("pareggio-png"), dir.percorso()};
    o.stdinTesto = ESEMPIO_DIGITATO;
    o.senzaTerminale = true;
    Processo p(std::move(o));
    if (!p.attendi(p.finito(), 30s) || p.stato() != 0) throw std::runtime_error("pareggio-png failed");
    std::array<Immagine, 2> g;
    for (int i = 0; i < 2; ++i) {
      auto letto = leggiPng(dir.percorso() + "/grafico" + std::to_string(i + 1) + ".png");
      if (!letto) throw std::runtime_error("pareggio-png wrote no charts");
      g[static_cast<std::size_t>(i)] = std::move(*letto);
    }
    return g;
  }();
  return grafici;
}

}  // namespace prova
