// What a read of x, y, the answer or the price takes from the input and
// what it leaves there.
#include "flow/lettura.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>

#include "ingresso.h"

namespace pareggio {
namespace {

using prova::Ingresso;

// One reading: the text on standard input, how it reads, the value read
// and what stays unread.
template <typename T>
struct Caso {
  // The suffix of the generated test's name, so it must be unique within its suite and hold only
  // letters, digits and underscores, as GoogleTest requires.
  std::string nome, testo;
  Lettura esito;
  // Compared only when esito is letto; the other rows put 0 here as a filler.
  T valore;
  std::string resto;
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

// T is deduced from all three arguments, so prima must have exactly the reader's type; that is why
// the callers write -12345.0f and std::int16_t{12345} and not plain literals.
template <typename T>
void verifica(const Caso<T>& c, Lettura (*leggi)(T&), T prima) {
  Ingresso in(c.testo);
  // The starting value is one that no row expects, so a reader that reports letto without storing
  // anything fails the comparison.
  T v = prima;
  EXPECT_EQ(leggi(v), c.esito);
  if (c.esito == Lettura::letto) {
    EXPECT_EQ(v, c.valore);
  }
  // Reads standard input to its end, so it has to come after the reading under test. The match is
  // exact, blanks and newlines included: "1,5\n" gives 1 and must leave ",5\n".
  EXPECT_EQ(Ingresso::resto(), c.resto);
}

using CasoReale = Caso<float>;
class LetturaReale : public testing::TestWithParam<CasoReale> {};

TEST_P(LetturaReale, ConsumaQuantoLaLetturaFormattata) {
  verifica(GetParam(), leggiReale, -12345.0f);
}

// Seventy zeros take the digits alone far outside the float range, and the exponent brings them
// back: 1 followed by them with e-70 is 1, and 0.(zeros)1 is 10^-71, which e71 makes 1 again.
const std::string zeri(70, '0');

// 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218, and goes to the even
// one. An x is taken as a hexadecimal prefix only after a single leading zero: "0x10" is refused
// with "10" left, while "00x1" reads 0 and leaves "x1".
INSTANTIATE_TEST_SUITE_P(
    Casi, LetturaReale,
    testing::Values(CasoReale{"intero", "7\n", Lettura::letto, 7, "\n"},
                    CasoReale{"decimale", "1.5 x", Lettura::letto, 1.5f, " x"},
                    CasoReale{"virgolaDecimale", "1,5\n", Lettura::letto, 1, ",5\n"},
                    CasoReale{"spaziEdEsponente", "  \n\t-2.25e2;", Lettura::letto, -225, ";"},
                    CasoReale{"segnoEPunto", "+.5", Lettura::letto, 0.5f, ""},
                    CasoReale{"puntoFinale", "5.\n", Lettura::letto, 5, "\n"},
                    CasoReale{"esponenteNegativo", "2E-3 ", Lettura::letto, 0.002f, " "},
                    CasoReale{"arrotondatoAlPari", "16777217", Lettura::letto, 16777216, ""},
                    CasoReale{"setteCifre", "-9999999\n", Lettura::letto, -9999999, "\n"},
                    CasoReale{"zeriInTesta", "+0001234567 ", Lettura::letto, 1234567, " "},
                    CasoReale{"ottoCifre", "12345679", Lettura::letto, 12345679, ""},
                    CasoReale{"decimo", "0.1", Lettura::letto, 0.1f, ""},
                    CasoReale{"underflow", "1e-50", Lettura::letto, 0, ""},
                    CasoReale{"massimo", "3.4028235e38", Lettura::letto,
                              std::numeric_limits<float>::max(), ""},
                    CasoReale{"cifreLunghe", "1" + zeri + "e-70 ", Lettura::letto, 1, " "},
                    CasoReale{"decimaliLunghi", "0." + zeri + "1e71", Lettura::letto, 1, ""},
                    // A sign or point that starts no number is consumed; what follows stays.
                    CasoReale{"segnoSolo", "-x", Lettura::illeggibile, 0, "x"},
                    CasoReale{"puntoSolo", ".x", Lettura::illeggibile, 0, "x"},
                    CasoReale{"segnoPunto", "-.y", Lettura::illeggibile, 0, "y"},
                    CasoReale{"parola", "abc\n", Lettura::illeggibile, 0, "abc\n"},
                    CasoReale{"esponenteVuoto", "1ex", Lettura::illeggibile, 0, "x"},
                    CasoReale{"esponenteSegno", "1e+\n", Lettura::illeggibile, 0, "\n"},
                    // Forms this C library's "%f" would take and leggiReale refuses.
                    CasoReale{"nan", "nan", Lettura::illeggibile, 0, "nan"},
                    CasoReale{"infinito", "-inf", Lettura::illeggibile, 0, "inf"},
                    CasoReale{"infinity", "infinity", Lettura::illeggibile, 0, "infinity"},
                    CasoReale{"esadecimale", "0x10", Lettura::illeggibile, 0, "10"},
                    CasoReale{"esadecimaleNegativo", "-0X1p3", Lettura::illeggibile, 0, "1p3"},
                    CasoReale{"nonEsadecimale", "00x1", Lettura::letto, 0, "x1"},
                    CasoReale{"vuoto", "", Lettura::fineIngresso, 0, ""},
                    CasoReale{"soloSpazi", "  \n \n", Lettura::fineIngresso, 0, ""}),
    [](const auto& info) { return info.param.nome; });

using CasoIntero = Caso<std::int16_t>;
class LetturaIntera : public testing::TestWithParam<CasoIntero> {};

TEST_P(LetturaIntera, TieneI16BitBassi) { verifica(GetParam(), leggiIntero, std::int16_t{12345}); }

// Values out of range wrap modulo 2^16: 32768 becomes -32768 and 65536 becomes 0. The twenty nines
// are 10^20 - 1, and 10^20 is a multiple of 2^16, so they give -1 and their negative gives 1;
// clamping the negative to the 64-bit minimum would give 0 instead. Unlike the real reader, this
// one leaves the x of "0x10" unread.
INSTANTIATE_TEST_SUITE_P(
    Casi, LetturaIntera,
    testing::Values(CasoIntero{"prezzo", "30\n", Lettura::letto, 30, "\n"},
                    CasoIntero{"massimo", "32767", Lettura::letto, 32767, ""},
                    CasoIntero{"oltreIlMassimo", "32768", Lettura::letto, -32768, ""},
                    CasoIntero{"sessantacinquemila", "65536", Lettura::letto, 0, ""},
                    CasoIntero{"sottoIlMinimo", "-32769", Lettura::letto, 32767, ""},
                    CasoIntero{"negativo", " -1 ", Lettura::letto, -1, " "},
                    CasoIntero{"piu", "+7", Lettura::letto, 7, ""},
                    CasoIntero{"ventiCifre", "99999999999999999999", Lettura::letto, -1, ""},
                    CasoIntero{"ventiCifreNegativo", "-99999999999999999999", Lettura::letto, 1,
                               ""},
                    CasoIntero{"decimale", "12.5", Lettura::letto, 12, ".5"},
                    CasoIntero{"esadecimale", "0x10", Lettura::letto, 0, "x10"},
                    CasoIntero{"segnoSolo", "-x", Lettura::illeggibile, 0, "x"},
                    CasoIntero{"lettera", "s\n", Lettura::illeggibile, 0, "s\n"},
                    CasoIntero{"vuoto", "\n", Lettura::fineIngresso, 0, ""}),
    [](const auto& info) { return info.param.nome; });

// Minus zero keeps its sign, as strtof gives it.
TEST(LetturaReale, MenoZero) {
  for (const char* testo : {"-0", "-0000000", "-0.0", "-0e5"}) {
    Ingresso in(testo);
    float v = 1;
    ASSERT_EQ(leggiReale(v), Lettura::letto) << testo;
    EXPECT_EQ(v, 0.0f) << testo;
    // Plus and minus zero compare equal, so the check above passes for both; only the sign bit
    // tells them apart.
    EXPECT_TRUE(std::signbit(v)) << testo;
  }
}

// Numbers far longer than the digits the reader keeps read the value that
// strtof gives for the whole text, to the bit, and take all of it. The
// cases that matter lie on a point halfway between two floats, where only
// a nonzero digit far after the kept ones decides which way it rounds.
TEST(LetturaReale, NumeriLunghiComeStrtofDelTesto) {
  const std::string molti(5000, '0');
  // 1 + 2^-24, halfway between 1 and the float after it; 2^-150, halfway
  // between 0 and the smallest float; FLT_MAX + half an ulp, where the
  // float range ends.
  const std::string metaDopoUno = "1.000000059604644775390625";
  // An exact tie goes to the even neighbour, here 0; a single nonzero digit after it, however far,
  // must give the smallest float, 2^-149.
  const std::string metaSottoIlMinimo =
      "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094"
      "181060791015625e-46";
  const std::string metaOltreIlMassimo = "340282356779733661637539395458142568448";
  // The tie 1 + 2^-24 reads 1, the same text with a 1 after 5000 zeros reads 1 + 2^-23, and the
  // one ending in 4 and nines stays just below the tie and reads 1. Other rows balance long digits
  // against the exponent: 0.(5000 zeros)1e5001 is 1.
  const std::string testi[] = {
      metaDopoUno,
      metaDopoUno + molti,
      metaDopoUno + molti + "1",
      metaDopoUno.substr(0, metaDopoUno.size() - 1) + "4" + std::string(5000, '9'),
      "-" + metaDopoUno + molti + "1e0",
      metaSottoIlMinimo,
      metaSottoIlMinimo.substr(0, metaSottoIlMinimo.find('e')) + molti + "1e-46",
      metaOltreIlMassimo.substr(0, metaOltreIlMassimo.size() - 1) + "7" + molti,
      "0." + molti + "1e5001",
      molti + "123" + molti + "e-5003",
      std::string(3000, '7') + "e-2990",
      std::string(3000, '9') + "." + std::string(3000, '9') + "e-3000",
      "1e" + molti + "7",
      "-1e-" + molti + "7",
      "1e" + std::string(3000, '9'),
      "5e-" + std::string(3000, '9'),
      "0." + std::string(200000, '0') + "1e200000",
  };
  for (const std::string& t : testi) {
    // The blank ends the number, so finding exactly " resto" afterwards shows that every digit was
    // consumed and nothing beyond.
    Ingresso in(t + " resto");
    float v = 12345;
    // Calls scansionaReale because some texts overflow, such as 1e followed by 3000 nines, where
    // strtof gives infinity; leggiReale ends the process on overflow.
    ASSERT_EQ(scansionaReale(v), Lettura::letto) << t.substr(0, 60);
    const float atteso = std::strtof(t.c_str(), nullptr);
    // Comparing bits also catches a wrong sign on zero, which float equality would let through.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(v), std::bit_cast<std::uint32_t>(atteso))
        << t.substr(0, 60) << "...: " << v << " instead of " << atteso;
    EXPECT_EQ(Ingresso::resto(), " resto");
  }
}

TEST(ScartaRiga, FinoAlCapoCompreso) {
  Ingresso in("abc def\nnext\n");
  scartaRiga();
  EXPECT_EQ(Ingresso::resto(), "next\n");
  // Reopening standard input also clears the end-of-file state that resto left. With no newline in
  // the text, scartaRiga must stop at the end of the input.
  Ingresso senzaCapo("abc");
  scartaRiga();
  EXPECT_EQ(Ingresso::resto(), "");
}

TEST(LetturaRealeOverflow, OltreIlCampoDeiFloat) {
  // This style runs the test program again for each death test instead of continuing in a plain
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // 3.4028236e38 lies just past the halfway point above the largest float, so it overflows, while
  // 3.4028235e38 in the table above still rounds to that maximum.
  for (const char* testo : {"1e40", "-1e40", "3.4028236e38", "1e99999"}) {
    // The input is opened inside the statement, so only the child process has its standard input
    // replaced. If leggiReale returned, the statement would finish without exiting and the test
    // would fail. The anchors demand that the message be all that standard error holds.
    EXPECT_EXIT(
        {
          Ingresso in(testo);
          float v;
          leggiReale(v);
        },
        testing::ExitedWithCode(1), "^Floating point error: Overflow\\.\n$")
        << testo;
  }
}

}  // namespace
}  // namespace pareggio
