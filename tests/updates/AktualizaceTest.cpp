/*
 * Tests the updater from version ordering and feed parsing up to a complete check, run as a
 * separate process or through the manager in this one. Archives are built by zip(), signed with a
 * fresh Klice pair and published by vydej() into a folder served on loopback; environment
 * variables point the program at that feed, key and prefix. Outcomes are judged by exit code,
 * printed lines and a snapshot of the prefix from strom(), compared with what instalace()
 * predicts. A test has to publish before it checks, and the expected trees repeat the contents of
 * novaVerze.
 */
#include "updates/Aktualizace.h"
#include "updates/Appcast.h"
#include "updates/BehAktualizace.h"
#include "updates/InstalaceAktualizace.h"
#include "updates/SouboryInstalace.h"
#include "updates/SpravceAktualizaci.h"

#include "Cekani.h"
#include "PametProcesu.h"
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
#include <poll.h>
#include <sodium.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <tuple>

namespace kvelo {
namespace {

// One entry of a test archive: a file, a folder (name ending in "/") or a
// link to `obsah`.
struct Polozka {
    QString nazev;
    QByteArray obsah;
    // When set, `obsah` is the link's target text, and zip() marks the entry with the Unix link
    // type instead of storing a plain file.
    bool odkaz = false;
    // Matters for a plain file alone: 0755 when set, 0644 otherwise. Folders and links get fixed
    // modes.
    bool spustitelny = false;
};

// Builds the archive as a real file in a fresh folder of the test home and returns its bytes, so
// that callers can sign, alter or publish them without touching the disk.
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
            // The source points straight into `p.obsah` (the last argument leaves ownership here),
            // and libzip reads it as late as zip_close. The loop therefore goes by reference over
            // the caller's list; a copy of the entry made inside the loop would be gone by then.
            zip_source_t* zdroj = zip_source_buffer(z, p.obsah.constData(), p.obsah.size(), 0);
            i = zip_file_add(z, nazev.constData(), zdroj, ZIP_FL_ENC_UTF_8);
            // A successful zip_file_add takes the source over. After a failure it still belongs to
            // this function, so it is released here and nowhere else.
            if (i < 0) {
                zip_source_free(zdroj);
            }
        }
        EXPECT_GE(i, 0) << nazev.constData();
        // The file type bits matter as much as the permissions: S_IFLNK is what makes an unpacker
        // treat the entry's content as a link target.
        const mode_t mod = p.odkaz                 ? (S_IFLNK | 0777)
                           : p.nazev.endsWith('/') ? (S_IFDIR | 0755)
                                                   : (S_IFREG | (p.spustitelny ? 0755 : 0644));
        // A Unix mode sits in the upper 16 bits of the attributes. An executable file has mode
        // 0100755, that is 0x81ED, and is stored as 0x81ED0000.
        zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, zip_uint32_t(mod) << 16);
    }
    // The file is written out here, so reading it back has to come after this call.
    EXPECT_EQ(zip_close(z), 0);
    QFile f(cesta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A release whose archive names `verze` as its own; none when it is empty.
QList<Polozka> vydani(const QByteArray& verze) {
    // The order matters: RucneInstalujeASpustiNovou replaces the content of bin/kvelo as entry 1.
    // The contents are repeated in nova() and in RozbaleniAVymena, so a change here has to be made
    // there too.
    QList<Polozka> polozky{{"bin/", {}},
                           {"bin/kvelo", "#!/bin/sh\necho nova\n", false, true},
                           {"libexec/kvelo/pomocnik", "pomocnik 0.2"},
                           {"share/kvelo/odkaz", "../../libexec/kvelo/pomocnik", true}};
    if (!verze.isEmpty()) {
        polozky.append({"libexec/kvelo/verze", verze});
    }
    return polozky;
}

// The release most tests publish. The running program reports 0.1.0, so 0.2.0 counts as newer. It
// is built from literals before main starts and needs no test home.
const QList<Polozka> novaVerze = vydani("0.2.0\n");

// A fresh Ed25519 signing pair for each instance. A second instance plays another publisher, whose
// signatures must not pass under the first one's public key.
struct Klice {
    Klice() {
        // sodium_init returns 0 the first time, 1 when the library is already initialised and -1
        // on failure. Several instances are made in one process, so 1 has to pass as well.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(verejny, tajny);
    }
    QByteArray podepis(const QByteArray& data) const {
        // A detached signature is the signature alone, without the message, since the feed carries
        // it in a field of its own beside the archive's name.
        unsigned char podpis[crypto_sign_BYTES];
        crypto_sign_detached(podpis, nullptr, reinterpret_cast<const unsigned char*>(data.data()),
                             data.size(), tajny);
        return QByteArray(reinterpret_cast<const char*>(podpis), sizeof podpis);
    }
    // The form in which the key reaches the program through KVELO_TEST_VEREJNY_KLIC, and which
    // dekodujKlic reads back.
    QString verejnyBase64() const {
        return QByteArray(reinterpret_cast<const char*>(verejny), sizeof verejny).toBase64();
    }
    unsigned char verejny[crypto_sign_PUBLICKEYBYTES];
    unsigned char tajny[crypto_sign_SECRETKEYBYTES];
};

// Every file under the folder with its content.
QMap<QString, QByteArray> strom(const QString& slozka) {
    QMap<QString, QByteArray> obsah;
    // Hidden and System bring in dot files and links whose target is missing, so leftovers of a
    // swap show up in a comparison. Empty folders leave no trace in the map.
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

// Writes plain files only: a "-> " value as returned by strom() would become ordinary text, so
// tests make their links with QFile::link. The ASSERT inside needs a void function, and its
// failure leaves this helper, not the calling test.
void zapisStrom(const QString& slozka, const QMap<QString, QByteArray>& soubory) {
    for (auto i = soubory.cbegin(); i != soubory.cend(); ++i) {
        // QFile does not create missing folders, so the parents come first.
        QDir().mkpath(QFileInfo(slozka + "/" + i.key()).path());
        QFile f(slozka + "/" + i.key());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << i.key().toStdString();
        f.write(i.value());
    }
}

// The archive written into the folder: its path.
QString zipSoubor(const QString& slozka, const QList<Polozka>& polozky) {
    QFile archiv(slozka + "/a.zip");
    EXPECT_TRUE(archiv.open(QIODevice::WriteOnly));
    archiv.write(zip(polozky));
    // The file is closed and its buffer flushed as the function returns, so the caller can open
    // the path at once.
    return archiv.fileName();
}

// Covers three things in turn: the order of versions, the choice of the newest entry for a running
// version and its channels, and the refusal of damaged feeds.
TEST(Appcast, VerzeAKanaly) {
    // Parts are expected to compare as numbers: 0.10.0 is above 0.9.9 because 10 > 9, where text
    // order would say the opposite, and rc10 is above rc9 for the same reason. A missing part
    // counts as zero, so 1.0 equals 1.0.0.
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
        // Swapping the arguments has to negate the result, so each row checks both directions and
        // a tie stays 0.
        EXPECT_EQ(porovnejVerze(p.b, p.a), -p.vysledek);
    }
    // The names in "soubor" are relative, and are expected to resolve against this address, next
    // to the feed.
    const QUrl feed("https://kvelo.example/appcast.json");
    const QByteArray obsah = R"({"polozky":[
        {"verze":"0.3.0","soubor":"k-0.3.zip","velikost":5,"ed25519":"AAAA","kanal":"beta"},
        {"verze":"0.2.0","zobrazenaVerze":"0.2","soubor":"k-0.2.zip","velikost":5,"ed25519":"AAAA"},
        {"verze":"0.1.0","soubor":"k-0.1.zip","velikost":5,"ed25519":"AAAA"}]})";
    const auto polozky = nactiAppcast(obsah, feed);
    ASSERT_EQ(polozky.size(), 3);
    EXPECT_EQ(polozky[1].soubor, QUrl("https://kvelo.example/k-0.2.zip"));
    EXPECT_EQ(polozky[1].zobrazenaVerze, "0.2");
    // Without a channel the beta entry 0.3.0 is passed over and 0.2.0 wins. Naming "beta" lets
    // 0.3.0 in, and a program already at 0.3.0 gets nothing.
    EXPECT_EQ(novejsi(polozky, "0.1.0", {})->verze, "0.2.0");
    EXPECT_EQ(novejsi(polozky, "0.1.0", {"beta"})->verze, "0.3.0");
    EXPECT_FALSE(novejsi(polozky, "0.3.0", {"beta"}));
    const auto predbezne = nactiAppcast(R"({"polozky":[
        {"verze":"0.1.0-rc1","soubor":"a.zip","velikost":5,"ed25519":"AAAA"},
        {"verze":"0.1.0-beta","soubor":"b.zip","velikost":5,"ed25519":"AAAA"}]})",
                                        feed);
    EXPECT_FALSE(novejsi(predbezne, "0.1.0", {})) << "a pre-release of the running version";
    EXPECT_EQ(novejsi(predbezne, "0.1.0-beta", {})->verze, "0.1.0-rc1");
    // One defect per feed: no text, a wrong outermost type, a missing list, a list that is an
    // object, an entry that is a number, a size given as text, a signature that is not Base64 and
    // a size of zero.
    for (const char* poskozeny :
         {"", "[]", "{}", R"({"polozky":{}})", R"({"polozky":[5]})",
          R"({"polozky":[{"verze":"1","soubor":"a","velikost":"5","ed25519":"AAAA"}]})",
          R"({"polozky":[{"verze":"1","soubor":"a","velikost":5,"ed25519":"!!"}]})",
          R"({"polozky":[{"verze":"1","soubor":"a","velikost":0,"ed25519":"AAAA"}]})"}) {
        SCOPED_TRACE(poskozeny);
        EXPECT_THROW(nactiAppcast(poskozeny, feed), ChybaAppcastu);
    }
}

