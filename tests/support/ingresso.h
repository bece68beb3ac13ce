// Standard input taken from a text, for tests of what the reads consume.
// The program reads descriptor 0 through its own buffer: the file replaces
// descriptor 0 and the buffer starts again.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

#include "flow/lettura.h"
#include "processo.h"

namespace prova {

class Ingresso {
 public:
  explicit Ingresso(const std::string& testo) : file_(cartella_.percorso() + "/ingresso") {
    std::ofstream(file_, std::ios::binary) << testo;
    std::freopen(file_.c_str(), "r", stdin);
    pareggio::ricominciaIngresso();
  }
  // What the reads left in the input.
  static std::string resto() {
    std::string r;
    for (int c; (c = pareggio::leggiCarattere()) >= 0;) r += static_cast<char>(c);
    return r;
  }

 private:
  CartellaTemporanea cartella_;
  std::string file_;
};

}  // namespace prova
