// Reading the terminal's replies out of the bytes that come back, keys
// typed meanwhile kept.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "device/terminal/terminale_risposte.h"

namespace {

using namespace pareggio;

struct Caso {
  const char* nome;
  std::string byte;
  bool da1, sixel, kitty;
  std::vector<std::string> tasti;
  int larghezzaPx = 0, altezzaPx = 0;
};

const std::string KITTY_OK = "\x1b_Gi=31;OK\x1b\\";

const Caso CASI[] = {
    {"xterm_vt340", "\x1b[?63;1;2;3;4;6;9;15;16;22;28;29c", true, true, false, {}},
    {"foot", "\x1b[?62;4;22c", true, true, false, {}},
    {"wezterm", "\x1b[?65;4;6;18;22c", true, true, false, {}},
    {"mlterm", "\x1b[?63;1;2;3;4;7;29c", true, true, false, {}},
    {"kitty", KITTY_OK + "\x1b[?62;c", true, false, true, {}},
    {"vt100", "\x1b[?1;2c", true, false, false, {}},
    {"xterm_senza_sixel", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", true, false, false, {}},
    // 4 only as a digit of another number is not sixel.
    {"quaranta", "\x1b[?62;14;42c", true, false, false, {}},
    {"kitty_errore", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c", true, false, false, {}},
    {"kitty_altro_id", "\x1b_Gi=7;OK\x1b\\\x1b[?62;c", true, false, false, {}},
    {"kitty_bel", "\x1b_Gi=31;OK\a\x1b[?62;c", true, false, true, {}},
    {"pixel", "\x1b[4;768;1024t\x1b[?62;4c", true, true, false, {}, 1024, 768},
    {"silenzio", "", false, false, false, {}},
    {"tasti_in_mezzo", "a" + KITTY_OK + "b\x1b[?62;4cc", true, true, true, {"a", "b", "c"}},
    {"freccia_e_f5",
     "\x1b[A\x1b[15~\x1bOP\x1b[?1;2c",
     true,
     false,
     false,
     {"\x1b[A", "\x1b[15~", "\x1bOP"}},
    {"alt_x", "\x1bx", false, false, false, {"\x1bx"}},
    {"utf8", "\xc3\xa8\xe2\x82\xac", false, false, false, {"\xc3\xa8", "\xe2\x82\xac"}},
    {"utf8_rotto", "\xc3z", false, false, false, {"\xc3", "z"}},
    {"csi_interrotto", "\x1b[1\x01", false, false, false, {"\x1b[1", "\x01"}},
    {"apc_straniero", "\x1b_Xqualcosa\x1b\\\x1b[?1;2c", true, false, false, {}},
    {"da2_non_tasto", "\x1b[>41;380;0c", false, false, false, {}},
    // A reply cut short does not swallow the next one, nor a key.
    {"kitty_troncato_poi_da1", "\x1b_Gi=31;OK\x1b[?62;4c", true, true, false, {}},
    {"kitty_troncato_poi_alt", "\x1b_Gi=31;O\x1bx", false, false, false, {"\x1bx"}},
    {"kitty_troncato_poi_freccia", "\x1b_Gi=31;OK\x1b[Ak", false, false, false, {"\x1b[A", "k"}},
};

class Risposte : public testing::TestWithParam<Caso> {};

void controlla(const Caso& c, const LettoreRisposte& l) {
  EXPECT_EQ(l.capacita.da1, c.da1);
  EXPECT_EQ(l.capacita.sixel, c.sixel);
  EXPECT_EQ(l.capacita.kitty, c.kitty);
  EXPECT_EQ(l.capacita.larghezzaPx, c.larghezzaPx);
  EXPECT_EQ(l.capacita.altezzaPx, c.altezzaPx);
  EXPECT_EQ(std::vector<std::string>(l.tasti.begin(), l.tasti.end()), c.tasti);
  EXPECT_TRUE(l.sospeso.empty());
}

TEST_P(Risposte, TuttoInsieme) {
  LettoreRisposte l;
  leggiRisposte(l, GetParam().byte);
  controlla(GetParam(), l);
}

// A pty or ssh may hand the bytes over one at a time.
TEST_P(Risposte, UnByteAllaVolta) {
  LettoreRisposte l;
  for (char b : GetParam().byte) leggiRisposte(l, std::string(1, b));
  controlla(GetParam(), l);
}

INSTANTIATE_TEST_SUITE_P(Terminali, Risposte, testing::ValuesIn(CASI),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(Risposte, LaDomandaFiniscePerDa1) {
  const std::string senza = domandaCapacita(false);
  EXPECT_EQ(senza, "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[16t\x1b[c");
  EXPECT_EQ(domandaCapacita(true),
            "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[14t\x1b[16t\x1b[c");
}

// The text cell's size (CSI 6 ; h ; w t), kept as told however large; what
// does not fit an int, or is not positive, is not a size.
TEST(Risposte, DimensioneDellaCella) {
  struct Cella {
    const char* byte;
    int larghezza, altezza;
  };
  for (const Cella c : {Cella{"\x1b[6;13;6t", 6, 13},
                        {"\x1b[6;100000000;100000000t", 100000000, 100000000},
                        {"\x1b[6;2147483647;2147483647t", 2147483647, 2147483647},
                        {"\x1b[6;99999999999;8t", 0, 0},
                        {"\x1b[6;0;8t", 0, 0},
                        {"\x1b[6;16t", 0, 0}}) {
    LettoreRisposte l;
    leggiRisposte(l, c.byte);
    EXPECT_EQ(l.capacita.cellaLarghezzaPx, c.larghezza) << c.byte + 1;
    EXPECT_EQ(l.capacita.cellaAltezzaPx, c.altezza) << c.byte + 1;
    EXPECT_TRUE(l.tasti.empty()) << c.byte + 1;
  }
}

// Escape alone is a key once its sequence does not follow in time; half a
// reply never is, and its rest completes it later.
TEST(Risposte, SospesoDopoLAttesa) {
  LettoreRisposte l;
  leggiRisposte(l, "\x1b");
  EXPECT_TRUE(tastoSospeso(l));
  chiudiSospeso(l);
  ASSERT_EQ(l.tasti.size(), 1u);
  EXPECT_EQ(l.tasti.front(), "\x1b");

  LettoreRisposte r;
  leggiRisposte(r, "\x1b[?62;");
  EXPECT_FALSE(tastoSospeso(r));
  chiudiSospeso(r);
  EXPECT_TRUE(r.tasti.empty());
  leggiRisposte(r, "4c");
  EXPECT_TRUE(r.capacita.sixel);
  EXPECT_TRUE(r.tasti.empty());

  LettoreRisposte k;
  leggiRisposte(k, "\x1b_Gi=31;O");
  chiudiSospeso(k);
  leggiRisposte(k, "K\x1b\\");
  EXPECT_TRUE(k.capacita.kitty);
  EXPECT_TRUE(k.tasti.empty());
}

TEST(Risposte, DueEscapeSonoDueTasti) {
  LettoreRisposte l;
  leggiRisposte(l, "\x1b\x1b");
  chiudiSospeso(l);
  EXPECT_EQ(l.tasti.size(), 2u);
}

// Garbage does not grow without bound, and does not turn into key presses.
TEST(Risposte, SpazzaturaLunga) {
  LettoreRisposte l;
  leggiRisposte(l, "\x1b_G" + std::string(100000, 'x'));
  EXPECT_LE(l.sospeso.size(), 4096u);
  leggiRisposte(l, "\x1b\\");
  EXPECT_TRUE(l.tasti.empty());
  leggiRisposte(l, "\x1b[?" + std::string(100000, '1'));
  EXPECT_LE(l.sospeso.size(), 4096u);
  leggiRisposte(l, "c\x1b[?1;4c");
  EXPECT_TRUE(l.capacita.sixel);
  EXPECT_TRUE(l.tasti.empty());
}

// Replies cut short, endless, late or split, each followed by keys that
// must count. Between the pieces the wait ends: "breve" as a key's rest
// fails to come (chiudiSospeso), "lunga" as a reply's rest does
// (scartaFrammento).
struct Sequenza {
  const char* nome;
  bool rispostaAttesa;             // the query went out, DA1 not yet come
  std::vector<std::string> pezzi;  // bytes, or "breve" / "lunga"
  std::vector<std::string> tasti;
  bool da1 = false;
  friend void PrintTo(const Sequenza& s, std::ostream* os) { *os << s.nome; }
};

const std::string APC_SENZA_FINE = "\x1b_G" + std::string(100000, 'x');

const Sequenza SEQUENZE[] = {
    {"kitty_senza_terminatore", true, {"\x1b_Gi=31;OK", "breve", "lunga", "k", "q"}, {"k", "q"}},
    {"kitty_a_meta", true, {"\x1b_Gi=31;O", "breve", "lunga", "kq"}, {"k", "q"}},
    {"apc_senza_fine", true, {APC_SENZA_FINE, "breve", "lunga", "k", "breve", "q"}, {"k", "q"}},
    {"alt_parentesi_e_cifre", false, {"\x1b[?12", "breve", "3", "lunga", "k"}, {"k"}},
    {"da1_a_meta", true, {"\x1b[?62;", "breve", "lunga", "k"}, {"k"}},
    {"da1_tardivo_intero", false, {"\x1b[?62;4c", "k"}, {"k"}, true},
    {"da1_tardivo_spezzato", true, {"\x1b", "breve", "[?62;4c", "breve", "k"}, {"k"}, true},
    {"dimensione_spezzata", true, {"\x1b[4;768;10", "breve", "24t", "k"}, {"k"}},
    {"kitty_tardivo_spezzato", true, {"\x1b", "breve", "_Gi=31;OK\x1b\\", "k"}, {"k"}},
    // While a reply is due, Escape waits longer before it counts, but counts.
    {"escape_con_risposta_attesa", true, {"\x1b", "breve", "lunga", "k"}, {"\x1b", "k"}},
    {"escape_senza_risposta_attesa", false, {"\x1b", "breve", "k"}, {"\x1b", "k"}},
    {"escape_dopo_da1", true, {"\x1b[?62c", "\x1b", "breve"}, {"\x1b"}, true},
    {"alt_parentesi_con_risposta_attesa", true, {"\x1b[", "breve", "lunga"}, {"\x1b["}},
};

class Frammenti : public testing::TestWithParam<Sequenza> {};

TEST_P(Frammenti, OgniTastoSuccessivoConta) {
  const Sequenza& c = GetParam();
  LettoreRisposte l;
  l.rispostaAttesa = c.rispostaAttesa;
  for (const std::string& pezzo : c.pezzi) {
    if (pezzo == "breve") chiudiSospeso(l);
    else if (pezzo == "lunga") scartaFrammento(l);
    else leggiRisposte(l, pezzo);
  }
  EXPECT_EQ(std::vector<std::string>(l.tasti.begin(), l.tasti.end()), c.tasti);
  EXPECT_EQ(l.capacita.da1, c.da1);
  EXPECT_TRUE(l.sospeso.empty());
}

INSTANTIATE_TEST_SUITE_P(Risposte, Frammenti, testing::ValuesIn(SEQUENZE),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