// Plain http is accepted for a loopback host only; a private network address is refused just like
// a public name. The ftp case shows that a loopback host does not excuse another scheme.
TEST(Aktualizace, PovoleneAdresy) {
    EXPECT_TRUE(Aktualizace::smiStahnout(QUrl("https://kvelo.example/a.json")));
    EXPECT_TRUE(Aktualizace::smiStahnout(QUrl("http://127.0.0.1:8080/a.json")));
    EXPECT_TRUE(Aktualizace::smiStahnout(QUrl("http://[::1]:8080/a.json")));
    EXPECT_FALSE(Aktualizace::smiStahnout(QUrl("file:///tmp/a.json")));
    EXPECT_FALSE(Aktualizace::smiStahnout(QUrl("http://kvelo.example/a.json")));
    EXPECT_FALSE(Aktualizace::smiStahnout(QUrl("http://10.0.0.1/a.json")));
    EXPECT_FALSE(Aktualizace::smiStahnout(QUrl("ftp://127.0.0.1/a.json")));
}

// Uses the key after a round trip through Base64, the way the program receives it, so decoding and
// verification are tested together.
TEST(InstalaceAktualizace, Podpis) {
    const Klice k;
    const Klice jiny;
    const QByteArray data = "archiv";
    const auto klic = InstalaceAktualizace::dekodujKlic(k.verejnyBase64());
    ASSERT_TRUE(klic);
    EXPECT_TRUE(InstalaceAktualizace::podpisSedi(data, k.podepis(data), *klic));
    // One letter of the data differs, with a signature that was valid for the original.
    EXPECT_FALSE(InstalaceAktualizace::podpisSedi("archiV", k.podepis(data), *klic));
    EXPECT_FALSE(InstalaceAktualizace::podpisSedi(data, jiny.podepis(data), *klic));
    // A signature cut to 10 bytes has to be answered with false, without reading beyond its end.
    EXPECT_FALSE(InstalaceAktualizace::podpisSedi(data, k.podepis(data).left(10), *klic));
    // Valid Base64, but it decodes to 3 bytes, too few for a public key of 32. The next text holds
    // a character outside the Base64 alphabet.
    EXPECT_FALSE(InstalaceAktualizace::dekodujKlic("AAAA"));
    EXPECT_FALSE(InstalaceAktualizace::dekodujKlic("nic!"));
}

// Entries that could write outside the fresh folder are refused before
// anything is written.
TEST(InstalaceAktualizace, RozbaleniOdmitne) {
    // In "odkaz ven přes jiný odkaz" the link d/e/f/ven reads "../up/../..". By its text that is
    // d/e/up, then d/e, then d, still inside. But d/e/up is itself a link to the root, so when
    // followed, the next ".." already leaves the folder. "nad odkazem na kořen" does the same with
    // a/b/c: "b/c/.." looks like a/b and ends above the root.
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
        EXPECT_THROW(InstalaceAktualizace::rozbal(zipSoubor(slozka, p.polozky), slozka + "/cil"),
                     ChybaInstalace);
        // The target folder must not even exist: all entries are judged before the first one is
        // created, so a bad entry placed last, as in the first case, leaves no earlier file
        // behind.
        EXPECT_FALSE(QFileInfo::exists(slozka + "/cil")) << "refused before writing";
        // With "cil" as the root, both "../venku" and "bin/../../venku" would land here, beside
        // it.
        EXPECT_FALSE(QFileInfo::exists(slozka + "/venku"));
    }
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("rozbal");
    QFile archiv(slozka + "/a.zip");
    ASSERT_TRUE(archiv.open(QIODevice::WriteOnly));
    // Starts with the signature of a zip entry but has no valid content. A file that cannot be
    // opened as an archive must end in the same exception type as a refused entry.
    archiv.write("PK\3\4 poškozený");
    archiv.close();
    EXPECT_THROW(InstalaceAktualizace::rozbal(archiv.fileName(), slozka + "/cil"), ChybaInstalace);
}

// Links that end inside the archive, however they get there, are unpacked.
TEST(InstalaceAktualizace, OdkazyUvnitr) {
    // `odkaz` is the link to look at and `kam` the place it must lead to, both relative to the
    // unpacked root; an empty `kam` is the root itself. In "přes jiný odkaz", d/e/f/k goes up to
    // d/e, through `up` to the root, and from there to bin/kvelo.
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
        InstalaceAktualizace::rozbal(zipSoubor(slozka, p.polozky), slozka + "/cil");
        // Both sides are canonical paths with the links resolved, so the comparison is about where
        // the link ends and not how its text is written.
        EXPECT_EQ(QFileInfo(slozka + "/cil/" + p.odkaz).canonicalFilePath(),
                  QDir(slozka + "/cil/" + p.kam).canonicalPath());
    }
}

// Another program's files in the same prefix, and Kvelo's list naming its own.
const QMap<QString, QByteArray> cizi{{"bin/jiny", "jiný program"},
                                     {"share/jiny/data", "data jiného programu"},
                                     {"state/jiny/stav", "stav jiného programu"}};

// The tree of a shared prefix: the other program's files, the given files of Kvelo and its list.
// Tests use it both to write the starting state and to state the expected one. The list does not
// name itself.
QMap<QString, QByteArray> instalace(const QMap<QString, QByteArray>& kvelo,
                                    const QByteArray& seznam) {
    QMap<QString, QByteArray> vse = cizi;
    vse.insert(kvelo);
    vse.insert(SouboryInstalace::seznam(), seznam);
    return vse;
}

TEST(InstalaceAktualizace, RozbaleniAVymena) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("vymena");
    // The new tree lies beside the installation, inside one folder, the same arrangement in which
    // the swap is tested below.
    InstalaceAktualizace::rozbal(zipSoubor(slozka, novaVerze), slozka + "/strom");
    EXPECT_TRUE(QFileInfo(slozka + "/strom/bin/kvelo").isExecutable());
    EXPECT_FALSE(QFileInfo(slozka + "/strom/libexec/kvelo/pomocnik").isExecutable());
    // The archive holds a relative link, so it points into whichever tree it lies in: into "strom"
    // here and into "instalace" after the swap.
    EXPECT_EQ(QFileInfo(slozka + "/strom/share/kvelo/odkaz").symLinkTarget(),
              slozka + "/strom/libexec/kvelo/pomocnik");

    // The old list has three kinds of names: bin/kvelo, which is replaced; libexec/kvelo/stary,
    // which the new version lacks and which must go; and uz-neni, which is listed but absent and
    // must not stop the swap.
    zapisStrom(slozka + "/instalace",
               instalace({{"bin/kvelo", "stará"}, {"libexec/kvelo/stary", "starý pomocník"}},
                         "bin/kvelo\nlibexec/kvelo/stary\nlibexec/kvelo/uz-neni\n"));
    SouboryInstalace::vymen(slozka + "/strom", slozka + "/instalace");
    // The other program's three files come back unchanged through instalace(), and the list now
    // names the four new files in sorted order.
    EXPECT_EQ(
        strom(slozka + "/instalace"),
        instalace({{"bin/kvelo", "#!/bin/sh\necho nova\n"},
                   {"libexec/kvelo/pomocnik", "pomocnik 0.2"},
                   {"libexec/kvelo/verze", "0.2.0\n"},
                   {"share/kvelo/odkaz",
                    "-> " + QFile::encodeName(slozka) + "/instalace/libexec/kvelo/pomocnik"}},
                  "bin/kvelo\nlibexec/kvelo/pomocnik\nlibexec/kvelo/verze\nshare/kvelo/odkaz\n"));
    EXPECT_TRUE(QFileInfo(slozka + "/instalace/bin/kvelo").isExecutable());
    // The swap uses up the prepared tree; no second copy of the release stays behind.
    EXPECT_FALSE(QFileInfo::exists(slozka + "/strom"));
}

