// pareggio-png's JSON written to a stream, end to end: standard output, a
// descriptor, a device, a FIFO, directly or through a link, each written
// through and never replaced; a link to an ordinary file still replaced and
// never followed. Each case runs as the user running the tests and, when
// that is root, again as an ordinary user.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "png_uscita.h"
#include "processo.h"

namespace {

namespace fs = std::filesystem;
using namespace png_uscita;

const std::string ULTIMA_DEL_RAPPORTO = "Premi un tasto per terminare\n";

bool eUnDocumento(const std::string& t) {
  return t.starts_with("{\"versione_schema\":1,\"n\":4,") && t.ends_with("}\n") &&
         t.find('\n') == t.size() - 1;
}

class PngFlussi : public ::testing::TestWithParam<Utente> {
 protected:
  void SetUp() override {
    if (GetParam().ordinario && !possoCambiareUtente())
      GTEST_SKIP() << "running as another user needs root; skipped as " << ::geteuid();
  }
  prova::Esito esegui(std::vector<std::string> argomenti, const std::string& redirezione = "") {
    auto e = prova::esegui(comando(GetParam(), std::move(argomenti), redirezione), ESEMPIO);
    EXPECT_NE(e.stato, -1) << "still running";
    return e;
  }
};

// On standard output, as "-" or as the names of its descriptor: the report,
// then the document as its last line; the pictures in the folder, and
// nothing under /dev touched.
TEST_P(PngFlussi, SulloStandardOutput) {
  for (const std::string nome : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
    SCOPED_TRACE(nome);
    Cartella d;
    const auto e = esegui({"--json", nome, d.str()});
    ASSERT_EQ(e.stato, 0) << e.err;
    EXPECT_EQ(e.err, "");
    const auto fine = e.out.rfind(ULTIMA_DEL_RAPPORTO);
    ASSERT_NE(fine, std::string::npos) << e.out;
    EXPECT_TRUE(eUnDocumento(e.out.substr(fine + ULTIMA_DEL_RAPPORTO.size()))) << e.out;
    EXPECT_TRUE(fs::is_regular_file(d / "grafico2.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(d.str()), fs::directory_iterator{}), 2);
  }
  EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
}

// The CSV the same way: after the report, its rows whole, the pictures in
// the folder and nothing else.
TEST_P(PngFlussi, IlCsvSulloStandardOutput) {
  for (const std::string nome : {"-", "/dev/stdout"}) {
    SCOPED_TRACE(nome);
    Cartella d;
    const auto e = esegui({"--csv", nome, d.str()});
    ASSERT_EQ(e.stato, 0) << e.err;
    const auto fine = e.out.rfind(ULTIMA_DEL_RAPPORTO);
    ASSERT_NE(fine, std::string::npos) << e.out;
    const std::string csv = e.out.substr(fine + ULTIMA_DEL_RAPPORTO.size());
    EXPECT_TRUE(csv.starts_with("x,y,costo_stimato,residuo,")) << csv;
    EXPECT_TRUE(csv.ends_with("\r\n")) << csv;
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5) << csv;  // the header and 4 points
    EXPECT_EQ(std::distance(fs::directory_iterator(d.str()), fs::directory_iterator{}), 2);
  }
}

// Standard output, or another descriptor, on an ordinary file: written at
// the descriptor's place, after what the shell or the report put there.
TEST_P(PngFlussi, UnDescrittoreSuUnFile) {
  struct Caso {
    std::string json, redirezione;
    bool conIlRapporto;
  };
  Cartella d;
  const std::string f = (d / "uscita.txt").string();
  for (const Caso& c : {Caso{"/dev/stdout", "> " + f, true}, Caso{"-", ">> " + f, true},
                        Caso{"/dev/fd/3", "3> " + f + " > /dev/null", false},
                        Caso{"/proc/self/fd/3", "3>> " + f + " > /dev/null", false}}) {
    SCOPED_TRACE(c.json + " " + c.redirezione);
    fs::remove(f);
    std::ofstream(f) << "prima\n";
    struct stat prima_ {};
    ASSERT_EQ(::stat(f.c_str(), &prima_), 0);
    const auto e = esegui({"--json", c.json, d.str()}, c.redirezione);
    ASSERT_EQ(e.stato, 0) << e.err;
    const std::string t = leggi(f);
    const bool aggiunto = c.redirezione.find(">>") != std::string::npos;
    const std::string prima = aggiunto ? "prima\n" : "";
    ASSERT_TRUE(t.starts_with(prima)) << t;
    std::string resto = t.substr(prima.size());
    if (c.conIlRapporto) {
      const auto fine = resto.rfind(ULTIMA_DEL_RAPPORTO);
      ASSERT_NE(fine, std::string::npos) << t;
      resto = resto.substr(fine + ULTIMA_DEL_RAPPORTO.size());
    }
    EXPECT_TRUE(eUnDocumento(resto)) << t;
    struct stat dopo {};
    ASSERT_EQ(::stat(f.c_str(), &dopo), 0);
    EXPECT_EQ(dopo.st_ino, prima_.st_ino) << "the file was replaced";
  }
}

// A device, a FIFO, and links to them or to a descriptor: written through,
// each still what it was.
TEST_P(PngFlussi, DispositiviFifoELink) {
  Cartella d;
  ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0666), 0);
  fs::permissions(d / "fifo", fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
  fs::create_symlink("/dev/null", d / "al-nulla.json");
  fs::create_symlink("fifo", d / "alla-fifo.json");
  fs::create_symlink("/dev/stdout", d / "allo-stdout.json");
  for (const std::string nome :
       {"/dev/null", "fifo", "al-nulla.json", "alla-fifo.json", "allo-stdout.json"}) {
    SCOPED_TRACE(nome);
    const bool fifo = nome.find("fifo") != std::string::npos;
    // The reader the FIFO waits for.
    std::future<std::string> letto;
    if (fifo) letto = std::async(std::launch::async, [&] { return leggi(d / "fifo"); });
    const auto e = esegui({"--json", (d / nome).string(), d.str()});
    // A writer of our own, so that the reader ends whatever the run did.
    if (fifo) ::close(::open((d / "fifo").c_str(), O_WRONLY | O_NONBLOCK));
    ASSERT_EQ(e.stato, 0) << e.err;
    if (fifo) {
      EXPECT_TRUE(eUnDocumento(letto.get()));
    }
    if (nome == "allo-stdout.json") {
      EXPECT_TRUE(eUnDocumento(
          e.out.substr(e.out.rfind(ULTIMA_DEL_RAPPORTO) + ULTIMA_DEL_RAPPORTO.size())));
    }
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_fifo(d / "fifo"));
  for (const char* link : {"al-nulla.json", "alla-fifo.json", "allo-stdout.json"})
    EXPECT_TRUE(fs::is_symlink(d / link)) << link;
}

// A link to an ordinary file, elsewhere or beside it: the link is replaced by
// the document, the file it led to is left as it was.
TEST_P(PngFlussi, UnLinkAUnFileSiSostituisce) {
  Cartella d, altrove;
  std::ofstream(altrove / "altro.json") << "altrui";
  fs::create_symlink(altrove / "altro.json", d / "r.json");
  const auto e = esegui({"--json", (d / "r.json").string(), d.str()});
  ASSERT_EQ(e.stato, 0) << e.err;
  EXPECT_FALSE(fs::is_symlink(d / "r.json"));
  EXPECT_TRUE(eUnDocumento(leggi(d / "r.json")));
  EXPECT_EQ(leggi(altrove / "altro.json"), "altrui");
}

// A stream that cannot take the document: said before the dialogue, with
// status 1, and nothing written anywhere.
TEST_P(PngFlussi, FlussiCheNonSiPossonoUsare) {
  struct Caso {
    std::string json, redirezione, messaggio;
  };
  const std::vector<Caso> casi = {
      {"/dev/stdin", "", "/dev/stdin: il descrittore 0 è aperto solo in lettura"},
      {"/dev/fd/7", "", "/dev/fd/7: il descrittore 7 non è aperto"},
      {"-", ">&-", "lo standard output: il descrittore 1 non è aperto"},
      {"/dev/pareggio-prova.json", "",
       "/dev: è fra i dispositivi (/dev): non vi si creano né vi si sostituiscono file"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.json);
    Cartella d;
    const auto e = esegui({"--json", c.json, d.str()}, c.redirezione);
    EXPECT_EQ(e.stato, 1);
    EXPECT_EQ(e.err, "pareggio-png: " + c.messaggio + "\n");
    EXPECT_EQ(e.out, "") << "the dialogue ran";
    EXPECT_TRUE(fs::is_empty(d.str()));
  }
  EXPECT_FALSE(fs::exists("/dev/pareggio-prova.json"));
}

// A stream that fails after the dialogue (/dev/full takes nothing): the
// message, status 1, and the older pictures left as they were.
TEST_P(PngFlussi, UnFlussoCheFallisceNonSostituisceIGrafici) {
  Cartella d;
  for (const char* n : {"grafico1.png", "grafico2.png"}) std::ofstream(d / n) << "vecchio";
  const auto e = esegui({"--json", "/dev/full", d.str()});
  EXPECT_EQ(e.stato, 1);
  EXPECT_EQ(e.err, "pareggio-png: /dev/full: spazio esaurito sul dispositivo\n");
  EXPECT_EQ(leggi(d / "grafico1.png"), "vecchio");
  EXPECT_EQ(std::distance(fs::directory_iterator(d.str()), fs::directory_iterator{}), 2);
}

INSTANTIATE_TEST_SUITE_P(PareggioPng, PngFlussi, ::testing::ValuesIn(UTENTI),
                         [](const auto& i) { return i.param.ordinario ? "Nobody" : "Proprio"; });

}  // namespace
