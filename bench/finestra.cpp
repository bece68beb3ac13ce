// The window as a user waits for it. The release pareggio runs on a private
// Xvfb of 1920 x 1200 (scale 2) with the worked example on its standard
// input and its keys on a pseudo-terminal; a sample is the time from the key
// written to the terminal to the moment the chart is on the screen: after
// every X damage report on the screen, one row of the window is read back
// and compared with the chart pareggio-png draws from the same input, so
// the time stops at the first frame that shows the chart (late by at most
// one round trip to the server), never at the window's background. Every
// sample is a fresh run. Composing the picture alone is timed too.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <benchmark/benchmark.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "device/core/grafica.h"
#include "device/window/finestra_quadro.h"
#include "processo.h"
#include "riferimento.h"
#include "xvfb.h"

namespace {

using namespace pareggio;
using namespace std::chrono_literals;
using Orologio = std::chrono::steady_clock;

const std::string& ESEMPIO = prova::ESEMPIO_DIGITATO;
const std::string FINE_REPORT = "Premi un tasto per terminare\n";

// Both charts of the worked example as pareggio-png draws them, and the row
// where they differ most: the row the window is read back at.
struct Riferimento {
  prova::Immagine grafico[2];
  int riga = 0;
};

const Riferimento& riferimento() {
  static const Riferimento r = [] {
    Riferimento r;
    const auto& grafici = prova::graficiDellEsempio();
    r.grafico[0] = grafici[0];
    r.grafico[1] = grafici[1];
    int meglio = -1;
    for (int y = 0; y < r.grafico[0].altezza; ++y) {
      int diversi = 0;
      for (int x = 0; x < r.grafico[0].larghezza; ++x)
        diversi += !(r.grafico[0].at(x, y) == r.grafico[1].at(x, y));
      if (diversi > meglio) meglio = diversi, r.riga = y;
    }
    return r;
  }();
  return r;
}

// One server for the whole benchmark program, as a desktop stays up.
prova::Xvfb& server() {
  static prova::Xvfb x(1920, 1200);
  return x;
}

struct ChiudiDisplay {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
struct DistruggiImmagine {
  void operator()(XImage* i) const { XDestroyImage(i); }
};

// A connection that is told of every drawing on the screen: damage on the
// root window covers the windows inside it.
class Osservatore {
 public:
  explicit Osservatore(const std::string& display) : d_(XOpenDisplay(display.c_str())) {
    int errore = 0;
    if (!d_ || !XDamageQueryExtension(d_.get(), &evento_, &errore))
      throw std::runtime_error("no X server with the damage extension");
    danno_ = XDamageCreate(d_.get(), DefaultRootWindow(d_.get()), XDamageReportNonEmpty);
    XSync(d_.get(), False);
  }
  ~Osservatore() { XDamageDestroy(d_.get(), danno_); }
  Osservatore(const Osservatore&) = delete;
  Osservatore& operator=(const Osservatore&) = delete;

  // Drops every report so far.
  void azzera() {
    XDamageSubtract(d_.get(), danno_, None, None);
    XSync(d_.get(), False);
    while (XPending(d_.get())) {
      XEvent e;
      XNextEvent(d_.get(), &e);
    }
  }

  // Waits for the window titled "pareggio…" to show `grafico`; the moment it
  // was seen, or nullopt when it was not within the limit.
  std::optional<Orologio::time_point> attendi(const prova::Immagine& grafico, int riga,
                                              std::chrono::milliseconds limite) {
    const auto fine = Orologio::now() + limite;
    for (;;) {
      // A report, then the check: drawing after the subtraction reports again.
      XDamageSubtract(d_.get(), danno_, None, None);
      if (mostra(grafico, riga)) return Orologio::now();
      if (!attendiDanno(fine)) return std::nullopt;
    }
  }

 private:
  bool attendiDanno(Orologio::time_point fine) {
    for (;;) {
      while (XPending(d_.get())) {
        XEvent e;
        XNextEvent(d_.get(), &e);
        if (e.type == evento_ + XDamageNotify) {
          while (XPending(d_.get())) XNextEvent(d_.get(), &e);  // one check for a burst
          return true;
        }
      }
      const auto resto =
          std::chrono::duration_cast<std::chrono::milliseconds>(fine - Orologio::now());
      if (resto.count() <= 0) return false;
      pollfd p{ConnectionNumber(d_.get()), POLLIN, 0};
      ::poll(&p, 1, static_cast<int>(resto.count()) + 1);
    }
  }

  // The window of pareggio, found once per run.
  Window finestra() {
    if (finestra_ != None) {
      XWindowAttributes a;
      if (XGetWindowAttributes(d_.get(), finestra_, &a) && a.map_state == IsViewable)
        return finestra_;
    }
    finestra_ = None;
    Window radice, genitore, *figli = nullptr;
    unsigned n = 0;
    if (XQueryTree(d_.get(), DefaultRootWindow(d_.get()), &radice, &genitore, &figli, &n) &&
        figli) {
      for (unsigned i = 0; i < n && finestra_ == None; ++i) {
        char* nome = nullptr;
        XWindowAttributes a;
        if (XFetchName(d_.get(), figli[i], &nome) && nome) {
          if (std::string(nome).rfind("pareggio", 0) == 0 &&
              XGetWindowAttributes(d_.get(), figli[i], &a) && a.map_state == IsViewable)
            finestra_ = figli[i];
          XFree(nome);
        }
      }
      XFree(figli);
    }
    return finestra_;
  }

