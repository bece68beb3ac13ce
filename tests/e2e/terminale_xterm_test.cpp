// Once in a real terminal: xterm as a VT340 on a private X server, keys by
// xdotool, the screen compared with the charts the device draws.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "esempio.h"
#include "../device/terminale_schermo.h"
#include "processo.h"
#include "xvfb.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

const std::string ESEMPIO = "1\n50\n1\n2\n70\n1\n3\n90\n1\n4\n110\n0\n30\n";
constexpr const char* TITOLO = "pareggio-vt340";

// xterm, killed if still there when the test ends.
class Xterm {
 public:
  Xterm(const std::string& display, const std::string& comando) {
    std::vector<std::string> a = {"xterm", "-ti", "vt340", "-geometry", "100x40+0+0",
                                  "-fa", "DejaVu Sans Mono", "-fs", "11", "-title", TITOLO,
                                  "-xrm", "XTerm*allowWindowOps: true", "-e", "sh", "-c", comando};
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
    return prova::attendi([this] {
      if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
      return pid_ < 0;
    }, limite);
  }

 private:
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
  x.attendiCattura(id, [&](const prova::Immagine& w) -> std::string {
    for (int oy = 0; oy <= 12; ++oy)
      for (int ox = 0; ox <= 12; ++ox)
        if (diversiA(w, f, ox, oy, 7) == 0) {
          diversi = diversiA(w, f, ox, oy, 1);
          return "";
        }
    return "not shown";
  }, 15s);
  return diversi;
}

TEST(Xterm, Vt340MostraIGraficiAiPixel) {
  prova::Xvfb x(1024, 768);
  prova::CartellaTemporanea dir;
  const std::string ingresso = dir.percorso() + "/dialogo";
  const std::string stato = dir.percorso() + "/stato";
  std::ofstream(ingresso) << ESEMPIO;
  Xterm t(x.display(), "cd '" + prova::cartellaBin() + "' && env -u DISPLAY ./pareggio < '" + ingresso +
                           "'; echo $? > '" + stato + "'");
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
  std::ifstream s(stato);
  int codice = -1;
  s >> codice;
  EXPECT_EQ(codice, 0);
}

}  // namespace
