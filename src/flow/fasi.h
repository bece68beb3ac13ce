// The phases of a run, as the driver calls them.
#pragma once

#include <cstdint>

#include "flow/pareggio.h"

namespace pareggio {

// Installs the one cleanup path for every way out: arithmetic faults,
// Ctrl-C, SIGTERM, SIGHUP and exit give the screen and the terminal back
// before anything more is printed.
void preparaUscite();

// The text phase: "Acquisizione dati", the points, the price, the report up
// to and including "Premi un tasto per terminare\n". The key wait is the
// caller's.
void faseTestuale(StatoRun& s);

// The two charts, drawn into the open device.
void disegnaPrimoGrafico(const StatoRun& s);
void disegnaSecondoGrafico(const StatoRun& s);

// Opens the graphics device as the chart phase does: initgraph with the
// adapter s.gdriver (DETECT: the first that works) and its driver file from
// `cartella` ("": the current folder), the result in s.errorcode and, once
// open, the screen extent scrW, scrH. On failure it prints
// "Errore grafico: <message>\n" and returns false; the device stays closed.
// The one way pareggio, pareggio-png and the tests open it.
bool apriFaseGrafica(StatoRun& s, const char* cartella = "");

// Opens the device, shows both charts one key each, closes it. On a device
// that cannot be opened it prints the error, waits for a key and exits 1.
void faseGrafica(StatoRun& s);

}  // namespace pareggio
