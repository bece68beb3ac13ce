// What the terminal says about itself, read out of the bytes that come back
// from it. Replies to our queries and the keys a person types arrive mixed,
// possibly split across reads: replies are taken apart, keys are kept.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace pareggio {

// The query written once at open: the kitty graphics query, optionally the
// text area's size in pixels (CSI 14 t), the text cell's (CSI 16 t), and DA1
// last, since every terminal
// answers DA1 and its answer ends the wait.
std::string domandaCapacita(bool chiediPixel);

struct Capacita {
  bool da1 = false;                              // the DA1 answer arrived
  bool sixel = false;                            // DA1 lists 4
  bool kitty = false;                            // the graphics query answered OK
  int larghezzaPx = 0, altezzaPx = 0;            // from CSI 4 ; h ; w t, 0 if unknown
  int cellaLarghezzaPx = 0, cellaAltezzaPx = 0;  // from CSI 6 ; h ; w t, 0 if unknown
};

struct LettoreRisposte {
  Capacita capacita;
  std::deque<std::string> tasti;  // each one key press, as its bytes
  std::string sospeso;            // an escape sequence not complete yet
  // A reply is still due: the query went out and DA1, answered last, has
  // not come. Meanwhile an escape sequence coming in may be a reply's head,
  // split from its rest, rather than a key.
  bool rispostaAttesa = false;
};

// Takes in bytes as they arrive.
void leggiRisposte(LettoreRisposte& l, std::string_view byte);

// Whether the pending bytes may be a key still being typed (Escape, Alt, a
// multi-byte character) rather than the start of a reply, which no key
// sends, or an escape sequence while a reply is due.
bool tastoSospeso(const LettoreRisposte& l) noexcept;

// The rest of a pending key did not come in time (a key's bytes come
// together): what is there was the key (the Escape key alone, Alt with a
// key). Reply fragments stay pending.
void chiudiSospeso(LettoreRisposte& l);

// The rest of a pending reply did not come in time (a reply's pieces may
// come apart, but not for long): the fragment is dropped, never taken as
// keys, so that every later key counts. What is no more than an escape and
// one byte was a key after all: Escape, or Alt with a key.
void scartaFrammento(LettoreRisposte& l);

}  // namespace pareggio