  // Does the window show `grafico` on `riga` (at its scale, centred)?
  bool mostra(const prova::Immagine& grafico, int riga) {
    const Window w = finestra();
    if (w == None) return false;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d_.get(), w, &a)) return false;
    const int k = std::min(a.width / grafico.larghezza, a.height / grafico.altezza);
    if (k < 1) return false;
    const int x0 = (a.width - grafico.larghezza * k) / 2;
    const int y = (a.height - grafico.altezza * k) / 2 + riga * k;
    const std::unique_ptr<XImage, DistruggiImmagine> img(XGetImage(
        d_.get(), w, x0, y, static_cast<unsigned>(grafico.larghezza * k), 1, AllPlanes, ZPixmap));
    if (!img) return false;
    for (int x = 0; x < grafico.larghezza; ++x) {
      const unsigned long p = XGetPixel(img.get(), x * k, 0);
      const prova::Rgb8 atteso = grafico.at(x, riga);
      if (((p >> 16) & 0xFF) != atteso.r || ((p >> 8) & 0xFF) != atteso.g || (p & 0xFF) != atteso.b)
        return false;
    }
    return true;
  }

  std::unique_ptr<Display, ChiudiDisplay> d_;
  int evento_ = 0;
  Damage danno_ = 0;
  Window finestra_ = None;
};

// One run of pareggio: the report done, the key for the first chart after
// `pausa`, then the key for the second. The two times, key to chart.
struct Tempi {
  double primo = -1, secondo = -1;
};

Tempi unaCorsa(const char* accelerazione, std::chrono::milliseconds pausa) {
  const auto& rif = riferimento();
  auto& x = server();
  Osservatore o(x.display());
  // The last run's window must be gone.
  for (auto fine = Orologio::now() + 5s; !x.finestre("pareggio").empty();) {
    if (Orologio::now() > fine) throw std::runtime_error("an earlier window is still open");
    std::this_thread::sleep_for(5ms);
  }
  prova::Opzioni op;
  op.argv = {prova::programma("pareggio")};
  op.stdinTesto = ESEMPIO;
  op.ambiente["DISPLAY"] = x.display();
  if (accelerazione) op.ambiente["SDL_FRAMEBUFFER_ACCELERATION"] = accelerazione;
  prova::Processo p(std::move(op));
  Tempi t;
  if (!p.attendi(p.inUscita(FINE_REPORT))) return t;
  std::this_thread::sleep_for(pausa);
  o.azzera();
  auto tasto = Orologio::now();
  p.scrivi(" ");
  auto visto = o.attendi(rif.grafico[0], rif.riga, 10s);
  if (!visto) return t;
  t.primo = std::chrono::duration<double>(*visto - tasto).count();
  std::this_thread::sleep_for(20ms);  // the frame is done
  o.azzera();
  tasto = Orologio::now();
  p.scrivi(" ");
  visto = o.attendi(rif.grafico[1], rif.riga, 10s);
  if (!visto) return t;
  t.secondo = std::chrono::duration<double>(*visto - tasto).count();
  p.scrivi(" ");
  if (!p.attendi(p.finito(), 10s) || p.stato() != 0) t.secondo = -1;
  return t;
}

void misura(benchmark::State& state, bool secondo, const char* accelerazione) {
  try {
    for (auto _ : state) {
      const Tempi t = unaCorsa(accelerazione, std::chrono::milliseconds(state.range(0)));
      const double s = secondo ? t.secondo : t.primo;
      if (s < 0) {
        state.SkipWithError("the chart did not appear");
        break;
      }
      state.SetIterationTime(s);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// The first chart after the report's key, SDL's loading and start included:
// pressed at once, and after a person's reaction time.
void BM_FinestraPrimoGrafico(benchmark::State& state) { misura(state, false, nullptr); }
// The second chart on the open window.
void BM_FinestraGraficoSuccessivo(benchmark::State& state) { misura(state, true, nullptr); }
// The alternative not taken: SDL's window surface backed by a GPU texture.
void BM_FinestraPrimoGraficoConTexture(benchmark::State& state) { misura(state, false, "1"); }

double minimo(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double massimo(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// Each repetition is one run; the aggregates are over the runs.
void perCorse(benchmark::internal::Benchmark* b, int corse) {
  b->UseManualTime()
      ->Iterations(1)
      ->Repetitions(corse)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", minimo)
      ->ComputeStatistics("max", massimo)
      ->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FinestraPrimoGrafico)->Arg(0)->Arg(250)->Apply([](auto* b) { perCorse(b, 30); });
BENCHMARK(BM_FinestraGraficoSuccessivo)->Arg(0)->Apply([](auto* b) { perCorse(b, 30); });
BENCHMARK(BM_FinestraPrimoGraficoConTexture)->Arg(0)->Apply([](auto* b) { perCorse(b, 10); });

// Composing alone, at scale 1, 2 and 3.
void BM_FinestraComponi(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> pixel(static_cast<std::size_t>(LARGHEZZA) * ALTEZZA);
  for (std::size_t i = 0; i < pixel.size(); ++i)
    pixel[i] = static_cast<std::uint8_t>(i % 7 == 0 ? 4 : 0);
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
