// The screen libraries on the real program: none of them is loaded by a run
// that shows nothing, each is loaded when its screen opens, and one that is
// missing leaves its screen to the next one instead of ending the run.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "processo.h"
#include "terminale_schermo.h"
#include "xvfb.h"

namespace {

using namespace std::chrono_literals;

const std::string ESEMPIO = "1\n50\n1\n2\n70\n1\n3\n90\n1\n4\n110\n0\n30\n";
const std::string ERRORE =
    "Errore grafico: Graphics hardware not detected\nPremi un qualsiasi tasto per continuare:";
const std::string VT100 = "\x1b[?1;2c";
const std::string DA1_SIXEL = "\x1b[?63;1;2;3;4;6;9;15;16;22;28;29c";
const char* const SCHERMO[] = {"libSDL2", "libX11", "libchafa", "libglib", "libsixel"};

// Where the stand-ins for missing libraries are.
std::string senzaLibrerie() { return prova::cartellaProve() + "/librerie_vuote"; }

// The dynamic loader reports each library it maps (linked or opened later)
// on stderr.
prova::Opzioni conRapportoDelCaricatore() {
  prova::Opzioni o;
  o.argv = {prova::programma("pareggio")};
  o.stdinTesto = ESEMPIO;
  o.senzaTerminale = true;
  o.ambiente["LD_DEBUG"] = "files";
  return o;
}

TEST(Librerie, SenzaSchermoNessunaLibreriaDelloSchermo) {
  prova::Processo p(conRapportoDelCaricatore());
  p.attendi(p.finito(), 20s);
  ASSERT_EQ(p.stato(), 1);
  EXPECT_TRUE(p.stdoutTesto().ends_with(ERRORE)) << p.stdoutTesto();
  const std::string& caricate = p.stderrTesto();
  ASSERT_NE(caricate.find("libc.so.6"), std::string::npos) << "no loader report:\n" << caricate;
  for (const char* l : SCHERMO) EXPECT_EQ(caricate.find(l), std::string::npos) << l;
}

// A display named but not there: SDL is loaded to find out, and the run
// ends as with no display.
TEST(Librerie, UnDisplayFaCaricareSdl) {
  prova::Opzioni o = conRapportoDelCaricatore();
  o.ambiente["DISPLAY"] = ":65001";
  prova::Processo p(std::move(o));
  p.attendi(p.finito(), 20s);
  ASSERT_EQ(p.stato(), 1);
  EXPECT_TRUE(p.stdoutTesto().ends_with(ERRORE)) << p.stdoutTesto();
  EXPECT_NE(p.stderrTesto().find("libSDL2-2.0.so.0"), std::string::npos);
  EXPECT_EQ(p.stderrTesto().find("libchafa"), std::string::npos);
}

// One run on a terminal that answers like a plain one (or as told), with
// the given stand-ins found before the real libraries.
class SulTerminale {
 public:
  explicit SulTerminale(std::map<std::string, std::string> ambiente,
                        const std::string& risposta = VT100) {
    prova::Opzioni o;
    o.argv = {prova::programma("pareggio")};
    o.stdinTesto = ESEMPIO;
    o.ambiente = std::move(ambiente);
    p_ = std::make_unique<prova::Processo>(std::move(o));
    if (!p_->attendi(p_->inUscita("Premi un tasto per terminare\n"))) return;
    p_->svuotaTerminale();
    p_->scrivi(" ");
    interrogato_ = p_->attendi(p_->alTerminale("\x1b[c"));
    p_->svuotaTerminale();
    if (interrogato_) p_->scrivi(risposta);
  }
  bool interrogato() const { return interrogato_; }
  // The first chart once written whole.
  std::string grafico() {
    if (!p_->attendi(p_->alTerminale("\x1b[24;1H", "\x1b[0m"))) ADD_FAILURE() << "no chart";
    return p_->prendiTerminale();
  }
  std::optional<int> finisci() {
    p_->scrivi("x");
    p_->attendi(prova::mai, 200ms);
    p_->scrivi("x");
    p_->attendi(p_->finito(), 10s);
    return p_->stato();
  }
  prova::Processo& processo() { return *p_; }

 private:
  std::unique_ptr<prova::Processo> p_;
  bool interrogato_ = false;
};

// With SDL missing, a display that works is as no display: the terminal.
TEST(Librerie, SenzaSdlIlTerminale) {
  prova::Xvfb x;
  SulTerminale t({{"DISPLAY", x.display()}, {"LD_LIBRARY_PATH", senzaLibrerie()}});
  ASSERT_TRUE(t.interrogato()) << "the terminal was never asked";
  EXPECT_TRUE(x.finestre("pareggio").empty()) << "a window opened without SDL";
  const std::string s = t.grafico();
  EXPECT_NE(s.find("Legenda:"), std::string::npos);
  EXPECT_EQ(t.finisci(), 0);
}

// With libsixel missing, a sixel terminal gets symbols, not a broken image.
TEST(Librerie, SenzaLibsixelISimboli) {
  SulTerminale t({{"LD_LIBRARY_PATH", senzaLibrerie()}}, DA1_SIXEL);
  ASSERT_TRUE(t.interrogato());
  const std::string s = t.grafico();
  EXPECT_EQ(s.find("\x1bP"), std::string::npos) << "sixel without libsixel";
  EXPECT_NE(schermo::interpreta(s, 80, 24).riga(1).find("Legenda:"), std::string::npos);
  EXPECT_EQ(t.finisci(), 0);
}

}  // namespace
