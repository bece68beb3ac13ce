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
constexpr std::string_view nessunaQuantita = "la quantità non è definita";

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

Json estremi(const IntervalloPareggio& i) {
  if (i.forma == Forma::limitato || i.forma == Forma::rettaMenoIntervallo)
    return Json::array({i.inferiore, i.superiore});
  return nullptr;
}

// An interval at the analysis' level: its shape, ends and reason.
Json forma(const IntervalloPareggio& i) {
  Json j;
  j["forma"] = nomeForma(i.forma);
  j["estremi"] = estremi(i);
  j["motivo"] = i.motivo.empty() ? Json(nullptr) : Json(i.motivo);
  return j;
}

Json intervallo(Documento& doc, const IntervalloPareggio& i) {
  const std::string radice = "/analisi/intervallo_pareggio";
  Json j;
  j["livello"] = std::isfinite(i.livello) ? Json(i.livello) : doc.nullo(radice + "/livello", nonFinito);
  j["quantile_t"] = doc.numero(i.quantileT, radice + "/quantile_t");
  j.update(forma(i));
  return j;
}

Json conIntervallo(Documento& doc, const ConIntervallo& c, const std::string& radice) {
  Json j;
  j["valore"] = doc.numero(c.valore, radice + "/valore");
  j["inferiore"] = doc.numero(c.inferiore, radice + "/inferiore");
  j["superiore"] = doc.numero(c.superiore, radice + "/superiore");
  return j;
}

Json quantita(Documento& doc, const QuantitaStimata& q, const std::string& radice) {
  Json j;
  j["valore"] = doc.numero(q.valore, radice + "/valore");
  j["nel_campo_osservato"] = q.nelCampoOsservato
                                 ? Json(*q.nelCampoOsservato)
                                 : doc.nullo(radice + "/nel_campo_osservato", nessunaQuantita);
  j["distanza_denominatore"] = doc.numero(q.distanzaDenominatore, radice + "/distanza_denominatore");
  j["intervallo"] = forma(q.intervallo);
  return j;
}

Json cvu(Documento& doc, const AnalisiCvu& c) {
  const std::string radice = "/cvu/";
  Json j;
  j["margine_unitario"] = conIntervallo(doc, c.margineUnitario, radice + "margine_unitario");
  j["rapporto_di_margine"] = doc.numero(c.rapportoDiMargine, radice + "rapporto_di_margine");
  j["pareggio"] = quantita(doc, c.pareggio, radice + "pareggio");
  Json ricavo;
  ricavo["valore"] = doc.numero(c.ricavoDiPareggio, radice + "ricavo_di_pareggio/valore");
  ricavo["intervallo"] = forma(c.intervalloRicavo);
  j["ricavo_di_pareggio"] = std::move(ricavo);
  if (c.utileObiettivo) {
    Json u;
    u["utile"] = *c.utileObiettivo;
    u["quantita"] = quantita(doc, c.perUtile, radice + "utile_obiettivo/quantita");
    j["utile_obiettivo"] = std::move(u);
  } else {
    j["utile_obiettivo"] = doc.nullo(radice + "utile_obiettivo", "nessun utile obiettivo (--utile)");
  }
  if (c.alVolume) {
    const AlVolume& v = *c.alVolume;
    const std::string r = radice + "volume/";
    Json w;
    w["volume"] = v.volume;
    w["nel_campo_osservato"] = v.nelCampoOsservato;
    w["utile"] = conIntervallo(doc, v.utile, r + "utile");
    w["margine_di_sicurezza"] = doc.numero(v.margineDiSicurezza, r + "margine_di_sicurezza");
    w["rapporto_di_sicurezza"] = doc.numero(v.rapportoDiSicurezza, r + "rapporto_di_sicurezza");
    w["leva_operativa"] = doc.numero(v.levaOperativa, r + "leva_operativa");
    w["prezzo_di_pareggio"] = conIntervallo(doc, v.prezzoDiPareggio, r + "prezzo_di_pareggio");
    j["volume"] = std::move(w);
  } else {
    j["volume"] = doc.nullo(radice + "volume", "nessun volume (--volume)");
  }
  Json scenari = Json::array();
  for (std::size_t k = 0; k < c.scenari.size(); ++k) {
    Json e;
    e["prezzo"] = c.scenari[k].prezzo;
    e["pareggio"] =
        quantita(doc, c.scenari[k].pareggio, radice + "scenari/" + std::to_string(k) + "/pareggio");
    scenari.push_back(std::move(e));
  }
  j["scenari"] = std::move(scenari);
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

std::string documentoJson(const StatoRun& s, const Analisi& a, const AnalisiCvu& c) {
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
  j["cvu"] = cvu(doc, c);
  j["nulli"] = doc.nulli();
  // On one line: indented, each point would take four lines.
  return j.dump() + "\n";
}

}  // namespace pareggio