// Refused before anything of the installation changes: it stays as it was,
// list included, and nothing prepared is left in it.
TEST(InstalaceAktualizace, VymenaOdmitne) {
    const QMap<QString, QByteArray> stara{{"bin/kvelo", "stará"}};
    // `pred` is both the state written before the swap and the state expected after it. In "nula v
    // seznamu" the length 16 is given explicitly: 9 characters, the null, 5 more and the line end.
    // Without it the text would stop at the null and read as a plain bin/kvelo.
    const struct {
        const char* nazev;
        QMap<QString, QByteArray> pred;
        QString chyba;
    } pripady[] = {
        {"bez seznamu",
         [] {
             // Put together by hand, because instalace() would add the list whose absence is
             // tested here.
             QMap<QString, QByteArray> bez = cizi;
             bez.insert("bin/kvelo", "stará");
             return bez;
         }(),
         "instalace nemá seznam svých souborů (libexec/kvelo/seznam-souboru), aktualizace by "
         "nevěděla, co smí nahradit; nainstaluj Kvelo znovu přes cmake --install"},
        {"cesta ven v seznamu", instalace(stara, "bin/kvelo\n../venku\n"),
         "seznam souborů instalace je poškozený (řádek 2)"},
        {"absolutní cesta v seznamu", instalace(stara, "/etc/passwd\n"),
         "seznam souborů instalace je poškozený (řádek 1)"},
        {"nula v seznamu", instalace(stara, QByteArray("bin/kvelo\0/../x\n", 16)),
         "seznam souborů instalace je poškozený (řádek 1)"},
        {"cizí soubor na místě nového",
         instalace({{"bin/kvelo", "stará"}, {"libexec/kvelo/pomocnik", "cizí"}}, "bin/kvelo\n"),
         "„libexec/kvelo/pomocnik“ v instalaci nepatří Kvelu, aktualizace ho nepřepíše"},
        {"složka na místě nového",
         instalace({{"bin/kvelo", "stará"}, {"share/kvelo/odkaz/x", "x"}},
                   "bin/kvelo\nshare/kvelo/odkaz\n"),
         "na místě „share/kvelo/odkaz“ je v instalaci složka"},
        // The helper is moved beside its place before the link finds a
        // file where its folder should be.
        // The reason is the one of the refusal, not a stale one.
        {"soubor na místě složky",
         instalace({{"bin/kvelo", "stará"}, {"share/kvelo", "cizí"}}, "bin/kvelo\n"),
         "„share/kvelo/odkaz“ nejde připravit v instalaci: " +
             QString::fromLocal8Bit(std::strerror(ENOTDIR))},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("vymena");
        InstalaceAktualizace::rozbal(zipSoubor(slozka, novaVerze), slozka + "/strom");
        zapisStrom(slozka + "/instalace", p.pred);
        try {
            SouboryInstalace::vymen(slozka + "/strom", slozka + "/instalace");
            // Reached when no exception came. The message is compared too, which EXPECT_THROW
            // could not do.
            ADD_FAILURE() << "not refused";
        } catch (const ChybaInstalace& e) {
            EXPECT_EQ(std::string(e.what()), p.chyba.toStdString());
        }
        EXPECT_EQ(strom(slozka + "/instalace"), p.pred);
    }
}

// A folder of the prefix that is a link leads elsewhere, whatever its
// name: no file of the update goes through it, neither to a new place nor
// to one of Kvelo's.
TEST(InstalaceAktualizace, VymenaNeprojdeOdkazem) {
    // With the first list share/kvelo/odkaz is a new place; with the second it is a file Kvelo
    // already owns. Ownership must not open the way through a linked folder.
    for (const char* seznam : {"bin/kvelo\n", "bin/kvelo\nshare/kvelo/odkaz\n"}) {
        SCOPED_TRACE(seznam);
        const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("vymena");
        InstalaceAktualizace::rozbal(zipSoubor(slozka, novaVerze), slozka + "/strom");
        const auto pred = instalace({{"bin/kvelo", "stará"}}, seznam);
        zapisStrom(slozka + "/instalace", pred);
        QDir().mkpath(slozka + "/jinde");
        QDir().mkpath(slozka + "/instalace/share");
        // The target is relative to the folder holding the link: from instalace/share two steps up
        // lead to `slozka`, so the link ends in the "jinde" beside the installation.
        ASSERT_TRUE(QFile::link("../../jinde", slozka + "/instalace/share/kvelo"));
        try {
            SouboryInstalace::vymen(slozka + "/strom", slozka + "/instalace");
            ADD_FAILURE() << "not refused";
        } catch (const ChybaInstalace& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      "cesta k „share/kvelo/odkaz“ vede v instalaci přes odkaz „share/kvelo“, "
                      "aktualizace po ní nepůjde");
        }
        // Hidden and system entries are included, so that a temporary file with a dotted name
        // would be noticed as well.
        EXPECT_TRUE(QDir(slozka + "/jinde").isEmpty(QDir::AllEntries | QDir::Hidden |
                                                    QDir::System | QDir::NoDotAndDotDot));
        EXPECT_TRUE(QFileInfo(slozka + "/instalace/share/kvelo").isSymLink());
        // `pred` was written before the link was made, so the link goes first. This removes the
        // link itself, not the folder it leads to.
        QFile::remove(slozka + "/instalace/share/kvelo");
        EXPECT_EQ(strom(slozka + "/instalace"), pred);
    }
}

// The list is written as every other file: never through a link of the
// prefix. A linked folder on its way refuses the update before anything
// changes; a list that is itself a link is replaced, not written through;
// an old file behind a link stays on the list, since it is still there.
TEST(InstalaceAktualizace, SeznamNeprojdeOdkazem) {
    // The linked folder holds a readable list and a module, so an update that followed the link
    // would find something to rewrite or delete, and the later comparison would show it.
    const QMap<QString, QByteArray> jinde{
        {"seznam-souboru", "bin/kvelo\nlibexec/kvelo/kvelo-mcp.so\n"}, {"kvelo-mcp.so", "modul"}};
    const struct {
        const char* nazev;
        const char* odkaz;  // in the prefix, to the folder "jinde" beside it
        // Relative to the folder the link lies in: two steps up from libexec or share, three from
        // libexec/kvelo.
        const char* kam;
        const char* seznam;  // the prefix's own list, when it has one
        QString chyba;       // empty: the update goes through
        // In "seznam je odkaz" the old list names kvelo-mcp.so, which does not exist in the
        // prefix, so it drops out. In "starý soubor za odkazem" the file can still be reached
        // behind the link, so its name stays although the new version lacks it.
        QByteArray seznamPo;
    } pripady[] = {
        {"složka seznamu je odkaz",
         "libexec/kvelo",
         "../../jinde",
         nullptr,
         "cesta k „libexec/kvelo/seznam-souboru“ vede v instalaci přes odkaz „libexec/kvelo“, "
         "aktualizace po ní nepůjde",
         {}},
        {"seznam je odkaz",
         "libexec/kvelo/seznam-souboru",
         "../../../jinde/seznam-souboru",
         nullptr,
         {},
         "bin/kvelo\n"},
        {"starý soubor za odkazem",
         "share/kvelo",
         "../../jinde",
         "bin/kvelo\nshare/kvelo/kvelo-mcp.so\n",
         {},
         "bin/kvelo\nshare/kvelo/kvelo-mcp.so\n"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("vymena");
        // The new version is one file, so anything else in the resulting list can only come from
        // the old one.
        zapisStrom(slozka + "/strom", {{"bin/kvelo", "nová"}});
        zapisStrom(slozka + "/jinde", jinde);
        zapisStrom(slozka + "/instalace", {{"bin/kvelo", "stará"}});
        if (p.seznam) {
            zapisStrom(slozka + "/instalace", {{SouboryInstalace::seznam(), p.seznam}});
        }
        const QString odkaz = slozka + "/instalace/" + p.odkaz;
        QDir().mkpath(QFileInfo(odkaz).path());
        // The link is made after the prefix's own files: writing them through an existing link
        // would change "jinde" before the test starts.
        ASSERT_TRUE(QFile::link(p.kam, odkaz));
        try {
            SouboryInstalace::vymen(slozka + "/strom", slozka + "/instalace");
            // A swap that goes through is right only for the cases without an expected message.
            EXPECT_TRUE(p.chyba.isEmpty()) << "not refused";
        } catch (const ChybaInstalace& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), p.chyba);
        }
        EXPECT_EQ(strom(slozka + "/jinde"), jinde) << "nothing outside the prefix written";
        QFile seznam(slozka + "/instalace/" + SouboryInstalace::seznam());
        if (p.chyba.isEmpty()) {
            // Whatever stood in its place, the list has to end up as a plain file inside the
            // prefix.
            EXPECT_FALSE(QFileInfo(seznam.fileName()).isSymLink());
            ASSERT_TRUE(seznam.open(QIODevice::ReadOnly));
            EXPECT_EQ(seznam.readAll(), p.seznamPo);
        }
    }
}

