// A private X server (Xvfb) for one test: started on a free display number
// with the chosen screen size, stopped (killed if need be) when this goes.
// Helpers look at its windows through short-lived connections, so a test may
// stop the server while a program under test still uses it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "immagine.h"

namespace prova {

using namespace std::chrono_literals;

struct Geometria {
  int x, y, larghezza, altezza;  // relative to the root window
  bool visibile;                 // mapped and viewable
};

using IdFinestra = unsigned long;

class Xvfb {
 public:
  // Throws std::runtime_error when the server does not come up in 10 s.
  Xvfb(int larghezza = 1024, int altezza = 768);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  const std::string& display() const { return display_; }  // ":N"
  void ferma();  // stops the server now (a test of the server going away)

  // Top-level windows whose title contains `nome`, at this moment.
  std::vector<IdFinestra> finestre(std::string_view nome);
  // Waits for a viewable one; nullopt when none appears in time.
  std::optional<IdFinestra> attendiFinestra(std::string_view nome,
                                            std::chrono::milliseconds limite = 10s);
  std::optional<Geometria> geometria(IdFinestra id);
  std::string titolo(IdFinestra id);
  // The window's contents as shown; nullopt if it is not viewable.
  std::optional<Immagine> cattura(IdFinestra id);
  // The whole screen.
  std::optional<Immagine> catturaSchermo();
  // Waits until `confronto` finds nothing amiss in the window's contents
  // (returns ""): "" then, else what it said last ("nothing captured" when
  // the window was never viewable).
  std::string attendiCattura(IdFinestra id,
                             const std::function<std::string(const Immagine&)>& confronto,
                             std::chrono::milliseconds limite = 10s);
  // Asks the window to close, as a window manager's close button does
  // (WM_DELETE_WINDOW).
  bool chiudi(IdFinestra id);

  // Runs a command (e.g. xdotool) against this server; its exit status, or
  // -1 if it did not end within the limit (it is killed then).
  int esegui(std::vector<std::string> argv, std::chrono::milliseconds limite = 10s);
  // Focuses the window and presses the keys, one xdotool argument each
  // (e.g. "space", or "keydown", "a").
  bool tasti(IdFinestra id, std::vector<std::string> azioni);

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace prova
