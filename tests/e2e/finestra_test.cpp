// The real program on a desktop: a private X server, the dialogue and key
// presses through a pseudo-terminal, the window read back pixel for pixel
// and compared with the charts pareggio-png draws from the same input.
#include <gtest/gtest.h>
#include <termios.h>

#include <csignal>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "dialogo_esecuzione.h"
#include "processo.h"
#include "riferimento.h"
#include "xvfb.h"

// Last, and its macros that clash with gtest's names taken back.
#include <X11/Xlib.h>
#undef None
#undef Bool
#undef Status

namespace {

using namespace std::chrono_literals;

const std::string& ESEMPIO = prova::ESEMPIO_DIGITATO;
const std::string FINE_REPORT = "Premi un tasto per terminare\n";

// A text property of a window as the server holds it: its type's name and
// its bytes; the type is empty when the property is not there.
struct Proprieta {
  std::string tipo, valore;
};

Proprieta proprieta(const std::string& display, prova::IdFinestra id, const char* nome) {
  std::unique_ptr<Display, int (*)(Display*)> d(XOpenDisplay(display.c_str()), XCloseDisplay);
  if (!d) return {};
  Atom tipo = 0;
  int formato = 0;
  unsigned long n = 0, resto = 0;
  unsigned char* dati = nullptr;
  if (XGetWindowProperty(d.get(), id, XInternAtom(d.get(), nome, 0), 0, 1024, False,
                         AnyPropertyType, &tipo, &formato, &n, &resto, &dati) != Success)
    return {};
  Proprieta p;
  if (tipo != 0) {
    char* t = XGetAtomName(d.get(), tipo);
    p.tipo = t;
    XFree(t);
  }
  if (dati) {
    p.valore.assign(reinterpret_cast<const char*>(dati), n);
    XFree(dati);
  }
  return p;
}

class FinestraE2e : public ::testing::Test {
 protected:
  // The program on a screen of w x h, its report done and waiting for the
  // report's key.
  void avvia(int w, int h, const std::string& ingresso = ESEMPIO) {
    xvfb_.emplace(w, h);
    prova::Opzioni o;
    o.argv = {prova::programma("pareggio")};
    o.stdinTesto = ingresso;
    o.ambiente["DISPLAY"] = xvfb_->display();
    p_.emplace(std::move(o));
    capo_.emplace(*p_);
    prima_ = p_->modoIniziale();
    ASSERT_TRUE(p_->attendi(p_->inUscita(FINE_REPORT))) << p_->stdoutTesto();
  }

  // The report's key on the terminal, then the window of the first chart.
  prova::IdFinestra primoGrafico() {
    p_->scrivi(" ");
    auto id = xvfb_->attendiFinestra("pareggio");
    if (!id) {
      ADD_FAILURE() << "no window";
      return 0;
    }
    return *id;
  }

  // The worked example on a screen of w x h up to its first chart, shown
  // whole at scale k in the window `id`.
  void finoAlPrimoGrafico(prova::IdFinestra& id, int w = 1024, int h = 768, int k = 1) {
    ASSERT_NO_FATAL_FAILURE(avvia(w, h));
    id = primoGrafico();
    ASSERT_NE(id, 0u);
    ASSERT_EQ(attendiGrafico(id, prova::graficiDellEsempio()[0], k), "");
  }

  // The program's end with `stato`, the terminal given back.
  void finisceCon(int stato) {
    p_->attendi(p_->finito());
    EXPECT_EQ(p_->stato(), stato);
    EXPECT_TRUE(terminaleRestituito());
  }

  // Waits (bounded) until the window shows the picture; "" once it does.
  std::string attendiGrafico(prova::IdFinestra id, const prova::Immagine& rif, int k) {
    return xvfb_->attendiCattura(
        id, [&](const prova::Immagine& img) { return prova::confrontaAScala(img, rif, k); });
  }

  // The terminal's mode as the program found it and as it left it.
  bool terminaleRestituito() const { return dialogo::stessoModo(capo_->modo(), prima_); }

