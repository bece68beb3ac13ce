#include "device/presentation/libreria.h"

#include <dlfcn.h>

namespace pareggio {

// RTLD_NODELETE: once loaded, a library stays mapped for the whole process,
// even if its handle is closed. SDL and Xlib keep threads, handlers and
// atexit hooks of their own; unmapping their code under them is a classic
// crash at exit. RTLD_LAZY: SDL and its fifty dependencies hold thousands of
// function references, most never called by a program that shows one window;
// binding them all at load costs about a millisecond before the first chart.
// Every function this program calls is still checked here, by prendi().
Libreria::Libreria(const char* soname) noexcept
    : h_(::dlopen(soname, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE)) {}

void* Libreria::simbolo(const char* nome) const noexcept {
  return h_ ? ::dlsym(h_.get(), nome) : nullptr;
}

void Libreria::Chiudi::operator()(void* h) const noexcept { ::dlclose(h); }

}  // namespace pareggio
