// What a terminal would show from the bytes the adapter writes: the kitty
// image decoded from its payload, the sixel image decoded by sixel2png, and
// the text cells of the symbols with their colours.
#pragma once

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/presentation/presentazione.h"
#include "immagine.h"
#include "processo.h"

namespace schermo {

using pareggio::Rgb;

struct Figura {
  int larghezza = 0, altezza = 0;
  std::vector<Rgb> pixel;
  Rgb at(int x, int y) const { return pixel[static_cast<std::size_t>(y * larghezza + x)]; }
};

// Base64 decoded independently of the encoder's library.
inline std::vector<unsigned char> base64(std::string_view s) {
  std::vector<unsigned char> out;
  unsigned valore = 0;
  int bit = 0;
  for (char c : s) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else continue;  // padding
    valore = (valore << 6) | static_cast<unsigned>(v);
    bit += 6;
    if (bit >= 8) {
      bit -= 8;
      out.push_back(static_cast<unsigned char>((valore >> bit) & 0xFF));
    }
  }
  return out;
}

// The value of key k in a kitty key list "a=T,f=24,s=640".
inline std::string chiave(std::string_view chiavi, std::string_view k) {
  for (std::size_t i = 0; i < chiavi.size();) {
    std::size_t fine = chiavi.find(',', i);
    if (fine == std::string_view::npos) fine = chiavi.size();
    const std::string_view campo = chiavi.substr(i, fine - i);
    if (campo.size() > k.size() && campo.substr(0, k.size()) == k && campo[k.size()] == '=')
      return std::string(campo.substr(k.size() + 1));
    i = fine + 1;
  }
  return {};
}

struct Kitty {
  std::optional<Figura> figura;     // the last image transmitted
  std::vector<std::size_t> pezzi;   // payload size of each of its chunks
  std::vector<std::string> chiavi;  // each chunk's keys
};

// The last image sent with a=T, put together from its chunks.
inline Kitty decodificaKitty(std::string_view s) {
  Kitty k;
  std::string b64;
  int w = 0, h = 0;
  bool dentro = false;
  for (std::size_t i = s.find("\x1b_G"); i != std::string_view::npos; i = s.find("\x1b_G", i)) {
    const std::size_t fine = s.find("\x1b\\", i);
    if (fine == std::string_view::npos) break;
    const std::string_view corpo = s.substr(i + 3, fine - i - 3);
    i = fine + 2;
    const std::size_t pv = corpo.find(';');
    const std::string_view chiavi = corpo.substr(0, pv);
    const std::string_view dati = pv == std::string_view::npos ? "" : corpo.substr(pv + 1);
    if (chiave(chiavi, "a") == "T") {
      dentro = true;
      b64.clear();
      k.pezzi.clear();
      k.chiavi.clear();
      w = std::atoi(chiave(chiavi, "s").c_str());
      h = std::atoi(chiave(chiavi, "v").c_str());
    } else if (!dentro || chiave(chiavi, "a") == "d") {
      continue;
    }
    k.pezzi.push_back(dati.size());
    k.chiavi.emplace_back(chiavi);
    b64 += dati;
    if (chiave(chiavi, "m") != "1") {
      dentro = false;
      const std::vector<unsigned char> raw = base64(b64);
      Figura f{w, h, {}};
      for (std::size_t j = 0; j + 2 < raw.size(); j += 3)
        f.pixel.push_back(Rgb{raw[j], raw[j + 1], raw[j + 2]});
      k.figura = std::move(f);
    }
  }
  return k;
}

// The first sixel image (DCS ... q ... ST), decoded by sixel2png.
inline std::optional<Figura> decodificaSixel(std::string_view s) {
  const std::size_t inizio = s.find("\x1bP");
  if (inizio == std::string_view::npos) return std::nullopt;
  const std::size_t fine = s.find("\x1b\\", inizio);
  if (fine == std::string_view::npos) return std::nullopt;
  const prova::CartellaTemporanea cartella;
  const std::string base = cartella.percorso();
  {
    std::ofstream o(base + "/a.six", std::ios::binary);
    o << s.substr(inizio, fine + 2 - inizio);
  }
  const std::string png = base + "/a.png";
  if (std::system(("sixel2png -i " + base + "/a.six -o " + png + " >/dev/null 2>&1").c_str()) != 0)
    return std::nullopt;
  const auto letta = prova::leggiPng(png);
  if (!letta) return std::nullopt;
  Figura f{letta->larghezza, letta->altezza, {}};
  for (const prova::Rgb8& c : letta->pixel) f.pixel.push_back(Rgb{c.r, c.g, c.b});
  return f;
}

