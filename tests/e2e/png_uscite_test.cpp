// pareggio-png's options and its output folder, end to end: every option
// checked before the dialogue, the dialogue's faults writing nothing, and the
// run's files (pictures, SVG, JSON) replaced as one result whatever is in
// the folder, a full disk or a signal.
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "png_uscita.h"
#include "processo.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace png_uscita;

using prova::Esito;

// pareggio-png with these arguments.
Esito esegui(std::vector<std::string> argomenti, const std::string& ingresso) {
  argomenti.insert(argomenti.begin(), prova::programma("pareggio-png"));
  Esito e = prova::esegui(std::move(argomenti), ingresso);
  EXPECT_NE(e.stato, -1) << "still running";
  return e;
}

const std::vector<std::string> TUTTI{"grafico1.png", "grafico2.png", "grafico1.svg", "grafico2.svg",
                                     "r.json"};

// An older set in the folder, one small file each.
void vecchioInsieme(const fs::path& d) {
  for (const auto& n : TUTTI) std::ofstream(d / n) << "vecchio " << n;
}

std::vector<std::string> opzioniTutte(const fs::path& d) {
  return {"--scala", "--svg", "--json", (d / "r.json").string(), d.string()};
}

// ------------------------------------------------------------ the options

TEST(PareggioPngOpzioni, TutteInsieme) {
  prova::CartellaTemporanea dir;
  const fs::path d = dir.percorso();
  const auto e = esegui(
      {"--scala", "--svg", "--json", (d / "r.json").string(), "--livello", "0.9", d.string()},
      ESEMPIO);
  ASSERT_EQ(e.stato, 0) << e.err;
  EXPECT_EQ(e.err, "");
  const auto m = contenuto(d);
  std::vector<std::string> nomi;
  for (const auto& [n, c] : m) nomi.push_back(n);
  auto attesi = TUTTI;
  std::sort(attesi.begin(), attesi.end());
  EXPECT_EQ(nomi, attesi);
  // The analysis is wired to the run: its points, price, level and values.
  const std::string j = m.at("r.json");
  for (const char* parte : {"{\"versione_schema\":1,\"n\":4,\"prezzo\":30,",
                            "\"punti\":[[1.0,50.0],[2.0,70.0],[3.0,90.0],[4.0,110.0]]",
                            "\"xEq\":3.0,\"yEq\":90.0", "\"livello\":0.9,", "\"pendenza\":20.0"})
    EXPECT_NE(j.find(parte), std::string::npos) << parte << " in " << j;
  EXPECT_TRUE(j.ends_with("}\n"));
  EXPECT_TRUE(m.at("grafico1.png").starts_with("\x89PNG"));
  EXPECT_TRUE(m.at("grafico2.svg").starts_with("<?xml"));
}

TEST(PareggioPngOpzioni, LivelloPredefinitoEJsonAltrove) {
  prova::CartellaTemporanea dir, altrove;
  const auto e = esegui({"--json", altrove.percorso() + "/a.json", dir.percorso()}, ESEMPIO);
  ASSERT_EQ(e.stato, 0) << e.err;
  EXPECT_NE(leggi(altrove.percorso() + "/a.json").find("\"livello\":0.95,"), std::string::npos);
  EXPECT_EQ(contenuto(dir.percorso()).size(), 2u);
}

// Every double strictly between 0 and 1 is a level, the subnormal ones
// and the largest below 1 included; the document holds it as given.
TEST(PareggioPngOpzioni, LivelliEstremi) {
  for (const std::string l : {"4.9e-324", "2.2250738585072014e-308", "0.9999999999999999"}) {
    SCOPED_TRACE(l);
    prova::CartellaTemporanea dir;
    const fs::path d = dir.percorso();
    const auto e = esegui({"--json", (d / "r.json").string(), "--livello", l, d.string()},
                          "1\n52\n1\n2\n68\n1\n3\n91\n0\n30\n");
    ASSERT_EQ(e.stato, 0) << e.err;
    const std::string j = leggi(d / "r.json");
    const std::string atteso = "\"livello\":" + std::string(l == "4.9e-324" ? "5e-324" : l) + ",";
    EXPECT_NE(j.find(atteso), std::string::npos) << j;
    EXPECT_EQ(j.find("\"quantile_t\":null"), std::string::npos) << j;
  }
}

