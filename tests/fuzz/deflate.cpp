// The PNG files' compressor on arbitrary bytes: zlib's inflate must give
// back every byte, whatever the row length and however the data are handed
// over.
//
// Input: the first two bytes are the row length (1 to 65 536), the third
// the piece size in rows (0: all at once); the rest are the data.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "png/deflate_righe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* ingresso, std::size_t n) {
  if (n < 3) return 0;
  const std::size_t passo = 1 + (static_cast<std::size_t>(ingresso[0]) << 8 | ingresso[1]);
  const std::size_t righe = ingresso[2];
  const std::span<const std::uint8_t> dati(ingresso + 3, n - 3);
  const std::size_t pezzo = righe == 0 ? dati.size() + 1 : righe * passo;

  pareggio::DeflateRighe deflate(passo);
  std::vector<std::uint8_t> flusso;
  for (std::size_t da = 0;; da += pezzo) {
    const std::size_t a = std::min(dati.size(), da + pezzo);
    const std::size_t prima = std::min(da, passo);
    std::vector<std::uint8_t> spazio(pareggio::DeflateRighe::limite(a - da));
    const std::size_t scritti =
        deflate.aggiungi(dati.subspan(da - prima, a - da + prima), prima, spazio);
    if (scritti > spazio.size()) std::abort();
    flusso.insert(flusso.end(), spazio.begin(),
                  spazio.begin() + static_cast<std::ptrdiff_t>(scritti));
    if (a == dati.size()) break;
  }
  std::vector<std::uint8_t> fine(pareggio::DeflateRighe::BYTE_DI_CHIUSURA);
  fine.resize(deflate.chiudi(fine));
  flusso.insert(flusso.end(), fine.begin(), fine.end());

  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) std::abort();
  std::vector<std::uint8_t> letti(dati.size() + 1);
  z.next_in = flusso.data();
  z.avail_in = static_cast<uInt>(flusso.size());
  z.next_out = letti.data();
  z.avail_out = static_cast<uInt>(letti.size());
  const int esito = inflate(&z, Z_FINISH);
  const bool uguali = esito == Z_STREAM_END && z.avail_in == 0 && z.total_out == dati.size() &&
                      std::equal(dati.begin(), dati.end(), letti.begin());
  inflateEnd(&z);
  if (!uguali) std::abort();
  return 0;
}
