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

// A library's table of functions, built on the first call and never
// destroyed: an adapter held by a static may still use it while exit runs
// the static destructors. `riempi` takes every function into the table;
// nullptr when the library or one of its functions is missing.
template <class Tabella>
const Tabella* tabellaUnica(bool (*riempi)(Tabella&)) {
  static const Tabella* const tabella = [riempi]() -> const Tabella* {
    auto t = std::make_unique<Tabella>();
    return t->libreria.aperta() && riempi(*t) ? t.release() : nullptr;
  }();
  return tabella;
}

}  // namespace pareggio
