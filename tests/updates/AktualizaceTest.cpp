#include "updates/Aktualizace.h"
#include "updates/Appcast.h"
#include "updates/InstalaceAktualizace.h"
#include "updates/SpravceAktualizaci.h"

#include "Cekani.h"
#include "ServerModelu.h"
#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "core/Hodiny.h"
#include "platform/procesy/ZivotProcesu.h"
#include "startup/Hlidac.h"
#include "store/Seance.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace kvelo {
namespace {

// One entry of a test archive: a file, a folder (name ending in "/") or a
// link to `obsah`.
struct Polozka {
    QString nazev;
    QByteArray obsah;
    bool odkaz = false;
    bool spustitelny = false;
};

QByteArray zip(const QList<Polozka>& polozky) {
    const QString cesta = test::TestovaciDomov::aktualni().novaSlozka("zip") + "/a.zip";
    int chyba = 0;
    zip_t* z = zip_open(QFile::encodeName(cesta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &chyba);
    EXPECT_NE(z, nullptr);
    for (const Polozka& p : polozky) {
        const QByteArray nazev = p.nazev.toUtf8();
        zip_int64_t i;
        if (p.nazev.endsWith('/')) {
            i = zip_dir_add(z, nazev.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* zdroj = zip_source_buffer(z, p.obsah.constData(), p.obsah.size(), 0);
            i = zip_file_add(z, nazev.constData(), zdroj, ZIP_FL_ENC_UTF_8);
            if (i < 0) {
                zip_source_free(zdroj);
            }
        }
        EXPECT_GE(i, 0) << nazev.constData();
        const mode_t mod = p.odkaz                 ? (S_IFLNK | 0777)
                           : p.nazev.endsWith('/') ? (S_IFDIR | 0755)
                                                   : (S_IFREG | (p.spustitelny ? 0755 : 0644));
        zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, zip_uint32_t(mod) << 16);
    }
    EXPECT_EQ(zip_close(z), 0);
    QFile f(cesta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

const QList<Polozka> novaVerze{{"bin/", {}},
                               {"bin/kvelo", "#!/bin/sh\necho nova\n", false, true},
                               {"libexec/kvelo/pomocnik", "pomocnik 0.2"},
                               {"share/kvelo/odkaz", "../../libexec/kvelo/pomocnik", true}};

struct Klice {
    Klice() {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(verejny, tajny);
    }
    QByteArray podepis(const QByteArray& data) const {
        unsigned char podpis[crypto_sign_BYTES];
        crypto_sign_detached(podpis, nullptr, reinterpret_cast<const unsigned char*>(data.data()),
                             data.size(), tajny);
        return QByteArray(reinterpret_cast<const char*>(podpis), sizeof podpis);
    }
    QString verejnyBase64() const {
        return QByteArray(reinterpret_cast<const char*>(verejny), sizeof verejny).toBase64();
    }
    unsigned char verejny[crypto_sign_PUBLICKEYBYTES];
    unsigned char tajny[crypto_sign_SECRETKEYBYTES];
};

// Every file under the folder with its content.
QMap<QString, QByteArray> strom(const QString& slozka) {
    QMap<QString, QByteArray> obsah;
    for (QDirIterator i(slozka, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
         i.hasNext();) {
        const QString cesta = i.next();
        QFile f(cesta);
        f.open(QIODevice::ReadOnly);
        obsah.insert(
            QDir(slozka).relativeFilePath(cesta),
            i.fileInfo().isSymLink() ? "-> " + i.fileInfo().symLinkTarget().toUtf8() : f.readAll());
    }
    return obsah;
}

TEST(Appcast, VerzeAKanaly) {
    const struct {
        const char* a;
        const char* b;
        int vysledek;
    } pripady[] = {
        {"0.2.0", "0.1.0", 1},
        {"0.10.0", "0.9.9", 1},
        {"1.0", "1.0.0", 0},
        {"1.0.1", "1.0", 1},
        {"0.1.0", "0.1.0", 0},
        {"2.0-beta", "2.0-alfa", 1},
        // A pre-release comes before its release and after the one before.
        {"0.1.0-beta", "0.1.0", -1},
        {"0.1.0-rc1", "0.1.0", -1},
        {"0.1.0-rc1", "0.0.9", 1},
        {"0.1.0-rc.1", "0.1.0-rc", 1},
        {"0.1.0-rc10", "0.1.0-rc9", 1},
        {"0.1.0-rc1", "0.1.0-beta2", 1},
        {"0.1-beta", "0.1.0-beta", 0},
        {"0.1.0-1", "0.1.0-alfa", -1},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::string(p.a) + " vs " + p.b);
        EXPECT_EQ(porovnejVerze(p.a, p.b), p.vysledek);
        EXPECT_EQ(porovnejVerze(p.b, p.a), -p.vysledek);
    }
    const QUrl feed("https://kvelo.example/appcast.json");
    const QByteArray obsah = R"({"polozky":[
        {"verze":"0.3.0","soubor":"k-0.3.zip","velikost":5,"ed25519":"AAAA","kanal":"beta"},
        {"verze":"0.2.0","zobrazenaVerze":"0.2","soubor":"k-0.2.zip","velikost":5,"ed25519":"AAAA"},
        {"verze":"0.1.0","soubor":"k-0.1.zip","velikost":5,"ed25519":"AAAA"}]})";
    const auto polozky = nactiAppcast(obsah, feed);
    ASSERT_EQ(polozky.size(), 3);
    EXPECT_EQ(polozky[1].soubor, QUrl("https://kvelo.example/k-0.2.zip"));
    EXPECT_EQ(polozky[1].zobrazenaVerze, "0.2");
    EXPECT_EQ(novejsi(polozky, "0.1.0", {})->verze, "0.2.0");
    EXPECT_EQ(novejsi(polozky, "0.1.0", {"beta"})->verze, "0.3.0");
    EXPECT_FALSE(novejsi(polozky, "0.3.0", {"beta"}));
    const auto predbezne = nactiAppcast(R"({"polozky":[
        {"verze":"0.1.0-rc1","soubor":"a.zip","velikost":5,"ed25519":"AAAA"},
        {"verze":"0.1.0-beta","soubor":"b.zip","velikost":5,"ed25519":"AAAA"}]})",
                                        feed);
    EXPECT_FALSE(novejsi(predbezne, "0.1.0", {})) << "a pre-release of the running version";
    EXPECT_EQ(novejsi(predbezne, "0.1.0-beta", {})->verze, "0.1.0-rc1");
    for (const char* poskozeny :
         {"", "[]", "{}", R"({"polozky":{}})", R"({"polozky":[5]})",
          R"({"polozky":[{"verze":"1","soubor":"a","velikost":"5","ed25519":"AAAA"}]})",
          R"({"polozky":[{"verze":"1","soubor":"a","velikost":5,"ed25519":"!!"}]})",
          R"({"polozky":[{"verze":"1","soubor":"a","velikost":0,"ed25519":"AAAA"}]})"}) {
        SCOPED_TRACE(poskozeny);
        EXPECT_THROW(nactiAppcast(poskozeny, feed), ChybaAppcastu);
    }
}

