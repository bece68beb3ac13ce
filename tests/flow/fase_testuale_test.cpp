// The run state the text phase leaves for the chart phase.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "flow/fasi.h"
#include "ingresso.h"
#include "stats/estremi.h"

namespace pareggio {
namespace {

class FaseTestuale : public testing::Test {
 protected:
  void SetUp() override { azzeraEstremi(); }
  // Runs the phase on the typed text; its console output goes to a file.
  StatoRun esegui(const std::string& testo) {
    prova::Ingresso in(testo);
    testing::internal::CaptureStdout();
    StatoRun s;
    faseTestuale(s);
    std::fflush(stdout);
    uscita_ = testing::internal::GetCapturedStdout();
    return s;
  }
  std::string uscita_;
};

TEST_F(FaseTestuale, EsempioSvolto) {
  StatoRun s = esegui("1 50 1\n2 70 1\n3 90 1\n4 110 0\n30\n");
  EXPECT_EQ(s.numDati, 4);
  ASSERT_EQ(s.dati.size(), 4u);
  EXPECT_EQ(s.dati[3].x, 4);
  EXPECT_EQ(s.dati[3].y, 110);
  EXPECT_EQ(s.ancora, 0);
  EXPECT_EQ(s.mediax, 10);
  EXPECT_EQ(s.mediay, 320);
  EXPECT_EQ(s.mediaqx, 30);
  EXPECT_EQ(s.prodxy, 900);
  EXPECT_EQ(s.varx, 1.25f);
  EXPECT_EQ(s.covarxy, 25);
  EXPECT_EQ(s.prezzo, 30);
  EXPECT_EQ(s.xEq, 3);
  EXPECT_EQ(s.yEq, 90);
  EXPECT_EQ(minX, -1);
  EXPECT_EQ(maxX, 4);
  EXPECT_EQ(minY, -1);
  EXPECT_EQ(maxY, 110);
  EXPECT_TRUE(uscita_.ends_with("Premi un tasto per terminare\n"));
}

TEST_F(FaseTestuale, IlPareggioAllargaGliEstremi) {
  // With the price 25 the cost line 20x + 30 meets revenue at (6, 150).
  StatoRun s = esegui("1 50 1 2 70 1 3 90 1 4 110 0 25");
  EXPECT_EQ(s.xEq, 6);
  EXPECT_EQ(s.yEq, 150);
  EXPECT_EQ(maxX, 6);
  EXPECT_EQ(maxY, 150);
}

TEST_F(FaseTestuale, FineIngressoNelPuntoNonLoConta) {
  for (const char* testo : {"1 50 1 2 70 1", "1 50 1 2 70 1 3", "1 50 1 2 70 1\n3\n"}) {
    azzeraEstremi();
    StatoRun s = esegui(testo);
    EXPECT_EQ(s.numDati, 2) << testo;
    EXPECT_EQ(s.dati.size(), 2u) << testo;
    EXPECT_EQ(s.prezzo, 0) << testo;
    EXPECT_EQ(maxX, 2) << testo;
  }
}

TEST_F(FaseTestuale, FineIngressoDopoIlPuntoLoConta) {
  StatoRun s = esegui("1 50 1 2 70");
  EXPECT_EQ(s.numDati, 2);
  EXPECT_EQ(s.ancora, 0);
  EXPECT_EQ(s.prezzo, 0);
}

TEST_F(FaseTestuale, OltreVentiPunti) {
  std::string testo;
  for (int i = 0; i < 25; ++i)
    testo += std::to_string(i) + " " + std::to_string(3 * i + 7) + " 1\n";
  StatoRun s = esegui(testo + "0 7 0\n10\n");
  EXPECT_EQ(s.numDati, 26);
  ASSERT_EQ(s.dati.size(), 26u);
  EXPECT_EQ(s.dati[24].x, 24);
  EXPECT_EQ(s.dati[24].y, 79);
}

TEST_F(FaseTestuale, SiFermaA32767Punti) {
  // Every answer asks for more; after the 32767th point the acquisition
  // ends anyway and the next value is the price.
  std::string testo;
  for (int i = 0; i < MAX_DATI; ++i)
    testo += std::to_string(i % 2) + " " + std::to_string(i % 3) + " 1\n";
  StatoRun s = esegui(testo + "5\n");
  EXPECT_EQ(s.numDati, MAX_DATI);
  EXPECT_EQ(s.dati.size(), static_cast<std::size_t>(MAX_DATI));
  EXPECT_EQ(s.prezzo, 5);
  EXPECT_NE(uscita_.find("numero 32766 relativa"), std::string::npos);
  EXPECT_EQ(uscita_.find("numero 32767 relativa"), std::string::npos);
  EXPECT_NE(uscita_.find("num. dati = 32767P.Eq"), std::string::npos);
}

}  // namespace
}  // namespace pareggio
