// The dialogue and the report of the release program, byte for byte, typed
// on its terminal or piped in.
#include <gtest/gtest.h>
#include <termios.h>

#include <ostream>
#include <string>

#include "dialogo_esecuzione.h"
#include "dialogo_modello.h"
#include "processo.h"

namespace dialogo {
namespace {

// What follows the price prompt in the model's transcript.
std::string rapporto(const Atteso& a) {
  return a.out.substr(a.out.find(domandaPrezzo) + domandaPrezzo.size());
}

TEST(Dialogo, EsempioSvoltoSulTerminale) {
  prova::Processo p(sulTerminale());
  const AltroCapo terminale(p);
  const termios prima = p.modoIniziale();
  // Each value is typed once its prompt is there, as a person would.
  ASSERT_NO_FATAL_FAILURE(digitaEsempioAiPrompt(p, false));
  ASSERT_TRUE(p.attendi(p.inUscita(attesaTasto)));
  EXPECT_EQ(p.stdoutTesto(), trascrittoEsempio);
  EXPECT_EQ(p.stderrTesto(), "");

  // The line break after the price does not satisfy the wait: it holds
  // until a key comes, reading it without echo and without waiting for Enter.
  EXPECT_EQ(attesaDelTasto(p), "");
  finisci(p);
  EXPECT_TRUE(p.stdoutTesto().starts_with(trascrittoEsempio));
  EXPECT_EQ(p.stdoutTesto().find(attesaTasto), trascrittoEsempio.size() - attesaTasto.size())
      << "the report was printed again";
  // The key wait and the charts after it leave the terminal as it was.
  EXPECT_TRUE(stessoModo(terminale.modo(), prima));
}

TEST(Dialogo, DaPipeSenzaTerminaleNonAttende) {
  prova::Processo p(daPipe(digitato(esempio, "30"), false));
  // No keyboard: neither the report's key wait nor the chart phase's waits.
  p.attendi(p.finito(), 10s);
  EXPECT_EQ(p.stato(), 1);
  EXPECT_EQ(p.stdoutTesto(), trascrittoEsempio + erroreGrafico);
  EXPECT_EQ(p.stderrTesto(), "");
}

TEST(Dialogo, DaPipeITastiDallaTastiera) {
  // pareggio < dati.txt: the values come from the file, the key from the
  // keyboard, even though standard input has already ended.
  prova::Processo p(daPipe(digitato(esempio, "30"), true));
  ASSERT_TRUE(p.attendi(p.inUscita(attesaTasto)));
  p.attendi(prova::mai, 300ms);
  ASSERT_TRUE(p.inCorso());
  EXPECT_EQ(p.stdoutTesto(), trascrittoEsempio);
  p.scrivi(" ");
  finisci(p);
  EXPECT_TRUE(p.stdoutTesto().starts_with(trascrittoEsempio));
}

struct Caso {
  std::string nome;
  std::string digitato;  // typed on the terminal
  std::string atteso;    // stdout up to the report's key prompt
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

class Risposte : public testing::TestWithParam<Caso> {};

TEST_P(Risposte, Trascritto) {
  const Caso& c = GetParam();
  prova::Processo p(sulTerminale());
  p.scrivi(c.digitato);
  ASSERT_TRUE(p.attendi(p.inUscita(attesaTasto))) << p.stdoutTesto();
  EXPECT_EQ(p.stdoutTesto(), c.atteso);
  EXPECT_EQ(p.stderrTesto(), "");
}

const std::string testa = "Acquisizione dati";
const Punti dueDati = {{"1", "50"}, {"2", "70"}};

// The transcript of the two points, the price prompt `volte` times, and the
// report for that price.
std::string dueDatiEPrezzo(const std::string& prezzo, int volte = 1) {
  std::string s = testa + domande(0, 2);
  for (int i = 0; i < volte; ++i) s += domandaPrezzo;
  return s + rapporto(modello(dueDati, prezzo));
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Risposte,
    testing::Values(
        // Any nonzero answer continues; 65536 keeps its low 16 bits, 0.
        Caso{"dueContinua", "1\n50\n2\n2\n70\n0\n30\n",
             testa + domande(0, 2) + domandaPrezzo + rapporto(modello(dueDati, "30"))},
        Caso{"sessantacinquemilaFinisce", "1\n50\n1\n2\n70\n65536\n30\n",
             testa + domande(0, 2) + domandaPrezzo + rapporto(modello(dueDati, "30"))},
        Caso{"meno1Continua", "1\n50\n-1\n2\n70\n0\n30\n",
             testa + domande(0, 2) + domandaPrezzo + rapporto(modello(dueDati, "30"))},
        // The price keeps its low 16 bits too, and a negative one is taken.
        Caso{"prezzo32768", digitato(esempio, "32768"),
             testa + domande(0, 4) + domandaPrezzo + rapporto(modello(esempio, "-32768"))},
        Caso{"prezzoNegativo", digitato(esempio, "-10"),
             testa + domande(0, 4) + domandaPrezzo + rapporto(modello(esempio, "-10"))},
        // An unreadable x or y is asked for again with the same prompt.
        Caso{
            "xIlleggibile", "abc\n1\n50\n1\n2\n70\n0\n30\n",
            testa + domandaX(0) + domande(0, 2) + domandaPrezzo + rapporto(modello(dueDati, "30"))},
        Caso{"nanInfEsadecimale", "nan\ninf\n0x10\n1\n50\n1\n2\n70\n0\n30\n",
             testa + domandaX(0) + domandaX(0) + domandaX(0) + domande(0, 2) + domandaPrezzo +
                 rapporto(modello(dueDati, "30"))},
        Caso{"yIlleggibile", "1\n-\n50\n1\n2\n70\n0\n30\n",
             testa + domandaX(0) + domandaY(0) + domande(0, 2).substr(domandaX(0).size()) +
                 domandaPrezzo + rapporto(modello(dueDati, "30"))},
        // 1,5: x is 1, the comma stops y, whose line goes; y is asked again.
        Caso{"virgolaDecimale", "1,5\n50\n1\n2\n70\n0\n30\n",
             testa + domandaX(0) + domandaY(0) + domande(0, 2).substr(domandaX(0).size()) +
                 domandaPrezzo + rapporto(modello(dueDati, "30"))},
        // A number with something after it: the rest fails the next read.
        Caso{"restoSullaRiga", "12abc\n50\n1\n2\n70\n0\n30\n",
             testa + domandaX(0) + domandaY(0) + domandaY(0) + domandaAncora + domande(1, 2) +
                 domandaPrezzo + rapporto(modello({{"12", "50"}, {"2", "70"}}, "30"))},
        // An unreadable answer counts as 0 and leaves in the input what
        // "%d" leaves: the price is read from there. A sign that starts no
        // number is taken, the rest stays; a word stays whole and fails the
        // price, which is asked again from the next line.
        Caso{"rispostaIlleggibile", "1\n50\n1\n2\n70\nno\n30\n", dueDatiEPrezzo("30", 2)},
        Caso{"rispostaSegnoPoiPrezzo", "1 50 1 2 70 + 30\n", dueDatiEPrezzo("30")},
        Caso{"rispostaSegnoACapo", "1 50 1 2 70 -\n30\n", dueDatiEPrezzo("30")},
        Caso{"rispostaDueSegni", "1 50 1 2 70 +-1\n", dueDatiEPrezzo("-1")},
        Caso{"rispostaMenoMenoZero", "1 50 1 2 70 --0\n", dueDatiEPrezzo("0")},
        Caso{"rispostaMenoPoiNumeroLungo", "1 50 1 2 70 - 32769\n", dueDatiEPrezzo("32769")},
        Caso{"rispostaSegnoPoiParola", "1 50 1 2 70 +x 9\n30\n", dueDatiEPrezzo("30", 2)},
        Caso{"prezzoIlleggibile", digitato(esempio, "trenta\n30"),
             testa + domande(0, 4) + domandaPrezzo + domandaPrezzo +
                 rapporto(modello(esempio, "30"))},
        // The end of input (Ctrl-D) ends the acquisition; the point whose x
        // was not read is not counted, and an unread price is 0.
        Caso{"fineAllaX", "1\n50\n1\n2\n70\n1\n\x04",
             testa + domande(0, 2) + domandaX(2) + domandaPrezzo + rapporto(modello(dueDati, "0"))},
        Caso{"fineAllaY", "1\n50\n1\n2\n70\n1\n3\n\x04",
             testa + domande(0, 2) + domandaX(2) + domandaY(2) + domandaPrezzo +
                 rapporto(modello(dueDati, "0"))},
        Caso{"fineAllaRisposta", "1\n50\n1\n2\n70\n\x04",
             testa + domande(0, 2) + domandaPrezzo + rapporto(modello(dueDati, "0"))},
        Caso{"fineAlPrezzo", "1\n50\n1\n2\n70\n0\n\x04",
             testa + domande(0, 2) + domandaPrezzo + rapporto(modello(dueDati, "0"))}),
    [](const auto& info) { return info.param.nome; });

TEST(Dialogo, PiuDiVentiPunti) {
  for (int n : {21, 25, 200}) {
    Punti punti;
    for (int i = 0; i < n; ++i)
      punti.push_back({std::to_string(i * 0.5), std::to_string(i * 7 % 13 + 0.25)});
    const Atteso a = modello(punti, "9");
    ASSERT_EQ(a.err, "");
    prova::Processo p(daPipe(digitato(punti, "9"), false));
    p.attendi(p.finito(), 10s);
    EXPECT_EQ(p.stato(), 1);
    EXPECT_EQ(p.stdoutTesto(), a.out + erroreGrafico) << n;
  }
}

}  // namespace
}  // namespace dialogo

namespace dialogo {
namespace {

// Evaluated in single precision the covariance would print as 13.333328.
TEST(Dialogo, TrePuntiInPrecisioneEstesa) {
  const Punti punti = {{"1", "50"}, {"2", "70"}, {"3", "90"}};
  prova::Processo p(daPipe(digitato(punti, "30"), false));
  p.attendi(p.finito(), 10s);
  EXPECT_EQ(p.stato(), 1);
  EXPECT_NE(p.stdoutTesto().find("varianza = 0.666667 covarianza = 13.333333num. dati = 3"),
            std::string::npos);
  EXPECT_EQ(p.stdoutTesto(), modello(punti, "30").out + erroreGrafico);
}

}  // namespace
}  // namespace dialogo