// Usage errors: status 2, a message naming the fault, the usage and the
// hint, and the dialogue not read (nothing on stdout).
TEST(PareggioPngOpzioni, UsoSbagliato) {
  prova::CartellaTemporanea dir;
  const std::string d = dir.percorso();
  struct Caso {
    std::vector<std::string> argv;
    std::string messaggio;  // the first line of stderr
  };
  const std::vector<Caso> casi = {
      {{"--righello", d}, "opzione non riconosciuta '--righello'"},
      {{"-s", d}, "opzione non valida '-s'"},
      {{"--scala=1", d}, "l'opzione '--scala' non accetta argomenti"},
      {{d, "--json"}, "l'opzione '--json' richiede un argomento"},
      {{"--json", d + "/r.json", d, "--livello"}, "l'opzione '--livello' richiede un argomento"},
      {{"--json", "", d}, "l'opzione '--json' richiede il nome di un file, non ''"},
      {{"--json", d + "/", d}, "l'opzione '--json' richiede il nome di un file, non '" + d + "/'"},
      {{"--livello", "0.9", d},
       "l'opzione '--livello' vale solo con '--json', '--csv' o '--banda'"},
      {{"--svg", "--solo-svg", d}, "le opzioni '--svg' e '--solo-svg' si escludono a vicenda"},
      {{"--solo-svg", "--scala", "--svg", d},
       "le opzioni '--svg' e '--solo-svg' si escludono a vicenda"},
      {{}, "manca la cartella dei grafici"},
      {{"--scala"}, "manca la cartella dei grafici"},
      {{d, d}, "argomento in più '" + d + "': la cartella è una sola"},
      {{"a", "b", "c"}, "argomento in più 'b': la cartella è una sola"},
      {{""}, "il nome della cartella è vuoto"},
      {{"--", ""}, "il nome della cartella è vuoto"},
  };
  std::vector<Caso> tutti = casi;
  for (const std::string l : {"0", "1", "-0.5", "1.5", "abc", "0.95x", "", "nan", "inf", "1e-400",
                              "-4.9e-324", "1.0000000000000001"})
    tutti.push_back({{"--json", d + "/r.json", "--livello", l, d},
                     "livello non valido '" + l + "': un numero fra 0 e 1 esclusi, come 0.95"});
  for (const auto& c : tutti) {
    std::string riga;
    for (const auto& a : c.argv) riga += a + " ";
    SCOPED_TRACE(riga);
    const auto e = esegui(c.argv, ESEMPIO);
    EXPECT_EQ(e.stato, 2);
    EXPECT_EQ(e.err, "pareggio-png: " + c.messaggio +
                         "\nUso: pareggio-png [OPZIONE]... CARTELLA\n"
                         "Prova 'pareggio-png --help' per maggiori informazioni.\n");
    EXPECT_EQ(e.out, "") << "the dialogue ran";
    EXPECT_TRUE(contenuto(d).empty());
  }
}

// The dialogue's faults with each option: their messages, status 1, and no
// file written at all.
TEST(PareggioPngOpzioni, GuastiConOgniOpzione) {
  const std::vector<std::pair<std::string, std::string>> guasti = {
      {"1\n50\n0\n30\n", "Floating point error: Domain.\n"},
      {"1\n50\n1\n2\n70\n1\n3\n90\n1\n4\n110\n0\n20\n", "Floating point error: Divide by 0.\n"},
      {"1\n-1\n1\n2\n-1\n0\n1\n", "Floating point error: Domain.\n"},
  };
  for (const std::vector<std::string>& opzioni :
       {std::vector<std::string>{"--scala"},
        {"--svg"},
        {"--solo-svg"},
        {"--json", "@/r.json"},
        {"--scala", "--svg", "--json", "@/r.json", "--livello", "0.5"}})
    for (const auto& [ingresso, messaggio] : guasti) {
      prova::CartellaTemporanea dir;
      std::vector<std::string> argv;
      for (const auto& o : opzioni)
        argv.push_back(o.starts_with("@") ? dir.percorso() + o.substr(1) : o);
      argv.push_back(dir.percorso());
      SCOPED_TRACE(argv[0] + " " + messaggio);
      const auto e = esegui(argv, ingresso);
      EXPECT_EQ(e.stato, 1);
      EXPECT_EQ(e.err, messaggio);
      EXPECT_TRUE(contenuto(dir.percorso()).empty());
    }
}