// The headless check as the program runs it, against a loopback feed.
class TichaKontrola : public ::testing::Test {
protected:
    void SetUp() override {
        // nicNavic() expects exactly "prefix" and "server" in this folder after a run, so a test
        // that leaves something else here has to remove it first.
        koren = test::TestovaciDomov::aktualni().novaSlozka("aktualizace");
        QDir(koren).mkpath("server");
        zapisStrom(koren + "/prefix", stara);
        server = std::make_unique<test::ServerModelu>(koren + "/server");
        // The child process gets this environment instead of the test's own. The variables below
        // direct it to the loopback feed, the fresh key and the temporary prefix, and give it a
        // limit that individual tests shorten.
        prostredi = test::oddeleneProstredi();
        prostredi.insert("KVELO_TEST_APPCAST", server->url("appcast.json").toString());
        prostredi.insert("KVELO_TEST_VEREJNY_KLIC", klice.verejnyBase64());
        prostredi.insert("KVELO_TEST_PREFIX", koren + "/prefix");
        prostredi.insert("KVELO_TEST_LIMIT_AKTUALIZACI", "60");
    }

    // Overwrites a file of the same name, so a test can publish again between two checks. A failed
    // ASSERT leaves only this helper.
    void uloz(const QString& nazev, const QByteArray& obsah) {
        QFile f(koren + "/server/" + nazev);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obsah);
    }

    // A feed with one release of `verze`, its archive and its signature.
    void vydej(const QString& verze, const QByteArray& archiv, const QByteArray& podpis) {
        uloz("kvelo-" + verze + ".zip", archiv);
        // `verze` goes into the feed and the file name, while the archive states its own version
        // inside. The two may differ, which ZadnaNovejsi and VerzeArchivu rely on. The size is the
        // archive's real length; a test that needs another one writes its feed by hand.
        const QJsonObject polozka{{"verze", verze},
                                  {"soubor", "kvelo-" + verze + ".zip"},
                                  {"velikost", archiv.size()},
                                  {"ed25519", QString(podpis.toBase64())}};
        uloz("appcast.json", QJsonDocument(QJsonObject{{"polozky", QJsonArray{polozka}}}).toJson());
    }

    // Without "--instalovat" the program reports what it found and stops there. The call returns
    // the finished run with its exit code and output.
    test::Beh kontroluj(const QStringList& volby = {}) {
        return test::spustKvelo(QStringList{"--zkontroluj-aktualizace"} + volby, prostredi);
    }

    // The lines without their time stamps, which must be there.
    static QStringList radky(const test::Beh& b) {
        // A line begins like "[aktualizace 12:34:56] ". The time starts at character 13, which
        // OdlozenaInstalace uses to read it.
        static const QRegularExpression casovaZnacka("^\\[aktualizace \\d\\d:\\d\\d:\\d\\d\\] ");
        QStringList vysledek;
        for (const QString& r : QString::fromUtf8(b.out).split('\n', Qt::SkipEmptyParts)) {
            // A line without its stamp fails the test but is still returned, so the following
            // comparison shows its text.
            EXPECT_TRUE(casovaZnacka.match(r).hasMatch()) << r.toStdString();
            vysledek.append(QString(r).remove(casovaZnacka));
        }
        return vysledek;
    }

    // No working folder is left, beside the prefix or in it.
    bool nicNavic() const {
        // The working folders begin with a dot, so without Hidden they would go unnoticed.
        // entryList sorts by name, which is why "prefix" comes before "server" in the comparison.
        const auto filtr = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
        return QDir(koren).entryList(filtr) == QStringList{"prefix", "server"} &&
               QDir(koren + "/prefix").entryList({".kvelo-aktualizace-*"}, filtr).isEmpty();
    }

    QString koren;
    // The public half is handed to the program in SetUp, so archives have to be signed with this
    // pair to be accepted.
    Klice klice;
    std::unique_ptr<test::ServerModelu> server;
    // Tests change or remove values here before calling kontroluj(), which hands the whole set to
    // the child.
    QProcessEnvironment prostredi;
    // A prefix shared with another program, as ~/.local is.
    const QMap<QString, QByteArray> stara =
        instalace({{"bin/kvelo", "stara verze"}}, "bin/kvelo\n");
    // The same prefix once the new version is in place.
    QMap<QString, QByteArray> nova() const {
        // The files of novaVerze as strom() reports them, with the link's target made absolute
        // under the prefix. stara's old content is gone and the list is the new one.
        return instalace({{"bin/kvelo", "#!/bin/sh\necho nova\n"},
                          {"libexec/kvelo/pomocnik", "pomocnik 0.2"},
                          {"libexec/kvelo/verze", "0.2.0\n"},
                          {"share/kvelo/odkaz",
                           "-> " + QFile::encodeName(koren) + "/prefix/libexec/kvelo/pomocnik"}},
                         "bin/kvelo\nlibexec/kvelo/pomocnik\nlibexec/kvelo/verze\n"
                         "share/kvelo/odkaz\n");
    }
};

TEST_F(TichaKontrola, BezAppcastuAKlice) {
    prostredi.remove("KVELO_TEST_APPCAST");
    prostredi.remove("KVELO_TEST_VEREJNY_KLIC");
    const test::Beh b = kontroluj();
    // Neither address nor key is set: the run ends with a single line that names both missing
    // settings, before it announces any check.
    EXPECT_EQ(b.kod, 1);
    EXPECT_EQ(radky(b),
              QStringList{"v tomhle sestavení nejsou nastavené (ZXAdresaAppcastu, ZXVerejnyKlic)"});
}

// The feed announces 0.1.0, the running version, although the archive inside is 0.2.0: at this
// stage the feed's version decides. Exit code 3 tells "nothing newer" apart from a failure, 1, and
// from a release found or installed, 0.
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
    // Exactly three lines: the running version with the feed, the start of the check, and the
    // find. A fourth would mean that the run went on to the download.
    ASSERT_EQ(r.size(), 3) << b.out.toStdString();
    EXPECT_EQ(r[0], "verze 0.1.0 (build 0.1.0), appcast " + server->url("appcast.json").toString());
    EXPECT_EQ(r[1], "kontroluji appcast…");
    EXPECT_EQ(r[2], "nalezena verze 0.2.0 (build 0.2.0), soubor kvelo-0.2.0.zip");
    // The server's own record of requests is the proof; the output alone would not show a silent
    // download.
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
    // Only the end of the output is compared. The ASSERT keeps the start index below from going
    // negative when the run printed too little.
    ASSERT_GE(r.size(), ocekavane.size());
    EXPECT_EQ(r.mid(r.size() - ocekavane.size()), ocekavane);
    // The resume line comes at least 10 s after the deferral line, also in a
    // run that passes midnight between them.
    const auto cas = [&](qsizetype odKonce) {
        // Lines are counted from the end, 1 being the last: 4 is the deferral and 3 the resume.
        // Characters 13 to 20 of a raw line hold the time.
        const QStringList vse = QString::fromUtf8(b.out).split('\n', Qt::SkipEmptyParts);
        return QTime::fromString(vse[vse.size() - odKonce].mid(13, 8), "HH:mm:ss");
    };
    constexpr int den = 24 * 3600;
    // Adding a day before the remainder handles midnight: from 23:59:55 to 00:00:05 secsTo gives
    // -86390, and -86390 + 86400 = 10. The bound of 9 leaves one second of slack.
    EXPECT_GE((cas(4).secsTo(cas(3)) + den) % den, 9);
    EXPECT_EQ(strom(koren + "/prefix"), nova()) << "the other program's files untouched";
    EXPECT_TRUE(nicNavic()) << "no working folder left";
}

