// pareggio-png [OPTION]... DIR: the program's dialogue on standard input,
// then its two charts drawn by the real chart code into the in-memory device
// and written as DIR/grafico1.png and DIR/grafico2.png instead of waiting for
// keys; with --scala the charts carry a scale, with --svg (or --solo-svg)
// they are also (or only) written as SVG, with --json the analysis is
// written too. All the run's files are replaced as one result, or none is;
// a JSON target that is a stream (standard output, a device, a FIFO) is
// written through instead. Every message is in Italian, and running out of
// memory is one of them: status 1, nothing written.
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

#include "analisi/analisi.h"
#include "charts/livelli.h"
#include "charts/scala.h"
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
  const Fotogramma f = fotogrammaCorrente();
  std::array<Rgb, 16> mappa{};
  for (std::size_t i = 0; i < 16; ++i) mappa[i] = (*f.tavolozza)[i == 0 ? (f.sfondo & 0x0F) : i];
  auto png = codificatore.codifica(f.pixel, LARGHEZZA, ALTEZZA, mappa);
  if (!png) throw ErroreUscita("l'immagine non si può codificare come PNG");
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
  if (r.incompleto) throw std::bad_alloc();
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
  std::unique_ptr<CartellaDiUscita> cartellaJson;
  std::string nomeJson;
  InsiemeDiUscita uscita;
  if (sc.png) {
    uscita.aggiungi(cartella, "grafico1.png");
    uscita.aggiungi(cartella, "grafico2.png");
  }
  if (sc.svg) {
    uscita.aggiungi(cartella, "grafico1.svg");
    uscita.aggiungi(cartella, "grafico2.svg");
  }
  std::optional<Flusso> flusso;
  if (sc.json) flusso = flussoDi(*sc.json);
  if (sc.json && !flusso) {
    const auto barra = sc.json->rfind('/');
    const std::string dove = barra == std::string::npos ? "."
                             : barra == 0                ? "/"
                                                         : sc.json->substr(0, barra);
    nomeJson = barra == std::string::npos ? *sc.json : sc.json->substr(barra + 1);
    cartellaJson = std::make_unique<CartellaDiUscita>(dove);
    if (cartellaJson->stessaDi(cartella))
      for (const char* nome : {"grafico1.png", "grafico2.png", "grafico1.svg", "grafico2.svg"})
        if (nomeJson == nome) throw ErroreUscita(*sc.json + ": è uno dei file dei grafici");
    uscita.aggiungi(*cartellaJson, nomeJson);
  }
  uscita.verificaDestinazioni();

  StatoRun s;
  faseTestuale(s);

  s.gdriver = MEMORIA;
  if (!apriFaseGrafica(s)) return 1;
  RegistroDisegno registro;
  if (sc.svg) registraDisegno(&registro);

  // Both pictures on this thread, each encoded as soon as it is drawn: the
  // device has one screen, which a second thread could only encode from a
  // copy, with a second compressor's buffers.
  CodificatorePng codificatore;
  Grafico g1, g2;
  disegnaPrimoGrafico(s);
  if (sc.scala) disegnaScala();
  if (sc.png) g1.png = pngDelFotogramma(codificatore);
  if (sc.svg) g1.svg = svgDelRegistro(registro, 1);
  registro = {};

  if (sc.scala) disegnaSecondoConScala(s);
  else disegnaSecondoGrafico(s);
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
  if (sc.json) {
    std::string documento = documentoJson(s, analizza(s.dati, s.prezzo, sc.livello));
    if (flusso) {
      // Before the files are replaced, so that a stream that fails leaves
      // them as they were; after the report, which may share the stream.
      svuotaStampa();
      scriviNelFlusso(*flusso, *sc.json == "-" ? "lo standard output" : *sc.json, documento);
    } else {
      contenuti.push_back(std::move(documento));
    }
  }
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