TEST(Aktualizace, PovoleneAdresy) {
    EXPECT_TRUE(Aktualizace::smiStahnout(QUrl("https://kvelo.example/a.json")));
    EXPECT_TRUE(Aktualizace::smiStahnout(QUrl("http://127.0.0.1:8080/a.json")));
    EXPECT_TRUE(Aktualizace::smiStahnout(QUrl("http://[::1]:8080/a.json")));
    EXPECT_TRUE(Aktualizace::smiStahnout(QUrl("file:///tmp/a.json")));
    EXPECT_FALSE(Aktualizace::smiStahnout(QUrl("http://kvelo.example/a.json")));
    EXPECT_FALSE(Aktualizace::smiStahnout(QUrl("http://10.0.0.1/a.json")));
    EXPECT_FALSE(Aktualizace::smiStahnout(QUrl("ftp://127.0.0.1/a.json")));
    EXPECT_TRUE(Aktualizace::smiInstalovat(false, false));
    EXPECT_FALSE(Aktualizace::smiInstalovat(true, false));
    EXPECT_FALSE(Aktualizace::smiInstalovat(false, true));
}

TEST(InstalaceAktualizace, Podpis) {
    const Klice k;
    const Klice jiny;
    const QByteArray data = "archiv";
    const auto klic = InstalaceAktualizace::dekodujKlic(k.verejnyBase64());
    ASSERT_TRUE(klic);
    EXPECT_TRUE(InstalaceAktualizace::podpisSedi(data, k.podepis(data), *klic));
    EXPECT_FALSE(InstalaceAktualizace::podpisSedi("archiV", k.podepis(data), *klic));
    EXPECT_FALSE(InstalaceAktualizace::podpisSedi(data, jiny.podepis(data), *klic));
    EXPECT_FALSE(InstalaceAktualizace::podpisSedi(data, k.podepis(data).left(10), *klic));
    EXPECT_FALSE(InstalaceAktualizace::dekodujKlic("AAAA"));
    EXPECT_FALSE(InstalaceAktualizace::dekodujKlic("nic!"));
}

