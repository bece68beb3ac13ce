// The JSON document, written field by field in the documented order. Each
// number and string is formatted by nlohmann::json, one scalar at a time (a
// double by the shortest-digits conversion its serializer itself calls, with
// no serializer set up for each of up to 65 534 coordinates); the arrays and
// objects are written here as text, so that no container of that library is
// ever built: its containers allocate while they are destroyed, which out of
// memory would end the program in std::terminate instead of its message.
#include "json/json.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pareggio {

namespace {

using Json = nlohmann::json;

// Reasons are stored as views, which works for these because literals last as long as the program.
constexpr std::string_view nonFinito = "valore non finito";
constexpr std::string_view nessunaQuantita = "la quantità non è definita";

// The document as it is written, and the reasons of its nulls.
class Documento {
 public:
  // The next field of the object being written; `primo` for its first.
  void campo(std::string_view nome, bool primo = false) {
    // Each object must pass `primo` for its first field and for no other: a wrong flag gives a
    // leading comma or a missing one, and the text is no longer JSON.
    if (!primo) testo_ += ',';
    stringa(nome);
    testo_ += ':';
  }
  // dump adds the quotes and escapes, and throws if the string is not valid UTF-8.
  void stringa(std::string_view s) { testo_ += Json(s).dump(); }
  void intero(long v) { testo_ += Json(v).dump(); }
  // Writes a bare null with no entry among the reasons; annotaNullo is the one that records why.
  void nullo() { testo_ += "null"; }
  void logico(bool v) { testo_ += v ? "true" : "false"; }
  void apri(char c) { testo_ += c; }
  void chiudi(char c) { testo_ += c; }
  // For array elements, where the caller places the commas; fields get theirs from campo.
  void separa() { testo_ += ','; }

  // A float as stored: widened to double, which is exact. The pointer is
  // formed only for a null: a run may hold 32767 points.
  template <typename Puntatore>
  void numero(float v, Puntatore puntatore) {
    // The callable is not run on this path, so a finite coordinate costs no string.
    if (std::isfinite(v)) return doppio(static_cast<double>(v));
    annotaNullo(puntatore(), nonFinito);
  }
  void numero(const Misura& m, const std::string& puntatore) {
    if (m.valore && std::isfinite(*m.valore)) return doppio(*m.valore);
    // A missing value gives its own reason if it has one; a value that is present but infinite or
    // NaN normally has none and gets the general one.
    annotaNullo(puntatore, m.motivo.empty() ? nonFinito : m.motivo);
  }
  void numero(double v, const std::string& puntatore) {
    if (std::isfinite(v)) return doppio(v);
    annotaNullo(puntatore, nonFinito);
  }
  void annotaNullo(std::string puntatore, std::string_view motivo) {
    // The null and its reason are recorded together, so the closing list follows the order of the
    // document.
    nullo();
    nulli_.emplace_back(std::move(puntatore), motivo);
  }
  void nulli() {
    // Writes the reasons as an object keyed by JSON Pointer, for example "/punti/0/1": "valore non
    // finito". It lists what has been noted so far, so it has to come after all the fields that
    // may be null.
    apri('{');
    for (std::size_t i = 0; i < nulli_.size(); ++i) {
      campo(nulli_[i].first, i == 0);
      stringa(nulli_[i].second);
    }
    chiudi('}');
  }
  // Callable only on an expiring document: it moves the text out instead of copying it, and
  // nothing may be written afterwards.
  std::string testo() && { return std::move(testo_); }