// ------------------------------------------------------- the output folder

TEST(PareggioPngCartella, ProcDiceCosaNonVa) {
  const auto e = esegui({"/proc"}, ESEMPIO);
  EXPECT_EQ(e.stato, 1);
  EXPECT_EQ(
      e.err,
      "pareggio-png: /proc: in questa cartella non si possono creare file (il suo file system "
      "non ne accetta)\n");
  EXPECT_EQ(e.out, "");
}

// Something at a target that is not a file: an error naming it, found before
// the dialogue, and nothing in the folder moved.
TEST(PareggioPngCartella, NonUnFileAllaDestinazione) {
  struct Caso {
    std::string nome, tipo;
    void (*crea)(const fs::path&);
  };
  const std::vector<Caso> casi = {
      {"grafico1.png", "una cartella",
       [](const fs::path& p) {
         fs::create_directory(p);
         std::ofstream(p / "dentro") << "x";
       }},
      {"grafico2.png", "una FIFO",
       [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"grafico2.svg", "una cartella", [](const fs::path& p) { fs::create_directory(p); }},
      {"r.json", "una cartella", [](const fs::path& p) { fs::create_directory(p); }},
      {"grafico1.png", "un dispositivo a caratteri",
       [](const fs::path& p) {
         if (::mknod(p.c_str(), S_IFCHR | 0644, makedev(1, 3)) != 0)
           std::ofstream(p.string() + ".salta") << "";
       }},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome + " " + c.tipo);
    prova::CartellaTemporanea dir;
    const fs::path d = dir.percorso();
    vecchioInsieme(d);
    fs::remove(d / c.nome);
    c.crea(d / c.nome);
    if (fs::exists(d / (c.nome + ".salta"))) {
      std::cout << "[ SKIPPED  ] no device nodes here (mknod not permitted)\n";
      continue;
    }
    const auto prima = contenuto(d);
    const auto e = esegui(opzioniTutte(d), ESEMPIO);
    EXPECT_EQ(e.stato, 1);
    EXPECT_EQ(e.err, "pareggio-png: " + (d / c.nome).string() + ": è " + c.tipo +
                         ", non un file regolare: non si sostituisce\n");
    EXPECT_EQ(e.out, "") << "the dialogue ran";
    EXPECT_EQ(contenuto(d), prima);
    if (c.tipo == "una cartella") {
      EXPECT_TRUE(fs::is_directory(d / c.nome));
    }
  }
}

TEST(PareggioPngCartella, UnLinkSimbolicoSiSostituisceNonSiSegue) {
  prova::CartellaTemporanea dir, fuori;
  const fs::path d = dir.percorso();
  std::ofstream(fs::path(fuori.percorso()) / "altro.png") << "altrui";
  fs::create_symlink(fs::path(fuori.percorso()) / "altro.png", d / "grafico1.png");
  fs::create_symlink("non-ce", d / "grafico2.png");
  const auto e = esegui({d.string()}, ESEMPIO);
  ASSERT_EQ(e.stato, 0) << e.err;
  EXPECT_FALSE(fs::is_symlink(d / "grafico1.png"));
  EXPECT_FALSE(fs::is_symlink(d / "grafico2.png"));
  EXPECT_TRUE(leggi(d / "grafico1.png").starts_with("\x89PNG"));
  EXPECT_EQ(leggi(fs::path(fuori.percorso()) / "altro.png"), "altrui");
  EXPECT_EQ(contenuto(d).size(), 2u);
}

TEST(PareggioPngCartella, SostituisceTuttoENienteAvanza) {
  prova::CartellaTemporanea dir;
  const fs::path d = dir.percorso();
  vecchioInsieme(d);
  const auto e = esegui(opzioniTutte(d), ESEMPIO);
  ASSERT_EQ(e.stato, 0) << e.err;
  const auto m = contenuto(d);
  EXPECT_EQ(m.size(), TUTTI.size());
  for (const auto& [n, c] : m) EXPECT_FALSE(c.starts_with("vecchio")) << n;
}

