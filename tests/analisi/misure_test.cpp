// pareggio with its options, run by pareggio-esteso: the measures' section
// between the report and its key prompt carries, in the report's two
// decimals, the figures pareggio-png's JSON gives for the same run (which
// verifica_cvu.py checks against numpy and scipy), and a bad option value is
// a usage error before any prompt.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "processo.h"

namespace {

using nlohmann::json;

const std::string ESEMPIO = "1\n52\n1\n2\n68\n1\n3\n91\n1\n4\n109\n1\n5\n131\n0\n30\n";
const std::string PROMPT = "Premi un tasto per terminare\n";

std::string dueDecimali(const json& v) {
  char t[64];
  std::snprintf(t, sizeof t, "%.2f", v.get<double>());
  return t;
}

// The figures of a value with its interval, in the section's order.
void conIntervallo(std::vector<std::string>& v, const json& j) {
  for (const char* k : {"valore", "inferiore", "superiore"}) v.push_back(dueDecimali(j[k]));
}

void quantita(std::vector<std::string>& v, const json& q) {
  v.push_back(dueDecimali(q["valore"]));
  for (const json& e : q["intervallo"]["estremi"]) v.push_back(dueDecimali(e));
}

TEST(Misure, ComeIlDocumentoDiPareggioPng) {
  const std::vector<std::string> opzioni{"--livello", "0.9", "--volume", "5",
                                         "--utile",   "100", "--prezzi", "25,35"};
  prova::CartellaTemporanea d;
  std::vector<std::string> png{prova::programma("pareggio-png"), "--json",
                               d.percorso() + "/r.json"};
  png.insert(png.end(), opzioni.begin(), opzioni.end());
  png.push_back(d.percorso());
  const auto e = prova::esegui(png, ESEMPIO);
  ASSERT_EQ(e.stato, 0) << e.err;
  std::ifstream f(d.percorso() + "/r.json");
  const json c = json::parse(f)["cvu"];

  std::vector<std::string> argv{prova::programma("pareggio")};
  argv.insert(argv.end(), opzioni.begin(), opzioni.end());
  const auto p = prova::esegui(argv, ESEMPIO);
  EXPECT_EQ(p.err, "");
  // The report as without options, then the section, then the prompt.
  const auto base = prova::esegui({prova::programma("pareggio")}, ESEMPIO);
  const std::string rapporto = base.out.substr(0, base.out.find(PROMPT));
  ASSERT_TRUE(p.out.starts_with(rapporto)) << p.out;
  const auto fine = p.out.find(PROMPT, rapporto.size());
  ASSERT_NE(fine, std::string::npos) << p.out;
  const std::string sezione = p.out.substr(rapporto.size(), fine - rapporto.size());
  EXPECT_TRUE(sezione.starts_with("Misure al livello del 90%:\n")) << sezione;
  EXPECT_EQ(p.out.substr(fine), base.out.substr(base.out.find(PROMPT)));

  std::vector<std::string> attese;
  conIntervallo(attese, c["margine_unitario"]);
  attese.push_back(dueDecimali(c["rapporto_di_margine"]));
  quantita(attese, c["ricavo_di_pareggio"]);
  const json& v = c["volume"];
  attese.push_back(dueDecimali(v["volume"]));
  conIntervallo(attese, v["utile"]);
  attese.push_back(dueDecimali(v["margine_di_sicurezza"]));
  attese.push_back(dueDecimali(v["rapporto_di_sicurezza"]));
  attese.push_back(dueDecimali(v["leva_operativa"]));
  conIntervallo(attese, v["prezzo_di_pareggio"]);
  attese.push_back(dueDecimali(c["utile_obiettivo"]["utile"]));
  quantita(attese, c["utile_obiettivo"]["quantita"]);
  for (const json& s : c["scenari"]) {
    attese.push_back(dueDecimali(s["prezzo"]));
    quantita(attese, s["pareggio"]);
  }
  // Every figure of the section (the level's percentage and the lone
  // "x =" apart), in order.
  std::vector<std::string> viste;
  const std::regex numero(R"(-?\d+\.\d\d)");
  for (auto it = std::sregex_iterator(sezione.begin(), sezione.end(), numero);
       it != std::sregex_iterator(); ++it)
    viste.push_back(it->str());
  EXPECT_EQ(viste, attese) << sezione;
}

TEST(Misure, OpzioniSbagliatePrimaDelDialogo) {
  const std::vector<std::vector<std::string>> casi{
      {"--volume", "nan"}, {"--volume", ""},  {"--utile", "1e999"}, {"--prezzi", ""},
      {"--prezzi", "25,"}, {"--prezzi", "a"}, {"--livello", "1"},   {"--livello", "0.9"},
      {"--banda", "x"},    {"--scala=1"},     {"--volume"},         {"--ignota"}};
  for (const auto& c : casi) {
    std::vector<std::string> argv{prova::programma("pareggio")};
    argv.insert(argv.end(), c.begin(), c.end());
    const auto p = prova::esegui(argv, ESEMPIO);
    EXPECT_EQ(p.stato, 2) << c.front();
    EXPECT_EQ(p.out, "") << c.front() << ": the dialogue ran";
    EXPECT_TRUE(p.err.starts_with("pareggio: ")) << p.err;
  }
}

}  // namespace
