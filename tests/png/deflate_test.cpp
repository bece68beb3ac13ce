// The compressor's streams, read back by zlib's inflate: every byte comes
// back, whatever the data, the row length and the way they are handed over.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "png/deflate_righe.h"

namespace {

using pareggio::DeflateRighe;
using Byte = std::vector<std::uint8_t>;

// The whole stream for `dati`, handed over in pieces of `pezzo` bytes (0:
// all at once), each after the row before it, as the PNG encoder does.
Byte comprimi(const Byte& dati, std::size_t passo, std::size_t pezzo = 0) {
  DeflateRighe deflate(passo);
  Byte uscita;
  if (pezzo == 0) pezzo = dati.size() + 1;
  for (std::size_t da = 0;; da += pezzo) {
    const std::size_t a = std::min(dati.size(), da + pezzo);
    const std::size_t prima = std::min(da, passo);
    Byte spazio(DeflateRighe::limite(a - da));
    const std::span<const std::uint8_t> finestra(dati.data() + da - prima, a - da + prima);
    spazio.resize(deflate.aggiungi(finestra, prima, spazio));
    uscita.insert(uscita.end(), spazio.begin(), spazio.end());
    if (a == dati.size()) break;
  }
  Byte fine(DeflateRighe::BYTE_DI_CHIUSURA);
  fine.resize(deflate.chiudi(fine));
  uscita.insert(uscita.end(), fine.begin(), fine.end());
  return uscita;
}

// A raw deflate stream as zlib reads it; the error when it is not one, or
// when anything follows its end.
std::string decomprimi(const Byte& flusso, Byte& dati, std::size_t atteso) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return "inflateInit2";
  dati.assign(atteso + 16, 0);
  z.next_in = const_cast<Bytef*>(flusso.data());
  z.avail_in = static_cast<uInt>(flusso.size());
  z.next_out = dati.data();
  z.avail_out = static_cast<uInt>(dati.size());
  const int esito = inflate(&z, Z_FINISH);
  dati.resize(z.total_out);
  const std::string errore = z.msg ? z.msg : "";
  inflateEnd(&z);
  if (esito != Z_STREAM_END) return "inflate " + std::to_string(esito) + " " + errore;
  if (z.avail_in != 0) return std::to_string(z.avail_in) + " bytes after the stream's end";
  return "";
}

struct Caso {
  const char* nome;
  std::size_t passo;
  Byte dati;
};

// Rows like a chart's: long runs of one value, rows repeating the one above
// or differing from it in a few places, and stretches of noise.
Byte righeDaGrafico(std::size_t passo, std::size_t righe, std::uint32_t seme) {
  std::mt19937 g(seme);
  Byte d;
  for (std::size_t r = 0; r < righe; ++r) {
    const std::size_t inizio = d.size();
    if (r > 0 && g() % 3 == 0) {
      d.insert(d.end(), d.end() - static_cast<std::ptrdiff_t>(passo), d.end());
      for (int k = static_cast<int>(g() % 3); k > 0; --k) d[inizio + g() % passo] = g() & 0xFFu;
    } else {
      while (d.size() < inizio + passo) {
        const std::size_t lunghezza =
            std::min<std::size_t>(1 + g() % 600, inizio + passo - d.size());
        if (g() % 4 == 0)
          for (std::size_t i = 0; i < lunghezza; ++i) d.push_back(g() & 0xFFu);
        else d.insert(d.end(), lunghezza, static_cast<std::uint8_t>(g() & 0xFFu));
      }
    }
  }
  return d;
}

Byte casuali(std::size_t n, std::uint32_t seme, unsigned da = 0) {
  std::mt19937 g(seme);
  Byte d(n);
  for (auto& b : d) b = static_cast<std::uint8_t>(da + g() % (256 - da));
  return d;
}

std::vector<Caso> casi() {
  std::vector<Caso> c;
  c.push_back({"vuoto", 321, {}});
  c.push_back({"un byte", 321, {0xAB}});
  c.push_back({"due uguali", 321, {7, 7}});
  c.push_back({"tutti zero", 321, Byte(154080, 0)});
  for (std::size_t n : {3u, 4u, 257u, 258u, 259u, 260u, 516u, 517u})
    c.push_back({"una corsa", 321, Byte(n + 1, 9)});
  c.push_back({"rumore, letterali di 9 bit", 321, casuali(70000, 1, 144)});
  c.push_back({"rumore", 321, casuali(70000, 2)});
  c.push_back({"grafico", 321, righeDaGrafico(321, 480, 3)});
  c.push_back({"righe di un byte", 1, righeDaGrafico(1, 3000, 4)});
  c.push_back({"righe corte", 3, righeDaGrafico(3, 3000, 5)});
  c.push_back({"riga alla finestra", 32768, righeDaGrafico(32768, 5, 6)});
  c.push_back({"riga oltre la finestra", 32769, righeDaGrafico(32769, 5, 7)});
  return c;
}

TEST(DeflateRighe, OgniByteTorna) {
  for (const Caso& caso : casi()) {
    for (std::size_t pezzo : {std::size_t{0}, caso.passo * 7, std::size_t{1000}}) {
      SCOPED_TRACE(std::string(caso.nome) + ", pieces of " + std::to_string(pezzo));
      const Byte flusso = comprimi(caso.dati, caso.passo, pezzo);
      Byte letti;
      ASSERT_EQ(decomprimi(flusso, letti, caso.dati.size()), "");
      EXPECT_TRUE(letti == caso.dati);
    }
  }
}

// The room promised is the room used, even for data with no match at all in
// literals of the longest code.
TEST(DeflateRighe, MaiOltreIlLimite) {
  const Byte peggiore = casuali(100000, 8, 144);
  DeflateRighe deflate(321);
  Byte spazio(DeflateRighe::limite(peggiore.size()));
  const std::size_t scritti = deflate.aggiungi(peggiore, 0, spazio);
  EXPECT_LE(scritti, spazio.size());
  EXPECT_GE(scritti, peggiore.size() * 9 / 8 - 1);
}

// What the charts are made of takes little room: a blank row is two
// matches, a run of the background one match per 258 bytes.
TEST(DeflateRighe, RigheUgualiPrendonoPoco) {
  EXPECT_LT(comprimi(Byte(154080, 0xFF), 321).size(), 154080u / 258 * 2 + 16);
  EXPECT_LT(comprimi(righeDaGrafico(321, 480, 9), 321).size(), 154080u / 2);
}

}  // namespace
