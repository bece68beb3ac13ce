#include "svg/svg.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "device/core/font8x8.h"
#include "device/presentation/presentazione.h"

namespace pareggio {

namespace {

using Tipo = ChiamataDisegno::Tipo;

class Scrittore {
 public:
  Scrittore(const Tavolozza& t, std::uint8_t sfondo) : tavolozza_(t), sfondo_(sfondo) {}

  std::string& testo() { return s_; }
  Scrittore vuoto() const { return Scrittore(tavolozza_, sfondo_); }

  void colore(std::uint8_t indice) {
    const Rgb c = tavolozza_[indiceMostrato(indice, sfondo_)];
    std::array<char, 8> b{};
    std::snprintf(b.data(), b.size(), "#%02x%02x%02x", c.r, c.g, c.b);
    s_ += b.data();
  }

  void numero(int v) { s_ += std::to_string(v); }

  // A pixel's centre: whole numbers plus a half.
  void centro(int v) {
    if (v < 0) {  // -3 + 0.5 is -2.5
      s_ += '-';
      numero(-v - 1);
    } else {
      numero(v);
    }
    s_ += ".5";
  }

  // A row of n lit pixels from (x, y), as a closed unit-high subpath.
  void corsa(int x, int y, int n) {
    s_ += 'M';
    numero(x);
    s_ += ' ';
    numero(y);
    s_ += 'h';
    numero(n);
    s_ += "v1h-";
    numero(n);
    s_ += 'z';
  }

  // Text content: XML's special characters escaped, the font's Latin-1
  // bytes as UTF-8 (a title is UTF-8 already), control characters (not
  // allowed in XML) as '?'.
  void testoXml(std::string_view t, bool latino1 = true) {
    for (const char c : t) {
      const auto u = static_cast<unsigned char>(c);
      if (c == '&') s_ += "&amp;";
      else if (c == '<') s_ += "&lt;";
      else if (c == '>') s_ += "&gt;";
      else if (u < 0x20 || u == 0x7F) s_ += '?';
      else if (u >= 0x80 && latino1) {
        s_ += static_cast<char>(0xC0 | (u >> 6));
        s_ += static_cast<char>(0x80 | (u & 0x3F));
      } else {
        s_ += c;
      }
    }
  }

