// The JSON document, written field by field in the documented order. Each
// number and string is formatted by nlohmann::json, one scalar at a time;
// the arrays and objects are written here as text, so that no container of
// that library is ever built: its containers allocate while they are
// destroyed, which out of memory would end the program in std::terminate
// instead of its message.
#include "json/json.h"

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

constexpr std::string_view nonFinito = "valore non finito";

// The document as it is written, and the reasons of its nulls.
class Documento {
 public:
  // The next field of the object being written; `primo` for its first.
  void campo(std::string_view nome, bool primo = false) {
    if (!primo) testo_ += ',';
    stringa(nome);
    testo_ += ':';
  }
  void stringa(std::string_view s) { testo_ += Json(s).dump(); }
  void intero(long v) { testo_ += Json(v).dump(); }
  void nullo() { testo_ += "null"; }
  void apri(char c) { testo_ += c; }
  void chiudi(char c) { testo_ += c; }
  void separa() { testo_ += ','; }

  // A float as stored: widened to double, which is exact. The pointer is
  // formed only for a null: a run may hold 32767 points.
  template <typename Puntatore>
  void numero(float v, Puntatore puntatore) {
    if (std::isfinite(v)) return doppio(static_cast<double>(v));
    annotaNullo(puntatore(), nonFinito);
  }
  void numero(const Misura& m, const std::string& puntatore) {
    if (m.valore && std::isfinite(*m.valore)) return doppio(*m.valore);
    annotaNullo(puntatore, m.motivo.empty() ? nonFinito : m.motivo);
  }
  void numero(double v, const std::string& puntatore) {
    if (std::isfinite(v)) return doppio(v);
    annotaNullo(puntatore, nonFinito);
  }
  void annotaNullo(std::string puntatore, std::string_view motivo) {
    nullo();
    nulli_.emplace_back(std::move(puntatore), motivo);
  }
  void nulli() {
    apri('{');
    for (std::size_t i = 0; i < nulli_.size(); ++i) {
      campo(nulli_[i].first, i == 0);
      stringa(nulli_[i].second);
    }
    chiudi('}');
  }
  std::string testo() && { return std::move(testo_); }

 private:
  void doppio(double v) { testo_ += Json(v).dump(); }
  std::string testo_;
  std::vector<std::pair<std::string, std::string_view>> nulli_;
};

const char* nomeForma(Forma f) {
  switch (f) {
    case Forma::limitato:
      return "limitato";
    case Forma::rettaMenoIntervallo:
      return "retta_meno_intervallo";
    case Forma::rettaIntera:
      return "retta_intera";
    case Forma::assente:
      return "assente";
  }
  return "assente";
}

void intervallo(Documento& doc, const IntervalloPareggio& i) {
  const std::string radice = "/analisi/intervallo_pareggio";
  doc.apri('{');
  doc.campo("livello", true);
  doc.numero(i.livello, radice + "/livello");
  doc.campo("quantile_t");
  doc.numero(i.quantileT, radice + "/quantile_t");
  doc.campo("forma");
  doc.stringa(nomeForma(i.forma));
  doc.campo("estremi");
  if (i.forma == Forma::limitato || i.forma == Forma::rettaMenoIntervallo) {
    doc.apri('[');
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
  doc.chiudi('}');
}

void analisi(Documento& doc, const Analisi& a) {
  const std::string radice = "/analisi/";
  const auto campo = [&](const char* nome, const Misura& m) {
    doc.campo(nome, nome == std::string_view("pendenza"));
    doc.numero(m, radice + nome);
  };
  doc.apri('{');
  campo("pendenza", a.pendenza);
  campo("intercetta", a.intercetta);
  campo("r2", a.r2);
  doc.campo("gradi_di_liberta");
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

std::string documentoJson(const StatoRun& s, const Analisi& a) {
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
  doc.campo("nulli");
  doc.nulli();
  doc.chiudi('}');
  // On one line: indented, each point would take four lines.
  std::string testo = std::move(doc).testo();
  testo += '\n';
  return testo;
}

}  // namespace pareggio
