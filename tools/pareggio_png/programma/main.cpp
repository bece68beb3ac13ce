// pareggio-png [OPTION]... DIR: the program's dialogue on standard input,
// then its two charts drawn by the real chart code into the in-memory device
// and written as DIR/grafico1.png and DIR/grafico2.png instead of waiting for
// keys; with --scala the charts carry a scale, with --svg (or --solo-svg)
// they are also (or only) written as SVG, with --json the analysis is
// written too, with --csv the points and the bands. All the run's files are replaced as one result, or none is.
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analisi/analisi.h"
#include "analisi/cvu.h"
#include "charts/livelli.h"
#include "charts/scala.h"
#include "device/core/grafica.h"
#include "flow/argomenti.h"
#include "flow/fasi.h"
#include "csv/csv.h"
#include "flow/pareggio.h"
#include "json/json.h"
#include "png/png_tavolozza.h"
#include "programma/annotazioni.h"
#include "programma/opzioni.h"
#include "svg/svg.h"
#include "uscita/uscita_atomica.h"

namespace {

using namespace pareggio;

// --------------------------------------------------------------- pictures

// The picture the device holds, as a palette PNG whose indices are the
// screen's: index 0 shows the background colour, as on the screen.
std::string pngDelFotogramma(CodificatorePng& codificatore) {
  const Fotogramma f = fotogrammaCorrente();
  std::array<Rgb, 16> mappa{};
  for (std::size_t i = 0; i < 16; ++i) mappa[i] = (*f.tavolozza)[i == 0 ? (f.sfondo & 0x0F) : i];
  auto png = codificatore.codifica(f.pixel, LARGHEZZA, ALTEZZA, mappa);
  if (!png) throw ErroreUscita("cannot encode the picture");
  return std::move(*png);
}

// Chart 2 with its scale: the same layers as disegnaSecondoGrafico, the
// break-even point's label with its coordinates and kept inside the picture.
void disegnaSecondoConScala(const StatoRun& s) {
  cleardevice();
  setbkcolor(15);
  disegnaAssi();
  disegnaRettaDiRegressione(s.mediax, s.mediay, s.varx, s.covarxy, s.numDati);
  disegnaRettaDeiRicaviTotali(static_cast<float>(s.prezzo));
  disegnaPuntoDiEquilibrioAnnotato(s.xEq, s.yEq);
  disegnaLegenda();
  disegnaScala();
}

struct Grafico {
  std::string png, svg;
};

std::string svgDelRegistro(const RegistroDisegno& r, int quale) {
  if (r.incompleto) throw ErroreUscita("not enough memory to record the drawing for the SVG");
  const Fotogramma f = fotogrammaCorrente();
  return documentoSvg(r, *f.tavolozza, f.sfondo, "pareggio – grafico " + std::to_string(quale));
}

// ---------------------------------------------------------------- the run

int esegui(const Scelte& sc) {
  // First, so that a signal from here on removes the files the checks
  // create for a moment.
  preparaUscite();
  // Found out before the dialogue, not after it has been typed.
  CartellaDiUscita cartella(sc.cartella);
  // The files named by an option, each in the folder its name gives.
  std::vector<std::unique_ptr<CartellaDiUscita>> altreCartelle;
  InsiemeDiUscita uscita;
  const auto aggiungiFile = [&](const std::string& percorso) {
    const auto barra = percorso.rfind('/');
    const std::string dove = barra == std::string::npos ? "." : percorso.substr(0, barra + 1);
    const std::string nome = barra == std::string::npos ? percorso : percorso.substr(barra + 1);
    auto& cartellaFile = *altreCartelle.emplace_back(std::make_unique<CartellaDiUscita>(dove));
    if (cartellaFile.stessaDi(cartella))
      for (const char* grafico : {"grafico1.png", "grafico2.png", "grafico1.svg", "grafico2.svg"})
        if (nome == grafico) throw ErroreUscita(percorso + ": is one of the pictures' files");
    uscita.aggiungi(cartellaFile, nome);
  };
  if (sc.png) {
    uscita.aggiungi(cartella, "grafico1.png");
    uscita.aggiungi(cartella, "grafico2.png");
  }
  if (sc.svg) {
    uscita.aggiungi(cartella, "grafico1.svg");
    uscita.aggiungi(cartella, "grafico2.svg");
  }
  if (sc.json) aggiungiFile(*sc.json);
  if (sc.csv) aggiungiFile(*sc.csv);
  uscita.verificaDestinazioni();

  StatoRun s;
  faseTestuale(s);

  // The analysis the files and the annotated charts share.
  const bool annotati = sc.banda || !sc.prezzi.empty();
  std::optional<Analisi> analisi;
  if (sc.json || sc.csv || annotati) analisi = analizza(s.dati, s.prezzo, sc.livello);

  s.gdriver = MEMORIA;
  if (!apriFaseGrafica(s)) return 1;
  RegistroDisegno registro;
  if (sc.svg) registraDisegno(&registro);

  // Both pictures on this thread, one after the other: a second thread
  // cost more (its start, its own heap's pages, a second compressor's
  // buffers) than encoding beside the drawing saved.
  CodificatorePng codificatore;
  Grafico g1, g2;
  disegnaPrimoGrafico(s);
  VociIncertezza voci;
  if (annotati) voci = disegnaAnnotazioni(1, *analisi, sc.banda, sc.prezzi);
  if (sc.scala) disegnaScala();
  if (annotati) disegnaLegende(voci);
  if (sc.png) g1.png = pngDelFotogramma(codificatore);
  if (sc.svg) g1.svg = svgDelRegistro(registro, 1);
  registro = {};

  if (sc.scala) disegnaSecondoConScala(s);
  else disegnaSecondoGrafico(s);
  if (annotati) {
    voci = disegnaAnnotazioni(2, *analisi, sc.banda, sc.prezzi);
    if (sc.scala) disegnaScala();
    disegnaLegende(voci);
  }
  if (sc.png) g2.png = pngDelFotogramma(codificatore);
  if (sc.svg) g2.svg = svgDelRegistro(registro, 2);
  registraDisegno(nullptr);
  cleardevice();
  closegraph();

  std::vector<std::string> contenuti;
  if (sc.png) {
    contenuti.push_back(std::move(g1.png));
    contenuti.push_back(std::move(g2.png));
  }
  if (sc.svg) {
    contenuti.push_back(std::move(g1.svg));
    contenuti.push_back(std::move(g2.svg));
  }
  if (sc.json)
    contenuti.push_back(documentoJson(
        s, *analisi, analizzaCvu(*analisi, s.prezzo, {sc.volume, sc.utile, sc.prezzi})));
  if (sc.csv) contenuti.push_back(documentoCsv(s, *analisi));
  uscita.scrivi(contenuti);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const RigaDiComando r = leggiRigaDiComando({argv, static_cast<std::size_t>(argc)}, OPZIONI_PAREGGIO_PNG);
  if (r.errore.empty() && r.aiuto) return scriviTesto(AIUTO_PAREGGIO_PNG, "pareggio-png");
  if (r.errore.empty() && r.versione)
    return scriviTesto(versioneDi("pareggio-png"), "pareggio-png");
  Scelte sc;
  const auto errore = r.errore.empty() ? leggiScelte(r, sc) : r.errore;
  if (errore) {
    if (!errore->empty()) std::fprintf(stderr, "pareggio-png: %s\n", errore->c_str());
    std::fputs(USO_PAREGGIO_PNG, stderr);
    return 2;
  }
  try {
    return esegui(sc);
  } catch (const ErroreUscita& e) {
    std::fprintf(stderr, "pareggio-png: %s\n", e.what());
    return 1;
  }
}
