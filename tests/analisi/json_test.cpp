// The JSON document: the report's digits from its float32 values, every
// float exact, every null explained, and the documented layout.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "analisi/analisi.h"
#include "flow/fasi.h"
#include "ingresso.h"
#include "json/json.h"
#include "stats/estremi.h"

namespace pareggio {
namespace {

using nlohmann::json;

// Expands a printf format with exactly two doubles, the shape shared by the two-figure report
// lines. snprintf keeps within the 256 bytes, so an overlong line would be cut at 255 characters
// and then simply not match.
std::string stampa(const char* formato, double a, double b) {
  char testo[256];
  std::snprintf(testo, sizeof testo, formato, a, b);
  return testo;
}

// A value the document gives for a float: read as a double, it must be a
// float already.
double comeFloat(const json& v) {
  // get<double> throws on a null, so a missing figure fails the test instead of comparing as zero.
  // The cast to float and back rejects shortened digits: 0.1 in the text reads as the double 0.1,
  // while the float nearest to it widens to 0.10000000149011612, and the two differ.
  const double d = v.get<double>();
  EXPECT_EQ(static_cast<double>(static_cast<float>(d)), d);
  return d;
}

TEST(DocumentoJson, IValoriMemorizzatiDannoLeCifreDelResoconto) {
  // Each text is a whole dialogue: a point, then 1 before every further point, 0 to stop, and last
  // the price. The first one gives (1, 50), (2, 70), (3, 90), (4, 110) and price 30. Each holds at
  // least three points, so the division by n below never meets zero.
  const char* ingressi[] = {
      "1 50 1 2 70 1 3 90 1 4 110 0 30",
      "1.1 2.35 1 2.2 4.1 1 3.3 7.7 1 4.05 8.125 0 3",
      "1000 123456.7 1 2000 234567.8 1 3000 345678.9 1 4100 401234.5 0 200",
      "-2.5 -40 1 0.75 12.5 1 3 31.25 1 7.125 60 1 9 81.5 0 17",
      "0.001 5.5 1 0.002 5.75 1 0.004 6.0 0 3000",
  };
  for (const char* testo : ingressi) {
    SCOPED_TRACE(testo);
    azzeraEstremi();
    prova::Ingresso in(testo);
    testing::internal::CaptureStdout();
    StatoRun s;
    faseTestuale(s);
    std::fflush(stdout);
    const std::string resoconto = testing::internal::GetCapturedStdout();

    // The document is built from the state the dialogue left behind, so the report and the JSON
    // describe the same run.
    const json j = json::parse(documentoJson(
        s, analizza(s.dati, s.prezzo), analizzaCvu(analizza(s.dati, s.prezzo), s.prezzo, {})));
    const json& m = j["memorizzati"];
    const int n = j["n"].get<int>();
    // The means are printed as the sums divided in long double.
    const auto media = [&](const char* nome) {
      // In the document "mediax" and "mediay" hold sums, not means. For the first input they are
      // 10 and 320, and with n = 4 the report must show 2.500000 and 80.000000. Dividing in
      // another precision could change the last printed digit.
      return static_cast<double>(static_cast<long double>(comeFloat(m[nome])) / n);
    };
    // The report's lines are rebuilt from the document alone and looked for as substrings,
    // wherever they stand. In the first input costs are 20x + 30 and revenue 30x, which meet at x
    // = 3, so the fifth text reads "(3.00,90.00)".
    const std::string righe[] = {
        stampa("media su x = %f su y = %f", media("mediax"), media("mediay")),
        stampa("varianza = %f covarianza = %f", comeFloat(m["varx"]), comeFloat(m["covarxy"])),
        "num. dati = " + std::to_string(n),
        stampa("P.Eq = (%f, %f)", comeFloat(m["xEq"]), comeFloat(m["yEq"])),
        stampa("Punto di equilibrio: (%.2f,%.2f)\n", comeFloat(m["xEq"]), comeFloat(m["yEq"])),
        "Retta dei ricavi totali: y=" + std::to_string(j["prezzo"].get<int>()) + " x\n",
    };
    for (const std::string& riga : righe)
      EXPECT_NE(resoconto.find(riga), std::string::npos) << riga << "\nnot in\n" << resoconto;
    // The sums are the stored ones, not recomputed.
    EXPECT_EQ(comeFloat(m["mediaqx"]), s.mediaqx);
    EXPECT_EQ(comeFloat(m["prodxy"]), s.prodxy);
    // This has to be an ASSERT: the loop below indexes a const json, where going past the end of
    // an array is undefined rather than an exception.
    ASSERT_EQ(j["punti"].size(), s.dati.size());
    for (std::size_t i = 0; i < s.dati.size(); ++i) {
      EXPECT_EQ(comeFloat(j["punti"][i][0]), s.dati[i].x);
      EXPECT_EQ(comeFloat(j["punti"][i][1]), s.dati[i].y);
    }
  }
}

TEST(DocumentoJson, OgniFloatTornaEsatto) {
  // Awkward values first, then random bit patterns: non-finite ones must
  // come out as null with a reason.
  std::vector<float> valori = {0.1f,
                               123456.789f,
                               1.0f / 3,
                               16777216.0f,
                               -0.0f,
                               0.0f,
                               std::numeric_limits<float>::max(),
                               -std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()};
  // The fixed seed makes a failure reproducible. Each draw has 32 bits, so every float pattern can
  // come up, including subnormals, infinities and NaNs with varied payloads.
  std::mt19937 casuale(20261230);
  for (int i = 0; i < 200000; ++i)
    valori.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(casuale())));
  StatoRun s;
  // Values are paired into points. The 13 listed and 200000 random ones make an odd total, so the
  // last random value has no partner and is left out, while the listed ones are all used.
  for (std::size_t i = 0; i + 1 < valori.size(); i += 2)
    s.dati.push_back({valori[i], valori[i + 1]});
  const json j = json::parse(documentoJson(s, Analisi{}, analizzaCvu(Analisi{}, s.prezzo, {})));
  const json& nulli = j["nulli"];
  for (std::size_t i = 0; i < s.dati.size(); ++i) {
    for (int k = 0; k < 2; ++k) {
      const float v = k == 0 ? s.dati[i].x : s.dati[i].y;
      const json& scritto = j["punti"][i][k];
      // The keys of "nulli" are JSON pointers. The two infinities are values 10 and 11 of the
      // list, so they form point 5 and need reasons under "/punti/5/0" and "/punti/5/1".
      const std::string puntatore = "/punti/" + std::to_string(i) + "/" + std::to_string(k);
      if (std::isfinite(v)) {
        ASSERT_TRUE(scritto.is_number()) << puntatore;
        const double d = scritto.get<double>();
        // Bits are compared because == would accept 0.0 for -0.0, and the sign of zero must
        // survive the round trip.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(d),
                  std::bit_cast<std::uint64_t>(static_cast<double>(v)))
            << puntatore << " " << scritto.dump();
      } else {
        ASSERT_TRUE(scritto.is_null()) << puntatore;
        ASSERT_TRUE(nulli.contains(puntatore)) << puntatore;
      }
    }
  }
}

