// Standard input taken from a text, for tests of what the reads consume.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

#include "processo.h"

namespace prova {

class Ingresso {
 public:
  explicit Ingresso(const std::string& testo) : file_(cartella_.percorso() + "/ingresso") {
    std::ofstream(file_, std::ios::binary) << testo;
    std::freopen(file_.c_str(), "r", stdin);
  }
  // What the reads left in the input.
  static std::string resto() {
    std::string r;
    for (int c; (c = std::getchar()) != EOF;) r += static_cast<char>(c);
    return r;
  }

 private:
  CartellaTemporanea cartella_;
  std::string file_;
};

}  // namespace prova