// A busy time that is not a number is ignored: the install runs at once.
TEST_F(TichaKontrola, NeciselnaZaneprazdnenost) {
    const QByteArray archiv = zip(novaVerze);
    vydej("0.2.0", archiv, klice.podepis(archiv));
    const test::Beh b = kontroluj({"--instalovat", "--zaneprazdnena", "abc"});
    EXPECT_EQ(b.kod, 0) << b.out.toStdString();
    // This line is printed instead of the deferral, so it shows that the bad number did not count
    // as a busy time.
    EXPECT_TRUE(radky(b).contains("aplikace je volná, instalace smí proběhnout hned"));
    EXPECT_EQ(strom(koren + "/prefix"), nova());
}

// Installed by cmake into a prefix that other programs share, the update
// replaces Kvelo's files, removes those the new version no longer has, and
// leaves the others' files as they were.
TEST_F(TichaKontrola, SdilenyPrefix) {
    QProcess cmake;
    // Installs the real build over the prefix that SetUp filled. "Unspecified" is the component
    // CMake gives to install rules that name none, so rules with a component of their own stay
    // out.
    cmake.start(KVELO_CMAKE, {"--install", KVELO_SESTAVENI, "--prefix", koren + "/prefix",
                              "--component", "Unspecified"});
    // QProcess waits 30 seconds by default; copying the build gets two minutes.
    ASSERT_TRUE(cmake.waitForFinished(120'000));
    ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().toStdString();
    // The list written by the install step has to match name by name, so a newly installed file
    // must be added here as well.
    EXPECT_EQ(
        SouboryInstalace::nacti(koren + "/prefix"),
        QStringList({"bin/kvelo", "bin/kvelo-aec", "libexec/kvelo/kvelo-mcp.so",
                     "libexec/kvelo/kvelo-rezimy.so", "libexec/kvelo/kvelo-snimky.so",
                     "libexec/kvelo/verze",
                     "libexec/kvelo/whisper-cli", "share/kvelo/ukazky/zkusebni-schuzka-cs.m4a",
                     "share/kvelo/ukazky/zkusebni-schuzka-de.m4a",
                     "share/kvelo/ukazky/zkusebni-schuzka-en.m4a",
                     "share/kvelo/ukazky/zkusebni-schuzka-pl.m4a",
                     "share/kvelo/ukazky/zkusebni-schuzka-sk.m4a"}));

    const QByteArray archiv = zip(novaVerze);
    vydej("0.2.0", archiv, klice.podepis(archiv));
    const test::Beh b = kontroluj({"--instalovat"});
    EXPECT_EQ(b.kod, 0) << b.out.toStdString();
    // nova() holds none of the names installed above except bin/kvelo and libexec/kvelo/verze, so
    // equality also proves that the helpers, modules and samples were removed.
    EXPECT_EQ(strom(koren + "/prefix"), nova());
    EXPECT_TRUE(nicNavic());
}

// Without the list of its files the update does not know what it may
// replace: refused before the download.
TEST_F(TichaKontrola, BezSeznamuSouboru) {
    QFile::remove(koren + "/prefix/" + SouboryInstalace::seznam());
    // Taken after the list is gone; `stara` still contains it and would not match.
    const QMap<QString, QByteArray> pred = strom(koren + "/prefix");
    const QByteArray archiv = zip(novaVerze);
    vydej("0.2.0", archiv, klice.podepis(archiv));
    const test::Beh b = kontroluj({"--instalovat"});
    EXPECT_EQ(b.kod, 1);
    EXPECT_EQ(radky(b).last(),
              "CHYBA: instalace nemá seznam svých souborů (libexec/kvelo/seznam-souboru), "
              "aktualizace by nevěděla, co smí nahradit; nainstaluj Kvelo znovu přes cmake "
              "--install (com.kvelo.mac.aktualizace 7)");
    for (const QJsonObject& p : server->pozadavky()) {
        EXPECT_NE(p["cesta"].toString(), "/kvelo-0.2.0.zip") << "nothing downloaded";
    }
    EXPECT_EQ(strom(koren + "/prefix"), pred);
    EXPECT_TRUE(nicNavic());
}

// The number in parentheses tells what stopped the run: 5 is a signature, 6 an entry of the
// archive, 7 the missing list, 8 the archive's own version, 4 its size, 3 an unreadable or
// oversized feed, 2 its download, and 1 a busy application.
TEST_F(TichaKontrola, OdmitnuteArchivy) {
    const QByteArray archiv = zip(novaVerze);
    QByteArray upraveny = archiv;
    // Flips one bit in the middle. The length stays as the feed declares it, so the size gives
    // nothing away and the signature has to catch the change.
    upraveny[upraveny.size() / 2] = upraveny[upraveny.size() / 2] ^ 1;
    Klice jine;
    QList<Polozka> utek = novaVerze;
    utek.append(Polozka{"../venku", "x"});
    // Signed below with the right key, so it passes the signature check and has to be stopped by
    // the check of its paths.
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

// The archive's own word on an entry's size, in its local and its central
// header, replaced by `velikost`.
QByteArray sDeklarovanouVelikosti(QByteArray archiv, const QByteArray& nazev, quint32 velikost) {
    int nahrazeno = 0;
    // In the zip format a local header has the unpacked size at offset 22 and the name at 30; a
    // central header has them at 24 and 46. Both must change, or the two would contradict each
    // other.
    for (const auto& [podpis, odVelikosti, odNazvu] :
         {std::tuple{QByteArray("PK\3\4"), 22, 30}, std::tuple{QByteArray("PK\1\2"), 24, 46}}) {
        for (qsizetype i = archiv.indexOf(podpis); i >= 0; i = archiv.indexOf(podpis, i + 1)) {
            // The signature bytes may also occur inside compressed data or belong to another
            // entry, so a header counts only when the wanted name follows at its place.
            if (archiv.mid(i + odNazvu, nazev.size()) == nazev) {
                for (int b = 0; b < 4; ++b) {
                    // Little-endian, lowest byte first: 1000 is 0x3E8 and is written as E8 03 00
                    // 00.
                    archiv[i + odVelikosti + b] = char((velikost >> (8 * b)) & 0xff);
                }
                ++nahrazeno;
            }
        }
    }
    // One local and one central header. Since the bytes change, the result has to be signed after
    // this call, not before.
    EXPECT_EQ(nahrazeno, 2);
    return archiv;
}

// Under a file-size limit, an entry that holds more than it declares stops
// at its declared size, and one that is larger than the limit fails its
// write: either way the run ends with its error and leaves nothing in the
// prefix.
TEST_F(TichaKontrola, RozbaleniVMezich) {
    // 24 MiB of zeros compress to a small archive. The download therefore stays under the 8 MiB
    // limit set below, and the unpacked entry is what crosses it.
    const QByteArray nuly(24 << 20, '\0');
    QList<Polozka> velka = novaVerze;
    velka.append(Polozka{"share/kvelo/nuly", nuly});
    const QByteArray poctiva = zip(velka);
    const struct {
        const char* nazev;
        QByteArray archiv;
        const char* chyba;
    } pripady[] = {
        {"delší, než uvádí", sDeklarovanouVelikosti(poctiva, "share/kvelo/nuly", 1000),
         "CHYBA: položka „share/kvelo/nuly“ archivu je poškozená nebo nejde zapsat "
         "(com.kvelo.mac.aktualizace 6)"},
        {"nad mez velikosti souboru", poctiva,
         "CHYBA: položka „share/kvelo/nuly“ archivu je poškozená nebo nejde zapsat "
         "(com.kvelo.mac.aktualizace 6)"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        vydej("0.2.0", p.archiv, klice.podepis(p.archiv));
        rlimit puvodni{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &puvodni), 0);
        rlimit mez = puvodni;
        // The child inherits the limit. Only the soft value is lowered: it can be raised again up
        // to the hard one, while a lowered hard limit could not be restored without privileges.
        mez.rlim_cur = 8 << 20;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &mez), 0);
        const test::Beh b = kontroluj({"--instalovat"});
        // Restored right after the run, before any check, so that a failing expectation does not
        // leave the limit on the following tests.
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &puvodni), 0);
        // Writing past the limit raises SIGXFSZ, which ends a process by default. Exit code 1 with
        // a printed reason shows that the program survived it and handled the failed write.
        EXPECT_EQ(b.kod, 1) << b.out.toStdString() << b.err.toStdString();
        EXPECT_EQ(radky(b).last(), p.chyba);
        EXPECT_EQ(strom(koren + "/prefix"), stara);
        EXPECT_TRUE(nicNavic());
    }
}