// The runs of the layout test: ordinary, degenerate, and out of range.
std::vector<StatoRun> statiDiProva() {
  // After four ordinary runs come the degenerate ones: two points leave no residual degrees of
  // freedom, then one point, none, a single repeated x with zero variance, and a flat cost line.
  // In the last, costs are 20x + 30 and the price is 20, so the lines are parallel and there is no
  // break-even.
  const std::vector<std::pair<std::vector<punto>, std::int16_t>> insiemi = {
      {{{1, 50}, {2, 70}, {3, 90}, {4, 110}}, 30},
      {{{1, 52}, {2, 68}, {3, 91}, {4, 109}, {5, 131}}, 30},
      {{{1, 100}, {2, 112}, {3, 135}, {4, 139}, {5, 162}, {6, 165}}, 14},
      {{{1, 21}, {2, 44}, {3, 57}, {4, 83}, {5, 98}, {6, 122}}, 20},
      {{{1, 50}, {2, 70}}, 30},
      {{{1, 50}}, 30},
      {{}, 30},
      {{{2, 50}, {2, 70}, {2, 90}}, 30},
      {{{1, 40}, {2, 40}, {3, 40}}, 30},
      {{{1, 50}, {2, 70}, {3, 90}, {4, 110}}, 20},
  };
  std::vector<StatoRun> stati;
  for (const auto& [punti, prezzo] : insiemi) {
    StatoRun s;
    s.dati = punti;
    s.numDati = static_cast<std::int16_t>(punti.size());
    s.prezzo = prezzo;
    s.varx = std::numeric_limits<float>::quiet_NaN();  // never so in a run: must still be null
    stati.push_back(s);
  }
  return stati;
}

