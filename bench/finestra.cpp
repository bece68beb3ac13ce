// The window's speed: from nothing to the first chart on screen (SDL's
// start-up included), a later chart on an open window, and the composing of
// the picture at scale 1 and 2. Runs on $DISPLAY, or on a private Xvfb
// started here when there is none.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "device/window/finestra.h"
#include "device/window/finestra_quadro.h"
#include "device/core/grafica.h"
#include "device/core/vga16.h"

namespace {

using namespace pareggio;

// A private X server for the whole run when no display is given.
class ServerX {
 public:
  ServerX() {
    const char* d = std::getenv("DISPLAY");
    if (d && *d) {
      pronto_ = true;
      return;
    }
    int canale[2];
    if (::pipe2(canale, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      const int fd = ::dup(canale[1]);
      const int nulla = ::open("/dev/null", O_RDWR);
      ::dup2(nulla, 1);
      ::dup2(nulla, 2);
      const std::string numero = std::to_string(fd);
      ::execlp("Xvfb", "Xvfb", "-displayfd", numero.c_str(), "-screen", "0", "1920x1200x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(canale[1]);
    std::string letto;
    pollfd p{canale[0], POLLIN, 0};
    char buf[16];
    while (letto.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0) {
      const ssize_t n = ::read(canale[0], buf, sizeof buf);
      if (n <= 0) break;
      letto.append(buf, static_cast<std::size_t>(n));
    }
    ::close(canale[0]);
    if (letto.find('\n') == std::string::npos) return;
    std::string display(1, ':');
    display.append(letto, 0, letto.find('\n'));
    ::setenv("DISPLAY", display.c_str(), 1);
    pronto_ = true;
  }
  ~ServerX() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  bool pronto() const { return pronto_; }

 private:
  pid_t pid_ = -1;
  bool pronto_ = false;
};

ServerX& server() {
  static ServerX s;
  return s;
}

const Tavolozza& tavolozza = TAVOLOZZA_VGA16;

std::vector<std::uint8_t> quadro() {
  std::vector<std::uint8_t> p(static_cast<std::size_t>(LARGHEZZA) * ALTEZZA);
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(i % 7 == 0 ? 4 : 0);
  return p;
}

// From no SDL at all to the first picture put on the server (the window
// surface's update waits for the server), as after the report's key. Each
// sample is a fresh process, forked before SDL was ever started here: SDL
// starts once per run, and a second start in one process is much slower.
double primaVolta(const char* accelerazione) {
  int canale[2];
  if (::pipe(canale) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(canale[0]);
    // SDL's hint from the environment wins over the adapter's own choice.
    if (accelerazione) ::setenv("SDL_FRAMEBUFFER_ACCELERATION", accelerazione, 1);
    const auto pixel = quadro();
    const Fotogramma f{pixel, &tavolozza, 15, {}, "pareggio – grafico 1"};
    const auto inizio = std::chrono::steady_clock::now();
    auto finestra = apriFinestraSdl();
    double s = -1;
    if (finestra) {
      finestra->mostra(f);
      s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    }
    if (::write(canale[1], &s, sizeof s) != sizeof s) s = -1;
    ::_exit(0);  // no cleanup: the process ends here
  }
  ::close(canale[1]);
  double s = -1;
  if (pid < 0 || ::read(canale[0], &s, sizeof s) != sizeof s) s = -1;
  ::close(canale[0]);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  return s;
}

void primoGrafico(benchmark::State& state, const char* accelerazione) {
  if (!server().pronto()) {
    state.SkipWithError("no X server");
    return;
  }
  for (auto _ : state) {
    const double s = primaVolta(accelerazione);
    if (s < 0) {
      state.SkipWithError("no window");
      break;
    }
    state.SetIterationTime(s);
  }
}

void BM_FinestraPrimoGrafico(benchmark::State& state) { primoGrafico(state, nullptr); }
BENCHMARK(BM_FinestraPrimoGrafico)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The alternative not taken: SDL's window surface backed by a GPU texture.
void BM_FinestraPrimoGraficoConTexture(benchmark::State& state) { primoGrafico(state, "1"); }
BENCHMARK(BM_FinestraPrimoGraficoConTexture)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A later chart on the open window.
void BM_FinestraGraficoSuccessivo(benchmark::State& state) {
  if (!server().pronto()) {
    state.SkipWithError("no X server");
    return;
  }
  auto finestra = apriFinestraSdl();
  if (!finestra) {
    state.SkipWithError("no window");
    return;
  }
  auto pixel = quadro();
  const Fotogramma f{pixel, &tavolozza, 15, {}, "pareggio – grafico 2"};
  finestra->mostra(f);
  for (auto _ : state) finestra->mostra(f);
  state.counters["scala"] = finestra->scala();
}
BENCHMARK(BM_FinestraGraficoSuccessivo)->Unit(benchmark::kMillisecond);

// Composing alone, at scale 1 and 2.
void BM_FinestraComponi(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  const auto pixel = quadro();
  std::array<std::uint32_t, 16> colori{};
  for (std::uint32_t i = 0; i < 16; ++i) colori[i] = i * 0x111111u;
  std::vector<std::uint32_t> dest(static_cast<std::size_t>(LARGHEZZA * k) * ALTEZZA * k);
  for (auto _ : state) {
    componi(pixel, colori, 0, dest, LARGHEZZA * k, ALTEZZA * k, LARGHEZZA * k);
    benchmark::DoNotOptimize(dest.data());
  }
}
BENCHMARK(BM_FinestraComponi)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