  std::optional<prova::Xvfb> xvfb_;
  std::optional<prova::Processo> p_;
  std::optional<dialogo::AltroCapo> capo_;
  termios prima_{};
};

TEST_F(FinestraE2e, ScalaUnoIDueGraficiEsattiETreTasti) {
  prova::IdFinestra id = 0;
  ASSERT_NO_FATAL_FAILURE(finoAlPrimoGrafico(id));
  EXPECT_NE(xvfb_->titolo(id).find("pareggio"), std::string::npos);
  EXPECT_NE(xvfb_->titolo(id).find("grafico 1"), std::string::npos);

  // A key in the window turns to the second chart.
  ASSERT_TRUE(xvfb_->tasti(id, {"key", "space"}));
  EXPECT_EQ(attendiGrafico(id, prova::graficiDellEsempio()[1], 1), "");
  EXPECT_NE(xvfb_->titolo(id).find("grafico 2"), std::string::npos);

  // A key on the terminal ends it.
  p_->scrivi(" ");
  finisceCon(0);
  EXPECT_TRUE(xvfb_->finestre("pareggio").empty());
  EXPECT_TRUE(p_->stdoutTesto().ends_with(FINE_REPORT));
  EXPECT_EQ(p_->stderrTesto(), "");
}

TEST_F(FinestraE2e, ScalaDueSuUnoSchermoGrande) {
  prova::IdFinestra id = 0;
  ASSERT_NO_FATAL_FAILURE(finoAlPrimoGrafico(id, 1920, 1200, 2));
  p_->scrivi("x");
  EXPECT_EQ(attendiGrafico(id, prova::graficiDellEsempio()[1], 2), "");
  ASSERT_TRUE(xvfb_->tasti(id, {"key", "Return"}));
  p_->attendi(p_->finito());
  EXPECT_EQ(p_->stato(), 0);
  EXPECT_TRUE(xvfb_->finestre("pareggio").empty());
}

TEST_F(FinestraE2e, ChiudereLaFinestraTerminaSenzaAltriTasti) {
  prova::IdFinestra id = 0;
  ASSERT_NO_FATAL_FAILURE(finoAlPrimoGrafico(id));
  ASSERT_TRUE(xvfb_->chiudi(id));
  finisceCon(0);
  EXPECT_TRUE(xvfb_->finestre("pareggio").empty());
  EXPECT_TRUE(p_->stdoutTesto().ends_with(FINE_REPORT));
}

TEST_F(FinestraE2e, UnTastoTenutoContaUnaVolta) {
  prova::IdFinestra id = 0;
  ASSERT_NO_FATAL_FAILURE(finoAlPrimoGrafico(id));
  // Held for a second: the server repeats it from 660 ms on. Had a repeat
  // counted, the program would have ended before the key came up.
  ASSERT_TRUE(xvfb_->tasti(id, {"keydown", "a", "sleep", "1", "keyup", "a"}));
  EXPECT_EQ(attendiGrafico(id, prova::graficiDellEsempio()[1], 1), "");
  p_->attendi(prova::mai, 300ms);
  ASSERT_TRUE(p_->inCorso());
  ASSERT_TRUE(xvfb_->tasti(id, {"key", "b"}));
  p_->attendi(p_->finito());
  EXPECT_EQ(p_->stato(), 0);
}

// Window managers that read only WM_NAME get it in Latin-1 (the en dash as
// an ASCII hyphen); the others read the UTF-8 _NET_WM_NAME.
TEST_F(FinestraE2e, IlTitoloLeggibileDaOgniWindowManager) {
  const auto& r = prova::graficiDellEsempio();
  prova::IdFinestra id = 0;
  ASSERT_NO_FATAL_FAILURE(finoAlPrimoGrafico(id));
  for (const char* n : {"1", "2"}) {
    const auto legacy = proprieta(xvfb_->display(), id, "WM_NAME");
    const auto ewmh = proprieta(xvfb_->display(), id, "_NET_WM_NAME");
    EXPECT_EQ(legacy.tipo, "STRING");
    EXPECT_EQ(legacy.valore, std::string("pareggio - grafico ") + n);
    EXPECT_EQ(ewmh.tipo, "UTF8_STRING");
    EXPECT_EQ(ewmh.valore, std::string("pareggio \xe2\x80\x93 grafico ") + n);
    if (*n == '1') {
      p_->scrivi(" ");
      ASSERT_EQ(attendiGrafico(id, r[1], 1), "");
    }
  }
  p_->scrivi(" ");
  p_->attendi(p_->finito(), 10s);
  EXPECT_EQ(p_->stato(), 0);
}

// Another client destroys the window (xdotool windowclose, XDestroyWindow):
// the same as closing it, at either chart, with nothing on stderr.
class DistruttaDaFuori : public FinestraE2e, public ::testing::WithParamInterface<int> {};

TEST_P(DistruttaDaFuori, FiniscePulitaComeUnaChiusura) {
  const auto& r = prova::graficiDellEsempio();
  prova::IdFinestra id = 0;
  ASSERT_NO_FATAL_FAILURE(finoAlPrimoGrafico(id));
  if (GetParam() == 2) {
    p_->scrivi(" ");
    ASSERT_EQ(attendiGrafico(id, r[1], 1), "");
  }
  ASSERT_EQ(xvfb_->esegui({"xdotool", "windowclose", std::to_string(id)}), 0);
  p_->attendi(p_->finito(), 10s);
  EXPECT_EQ(p_->stato(), 0);
  EXPECT_EQ(p_->stderrTesto(), "");
  EXPECT_TRUE(p_->stdoutTesto().ends_with(FINE_REPORT));
  EXPECT_TRUE(xvfb_->finestre("pareggio").empty());
  EXPECT_TRUE(terminaleRestituito());
}

INSTANTIATE_TEST_SUITE_P(Grafici, DistruttaDaFuori, ::testing::Values(1, 2));

// The fault of a zero-height extent (every y at -1) strikes while the
// device is open: the window must be gone before the message is printed.
TEST_F(FinestraE2e, UnGuastoChiudeLaFinestraPrimaDelMessaggio) {
  avvia(1024, 768, "1\n-1\n1\n2\n-1\n0\n1\n");
  p_->scrivi(" ");
  ASSERT_TRUE(p_->attendi([this] {
    return p_->stderrTesto().find("Floating point error: ") != std::string::npos;
  })) << p_->stderrTesto();
  EXPECT_TRUE(xvfb_->finestre("pareggio").empty());
  finisceCon(1);
}

// Xlib ends the process itself when the server goes: nothing may hang, and
// the terminal is given back.
TEST_F(FinestraE2e, IlServerXCheSeNeVa) {
  prova::IdFinestra id = 0;
  ASSERT_NO_FATAL_FAILURE(finoAlPrimoGrafico(id));
  xvfb_->ferma();
  finisceCon(1);
}

// Ctrl-C with the window up ends the program by the signal (SDL must not
// turn it into a quiet close) and gives the terminal back.
TEST_F(FinestraE2e, CtrlCConLaFinestraAperta) {
  prova::IdFinestra id = 0;
  ASSERT_NO_FATAL_FAILURE(finoAlPrimoGrafico(id));
  p_->scrivi("\x03");
  finisceCon(128 + SIGINT);
}

}  // namespace