 private:
  const Tavolozza& tavolozza_;
  std::uint8_t sfondo_;
  std::string s_;
};

void linea(Scrittore& w, const ChiamataDisegno& c) {
  std::string& s = w.testo();
  s += "<line x1=\"";
  w.centro(c.x1);
  s += "\" y1=\"";
  w.centro(c.y1);
  s += "\" x2=\"";
  w.centro(c.x2);
  s += "\" y2=\"";
  w.centro(c.y2);
  s += "\" stroke=\"";
  w.colore(c.colore);
  s += "\" stroke-width=\"1\" stroke-linecap=\"square\"/>\n";
}

// A one-pixel line has no direction to stroke along: its pixel.
void quadratino(Scrittore& w, int x, int y, std::uint8_t colore) {
  std::string& s = w.testo();
  s += "<path fill=\"";
  w.colore(colore);
  s += "\" d=\"";
  w.corsa(x, y, 1);
  s += "\"/>\n";
}

void rettangolo(Scrittore& w, const ChiamataDisegno& c) {
  const int l = std::min(c.x1, c.x2), r = std::max(c.x1, c.x2);
  const int t = std::min(c.y1, c.y2), b = std::max(c.y1, c.y2);
  if (l == r || t == b) {  // no inside: a line, or a pixel
    if (l == r && t == b) quadratino(w, l, t, c.colore);
    else
      linea(w, ChiamataDisegno{Tipo::linea, c.colore, static_cast<std::int16_t>(l),
                               static_cast<std::int16_t>(t), static_cast<std::int16_t>(r),
                               static_cast<std::int16_t>(b)});
    return;
  }
  std::string& s = w.testo();
  s += "<rect x=\"";
  w.centro(l);
  s += "\" y=\"";
  w.centro(t);
  s += "\" width=\"";
  w.numero(r - l);
  s += "\" height=\"";
  w.numero(b - t);
  s += "\" fill=\"none\" stroke=\"";
  w.colore(c.colore);
  s += "\" stroke-width=\"1\"/>\n";
}

// The glyphs' lit pixels, row by row, as the device paints them: it stops at
// the first character that starts past the screen's right edge.
void testo(Scrittore& w, const ChiamataDisegno& c, const std::string& t) {
  Scrittore righe = w.vuoto();
  int sinistra = c.x1;
  for (const char ch : t) {
    const Glifo& g = glifo(static_cast<unsigned char>(ch));
    for (int riga = 0; riga < LATO_GLIFO; ++riga)
      for (int colonna = 0; colonna < LATO_GLIFO;) {
        if (!acceso(g, riga, colonna)) {
          ++colonna;
          continue;
        }
        int fine = colonna;
        while (fine < LATO_GLIFO && acceso(g, riga, fine)) ++fine;
        righe.corsa(sinistra + colonna, c.y1 + riga, fine - colonna);
        colonna = fine;
      }
    sinistra += LATO_GLIFO;
    if (sinistra >= LARGHEZZA) break;
  }
  std::string& s = w.testo();
  if (righe.testo().empty()) {  // only blanks: nothing to paint, the words kept
    s += "<g><title>";
    w.testoXml(t);
    s += "</title></g>\n";
    return;
  }
  s += "<path fill=\"";
  w.colore(c.colore);
  s += "\" d=\"";
  s += righe.testo();
  s += "\"><title>";
  w.testoXml(t);
  s += "</title></path>\n";
}

}  // namespace

std::string documentoSvg(const RegistroDisegno& registro, const Tavolozza& tavolozza,
                         std::uint8_t sfondo, std::string_view titolo) {
  // titolo: UTF-8.
  Scrittore w(tavolozza, sfondo);
  std::string& s = w.testo();
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
       "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
       "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
       "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"640\" "
       "height=\"480\" viewBox=\"0 0 640 480\" shape-rendering=\"crispEdges\">\n<title>";
  w.testoXml(titolo, false);
  s += "</title>\n<desc>";
  // The texts of the chart, in the order they were drawn.
  const auto& c = registro.chiamate;
  std::size_t inizio = 0;
  for (std::size_t i = 0; i < c.size(); ++i)
    if (c[i].tipo == Tipo::pulisci) inizio = i + 1;
  bool primo = true;
  for (std::size_t i = inizio; i < c.size(); ++i)
    if (c[i].tipo == Tipo::testo) {
      if (!primo) s += "; ";
      primo = false;
      w.testoXml(registro.testi[static_cast<std::size_t>(c[i].x2)]);
    }
  s += "</desc>\n<rect width=\"640\" height=\"480\" fill=\"";
  w.colore(0);
  s += "\"/>\n";

  for (std::size_t i = inizio; i < c.size();) {
    const ChiamataDisegno& k = c[i];
    switch (k.tipo) {
      case Tipo::punto: {
        // Pixels in a row of calls of one colour: one path.
        s += "<path fill=\"";
        w.colore(k.colore);
        s += "\" d=\"";
        for (; i < c.size() && c[i].tipo == Tipo::punto && c[i].colore == k.colore; ++i)
          w.corsa(c[i].x1, c[i].y1, 1);
        s += "\"/>\n";
        continue;
      }
      case Tipo::linea:
        if (k.x1 == k.x2 && k.y1 == k.y2) quadratino(w, k.x1, k.y1, k.colore);
        else linea(w, k);
        break;
      case Tipo::rettangolo: rettangolo(w, k); break;
      case Tipo::testo: testo(w, k, registro.testi[static_cast<std::size_t>(k.x2)]); break;
      case Tipo::pulisci:
      case Tipo::sfondo: break;
    }
    ++i;
  }
  s += "</svg>\n";
  return std::move(s);
}

}  // namespace pareggio
