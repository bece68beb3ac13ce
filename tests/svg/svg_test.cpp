// The SVG document of a recorded drawing: each kind of call as its element,
// in the palette's colours with index 0 as the background, from the last
// clear on, its texts escaped for XML; and a text's squares the very pixels
// the device lights.
#include "svg/svg.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/core/grafica.h"

namespace pareggio {
namespace {

using Tipo = ChiamataDisegno::Tipo;

// Colour i is #0i1020: each index shows in the document.
constexpr Tavolozza tavolozzaDiProva() {
  // Only the red byte varies, so an index can be read back from the hex colour: 4 gives #041020
  // and 12 gives #0c1020.
  Tavolozza t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = Rgb{static_cast<std::uint8_t>(i), 0x10, 0x20};
  return t;
}
constexpr Tavolozza TAVOLOZZA = tavolozzaDiProva();

// Builds one recorded call from plain ints. What the coordinates mean depends on the type: a testo
// call has its position in x1 and y1, and x2 is the index of its string in the recording's list of
// texts.
ChiamataDisegno chiamata(Tipo tipo, std::uint8_t colore, int x1 = 0, int y1 = 0, int x2 = 0,
                         int y2 = 0) {
  // The casts are needed because braces refuse to narrow an int variable to int16_t.
  return {tipo,
          colore,
          static_cast<std::int16_t>(x1),
          static_cast<std::int16_t>(y1),
          static_cast<std::int16_t>(x2),
          static_cast<std::int16_t>(y2)};
}

// One recording and what its document must and must not contain. The lists default to empty, so a
// case names only the fields it uses.
struct Caso {
  const char* nome;
  std::vector<ChiamataDisegno> chiamate;
  // The strings the testo calls refer to by index: a call with x2 = 1 draws the second one.
  std::vector<std::string> testi{};
  std::vector<std::string> presenti{};  // in the document, in this order
  // Not allowed anywhere in the document, whatever the position of the expected pieces.
  std::vector<std::string> assenti{};
  // The palette index whose colour stands in for index 0: with 15, a point of colour 0 comes out
  // as #0f1020.
  std::uint8_t sfondo = 0;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
  // object's bytes.
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

// Points of one colour in a row share a path, and a change of colour starts another. Lines and
// rectangles run through pixel centres, half a unit in: x = -3 becomes -2.5, and the corners
// (10,20) and (0,0) give a rectangle at 0.5, 0.5 of size 10 by 20. With no width it becomes a
// line, and with neither width nor height the square of a point. Recorded texts are single-byte:
// E0 must come out as à in UTF-8, and the tab and 7F as question marks.
const Caso CASI[] = {
    {.nome = "PuntiDiUnColoreInUnPercorso",
     .chiamate = {chiamata(Tipo::punto, 4, 1, 2), chiamata(Tipo::punto, 4, 3, 4),
                  chiamata(Tipo::punto, 2, 5, 6)},
     .presenti = {"<path fill=\"#041020\" d=\"M1 2h1v1h-1zM3 4h1v1h-1z\"/>",
                  "<path fill=\"#021020\" d=\"M5 6h1v1h-1z\"/>"}},
    {.nome = "LineaDaCentroACentro",
     .chiamate = {chiamata(Tipo::linea, 12, 0, 0, 10, 3)},
     .presenti = {"<line x1=\"0.5\" y1=\"0.5\" x2=\"10.5\" y2=\"3.5\" stroke=\"#0c1020\" "
                  "stroke-width=\"1\" stroke-linecap=\"square\"/>"}},
    {.nome = "LineaConCoordinateNegative",
     .chiamate = {chiamata(Tipo::linea, 1, -3, -1, 2, 4)},
     .presenti = {"x1=\"-2.5\" y1=\"-0.5\" x2=\"2.5\" y2=\"4.5\""}},
    {.nome = "LineaDiUnPixel",
     .chiamate = {chiamata(Tipo::linea, 3, 5, 5, 5, 5)},
     .presenti = {"<path fill=\"#031020\" d=\"M5 5h1v1h-1z\"/>"},
     .assenti = {"<line"}},
    {.nome = "RettangoloDaDueAngoliQualsiasi",
     .chiamate = {chiamata(Tipo::rettangolo, 4, 10, 20, 0, 0)},
     .presenti = {"<rect x=\"0.5\" y=\"0.5\" width=\"10\" height=\"20\" fill=\"none\" "
                  "stroke=\"#041020\" stroke-width=\"1\"/>"}},
    {.nome = "RettangoloPiattoEUnaLinea",
     .chiamate = {chiamata(Tipo::rettangolo, 4, 3, 9, 3, 3)},
     .presenti = {"<line x1=\"3.5\" y1=\"3.5\" x2=\"3.5\" y2=\"9.5\""},
     .assenti = {"<rect x=\"3"}},
    {.nome = "RettangoloDiUnPixel",
     .chiamate = {chiamata(Tipo::rettangolo, 4, 7, 8, 7, 8)},
     .presenti = {"<path fill=\"#041020\" d=\"M7 8h1v1h-1z\"/>"}},
    {.nome = "IndiceZeroEIlColoreDiSfondo",
     .chiamate = {chiamata(Tipo::punto, 0, 1, 1)},
     .presenti = {"<rect width=\"640\" height=\"480\" fill=\"#0f1020\"/>",
                  "<path fill=\"#0f1020\" d=\"M1 1h1v1h-1z\"/>"},
     .assenti = {"#001020"},
     .sfondo = 15},
    {.nome = "SoloDallUltimaPulizia",
     .chiamate = {chiamata(Tipo::punto, 5, 1, 1), chiamata(Tipo::testo, 5, 0, 0, 0),
                  chiamata(Tipo::pulisci, 0), chiamata(Tipo::punto, 6, 2, 2)},
     .testi = {"prima"},
     .presenti = {"<desc></desc>", "M2 2h1v1h-1z"},
     .assenti = {"#051020", "prima"}},
    {.nome = "TestiNellaDescrizioneInOrdineEEscapati",
     .chiamate = {chiamata(Tipo::testo, 4, 0, 0, 0), chiamata(Tipo::testo, 4, 0, 10, 1),
                  chiamata(Tipo::testo, 4, 0, 20, 2)},
     .testi = {"a&b<c>", "quantit\xE0", std::string("x\ty\x7F", 4)},
     .presenti = {"<desc>a&amp;b&lt;c&gt;; quantità; x?y?</desc>",
                  "<title>a&amp;b&lt;c&gt;</title>", "<title>quantità</title>",
                  "<title>x?y?</title>"}},
    {.nome = "TestoDiSoliSpaziSenzaPixel",
     .chiamate = {chiamata(Tipo::testo, 4, 0, 0, 0)},
     .testi = {"  "},
     .presenti = {"<g><title>  </title></g>"},
     .assenti = {"<path"}},
};

class DocumentoSvg : public ::testing::TestWithParam<Caso> {};

TEST_P(DocumentoSvg, ElementiAttesi) {
  const Caso& c = GetParam();
  const RegistroDisegno r{c.chiamate, c.testi, false};
  const std::string svg = documentoSvg(r, TAVOLOZZA, c.sfondo, "grafico");
  // Where the next search starts. It moves past each match, so the pieces must appear in the
  // listed order and without overlapping.
  std::size_t da = 0;
  for (const std::string& p : c.presenti) {
    const std::size_t dove = svg.find(p, da);
    // Must stop the test here: the next start would otherwise be computed from npos.
    ASSERT_NE(dove, std::string::npos) << p << "\nin\n" << svg;
    da = dove + p.size();
  }
  for (const std::string& a : c.assenti)
    EXPECT_EQ(svg.find(a), std::string::npos) << a << "\nin\n" << svg;
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Casi, DocumentoSvg, ::testing::ValuesIn(CASI),
                         [](const auto& info) { return std::string(info.param.nome); });

// The title is already UTF-8, unlike the recorded texts: the three bytes of the dash pass through
// untouched while <2> is escaped.
TEST(DocumentoSvgIntestazione, Svg11Di640Per480ColTitoloUtf8) {
  const std::string svg = documentoSvg({}, TAVOLOZZA, 0, "pareggio \xE2\x80\x93 grafico <2>");
  EXPECT_TRUE(
      svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                      "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\""));
  // The viewBox has the same size as the page, so one user unit is one screen pixel.
  EXPECT_NE(svg.find("width=\"640\" height=\"480\" viewBox=\"0 0 640 480\" "
                     "shape-rendering=\"crispEdges\""),
            std::string::npos);
  // UTF-8 stays as it is; only XML's own characters are escaped.
  EXPECT_NE(svg.find("<title>pareggio \xE2\x80\x93 grafico &lt;2&gt;</title>"), std::string::npos);
}

// The squares of "d" (runs "Mx yhNv1h-Nz"), as pixels.
std::set<std::pair<int, int>> quadrati(const std::string& d) {
  // A set, so a pixel covered twice counts once and the comparison with the screen ignores drawing
  // order.
  std::set<std::pair<int, int>> p;
  static const std::regex corsa(R"(M(-?\d+) (-?\d+)h(\d+)v1h-\d+z)");
  // Each run is one pixel high and widens to the right of its start: "M3 4h2v1h-2z" gives (3,4)
  // and (4,4).
  for (auto it = std::sregex_iterator(d.begin(), d.end(), corsa); it != std::sregex_iterator();
       ++it)
    for (int i = 0; i < std::stoi((*it)[3]); ++i)
      p.emplace(std::stoi((*it)[1]) + i, std::stoi((*it)[2]));
  return p;
}

// A text drawn by the device, recorded: its path covers exactly the pixels
// the device lit, also where it runs off the screen's right edge.
TEST(DocumentoSvgTesto, IQuadratiSonoIPixelDelloSchermo) {
  std::int16_t driver = MEMORIA, modo = 0;
  initgraph(&driver, &modo, PAREGGIO_BIN_DIR);
  ASSERT_EQ(graphresult(), grOk);
  // The first text fits on the screen. The second has 20 characters and only the 40 columns from
  // 600 to 639, so it is cut at the edge.
  for (const auto& [x, testo] :
       {std::pair{10, "PEq (3.00, 90.00)"}, {600, "Retta_di_regressione"}}) {
    RegistroDisegno r;
    registraDisegno(&r);
    // Wipes the previous text from the framebuffer; without this its pixels would be counted among
    // those of the second one.
    cleardevice();
    // The same index is looked for twice below: as #041020 in the document and as the value 4 in
    // the framebuffer.
    setcolor(4);
    outtextxy(static_cast<std::int16_t>(x), 30, testo);
    // Ends the recording before r is read, and before r goes out of scope while the device still
    // has its address.
    registraDisegno(nullptr);
    const std::string svg = documentoSvg(r, TAVOLOZZA, 0, "t");
    const std::size_t inizio = svg.find("<path fill=\"#041020\" d=\"");
    ASSERT_NE(inizio, std::string::npos) << svg;
    // 24 is the length of the prefix searched for above, so the search for the closing quote
    // starts just after the quote that opens d. The substring still includes the prefix, which the
    // pattern passes over.
    std::set<std::pair<int, int>> disegnati =
        quadrati(svg.substr(inizio, svg.find('"', inizio + 24) - inizio));
    std::set<std::pair<int, int>> accesi;
    // One palette index per pixel, row after row: (10,30) is at 30 * 640 + 10 = 19210.
    const auto fb = framebuffer();
    for (int py = 0; py < ALTEZZA; ++py)
      for (int px = 0; px < LARGHEZZA; ++px)
        if (fb[static_cast<std::size_t>(py) * LARGHEZZA + static_cast<std::size_t>(px)] == 4)
          accesi.emplace(px, py);
    // Beyond the right edge the device paints nothing of a glyph that
    // starts on the screen: the path may keep those squares, off the page.
    std::erase_if(disegnati, [](const auto& p) { return p.first >= LARGHEZZA; });
    EXPECT_EQ(disegnati, accesi) << testo;
  }
  closegraph();
}

}  // namespace
}  // namespace pareggio
