// The device's state: opening, result codes and messages, colours, the
// background, the key wait and closing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "device/core/grafica.h"
#include "device/core/vga16.h"
#include "device/presentation/presentazione.h"
#include "dispositivo.h"

namespace {

using namespace pareggio;
using Stato = prova::DispositivoInMemoria;

// The expected colours come from this built-in table, while a frame carries the palette loaded at
// opening, so comparing the two checks the loading as well.
const Tavolozza& STANDARD = TAVOLOZZA_VGA16;

// The fixture has already opened the in-memory device when a test body starts, so these are the
// values right after initgraph with no drawing call made.
TEST_F(Stato, DopoLAperturaSchermoVuotoEColoreBianco) {
  EXPECT_EQ(getcolor(), 15);
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 479);
  EXPECT_EQ(coloreSfondo(), 0);
  EXPECT_EQ(framebuffer().size(), static_cast<std::size_t>(640 * 480));
  EXPECT_EQ(accesi(), 0u);
  EXPECT_EQ(graphresult(), grOk);
  const Fotogramma f = fotogrammaCorrente();
  // An ASSERT, because the next line dereferences the pointer and must not run on null.
  ASSERT_NE(f.tavolozza, nullptr);
  EXPECT_EQ(*f.tavolozza, STANDARD);  // read from the driver file
}

TEST_F(Stato, ScriveIndietroAdattatoreEModo) {
  // The device has to be closed first: on an open one initgraph keeps the current state and
  // reports the adapter in use. The odd starting mode -7 shows that the call really writes the
  // mode back.
  closegraph();
  std::int16_t driver = MEMORIA, modo = -7;
  initgraph(&driver, &modo, cartella_.percorso().c_str());
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(driver, MEMORIA);
  EXPECT_EQ(modo, VGA16);
}