// Entries that could write outside the fresh folder are refused before
// anything is written.
TEST(InstalaceAktualizace, RozbaleniOdmitne) {
    const struct {
        const char* nazev;
        QList<Polozka> polozky;
    } pripady[] = {
        {"..", {{"bin/kvelo", "x"}, {"../venku", "x"}}},
        {"vnořené ..", {{"bin/../../venku", "x"}}},
        {"absolutní", {{"/tmp/venku", "x"}}},
        {"zpětné lomítko", {{"bin\\..\\venku", "x"}}},
        {"odkaz ven", {{"bin/kvelo", "x"}, {"bin/ven", "../../venku", true}}},
        {"absolutní odkaz", {{"bin/ven", "/etc/passwd", true}}},
        // Each of these links stays inside by its text; followed through
        // the other links of the archive, it leaves the folder.
        {"odkaz ven přes jiný odkaz",
         {{"d/e/up", "../..", true}, {"d/e/f/ven", "../up/../..", true}}},
        {"nad odkazem na kořen", {{"a/b/c", "../..", true}, {"a/k", "b/c/..", true}}},
        {"odkaz ven přes nic", {{"bin/ven", "nic/../../..", true}, {"bin/kvelo", "x"}}},
        {"odkaz na nic", {{"bin/ven", "nic", true}}},
        {"odkaz přes soubor", {{"bin/ven", "kvelo/..", true}, {"bin/kvelo", "x"}}},
        {"kruh odkazů", {{"a", "b", true}, {"b", "a", true}}},
        {"přes odkaz", {{"lib", ".", true}, {"lib/x", "x"}}},
        {"dvakrát", {{"bin/kvelo", "x"}, {"bin/kvelo/", {}}}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("rozbal");
        QFile archiv(slozka + "/a.zip");
        ASSERT_TRUE(archiv.open(QIODevice::WriteOnly));
        archiv.write(zip(p.polozky));
        archiv.close();
        EXPECT_THROW(InstalaceAktualizace::rozbal(archiv.fileName(), slozka + "/cil"),
                     ChybaInstalace);
        EXPECT_FALSE(QFileInfo::exists(slozka + "/cil")) << "refused before writing";
        EXPECT_FALSE(QFileInfo::exists(slozka + "/venku"));
    }
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("rozbal");
    QFile archiv(slozka + "/a.zip");
    ASSERT_TRUE(archiv.open(QIODevice::WriteOnly));
    archiv.write("PK\3\4 poškozený");
    archiv.close();
    EXPECT_THROW(InstalaceAktualizace::rozbal(archiv.fileName(), slozka + "/cil"), ChybaInstalace);
}

// Links that end inside the archive, however they get there, are unpacked.
TEST(InstalaceAktualizace, OdkazyUvnitr) {
    const struct {
        const char* nazev;
        QList<Polozka> polozky;
        const char* odkaz;
        const char* kam;
    } pripady[] = {
        {"sourozenec",
         {{"lib/libx.so.1", "x"}, {"lib/libx.so", "libx.so.1", true}},
         "lib/libx.so",
         "lib/libx.so.1"},
        {"o dvě složky výš",
         {{"libexec/kvelo/pomocnik", "x"},
          {"share/kvelo/odkaz", "../../libexec/kvelo/pomocnik", true}},
         "share/kvelo/odkaz",
         "libexec/kvelo/pomocnik"},
        {"na kořen", {{"d/e/up", "../..", true}, {"bin/kvelo", "x"}}, "d/e/up", ""},
        {"přes jiný odkaz",
         {{"d/e/up", "../..", true}, {"d/e/f/k", "../up/bin/kvelo", true}, {"bin/kvelo", "x"}},
         "d/e/f/k",
         "bin/kvelo"},
        {"do složky z archivu",
         {{"bin/", {}}, {"lib/", {}}, {"lib/b", "./../bin", true}},
         "lib/b",
         "bin"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("rozbal");
        QFile archiv(slozka + "/a.zip");
        ASSERT_TRUE(archiv.open(QIODevice::WriteOnly));
        archiv.write(zip(p.polozky));
        archiv.close();
        InstalaceAktualizace::rozbal(archiv.fileName(), slozka + "/cil");
        EXPECT_EQ(QFileInfo(slozka + "/cil/" + p.odkaz).canonicalFilePath(),
                  QDir(slozka + "/cil/" + p.kam).canonicalPath());
    }
}

TEST(InstalaceAktualizace, RozbaleniAVymena) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("vymena");
    QFile archiv(slozka + "/a.zip");
    ASSERT_TRUE(archiv.open(QIODevice::WriteOnly));
    archiv.write(zip(novaVerze));
    archiv.close();
    InstalaceAktualizace::rozbal(archiv.fileName(), slozka + "/strom");
    EXPECT_TRUE(QFileInfo(slozka + "/strom/bin/kvelo").isExecutable());
    EXPECT_FALSE(QFileInfo(slozka + "/strom/libexec/kvelo/pomocnik").isExecutable());
    EXPECT_EQ(QFileInfo(slozka + "/strom/share/kvelo/odkaz").symLinkTarget(),
              slozka + "/strom/libexec/kvelo/pomocnik");

    QDir().mkpath(slozka + "/instalace/bin");
    QFile stara(slozka + "/instalace/bin/stara");
    ASSERT_TRUE(stara.open(QIODevice::WriteOnly));
    stara.close();
    InstalaceAktualizace::vymen(slozka + "/strom", slozka + "/instalace");
    EXPECT_TRUE(QFileInfo::exists(slozka + "/instalace/bin/kvelo"));
    EXPECT_FALSE(QFileInfo::exists(slozka + "/instalace/bin/stara"));
    EXPECT_FALSE(QFileInfo::exists(slozka + "/strom"));
}

// The headless check as the program runs it, against a loopback feed.
class TichaKontrola : public ::testing::Test {
protected:
    void SetUp() override {
        koren = test::TestovaciDomov::aktualni().novaSlozka("aktualizace");
        QDir(koren).mkpath("server");
        QDir(koren).mkpath("prefix/bin");
        QFile stara(koren + "/prefix/bin/kvelo");
        ASSERT_TRUE(stara.open(QIODevice::WriteOnly));
        stara.write("stara verze");
        stara.close();
        server = std::make_unique<test::ServerModelu>(koren + "/server");
        prostredi = test::oddeleneProstredi();
        prostredi.insert("KVELO_TEST_APPCAST", server->url("appcast.json").toString());
        prostredi.insert("KVELO_TEST_VEREJNY_KLIC", klice.verejnyBase64());
        prostredi.insert("KVELO_TEST_PREFIX", koren + "/prefix");
        prostredi.insert("KVELO_TEST_LIMIT_AKTUALIZACI", "60");
    }

    void uloz(const QString& nazev, const QByteArray& obsah) {
        QFile f(koren + "/server/" + nazev);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obsah);
    }

    // A feed with one release of `verze`, its archive and its signature.
    void vydej(const QString& verze, const QByteArray& archiv, const QByteArray& podpis) {
        uloz("kvelo-" + verze + ".zip", archiv);
        const QJsonObject polozka{{"verze", verze},
                                  {"soubor", "kvelo-" + verze + ".zip"},
                                  {"velikost", archiv.size()},
                                  {"ed25519", QString(podpis.toBase64())}};
        uloz("appcast.json", QJsonDocument(QJsonObject{{"polozky", QJsonArray{polozka}}}).toJson());
    }

    test::Beh kontroluj(const QStringList& volby = {}) {
        return test::spustKvelo(QStringList{"--zkontroluj-aktualizace"} + volby, prostredi);
    }

    // The lines without their time stamps, which must be there.
    static QStringList radky(const test::Beh& b) {
        static const QRegularExpression casovaZnacka("^\\[aktualizace \\d\\d:\\d\\d:\\d\\d\\] ");
        QStringList vysledek;
        for (const QString& r : QString::fromUtf8(b.out).split('\n', Qt::SkipEmptyParts)) {
            EXPECT_TRUE(casovaZnacka.match(r).hasMatch()) << r.toStdString();
            vysledek.append(QString(r).remove(casovaZnacka));
        }
        return vysledek;
    }

    bool nicNavic() const {
        return QDir(koren).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) ==
               QStringList{"prefix", "server"};
    }

    QString koren;
    Klice klice;
    std::unique_ptr<test::ServerModelu> server;
    QProcessEnvironment prostredi;
    const QMap<QString, QByteArray> stara{{"bin/kvelo", "stara verze"}};
};