 private:
  // Expects a finite value, which each numero overload checks first, since JSON has no form for
  // NaN or infinity. The conversion writes no terminator, hence the length taken from the returned
  // end. A whole number keeps its decimal part: 3 is written 3.0.
  void doppio(double v) {
    std::array<char, 64> cifre{};
    char* fine = nlohmann::detail::to_chars(cifre.data(), cifre.data() + cifre.size(), v);
    testo_.append(cifre.data(), static_cast<std::size_t>(fine - cifre.data()));
  }
  std::string testo_;
  // The pointer is owned but the reason is only a view: its characters must stay alive until nulli
  // has run. Reasons taken from the analysis rely on the caller's objects outliving the document.
  std::vector<std::pair<std::string, std::string_view>> nulli_;
};

const char* nomeForma(Forma f) {
  switch (f) {
    case Forma::limitato: return "limitato";
    case Forma::rettaMenoIntervallo: return "retta_meno_intervallo";
    case Forma::rettaIntera: return "retta_intera";
    case Forma::assente: return "assente";
  }
  // Reached only by a value that is none of the enumerators.
  return "assente";
}

// The shape, ends and reason of an interval, as fields of the object being
// written (the first of them after `primo`).
void forma(Documento& doc, const IntervalloPareggio& i, const std::string& radice, bool primo) {
  doc.campo("forma", primo);
  doc.stringa(nomeForma(i.forma));
  doc.campo("estremi");
  // Only these two shapes have ends to write. The others get null without an entry in "nulli",
  // since the reason, if there is one, stands beside it in "motivo".
  if (i.forma == Forma::limitato || i.forma == Forma::rettaMenoIntervallo) {
    doc.apri('[');
    // The last part of the pointer is the position in the array: 0 for the lower end, 1 for the
    // upper.
    doc.numero(i.inferiore, radice + "/estremi/0");
    doc.separa();
    doc.numero(i.superiore, radice + "/estremi/1");
    doc.chiudi(']');
  } else {
    doc.nullo();
  }
  doc.campo("motivo");
  if (i.motivo.empty()) doc.nullo();
  else doc.stringa(i.motivo);
}

void intervallo(Documento& doc, const IntervalloPareggio& i) {
  // The absolute path of this object in the document. It has to match the field under which the
  // caller writes it, or the reasons would point elsewhere.
  const std::string radice = "/analisi/intervallo_pareggio";
  doc.apri('{');
  doc.campo("livello", true);
  doc.numero(i.livello, radice + "/livello");
  doc.campo("quantile_t");
  doc.numero(i.quantileT, radice + "/quantile_t");
  // Not the first field here, because the level and the quantile come before it; soloForma, which
  // has neither, passes true.
  forma(doc, i, radice, false);
  doc.chiudi('}');
}

// An interval of the cost-volume-profit measures: at the analysis' level.
void soloForma(Documento& doc, const IntervalloPareggio& i, const std::string& radice) {
  doc.apri('{');
  forma(doc, i, radice, true);
  doc.chiudi('}');
}

// A value and its two ends, each able to be null on its own: with the root "/cvu/margine_unitario"
// a missing lower end is noted as "/cvu/margine_unitario/inferiore".
void conIntervallo(Documento& doc, const ConIntervallo& c, const std::string& radice) {
  doc.apri('{');
  doc.campo("valore", true);
  doc.numero(c.valore, radice + "/valore");
  doc.campo("inferiore");
  doc.numero(c.inferiore, radice + "/inferiore");
  doc.campo("superiore");
  doc.numero(c.superiore, radice + "/superiore");
  doc.chiudi('}');
}

void quantita(Documento& doc, const QuantitaStimata& q, const std::string& radice) {
  doc.apri('{');
  doc.campo("valore", true);
  doc.numero(q.valore, radice + "/valore");
  doc.campo("nel_campo_osservato");
  // Three outcomes: true, false, or null with a reason when the flag is not set. Testing the
  // optional itself keeps false apart from absent.
  if (q.nelCampoOsservato) doc.logico(*q.nelCampoOsservato);
  else doc.annotaNullo(radice + "/nel_campo_osservato", nessunaQuantita);
  doc.campo("distanza_denominatore");
  doc.numero(q.distanzaDenominatore, radice + "/distanza_denominatore");
  doc.campo("intervallo");
  soloForma(doc, q.intervallo, radice + "/intervallo");
  doc.chiudi('}');
}

// Here `radice` must already end in a slash, unlike in quantita and conIntervallo, which add their
// own: "/cvu/volume/" gives "/cvu/volume/utile".
void volume(Documento& doc, const AlVolume& v, const std::string& radice) {
  doc.apri('{');
  doc.campo("volume", true);
  doc.numero(v.volume, radice + "volume");
  doc.campo("nel_campo_osservato");
  doc.logico(v.nelCampoOsservato);
  doc.campo("utile");
  conIntervallo(doc, v.utile, radice + "utile");
  doc.campo("margine_di_sicurezza");
  doc.numero(v.margineDiSicurezza, radice + "margine_di_sicurezza");
  doc.campo("rapporto_di_sicurezza");
  doc.numero(v.rapportoDiSicurezza, radice + "rapporto_di_sicurezza");
  doc.campo("leva_operativa");
  doc.numero(v.levaOperativa, radice + "leva_operativa");
  doc.campo("prezzo_di_pareggio");
  conIntervallo(doc, v.prezzoDiPareggio, radice + "prezzo_di_pareggio");
  doc.chiudi('}');
}

void cvu(Documento& doc, const AnalisiCvu& c) {
  // Ends in a slash, so field names are appended directly; the helpers that put a slash before
  // their own names get the path without a final one.
  const std::string radice = "/cvu/";
  doc.apri('{');
  doc.campo("margine_unitario", true);
  conIntervallo(doc, c.margineUnitario, radice + "margine_unitario");
  doc.campo("rapporto_di_margine");
  doc.numero(c.rapportoDiMargine, radice + "rapporto_di_margine");
  doc.campo("pareggio");
  quantita(doc, c.pareggio, radice + "pareggio");
  doc.campo("ricavo_di_pareggio");
  doc.apri('{');
  doc.campo("valore", true);
  doc.numero(c.ricavoDiPareggio, radice + "ricavo_di_pareggio/valore");
  doc.campo("intervallo");
  soloForma(doc, c.intervalloRicavo, radice + "ricavo_di_pareggio/intervallo");
  doc.chiudi('}');
  doc.campo("utile_obiettivo");
  // The key is written either way. Without a target profit the whole member is a single null with
  // its reason, and perUtile is not read.
  if (c.utileObiettivo) {
    doc.apri('{');
    doc.campo("utile", true);
    doc.numero(*c.utileObiettivo, radice + "utile_obiettivo/utile");
    doc.campo("quantita");
    quantita(doc, c.perUtile, radice + "utile_obiettivo/quantita");
    doc.chiudi('}');
  } else {
    doc.annotaNullo(radice + "utile_obiettivo", "nessun utile obiettivo (--utile)");
  }
  doc.campo("volume");
  if (c.alVolume) volume(doc, *c.alVolume, radice + "volume/");
  else doc.annotaNullo(radice + "volume", "nessun volume (--volume)");
  doc.campo("scenari");
  doc.apri('[');
  for (std::size_t k = 0; k < c.scenari.size(); ++k) {
    // Positions count from zero: a missing break-even in the second scenario is noted as
    // "/cvu/scenari/1/pareggio/valore". With no scenarios the array is simply empty.
    const std::string r = radice + "scenari/" + std::to_string(k);
    if (k > 0) doc.separa();
    doc.apri('{');
    doc.campo("prezzo", true);
    doc.numero(c.scenari[k].prezzo, r + "/prezzo");
    doc.campo("pareggio");
    quantita(doc, c.scenari[k].pareggio, r + "/pareggio");
    doc.chiudi('}');
  }
  doc.chiudi(']');
  doc.chiudi('}');
}

void analisi(Documento& doc, const Analisi& a) {
  const std::string radice = "/analisi/";
  const auto campo = [&](const char* nome, const Misura& m) {
    // The first field is recognised by its name, so the call for "pendenza" must stay the first
    // one. The string_view makes this a comparison of characters rather than of addresses.
    doc.campo(nome, nome == std::string_view("pendenza"));
    doc.numero(m, radice + nome);
  };
  doc.apri('{');
  campo("pendenza", a.pendenza);
  campo("intercetta", a.intercetta);
  campo("r2", a.r2);
  doc.campo("gradi_di_liberta");
  // A plain integer, written directly: unlike its neighbours it cannot be null.
  doc.intero(a.gradiDiLiberta);
  campo("errore_standard_residuo", a.erroreStandardResiduo);
  campo("errore_standard_pendenza", a.erroreStandardPendenza);
  campo("errore_standard_intercetta", a.erroreStandardIntercetta);
  campo("covarianza_pendenza_intercetta", a.covarianzaPendenzaIntercetta);
  campo("pareggio", a.pareggio);
  doc.campo("intervallo_pareggio");
  intervallo(doc, a.intervallo);
  doc.chiudi('}');
}

}  // namespace