// Index 0 is not a fixed colour: rgb() resolves it through the frame's background. Pixel (0, 0) is
// drawn with 4, cleared to index 0, then shows white under background 15 and blue under background
// 1 without being written again.
TEST_F(Stato, LoSfondoCambiaAncheIPixelGiaPuliti) {
  setcolor(4);
  line(0, 0, 9, 0);
  cleardevice();
  EXPECT_EQ(accesi(), 0u);
  setbkcolor(15);
  EXPECT_EQ(coloreSfondo(), 15);
  putpixel(5, 5, 4);
  const Fotogramma f = fotogrammaCorrente();
  EXPECT_EQ(f.sfondo, 15);
  EXPECT_EQ(f.rgb(0, 0), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(f.rgb(639, 479), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(f.rgb(5, 5), (Rgb{0xAA, 0x00, 0x00}));
  EXPECT_EQ(accesi(), 1u);  // the indices stay: only what index 0 shows changes
  setbkcolor(1);
  EXPECT_EQ(fotogrammaCorrente().rgb(0, 0), (Rgb{0x00, 0x00, 0xAA}));
}

TEST_F(Stato, OgniIndiceMostraIlColoreDellaTavolozza) {
  // Starts at 1 because column 0 is left at index 0, which shows background 0 and so still matches
  // STANDARD[0].
  for (std::int16_t c = 1; c < 16; ++c) putpixel(c, 0, c);
  const Fotogramma f = fotogrammaCorrente();
  for (int c = 0; c < 16; ++c) EXPECT_EQ(f.rgb(c, 0), STANDARD[static_cast<std::size_t>(c)]) << c;
  EXPECT_EQ(f.rgb(-1, 0), STANDARD[0]);  // off the picture: background
  EXPECT_EQ(f.rgb(640, 480), STANDARD[0]);
}

TEST_F(Stato, ColoriFuoriGammaTengonoIQuattroBitBassi) {
  struct Caso {
    std::int16_t dato, atteso;
  };
  // Only the low four bits count, also for negative values in two's complement: 17 is 0x11 and
  // gives 1, -16 ends in 0000 and gives 0, -1 has all bits set and gives 15. Naming Caso in the
  // first entry is enough for the list's type to be deduced.
  for (const Caso c :
       {Caso{16, 0}, {17, 1}, {31, 15}, {-1, 15}, {-16, 0}, {32767, 15}, {-32768, 0}}) {
    setcolor(c.dato);
    EXPECT_EQ(getcolor(), c.atteso) << c.dato;
    setbkcolor(c.dato);
    EXPECT_EQ(coloreSfondo(), c.atteso) << c.dato;
    // The same pixel is reused, so the last case, -32768, must overwrite the 15 left by 32767 with
    // 0.
    putpixel(1, 1, c.dato);
    EXPECT_EQ(pixel(1, 1), c.atteso) << c.dato;
  }
}

TEST_F(Stato, PuliziaRiportaTuttoAlloSfondo) {
  setcolor(9);
  rectangle(10, 10, 600, 400);
  outtextxy(50, 50, "Pm");
  cleardevice();
  EXPECT_EQ(accesi(), 0u);
  EXPECT_EQ(getcolor(), 9);  // the colour is not the screen's
}

// The frame tells of the pixels set and the frames drawn since the last
// clear, as they were called (off the screen too).
TEST_F(Stato, IlFotogrammaDicePixelERiquadri) {
  putpixel(10, 10, 4);
  // Off the screen, yet recorded with its coordinates as given; the colour is already masked, 19
  // becoming 3.
  putpixel(-1, 500, 19);
  setcolor(4);
  rectangle(0, 0, 200, 110);
  const Fotogramma f = fotogrammaCorrente();
  // Still two after rectangle(): its sides are reported as one entry in riquadri, not as set
  // pixels. The size is asserted because the entries are indexed below.
  ASSERT_EQ(f.pixelScritti.size(), 2u);
  EXPECT_EQ(f.pixelScritti[0].x, 10);
  EXPECT_EQ(f.pixelScritti[1].x, -1);
  EXPECT_EQ(f.pixelScritti[1].y, 500);
  EXPECT_EQ(f.pixelScritti[1].colore, 3);
  ASSERT_EQ(f.riquadri.size(), 1u);
  EXPECT_EQ(f.riquadri[0].destra, 200);
  EXPECT_EQ(f.riquadri[0].basso, 110);
  EXPECT_EQ(f.riquadri[0].colore, 4);
  cleardevice();
  EXPECT_TRUE(fotogrammaCorrente().pixelScritti.empty());
  EXPECT_TRUE(fotogrammaCorrente().riquadri.empty());
}

// Colour and pixel are set before the second initgraph, so a reset of the state would show in the
// checks that follow.
TEST_F(Stato, AperturaRipetutaNonCambiaNulla) {
  setcolor(2);
  putpixel(3, 3, 7);
  std::int16_t driver = DETECT, modo = 0;
  initgraph(&driver, &modo, cartella_.percorso().c_str());
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(driver, MEMORIA);  // the adapter already open
  EXPECT_EQ(modo, VGA16);
  EXPECT_EQ(getcolor(), 2);
  EXPECT_EQ(pixel(3, 3), 7);
  EXPECT_TRUE(graficaAperta());
}

TEST_F(Stato, LAttesaDelTastoContaIGrafici) {
  EXPECT_EQ(fotogrammaCorrente().titolo, "pareggio – grafico 1");
  // Each successful wait ends one chart and moves the number in the title on by one.
  EXPECT_TRUE(attendiTastoGrafico());  // in memory a key is always at hand
  EXPECT_EQ(fotogrammaCorrente().titolo, "pareggio – grafico 2");
  EXPECT_TRUE(attendiTastoGrafico());
  closegraph();
  EXPECT_FALSE(attendiTastoGrafico());  // nothing to wait on
}

TEST_F(Stato, ChiusuraRipetutaEInnocua) {
  closegraph();
  EXPECT_FALSE(graficaAperta());
  closegraph();
  closegraph();
  EXPECT_FALSE(graficaAperta());
  // Reopened, everything starts afresh.
  setcolor(3);
  // The device is closed here, so the colour, background and pixel set before initgraph must leave
  // no trace in the reopened one.
  setbkcolor(15);
  putpixel(0, 0, 3);
  std::int16_t driver = MEMORIA, modo = 0;
  initgraph(&driver, &modo, cartella_.percorso().c_str());
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(getcolor(), 15);
  EXPECT_EQ(coloreSfondo(), 0);
  EXPECT_EQ(accesi(), 0u);
  EXPECT_EQ(fotogrammaCorrente().titolo, "pareggio – grafico 1");
}

// Reading the result also clears it, so a caller that needs the code twice has to keep it in a
// variable.
TEST(Risultato, LaLetturaLoAzzera) {
  prova::CartellaTemporanea vuota;  // no driver file here
  std::int16_t driver = MEMORIA, modo = 0;
  initgraph(&driver, &modo, vuota.percorso().c_str());
  EXPECT_EQ(graphresult(), grFileNotFound);
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_FALSE(graficaAperta());
}

TEST(Risultato, AdattatoreSconosciutoONonDisponibile) {
  prova::CartellaTemporanea c;
  // With the driver file in place, the failure below can only come from the adapter number and not
  // from a missing file.
  std::filesystem::copy_file(prova::driverCostruito(), c.percorso() + "/" + FILE_DRIVER);
  std::int16_t driver = 42, modo = 0;
  initgraph(&driver, &modo, c.percorso().c_str());
  EXPECT_EQ(graphresult(), grNotDetected);
  EXPECT_FALSE(graficaAperta());

  // No display anywhere: the window cannot open.
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("SDL_VIDEODRIVER");
  // Set again because initgraph takes the adapter through the pointer and may write to it. The
  // variables removed above stay unset for the rest of the process.
  driver = FINESTRA;
  initgraph(&driver, &modo, c.percorso().c_str());
  EXPECT_EQ(graphresult(), grNotDetected);
  EXPECT_FALSE(graficaAperta());
  closegraph();
}

TEST(Messaggi, UnTestoPerOgniCodice) {
  struct Caso {
    std::int16_t codice;
    const char* testo;
  };
  // Codes without a text of their own, 0 included, fall back to the generic message with the
  // number in it; the two int16 extremes check that sign and digits come out whole.
  const Caso casi[] = {
      {grNotDetected, "Graphics hardware not detected"},
      {grFileNotFound, "Device driver file not found (vga16.drv)"},
      {grInvalidDriver, "Invalid device driver file (vga16.drv)"},
      {grNoLoadMem, "Not enough memory to load driver"},
      {grIOerror, "Graphics I/O error"},
      {0, "Graphics error (0)"},
      {-1, "Graphics error (-1)"},
      {-6, "Graphics error (-6)"},
      {-11, "Graphics error (-11)"},
      {-13, "Graphics error (-13)"},
      {7, "Graphics error (7)"},
      {32767, "Graphics error (32767)"},
      {-32768, "Graphics error (-32768)"},
  };
  for (const Caso& c : casi) EXPECT_EQ(grapherrormsg(c.codice), c.testo) << c.codice;
}

}  // namespace