TEST_F(TichaKontrola, BezAppcastuAKlice) {
    prostredi.remove("KVELO_TEST_APPCAST");
    prostredi.remove("KVELO_TEST_VEREJNY_KLIC");
    const test::Beh b = kontroluj();
    EXPECT_EQ(b.kod, 1);
    EXPECT_EQ(radky(b),
              QStringList{"v tomhle sestavení nejsou nastavené (ZXAdresaAppcastu, ZXVerejnyKlic)"});
}

TEST_F(TichaKontrola, ZadnaNovejsi) {
    const QByteArray archiv = zip(novaVerze);
    vydej("0.1.0", archiv, klice.podepis(archiv));
    const test::Beh b = kontroluj({"--instalovat"});
    EXPECT_EQ(b.kod, 3) << b.out.toStdString();
    EXPECT_EQ(radky(b).last(), "žádná novější verze není (verze 0.1.0 je nejnovější)");
    EXPECT_EQ(strom(koren + "/prefix"), stara);
}

TEST_F(TichaKontrola, NalezenaBezInstalace) {
    const QByteArray archiv = zip(novaVerze);
    vydej("0.2.0", archiv, klice.podepis(archiv));
    const test::Beh b = kontroluj();
    EXPECT_EQ(b.kod, 0);
    const QStringList r = radky(b);
    ASSERT_EQ(r.size(), 3) << b.out.toStdString();
    EXPECT_EQ(r[0], "verze 0.1.0 (build 0.1.0), appcast " + server->url("appcast.json").toString());
    EXPECT_EQ(r[1], "kontroluji appcast…");
    EXPECT_EQ(r[2], "nalezena verze 0.2.0 (build 0.2.0), soubor kvelo-0.2.0.zip");
    for (const QJsonObject& p : server->pozadavky()) {
        EXPECT_NE(p["cesta"].toString(), "/kvelo-0.2.0.zip") << "nothing downloaded";
    }
}

