// An independent computation of the console transcript of one run, from the
// formulas of the break-even analysis: every formula evaluated in long
// double, rounded to float only where a variable is stored, and a stored
// value beyond the float range, 0/0 or x/0 ending the run with its fault.
#pragma once

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace dialogo {

using Punti = std::vector<std::pair<std::string, std::string>>;  // x, y as typed

inline std::string formato(const char* f, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, f);
  std::vsnprintf(buf, sizeof buf, f, ap);
  va_end(ap);
  return buf;
}

inline std::string domandaX(int i) {
  return formato("Inserisci la rilevazione numero %d relativa alla variabile indipendente x\n", i);
}
inline std::string domandaY(int i) {
  return formato("Inserisci la rilevazione numero %d relativa alla variabile dipendente y\n", i);
}
inline const std::string domandaAncora =
    "Ci sono altri dati da immettere? Digitare 1 se si, 0 altrimenti\n";
inline const std::string domandaPrezzo = "Inserire il prezzo di vendita\n";
inline const std::string attesaTasto = "Premi un tasto per terminare\n";
// What the chart phase prints when there is neither a display nor a terminal.
inline const std::string erroreGrafico =
    "Errore grafico: Graphics hardware not detected\nPremi un qualsiasi tasto per continuare:";

// The prompts of points first..last-1.
inline std::string domande(int primo, int ultimo) {
  std::string s;
  for (int i = primo; i < ultimo; ++i) s += domandaX(i) + domandaY(i) + domandaAncora;
  return s;
}

// The worked example: its points, and its transcript up to the report's key.
inline const Punti esempio = {{"1", "50"}, {"2", "70"}, {"3", "90"}, {"4", "110"}};
inline const std::string rapportoEsempio =
    "media su x = 2.500000 su y = 80.000000varianza = 1.250000 covarianza = 25.000000"
    "num. dati = 4P.Eq = (3.000000, 90.000000)Punto medio: (2.50,80.00)\n"
    "Retta di regressione (costi totali): y=80.00 + 20.00 (x- 2.50)\n"
    "Retta dei costi fissi: y= 30.00\n"
    "Retta dei ricavi totali: y=30 x\n"
    "Punto di equilibrio: (3.00,90.00)\n"
    "Premi un tasto per terminare\n";
inline const std::string trascrittoEsempio =
    "Acquisizione dati" + domande(0, 4) + domandaPrezzo + rapportoEsempio;

// The values the run stores, as far as it got: the points as read, the sums,
// the price, the statistics and the break-even point.
struct Valori {
  std::vector<std::pair<float, float>> punti;
  std::int16_t n = 0, prezzo = 0;
  float sx = 0, sy = 0, sxx = 0, sxy = 0, varx = 0, covarxy = 0, xEq = 0, yEq = 0;
};

struct Atteso {
  std::string out;  // stdout up to the report's key prompt, or up to the fault
  std::string err;  // the fault message, empty when there is none
  Valori valori;    // complete when err is empty
};

// The typed text: each point with the answer 1, the last with 0, the price.
inline std::string digitato(const Punti& punti, const std::string& prezzo) {
  std::string s;
  for (std::size_t i = 0; i < punti.size(); ++i)
    s += punti[i].first + "\n" + punti[i].second + "\n" + (i + 1 < punti.size() ? "1\n" : "0\n");
  return s + prezzo + "\n";
}

inline Atteso modello(const Punti& punti, const std::string& prezzoTesto) {
  using L = long double;
  struct Guasto {
    const char* nome;
  };
  Atteso a;
  auto float32 = [](L v) {
    // Round to nearest goes to infinity from FLT_MAX + half an ulp on.
    if (std::fabs(v) >= 0x1.ffffffp127L) throw Guasto{"Overflow"};
    return static_cast<float>(v);
  };
  // "%f" reads the nearest float; beyond the float range it is the fault.
  auto letto = [](const std::string& t) {
    const float v = std::strtof(t.c_str(), nullptr);
    if (std::isinf(v)) throw Guasto{"Overflow"};
    return v;
  };
  auto diviso = [](L num, L den) {
    if (den == 0) throw Guasto{num == 0 ? "Domain" : "Divide by 0"};
    return num / den;
  };
  try {
    Valori& v = a.valori;
    auto& [punti_, n, prezzo, sx, sy, sxx, sxy, varx, covarxy, xEq, yEq] = v;
    a.out = "Acquisizione dati";
    for (auto& [tx, ty] : punti) {
      a.out += domandaX(n);
      const float x = letto(tx);
      a.out += domandaY(n);
      const float y = letto(ty);
      a.out += domandaAncora;
      punti_.emplace_back(x, y);
      ++n;
      sx = float32(L(sx) + x);
      sy = float32(L(sy) + y);
      sxx = float32(L(x) * x + sxx);
      sxy = float32(L(x) * y + sxy);
    }
    a.out += domandaPrezzo;
    const long long intero = std::strtoll(prezzoTesto.c_str(), nullptr, 10);
    prezzo = static_cast<std::int16_t>(static_cast<std::uint16_t>(intero & 0xffff));

    // n·n is a 32-bit product: exact for every count an int16 holds.
    const L nl = n;
    varx = float32(diviso(sxx, nl) - diviso(L(sx) * sx, nl * nl));
    covarxy = float32(diviso(sxy, nl) - diviso(L(sx) * sy, nl * nl));
    const double mx = static_cast<double>(diviso(sx, nl));
    const double my = static_cast<double>(diviso(sy, nl));
    a.out += formato("media su x = %f su y = %f", mx, my);
    a.out += formato("varianza = %f covarianza = %f", double(varx), double(covarxy));
    a.out += formato("num. dati = %d", n);
    xEq = float32(diviso(L(sx) * covarxy - L(sy) * varx, (L(covarxy) - L(prezzo) * varx) * nl));
    yEq = float32(L(prezzo) * xEq);
    a.out += formato("P.Eq = (%f, %f)", double(xEq), double(yEq));
    a.out += formato("Punto medio: (%.2f,%.2f)\n", mx, my);
    const L pend = diviso(covarxy, varx);
    a.out += formato("Retta di regressione (costi totali): y=%.2f + %.2f (x- %.2f)\n", my,
                     double(pend), mx);
    const L interc = diviso(sy, nl) - diviso(pend * sx, nl);
    a.out += formato("Retta dei costi fissi: y= %.2f\n", double(interc));
    a.out += formato("Retta dei ricavi totali: y=%d x\n", prezzo);
    a.out += formato("Punto di equilibrio: (%.2f,%.2f)\n", double(xEq), double(yEq));
    a.out += attesaTasto;
  } catch (const Guasto& g) {
    a.err = formato("Floating point error: %s.\n", g.nome);
  }
  return a;
}

}  // namespace dialogo
