// Once in a real terminal: xterm as a VT340 on a private X server, keys by
// xdotool, the screen compared with the charts the device draws.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "device/presentation/riduzione.h"
#include "esempio.h"
#include "processo.h"
#include "ridotto.h"
#include "terminale_schermo.h"
#include "xvfb.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

const std::string ESEMPIO = "1\n50\n1\n2\n70\n1\n3\n90\n1\n4\n110\n0\n30\n";

// The answers of esempi/venti_negativi.txt.
std::string ventiNegativi() {
  std::string s;
  for (std::size_t i = 0; i < esempio::VENTI.size(); ++i) {
    std::ostringstream riga;
    riga << esempio::VENTI[i].x << "\n"
         << esempio::VENTI[i].y << "\n"
         << (i + 1 < esempio::VENTI.size()) << "\n";
    s += riga.str();
  }
  return s + "40\n";
}
constexpr const char* TITOLO = "pareggio-vt340";

// xterm running the release pareggio on the worked example with no display
// (over ssh, the terminal is all it has), killed if still there when the
// test ends.
class Xterm {
 public:
  // opzioni: xterm's own, before the command; risposte: the dialogue's.
  Xterm(const std::string& display,
        std::vector<std::string> opzioni = {"-geometry", "100x40+0+0", "-fa", "DejaVu Sans Mono",
                                            "-fs", "11", "-xrm", "XTerm*allowWindowOps: true"},
        const std::string& risposte = ESEMPIO) {
    const std::string ingresso = dir_.percorso() + "/dialogo";
    std::ofstream(ingresso) << risposte;
    const std::string comando = "cd '" + prova::cartellaBin() +
                                "' && env -u DISPLAY ./pareggio < '" + ingresso + "'; echo $? > '" +
                                stato() + "'";
    std::vector<std::string> a = {"xterm", "-ti", "vt340", "-title", TITOLO};
    a.insert(a.end(), opzioni.begin(), opzioni.end());
    for (const char* c : {"-e", "sh", "-c"}) a.emplace_back(c);
    a.push_back(comando);
    std::vector<std::string> env = {"DISPLAY=" + display, "PATH=/usr/bin:/bin", "HOME=/tmp"};
    std::vector<char*> argv, envp;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    if (::posix_spawnp(&pid_, "xterm", nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  }
  ~Xterm() {
    if (pid_ > 0 && !finito(0ms)) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool avviato() const { return pid_ > 0; }
  bool finito(std::chrono::milliseconds limite) {
    return prova::attendi(
        [this] {
          if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
          return pid_ < 0;
        },
        limite);
  }
  // Waits until pareggio has ended, for an xterm that stays open after it
  // (-hold).
  bool programmaFinito(std::chrono::milliseconds limite) {
    return prova::attendi([this] { return std::ifstream(stato()).peek() != EOF; }, limite);
  }
  // pareggio's exit status once xterm has ended; -1 if it did not.
  int statoDelProgramma() {
    int codice = -1;
    std::ifstream(stato()) >> codice;
    return codice;
  }

 private:
  std::string stato() const { return dir_.percorso() + "/stato"; }

  prova::CartellaTemporanea dir_;
  pid_t pid_ = -1;
};

// How many pixels of the chart differ from the window at offset (ox, oy).
int diversiA(const prova::Immagine& w, const pareggio::Fotogramma& f, int ox, int oy, int passo) {
  if (ox + pareggio::LARGHEZZA > w.larghezza || oy + pareggio::ALTEZZA > w.altezza) return -1;
  int n = 0;
  for (int y = 0; y < pareggio::ALTEZZA; y += passo)
    for (int x = 0; x < pareggio::LARGHEZZA; x += passo) {
      const prova::Rgb8 v = w.at(ox + x, oy + y);
      n += !schermo::quasiUguale(pareggio::Rgb{v.r, v.g, v.b}, f.rgb(x, y));
    }
  return n;
}

// Waits until the window shows the chart at a small offset (xterm's inner
// border); the count of differing pixels there, or -1 if never shown.
int attendiGrafico(prova::Xvfb& x, prova::IdFinestra id, const pareggio::Fotogramma& f) {
  int diversi = -1;
  x.attendiCattura(
      id,
      [&](const prova::Immagine& w) -> std::string {
        for (int oy = 0; oy <= 12; ++oy)
          for (int ox = 0; ox <= 12; ++ox)
            if (diversiA(w, f, ox, oy, 7) == 0) {
              diversi = diversiA(w, f, ox, oy, 1);
              return "";
            }
        return "not shown";
      },
      15s);
  return diversi;
}

TEST(Xterm, Vt340MostraIGraficiAiPixel) {
  prova::Xvfb x(1024, 768);
  Xterm t(x.display());
  ASSERT_TRUE(t.avviato()) << "xterm did not start";
  const auto id = x.attendiFinestra(TITOLO, 15s);
  ASSERT_TRUE(id) << "no xterm window";
  // No display for the program itself, or it would open its own window: as
  // over ssh, the terminal is all it has. A key after the report starts the
  // charts.
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(x.tasti(*id, {"key", "space"}));
  for (int g = 1; g <= 2; ++g) {
    const pareggio::Fotogramma f = esempio::grafico(g);
    EXPECT_EQ(attendiGrafico(x, *id, f), 0) << "chart " << g;
    ASSERT_TRUE(x.tasti(*id, {"key", "space"}));
  }
  ASSERT_TRUE(t.finito(15s)) << "the program did not end";
  EXPECT_EQ(t.statoDelProgramma(), 0);
}

// At xterm's own sizes, with its default font (6 x 13 cells) and border
// (2 px each side): the picture found on the black screen is the chart,
// reduced to what fits above the last row, from its first row (nothing
// scrolled) to its legend's frame, in its colours within sixel's steps.
struct Dimensione {
  int colonne, righe;
};

void PrintTo(const Dimensione& d, std::ostream* o) { *o << d.colonne << "x" << d.righe; }

class XtermDimensioni : public testing::TestWithParam<Dimensione> {};

constexpr int BORDO = 2;

struct Trovata {
  int x = -1, y = -1, larghezza = 0, altezza = 0;
  int diversi = -1;
};

// The box of what is not black, and how it differs from the chart reduced to it.
Trovata cerca(const prova::Immagine& w, const pareggio::Fotogramma& f) {
  Trovata t;
  int x1 = -1, y1 = -1;
  for (int y = 0; y < w.altezza; ++y)
    for (int x = 0; x < w.larghezza; ++x)
      if (!(w.at(x, y) == prova::Rgb8{0, 0, 0})) {
        if (t.x < 0 || x < t.x) t.x = x;
        if (t.y < 0) t.y = y;
        x1 = std::max(x1, x);
        y1 = y;
      }
  if (t.x < 0) return t;
  t.larghezza = x1 - t.x + 1;
  t.altezza = y1 - t.y + 1;
  const pareggio::Immagine r = pareggio::immagineDaMostrare(f, t.larghezza, t.altezza);
  if (r.larghezza != t.larghezza || r.altezza != t.altezza) return t;
  t.diversi = 0;
  for (int y = 0; y < r.altezza; ++y)
    for (int x = 0; x < r.larghezza; ++x) {
      const prova::Rgb8 v = w.at(t.x + x, t.y + y);
      t.diversi += !schermo::quasiUguale(pareggio::Rgb{v.r, v.g, v.b}, r.colori[r.at(x, y)]);
    }
  return t;
}

// What the screenshot shows where the picture was found, read as a chart.
std::string difetti(const prova::Immagine& w, const Trovata& t, const pareggio::Fotogramma& f,
                    const std::vector<ridotto::Punto>& osservati) {
  const ridotto::Vista v{t.larghezza, t.altezza,
                         [&](int x, int y) {
                           const prova::Rgb8 p = w.at(t.x + x, t.y + y);
                           return pareggio::Rgb{p.r, p.g, p.b};
                         },
                         schermo::quasiUguale};
  return ridotto::difetti(v, f, osservati);
}

// Waits until the window shows the chart reduced whole; what was found last.
Trovata attendiRidotto(prova::Xvfb& x, prova::IdFinestra id, const pareggio::Fotogramma& f) {
  Trovata v;
  for (const auto fine = std::chrono::steady_clock::now() + 15s;
       std::chrono::steady_clock::now() < fine && v.diversi != 0;
       std::this_thread::sleep_for(100ms))
    if (const auto w = x.cattura(id)) v = cerca(*w, f);
  return v;
}

// The chart found whole at the top-left, above the last row, and what a
// person sees there read as the whole chart.
void controllaRidotto(prova::Xvfb& x, prova::IdFinestra id, const pareggio::Fotogramma& f,
                      const std::vector<ridotto::Punto>& osservati, const std::string& quale,
                      int righe, int cellaY) {
  const Trovata v = attendiRidotto(x, id, f);
  EXPECT_EQ(v.diversi, 0) << quale << " at " << v.x << "," << v.y << " " << v.larghezza << "x"
                          << v.altezza;
  EXPECT_EQ(v.x, BORDO) << quale;
  EXPECT_EQ(v.y, BORDO) << quale << ": its top is not at the top";
  EXPECT_LE(v.y + v.altezza, BORDO + (righe - 1) * cellaY) << quale << " reaches the last row";
  if (v.diversi != 0) return;
  const auto w = x.cattura(id);  // the chart stays until its key
  ASSERT_TRUE(w) << quale;
  EXPECT_EQ(difetti(*w, v, f, osservati), "") << quale;
}

TEST_P(XtermDimensioni, Vt340IlGraficoEntraIntero) {
  const auto [colonne, righe] = GetParam();
  prova::Xvfb x(1920, 1200);
  Xterm t(x.display(), {"-geometry", std::to_string(colonne) + "x" + std::to_string(righe) + "+0+0",
                        "-bg", "black", "-fg", "white"});
  ASSERT_TRUE(t.avviato()) << "xterm did not start";
  const auto id = x.attendiFinestra(TITOLO, 15s);
  ASSERT_TRUE(id) << "no xterm window";
  const auto geo = x.geometria(*id);
  ASSERT_TRUE(geo);
  const int cellaY = (geo->altezza - 2 * BORDO) / righe;
  ASSERT_EQ(cellaY, 13) << "not xterm's default font";
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(x.tasti(*id, {"key", "space"}));
  const pareggio::StatoRun s = esempio::stato();
  for (int g = 1; g <= 2; ++g) {
    const pareggio::Fotogramma f = esempio::grafico(g, s);
    const auto osservati = g == 1 ? ridotto::centri(s) : std::vector<ridotto::Punto>{};
    controllaRidotto(x, *id, f, osservati, "chart " + std::to_string(g), righe, cellaY);
    ASSERT_TRUE(x.tasti(*id, {"key", "space"}));
  }
  ASSERT_TRUE(t.finito(15s)) << "the program did not end";
  EXPECT_EQ(t.statoDelProgramma(), 0);
}

// The 20 points at 80 x 24, then the terminal made 60 x 18: the chart
// drawn again, smaller, and still whole.
TEST(XtermRidimensionato, Vt340VentiPuntiA80x24PoiA60x18) {
  prova::Xvfb x(1920, 1200);
  Xterm t(x.display(), {"-geometry", "80x24+0+0", "-bg", "black", "-fg", "white"}, ventiNegativi());
  ASSERT_TRUE(t.avviato()) << "xterm did not start";
  const auto id = x.attendiFinestra(TITOLO, 15s);
  ASSERT_TRUE(id) << "no xterm window";
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(x.tasti(*id, {"key", "space"}));
  const pareggio::StatoRun s = esempio::stato(esempio::VENTI, 40);
  const pareggio::Fotogramma f = esempio::grafico(1, s);
  controllaRidotto(x, *id, f, ridotto::centri(s), "80x24", 24, 13);
  ASSERT_EQ(x.esegui({"xdotool", "windowsize", "--usehints", std::to_string(*id), "60", "18"}), 0);
  controllaRidotto(x, *id, f, ridotto::centri(s), "60x18", 18, 13);
  ASSERT_TRUE(x.tasti(*id, {"key", "space"}));
  controllaRidotto(x, *id, esempio::grafico(2, s), {}, "60x18, chart 2", 18, 13);
  ASSERT_TRUE(x.tasti(*id, {"key", "space"}));
  ASSERT_TRUE(t.finito(15s)) << "the program did not end";
  EXPECT_EQ(t.statoDelProgramma(), 0);
}

// After the last chart the text screen is empty, and the report is in
// xterm's scrollback: printed with everything xterm holds (print-everything,
// bound to a key), the saved lines are the dialogue's, line by line, and the
// screen's own rows after them are blank.
TEST(Xterm, IlRapportoRestaNelloScorrimento) {
  constexpr int COLONNE = 150, RIGHE = 30;  // the report's longest line fits a row
  prova::Xvfb x(1920, 1200);
  const prova::CartellaTemporanea d;
  const std::string stampa = d.percorso() + "/stampa";
  Xterm t(x.display(),
          {"-hold", "-geometry", std::to_string(COLONNE) + "x" + std::to_string(RIGHE) + "+0+0",
           "-bg", "black", "-fg", "white", "-xrm", "XTerm*printerCommand: cat > '" + stampa + "'",
           "-xrm", "XTerm*printAttributes: 0", "-xrm",
           "XTerm*VT100.translations: #override <Key>F12: print-everything()"});
  ASSERT_TRUE(t.avviato()) << "xterm did not start";
  const auto id = x.attendiFinestra(TITOLO, 15s);
  ASSERT_TRUE(id) << "no xterm window";
  // The report on the screen, then each chart, before its key.
  EXPECT_EQ(x.attendiCattura(
                *id,
                [](const prova::Immagine& w) -> std::string {
                  for (const prova::Rgb8& p : w.pixel)
                    if (!(p == prova::Rgb8{0, 0, 0})) return "";
                  return "no report";
                },
                15s),
            "");
  ASSERT_TRUE(x.tasti(*id, {"key", "space"}));
  for (int g = 1; g <= 2; ++g) {
    const pareggio::Fotogramma f = esempio::grafico(g);
    const Trovata v = attendiRidotto(x, *id, f);
    EXPECT_EQ(v.diversi, 0) << "chart " << g;
    ASSERT_TRUE(x.tasti(*id, {"key", "space"}));
  }
  ASSERT_TRUE(t.programmaFinito(15s)) << "the program did not end";
  EXPECT_EQ(t.statoDelProgramma(), 0);
  // xterm may still be taking the last bytes: the screen shows nothing but
  // the cursor in its first cell before the scrollback is printed.
  EXPECT_EQ(x.attendiCattura(
                *id,
                [](const prova::Immagine& w) -> std::string {
                  constexpr int CELLA_X = 6, CELLA_Y = 13;  // xterm's default font
                  for (int y = 0; y < w.altezza; ++y)
                    for (int x = 0; x < w.larghezza; ++x)
                      if (!(w.at(x, y) == prova::Rgb8{0, 0, 0}) &&
                          (x >= BORDO + CELLA_X || y >= BORDO + CELLA_Y))
                        return "not empty at " + std::to_string(x) + "," + std::to_string(y);
                  return "";
                },
                15s),
            "");
  ASSERT_TRUE(x.tasti(*id, {"key", "F12"}));
  std::vector<std::string> righe;
  prova::attendi(
      [&] {
        righe.clear();
        std::ifstream in(stampa);
        for (std::string r; std::getline(in, r);)
          righe.push_back(r.substr(0, r.find_last_not_of(' ') + 1));
        return righe.size() >= static_cast<std::size_t>(RIGHE);
      },
      15s);
  ASSERT_GE(righe.size(), static_cast<std::size_t>(RIGHE)) << "nothing printed";
  const std::vector<std::string> schermo(righe.end() - RIGHE, righe.end());
  EXPECT_EQ(schermo, std::vector<std::string>(RIGHE, "")) << "the screen is not empty";
  std::vector<std::string> salvate(righe.begin(), righe.end() - RIGHE);
  while (!salvate.empty() && salvate.back().empty()) salvate.pop_back();
  std::vector<std::string> rapporto;
  std::ifstream in(std::string(PAREGGIO_SOURCE_DIR) + "/esempi/esempio.rapporto.txt");
  for (std::string r; std::getline(in, r);) rapporto.push_back(r);
  EXPECT_EQ(salvate, rapporto) << "the report is not in the scrollback";
}

INSTANTIATE_TEST_SUITE_P(Dimensioni, XtermDimensioni,
                         testing::Values(Dimensione{80, 24}, Dimensione{100, 30},
                                         Dimensione{132, 43}, Dimensione{200, 60}),
                         [](const auto& i) {
                           return std::to_string(i.param.colonne) + "x" +
                                  std::to_string(i.param.righe);
                         });

}  // namespace
