// Standard output that takes nothing or not all: closed, a full device
// (/dev/full), a small file system that fills up, a pipe nobody reads.
// Every write that fails makes the run a failure: it still ends, neither
// hanging nor looping, says once on standard error that the output was
// lost, and ends with status 1, whatever status it was ending with; the
// bytes that could be written are the dialogue's, unchanged. A closed pipe
// keeps its signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "dialogo_esecuzione.h"
#include "dialogo_modello.h"
#include "processo.h"

namespace {

using namespace std::chrono_literals;
using namespace dialogo;

const std::string esempioDigitato = digitato(esempio, "30");
const std::string conGuasto = "1\n50\n0\n30\n";
const std::string perdita = ": errore di scrittura sullo standard output\n";
const std::string dominio = "Floating point error: Domain.\n";

struct Caso {
  std::string nome;
  std::string programma;    // pareggio or pareggio-png, which writes into a folder
  std::string redirezione;  // applied to the program by the shell
  std::string digitato;
  std::string err;
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

prova::Opzioni con(const Caso& c, const std::string& cartella) {
  prova::Opzioni o;
  o.argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" " + c.redirezione, prova::programma(c.programma)};
  if (c.programma == "pareggio-png") o.argv.push_back(cartella);
  return o;
}

class UscitaRifiutata : public testing::TestWithParam<Caso> {};

// Values piped in and no terminal: nothing waits for a key.
TEST_P(UscitaRifiutata, SenzaTerminale) {
  const Caso& c = GetParam();
  const prova::CartellaTemporanea cartella;
  prova::Opzioni o = con(c, cartella.percorso());
  o.stdinTesto = c.digitato;
  o.senzaTerminale = true;
  prova::Processo p(std::move(o));
  p.attendi(p.finito(), 10s);
  EXPECT_EQ(p.stato(), 1);
  EXPECT_EQ(p.stderrTesto(), c.err);
  // The pictures are not lost with the report (but for a document that
  // failed on the same stream: then nothing is replaced).
  if (c.programma == "pareggio-png" && c.digitato == esempioDigitato &&
      c.redirezione.find("--json") == std::string::npos) {
    EXPECT_TRUE(std::filesystem::exists(cartella.percorso() + "/grafico2.png"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ostile, UscitaRifiutata,
    testing::Values(
        Caso{"chiusa", "pareggio", ">&-", esempioDigitato, "pareggio" + perdita},
        Caso{"discoPieno", "pareggio", ">/dev/full", esempioDigitato, "pareggio" + perdita},
        Caso{"chiusaConGuasto", "pareggio", ">&-", conGuasto, "pareggio" + perdita + dominio},
        Caso{"discoPienoConGuasto", "pareggio", ">/dev/full", conGuasto,
             "pareggio" + perdita + dominio},
        Caso{"pngChiusa", "pareggio-png", ">&-", esempioDigitato, "pareggio-png" + perdita},
        Caso{"pngDiscoPieno", "pareggio-png", ">/dev/full", esempioDigitato,
             "pareggio-png" + perdita},
        Caso{"pngDiscoPienoConGuasto", "pareggio-png", ">/dev/full", conGuasto,
             "pareggio-png" + perdita + dominio},
        // The document written after the report on the same full stream:
        // one message for the one loss.
        Caso{"pngJsonSulloStandardOutputPieno", "pareggio-png", "--json - >/dev/full",
             esempioDigitato,
             "pareggio-png: lo standard output: spazio esaurito sul dispositivo\n"},
        Caso{"pngJsonSuDevStdoutPieno", "pareggio-png", "--json /dev/stdout >/dev/full",
             esempioDigitato, "pareggio-png: /dev/stdout: spazio esaurito sul dispositivo\n"}),
    [](const auto& info) { return info.param.nome; });

// Typed on the terminal, with the key waits and the charts in the terminal:
// the keys still end it, the terminal is given back, and a run that would
// have ended with 0 ends with 1.
class UscitaRifiutataSulTerminale : public testing::TestWithParam<const char*> {};

TEST_P(UscitaRifiutataSulTerminale, FinisceConUno) {
  prova::Opzioni o;
  o.argv = {"/bin/sh", "-c", std::string("exec \"$0\" ") + GetParam(),
            prova::programma("pareggio")};
  o.ambiente["TERM"] = "xterm-256color";
  prova::Processo p(std::move(o));
  const AltroCapo terminale(p);
  const termios prima = p.modoIniziale();
  p.scrivi(esempioDigitato);
  const auto stato = finisci(p);
  ASSERT_TRUE(stato) << "did not end";
  EXPECT_EQ(*stato, 1);
  EXPECT_EQ(p.stderrTesto(), "pareggio" + perdita);
  EXPECT_TRUE(stessoModo(terminale.modo(), prima));
}

INSTANTIATE_TEST_SUITE_P(Ostile, UscitaRifiutataSulTerminale, testing::Values(">&-", ">/dev/full"),
                         [](const auto& info) {
                           return std::string(info.param) == ">&-" ? "chiusa" : "discoPieno";
                         });

// A dialogue whose transcript is several times 8 KB.
std::string moltiPunti() {
  Punti punti;
  for (int i = 0; i < 300; ++i)
    punti.push_back({std::to_string(i % 50 + 1), std::to_string(3 * i + 7)});
  return digitato(punti, "30");
}

// A file system of 8 KB, mounted for the test and gone with it.
class PiccoloDisco {
 public:
  PiccoloDisco() {
    if (::mount("pareggio-prova", cartella_.percorso().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                "size=8k,mode=0700") == 0)
      montato_ = true;
  }
  ~PiccoloDisco() {
    if (montato_) ::umount2(cartella_.percorso().c_str(), MNT_DETACH);
  }
  PiccoloDisco(const PiccoloDisco&) = delete;
  PiccoloDisco& operator=(const PiccoloDisco&) = delete;
  bool montato() const { return montato_; }
  std::string file(const char* nome) const { return cartella_.percorso() + "/" + nome; }

 private:
  prova::CartellaTemporanea cartella_;
  bool montato_ = false;
};

std::string contenuto(const std::string& percorso) {
  std::ifstream in(percorso, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DiscoCheSiRiempie : public testing::TestWithParam<const char*> {};

// The report is cut where the disk filled up: what is there is the start of
// the whole transcript, and the run says it lost the rest.
TEST_P(DiscoCheSiRiempie, IlRapportoTroncatoEUnErrore) {
  const std::string programma = GetParam();
  const PiccoloDisco disco;
  if (!disco.montato()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  const prova::CartellaTemporanea cartella;
  std::vector<std::string> argv = {prova::programma(programma)};
  if (programma == "pareggio-png") argv.push_back(cartella.percorso());
  const std::string testo = moltiPunti();
  const prova::Esito intero = prova::esegui(argv, testo);
  ASSERT_GT(intero.out.size(), 16'384u);

  const std::string file = disco.file("rapporto");
  std::vector<std::string> sh = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >" + file};
  sh.insert(sh.end(), argv.begin(), argv.end());
  const prova::Esito tagliato = prova::esegui(sh, testo);
  EXPECT_EQ(tagliato.stato, 1);
  EXPECT_EQ(tagliato.err, intero.err + programma + perdita);
  const std::string scritto = contenuto(file);
  EXPECT_GT(scritto.size(), 0u);
  EXPECT_LT(scritto.size(), intero.out.size());
  EXPECT_TRUE(intero.out.starts_with(scritto))
      << "what was written is not the start of the transcript";
}

INSTANTIATE_TEST_SUITE_P(Ostile, DiscoCheSiRiempie, testing::Values("pareggio", "pareggio-png"),
                         [](const auto& info) {
                           return std::string(info.param) == "pareggio" ? "pareggio" : "png";
                         });

// A pipe whose reader has gone: SIGPIPE ends the run, as for any program,
// and nothing is said.
TEST(TuboChiuso, FiniscePerSigpipe) {
  for (const char* programma : {"pareggio", "pareggio-png"}) {
    const prova::CartellaTemporanea cartella;
    const std::string ingresso = cartella.percorso() + "/dialogo";
    std::ofstream(ingresso, std::ios::binary) << esempioDigitato;
    const std::string errori = cartella.percorso() + "/errori";
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    ::close(tubo[0]);
    const std::string percorso = prova::programma(programma);
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
      ::setsid();
      const int in = ::open(ingresso.c_str(), O_RDONLY);
      const int err = ::open(errori.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (in < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(tubo[1], 1) < 0 || ::dup2(err, 2) < 0)
        ::_exit(127);
      // The default disposition, whatever the test runner chose for itself.
      ::signal(SIGPIPE, SIG_DFL);
      const char* dove =
          std::string(programma) == "pareggio" ? nullptr : cartella.percorso().c_str();
      ::execl(percorso.c_str(), percorso.c_str(), dove, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(tubo[1]);
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFSIGNALED(stato)) << programma << " exited with " << WEXITSTATUS(stato);
    EXPECT_EQ(WTERMSIG(stato), SIGPIPE) << programma;
    EXPECT_EQ(contenuto(errori), "") << programma;
  }
}

}  // namespace
