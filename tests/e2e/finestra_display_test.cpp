// Which screen the real program takes when the environment names odd
// displays: a video driver that shows nothing to a person is no display, a
// Wayland name that leads nowhere is passed over in silence. Each run has a
// live X server at hand, so a window would be possible if the choice were
// wrong; the outcome is the window, the terminal adapter, or with no
// terminal the error, and never a wait for a key that cannot come.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "processo.h"
#include "xvfb.h"

namespace {

using namespace std::chrono_literals;

const std::string ESEMPIO = "1\n50\n1\n2\n70\n1\n3\n90\n1\n4\n110\n0\n30\n";
const std::string FINE_REPORT = "Premi un tasto per terminare\n";
const std::string ERRORE =
    "Errore grafico: Graphics hardware not detected\nPremi un qualsiasi tasto per continuare:";

enum class Esito { finestra, terminale };

struct Caso {
  const char* nome;
  std::map<std::string, std::string> ambiente;  // DISPLAY: "X" for the live server
  Esito conTerminale;                           // what a run on a terminal shows
  bool finestraSenzaTerminale;                  // true: a window even with no terminal
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// Every case runs with no XDG_RUNTIME_DIR, where libwayland would complain.
const Caso CASI[] = {
    {"dummy", {{"DISPLAY", "X"}, {"SDL_VIDEODRIVER", "dummy"}}, Esito::terminale, false},
    {"offscreen", {{"DISPLAY", "X"}, {"SDL_VIDEODRIVER", "offscreen"}}, Esito::terminale, false},
    {"evdev", {{"DISPLAY", "X"}, {"SDL_VIDEODRIVER", "evdev"}}, Esito::terminale, false},
    {"dummyPoiOffscreen",
     {{"DISPLAY", "X"}, {"SDL_VIDEODRIVER", "dummy,offscreen"}},
     Esito::terminale,
     false},
    {"dummySenzaDisplay", {{"SDL_VIDEODRIVER", "dummy"}}, Esito::terminale, false},
    // A desktop driver among them is still taken.
    {"dummyPoiX11", {{"DISPLAY", "X"}, {"SDL_VIDEODRIVER", "dummy,X11"}}, Esito::finestra, true},
    {"waylandFintoEX11",
     {{"DISPLAY", "X"}, {"WAYLAND_DISPLAY", "pareggio-nessuno"}},
     Esito::finestra,
     true},
    {"waylandFintoPrimaDiX11",
     {{"DISPLAY", "X"},
      {"WAYLAND_DISPLAY", "pareggio-nessuno"},
      {"SDL_VIDEODRIVER", "wayland,x11"}},
     Esito::finestra,
     true},
    {"waylandFintoSenzaX11", {{"WAYLAND_DISPLAY", "pareggio-nessuno"}}, Esito::terminale, false},
    {"waylandFintoScelto",
     {{"WAYLAND_DISPLAY", "pareggio-nessuno"}, {"SDL_VIDEODRIVER", "wayland"}},
     Esito::terminale,
     false},
    {"waylandAssolutoFinto",
     {{"WAYLAND_DISPLAY", "/nonexistent/wayland-0"}},
     Esito::terminale,
     false},
};

class SceltaSchermo : public ::testing::TestWithParam<Caso> {
 protected:
  prova::Opzioni opzioni(bool terminale) {
    prova::Opzioni o;
    o.argv = {prova::programma("pareggio")};
    o.stdinTesto = ESEMPIO;
    o.senzaTerminale = !terminale;
    o.ambiente["XDG_RUNTIME_DIR"] = "";
    for (const auto& [k, v] : GetParam().ambiente)
      o.ambiente[k] = k == "DISPLAY" && v == "X" ? xvfb_.display() : v;
    return o;
  }
  prova::Xvfb xvfb_;
};

TEST_P(SceltaSchermo, SenzaTerminale) {
  prova::Processo p(opzioni(false));
  if (GetParam().finestraSenzaTerminale) {
    const auto id = xvfb_.attendiFinestra("pareggio");
    ASSERT_TRUE(id) << "no window";
    ASSERT_TRUE(xvfb_.tasti(*id, {"key", "space"}));
    ASSERT_TRUE(xvfb_.tasti(*id, {"key", "space"}));
    p.attendi(p.finito(), 10s);
    EXPECT_EQ(p.stato(), 0);
    EXPECT_TRUE(p.stdoutTesto().ends_with(FINE_REPORT));
  } else {
    p.attendi(p.finito(), 20s);
    EXPECT_EQ(p.stato(), 1) << "waits for a key that cannot come";
    EXPECT_TRUE(p.stdoutTesto().ends_with(ERRORE)) << p.stdoutTesto();
    EXPECT_TRUE(xvfb_.finestre("pareggio").empty());
  }
  EXPECT_EQ(p.stderrTesto(), "");
}

TEST_P(SceltaSchermo, SulTerminale) {
  prova::Processo p(opzioni(true));
  ASSERT_TRUE(p.attendi(p.inUscita(FINE_REPORT)));
  p.svuotaTerminale();
  p.scrivi(" ");
  if (GetParam().conTerminale == Esito::finestra) {
    ASSERT_TRUE(xvfb_.attendiFinestra("pareggio")) << "no window";
  } else {
    // The terminal adapter asks the terminal what it can show, on the
    // alternate screen, and no window is made.
    ASSERT_TRUE(p.attendi(p.alTerminale("\x1b[c"))) << "no terminal chart";
    EXPECT_NE(p.terminale().find("\x1b[?1049h"), std::string::npos);
    p.scrivi("\x1b[?1;2c");
    ASSERT_TRUE(p.attendi(p.alTerminale("\x1b[0m")));
    EXPECT_TRUE(xvfb_.finestre("pareggio").empty());
  }
  p.attendi(prova::mai, 100ms);
  p.scrivi(" ");
  p.attendi(prova::mai, 100ms);
  p.scrivi(" ");
  p.attendi(p.finito(), 10s);
  EXPECT_EQ(p.stato(), 0);
  EXPECT_EQ(p.stderrTesto(), "");
}

INSTANTIATE_TEST_SUITE_P(Ambienti, SceltaSchermo, ::testing::ValuesIn(CASI),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