// Pictures are for everyone to read, whatever the umask of the person who
// makes them; nothing else is left in the folder, the check of the folder
// included.
TEST(PareggioPngCartella, LeggibiliDaTuttiConOgniUmask) {
  for (const mode_t maschera : {mode_t{022}, mode_t{077}, mode_t{0}}) {
    SCOPED_TRACE(maschera);
    prova::CartellaTemporanea dir;
    const fs::path d = dir.percorso();
    if (maschera != 0) vecchioInsieme(d);
    const mode_t prima = ::umask(maschera);
    const auto e = esegui(opzioniTutte(d), ESEMPIO);
    ::umask(prima);
    ASSERT_EQ(e.stato, 0) << e.err;
    EXPECT_EQ(contenuto(d).size(), TUTTI.size());
    for (const auto& n : TUTTI) {
      struct stat st {};
      ASSERT_EQ(::stat((d / n).c_str(), &st), 0) << n;
      EXPECT_EQ(st.st_mode & 07777, 0644u) << n;
    }
  }
}

TEST(PareggioPngCartella, DiscoPieno) {
  for (const bool tutte : {false, true}) {
    Tmpfs t("12k");
    if (!t.ok()) GTEST_SKIP() << "mounting a tmpfs is not permitted here (it needs root)";
    const fs::path d = t.percorso();
    std::ofstream(d / "grafico1.png") << "vecchio 1";
    std::ofstream(d / "grafico2.png") << "vecchio 2";
    if (tutte) std::ofstream(d / "r.json") << "vecchio j";
    const auto prima = contenuto(d);
    const auto e = esegui(tutte ? opzioniTutte(d) : std::vector<std::string>{d.string()}, ESEMPIO);
    EXPECT_EQ(e.stato, 1);
    EXPECT_NE(e.err.find("spazio esaurito sul dispositivo"), std::string::npos) << e.err;
    EXPECT_EQ(contenuto(d), prima);
  }
}

// A signal at any moment of a run: the folder holds the old set or the new
// one, whole, and no temporary. The delays sweep the run, its writing and
// its renames included.
TEST(PareggioPngCartella, SegnaleInOgniMomento) {
  int vecchi = 0, nuovi = 0;
  for (const int sig : {SIGINT, SIGTERM, SIGHUP})
    for (int ritardo = 0; ritardo < 40; ++ritardo) {
      prova::CartellaTemporanea dir;
      const fs::path d = dir.percorso();
      vecchioInsieme(d);
      prova::Opzioni o;
      o.argv = {prova::programma("pareggio-png")};
      for (const auto& a : opzioniTutte(d)) o.argv.push_back(a);
      o.stdinTesto = ESEMPIO;
      o.senzaTerminale = true;
      prova::Processo p(std::move(o));
      ::usleep(static_cast<useconds_t>(ritardo * 500));
      p.segnale(sig);
      p.attendi(p.finito(), 20s);
      const auto stato = p.stato();
      ASSERT_TRUE(stato.has_value());
      const auto m = contenuto(d);
      ASSERT_EQ(m.size(), TUTTI.size()) << "signal " << sig << " after " << ritardo * 500 << " us";
      int quantiVecchi = 0;
      for (const auto& [n, c] : m) quantiVecchi += c.starts_with("vecchio");
      EXPECT_TRUE(quantiVecchi == 0 || quantiVecchi == static_cast<int>(TUTTI.size()))
          << quantiVecchi << " old files after signal " << sig << " at " << ritardo * 500 << " us";
      (*stato == 0 ? nuovi : vecchi) += 1;
    }
  std::cout << "runs ending with the old set " << vecchi << ", with the new " << nuovi << "\n";
}

// ------------------------------------- what is found before the dialogue

// Sets `piu` and clears `meno` among a file's inode flags (chattr); false
// where the file system or the user cannot.
bool cambiaAttributi(const fs::path& p, unsigned piu, unsigned meno = 0) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned attributi = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &attributi) == 0;
  attributi = (attributi | piu) & ~meno;
  ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &attributi) == 0;
  ::close(fd);
  return ok;
}

