// Input no person types but a file can hold: a line of a million digits in
// every field, and as many points as the int16 count allows, and one more.
// Each is fed from a file (a pipe or the terminal would hold a million-digit
// line only in pieces) with no terminal, so the run ends after the report.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "dialogo_esecuzione.h"
#include "dialogo_modello.h"
#include "processo.h"

namespace {

using namespace std::chrono_literals;
using namespace dialogo;

// Runs pareggio with its standard input read from a file holding `testo`.
class DaFile : public testing::Test {
 protected:
  std::optional<int> esegui(const std::string& testo) {
    const std::string file = cartella_.percorso() + "/dialogo.txt";
    std::ofstream(file, std::ios::binary) << testo;
    prova::Opzioni o;
    o.argv = {"/bin/sh", "-c", "exec \"$0\" <\"$1\"", prova::programma("pareggio"), file};
    o.senzaTerminale = true;
    p_ = std::make_unique<prova::Processo>(std::move(o));
    p_->attendi(p_->finito(), 60s);
    return p_->stato();
  }
  prova::CartellaTemporanea cartella_;
  std::unique_ptr<prova::Processo> p_;
};

const std::string milioneDiZeri(1'000'000, '0');
const std::string transcrittoEsempio = modello(esempio, "30").out + erroreGrafico;

struct Lunga {
  std::string nome;
  std::string digitato;
  std::string out;
  std::string err;
  int stato;
  friend void PrintTo(const Lunga& c, std::ostream* os) { *os << c.nome; }
};

class RigaLunga : public DaFile, public testing::WithParamInterface<Lunga> {};

TEST_P(RigaLunga, ComeIlNumeroCheScrive) {
  const Lunga& c = GetParam();
  EXPECT_EQ(esegui(c.digitato), c.stato);
  EXPECT_EQ(p_->stdoutTesto(), c.out);
  EXPECT_EQ(p_->stderrTesto(), c.err);
}

// The worked example with one of its values written a million digits long.
std::string esempioCon(int campo, const std::string& valore) {
  std::string righe[] = {"1", "50", "1", "2", "70", "1", "3", "90", "1", "4", "110", "0", "30"};
  righe[campo] = valore;
  std::string s;
  for (const auto& r : righe) s += r + "\n";
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Ostile, RigaLunga,
    testing::Values(
        // A million digits are far beyond the float range: the Overflow
        // fault as the value is stored, right after its prompt.
        Lunga{"xDiUnMilioneDiCifre", std::string(1'000'000, '7') + "\n50\n0\n30\n",
              "Acquisizione dati" + domandaX(0), "Floating point error: Overflow.\n", 1},
        Lunga{"yDiUnMilioneDiCifre", "1\n-" + std::string(1'000'000, '9') + "\n0\n30\n",
              "Acquisizione dati" + domandaX(0) + domandaY(0), "Floating point error: Overflow.\n",
              1},
        // Leading zeros change nothing: the same run as the worked example.
        Lunga{"xConUnMilioneDiZeri", esempioCon(0, milioneDiZeri + "1"), transcrittoEsempio, "", 1},
        Lunga{"yConUnMilioneDiZeri", esempioCon(4, milioneDiZeri + "70"), transcrittoEsempio, "",
              1},
        Lunga{"rispostaConUnMilioneDiZeri", esempioCon(2, milioneDiZeri + "1"), transcrittoEsempio,
              "", 1},
        Lunga{"prezzoConUnMilioneDiZeri", esempioCon(12, milioneDiZeri + "30"), transcrittoEsempio,
              "", 1},
        // A million zeros after the point: too small for a float, so 0,
        // silently, as any underflow.
        Lunga{"xSottoIlCampo", esempioCon(0, "0." + milioneDiZeri + "1"),
              modello({{"0", "50"}, {"2", "70"}, {"3", "90"}, {"4", "110"}}, "30").out +
                  erroreGrafico,
              "", 1}),
    [](const auto& info) { return info.param.nome; });

// The count is an int16: the storage grows to 32 767 points, then the
// acquisition ends whatever the answer, and the price comes next.
class TuttiIPunti : public DaFile, public testing::WithParamInterface<const char*> {};

TEST_P(TuttiIPunti, LaAcquisizioneFinisceAl32767esimo) {
  Punti punti;
  for (int i = 0; i < 32767; ++i)
    punti.push_back({std::to_string(i % 4 + 1), std::to_string(20 * (i % 4 + 1) + 30 + i % 3)});
  std::string testo = digitato(punti, "30");
  // The last point's answer: 0, or 1 to ask for one point more.
  const std::string ultima = "\n0\n30\n";
  testo.replace(testo.size() - ultima.size(), ultima.size(),
                std::string("\n") + GetParam() + "\n30\n");

  const Atteso a = modello(punti, "30");
  ASSERT_EQ(a.err, "");
  EXPECT_EQ(esegui(testo), 1);
  EXPECT_EQ(p_->stderrTesto(), "");
  EXPECT_EQ(p_->stdoutTesto().find(domandaX(32767)), std::string::npos)
      << "a 32 768th point was asked for";
  EXPECT_NE(p_->stdoutTesto().find("num. dati = 32767P.Eq"), std::string::npos);
  EXPECT_TRUE(p_->stdoutTesto() == a.out + erroreGrafico) << "the report differs from the model's";
}

INSTANTIATE_TEST_SUITE_P(Ostile, TuttiIPunti, testing::Values("0", "1"), [](const auto& info) {
  return std::string(info.param) == "0" ? "ultimoPunto" : "unoInPiu";
});

}  // namespace
