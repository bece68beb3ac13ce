// pareggio with the drawing options on a desktop: a private X server, the
// dialogue and the keys through a pseudo-terminal, each chart read back from
// the window and compared pixel for pixel with the one pareggio-png draws
// from the same options and answers; the titles, the three keys and the
// end as without options.
#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "dialogo_esecuzione.h"
#include "immagine.h"
#include "processo.h"
#include "riferimento.h"
#include "xvfb.h"

namespace {

using namespace std::chrono_literals;

const std::string FINE_REPORT = "Premi un tasto per terminare\n";
// Five points off a line, so that the band has a width.
const std::string CINQUE = "1\n52\n1\n2\n68\n1\n3\n91\n1\n4\n109\n1\n5\n131\n0\n30\n";

struct Caso {
  const char* nome;
  std::vector<std::string> opzioni;
  std::string risposte;
  int larghezza, altezza, scala;  // the screen, and the window's scale on it
  std::string sezione;            // the measures' heading; "": no section
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

class FinestraAnnotata : public testing::TestWithParam<Caso> {};

TEST_P(FinestraAnnotata, ComePareggioPngETreTasti) {
  const Caso& c = GetParam();
  const auto atteso = prova::graficiDiPareggioPng(c.opzioni, c.risposte);
  // The options change what is drawn, or the comparison would prove nothing.
  const auto fedele = prova::graficiDiPareggioPng({}, c.risposte);
  for (int g = 0; g < 2; ++g)
    ASSERT_NE(prova::confrontaAScala(atteso[g], fedele[g], 1), "") << "chart " << g + 1;

  prova::Xvfb xvfb(c.larghezza, c.altezza);
  prova::Opzioni o;
  o.argv = {prova::programma("pareggio")};
  o.argv.insert(o.argv.end(), c.opzioni.begin(), c.opzioni.end());
  o.stdinTesto = c.risposte;
  o.ambiente["DISPLAY"] = xvfb.display();
  prova::Processo p(std::move(o));
  const dialogo::AltroCapo capo(p);
  ASSERT_TRUE(p.attendi(p.inUscita(FINE_REPORT))) << p.stdoutTesto() << p.stderrTesto();
  EXPECT_EQ(p.stdoutTesto().find("Misure al livello"),
            c.sezione.empty() ? std::string::npos : p.stdoutTesto().find(c.sezione + "\n"));

  p.scrivi(" ");
  const auto id = xvfb.attendiFinestra("pareggio");
  ASSERT_TRUE(id) << "no window";
  const auto confronto = [&](int g) {
    return xvfb.attendiCattura(*id, [&](const prova::Immagine& img) {
      return prova::confrontaAScala(img, atteso[static_cast<std::size_t>(g)], c.scala);
    });
  };
  EXPECT_EQ(confronto(0), "") << "chart 1";
  EXPECT_EQ(xvfb.titolo(*id), "pareggio \xe2\x80\x93 grafico 1");
  ASSERT_TRUE(xvfb.tasti(*id, {"key", "space"}));
  EXPECT_EQ(confronto(1), "") << "chart 2";
  EXPECT_EQ(xvfb.titolo(*id), "pareggio \xe2\x80\x93 grafico 2");
  p.scrivi("x");
  p.attendi(p.finito());
  EXPECT_EQ(p.stato(), 0);
  EXPECT_TRUE(xvfb.finestre("pareggio").empty());
  EXPECT_TRUE(p.stdoutTesto().ends_with(FINE_REPORT));
  EXPECT_EQ(p.stderrTesto(), "");
  EXPECT_TRUE(dialogo::stessoModo(capo.modo(), p.modoIniziale()));
}

INSTANTIATE_TEST_SUITE_P(
    Opzioni, FinestraAnnotata,
    testing::Values(Caso{"bandaEPrezzi",
                         {"--banda", "--prezzi", "25,35"},
                         CINQUE,
                         1024,
                         768,
                         1,
                         "Misure al livello del 95%:"},
                    Caso{"scalaEBandaAScalaDue", {"--scala", "--banda"}, CINQUE, 1920, 1200, 2, ""},
                    Caso{"livelloEsempioSvolto",
                         {"--banda", "--livello", "0.5", "--prezzi", "40"},
                         prova::ESEMPIO_DIGITATO,
                         1024,
                         768,
                         1,
                         "Misure al livello del 50%:"}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// Ctrl-C on the terminal with an annotated chart in the window: the
// program ends by the signal and gives the terminal back.
TEST(FinestraAnnotataInterrotta, CtrlC) {
  prova::Xvfb xvfb;
  prova::Opzioni o;
  o.argv = {prova::programma("pareggio"), "--banda"};
  o.stdinTesto = CINQUE;
  o.ambiente["DISPLAY"] = xvfb.display();
  prova::Processo p(std::move(o));
  const dialogo::AltroCapo capo(p);
  ASSERT_TRUE(p.attendi(p.inUscita(FINE_REPORT)));
  p.scrivi(" ");
  const auto id = xvfb.attendiFinestra("pareggio");
  ASSERT_TRUE(id) << "no window";
  const auto atteso = prova::graficiDiPareggioPng({"--banda"}, CINQUE);
  ASSERT_EQ(
      xvfb.attendiCattura(
          *id, [&](const prova::Immagine& i) { return prova::confrontaAScala(i, atteso[0], 1); }),
      "");
  p.scrivi("\x03");
  p.attendi(p.finito());
  EXPECT_EQ(p.stato(), 128 + SIGINT);
  EXPECT_TRUE(dialogo::stessoModo(capo.modo(), p.modoIniziale()));
}

}  // namespace