// Busy for 10 s: the ready install waits and runs at the first 2-second tick
// after them.
TEST_F(TichaKontrola, OdlozenaInstalace) {
    const QByteArray archiv = zip(novaVerze);
    vydej("0.2.0", archiv, klice.podepis(archiv));
    const test::Beh b = kontroluj({"--instalovat", "--zaneprazdnena", "10"});
    EXPECT_EQ(b.kod, 0) << b.out.toStdString();
    const QStringList r = radky(b);
    const QStringList ocekavane{
        "stahuji…",
        QString("staženo %1 B z %1 B, ověřuji podpis a rozbaluji…").arg(archiv.size()),
        "připraveno k instalaci",
        "Aktualizace 0.2.0 je připravená, instalace odložena: Kvelo nahrává nebo zpracovává",
        "Aktualizace: nahrávání i zpracování skončilo, pokračuji v odložené instalaci",
        "Aktualizátor předává instalaci verze 0.2.0 instalátoru",
        "nainstalováno"};
    ASSERT_GE(r.size(), ocekavane.size());
    EXPECT_EQ(r.mid(r.size() - ocekavane.size()), ocekavane);
    // The resume line comes at least 10 s after the deferral line.
    const auto cas = [&](qsizetype odKonce) {
        const QStringList vse = QString::fromUtf8(b.out).split('\n', Qt::SkipEmptyParts);
        return QTime::fromString(vse[vse.size() - odKonce].mid(13, 8), "HH:mm:ss");
    };
    EXPECT_GE(cas(4).secsTo(cas(3)), 9);
    const auto nova = strom(koren + "/prefix");
    EXPECT_EQ(nova.value("bin/kvelo"), "#!/bin/sh\necho nova\n");
    EXPECT_EQ(nova.value("share/kvelo/odkaz"),
              "-> " + (koren + "/prefix/libexec/kvelo/pomocnik").toUtf8());
    EXPECT_TRUE(nicNavic()) << "no working folder left";
}