// A folder where inode flags can be set: a fresh folder where its file
// system keeps them, else one on a small ext4 image of its own. Every flag
// set through it is cleared when it goes, so that the folder can be removed.
class CartellaConAttributi {
 public:
  CartellaConAttributi() {
    const fs::path prova = fs::path(dir_.percorso()) / "prova";
    fs::create_directory(prova);
    if (cambiaAttributi(prova, FS_APPEND_FL) && cambiaAttributi(prova, 0, FS_APPEND_FL)) {
      fs::remove(prova);
      percorso_ = fs::path(dir_.percorso()) / "qui";
    } else {
      fs::remove(prova);
      const std::string img = dir_.percorso() + "/ext4.img", m = dir_.percorso() + "/m";
      fs::create_directory(m);
      const std::string fai = "truncate -s 4M " + img + " && mkfs.ext4 -q -F " + img +
                              " >/dev/null 2>&1 && mount -o loop " + img + " " + m + " 2>/dev/null";
      if (std::system(fai.c_str()) != 0) return;
      montata_ = m;
      percorso_ = fs::path(m) / "qui";
    }
    fs::create_directory(percorso_);
  }
  ~CartellaConAttributi() {
    for (const auto& p : segnati_) cambiaAttributi(p, 0, FS_APPEND_FL | FS_IMMUTABLE_FL);
    if (!montata_.empty()) ::umount2(montata_.c_str(), MNT_DETACH);
  }
  CartellaConAttributi(const CartellaConAttributi&) = delete;
  CartellaConAttributi& operator=(const CartellaConAttributi&) = delete;
  bool ok() const { return !percorso_.empty(); }
  const fs::path& percorso() const { return percorso_; }
  bool segna(const fs::path& p, unsigned attributo) {
    segnati_.push_back(p);
    return cambiaAttributi(p, attributo);
  }

 private:
  prova::CartellaTemporanea dir_;
  std::string montata_;
  fs::path percorso_;
  std::vector<fs::path> segnati_;
};

// A run that must stop before the dialogue: status 1, the message, nothing
// asked, and the folder as it was, no temporary of ours in it.
void siFermaPrimaDelDialogo(const std::vector<std::string>& argv, const fs::path& cartella,
                            const std::string& messaggio) {
  const auto prima = contenuto(cartella);
  const auto e = prova::esegui(argv, ESEMPIO);
  EXPECT_EQ(e.stato, 1);
  EXPECT_EQ(e.err, "pareggio-png: " + messaggio + "\n");
  EXPECT_EQ(e.out, "") << "the dialogue ran";
  EXPECT_EQ(contenuto(cartella), prima);
}

// A folder or a target marked immutable or append-only: rename can neither
// replace nor remove there, and a name made in an append-only folder would
// stay for good, so nothing is made.
TEST(PareggioPngPrimaDelDialogo, AttributiDiCartellaEFile) {
  struct Caso {
    const char* dove;  // "." for the folder
    unsigned attributo;
    std::string messaggio;
  };
  const std::vector<Caso> casi = {
      {".", FS_APPEND_FL,
       "la cartella accetta solo aggiunte (chattr +a): i suoi file non si possono sostituire"},
      {".", FS_IMMUTABLE_FL, "la cartella è immutabile (chattr +i): non vi si possono creare file"},
      {"grafico2.png", FS_APPEND_FL,
       "il file accetta solo aggiunte (chattr +a): non si può sostituire"},
      {"r.json", FS_IMMUTABLE_FL, "il file è immutabile (chattr +i): non si può sostituire"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.dove) + " " + c.messaggio);
    CartellaConAttributi a;
    if (!a.ok())
      GTEST_SKIP()
          << "no file system here keeps inode flags (chattr), and no ext4 image can be mounted";
    const fs::path d = a.percorso();
    vecchioInsieme(d);
    const bool cartella = std::string(c.dove) == ".";
    if (!a.segna(cartella ? d : d / c.dove, c.attributo))
      GTEST_SKIP() << "setting inode flags is not permitted here (it needs root)";
    siFermaPrimaDelDialogo(
        {prova::programma("pareggio-png"), "--svg", "--json", (d / "r.json").string(), d.string()},
        d, (cartella ? d.string() : (d / c.dove).string()) + ": " + c.messaggio);
  }
}