// Every null in the numbers has its reason in "nulli", and every reason
// names a null.
void controllaNulli(const json& j, const json& v, const std::string& puntatore) {
  if (v.is_object() || v.is_array()) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      // The branch matters: in nlohmann's iterators key() throws on an array and subtraction
      // throws on an object, so each is used only where it is valid. The recursion extends the
      // pointer step by step, from "" to "/memorizzati" to "/memorizzati/varx".
      const std::string chiave = v.is_object() ? it.key() : std::to_string(it - v.begin());
      // Only the top-level "nulli" is skipped, as the pointer is empty just at the root. Its own
      // keys are pointers already and its values are reasons.
      if (puntatore.empty() && chiave == "nulli") continue;
      controllaNulli(j, *it, puntatore + "/" + chiave);
    }
    return;
  }
  if (!v.is_null()) return;
  // Shape fields whose null is told by the shape or by their own text.
  if (puntatore.ends_with("/estremi") || puntatore.ends_with("/motivo")) return;
  EXPECT_TRUE(j["nulli"].contains(puntatore)) << puntatore;
}

TEST(DocumentoJson, StrutturaENulliSpiegati) {
  // 1.5 is no possible confidence level: it must still give a complete document, with the
  // interval's shape "assente".
  for (const double livello : {0.95, 0.5, 1.5}) {
    for (const StatoRun& s : statiDiProva()) {
      const Analisi analisi = analizza(s.dati, s.prezzo, livello);
      // With and without the measures beyond the break-even.
      const AnalisiCvu c =
          analizzaCvu(analisi, s.prezzo,
                      s.dati.size() % 2 == 0 ? RichiestaCvu{} : RichiestaCvu{5, 100, {25, 30}});
      // Runs of 0, 2, 4 and 6 points arrive here with the default request, those of 1, 3 and 5
      // with a filled one, so the null check covers both forms of "cvu".
      const std::string testo = documentoJson(s, analisi, c);
      SCOPED_TRACE(testo);
      ASSERT_TRUE(testo.ends_with("}\n"));
      const json j = json::parse(testo);
      std::vector<std::string> chiavi;
      for (auto it = j.begin(); it != j.end(); ++it) chiavi.push_back(it.key());
      // parse sorts the keys: the order is checked on the text.
      EXPECT_EQ(testo.find("\"versione_schema\""), 1u);
      // Since parsing sorts the keys, this list is alphabetical, and a new top-level key must be
      // inserted at its sorted place.
      EXPECT_EQ(chiavi, (std::vector<std::string>{"analisi", "cvu", "memorizzati", "n", "nulli",
                                                  "prezzo", "punti", "versione_schema"}));
      EXPECT_EQ(j["versione_schema"], VERSIONE_SCHEMA);
      const json& a = j["analisi"];
      for (const char* campo :
           {"pendenza", "intercetta", "r2", "gradi_di_liberta", "errore_standard_residuo",
            "errore_standard_pendenza", "errore_standard_intercetta",
            "covarianza_pendenza_intercetta", "pareggio", "intervallo_pareggio"})
        EXPECT_TRUE(a.contains(campo)) << campo;
      const json& i = a["intervallo_pareggio"];
      EXPECT_EQ(i["livello"], livello);
      const std::string forma = i["forma"];
      const bool conEstremi = forma == "limitato" || forma == "retta_meno_intervallo";
      EXPECT_TRUE(conEstremi || forma == "retta_intera" || forma == "assente") << forma;
      EXPECT_EQ(i["estremi"].is_array(), conEstremi);
      if (conEstremi) {
        // The lower end comes first in both shapes, also where the two ends bound the part left
        // out of the line. Equal ends are accepted.
        EXPECT_LE(i["estremi"][0].get<double>(), i["estremi"][1].get<double>());
      }
      // "retta_meno_intervallo" therefore carries both ends and a reason, and only "limitato" goes
      // without a reason.
      EXPECT_EQ(i["motivo"].is_string(), forma != "limitato");
      if (livello > 1) {
        EXPECT_EQ(forma, "assente");
      }
      // The opposite direction to controllaNulli: from each reason to its null. at() throws if a
      // pointer leads nowhere, so an entry left over for a renamed field fails too.
      for (auto it = j["nulli"].begin(); it != j["nulli"].end(); ++it) {
        EXPECT_TRUE(j.at(json::json_pointer(it.key())).is_null()) << it.key();
        EXPECT_FALSE(it.value().get<std::string>().empty()) << it.key();
      }
      controllaNulli(j, j, "");
      EXPECT_TRUE(j["memorizzati"]["varx"].is_null());
    }
  }
}

}  // namespace
}  // namespace pareggio