// A busy time that is not a number is ignored: the install runs at once.
TEST_F(TichaKontrola, NeciselnaZaneprazdnenost) {
    const QByteArray archiv = zip(novaVerze);
    vydej("0.2.0", archiv, klice.podepis(archiv));
    const test::Beh b = kontroluj({"--instalovat", "--zaneprazdnena", "abc"});
    EXPECT_EQ(b.kod, 0) << b.out.toStdString();
    EXPECT_TRUE(radky(b).contains("aplikace je volná, instalace smí proběhnout hned"));
    EXPECT_EQ(strom(koren + "/prefix").value("bin/kvelo"), "#!/bin/sh\necho nova\n");
}

TEST_F(TichaKontrola, OdmitnuteArchivy) {
    const QByteArray archiv = zip(novaVerze);
    QByteArray upraveny = archiv;
    upraveny[upraveny.size() / 2] = upraveny[upraveny.size() / 2] ^ 1;
    Klice jine;
    QList<Polozka> utek = novaVerze;
    utek.append(Polozka{"../venku", "x"});
    const QByteArray zlyArchiv = zip(utek);
    const struct {
        const char* nazev;
        QByteArray archiv;
        QByteArray podpis;
        const char* chyba;
    } pripady[] = {
        {"upravený archiv", upraveny, klice.podepis(archiv),
         "CHYBA: podpis archivu nesedí, nic se nerozbalilo (com.kvelo.mac.aktualizace 5)"},
        {"cizí podpis", archiv, jine.podepis(archiv),
         "CHYBA: podpis archivu nesedí, nic se nerozbalilo (com.kvelo.mac.aktualizace 5)"},
        {"položka s ..", zlyArchiv, klice.podepis(zlyArchiv),
         "CHYBA: archiv obsahuje nepřípustnou cestu „../venku“ (com.kvelo.mac.aktualizace 6)"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        vydej("0.2.0", p.archiv, p.podpis);
        const test::Beh b = kontroluj({"--instalovat"});
        EXPECT_EQ(b.kod, 1);
        EXPECT_EQ(radky(b).last(), p.chyba);
        EXPECT_EQ(strom(koren + "/prefix"), stara);
        EXPECT_TRUE(nicNavic());
        EXPECT_FALSE(QFileInfo::exists(koren + "/venku"));
    }
}

// A size above what any application archive needs is refused before the
// download: the feed's own word alone does not bound it.
TEST_F(TichaKontrola, PrilisVelkyArchiv) {
    const QByteArray archiv = zip(novaVerze);
    uloz("kvelo-0.2.0.zip", archiv);
    const QJsonObject polozka{{"verze", "0.2.0"},
                              {"soubor", "kvelo-0.2.0.zip"},
                              {"velikost", BehAktualizace::nejvetsiArchiv + 1},
                              {"ed25519", QString(klice.podepis(archiv).toBase64())}};
    uloz("appcast.json", QJsonDocument(QJsonObject{{"polozky", QJsonArray{polozka}}}).toJson());
    const test::Beh b = kontroluj({"--instalovat"});
    EXPECT_EQ(b.kod, 1);
    EXPECT_EQ(radky(b).last(),
              QString("CHYBA: archiv verze 0.2.0 má podle appcastu %1 B, víc než nejvýš "
                      "povolených %2 B (com.kvelo.mac.aktualizace 4)")
                  .arg(BehAktualizace::nejvetsiArchiv + 1)
                  .arg(BehAktualizace::nejvetsiArchiv));
    for (const QJsonObject& p : server->pozadavky()) {
        EXPECT_NE(p["cesta"].toString(), "/kvelo-0.2.0.zip") << "nothing downloaded";
    }
    EXPECT_EQ(strom(koren + "/prefix"), stara);
    EXPECT_TRUE(nicNavic());
}

TEST_F(TichaKontrola, PoskozenyAppcast) {
    uloz("appcast.json", R"({"polozky":[{"verze":"0.2.0"}]})");
    const test::Beh b = kontroluj({"--instalovat"});
    EXPECT_EQ(b.kod, 1);
    EXPECT_TRUE(radky(b).last().startsWith("CHYBA: appcast nejde přečíst: "));
    EXPECT_TRUE(radky(b).last().endsWith(" (com.kvelo.mac.aktualizace 3)"));
}

// A listening socket that never accepts: the request goes out and no answer
// ever comes.
TEST_F(TichaKontrola, AppcastNeodpovida) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresa{};
    adresa.sin_family = AF_INET;
    adresa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&adresa), sizeof adresa), 0);
    ASSERT_EQ(::listen(s, 4), 0);
    socklen_t delka = sizeof adresa;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&adresa), &delka);
    prostredi.insert("KVELO_TEST_APPCAST",
                     QString("http://127.0.0.1:%1/appcast.json").arg(ntohs(adresa.sin_port)));
    prostredi.insert("KVELO_TEST_LIMIT_AKTUALIZACI", "2");
    const test::Beh b = kontroluj();
    ::close(s);
    EXPECT_EQ(b.kod, 1);
    EXPECT_EQ(radky(b).last(), "časový limit 2 s vypršel");
}

