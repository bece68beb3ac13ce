// The phases of a run, as the driver calls them.
#pragma once

#include <cstdint>
#include <new>

#include <functional>

#include "charts/livelli.h"
#include "flow/pareggio.h"

namespace pareggio {

// Installs the one cleanup path for every way out: arithmetic faults,
// Ctrl-C, SIGTERM, SIGHUP and exit give the screen and the terminal back
// before anything more is printed. A run whose output could not all be
// written (stampa.h) says so once, as "<programma>: errore di scrittura
// sullo standard output", and ends with status 1.
void preparaUscite(const char* programma);

// The caller has said in its own words that standard output was lost (a
// document it wrote there failed): the way out does not say it again.
void perditaGiaDetta() noexcept;

// From now on memory that cannot be had ends the run through the same
// cleanup, with "<programma>: memoria insufficiente" and status 1, instead
// of throwing.
void preparaMemoriaEsaurita();

// For as long as it lives, memory that cannot be had throws std::bad_alloc
// again, for a step that reports it in its own way.
class SenzaMemoriaLancia {
 public:
  SenzaMemoriaLancia() noexcept;
  ~SenzaMemoriaLancia();
  SenzaMemoriaLancia(const SenzaMemoriaLancia&) = delete;
  SenzaMemoriaLancia& operator=(const SenzaMemoriaLancia&) = delete;

 private:
  std::new_handler prima_;
};

// The text phase: "Acquisizione dati", the points, the price, the report up
// to and including "Premi un tasto per terminare\n"; primaDelTasto, when
// set, prints more just before that line. The key wait is the caller's.
void faseTestuale(StatoRun& s, const std::function<void(const StatoRun&)>& primaDelTasto = nullptr);

// The two charts, drawn into the open device. The second marks the
// break-even point with `pareggio`: the chart's own "PEq" label, or the
// marker of a picture that writes its coordinates in a scale.
using PittoreDelPareggio = void (*)(float x, float y);
void disegnaPrimoGrafico(const StatoRun& s);
void disegnaSecondoGrafico(const StatoRun& s,
                           PittoreDelPareggio pareggio = disegnaPuntoDiEquilibrio);

// Opens the graphics device as the chart phase does: initgraph with the
// adapter s.gdriver (DETECT: the first that works) and its driver file from
// `cartella` ("": the current folder), the result in s.errorcode and, once
// open, the screen extent scrW, scrH. On failure it prints
// "Errore grafico: <message>\n" and returns false; the device stays closed.
// The one way pareggio, pareggio-png and the tests open it.
bool apriFaseGrafica(StatoRun& s, const char* cartella = "");

// Opens the device, shows both charts one key each, closes it: each chart
// drawn by disegna(1 or 2) when it is set, else the original's. On a device
// that cannot be opened it prints the error, waits for a key and exits 1.
void faseGrafica(StatoRun& s, const std::function<void(int quale)>& disegna = nullptr);

}  // namespace pareggio
