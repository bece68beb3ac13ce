// A system library opened only when an adapter needs it, by its soname, and
// its functions taken into typed pointers. The program itself links none of
// the screen libraries: the dynamic loader would map them and their fifty
// dependencies (audio, Wayland, ...) before main on every run, even where no
// window or terminal graphics can be shown.
#pragma once

#include <memory>

namespace pareggio {

class Libreria {
 public:
  // A bare soname ("libSDL2-2.0.so.0"): found where the loader finds linked
  // libraries, never in the current folder.
  explicit Libreria(const char* soname) noexcept;

  bool aperta() const noexcept { return h_ != nullptr; }

  // Sets f to the library's function `nome`, cast to the exact type it is
  // declared with (F is decltype(&function)); false when it is missing.
  template <class F>
  bool prendi(F& f, const char* nome) const noexcept {
    f = reinterpret_cast<F>(simbolo(nome));
    return f != nullptr;
  }

 private:
  void* simbolo(const char* nome) const noexcept;

  struct Chiudi {
    void operator()(void* h) const noexcept;
  };
  std::unique_ptr<void, Chiudi> h_;
};

// The table, built on the first call and never destroyed: an adapter held
// by a static may still use it while exit runs the static destructors.
// nullptr when the library or one of its functions is missing.
template <class Tabella>
const Tabella* tabellaUnica() {
  static const Tabella* const tabella = []() -> const Tabella* {
    auto t = std::make_unique<Tabella>();
    return t->riempi() ? t.release() : nullptr;
  }();
  return tabella;
}

// A library's table of functions, made from one list of its function names:
//
//   #define FUNZIONI_SDL(F, p) F(p, SetHint) F(p, Quit)
//   PAREGGIO_TABELLA(Sdl, sdl, "libSDL2-2.0.so.0", SDL_, FUNZIONI_SDL)
//
// declares struct Sdl with a member per function (SetHint of the type of
// SDL_SetHint, ...) and riempi(), which takes each one from the library,
// and sdl(), which loads the library on its first call and returns the
// same table for the rest of the process, or nullptr when the library or
// one of its functions is not there. The list is the only place a function
// is named.
#define PAREGGIO_MEMBRO(p, nome) decltype(&p##nome) nome = nullptr;
#define PAREGGIO_PRENDI(p, nome) &&libreria.prendi(nome, #p #nome)
#define PAREGGIO_TABELLA(Tipo, accesso, soname, p, ELENCO) \
  struct Tipo { \
    Libreria libreria{soname}; \
    ELENCO(PAREGGIO_MEMBRO, p) \
    bool riempi() { return libreria.aperta() ELENCO(PAREGGIO_PRENDI, p); } \
  }; \
  inline const Tipo* accesso() { return tabellaUnica<Tipo>(); }

}  // namespace pareggio
