// The scale is laid out before anything of it is drawn: every text takes
// the free place nearest to where it belongs, in order of need (the
// numbers at the axes' ends, the break-even point's coordinates, the axes'
// names, then the inner numbers, which give way when there is no room).
#include "charts/scala.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "charts/intero.h"
#include "charts/livelli.h"
#include "charts/mappa.h"
#include "charts/primitive.h"
#include "device/core/font8x8.h"
#include "device/core/grafica.h"
#include "device/presentation/colori.h"
#include "stats/estremi.h"

namespace pareggio {

namespace {

constexpr int TACCHE_MASSIME = 10;
constexpr std::int16_t COLORE_NUMERI = GRIGIO_SCURO;
constexpr std::int16_t COLORE_NOMI = COLORE_ASSI;
// Blank pixels kept between two texts, so that neither reads as part of
// the other.
constexpr int DISTACCO = 2;
// How far (|dx| + |dy| pixels) a text may move from where it belongs: a
// little, keeping its place; an inner number, a little more before it
// gives way; a name, along its axis; an end's number, out from under the
// legend.
constexpr int ACCANTO = 4;
constexpr int VICINO = 16;
constexpr int LUNGO_L_ASSE = 40;
constexpr int LONTANO = 250;
// A tick's mark reaches this far on each side of its axis.
constexpr int MEZZA_TACCA = 2;

using Casella = Ingombro;

struct Punto {
  int x, y;
};

int larghezza(const std::string& s) noexcept { return static_cast<int>(s.size()) * LATO_GLIFO; }

Casella casellaTesto(int x, int y, int w) noexcept { return {x, y, x + w - 1, y + LATO_GLIFO - 1}; }

bool siToccano(const Casella& a, const Casella& b, int distacco) noexcept {
  return a.sinistra <= b.destra + distacco && b.sinistra <= a.destra + distacco &&
         a.alto <= b.basso + distacco && b.alto <= a.basso + distacco;
}

// The room the picture has left for texts.
class Spazio {
 public:
  Spazio(std::span<const TestoScritto> scritti, std::span<const Ingombro> altri)
      : occupate_(altri.begin(), altri.end()) {
    occupate_.push_back(LEGENDA);
    for (const TestoScritto& t : scritti)
      occupate_.push_back(casellaTesto(t.x, t.y, larghezza(t.testo)));
  }

  bool libera(const Casella& c) const noexcept {
    if (c.sinistra < 0 || c.alto < 0 || c.destra > scrW || c.basso > scrH) return false;
    return std::none_of(occupate_.begin(), occupate_.end(),
                        [&](const Casella& o) { return siToccano(c, o, DISTACCO); });
  }

  void occupa(const Casella& c) { occupate_.push_back(c); }
  void liberaUltima() { occupate_.pop_back(); }

  // The free place for a text w pixels wide nearest to `da`, at most
  // `raggio` away (|dx| + |dy|), among those `ammessa` accepts; at equal
  // distance a vertical move comes before a horizontal one.
  template <class Ammessa>
  std::optional<Casella> cerca(Punto da, int w, int raggio, Ammessa ammessa) const {
    if (w > scrW + 1 || LATO_GLIFO > scrH + 1) return std::nullopt;
    for (int r = 0; r <= raggio; ++r)
      for (int adx = 0; adx <= r; ++adx) {
        const int ady = r - adx;
        for (const int sx : {1, -1}) {
          if (adx == 0 && sx < 0) continue;
          for (const int sy : {1, -1}) {
            if (ady == 0 && sy < 0) continue;
            const Casella c = casellaTesto(da.x + sx * adx, da.y + sy * ady, w);
            if (ammessa(c) && libera(c)) return c;
          }
        }
      }
    return std::nullopt;
  }

