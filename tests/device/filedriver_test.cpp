// The driver file: loaded from the current folder first (or the given one) at
// every opening, accepted only when it is whole and intact, and no file,
// however hostile, gets past the checks or hangs the opening.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "device/core/filedriver.h"
#include "device/core/grafica.h"
#include "device/core/vga16.h"
#include "dispositivo.h"

namespace {

using namespace pareggio;
using Byte = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

Byte leggiTutto(const std::string& percorso) {
  std::ifstream f(percorso, std::ios::binary);
  return Byte(std::istreambuf_iterator<char>(f), {});
}

void scriviTutto(const std::string& percorso, const Byte& b) {
  std::ofstream f(percorso, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A file whose checksum matches its altered contents.
Byte conSommaRifatta(Byte b) {
  const uLong c = crc32(crc32(0L, Z_NULL, 0), b.data(), 64);
  for (int i = 0; i < 4; ++i)
    b[static_cast<std::size_t>(64 + i)] = static_cast<std::uint8_t>(c >> (8 * i));
  return b;
}

class FileDriver : public ::testing::Test {
 protected:
  void SetUp() override { buono_ = leggiTutto(prova::driverCostruito()); }
  void TearDown() override { closegraph(); }

  std::string file() const { return cartella_.percorso() + "/" + FILE_DRIVER; }

  // Opens in memory from the temporary folder: the code, and the device
  // closed again whatever happened.
  std::int16_t apri(const char* cartella = nullptr) {
    std::int16_t driver = MEMORIA, modo = 0;
    initgraph(&driver, &modo, cartella ? cartella : cartella_.percorso().c_str());
    const std::int16_t codice = graphresult();
    EXPECT_EQ(graficaAperta(), codice == grOk);
    closegraph();
    return codice;
  }
  std::int16_t apriCon(const Byte& b) {
    scriviTutto(file(), b);
    return apri();
  }

  Byte buono_;
  prova::CartellaTemporanea cartella_;
};

TEST_F(FileDriver, QuelloCostruitoEValidoEPortaLaTavolozzaStandard) {
  ASSERT_EQ(buono_.size(), DIMENSIONE_DRIVER);
  const auto d = decodificaDriver(buono_);
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->larghezza, 640);
  EXPECT_EQ(d->altezza, 480);
  EXPECT_EQ(d->colori, 16);
  EXPECT_EQ(d->tavolozza, TAVOLOZZA_VGA16);
  EXPECT_EQ(apriCon(buono_), grOk);
}

TEST_F(FileDriver, MancanteENonTrovato) {
  EXPECT_EQ(apri(), grFileNotFound);
  EXPECT_EQ(grapherrormsg(grFileNotFound), "Device driver file not found (vga16.drv)");
  fs::create_symlink(cartella_.percorso() + "/altrove.drv", file());  // dangling
  EXPECT_EQ(apri(), grFileNotFound);
  const std::string sottoUnFile = file() + "/";  // a folder path through a plain file
  fs::remove(file());
  scriviTutto(file(), buono_);
  EXPECT_EQ(apri(sottoUnFile.c_str()), grFileNotFound);
  EXPECT_EQ(apri((cartella_.percorso() + "/nessuna").c_str()), grFileNotFound);
}

TEST_F(FileDriver, CartellaCorrenteQuandoIlPercorsoEVuoto) {
  const fs::path prima = fs::current_path();
  fs::current_path(cartella_.percorso());
  // One here is the one loaded, however damaged.
  scriviTutto(file(), Byte(DIMENSIONE_DRIVER, 0));
  EXPECT_EQ(apri(""), grInvalidDriver);
  scriviTutto(file(), buono_);
  EXPECT_EQ(apri(""), grOk);
  EXPECT_EQ(apri((cartella_.percorso() + "/").c_str()), grOk);  // a trailing slash too
  fs::current_path(prima);
}

TEST_F(FileDriver, VuotoOTroncatoAOgniLunghezza) {
  for (std::size_t n = 0; n < buono_.size(); ++n)
    EXPECT_EQ(apriCon(Byte(buono_.begin(), buono_.begin() + static_cast<long>(n))), grInvalidDriver)
        << n << " bytes";
  EXPECT_EQ(grapherrormsg(grInvalidDriver), "Invalid device driver file (vga16.drv)");
}

TEST_F(FileDriver, OgniBitAlteratoVieneScoperto) {
  for (std::size_t i = 0; i < buono_.size(); ++i)
    for (int bit = 0; bit < 8; ++bit) {
      Byte b = buono_;
      b[i] ^= static_cast<std::uint8_t>(1u << bit);
      ASSERT_EQ(apriCon(b), grInvalidDriver) << "byte " << i << " bit " << bit;
    }
  for (std::size_t i = 0; i < buono_.size(); ++i) {
    Byte b = buono_;
    b[i] = static_cast<std::uint8_t>(~b[i]);
    ASSERT_EQ(apriCon(b), grInvalidDriver) << "byte " << i;
  }
}

TEST_F(FileDriver, ByteInPiuInCoda) {
  for (std::size_t extra : {1u, 2u, 68u, 4096u, 1u << 20}) {
    Byte b = buono_;
    b.resize(b.size() + extra, 0);
    EXPECT_EQ(apriCon(b), grInvalidDriver) << extra;
  }
  Byte doppio = buono_;
  doppio.insert(doppio.end(), buono_.begin(), buono_.end());
  EXPECT_EQ(apriCon(doppio), grInvalidDriver);
}

TEST_F(FileDriver, UnFileEnormeNonVieneLettoTutto) {
  scriviTutto(file(), buono_);
  ASSERT_EQ(::truncate(file().c_str(), off_t{1} << 40), 0);  // sparse: a terabyte of holes
  EXPECT_EQ(apri(), grInvalidDriver);
}

TEST_F(FileDriver, ValoriImpossibiliConSommaGiusta) {
  struct Caso {
    const char* cosa;
    std::size_t dove;
    std::uint8_t basso, alto;
  };
  const Caso casi[] = {
      {"version 0", 8, 0, 0},     {"version 2", 8, 2, 0},         {"version 256", 8, 0, 1},
      {"width 320", 10, 0x40, 1}, {"width 0", 10, 0, 0},          {"width 641", 10, 0x81, 2},
      {"height 200", 12, 200, 0}, {"height 65535", 12, 255, 255}, {"colours 256", 14, 0, 1},
      {"colours 2", 14, 2, 0},    {"colours 0", 14, 0, 0},
  };
  for (const Caso& c : casi) {
    Byte b = buono_;
    b[c.dove] = c.basso;
    b[c.dove + 1] = c.alto;
    EXPECT_EQ(apriCon(conSommaRifatta(b)), grInvalidDriver) << c.cosa;
  }
  Byte magia = buono_;
  magia[0] = 'M';
  magia[1] = 'Z';  // a program is not a driver file
  EXPECT_EQ(apriCon(conSommaRifatta(magia)), grInvalidDriver);
  Byte testo = buono_;
  testo[5] = '\n';  // "\r\n" turned into "\n\n" by a text-mode copy
  EXPECT_EQ(apriCon(conSommaRifatta(testo)), grInvalidDriver);
  // The palette itself may hold any colour.
  Byte tavolozza = buono_;
  tavolozza[16 + 3 * 7] = 0x12;
  EXPECT_EQ(apriCon(conSommaRifatta(tavolozza)), grOk);
}

TEST_F(FileDriver, IlleggibileEUnErroreDiIngressoUscita) {
  fs::create_directory(file());
  EXPECT_EQ(apri(), grIOerror);
  EXPECT_EQ(grapherrormsg(grIOerror), "Graphics I/O error");
  fs::remove(file());

  // A FIFO would block a plain open until a writer came: it must not.
  ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
  EXPECT_EQ(apri(), grIOerror);
  fs::remove(file());

  fs::create_symlink(FILE_DRIVER, file());  // a link to itself
  EXPECT_EQ(apri(), grIOerror);
  fs::remove(file());

  fs::create_symlink("/dev/zero", file());  // endless, and not a file
  EXPECT_EQ(apri(), grIOerror);
}

TEST_F(FileDriver, SenzaPermessoDiLettura) {
  scriviTutto(file(), buono_);
  fs::permissions(file(), fs::perms::none);
  if (::geteuid() != 0) {
    EXPECT_EQ(apri(), grIOerror);
    return;
  }
  // Root reads any file: ask as somebody else, in a child of its own.
  const pid_t figlio = ::fork();
  ASSERT_GE(figlio, 0);
  if (figlio == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(caricaDriver(file(), nullptr) == grIOerror ? 0 : 1);
  }
  int stato = 0;
  ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
  ASSERT_TRUE(WIFEXITED(stato));
  EXPECT_EQ(WEXITSTATUS(stato), 0);
}

TEST_F(FileDriver, LoScrittoreProduceCioCheIlLettoreAccetta) {
  Driver d = *decodificaDriver(buono_);
  d.tavolozza[3] = Rgb{1, 2, 3};
  ASSERT_TRUE(scriviDriver(file(), d));
  Driver letto;
  EXPECT_EQ(caricaDriver(file(), &letto), grOk);
  EXPECT_EQ(letto, d);
  EXPECT_FALSE(fs::exists(file() + ".tmp"));
  EXPECT_FALSE(scriviDriver(cartella_.percorso() + "/nessuna/" + FILE_DRIVER, d));
}

}  // namespace