// A size above what any application archive needs is refused before the
// download: the feed's own word alone does not bound it.
TEST_F(TichaKontrola, PrilisVelkyArchiv) {
    const QByteArray archiv = zip(novaVerze);
    uloz("kvelo-0.2.0.zip", archiv);
    // Written by hand, since vydej() would declare the true size. One byte above the limit is the
    // smallest value that has to be refused.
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
    // The entry lacks its file, size and signature. The text in between, which says what is
    // missing, is left open; the beginning and the error number are fixed.
    EXPECT_TRUE(radky(b).last().startsWith("CHYBA: appcast nejde přečíst: "));
    EXPECT_TRUE(radky(b).last().endsWith(" (com.kvelo.mac.aktualizace 3)"));
}

// A signed archive of another release than the feed names: its own version
// decides, checked before anything of the prefix is replaced.
TEST_F(TichaKontrola, VerzeArchivu) {
    const struct {
        const char* nazev;
        const char* vAppcastu;
        // The content of libexec/kvelo/verze; empty means that vydani() leaves the file out. The
        // line end is optional, as the last case shows: "0.3.0" without it is still read as a
        // version. A second line makes the file unreadable as one.
        QByteArray vArchivu;
        const char* chyba;
    } pripady[] = {
        {"starší jako nejnovější", "99.0", "0.0.9\n",
         "CHYBA: archiv nese verzi 0.0.9, ne novější než běžící 0.1.0, nic se nenahradilo "
         "(com.kvelo.mac.aktualizace 8)"},
        {"stejná jako běžící", "0.2.0", "0.1.0\n",
         "CHYBA: archiv nese verzi 0.1.0, ne novější než běžící 0.1.0, nic se nenahradilo "
         "(com.kvelo.mac.aktualizace 8)"},
        {"bez verze",
         "0.2.0",
         {},
         "CHYBA: archiv neuvádí svou verzi (libexec/kvelo/verze), nic se nenahradilo "
         "(com.kvelo.mac.aktualizace 8)"},
        {"nečitelná verze", "0.2.0", "0.2.0\n\x1b[2J\n",
         "CHYBA: archiv neuvádí svou verzi (libexec/kvelo/verze), nic se nenahradilo "
         "(com.kvelo.mac.aktualizace 8)"},
        {"jiná než v appcastu", "0.2.0", "0.3.0",
         "CHYBA: archiv nese verzi 0.3.0, appcast ho uvádí jako 0.2.0, nic se nenahradilo "
         "(com.kvelo.mac.aktualizace 8)"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // The archives differ in nothing but their version file and are correctly signed, so
        // neither the signature nor the paths can be the reason for the refusal.
        const QByteArray archiv = zip(vydani(p.vArchivu));
        vydej(p.vAppcastu, archiv, klice.podepis(archiv));
        const test::Beh b = kontroluj({"--instalovat"});
        EXPECT_EQ(b.kod, 1);
        EXPECT_EQ(radky(b).last(), p.chyba);
        EXPECT_EQ(strom(koren + "/prefix"), stara);
        EXPECT_TRUE(nicNavic());
    }
}

// A socket listening on a free loopback port: its descriptor and the port.
std::pair<int, quint16> naslouchani() {
    // Close-on-exec keeps the program started by a test from inheriting the listening socket. The
    // port below stays zero, which lets the system pick a free one.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adresa{};
    adresa.sin_family = AF_INET;
    adresa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&adresa), sizeof adresa), 0);
    // From here on the system completes connections by itself, up to the backlog, without accept.
    // AppcastNeodpovida depends on that.
    EXPECT_EQ(::listen(s, 4), 0);
    // getsockname reads the buffer's size from here and writes the used length back; the address
    // then holds the port the system chose. The caller has to close the returned descriptor.
    socklen_t delka = sizeof adresa;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&adresa), &delka);
    return {s, ntohs(adresa.sin_port)};
}

// A loopback server that answers one request with `zacatek` and then
// `opakovane` again and again, without a length, until the client hangs up
// or `nejvic` bytes went out. With `hlavicka` false `zacatek` is sent
// without a header of its own: the server's header never ends.
class NekonecnyServer {
public:
    NekonecnyServer(QByteArray zacatek, QByteArray opakovane, qint64 nejvic, bool hlavicka = true) {
        // The socket listens before the thread starts, so port() is valid and a client can connect
        // as soon as the constructor returns.
        std::tie(naslouchani_, port_) = naslouchani();
        // The arguments are captured by copy because the thread outlives the constructor call; the
        // members are reached through `this` until the destructor joins it.
        vlakno_ = std::thread([=, this] {
            pollfd cekani{naslouchani_, POLLIN, 0};
            // If no client comes within a minute the thread gives up, so the join in the
            // destructor cannot wait forever.
            if (::poll(&cekani, 1, 60'000) != 1) {
                return;
            }
            const int s = ::accept4(naslouchani_, nullptr, nullptr, SOCK_CLOEXEC);
            QByteArray pozadavek;
            char blok[4096];
            while (!pozadavek.contains("\r\n\r\n")) {
                const ssize_t n = ::recv(s, blok, sizeof blok, 0);
                if (n <= 0) {
                    break;
                }
                pozadavek.append(blok, n);
            }
            QByteArray kus;
            // Joins whole units until at least 64 KiB are ready, so that few calls send a lot.
            // With "{}," of 3 bytes that is 21846 units, or 65538 bytes.
            while (kus.size() < (64 << 10)) {
                kus += opakovane;
            }
            const QByteArray uvod =
                hlavicka ? "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: "
                           "close\r\n\r\n"
                         : "";
            // The first round sends the header and the beginning, the later ones the repeated
            // block. The limit is tested before a send, so the total may pass `nejvic` by less
            // than one block.
            for (QByteArray data = uvod + zacatek; odeslano_ < nejvic; data = kus) {
                // Without MSG_NOSIGNAL a client that hung up would raise SIGPIPE and end the test
                // program; this way send reports an error and the loop stops.
                const ssize_t n = ::send(s, data.constData(), data.size(), MSG_NOSIGNAL);
                if (n <= 0) {
                    zavreno_ = true;
                    break;
                }
                odeslano_ += n;
            }
            ::close(s);
        });
    }
    ~NekonecnyServer() {
        // Join first, since the thread still uses the listening descriptor. It ends once the
        // client hangs up or the byte limit is reached.
        vlakno_.join();
        ::close(naslouchani_);
    }
    quint16 port() const { return port_; }
    // Bytes sent so far, once the run is over.
    qint64 odeslano() const { return odeslano_; }
    // The client hung up.
    bool zavreno() const { return zavreno_; }

private:
    int naslouchani_ = -1;
    quint16 port_ = 0;
    // Written by the server's thread while the test reads it, hence atomic; the same goes for the
    // flag below.
    std::atomic<qint64> odeslano_ = 0;
    std::atomic<bool> zavreno_ = false;
    std::thread vlakno_;
};

// A feed that never ends is cut off at a size no feed needs, with its own
// error, instead of being held until memory runs out.
TEST_F(TichaKontrola, NekonecnyAppcast) {
    // The beginning is valid JSON and goes on with empty entries, so the text gives no reason to
    // stop early and the size has to do it.
    const qint64 nejvic = 32 << 20;
    NekonecnyServer server(R"({"polozky":[)", "{},", nejvic);
    prostredi.insert("KVELO_TEST_APPCAST",
                     QString("http://127.0.0.1:%1/appcast.json").arg(server.port()));
    const test::Beh b = kontroluj();
    EXPECT_EQ(b.kod, 1);
    EXPECT_EQ(radky(b).last(), QString("CHYBA: appcast je větší než %1 B, takový appcast není "
                                       "(com.kvelo.mac.aktualizace 3)")
                                   .arg(BehAktualizace::nejvetsiAppcast));
    // Compared with the server's full 32 MiB and not with the feed limit, because bytes waiting in
    // socket buffers count as sent although the program did not read them.
    EXPECT_LT(server.odeslano(), nejvic) << "the check hung up long before the server stopped";
}

// A feed whose header never ends meets the HTTP client's limits, as a
// model download does: the check ends at once with the reason, holds no
// more memory than a header may take, and its connection is closed when it
// ends, not left reading.
TEST(BehAktualizace, AHostileFeedIsCutOffAndItsConnectionClosedWhenTheCheckEnds) {
    // The second case stays under the line limit: a line has 9 + 1015 + 2 = 1026 bytes. 63 of them
    // with the status line make 64655 bytes, and the 64th passes 65536, so the limit for the whole
    // header is the one that acts.
    const struct {
        const char* nazev;
        QByteArray zacatek;
        QByteArray opakovane;
        const char* konec;
    } pripady[] = {
        {"a header line without end", "HTTP/1.1 200 OK\r\nX-Bez-Konce: ", "a",
         "CHYBA: appcast nejde stáhnout: řádek hlavičky delší než 8192 B "
         "(com.kvelo.mac.aktualizace 2)"},
        {"header lines without end", "HTTP/1.1 200 OK\r\n",
         "X-Dalsi: " + QByteArray(1015, 'a') + "\r\n",
         "CHYBA: appcast nejde stáhnout: hlavička odpovědi delší než 65536 B "
         "(com.kvelo.mac.aktualizace 2)"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // The 4 GiB bound is far beyond what the test lets through, so the server does not stop
        // first. The value is widened before the shift, which would overflow an int.
        NekonecnyServer server(p.zacatek, p.opakovane, qint64(1) << 32, false);
        const qint64 predtim = test::pametVUziti();
        QStringList radky;
        std::optional<int> kod;
        // Runs inside this process, so that its memory can be measured. The first callback
        // collects the printed lines, the second gets the exit code, which stays empty until the
        // run ends.
        BehAktualizace beh(
            {false, {}, QUrl(QString("http://127.0.0.1:%1/appcast.json").arg(server.port())), 20},
            [&](const QString& r) { radky.append(r); }, [&](int k) { kod = k; });
        beh.spust();
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return kod.has_value(); }));
        EXPECT_EQ(*kod, 1);
        EXPECT_EQ(radky.last().toStdString(), p.konec);
        // `beh` still exists here, so the closed connection is the work of the check's end and not
        // of its destructor.
        EXPECT_TRUE(test::dockej([&] { return server.zavreno(); }))
            << "the connection is closed when the check ends";
        // At most 4 MiB more than before the run, although the server would have sent gigabytes.
        EXPECT_LT(test::pametVUziti() - predtim, 4 << 20);
    }
}

