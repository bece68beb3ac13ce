// What the page gives the console, as functions of the page's script
// (web/libreria_pagina.js). The waits suspend the program until the page
// has what it waits for; the page's own code runs meanwhile. A wait for
// standard input is the program's own poll, which the page answers too.
#pragma once

#include <cstdint>

extern "C" {

// The terminal in line mode with echo (0) or in key mode without (1).
void pareggio_modo_crudo(int attivo);
// Until a key is typed: its bytes, at most n of them; 0 when the page
// has no keyboard.
int pareggio_tasto_leggi(char* dati, int n);
// Bytes for the terminal itself, beside standard output.
void pareggio_terminale_scrivi(const char* dati, int n);
}
