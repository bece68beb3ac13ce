#include "device/presentation/libreria.h"

#include <dlfcn.h>

namespace pareggio {

// RTLD_NODELETE: once loaded, a library stays mapped for the whole process,
// even if its handle is closed. SDL and Xlib keep threads, handlers and
// atexit hooks of their own; unmapping their code under them is a classic
// crash at exit. RTLD_NOW: a missing function fails here, not at a call.
Libreria::Libreria(const char* soname) noexcept
    : h_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {}

void* Libreria::simbolo(const char* nome) const noexcept {
  return h_ ? ::dlsym(h_.get(), nome) : nullptr;
}

void Libreria::Chiudi::operator()(void* h) const noexcept { ::dlclose(h); }

}  // namespace pareggio
