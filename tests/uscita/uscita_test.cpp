// A run's output files as one set: all written or none, readable by
// everyone, a symlink replaced rather than followed, a target that is not a
// file refused before anything moves, and no temporary left behind.
#include "uscita/uscita_atomica.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "processo.h"

namespace pareggio {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// comparison rather than an exception.
std::string leggi(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// The stream is a temporary: it is flushed and closed at the end of the statement, so the content
// is on file before the next step. An existing file is truncated.
void scrivi(const fs::path& p, const std::string& testo) {
  std::ofstream(p, std::ios::binary) << testo;
}

// The names in a folder, temporaries included.
std::set<std::string> elenco(const fs::path& cartella) {
  std::set<std::string> nomi;
  for (const auto& e : fs::directory_iterator(cartella)) nomi.insert(e.path().filename());
  return nomi;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own scratch folder
// and listings can be compared exactly.
class FileDiUscita : public ::testing::Test {
 protected:
  fs::path percorso(const std::string& nome) const { return fs::path(dir_.percorso()) / nome; }
  // One set of files in the scratch folder, checked then written.
  void scriviNellaCartella(const std::vector<std::string>& nomi,
                           const std::vector<std::string>& contenuti) const {
    // Declared before the set, so the folder object is destroyed after the set that was given it.
    const CartellaDiUscita c(dir_.percorso());
    InsiemeDiUscita s;
    for (const std::string& n : nomi) s.aggiungi(c, n);
    s.verificaDestinazioni();
    // Contents go to files by position: the first string to the first name added.
    s.scrivi(contenuti);
  }
  prova::CartellaTemporanea dir_;
};

TEST_F(FileDiUscita, NuoviFileScrittiTuttiELeggibiliDaTutti) {
  // Under this mask a file created with 0644 would get 0600. Expecting 0644 below therefore shows
  // that the mode does not depend on the caller's umask. The mask belongs to the whole process, so
  // it is put back right after the write.
  const mode_t maschera = ::umask(077);
  scriviNellaCartella({"a.png", "b.svg"}, {"uno", "due"});
  ::umask(maschera);
  EXPECT_EQ(leggi(percorso("a.png")), "uno");
  EXPECT_EQ(leggi(percorso("b.svg")), "due");
  EXPECT_EQ(fs::status(percorso("a.png")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  // Exact equality, so a leftover temporary under any name would fail the test.
  EXPECT_EQ(elenco(dir_.percorso()), (std::set<std::string>{"a.png", "b.svg"}));
}

TEST_F(FileDiUscita, IFileEsistentiSostituitiIlCollegamentoNonSeguito) {
  // A second folder keeps the link's target out of the listing checked at the end.
  const prova::CartellaTemporanea altrove;
  const fs::path fuori = fs::path(altrove.percorso()) / "fuori";
  scrivi(fuori, "non toccare");
  scrivi(percorso("a.png"), "vecchio");
  // The target exists and can be written, so a write that followed the link would succeed and be
  // noticed only by reading the target.
  fs::create_symlink(fuori, percorso("b.svg"));
  scriviNellaCartella({"a.png", "b.svg"}, {"uno", "due"});
  EXPECT_EQ(leggi(percorso("a.png")), "uno");
  EXPECT_FALSE(fs::is_symlink(percorso("b.svg")));
  EXPECT_EQ(leggi(percorso("b.svg")), "due");
  EXPECT_EQ(leggi(fuori), "non toccare");
  EXPECT_EQ(elenco(dir_.percorso()), (std::set<std::string>{"a.png", "b.svg"}));
}

TEST_F(FileDiUscita, FileInDueCartelle) {
  const prova::CartellaTemporanea altra;
  {
    // Both folders feed one set, and the contents passed to scrivi follow the order of the
    // aggiungi calls across them. The separate check is not called here: scrivi does not depend on
    // it.
    const CartellaDiUscita c(dir_.percorso()), d(altra.percorso());
    EXPECT_FALSE(c.stessaDi(d));
    InsiemeDiUscita s;
    s.aggiungi(c, "grafico1.png");
    s.aggiungi(d, "r.json");
    s.scrivi({"png", "json"});
  }
  EXPECT_EQ(leggi(percorso("grafico1.png")), "png");
  EXPECT_EQ(leggi(fs::path(altra.percorso()) / "r.json"), "json");
}

// What may stand where an output file goes, and must not be replaced.
struct Ostacolo {
  const char* nome;
  // Puts the obstacle at the given path, which must still be free.
  std::function<void(const fs::path&)> crea;
  friend void PrintTo(const Ostacolo& c, std::ostream* os) { *os << c.nome; }
};

// The two fail differently if left to the system: rename refuses to put a file over a directory,
// but would silently replace a FIFO, so that case depends on an explicit look at the target's
// type.
const Ostacolo OSTACOLI[] = {
    {"Cartella", [](const fs::path& p) { fs::create_directory(p); }},
    {"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
};

// Adds only the parameter interface, because the fixture already derives from ::testing::Test and
// TestWithParam would bring in a second copy of it.
class FileDiUscitaOstacolo : public FileDiUscita, public ::testing::WithParamInterface<Ostacolo> {};

// Refused by the check before any work, and again by scrivi: then the file
// committed before it comes back as it was, a new one goes, and no
// temporary stays.
TEST_P(FileDiUscitaOstacolo, RifiutatoENullaCambia) {
  scrivi(percorso("a.png"), "vecchio");
  GetParam().crea(percorso("c.svg"));
  // Taken once the old file and the obstacle are in place; b.png is not in it, so the final
  // comparison also shows that no new file stayed.
  const std::set<std::string> prima = elenco(dir_.percorso());
  {
    const CartellaDiUscita c(dir_.percorso());
    InsiemeDiUscita s;
    s.aggiungi(c, "a.png");
    s.aggiungi(c, "b.png");
    // The obstacle is added last, after a file to replace and a file to create.
    s.aggiungi(c, "c.svg");
    // A try block rather than EXPECT_THROW, because the message must be read: it has to name the
    // refused target with its folder.
    try {
      s.verificaDestinazioni();
      ADD_FAILURE() << "the check let it through";
    } catch (const ErroreUscita& e) {
      EXPECT_NE(std::string(e.what()).find(c.nomina("c.svg")), std::string::npos) << e.what();
    }
    EXPECT_THROW(s.scrivi({"uno", "due", "tre"}), ErroreUscita);
    EXPECT_EQ(leggi(percorso("a.png")), "vecchio");
  }
  // Compared after the set and the folder object are destroyed, so whatever their destructors
  // clean up is counted.
  EXPECT_EQ(elenco(dir_.percorso()), prima);
}

INSTANTIATE_TEST_SUITE_P(Casi, FileDiUscitaOstacolo, ::testing::ValuesIn(OSTACOLI),
                         [](const auto& info) { return std::string(info.param.nome); });

// One content for two names is refused as a whole: not even a.png, which has its content, may
// appear.
TEST_F(FileDiUscita, SenzaIlContenutoDiOgniFileNienteScritto) {
  {
    const CartellaDiUscita c(dir_.percorso());
    InsiemeDiUscita s;
    s.aggiungi(c, "a.png");
    s.aggiungi(c, "b.png");
    EXPECT_THROW(s.scrivi({"uno"}), ErroreUscita);
  }
  EXPECT_TRUE(elenco(dir_.percorso()).empty());
}

TEST_F(FileDiUscita, CartellaCheNonLoENominata) {
  scrivi(percorso("file"), "x");
  // A path that does not exist and one that is a plain file: both must fail already in the
  // constructor, with the path in the message.
  for (const fs::path& p : {percorso("manca"), percorso("file")}) {
    try {
      const CartellaDiUscita c(p.string());
      ADD_FAILURE() << p << " taken for a folder";
    } catch (const ErroreUscita& e) {
      EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos) << e.what();
    }
  }
}

TEST_F(FileDiUscita, NomiDeiFilePerIMessaggi) {
  // The same folder spelled with and without a final slash: names for messages must not get a
  // double slash, and the two must compare as the same folder.
  const CartellaDiUscita c(dir_.percorso()), conBarra(dir_.percorso() + "/");
  EXPECT_EQ(c.nomina("a.png"), dir_.percorso() + "/a.png");
  EXPECT_EQ(conBarra.nomina("a.png"), dir_.percorso() + "/a.png");
  EXPECT_TRUE(c.stessaDi(conBarra));
}

}  // namespace
}  // namespace pareggio
