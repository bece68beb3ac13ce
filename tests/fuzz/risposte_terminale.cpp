// The reader of what the terminal sends back: replies to the capability
// query mixed with keys, split across reads anywhere. Whatever arrives, the
// result does not depend on where the reads were split, the pending
// sequence stays bounded, and no key is empty.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "device/terminal/terminale_risposte.h"

namespace {

void verifica(bool condizione) {
  if (!condizione) std::abort();
}

bool uguali(const pareggio::LettoreRisposte& a, const pareggio::LettoreRisposte& b) {
  const auto& x = a.capacita;
  const auto& y = b.capacita;
  return x.da1 == y.da1 && x.sixel == y.sixel && x.kitty == y.kitty &&
         x.larghezzaPx == y.larghezzaPx && x.altezzaPx == y.altezzaPx && a.tasti == b.tasti &&
         a.sospeso == b.sospeso;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  using namespace pareggio;
  if (n == 0) return 0;
  // The first byte chooses where the reads are split.
  const unsigned passo = dati[0] % 7 + 1;
  const std::string_view byte(reinterpret_cast<const char*>(dati + 1), n - 1);

  LettoreRisposte intero;
  leggiRisposte(intero, byte);

  LettoreRisposte aPezzi;
  std::string_view resto = byte;
  for (unsigned k = 0; !resto.empty(); ++k) {
    const std::size_t lungo = std::min<std::size_t>(resto.size(), (k % passo) + 1);
    leggiRisposte(aPezzi, resto.substr(0, lungo));
    resto.remove_prefix(lungo);
    verifica(aPezzi.sospeso.size() <= 4097);
  }
  verifica(uguali(intero, aPezzi));

  chiudiSospeso(intero);
  for (const auto& t : intero.tasti) verifica(!t.empty());
  const auto& c = intero.capacita;
  verifica(c.larghezzaPx >= 0 && c.altezzaPx >= 0);
  verifica(!c.sixel || c.da1);
  return 0;
}
