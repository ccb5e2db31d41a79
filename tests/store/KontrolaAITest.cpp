/*
 * Pins down what counts as confidential for the AI and what is then withheld. Project names are
 * reduced to keys, the project list on disk is read into a state built from such keys, and the set
 * of keys then decides about paths, transcripts and projects. Splitting transcripts goes further
 * and looks at where each file lies on the disk, so that test builds real links under the
 * library's folder. The last test covers the Czech sentence that names the withheld projects.
 */
#include "store/KontrolaAI.h"

#include "core/Cesty.h"
#include "store/KontrolaAITexty.h"

#include "SkladNaDisku.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace kvelo {
namespace {

using test::u;

class KontrolaAITest : public test::SkladNaDisku {};

TEST_F(KontrolaAITest, NamesOfOneProjectShareOneKey) {
    const QString klic = KontrolaAI::klic(u("Důvěrné"));
    // The second spelling writes its accents as combining marks and the last uses full-width
    // letters, so equal keys need Unicode normalization as well as folded case, dropped accents
    // and trimmed whitespace.
    for (const char* jmeno : {"Důvěrné", "Du\u030Cve\u030Crne\u0301", "DŮVĚRNÉ", "duverne",
                              "  duverne\t", "ＤＵＶＥＲＮＥ"}) {
        SCOPED_TRACE(jmeno);
        EXPECT_EQ(KontrolaAI::klic(u(jmeno)), klic);
    }
    EXPECT_EQ(KontrolaAI::klic(u("Klient/Archiv")), KontrolaAI::klic(u("Klient-Archiv")));
    EXPECT_EQ(KontrolaAI::klic(u("")), KontrolaAI::klic(u("Bez názvu")));
    // Keys are compared whole: one more letter at the end makes another project.
    EXPECT_NE(KontrolaAI::klic(u("Klient")), KontrolaAI::klic(u("Klienti")));
}

TEST_F(KontrolaAITest, TheStateComesFromTheProjectList) {
    const QSet<QString> a{KontrolaAI::klic(u("A"))};
    struct Pripad {
        const char* jmeno;
        std::optional<QByteArray> soubor;
        KontrolaAI::Stav stav;
    };
    // A missing or blank file means that nothing is confidential, but content that cannot be
    // understood gives a separate unreadable state. One bad entry is enough for that, even when A
    // beside it is plainly marked. Only an absent flag or a real false leaves a project open; a
    // text or null hides it.
    const std::vector<Pripad> pripady = {
        {"missing", std::nullopt, KontrolaAI::Stav::ok({})},
        {"blank", QByteArray(" \n"), KontrolaAI::Stav::ok({})},
        {"older list without the flag", QByteArray(R"([{"nazev": "A"}])"),
         KontrolaAI::Stav::ok({})},
        {"confidential", QByteArray(R"([{"nazev": "A", "duverny": true}, {"nazev": "B"}])"),
         KontrolaAI::Stav::ok(a)},
        {"open", QByteArray(R"([{"nazev": "A", "duverny": false}])"), KontrolaAI::Stav::ok({})},
        {"a text counts as confidential", QByteArray(R"([{"nazev": "A", "duverny": "ano"}])"),
         KontrolaAI::Stav::ok(a)},
        {"null counts as confidential", QByteArray(R"([{"nazev": "A", "duverny": null}])"),
         KontrolaAI::Stav::ok(a)},
        {"an entry unreadable", QByteArray(R"([{"nazev": "A", "duverny": true}, {"x": 1}])"),
         KontrolaAI::Stav::necitelneStav()},
        {"no list", QByteArray(R"({"nazev": "A"})"), KontrolaAI::Stav::necitelneStav()},
        {"not JSON", QByteArray("[{"), KontrolaAI::Stav::necitelneStav()},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.jmeno);
        // The cases share one path, so the file of the previous case has to go before a case that
        // expects none.
        QFile::remove(Cesty::projektyJSON());
        if (pripad.soubor) {
            test::zapisSoubor(Cesty::projektyJSON(), *pripad.soubor);
        }
        EXPECT_EQ(KontrolaAI::stav(), pripad.stav);
    }
}

