#include "device/terminal/terminale_risposte.h"

#include <charconv>
#include <vector>

namespace pareggio {

namespace {

constexpr char ESC = '\x1b';
// Real replies are short; past this a sequence is garbage, and only its
// latest byte is kept (to see where it ends) instead of letting it grow.
constexpr std::size_t MASSIMO = 4096;

void aggiungiLimitato(std::string& s, char c) {
  if (s.size() < MASSIMO) s.push_back(c);
  else s.back() = c;
}

bool inizioUtf8(unsigned char c) noexcept { return c >= 0xC2 && c <= 0xF4; }
bool seguitoUtf8(unsigned char c) noexcept { return c >= 0x80 && c <= 0xBF; }
std::size_t lunghezzaUtf8(unsigned char c) noexcept { return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2; }

// The numbers of a parameter string such as "63;1;4" (empty fields are 0).
std::vector<int> numeri(std::string_view p) {
  std::vector<int> n;
  while (true) {
    const auto fine = p.find(';');
    const auto campo = p.substr(0, fine);
    int v = 0;
    std::from_chars(campo.data(), campo.data() + campo.size(), v);
    n.push_back(v);
    if (fine == std::string_view::npos) break;
    p.remove_prefix(fine + 1);
  }
  return n;
}

// A control sequence: a reply we asked for, or a key (arrows, F-keys...).
void sequenzaCsi(LettoreRisposte& l, std::string_view s) {
  const char finale = s.back();
  const std::string_view parametri = s.substr(2, s.size() - 3);
  if (finale == 'c' && !parametri.empty() && (parametri[0] == '?' || parametri[0] == '>')) {
    if (parametri[0] == '?') {
      l.capacita.da1 = true;
      l.rispostaAttesa = false;
      for (int n : numeri(parametri.substr(1)))
        if (n == 4) l.capacita.sixel = true;
    }
    return;
  }
  // A size, as "4;h;w" (the text area) or "6;h;w" (the text cell).
  if (finale == 't' && (parametri.starts_with("4;") || parametri.starts_with("6;"))) {
    const bool area = parametri[0] == '4';
    const auto n = numeri(parametri);
    if (n.size() == 3 && n[1] > 0 && n[2] > 0) {
      (area ? l.capacita.altezzaPx : l.capacita.cellaAltezzaPx) = n[1];
      (area ? l.capacita.larghezzaPx : l.capacita.cellaLarghezzaPx) = n[2];
    }
    return;
  }
  l.tasti.emplace_back(s);
}

// An application program command: only the kitty graphics reply matters.
// Its form is "G<keys>;<message>", and the message is "OK" on success.
void sequenzaApc(LettoreRisposte& l, std::string_view corpo) {
  if (!corpo.starts_with('G')) return;
  const auto pv = corpo.find(';');
  if (pv == std::string_view::npos) return;
  const std::string_view chiavi = corpo.substr(1, pv - 1);
  const std::string_view messaggio = corpo.substr(pv + 1);
  bool nostra = false;
  for (std::string_view k = chiavi; !k.empty();) {
    const auto v = k.find(',');
    if (k.substr(0, v) == "i=31") nostra = true;
    if (v == std::string_view::npos) break;
    k.remove_prefix(v + 1);
  }
  if (nostra && messaggio == "OK") l.capacita.kitty = true;
}

void tasto(LettoreRisposte& l) {
  l.tasti.push_back(std::move(l.sospeso));
  l.sospeso.clear();
}

void leggiByte(LettoreRisposte& l, char c) {
  std::string& s = l.sospeso;
  const auto u = static_cast<unsigned char>(c);
  if (s.empty()) {
    if (c == ESC || inizioUtf8(u)) s.push_back(c);
    else l.tasti.emplace_back(1, c);
    return;
  }
  // A character of several bytes is one key.
  if (s[0] != ESC) {
    if (!seguitoUtf8(u)) {
      tasto(l);
      leggiByte(l, c);
      return;
    }
    s.push_back(c);
    if (s.size() == lunghezzaUtf8(static_cast<unsigned char>(s[0]))) tasto(l);
    return;
  }
  if (s.size() == 1) {
    if (c == '[' || c == '_' || c == 'O') {
      s.push_back(c);
    } else if (c == ESC) {  // the Escape key, then something else
      tasto(l);
      s.push_back(c);
    } else {  // Alt with a key
      s.push_back(c);
      tasto(l);
    }
    return;
  }
  switch (s[1]) {
    case 'O':  // SS3: keypad and function keys
      s.push_back(c);
      tasto(l);
      return;
    case '[':
      if (u >= 0x20 && u <= 0x3F) {
        aggiungiLimitato(s, c);
      } else if (u >= 0x40 && u <= 0x7E) {
        aggiungiLimitato(s, c);
        const std::string completa = std::move(s);
        s.clear();
        sequenzaCsi(l, completa);
      } else {  // not a control sequence: what came so far were keys
        tasto(l);
        leggiByte(l, c);
      }
      return;
    default:  // APC, up to the string terminator ESC \ (or BEL)
      // An escape that does not terminate the string ends it all the same
      // and starts a sequence of its own: a truncated reply does not
      // swallow what follows it.
      if (s.back() == ESC && c != '\\') {
        s.clear();
        leggiByte(l, ESC);
        leggiByte(l, c);
        return;
      }
      if ((c == '\\' && s.back() == ESC) || c == '\a') {
        const std::size_t fine = c == '\a' ? s.size() : s.size() - 1;
        const std::string corpo = s.substr(2, fine - 2);
        s.clear();
        sequenzaApc(l, corpo);
        return;
      }
      aggiungiLimitato(s, c);
      return;
  }
}

}  // namespace

std::string domandaCapacita(bool chiediPixel) {
  std::string q = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  if (chiediPixel) q += "\x1b[14t";
  q += "\x1b[16t";
  q += "\x1b[c";
  return q;
}

void leggiRisposte(LettoreRisposte& l, std::string_view byte) {
  for (char c : byte) leggiByte(l, c);
}

bool frammentoDiRisposta(const LettoreRisposte& l) noexcept {
  const std::string_view s = l.sospeso;
  return s.size() > 2 && s[0] == ESC &&
         (s[1] == '_' || (s[1] == '[' && (s[2] == '?' || s[2] == '>')));
}

bool tastoSospeso(const LettoreRisposte& l) noexcept {
  if (l.sospeso.empty() || frammentoDiRisposta(l)) return false;
  return !(l.rispostaAttesa && l.sospeso[0] == ESC);
}

void chiudiSospeso(LettoreRisposte& l) {
  if (tastoSospeso(l)) tasto(l);
}

void scartaFrammento(LettoreRisposte& l) {
  const std::string_view s = l.sospeso;
  if (!s.empty() && (s[0] != ESC || s.size() <= 2)) tasto(l);
  else l.sospeso.clear();
}

}  // namespace pareggio
