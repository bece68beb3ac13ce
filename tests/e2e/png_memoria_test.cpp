// pareggio-png out of memory, end to end: the largest dialogue (32767
// points) under a table of address-space limits, set in the child before it
// starts, with each kind of output. Every run either writes its whole set or
// ends with the message and status 1, an older set left as it was and no
// temporary of ours in the folder; none ends in an abort.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "png_uscita.h"
#include "processo.h"

// The address sanitizer maps its shadow memory beyond any of these limits.
#if defined(__SANITIZE_ADDRESS__)
#define PAREGGIO_SANITIZZATO 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PAREGGIO_SANITIZZATO 1
#endif
#endif

namespace {

namespace fs = std::filesystem;
using namespace png_uscita;
using namespace std::chrono_literals;

// The most points a dialogue takes, then the price.
std::string punti32767() {
  std::string t;
  for (int i = 0; i < 32767; ++i)
    t += std::to_string(i % 100) + "\n" + std::to_string(i * 7 % 1000) + "\n" +
         (i < 32766 ? "1\n" : "0\n");
  return t + "30\n";
}

TEST(PareggioPngMemoria, OgniLimiteUnMessaggioONiente) {
#if defined(PAREGGIO_SANITIZZATO)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any of these limits";
#endif
  // From a file, and the report thrown away: a pipe would take the answers
  // only as fast as the test reads the prompts.
  prova::CartellaTemporanea dati;
  const std::string ingresso = dati.percorso() + "/punti.txt";
  std::ofstream(ingresso) << punti32767();
  struct Uscita {
    std::vector<std::string> opzioni;  // "@" stands for the folder
    std::vector<std::string> file;
  };
  const std::vector<Uscita> uscite = {
      {{}, {"grafico1.png", "grafico2.png"}},
      {{"--svg"}, {"grafico1.png", "grafico1.svg", "grafico2.png", "grafico2.svg"}},
      {{"--solo-svg", "--scala"}, {"grafico1.svg", "grafico2.svg"}},
      {{"--json", "@/r.json"}, {"grafico1.png", "grafico2.png", "r.json"}},
      {{"--scala", "--svg", "--json", "@/r.json"},
       {"grafico1.png", "grafico1.svg", "grafico2.png", "grafico2.svg", "r.json"}},
      {{"--banda", "--csv", "@/p.csv", "--json", "@/r.json", "--prezzi", "25,35"},
       {"grafico1.png", "grafico2.png", "p.csv", "r.json"}},
  };
  // In MiB: from just above what the program needs to start, past what the
  // largest set needs.
  const std::vector<int> limiti = {4, 5, 6, 7, 8, 10, 12, 14, 16, 20, 24, 64};
  int finitiSenzaMemoria = 0;
  for (const auto& u : uscite)
    for (const int mib : limiti) {
      Cartella d;
      for (const auto& n : u.file) std::ofstream(d / n) << "vecchio";
      std::vector<std::string> argv{"/bin/sh",
                                    "-c",
                                    "f=$1; shift; exec \"$@\" < \"$f\" > /dev/null",
                                    "sh",
                                    ingresso,
                                    "/usr/bin/prlimit",
                                    "--as=" + std::to_string(mib << 20),
                                    "--",
                                    prova::programma("pareggio-png")};
      for (const auto& o : u.opzioni)
        argv.push_back(o.starts_with("@") ? d.str() + o.substr(1) : o);
      argv.push_back(d.str());
      std::string riga;
      for (const auto& o : u.opzioni) riga += o + " ";
      SCOPED_TRACE(riga + "at " + std::to_string(mib) + " MiB");
      const auto e = prova::esegui(argv, "", "", 60s);
      const auto m = contenuto(d.str());
      std::vector<std::string> nomi;
      for (const auto& [n, c] : m) nomi.push_back(n);
      EXPECT_EQ(nomi, u.file) << "a temporary left, or a file missing";
      int vecchi = 0;
      for (const auto& [n, c] : m) vecchi += c == "vecchio";
      if (e.stato == 0) {
        EXPECT_EQ(e.err, "");
        EXPECT_EQ(vecchi, 0);
      } else {
        EXPECT_EQ(e.stato, 1);
        EXPECT_EQ(e.err, "pareggio-png: memoria insufficiente\n");
        EXPECT_EQ(vecchi, static_cast<int>(u.file.size()));
        ++finitiSenzaMemoria;
      }
      if (mib == limiti.back()) {
        EXPECT_EQ(e.stato, 0) << "the whole set fits in " << mib << " MiB";
      }
    }
  EXPECT_GT(finitiSenzaMemoria, 0) << "no limit was low enough to matter";
}

}  // namespace