// A sixel colour register holds percents: each channel within one step.
inline bool quasiUguale(Rgb a, Rgb b) {
  auto vicino = [](int x, int y) { return std::abs(x - y) <= 3; };
  return vicino(a.r, b.r) && vicino(a.g, b.g) && vicino(a.b, b.b);
}

// A cell's colours: 0-255 as xterm's table numbers them (the first 16 are
// the ANSI colours), or RGB | 0xRRGGBB for a 24-bit one.
inline constexpr int RGB = 1 << 24;
inline int rgb(Rgb c) { return RGB | c.r << 16 | c.g << 8 | c.b; }

struct Cella {
  std::string carattere = " ";
  int primo = 7, fondo = 0;
};

struct Griglia {
  int colonne = 0, righe = 0;
  std::vector<Cella> celle;
  Cella& at(int x, int y) { return celle[static_cast<std::size_t>(y * colonne + x)]; }
  const Cella& at(int x, int y) const { return celle[static_cast<std::size_t>(y * colonne + x)]; }
  std::string riga(int y) const {
    std::string s;
    for (int x = 0; x < colonne; ++x) s += at(x, y).carattere;
    return s;
  }
};

// A small VT interpreter: cursor moves, clears, SGR colours, UTF-8 text;
// other controls and strings (APC, DCS) are skipped.
inline Griglia interpreta(std::string_view s, int colonne, int righe) {
  Griglia g{colonne, righe, std::vector<Cella>(static_cast<std::size_t>(colonne * righe))};
  int x = 0, y = 0, primo = 7, fondo = 0;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == 0x1b && i + 1 < s.size() && (s[i + 1] == '_' || s[i + 1] == 'P')) {
      const std::size_t fine = s.find("\x1b\\", i);
      i = fine == std::string_view::npos ? s.size() : fine + 2;
      continue;
    }
    if (c == 0x1b && i + 1 < s.size() && s[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < s.size() && static_cast<unsigned char>(s[j]) >= 0x20 &&
             static_cast<unsigned char>(s[j]) <= 0x3F)
        ++j;
      if (j >= s.size()) break;
      const std::string p(s.substr(i + 2, j - i - 2));
      const char f = s[j];
      std::vector<int> n;
      if (!p.empty() && p[0] != '?')
        for (std::size_t k = 0; k <= p.size();) {
          std::size_t e = p.find(';', k);
          if (e == std::string::npos) e = p.size();
          n.push_back(std::atoi(p.substr(k, e - k).c_str()));
          k = e + 1;
        }
      if (f == 'H') {
        y = n.size() > 0 && n[0] > 0 ? n[0] - 1 : 0;
        x = n.size() > 1 && n[1] > 0 ? n[1] - 1 : 0;
      } else if (f == 'J' && !n.empty() && n[0] == 2) {
        for (auto& cella : g.celle) cella = Cella{" ", primo, fondo};
      } else if (f == 'm') {
        if (n.empty()) n.push_back(0);
        for (std::size_t k = 0; k < n.size(); ++k) {
          const int v = n[k];
          if (v == 0) primo = 7, fondo = 0;
          else if (v >= 30 && v <= 37) primo = v - 30;
          else if (v >= 90 && v <= 97) primo = v - 90 + 8;
          else if (v >= 40 && v <= 47) fondo = v - 40;
          else if (v >= 100 && v <= 107) fondo = v - 100 + 8;
          else if ((v == 38 || v == 48) && k + 2 < n.size() && n[k + 1] == 5) {
            (v == 38 ? primo : fondo) = n[k + 2];
            k += 2;
          } else if ((v == 38 || v == 48) && k + 4 < n.size() && n[k + 1] == 2) {
            (v == 38 ? primo : fondo) = RGB | n[k + 2] << 16 | n[k + 3] << 8 | n[k + 4];
            k += 4;
          }
        }
      }
      i = j + 1;
      continue;
    }
    if (c < 0x20) {
      ++i;
      continue;
    }
    const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (x < colonne && y < righe) g.at(x, y) = Cella{std::string(s.substr(i, n)), primo, fondo};
    ++x;
    i += n;
  }
  return g;
}

}  // namespace schermo