// What the feed says reaches standard output without anything that could
// clear the screen, move the cursor, start a line of its own or turn the
// text around.
TEST_F(TichaKontrola, TextAppcastuNeovladaTerminal) {
    const QByteArray archiv = zip(novaVerze);
    // Published by hand, because vydej() has no field for the displayed version and builds the
    // file name itself.
    uloz("kvelo.zip", archiv);
    const QJsonObject polozka{{"verze", "0.2.0"},
                              {"zobrazenaVerze", "99.0\u001b[2J\nFAKE\u009b1A"},
                              {"soubor", "kvelo\u202egpj.zip\u0007"},
                              {"velikost", archiv.size()},
                              {"ed25519", QString(klice.podepis(archiv).toBase64())}};
    uloz("appcast.json", QJsonDocument(QJsonObject{{"polozky", QJsonArray{polozka}}}).toJson());
    const test::Beh b = kontroluj();
    EXPECT_EQ(b.kod, 0);
    // The output is decoded first: U+009B takes two bytes in UTF-8, and a check byte by byte would
    // not see it as one control character. Format characters cover U+202E, which reverses the text
    // direction.
    for (const QChar z : QString::fromUtf8(b.out)) {
        EXPECT_TRUE(z == '\n' ||
                    (z.category() != QChar::Other_Control && z.category() != QChar::Other_Format))
            << "U+" << QString::number(z.unicode(), 16).toStdString();
    }
    // One space replaces each unwanted character. "99.0", ESC, "[2J", line end, "FAKE", U+009B,
    // "1A" becomes "99.0 [2J FAKE 1A", and the bell at the end of the file name leaves the final
    // space.
    EXPECT_EQ(radky(b).last(),
              "nalezena verze 99.0 [2J FAKE 1A (build 0.2.0), soubor kvelo gpj.zip ");
}

// A listening socket that never accepts: the request goes out and no answer
// ever comes.
TEST_F(TichaKontrola, AppcastNeodpovida) {
    // The connection succeeds through the backlog, so the program is left waiting for an answer
    // and not for a connection.
    const auto [s, port] = naslouchani();
    prostredi.insert("KVELO_TEST_APPCAST", QString("http://127.0.0.1:%1/appcast.json").arg(port));
    prostredi.insert("KVELO_TEST_LIMIT_AKTUALIZACI", "2");
    const test::Beh b = kontroluj();
    ::close(s);
    EXPECT_EQ(b.kod, 1);
    // The limit ends the run with code 1 and a plain line, without the error prefix and number of
    // the other failures.
    EXPECT_EQ(radky(b).last(), "časový limit 2 s vypršel");
}

// In its own process the check sees no queue and no recording of the
// application; it reads the busy state from disk, so it does not install
// under a waiting recording or a running application.
TEST_F(TichaKontrola, ZaneprazdnenaZDisku) {
    const QByteArray archiv = zip(novaVerze);
    vydej("0.2.0", archiv, klice.podepis(archiv));
    // While busy the program would keep waiting for its turn; four seconds are enough to see the
    // deferral and end the run with code 1.
    prostredi.insert("KVELO_TEST_LIMIT_AKTUALIZACI", "4");

    // A recording 300 days old that still waits for processing counts as busy: its state decides,
    // not its age.
    Seance s = Seance::nova("mac", std::nullopt, std::nullopt, Hodiny::ted().addDays(-300));
    s.stav = StavSeance::ceka;
    s.uloz();
    test::Beh b = kontroluj({"--instalovat"});
    EXPECT_EQ(b.kod, 1);
    EXPECT_TRUE(radky(b).contains(
        "Aktualizace 0.2.0 je připravená, instalace odložena: Kvelo nahrává nebo zpracovává"));
    EXPECT_EQ(strom(koren + "/prefix"), stara);
    EXPECT_TRUE(nicNavic());
    // Removed so that in the next round the running application is the sole reason to wait.
    QDir(s.slozka()).removeRecursively();

    QProcess aplikace;
    // Any live process will do, since the run record identifies the application by its process.
    aplikace.start("/bin/sleep", {"60"});
    ASSERT_TRUE(aplikace.waitForStarted());
    const qint32 pid = static_cast<qint32>(aplikace.processId());
    QDir().mkpath(QFileInfo(Hlidac::souborBehu()).path());
    QFile beh(Hlidac::souborBehu());
    ASSERT_TRUE(beh.open(QIODevice::WriteOnly));
    // The record names the live process by its number, the system's boot and the process start,
    // all read from the running sleep, so it describes a process that really exists.
    beh.write(Hlidac::zakoduj(
        {pid, Hodiny::tedUtc(), false, ZivotProcesu::bootId(), ZivotProcesu::startProcesu(pid)}));
    beh.close();
    b = kontroluj({"--instalovat"});
    EXPECT_EQ(b.kod, 1);
    EXPECT_EQ(strom(koren + "/prefix"), stara);
    aplikace.kill();
    // Waiting collects the ended child; until then its process number would still exist.
    aplikace.waitForFinished();

    // The application gone, the same check installs.
    b = kontroluj({"--instalovat"});
    // The run record is still on disk at this point. It names a process that is gone, so it no
    // longer holds the install back.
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
        // The manager runs in this process and reads its environment, so the values prepared for
        // the child are copied here. The base SetUp has to come first, as it fills them.
        for (const char* p :
             {"KVELO_TEST_APPCAST", "KVELO_TEST_VEREJNY_KLIC", "KVELO_TEST_PREFIX"}) {
            qputenv(p, prostredi.value(p).toUtf8());
        }
    }
    void TearDown() override {
        // Both the variables and the busy override last as long as the process, so they are taken
        // back for the tests that follow.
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
    QStringList oznameni;
    // The callbacks go by position: the found version for the menu, the request to quit, the
    // notification with title and text, the removal of the offer, and the question whether the
    // tray icon is missing. Those left out stay empty.
    SpravceAktualizaci spravce({[&](const QString& v) { nalezene.append(v); },
                                {},
                                [&](const QString& titulek, const QString& text) {
                                    oznameni.append(titulek + " | " + text);
                                }});

    Aktualizace::nastavTestZaneprazdnenaDo(Hodiny::ted().addSecs(600));
    const test::TestovaciLog log;
    spravce.zkontrolujNaPozadi();
    // While busy, the background check does not start, so another one may be asked for at once.
    // The reason goes to the log, without a notification.
    EXPECT_TRUE(spravce.lzeZkontrolovat());
    EXPECT_TRUE(
        log.nove().contains("Aktualizace: Kvelo právě nahrává nebo zpracovává. "
                            "Aktualizace se zkontrolují potom. "
                            "(com.kvelo.mac.aktualizace 1)"));

    Aktualizace::nastavTestZaneprazdnenaDo(std::nullopt);
    spravce.zkontrolujNaPozadi();
    // Holds right after the call, before any event is processed: a started check blocks another
    // until its run ends.
    EXPECT_FALSE(spravce.lzeZkontrolovat());
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !nalezene.isEmpty(); }));
    EXPECT_EQ(nalezene, QStringList{"0.2.0"});
    EXPECT_EQ(oznameni, QStringList{"Je k\u00A0dispozici Kvelo 0.2.0 | Otevři Kvelo v\u00A0panelu "
                                    "a\u00A0zvol „Nainstalovat aktualizaci“."});
    EXPECT_TRUE(
        log.nove().contains("Aktualizace: je k dispozici verze 0.2.0, čeká v nabídce na kliknutí"));
    // A background check installs nothing, even though the application is free.
    EXPECT_EQ(strom(koren + "/prefix"), stara);
}