TEST_F(KontrolaAITest, FiltersTranscriptsPathsAndProjects) {
    const QSet<QString> duverne{KontrolaAI::klic(u("klient"))};
    // The folder directly under the root decides, compared by key, so KLIENT matches klient at any
    // depth below it. The root must match as a whole folder: /kk/klient/a.md begins with the
    // characters /k and is still outside.
    const std::vector<std::pair<const char*, bool>> cesty = {
        {"/k/klient/archiv/a.md", true},
        {"/k/KLIENT/a.md", true},
        {"/jinde/KLIENT/a.md", false},
        {"/k", false},
        {"/k/", false},
        {"/k/klienti/a.md", false},
        {"/kk/klient/a.md", false},
    };
    for (const auto& [cesta, uvnitr] : cesty) {
        SCOPED_TRACE(cesta);
        EXPECT_EQ(KontrolaAI::jeVDuvernem(u(cesta), u("/k"), duverne), uvnitr);
        EXPECT_FALSE(KontrolaAI::jeVDuvernem(u(cesta), u("/k"), {}));
    }

    const QList<Prepis> prepisy = {novy(u("1"), u("Práce")), novy(u("2"), u("Klient")),
                                   novy(u("3"), u("Nezařazeno"))};
    // What stays visible keeps its order: of 1, 2 and 3 only 2 belongs to Klient, which leaves 1
    // and 3.
    const QList<Prepis> viditelne = KontrolaAI::viditelne(prepisy, duverne);
    ASSERT_EQ(viditelne.size(), 2);
    EXPECT_EQ(viditelne[0].nazev, u("1"));
    EXPECT_EQ(viditelne[1].nazev, u("3"));
    EXPECT_EQ(KontrolaAI::viditelne(prepisy, {}), prepisy);

    Projekt verejny{u("Práce")};
    Projekt tajny{u("Zeta")};
    tajny.duverny = true;
    Projekt tajny2{u("Alfa")};
    tajny2.duverny = true;
    EXPECT_EQ(KontrolaAI::katalogProCloud({tajny, verejny, tajny2}), QList<Projekt>{verejny});
    // The names come back sorted, not in list order: Zeta goes in first and comes out last.
    EXPECT_EQ(KontrolaAI::nazvyDuvernych({tajny, verejny, tajny2}),
              (QStringList{u("Alfa"), u("Zeta")}));
}