// In its own process the check sees no queue and no recording of the
// application; it reads the busy state from disk, so it does not install
// under a waiting recording or a running application.
TEST_F(TichaKontrola, ZaneprazdnenaZDisku) {
    const QByteArray archiv = zip(novaVerze);
    vydej("0.2.0", archiv, klice.podepis(archiv));
    prostredi.insert("KVELO_TEST_LIMIT_AKTUALIZACI", "4");

    Seance s = Seance::nova("mac", std::nullopt, std::nullopt, Hodiny::ted().addDays(-300));
    s.stav = StavSeance::ceka;
    s.uloz();
    test::Beh b = kontroluj({"--instalovat"});
    EXPECT_EQ(b.kod, 1);
    EXPECT_TRUE(radky(b).contains(
        "Aktualizace 0.2.0 je připravená, instalace odložena: Kvelo nahrává nebo zpracovává"));
    EXPECT_EQ(strom(koren + "/prefix"), stara);
    EXPECT_TRUE(nicNavic());
    QDir(s.slozka()).removeRecursively();

    QProcess aplikace;
    aplikace.start("/bin/sleep", {"60"});
    ASSERT_TRUE(aplikace.waitForStarted());
    const qint32 pid = static_cast<qint32>(aplikace.processId());
    QDir().mkpath(QFileInfo(Hlidac::souborBehu()).path());
    QFile beh(Hlidac::souborBehu());
    ASSERT_TRUE(beh.open(QIODevice::WriteOnly));
    beh.write(Hlidac::zakoduj(
        {pid, Hodiny::tedUtc(), false, ZivotProcesu::bootId(), ZivotProcesu::startProcesu(pid)}));
    beh.close();
    b = kontroluj({"--instalovat"});
    EXPECT_EQ(b.kod, 1);
    EXPECT_EQ(strom(koren + "/prefix"), stara);
    aplikace.kill();
    aplikace.waitForFinished();

    // The application gone, the same check installs.
    b = kontroluj({"--instalovat"});
    EXPECT_EQ(b.kod, 0) << b.out.toStdString();
    EXPECT_TRUE(radky(b).contains("aplikace je volná, instalace smí proběhnout hned"));
    QFile::remove(Hlidac::souborBehu());
}

}  // namespace
}  // namespace kvelo