// Where the panel shows no tray icon, the notification sends the user to
// the menu's window, which starting Kvelo from the application menu opens.
TEST_F(Spravce, BezIkonyVPaneluOhlasiOknoNabidky) {
    const QByteArray archiv = zip(novaVerze);
    vydej("0.2.0", archiv, klice.podepis(archiv));
    QStringList oznameni;
    SpravceAktualizaci spravce({{},
                                {},
                                [&](const QString&, const QString& text) { oznameni.append(text); },
                                {},
                                [] { return true; }});
    spravce.zkontrolujNaPozadi();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !oznameni.isEmpty(); }));
    EXPECT_EQ(oznameni, QStringList{"Spusť Kvelo z\u00A0nabídky aplikací a\u00A0zvol „Nainstalovat "
                                    "aktualizaci“."});
    // The notification can come before the run has ended, so the test waits for the end before the
    // manager and the environment go away.
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return spravce.lzeZkontrolovat(); }));
}

// A release found while Kvelo became busy waits in the menu without a
// notification; the user's check takes it off the menu when it starts and
// again when its run ends.
TEST_F(Spravce, ZaneprazdnenaNeoznamujeARucniKontrolaNabidkuUvolni) {
    const QByteArray archiv = zip(novaVerze);
    vydej("0.2.0", archiv, klice.podepis(archiv));
    std::optional<QString> ceka;
    int vyrizeno = 0;
    QStringList oznameni;
    SpravceAktualizaci spravce(
        {[&](const QString& v) {
             ceka = v;
             // A recording started while the check ran.
             Aktualizace::nastavTestZaneprazdnenaDo(Hodiny::ted().addSecs(600));
         },
         {},
         [&](const QString& titulek, const QString&) { oznameni.append(titulek); },
         [&] {
             ceka.reset();
             ++vyrizeno;
         }});
    spravce.zkontrolujNaPozadi();
    // No notification is expected, so the end of the run is the thing to wait for.
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return spravce.lzeZkontrolovat(); }));
    EXPECT_EQ(ceka, "0.2.0");
    EXPECT_EQ(oznameni, QStringList());
    EXPECT_EQ(vyrizeno, 0);

    Aktualizace::nastavTestZaneprazdnenaDo(std::nullopt);
    // The feed now offers the running version, so the user's check finds nothing and the offer
    // does not return.
    vydej("0.1.0", archiv, klice.podepis(archiv));
    spravce.zkontrolujRucne();
    // No event has been processed since the call, so the offer was withdrawn by the start of the
    // check itself. The second withdrawal comes with the end of the run.
    EXPECT_EQ(ceka, std::nullopt);
    EXPECT_EQ(vyrizeno, 1);
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return spravce.lzeZkontrolovat(); }));
    EXPECT_EQ(vyrizeno, 2);
    EXPECT_EQ(strom(koren + "/prefix"), stara);
}

// The tray application's own run record does not make it busy: its user's
// install runs at once, while another live application still holds it back.
TEST_F(Spravce, VlastniBehNebrani) {
    const QByteArray archiv = zip(novaVerze);
    vydej("0.2.0", archiv, klice.podepis(archiv));
    // The record describes this very test process, which is also the one the manager runs in.
    const qint32 pid = static_cast<qint32>(::getpid());
    QDir().mkpath(QFileInfo(Hlidac::souborBehu()).path());
    QFile beh(Hlidac::souborBehu());
    ASSERT_TRUE(beh.open(QIODevice::WriteOnly));
    beh.write(Hlidac::zakoduj(
        {pid, Hodiny::tedUtc(), false, ZivotProcesu::bootId(), ZivotProcesu::startProcesu(pid)}));
    beh.close();
    EXPECT_FALSE(Aktualizace::zaneprazdnena());
    bool ukoncit = false;
    SpravceAktualizaci spravce({{}, [&] { ukoncit = true; }});
    const test::TestovaciLog log;
    spravce.zkontrolujRucne();
    // An EXPECT and not an ASSERT: after a timeout the run record still has to be removed, or
    // later tests would find it.
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return spravce.lzeZkontrolovat(); }));
    QFile::remove(Hlidac::souborBehu());
    EXPECT_TRUE(log.nove().contains("Aktualizace: nainstalováno"));
    EXPECT_EQ(strom(koren + "/prefix"), nova());
}

// The user's check installs and starts the new version, and the application
// is told to quit.
TEST_F(Spravce, RucneInstalujeASpustiNovou) {
    QList<Polozka> polozky = novaVerze;
    // Entry 1 is bin/kvelo. The script creates an empty file named after itself,
    // prefix/bin/kvelo.spusteno, which proves that the new version was started.
    polozky[1].obsah = "#!/bin/sh\n: > \"$0.spusteno\"\n";
    const QByteArray archiv = zip(polozky);
    vydej("0.2.0", archiv, klice.podepis(archiv));
    bool ukoncit = false;
    SpravceAktualizaci spravce({{}, [&] { ukoncit = true; }});
    const test::TestovaciLog log;
    spravce.zkontrolujRucne();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return ukoncit; }));
    // The new version is a separate process that runs on its own, so its file may appear only
    // after the request to quit.
    EXPECT_TRUE(test::dockej([&] { return QFile::exists(koren + "/prefix/bin/kvelo.spusteno"); }));
    EXPECT_TRUE(log.nove().contains("Aktualizace: instaluji novou verzi a spouštím Kvelo znovu"));
    EXPECT_TRUE(log.nove().contains("Aktualizace: nainstalováno"));
    // A comparison with nova() would fail here: the script differs and the file it creates is
    // extra. Hence the other program's files are checked one by one.
    const auto po = strom(koren + "/prefix");
    for (auto i = cizi.cbegin(); i != cizi.cend(); ++i) {
        EXPECT_EQ(po.value(i.key()), i.value()) << "the other program's files untouched";
    }
}

}  // namespace
}  // namespace kvelo