// A read-only file system, and a folder that has been removed since it was
// named (the current folder, deleted).
TEST(PareggioPngPrimaDelDialogo, SolaLetturaECartellaRimossa) {
  {
    Tmpfs t("64k");
    if (!t.ok()) GTEST_SKIP() << "mounting a tmpfs is not permitted here (it needs root)";
    vecchioInsieme(t.percorso());
    ASSERT_EQ(::mount(nullptr, t.percorso().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    siFermaPrimaDelDialogo(
        {prova::programma("pareggio-png"), t.percorso().string()}, t.percorso(),
        t.percorso().string() +
            ": in questa cartella non si possono creare file: file system in sola "
            "lettura");
  }
  prova::CartellaTemporanea dir;
  const fs::path via = fs::path(dir.percorso()) / "via";
  fs::create_directory(via);
  prova::Opzioni o;
  o.argv = {"/bin/sh", "-c",         "cd \"$1\" && rmdir \"$1\" && exec \"$2\" .",
            "sh",      via.string(), prova::programma("pareggio-png")};
  o.stdinTesto = ESEMPIO;
  o.senzaTerminale = true;
  prova::Processo p(std::move(o));
  p.attendi(p.finito(), 20s);
  EXPECT_EQ(p.stato(), 1);
  EXPECT_EQ(p.stderrTesto(), "pareggio-png: .: la cartella non esiste più\n");
  EXPECT_EQ(p.stdoutTesto(), "");
}

// A shared folder with the sticky bit (as /tmp): only a file's owner or the
// folder's may replace it. Run as nobody against files of root's.
TEST(PareggioPngPrimaDelDialogo, CartellaCondivisaConIlBitSticky) {
  if (!possoCambiareUtente()) GTEST_SKIP() << "running as another user needs root";
  struct Caso {
    const char* descrizione;
    bool cartellaDiNobody, fileDiNobody;
    bool riesce;
  };
  for (const Caso& c : {Caso{"root's file, root's folder", false, false, false},
                        Caso{"nobody's own files, root's folder", false, true, true},
                        Caso{"root's file, nobody's folder", true, false, true}}) {
    SCOPED_TRACE(c.descrizione);
    Cartella d;
    fs::permissions(d.str(), fs::perms::all | fs::perms::sticky_bit);
    const uid_t nobody = 65534;
    if (c.cartellaDiNobody) {
      ASSERT_EQ(::chown(d.str().c_str(), nobody, 65534), 0);
    }
    for (const char* n : {"grafico1.png", "grafico2.png"}) {
      std::ofstream(d / n) << "vecchio";
      if (c.fileDiNobody) {
        ASSERT_EQ(::chown((d / n).c_str(), nobody, 65534), 0);
      }
    }
    const auto argv = comando(NOBODY, {d.str()});
    if (c.riesce) {
      const auto e = prova::esegui(argv, ESEMPIO);
      EXPECT_EQ(e.stato, 0) << e.err;
      EXPECT_TRUE(leggi(d / "grafico1.png").starts_with("\x89PNG"));
      EXPECT_EQ(contenuto(d.str()).size(), 2u);
    } else {
      siFermaPrimaDelDialogo(argv, d.str(),
                             (d / "grafico1.png").string() +
                                 ": è di un altro utente, in una cartella condivisa (con il bit "
                                 "sticky): non si può sostituire");
    }
  }
}

// A file mounted over a target: rename cannot replace a mount point.
TEST(PareggioPngPrimaDelDialogo, UnFileMontatoSullaDestinazione) {
  prova::CartellaTemporanea dir, altrove;
  const fs::path d = dir.percorso();
  vecchioInsieme(d);
  const fs::path sopra = fs::path(altrove.percorso()) / "sopra.png";
  std::ofstream(sopra) << "montato";
  if (::mount(sopra.c_str(), (d / "grafico2.png").c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "a bind mount is not permitted here (it needs root)";
  siFermaPrimaDelDialogo(
      {prova::programma("pareggio-png"), d.string()}, d,
      (d / "grafico2.png").string() + ": è un punto di montaggio: non si può sostituire");
  ::umount2((d / "grafico2.png").c_str(), MNT_DETACH);
}

// Among the devices no file of ours has a place, as root least of all.
TEST(PareggioPngPrimaDelDialogo, FraIDispositivi) {
  for (const std::string& dove : {std::string("/dev"), std::string("/dev/pts")}) {
    SCOPED_TRACE(dove);
    const auto e = prova::esegui({prova::programma("pareggio-png"), dove}, ESEMPIO);
    EXPECT_EQ(e.stato, 1);
    EXPECT_EQ(e.err,
              "pareggio-png: " + dove +
                  ": è fra i dispositivi (/dev): non vi si creano né vi si sostituiscono file\n");
    EXPECT_FALSE(fs::exists(dove + "/grafico1.png"));
  }
}

}  // namespace