// Where a file really lies decides, whatever project its header names: its
// own link, its folder's link, a hard link and a folder whose name differs
// from the confidential project's in letter case and accents alone. Several
// files of each folder, so that what is learnt of one folder holds for the
// next file.
TEST_F(KontrolaAITest, SplitsByWhereEachFileLeads) {
    const QString k = knihovna();
    const auto soubor = [&](const char* cesta) {
        const QString plna = k + QLatin1Char('/') + u(cesta);
        EXPECT_TRUE(test::zapisSoubor(plna, "x"));
        return plna;
    };
    const auto odkaz = [&](const QString& cil, const char* cesta) {
        const QString plna = k + QLatin1Char('/') + u(cesta);
        EXPECT_EQ(
            ::symlink(QFile::encodeName(cil).constData(), QFile::encodeName(plna).constData()), 0);
    };
    const QString tajnyA = soubor("Tajné/a.md");
    const QString tajnyB = soubor("Tajné/b.md");
    // Not listed itself: only where its path leads tells.
    soubor("Tajné/c.md");
    soubor("Veřejné/1.md");
    soubor("TAJNE/1.md");
    soubor("TAJNE/2.md");
    // Making a link does not create its parent folder, so these calls must follow the first file
    // written into Veřejné.
    odkaz(k + u("/Tajné"), "Veřejné/archiv");
    odkaz(tajnyA, "Veřejné/odkaz.md");
    // A hard link has no target path to follow. Only the device and inode it shares with
    // Tajné/b.md give it away.
    ASSERT_EQ(::link(QFile::encodeName(tajnyB).constData(),
                     QFile::encodeName(k + u("/Veřejné/kopie.md")).constData()),
              0);
    soubor("Veřejné/2.md");

    // The path doubles as the title, so the results below can be told apart by nazev.
    const auto prepis = [&](const char* cesta, const char* projekt) {
        Prepis p = novy(u(cesta), u(projekt));
        p.url = k + QLatin1Char('/') + u(cesta);
        return p;
    };
    // The order matters: kopie.md stands before Tajné/b.md, whose inode it shares, so the split
    // cannot rely on having met the confidential file first. The file chybí.md is never created
    // and is expected to stay visible under its header's project.
    const QList<Prepis> vse = {
        prepis("Veřejné/1.md", "Veřejné"),
        prepis("Tajné/a.md", "Tajné"),
        prepis("Veřejné/archiv/a.md", "Veřejné"),
        prepis("Veřejné/odkaz.md", "Veřejné"),
        prepis("Veřejné/kopie.md", "Veřejné"),
        prepis("TAJNE/1.md", "Veřejné"),
        prepis("Veřejné/archiv/b.md", "Veřejné"),
        prepis("TAJNE/2.md", "Veřejné"),
        prepis("Tajné/b.md", "TAJNÉ"),
        prepis("Veřejné/2.md", "Veřejné"),
        prepis("Veřejné/chybí.md", "Veřejné"),
        prepis("Veřejné/archiv/c.md", "Veřejné"),
    };
    const QSet<QString> duverne{KontrolaAI::klic(u("Tajné"))};
    // The status read now, or handed over by a caller that has just read it
    // (a link's file as the link leads), judges the same.
    const KontrolaAI::ZnameSoubory zeStavu =
        [](const QString& url) -> std::optional<KontrolaAI::ZnamySoubor> {
        // lstat tells whether the last part of the path is itself a link, while stat gives the
        // device and inode of the file it leads to. For Veřejné/archiv/a.md the link is a folder
        // on the way, so lstat reports a plain file.
        struct stat stavOdkazu {};
        struct stat stavSouboru {};
        if (::lstat(QFile::encodeName(url).constData(), &stavOdkazu) != 0 ||
            ::stat(QFile::encodeName(url).constData(), &stavSouboru) != 0) {
            return std::nullopt;
        }
        return KontrolaAI::ZnamySoubor{S_ISLNK(stavOdkazu.st_mode), stavSouboru.st_dev,
                                       stavSouboru.st_ino};
    };
    // The default-constructed function is empty and tests as false, which picks the trace text as
    // well.
    for (const KontrolaAI::ZnameSoubory& zname : {KontrolaAI::ZnameSoubory(), zeStavu}) {
        SCOPED_TRACE(zname ? "known status" : "status read now");
        const KontrolaAI::Rozdeleni r =
            KontrolaAI::rozdel(vse, duverne, KontrolaAI::vyresenaCesta(k), zname);
        QStringList viditelne;
        for (const Prepis& p : r.viditelne) {
            viditelne.append(p.nazev);
        }
        EXPECT_EQ(viditelne,
                  (QStringList{u("Veřejné/1.md"), u("Veřejné/2.md"), u("Veřejné/chybí.md")}));
        // Of the 12 records 3 stay visible and 9 are hidden.
        EXPECT_EQ(r.skryte.size(), 9);
        // Two of the nine, Tajné/a.md and Tajné/b.md, already name the confidential project in
        // their headers. The other seven name Veřejné and are hidden only for where their files
        // lead.
        EXPECT_EQ(r.odkazu, 7);
    }
}

TEST_F(KontrolaAITest, NamesTheConfidentialProjectsInOneSentence) {
    // One name takes the singular wording, several the plural. The no-break space keeps the
    // conjunction on the same line as the last name.
    EXPECT_EQ(KontrolaAITexty::duverne({u("A")}), u("AI nevidí důvěrný projekt A."));
    EXPECT_EQ(KontrolaAITexty::duverne({u("A"), u("B"), u("C")}),
              u("AI nevidí důvěrné projekty A, B a\u00A0C."));
    EXPECT_EQ(Vycet::spoj({}), QString());
    EXPECT_EQ(Vycet::spoj({u("A"), u("B")}), u("A a\u00A0B"));
}

}  // namespace
}  // namespace kvelo
