// Built without coverage instrumentation: its own counters' module
// constructor would clash with the section bounds declared here.
#include "copertura.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

// The bounds the linker gives the section of the inline 8-bit counters: the
// coverage of every instrumented file of the program.
extern "C" std::uint8_t __start___sancov_cntrs[] __attribute__((weak));
extern "C" std::uint8_t __stop___sancov_cntrs[] __attribute__((weak));

namespace copertura {

namespace {
std::size_t n = 0;
std::uint8_t* copia = nullptr;
}  // namespace

void prepara() noexcept {
  if (copia) return;
  const auto da = reinterpret_cast<std::uintptr_t>(__start___sancov_cntrs);
  const auto a = reinterpret_cast<std::uintptr_t>(__stop___sancov_cntrs);
  if (da == 0 || a <= da) return;
  void* m = ::mmap(nullptr, a - da, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) return;
  copia = static_cast<std::uint8_t*>(m);
  n = a - da;
}

void salva() noexcept {
  if (copia) std::memcpy(copia, __start___sancov_cntrs, n);
}

void riporta() noexcept {
  if (copia) std::memcpy(__start___sancov_cntrs, copia, n);
}

}  // namespace copertura
