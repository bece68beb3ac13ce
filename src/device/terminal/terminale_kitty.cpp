/*
 * Turns a palette picture into one string of kitty escapes: codificaKitty expands each index to
 * three RGB bytes, base64 makes text of them, and that text is cut into chunks, each closed by its
 * own terminator.
 */
#include "device/terminal/terminale_kitty.h"

#include <string_view>
#include <vector>

namespace pareggio {

std::string base64(std::span<const std::uint8_t> dati) {
  static constexpr char CIFRE[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s;
  s.reserve((dati.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= dati.size(); i += 3) {
    const std::uint32_t v =
        std::uint32_t{dati[i]} << 16 | std::uint32_t{dati[i + 1]} << 8 | dati[i + 2];
    for (int k = 18; k >= 0; k -= 6) s += CIFRE[(v >> k) & 0x3F];
  }
  const std::size_t resto = dati.size() - i;
  if (resto > 0) {
    // One byte left over gives two digits and "==", two give three digits and "=": the single byte
    // 0x4D becomes "TQ==".
    std::uint32_t v = std::uint32_t{dati[i]} << 16;
    if (resto == 2) v |= std::uint32_t{dati[i + 1]} << 8;
    s += CIFRE[(v >> 18) & 0x3F];
    s += CIFRE[(v >> 12) & 0x3F];
    s += resto == 2 ? CIFRE[(v >> 6) & 0x3F] : '=';
    s += '=';
  }
  return s;
}

std::string codificaKitty(const Immagine& im, unsigned id) {
  std::vector<std::uint8_t> rgb(im.indici.size() * 3);
  std::uint8_t* p = rgb.data();
  for (std::uint8_t i : im.indici) {
    const Rgb& c = im.colori[i & 0x0F];
    *p++ = c.r;
    *p++ = c.g;
    *p++ = c.b;
  }
  const std::string b64 = base64(rgb);
  std::string_view resto(b64);

  std::string s;
  s.reserve(resto.size() + resto.size() / KITTY_PEZZO * 16 + 96);
  s += "\x1b_Ga=T,f=24,q=2,C=1,i=" + std::to_string(id) + ",s=" + std::to_string(im.larghezza) +
       ",v=" + std::to_string(im.altezza);
  bool primo = true;
  // The body runs once even for an empty payload, so the escape opened above is still closed.
  // KITTY_PEZZO is a multiple of four, so no base64 group is split: 640 x 480 gives 1228800
  // digits, 300 chunks.
  do {
    const std::string_view pezzo = resto.substr(0, KITTY_PEZZO);
    resto.remove_prefix(pezzo.size());
    // Only the first chunk carries the keys; m=1 says more follow.
    if (!primo) s += "\x1b_G";
    s += resto.empty() ? (primo ? ",m=0;" : "m=0;") : (primo ? ",m=1;" : "m=1;");
    s += pezzo;
    s += "\x1b\\";
    primo = false;
  } while (!resto.empty());
  return s;
}

}  // namespace pareggio
