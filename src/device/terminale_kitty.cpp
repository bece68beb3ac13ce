/*
 * Expands palette indices to RGB bytes, encodes them as one base64 text, then cuts that text into
 * escape sequences.
 */
#include "device/terminale_kitty.h"

#include <glib.h>

#include <memory>
#include <string_view>
#include <vector>

namespace pareggio {

std::string codificaKitty(const Immagine& im, unsigned id) {
  std::vector<std::uint8_t> rgb(im.indici.size() * 3);
  std::uint8_t* p = rgb.data();
  for (std::uint8_t i : im.indici) {
    // The mask keeps the index within 0-15: 0x13 takes colour 3.
    const Rgb& c = im.colori[i & 0x0F];
    *p++ = c.r;
    *p++ = c.g;
    *p++ = c.b;
  }
  const std::unique_ptr<gchar, decltype(&g_free)> b64(
      g_base64_encode(rgb.data(), rgb.size()), &g_free);
  // A view into b64's buffer, which must outlive the loop.
  std::string_view resto(b64.get());

  std::string s;
  s.reserve(resto.size() + resto.size() / KITTY_PEZZO * 16 + 96);
  s += "\x1b_Ga=T,f=24,q=2,C=1,i=" + std::to_string(id) + ",s=" + std::to_string(im.larghezza) +
       ",v=" + std::to_string(im.altezza);
  bool primo = true;
  do {
    const std::string_view pezzo = resto.substr(0, KITTY_PEZZO);
    resto.remove_prefix(pezzo.size());
    // Only the first chunk carries the keys; m=1 says more follow.
    if (!primo) s += "\x1b_G";
    // The first chunk continues a key list, hence its comma. 10000 characters go as 4096 (m=1),
    // 4096 (m=1), 1808 (m=0).
    s += resto.empty() ? (primo ? ",m=0;" : "m=0;") : (primo ? ",m=1;" : "m=1;");
    s += pezzo;
    s += "\x1b\\";
    primo = false;
  } while (!resto.empty());
  return s;
}

}  // namespace pareggio
