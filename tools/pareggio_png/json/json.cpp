// The JSON document, built with nlohmann::ordered_json so that the fields
// come in the documented order.
#include "json/json.h"

#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace pareggio {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view nonFinito = "valore non finito";

// Collects the reasons of the nulls while the document is built.
class Documento {
 public:
  // A float as stored: widened to double, which is exact. The pointer is
  // formed only for a null: a run may hold 32767 points.
  template <typename Puntatore>
  Json numero(float v, Puntatore puntatore) {
    if (std::isfinite(v)) return static_cast<double>(v);
    return nullo(puntatore(), nonFinito);
  }
  Json numero(const Misura& m, const std::string& puntatore) {
    if (m.valore && std::isfinite(*m.valore)) return *m.valore;
    return nullo(puntatore, m.motivo.empty() ? nonFinito : m.motivo);
  }
  Json nullo(const std::string& puntatore, std::string_view motivo) {
    nulli_[puntatore] = motivo;
    return nullptr;
  }
  Json nulli() { return std::move(nulli_); }

 private:
  Json nulli_ = Json::object();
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

Json intervallo(Documento& doc, const IntervalloPareggio& i) {
  const std::string radice = "/analisi/intervallo_pareggio";
  Json j;
  j["livello"] = std::isfinite(i.livello) ? Json(i.livello) : doc.nullo(radice + "/livello", nonFinito);
  j["quantile_t"] = doc.numero(i.quantileT, radice + "/quantile_t");
  j["forma"] = nomeForma(i.forma);
  if (i.forma == Forma::limitato || i.forma == Forma::rettaMenoIntervallo)
    j["estremi"] = Json::array({i.inferiore, i.superiore});
  else
    j["estremi"] = nullptr;
  j["motivo"] = i.motivo.empty() ? Json(nullptr) : Json(i.motivo);
  return j;
}

Json analisi(Documento& doc, const Analisi& a) {
  const std::string radice = "/analisi/";
  Json j;
  const auto campo = [&](const char* nome, const Misura& m) {
    j[nome] = doc.numero(m, radice + nome);
  };
  campo("pendenza", a.pendenza);
  campo("intercetta", a.intercetta);
  campo("r2", a.r2);
  j["gradi_di_liberta"] = a.gradiDiLiberta;
  campo("errore_standard_residuo", a.erroreStandardResiduo);
  campo("errore_standard_pendenza", a.erroreStandardPendenza);
  campo("errore_standard_intercetta", a.erroreStandardIntercetta);
  campo("covarianza_pendenza_intercetta", a.covarianzaPendenzaIntercetta);
  campo("pareggio", a.pareggio);
  j["intervallo_pareggio"] = intervallo(doc, a.intervallo);
  return j;
}

}  // namespace

std::string documentoJson(const StatoRun& s, const Analisi& a) {
  Documento doc;
  Json j;
  j["versione_schema"] = VERSIONE_SCHEMA;
  j["n"] = s.numDati;
  j["prezzo"] = s.prezzo;
  Json punti = Json::array();
  punti.get_ref<Json::array_t&>().reserve(s.dati.size());
  for (std::size_t i = 0; i < s.dati.size(); ++i) {
    const auto coordinata = [i](const char* k) {
      return [i, k] { return "/punti/" + std::to_string(i) + "/" + k; };
    };
    Json coppia = Json::array();
    coppia.get_ref<Json::array_t&>().reserve(2);
    coppia.push_back(doc.numero(s.dati[i].x, coordinata("0")));
    coppia.push_back(doc.numero(s.dati[i].y, coordinata("1")));
    punti.push_back(std::move(coppia));
  }
  j["punti"] = std::move(punti);
  Json m;
  const auto campo = [&](const char* nome, float v) {
    m[nome] = doc.numero(v, [nome] { return std::string("/memorizzati/") + nome; });
  };
  campo("mediax", s.mediax);
  campo("mediay", s.mediay);
  campo("mediaqx", s.mediaqx);
  campo("prodxy", s.prodxy);
  campo("varx", s.varx);
  campo("covarxy", s.covarxy);
  campo("xEq", s.xEq);
  campo("yEq", s.yEq);
  j["memorizzati"] = std::move(m);
  j["analisi"] = analisi(doc, a);
  j["nulli"] = doc.nulli();
  // On one line: indented, each point would take four lines.
  return j.dump() + "\n";
}

}  // namespace pareggio
