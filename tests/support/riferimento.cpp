/*
 * Runs the chart program once as a child process, feeding it the typed answers, and loads the two
 * PNG files it leaves in a temporary directory. Both pictures are in memory before that directory
 * goes out of scope.
 */
#include "riferimento.h"

#include <stdexcept>
#include <utility>

#include "processo.h"

namespace prova {

std::array<Immagine, 2> graficiDiPareggioPng(const std::vector<std::string>& opzioni,
                                             const std::string& risposte) {
  CartellaTemporanea dir;
  Opzioni o;
  o.argv = {programma("pareggio-png")};
  o.argv.insert(o.argv.end(), opzioni.begin(), opzioni.end());
  // The output directory goes last, after the caller's options.
  o.argv.push_back(dir.percorso());
  o.stdinTesto = risposte;
  o.senzaTerminale = true;
  Processo p(std::move(o));
  if (!p.attendi(p.finito(), 30s) || p.stato() != 0)
    throw std::runtime_error("pareggio-png failed");
  std::array<Immagine, 2> g;
  for (int i = 0; i < 2; ++i) {
    auto letto = leggiPng(dir.percorso() + "/grafico" + std::to_string(i + 1) + ".png");
    if (!letto) throw std::runtime_error("pareggio-png wrote no charts");
    g[static_cast<std::size_t>(i)] = std::move(*letto);
  }
  return g;
}

// The static is filled on the first call; if that throws, it stays unset and the next call runs
// the program again.
const std::array<Immagine, 2>& graficiDellEsempio() {
  static const std::array<Immagine, 2> grafici = graficiDiPareggioPng({}, ESEMPIO_DIGITATO);
  return grafici;
}

}  // namespace prova