namespace kvelo {
namespace {

// The application's manager, in this process, against the same loopback feed.
class Spravce : public TichaKontrola {
protected:
    void SetUp() override {
        TichaKontrola::SetUp();
        for (const char* p :
             {"KVELO_TEST_APPCAST", "KVELO_TEST_VEREJNY_KLIC", "KVELO_TEST_PREFIX"}) {
            qputenv(p, prostredi.value(p).toUtf8());
        }
    }
    void TearDown() override {
        for (const char* p :
             {"KVELO_TEST_APPCAST", "KVELO_TEST_VEREJNY_KLIC", "KVELO_TEST_PREFIX"}) {
            qunsetenv(p);
        }
        Aktualizace::nastavTestZaneprazdnenaDo(std::nullopt);
    }
};

TEST_F(Spravce, NaPozadiJenOhlasi) {
    const QByteArray archiv = zip(novaVerze);
    vydej("0.2.0", archiv, klice.podepis(archiv));
    QStringList nalezene;
    SpravceAktualizaci spravce({[&](const QString& v) { nalezene.append(v); }, {}});

    Aktualizace::nastavTestZaneprazdnenaDo(Hodiny::ted().addSecs(600));
    const test::TestovaciLog log;
    spravce.zkontrolujNaPozadi();
    EXPECT_TRUE(spravce.lzeZkontrolovat());
    EXPECT_TRUE(
        log.nove().contains("Aktualizace: Kvelo právě nahrává nebo zpracovává. "
                            "Aktualizace se zkontrolují potom. "
                            "(com.kvelo.mac.aktualizace 1)"));

    Aktualizace::nastavTestZaneprazdnenaDo(std::nullopt);
    spravce.zkontrolujNaPozadi();
    EXPECT_FALSE(spravce.lzeZkontrolovat());
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !nalezene.isEmpty(); }));
    EXPECT_EQ(nalezene, QStringList{"0.2.0"});
    EXPECT_TRUE(
        log.nove().contains("Aktualizace: je k dispozici verze 0.2.0, čeká v nabídce na kliknutí"));
    EXPECT_EQ(strom(koren + "/prefix"), stara);
}

// The user's check installs and starts the new version, and the application
// is told to quit.
TEST_F(Spravce, RucneInstalujeASpustiNovou) {
    QList<Polozka> polozky = novaVerze;
    polozky[1].obsah = "#!/bin/sh\n: > \"$0.spusteno\"\n";
    const QByteArray archiv = zip(polozky);
    vydej("0.2.0", archiv, klice.podepis(archiv));
    bool ukoncit = false;
    SpravceAktualizaci spravce({{}, [&] { ukoncit = true; }});
    const test::TestovaciLog log;
    spravce.zkontrolujRucne();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return ukoncit; }));
    EXPECT_TRUE(test::dockej([&] { return QFile::exists(koren + "/prefix/bin/kvelo.spusteno"); }));
    EXPECT_TRUE(log.nove().contains("Aktualizace: instaluji novou verzi a spouštím Kvelo znovu"));
    EXPECT_TRUE(log.nove().contains("Aktualizace: nainstalováno"));
}

}  // namespace
}  // namespace kvelo