 private:
  std::vector<Casella> occupate_;
};

constexpr auto OVUNQUE = [](const Casella&) { return true; };

// One axis of the scale: its extent, lowest value first, and where its
// ticks stand.
struct Asse {
  bool orizzontale;
  Esteso da, a;
  int linea;        // the row (x axis) or column (y axis) of the ticks
  bool perOrigine;  // the other axis crosses it at 0: "O" marks that tick
};

int posizione(const Asse& asse, Esteso v) noexcept {
  return asse.orizzontale ? troncaInt16(xMappato(v)) : troncaInt16(yMappato(v));
}

struct Etichetta {
  Esteso valore;
  int posizione;
  std::string testo;
  bool estremo;  // the first or the last tick of the axis
};

std::vector<Etichetta> etichette(const Asse& asse, const Tacche& t, Scrittura forma) {
  std::vector<Etichetta> e;
  for (int i = 0; i < t.quante; ++i) {
    const std::int64_t k = t.primo + i;
    if (asse.perOrigine && k == 0) continue;
    const Esteso v = static_cast<Esteso>(k) * t.passo;
    e.push_back({v, posizione(asse, v), testoTacca(t, v, forma), i == 0 || i == t.quante - 1});
  }
  return e;
}

// Where a number belongs: below or left of its tick first, then on the
// other side of the axis.
std::array<Punto, 2> postiDelNumero(const Asse& asse, int p, int w) noexcept {
  if (asse.orizzontale)
    return {{{p - w / 2, asse.linea + 5}, {p - w / 2, asse.linea - 5 - LATO_GLIFO}}};
  return {{{asse.linea - 5 - w, p - LATO_GLIFO / 2}, {asse.linea + 5, p - LATO_GLIFO / 2}}};
}

// The numbers of adjacent ticks, each in its first place, leave each other
// room.
bool distanziate(const Asse& asse, std::vector<Etichetta> e) {
  std::sort(e.begin(), e.end(),
            [](const Etichetta& a, const Etichetta& b) { return a.posizione < b.posizione; });
  for (std::size_t i = 1; i < e.size(); ++i) {
    const int wa = larghezza(e[i - 1].testo), wb = larghezza(e[i].testo);
    const Punto a = postiDelNumero(asse, e[i - 1].posizione, wa)[0];
    const Punto b = postiDelNumero(asse, e[i].posizione, wb)[0];
    if (siToccano(casellaTesto(a.x, a.y, wa), casellaTesto(b.x, b.y, wb), DISTACCO)) return false;
  }
  return true;
}

// A number's place, with its tick's position within its extent along the
// axis, so that it still reads as that tick's.
std::optional<Casella> collocaNumero(const Spazio& s, const Asse& asse, const Etichetta& e,
                                     int raggio) {
  const int w = larghezza(e.testo);
  const int p = e.posizione;
  // Clear of the axis's line and its marks, and across from its tick.
  const int vicino = asse.linea - MEZZA_TACCA - DISTACCO,
            lontano = asse.linea + MEZZA_TACCA + DISTACCO;
  const auto allaTacca = [&](const Casella& c) {
    if (asse.orizzontale)
      return c.sinistra <= p && p <= c.destra && (c.basso < vicino || c.alto > lontano);
    return c.alto <= p && p <= c.basso && (c.destra < vicino || c.sinistra > lontano);
  };
  const auto posti = postiDelNumero(asse, p, w);
  for (const int r : {ACCANTO, raggio})
    for (const Punto& da : posti)
      if (auto c = s.cerca(da, w, r, allaTacca)) return c;
  return std::nullopt;
}

TestoDellaScala numero(const Asse& asse, const Etichetta& e, const Casella& c) {
  return {c.sinistra,
          c.alto,
          COLORE_NUMERI,
          e.testo,
          asse.orizzontale ? Ruolo::numeroX : Ruolo::numeroY,
          e.valore};
}

struct Scelta {
  Tacche tacche;
  std::vector<Etichetta> etichette;
};

// The step and form whose end numbers can all stand, those numbers placed:
// the natural step in full, then written shorter, then each wider step.
// When none can, the natural step with what of its ends finds room.
Scelta scegliPasso(Spazio& s, const Asse& asse, std::vector<TestoDellaScala>& testi) {
  const Tacche naturali = taccheTonde(asse.da, asse.a);
  Tacche t = naturali;
  while (t.quante >= 1) {
    for (const Scrittura forma : {Scrittura::piena, Scrittura::breve}) {
      std::vector<Etichetta> e = etichette(asse, t, forma);
      if (!distanziate(asse, e)) continue;
      Spazio prova = s;
      std::vector<TestoDellaScala> posati;
      bool stanno = true;
      for (const Etichetta& et : e) {
        if (!et.estremo) continue;
        const auto c = collocaNumero(prova, asse, et, LONTANO);
        if (!c) {
          stanno = false;
          break;
        }
        prova.occupa(*c);
        posati.push_back(numero(asse, et, *c));
      }
      if (!stanno) continue;
      s = std::move(prova);
      testi.insert(testi.end(), posati.begin(), posati.end());
      return {t, std::move(e)};
    }
    const Tacche piu = taccheAlPassoSeguente(t, asse.da, asse.a);
    if (piu.quante < 2) break;
    t = piu;
  }
  Scelta scelta{naturali, etichette(asse, naturali, Scrittura::piena)};
  for (const Etichetta& et : scelta.etichette)
    if (et.estremo)
      if (const auto c = collocaNumero(s, asse, et, LONTANO)) {
        s.occupa(*c);
        testi.push_back(numero(asse, et, *c));
      }
  return scelta;
}

void numeriInterni(Spazio& s, const Asse& asse, const Scelta& scelta,
                   std::vector<TestoDellaScala>& testi) {
  for (const Etichetta& et : scelta.etichette) {
    if (et.estremo) continue;
    if (const auto c = collocaNumero(s, asse, et, VICINO)) {
      s.occupa(*c);
      testi.push_back(numero(asse, et, *c));
    }
  }
}

// An axis's name near one of its two places, else on the row of one of
// them, else wherever there is room.
void nome(Spazio& s, const std::string& testo, Ruolo ruolo, std::array<Punto, 2> posti,
          std::vector<TestoDellaScala>& testi) {
  const int w = larghezza(testo);
  const auto sullaRiga = [&](const Casella& c) {
    return c.alto == posti[0].y || c.alto == posti[1].y;
  };
  std::optional<Casella> c;
  for (const Punto& da : posti)
    if (!c) c = s.cerca(da, w, LUNGO_L_ASSE, OVUNQUE);
  if (!c) c = s.cerca(posti[0], w, scrW + scrH, sullaRiga);
  if (!c) c = s.cerca(posti[0], w, scrW + scrH, OVUNQUE);
  if (!c) return;
  s.occupa(*c);
  testi.push_back({c->sinistra, c->alto, COLORE_NOMI, testo, ruolo});
}

std::string testoPareggio(const char* formato, const PuntoDiEquilibrio& p) {
  std::array<char, 128> b{};
  std::snprintf(b.data(), b.size(), formato, static_cast<double>(p.x), static_cast<double>(p.y));
  return b.data();
}

// "PEq (x, y)" at a corner of the marker, right of and below it first as
// the plain chart has it, else at the free place nearest to that one
// (pushed inside the picture when the point lies outside it). The marker
// itself stays uncovered. Written shorter when the report's digits cannot
// fit in the picture.
void annotaPareggio(Spazio& s, const PuntoDiEquilibrio& p, std::vector<TestoDellaScala>& testi) {
  const int px = xToScreen(p.x), py = yToScreen(p.y);
  s.occupa({px - 1, py - 1, px + 1, py + 1});
  std::optional<Casella> c;
  std::string testo;
  for (const char* formato : {"PEq (%.2f, %.2f)", "PEq (%.6g, %.6g)", "PEq (%.3g, %.3g)"}) {
    testo = testoPareggio(formato, p);
    const int w = larghezza(testo);
    constexpr int d = SCOSTAMENTO_ETICHETTA;
    const std::array<Punto, 4> angoli{{{px + d, py + d},
                                       {px - d - w, py + d},
                                       {px + d, py - d - LATO_GLIFO},
                                       {px - d - w, py - d - LATO_GLIFO}}};
    for (const Punto& a : angoli)
      if (!c) c = s.cerca(a, w, 0, OVUNQUE);
    const Punto dentro{std::clamp(px + d, 0, std::max(0, scrW + 1 - w)),
                       std::clamp(py + d, 0, std::max(0, scrH + 1 - LATO_GLIFO))};
    if (!c) c = s.cerca(dentro, w, scrW + scrH, OVUNQUE);
    if (c) break;
  }
  s.liberaUltima();
  if (!c) return;
  s.occupa(*c);
  testi.push_back({c->sinistra, c->alto, COLORE_PAREGGIO, testo, Ruolo::pareggio});
}

// A tick's mark, unless it would cross a text.
void segni(const Asse& asse, const Tacche& t, std::span<const TestoScritto> scritti,
           const std::vector<TestoDellaScala>& testi, std::vector<SegnoDellaScala>& out) {
  std::vector<Casella> caselle;
  for (const TestoScritto& s : scritti)
    caselle.push_back(casellaTesto(s.x, s.y, larghezza(s.testo)));
  for (const TestoDellaScala& s : testi)
    caselle.push_back(casellaTesto(s.x, s.y, larghezza(s.testo)));
  for (int i = 0; i < t.quante; ++i) {
    const int p = posizione(asse, static_cast<Esteso>(t.primo + i) * t.passo);
    const SegnoDellaScala g =
        asse.orizzontale
            ? SegnoDellaScala{p, asse.linea - MEZZA_TACCA, p, asse.linea + MEZZA_TACCA}
            : SegnoDellaScala{asse.linea - MEZZA_TACCA, p, asse.linea + MEZZA_TACCA, p};
    const Casella segno{g.x1, g.y1, g.x2, g.y2};
    if (std::none_of(caselle.begin(), caselle.end(),
                     [&](const Casella& c) { return siToccano(segno, c, 0); }))
      out.push_back(g);
  }
}

Tacche taccheCon(Esteso da, Esteso a, int mantissa, int esponente) noexcept {
  Tacche t;
  const Esteso passo = mantissa * std::pow(Esteso{10}, esponente);
  const Esteso primo = std::ceil(da / passo);
  const Esteso ultimo = std::floor(a / passo);
  if (!finito(primo) || !finito(ultimo) || ultimo < primo) return t;
  t.passo = passo;
  t.primo = static_cast<std::int64_t>(primo);
  t.quante = static_cast<int>(std::min(ultimo - primo + 1, Esteso{1e9}));
  t.esponente = esponente;
  t.mantissa = mantissa;
  return t;
}

// formato takes a long double, whatever Esteso is.
std::string stampa(const char* formato, int cifre, Esteso v) {
  std::array<char, 64> b{};
  std::snprintf(b.data(), b.size(), formato, cifre, static_cast<long double>(v));
  return b.data();
}

// The power of ten of v's leading digit (0 for 0).
int ordineDi(Esteso v) noexcept {
  return v == 0 ? 0 : static_cast<int>(std::floor(std::log10(assoluto(v))));
}

}  // namespace

Tacche taccheTonde(Esteso da, Esteso a) noexcept {
  const Esteso ampiezza = a - da;
  if (!(ampiezza > 0) || !finito(ampiezza)) return {};
  const int base = static_cast<int>(std::floor(std::log10(ampiezza))) - 2;
  for (int e = base; e <= base + 3; ++e)
    for (const int m : {1, 2, 5}) {
      const Tacche t = taccheCon(da, a, m, e);
      if (t.quante <= TACCHE_MASSIME) return t;
    }
  return {};
}

Tacche taccheAlPassoSeguente(const Tacche& t, Esteso da, Esteso a) noexcept {
  if (t.mantissa == 1) return taccheCon(da, a, 2, t.esponente);
  if (t.mantissa == 2) return taccheCon(da, a, 5, t.esponente);
  return taccheCon(da, a, 1, t.esponente + 1);
}

std::string testoTacca(const Tacche& t, Esteso valore, Scrittura forma) {
  const std::string fissa = stampa("%.*Lf", t.esponente < 0 ? -t.esponente : 0, valore);
  // The digits down to the step's own one.
  const int cifre = std::max(0, ordineDi(valore) - t.esponente);
  if (forma == Scrittura::piena)
    return t.esponente >= 6 || t.esponente <= -5 ? stampa("%.*Le", std::max(1, cifre), valore)
                                                 : fissa;
  const std::string e = stampa("%.*Le", cifre, valore);
  const auto ep = e.find('e');
  std::string breve = e.substr(0, ep + 1);
  if (e[ep + 1] == '-') breve += '-';
  const auto cifreEsponente = e.find_first_not_of('0', ep + 2);
  breve += cifreEsponente == std::string::npos ? "0" : e.substr(cifreEsponente);
  return breve.size() < fissa.size() ? breve : fissa;
}

Scala impaginaScala(std::span<const TestoScritto> scritti,
                    std::optional<PuntoDiEquilibrio> pareggio, std::span<const Ingombro> altri) {
  // The mapping's own extent, lowest value first also where it runs
  // backwards (a maximum never set stays below the minimum).
  const Esteso inizioX = minX > -1.0f ? Esteso{-1} : minX;
  const Esteso inizioY = minY > -1.0f ? Esteso{-1} : minY;
  // The ticks stand on an axis where the chart draws it, otherwise along
  // the plot's edge.
  const bool conAsseX = minY <= 0 && 0 <= maxY;
  const bool conAsseY = minX <= 0 && 0 <= maxX;
  const Asse x{true, std::min<Esteso>(inizioX, maxX), std::max<Esteso>(inizioX, maxX),
               conAsseX ? yToScreen(0) : scrH - MARGINE, conAsseX};
  const Asse y{false, std::min<Esteso>(inizioY, maxY), std::max<Esteso>(inizioY, maxY),
               conAsseY ? xToScreen(0) : MARGINE, conAsseY};

  Scala scala;
  Spazio spazio(scritti, altri);
  const Scelta sx = scegliPasso(spazio, x, scala.testi);
  const Scelta sy = scegliPasso(spazio, y, scala.testi);
  scala.x = sx.tacche;
  scala.y = sy.tacche;
  if (pareggio) annotaPareggio(spazio, *pareggio, scala.testi);
  // The x axis's name at its right end, above it or below its numbers; the
  // y axis's above the plot, beside the axis's top.
  const std::string nomeX = NOME_ASSE_X, nomeY = NOME_ASSE_Y;
  const int wx = larghezza(nomeX), wy = larghezza(nomeY);
  const int sopraIlPiano = MARGINE - 6 - LATO_GLIFO;
  nome(spazio, nomeX, Ruolo::nomeX,
       {{{scrW - 1 - wx, x.linea - 6 - LATO_GLIFO}, {scrW - 1 - wx, x.linea + 6 + LATO_GLIFO}}},
       scala.testi);
  nome(spazio, nomeY, Ruolo::nomeY,
       {{{y.linea + 6, sopraIlPiano}, {y.linea - 6 - wy, sopraIlPiano}}}, scala.testi);
  numeriInterni(spazio, x, sx, scala.testi);
  numeriInterni(spazio, y, sy, scala.testi);
  segni(x, sx.tacche, scritti, scala.testi, scala.segni);
  segni(y, sy.tacche, scritti, scala.testi, scala.segni);
  return scala;
}

void disegnaScala(std::optional<PuntoDiEquilibrio> pareggio, std::span<const Ingombro> altri) {
  const Scala scala = impaginaScala(testiScritti(), pareggio, altri);
  const std::int16_t salvato = getcolor();
  // Inside the picture, every coordinate is an int16.
  const auto i16 = [](int v) { return static_cast<std::int16_t>(v); };
  setcolor(COLORE_ASSI);
  for (const SegnoDellaScala& g : scala.segni) line(i16(g.x1), i16(g.y1), i16(g.x2), i16(g.y2));
  for (const TestoDellaScala& t : scala.testi) {
    setcolor(t.colore);
    outtextxy(i16(t.x), i16(t.y), t.testo.c_str());
  }
  setcolor(salvato);
}

}  // namespace pareggio