std::string documentoJson(const StatoRun& s, const Analisi& a, const AnalisiCvu& c) {
  // Collects the text and the reasons for its nulls together. It holds views into a and c, which
  // are the caller's and outlive it.
  Documento doc;
  doc.apri('{');
  doc.campo("versione_schema", true);
  doc.intero(VERSIONE_SCHEMA);
  doc.campo("n");
  doc.intero(s.numDati);
  doc.campo("prezzo");
  doc.intero(s.prezzo);
  doc.campo("punti");
  doc.apri('[');
  for (std::size_t i = 0; i < s.dati.size(); ++i) {
    // Returns a callable that numero runs only for a null. It captures the index and the key by
    // value because it is used after this lambda has returned. For the y of the fourth point it
    // gives "/punti/3/1".
    const auto coordinata = [i](const char* k) {
      return [i, k] { return "/punti/" + std::to_string(i) + "/" + k; };
    };
    if (i > 0) doc.separa();
    doc.apri('[');
    doc.numero(s.dati[i].x, coordinata("0"));
    doc.separa();
    doc.numero(s.dati[i].y, coordinata("1"));
    doc.chiudi(']');
  }
  doc.chiudi(']');
  doc.campo("memorizzati");
  doc.apri('{');
  // True for the first call of the lambda below and false from then on, so the stored values can
  // be reordered without touching the commas.
  bool primo = true;
  const auto campo = [&](const char* nome, float v) {
    doc.campo(nome, std::exchange(primo, false));
    doc.numero(v, [nome] { return std::string("/memorizzati/") + nome; });
  };
  campo("mediax", s.mediax);
  campo("mediay", s.mediay);
  campo("mediaqx", s.mediaqx);
  campo("prodxy", s.prodxy);
  campo("varx", s.varx);
  campo("covarxy", s.covarxy);
  campo("xEq", s.xEq);
  campo("yEq", s.yEq);
  doc.chiudi('}');
  doc.campo("analisi");
  analisi(doc, a);
  doc.campo("cvu");
  cvu(doc, c);
  // Last on purpose: the sections above add to the list as they are written, so a field placed
  // after this one could have a null with no reason given.
  doc.campo("nulli");
  doc.nulli();
  doc.chiudi('}');
  // On one line: indented, each point would take four lines.
  std::string testo = std::move(doc).testo();
  testo += '\n';
  return testo;
}

}  // namespace pareggio
