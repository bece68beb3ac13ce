// prova-ridotta CHART WIDTH HEIGHT: the worked example's chart 1 or 2 as a
// screen of WIDTH x HEIGHT shows it (immagineDaMostrare, at the largest
// size of the chart's shape that fits), written to standard output as a
// line "width height" and then its pixels, RGBA, row-major: what the page's
// tests compare a small page's picture with.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "device/presentation/riduzione.h"
#include "esempio.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("uso: prova-ridotta GRAFICO LARGHEZZA ALTEZZA\n", stderr);
    return 2;
  }
  const int grafico = std::atoi(argv[1]);
  const auto [l, a] = pareggio::dimensioneCheEntra(std::atoi(argv[2]), std::atoi(argv[3]));
  const pareggio::Immagine im = pareggio::immagineDaMostrare(esempio::grafico(grafico), l, a);
  std::vector<unsigned char> rgba;
  rgba.reserve(im.indici.size() * 4);
  for (const std::uint8_t i : im.indici) {
    const pareggio::Rgb c = im.colori[i & 0x0F];
    rgba.insert(rgba.end(), {c.r, c.g, c.b, 0xff});
  }
  const std::string testa = std::to_string(im.larghezza) + " " + std::to_string(im.altezza) + "\n";
  std::fwrite(testa.data(), 1, testa.size(), stdout);
  std::fwrite(rgba.data(), 1, rgba.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
