// pareggio-png [OPTION]... DIR: the program's dialogue on standard input,
// then its two charts drawn by the real chart code into the in-memory device
// and written as DIR/grafico1.png and DIR/grafico2.png instead of waiting for
// keys; with --scala the charts carry a scale, with --svg (or --solo-svg)
// they are also (or only) written as SVG, with --json the analysis is
// written too, with --csv the points and the bands. All the run's files
// are replaced as one result, or none is; a JSON or CSV target that is a
// stream (standard output, a device, a FIFO) is written through instead.
// Every message is in Italian, and running out of memory is one of them:
// status 1, nothing written.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "aggiunte/grafici.h"
#include "analisi/analisi.h"
#include "analisi/cvu.h"
#include "charts/livelli.h"
#include "charts/scala.h"
#include "csv/csv.h"
#include "device/core/grafica.h"
#include "flow/argomenti.h"
#include "flow/fasi.h"
#include "flow/pareggio.h"
#include "flow/stampa.h"
#include "json/json.h"
#include "png/png_tavolozza.h"
#include "programma/opzioni.h"
#include "svg/svg.h"
#include "uscita/flusso.h"
#include "uscita/uscita_atomica.h"

namespace {

using namespace pareggio;

// --------------------------------------------------------------- pictures

// The picture the device holds, as a palette PNG whose indices are the
// screen's: index 0 shows the background colour, as on the screen.
std::string pngDelFotogramma(CodificatorePng& codificatore) {
  auto png = codificatore.codifica(fotogrammaCorrente());
  if (!png) throw ErroreUscita("l'immagine non si può codificare come PNG");
  return std::move(*png);
}

struct Grafico {
  std::string png, svg;
};

std::string svgDelRegistro(const RegistroDisegno& r, int quale) {
  if (r.incompleto) throw std::bad_alloc();
  const Fotogramma f = fotogrammaCorrente();
  return documentoSvg(r, *f.tavolozza, f.sfondo, "pareggio – grafico " + std::to_string(quale));
}

// ---------------------------------------------------------------- the run

int esegui(const Scelte& sc) {
  // First, so that a signal from here on removes the files the checks
  // create for a moment.
  preparaUscite("pareggio-png");
  // Found out before the dialogue, not after it has been typed. The streams
  // first, while the descriptors are those the program was given: a folder
  // opened now takes the lowest free one.
  std::optional<Flusso> flussoJson, flussoCsv;
  if (sc.json) flussoJson = flussoDi(*sc.json);
  if (sc.csv) flussoCsv = flussoDi(*sc.csv);
  CartellaDiUscita cartella(sc.cartella);
  // The files named by an option, each in the folder its name gives.
  std::vector<std::unique_ptr<CartellaDiUscita>> altreCartelle;
  InsiemeDiUscita uscita;
  const auto aggiungiFile = [&](const std::string& percorso) {
    const auto barra = percorso.rfind('/');
    const std::string dove = barra == std::string::npos ? "."
                             : barra == 0               ? "/"
                                                        : percorso.substr(0, barra);
    const std::string nome = barra == std::string::npos ? percorso : percorso.substr(barra + 1);
    auto& cartellaFile = *altreCartelle.emplace_back(std::make_unique<CartellaDiUscita>(dove));
    if (cartellaFile.stessaDi(cartella))
      for (const char* grafico : {"grafico1.png", "grafico2.png", "grafico1.svg", "grafico2.svg"})
        if (nome == grafico) throw ErroreUscita(percorso + ": è uno dei file dei grafici");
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
  // A JSON or CSV target: a stream is written through, a file joins the set.
  if (sc.json && !flussoJson) aggiungiFile(*sc.json);
  if (sc.csv && !flussoCsv) aggiungiFile(*sc.csv);
  uscita.verificaDestinazioni();

  StatoRun s;
  faseTestuale(s);

  // The analysis the files and the annotated charts share.
  const Aggiunte& ag = sc.aggiunte;
  const Analisi analisi =
      sc.json || sc.csv || ag.annotati() ? analizza(s.dati, s.prezzo, ag.livello) : Analisi{};

  s.gdriver = MEMORIA;
  if (!apriFaseGrafica(s)) return 1;
  RegistroDisegno registro;
  if (sc.svg) registraDisegno(&registro);

  // Both pictures on this thread, each encoded as soon as it is drawn: the
  // device has one screen, which a second thread could only encode from a
  // copy, with a second compressor's buffers.
  CodificatorePng codificatore;
  Grafico g1, g2;
  disegnaGrafico(1, s, ag, analisi);
  if (sc.png) g1.png = pngDelFotogramma(codificatore);
  if (sc.svg) g1.svg = svgDelRegistro(registro, 1);
  registro = {};

  disegnaGrafico(2, s, ag, analisi);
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
  // A stream before the files are replaced, so that a stream that fails
  // leaves them as they were; after the report, which may share the stream.
  const auto dai = [&](const std::optional<Flusso>& flusso, const std::string& nome,
                       std::string documento) {
    if (!flusso) {
      contenuti.push_back(std::move(documento));
      return;
    }
    svuotaStampa();
    try {
      scriviNelFlusso(*flusso, nome == "-" ? "lo standard output" : nome, documento);
    } catch (const ErroreUscita&) {
      // Its message says standard output was lost: once is enough.
      if (flusso->descrittore == STDOUT_FILENO) perditaGiaDetta();
      throw;
    }
  };
  if (sc.json)
    dai(flussoJson, *sc.json,
        documentoJson(s, analisi,
                      analizzaCvu(analisi, s.prezzo, {ag.volume, ag.utile, ag.prezzi})));
  if (sc.csv) dai(flussoCsv, *sc.csv, documentoCsv(s, analisi));
  uscita.scrivi(contenuti);
  return 0;
}

int eseguiLaRigaDiComando(std::span<char* const> argv) {
  const RigaDiComando r = leggiRigaDiComando(argv, OPZIONI_PAREGGIO_PNG);
  if (r.errore.empty() && r.aiuto) return scriviTesto(aiutoDiPareggioPng(), "pareggio-png");
  if (r.errore.empty() && r.versione)
    return scriviTesto(versioneDi("pareggio-png"), "pareggio-png");
  Scelte sc;
  const auto errore = r.errore.empty() ? leggiScelte(r, sc) : r.errore;
  if (errore) {
    std::fprintf(stderr, "pareggio-png: %s\n%s", errore->c_str(), USO_PAREGGIO_PNG);
    return 2;
  }
  return esegui(sc);
}

}  // namespace

int main(int argc, char** argv) {
  // The output set's destructor has removed its temporaries by the time a
  // failure reaches here.
  try {
    return eseguiLaRigaDiComando({argv, static_cast<std::size_t>(argc)});
  } catch (const ErroreUscita& e) {
    std::fprintf(stderr, "pareggio-png: %s\n", e.what());
  } catch (const std::bad_alloc&) {
    svuotaStampa();
    std::fputs("pareggio-png: memoria insufficiente\n", stderr);
  }
  return 1;
}
