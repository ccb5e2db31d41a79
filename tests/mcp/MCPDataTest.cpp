/*
 * Checks which transcripts the AI may see and how a tool call finds projects and transcripts among
 * them. Most tests write files and a project list into the fixture's library, load it with
 * MCPData::knihovna() and look at its visible list, its hidden list and the keys of the
 * confidential projects. That loaded library is then handed to the lookups for projects and
 * transcripts, which also take an MCPSber that records whether a call touched confidential data.
 * The remaining tests feed hand-made values to the formatting, matching and path functions.
 */
#include "mcp/MCPData.h"

#include "KnihovnaProAI.h"

#include "mcp/MCPServer.h"
#include "store/KontrolaAI.h"
#include "store/SkladNazvy.h"

#include <QFile>

#include <unistd.h>

namespace kvelo {
namespace {

using test::KnihovnaProAI;

// A template because the visible part of a library is not a plain QList; kopie() has to be called
// on it to get one.
template <typename Prepisy>
QStringList ids(const Prepisy& prepisy) {
    QStringList vysledek;
    for (const Prepis& p : prepisy) {
        vysledek.append(p.id);
    }
    return vysledek;
}

// Keeps the order of the list, so comparing the names also checks the sorting.
QStringList nazvy(const QList<MCPProjekt>& projekty) {
    QStringList vysledek;
    for (const MCPProjekt& p : projekty) {
        vysledek.append(p.nazev);
    }
    return vysledek;
}

// Makes `symbolicky` a symbolic link and `pevny` a hard link to the file `cil`.
void odkazyNa(const QString& cil, const QString& symbolicky, const QString& pevny) {
    // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(
        ::symlink(QFile::encodeName(cil).constData(), QFile::encodeName(symbolicky).constData()),
        0);
    // A hard link has no target path that could be followed. It is a second name of the same file,
    // so resolving paths alone cannot tell that it belongs to another project.
    ASSERT_EQ(::link(QFile::encodeName(cil).constData(), QFile::encodeName(pevny).constData()), 0);
}

const QByteArray tajnyProjekt = R"([{"nazev":"Tajné","barva":"#aa0000","duverny":true}])";

// A missing list and a damaged one are opposite cases: without a list nothing is confidential and
// everything is shown, while a list that cannot be read whole makes knihovna() throw and give out
// nothing.
TEST_F(KnihovnaProAI, NecitelnySeznamProjektuNevydaNicAChybejiciNicNeskryva) {
    uloz(prepis("20261101-100000", "Porada", "Klient"));
    MCPKnihovna k = MCPData::knihovna();
    EXPECT_EQ(ids(k.viditelne), QStringList{"20261101-100000"});
    EXPECT_TRUE(k.skryte.isEmpty());
    EXPECT_TRUE(k.duverne.isEmpty());

    // The second sample is valid JSON with one good entry and one without a name. A single
    // unreadable entry is enough to refuse the library, since it could be the one marked
    // confidential.
    for (const QByteArray& poskozeny :
         {QByteArray("{nejde to"), QByteArray(R"([{"nazev":"A","barva":"#000000"},{"x":1}])")}) {
        SCOPED_TRACE(poskozeny.toStdString());
        projekty(poskozeny);
        try {
            MCPData::knihovna();
            // Reached only when knihovna() returned normally.
            ADD_FAILURE() << "an unreadable project list must refuse the library";
        } catch (const MCPChybaNastroje& e) {
            EXPECT_TRUE(e.text.startsWith(QStringLiteral(
                "Kvelo cannot read its project list right now, so it cannot tell which projects "
                "are confidential.")));
            EXPECT_TRUE(e.text.endsWith(QStringLiteral("open Kvelo › Nastavení › Projekty.")));
            EXPECT_FALSE(e.druh);
        }
    }
    // Read once after the loop, so it proves that the refusal was logged at least once, not once
    // per sample.
    EXPECT_TRUE(logAplikace().contains(QStringLiteral(
        "MCP: projekty.json nejde celý přečíst, důvěrné projekty nejsou známé, přepisy se AI "
        "nevydávají")));
}

TEST_F(KnihovnaProAI, OdkazyDoDuvernehoProjektuJsouSkryte) {
    // One confidential file gets three names: its own path, a symbolic link and a hard link, the
    // last two lying in the folder of a visible project.
    projekty(tajnyProjekt);
    const QString tajny = uloz(prepis("20261101-090000", "Tajná porada", "Tajné"));
    uloz(prepis("20261102-100000", "Porada o webu", "Veřejné"));
    const QString symlink = koren() + QStringLiteral("/Veřejné/odkaz.md");
    const QString hardlink = koren() + QStringLiteral("/Veřejné/kopie.md");
    ASSERT_NO_FATAL_FAILURE(odkazyNa(tajny, symlink, hardlink));

    const MCPKnihovna k = MCPData::knihovna();
    EXPECT_EQ(ids(k.viditelne), QStringList{"20261102-100000"});
    // The three are the original and its two links. The log line below says 2 because it counts
    // only the links.
    ASSERT_EQ(k.skryte.size(), 3);
    EXPECT_EQ(k.skryte.first().url, tajny);
    // Confidential projects are kept as keys from KontrolaAI::klic, so a raw project name must be
    // converted before it is looked up in this set.
    EXPECT_EQ(k.duverne, QSet<QString>{KontrolaAI::klic(QStringLiteral("Tajné"))});
    EXPECT_TRUE(logAplikace().contains(
        QStringLiteral("MCP: 2 odkazů z viditelných projektů vede do důvěrného projektu, AI je "
                       "nevidí")));

    // A folder link is caught by where it leads, and a caller may pass the
    // library's folder through a link of its own.
    const QString slozkaOdkaz = koren() + QStringLiteral("/Veřejné/archiv");
    ASSERT_EQ(::symlink(QFile::encodeName(koren() + "/Tajné").constData(),
                        QFile::encodeName(slozkaOdkaz).constData()),
              0);
    // The link stands beside the library folder, not inside it, so it does not add files to the
    // library.
    const QString korenOdkaz = koren() + QStringLiteral("-odkaz");
    ASSERT_EQ(::symlink(QFile::encodeName(koren()).constData(),
                        QFile::encodeName(korenOdkaz).constData()),
              0);
    // Loaded through the linked folder, the transcript has a path below Veřejné although the file
    // lies in Tajné.
    std::optional<Prepis> pres = Prepis::nacti(slozkaOdkaz + "/" + QFileInfo(tajny).fileName());
    ASSERT_TRUE(pres);
    QList<Prepis> vse = k.viditelne.kopie();
    vse.append(*pres);
    // The visible files carry paths below the real folder while the root is given through a link.
    // They stay visible only if both sides are resolved before they are compared.
    const MCPData::Rozdeleni r = MCPServer::rozdelKnihovnu(vse, k.duverne, korenOdkaz);
    EXPECT_EQ(ids(r.viditelne), QStringList{"20261102-100000"});
    EXPECT_EQ(r.skryte.size(), 1);

    // Without links in the list, the split must agree with the check that goes by project alone.
    // The first hidden transcript is the original file, as checked above.
    const QList<Prepis> bezOdkazu = k.viditelne.kopie() + QList<Prepis>{k.skryte.first()};
    EXPECT_EQ(MCPServer::rozdelKnihovnu(bezOdkazu, k.duverne, koren()).viditelne,
              KontrolaAI::viditelne(bezOdkazu, k.duverne));
}

// What a call learnt of the files is not what the next call knows: visible
// files that became links into the confidential project in between are
// hidden at once.
TEST_F(KnihovnaProAI, SouborZmenenyVOdkazMeziVolanimiJeSkryty) {
    projekty(tajnyProjekt);
    const QString tajny = uloz(prepis("20261101-090000", "Tajná porada", "Tajné"));
    const QString symlink = uloz(prepis("20261102-100000", "Porada o webu", "Veřejné"));
    const QString hardlink = uloz(prepis("20261103-100000", "Porada o e-shopu", "Veřejné"));
    uloz(prepis("20261104-100000", "Porada o kampani", "Veřejné"));
    // This first load matters: it gives the code a chance to remember the files as harmless before
    // they change. The ids come newest first.
    ASSERT_EQ(ids(MCPData::knihovna().viditelne),
              (QStringList{"20261104-100000", "20261103-100000", "20261102-100000"}));

    // The old files must go first, because symlink() and link() fail when the new name already
    // exists.
    ASSERT_TRUE(QFile::remove(symlink));
    ASSERT_TRUE(QFile::remove(hardlink));
    ASSERT_NO_FATAL_FAILURE(odkazyNa(tajny, symlink, hardlink));
    const MCPKnihovna k = MCPData::knihovna();
    EXPECT_EQ(ids(k.viditelne), QStringList{"20261104-100000"});
    // The confidential original plus the two files that now lead to it.
    EXPECT_EQ(k.skryte.size(), 3);
}

TEST_F(KnihovnaProAI, OdkazVedouciMimoKnihovnuSeNevyda) {
    uloz(prepis("20261102-100000", "Porada o webu", "Veřejné"));
    // The target lies in a folder of its own outside the library, and its header names a visible
    // project. Nothing but its location speaks against it.
    const QString venku =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("venku")) + "/cizi.md";
    ASSERT_TRUE(test::zapisSoubor(
        venku, prepis("20261103-100000", "Cizí soubor", "Veřejné").markdown().toUtf8()));
    const QString odkaz = koren() + QStringLiteral("/Veřejné/cizi.md");
    ASSERT_EQ(::symlink(QFile::encodeName(venku).constData(), QFile::encodeName(odkaz).constData()),
              0);

    EXPECT_EQ(ids(MCPData::knihovna().viditelne), QStringList{"20261102-100000"});
    EXPECT_TRUE(logAplikace().contains(
        QStringLiteral("MCP: 1 odkazů vede mimo složku přepisů, AI je nevidí")));
    // Asks by id, by full path and by bare file name, as each could take a different way to the
    // file. The foreign title must not appear even in the text of the failure.
    for (const QString& co :
         {QStringLiteral("20261103-100000"), odkaz, QStringLiteral("cizi.md")}) {
        SCOPED_TRACE(co.toStdString());
        const test::Odpoved o = volej("get_transcript", {{"id", co}});
        EXPECT_TRUE(o.chyba);
        EXPECT_FALSE(o.text.contains(QStringLiteral("Cizí soubor")));
    }
}

TEST_F(KnihovnaProAI, ProjektyProAIJsouJedenZaKlicSNezarazenymNaKonci) {
    // The entries come from three sources: this list, the projects named in transcripts (Banka)
    // and bare folders (archiv). Klient and klient share a key, so they become one entry with the
    // spelling of the list and a count of 2. The confidential project and the folder starting with
    // a dot are left out.
    projekty(R"([
        {"nazev":"Klient","popis":"Hlavní klient","klicovaSlova":["web","e-shop"],"barva":"#000000"},
        {"nazev":"Tajné","barva":"#000000","duverny":true},
        {"nazev":"Prázdný","barva":"#000000"}
    ])");
    uloz(prepis("20261101-100000", "A", "klient"));
    uloz(prepis("20261102-100000", "B", "klient"));
    uloz(prepis("20261103-100000", "C", "Tajné"));
    uloz(prepis("20261104-100000", "D", "Banka"));
    QDir().mkpath(koren() + "/archiv");
    QDir().mkpath(koren() + "/.skryta");

    const QList<MCPProjekt> p = MCPData::projekty(MCPData::knihovna());
    // Sorting ignores case, so archiv precedes Banka. Nezařazeno stands last, outside the
    // alphabet, and is listed even while it has no folder and no transcripts.
    EXPECT_EQ(nazvy(p), (QStringList{"archiv", "Banka", "Klient", "Prázdný", "Nezařazeno"}));
    const MCPProjekt& klient = p[2];
    EXPECT_EQ(klient.popis, QStringLiteral("Hlavní klient"));
    EXPECT_EQ(klient.klicovaSlova, (QStringList{"web", "e-shop"}));
    EXPECT_EQ(klient.pocet, 2);
    EXPECT_EQ(klient.slozka, koren() + "/Klient");
    EXPECT_EQ(p[1].pocet, 1);
    EXPECT_EQ(p[4].popis, QStringLiteral("Unassigned transcripts (Nezařazeno)."));
    EXPECT_EQ(p[4].pocet, 0);

    // The usual case: the folder of the unassigned transcripts exists.
    uloz(prepis("20261105-100000", "E", "Nezařazeno"));
    // With the folder present, the entry must still be last and keep its fixed description, not
    // turn into an ordinary folder entry.
    const QList<MCPProjekt> sNezarazenym = MCPData::projekty(MCPData::knihovna());
    ASSERT_EQ(nazvy(sNezarazenym).last(), QStringLiteral("Nezařazeno"));
    EXPECT_EQ(sNezarazenym.last().popis, QStringLiteral("Unassigned transcripts (Nezařazeno)."));
    EXPECT_EQ(sNezarazenym.last().pocet, 1);
}

TEST(MCPData, NajdiProjekt) {
    // Builds projects without a disk. The folder comes from Sklad::bezpecnyNazev, as a name such
    // as Klient/Archiv cannot be one folder name.
    const auto seznam = [](const QStringList& jmena) {
        QList<MCPProjekt> projekty;
        for (const QString& j : jmena) {
            projekty.append({j, {}, {}, "/k/" + Sklad::bezpecnyNazev(j), 0});
        }
        return projekty;
    };
    // An exact match ignores case and diacritics and leaves the similar list empty, even when
    // another project is close. Similarity works both ways: "kli" is part of Klient, and Klient is
    // part of "Klient Alfa". A very short project name does not count in the second direction, so
    // "ab" does not suggest "a".
    const struct {
        QStringList projekty;
        const char* hledany;
        // Null means that no exact match is expected.
        const char* presny;
        QStringList podobne;
    } pripady[] = {
        {{"Klient", "Banka"}, "KLIENT", "Klient", {}},
        {{"Zařízení", "Banka"}, "zarizeni", "Zařízení", {}},
        {{"Klient", "Banka"}, "kli", nullptr, {"Klient"}},
        {{"Klient", "Banka"}, "Klient Alfa", nullptr, {"Klient"}},
        {{"a", "Banka"}, "ab", nullptr, {}},
        {{"Klient/Archiv", "Klient"}, "klient-archiv", "Klient/Archiv", {}},
        {{"Klient A", "Klient B"}, "klient", nullptr, {"Klient A", "Klient B"}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.hledany);
        const MCPData::NalezProjektu n =
            MCPData::najdiProjekt(QString::fromUtf8(p.hledany), seznam(p.projekty));
        if (p.presny) {
            ASSERT_TRUE(n.presny);
            EXPECT_EQ(n.presny->nazev, QString::fromUtf8(p.presny));
        } else {
            EXPECT_FALSE(n.presny);
        }
        EXPECT_EQ(nazvy(n.podobne), p.podobne);
    }
}

// A single similar project is accepted as the filter, with a note telling the client how its word
// was read. No name at all means no filter.
TEST_F(KnihovnaProAI, FiltrProjektuVykladaPodobneAOdmitaNezname) {
    projekty(
        R"([{"nazev":"Klient","barva":"#000000"},{"nazev":"Tajné","barva":"#000000","duverny":true}])");
    const MCPKnihovna k = MCPData::knihovna();
    MCPSber sber;

    EXPECT_FALSE(MCPData::filtrProjektu(std::nullopt, k, sber).projekt);
    const MCPData::FiltrProjektu f = MCPData::filtrProjektu(QStringLiteral("kli"), k, sber);
    ASSERT_TRUE(f.projekt);
    EXPECT_EQ(f.projekt->nazev, QStringLiteral("Klient"));
    EXPECT_EQ(f.poznamka, QStringLiteral("Project \"kli\" interpreted as \"Klient\"."));
    EXPECT_FALSE(sber.duverny);

    // A project that does not exist and a confidential one must give the same wording, and the
    // list of existing projects leaves Tajné out. The difference shows only in sber, which is not
    // part of the message.
    for (const char* nazev : {"Banka", "TAJNÉ"}) {
        SCOPED_TRACE(nazev);
        try {
            MCPData::filtrProjektu(QString::fromUtf8(nazev), k, sber);
            ADD_FAILURE();
        } catch (const MCPChybaNastroje& e) {
            EXPECT_EQ(e.text, QStringLiteral("Unknown project \"") + QString::fromUtf8(nazev) +
                                  QStringLiteral("\". Existing projects: Klient, Nezařazeno."));
        }
    }
    // The same sber serves the whole test: still unmarked after "kli", marked once the
    // confidential name has been asked for.
    EXPECT_TRUE(sber.duverny);
}

TEST_F(KnihovnaProAI, NajdiPrepisPodleIdCestySouboruANazvu) {
    projekty(tajnyProjekt);
    const QString porada = uloz(prepis("20261101-100000", "Porada o webu", "Klient"));
    const QString cena = uloz(prepis("20261102-100000", "Cena zařízení", "Klient"));
    uloz(prepis("20261103-100000", "Zařízení", "Banka"));
    const QString tajny = uloz(prepis("20261104-100000", "Tajná porada", "Tajné"));
    // The twins share one id in two projects, so the id alone cannot decide between them.
    const QString dvojceA = uloz(prepis("20261105-100000", "Dvojče A", "Klient"));
    Prepis b = prepis("20261105-100000", "Dvojče B", "Banka");
    // One minute later makes this twin the newer one, which fixes its place as first in the
    // expected list of paths.
    b.datum = b.datum.addSecs(60);
    const QString dvojceB = zapis("Banka/dvojce.md", b.markdown().toUtf8());
    // The title differs from the file name, so only a search by file name can find it. The capital
    // extension is deliberate input: such a file still belongs to the library.
    zapis("Banka/Hovor.MD", prepis("20261106-100000", "Jiný název", "Banka").markdown().toUtf8());
    const MCPKnihovna k = MCPData::knihovna();

    // A row expects either an id or the start of a failure. An exact title beats a partial one:
    // "zarizeni" finds Zařízení although Cena zařízení contains the word too. Confidential
    // transcripts fail with the wording used for missing ones, and even a nonexistent file in the
    // confidential folder marks the call.
    const struct {
        QString co;
        QString id;     // the transcript found, or
        QString chyba;  // the start of the failure's text
        bool druhDuverny = false;
        bool oznaceno = false;  // the call is marked as asking for confidential data
    } pripady[] = {
        {"20261101-100000", "20261101-100000"},
        {"  20261102-100000\n", "20261102-100000"},
        {"Klient/" + QFileInfo(porada).fileName(), "20261101-100000"},
        {porada, "20261101-100000"},
        {QFileInfo(cena).fileName(), "20261102-100000"},
        {"Hovor.MD", "20261106-100000"},
        {"zarizeni", "20261103-100000"},
        {"porada o", "20261101-100000"},
        {"20261102", "20261102-100000"},
        {"", {}, "Missing transcript id."},
        {"20261105-100000",
         {},
         "Several files share the id 20261105-100000; pass the file path instead:\n- " + dvojceB +
             "\n- " + dvojceA},
        {"Klient/../Tajné/x.md", {}, "The path must not contain \"..\"."},
        {"/etc/passwd", {}, "The path is outside the transcript library (" + koren() + ")."},
        {"Tajné/" + QFileInfo(tajny).fileName(),
         {},
         "No transcript at " + koren() + "/Tajné/" + QFileInfo(tajny).fileName() +
             ". Use list_transcripts to see the files.",
         false,
         true},
        {"Tajné/neni.md",
         {},
         "No transcript at " + koren() + "/Tajné/neni.md. Use list_transcripts to see the files.",
         false,
         true},
        {"Klient/neni.md",
         {},
         "No transcript at " + koren() + "/Klient/neni.md. Use list_transcripts to see the files."},
        {"20261104-100000",
         {},
         "No transcript matches \"20261104-100000\". Use list_transcripts or search_transcripts to "
         "find the id.",
         false,
         true},
        {"nic takového", {}, "No transcript matches \"nic takového\"."},
        {"dvojče",
         {},
         "\"dvojče\" matches 2 transcripts; pass one of these ids:\n- 20261105-100000 | "},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.co.toStdString());
        // A fresh collector per row, otherwise the mark left by one confidential row would show in
        // the rows after it.
        MCPSber sber;
        try {
            const Prepis nalezeny = MCPData::najdiPrepisBezZaznamu(p.co, k, sber);
            // Also catches a find where a failure was expected: p.id is then empty and differs
            // from the id found.
            EXPECT_EQ(nalezeny.id, p.id);
            // This variant of the lookup must not record the transcript as given out.
            EXPECT_TRUE(sber.ids.isEmpty());
        } catch (const MCPChybaNastroje& e) {
            // A row that names an id must not end up here.
            EXPECT_TRUE(p.id.isEmpty()) << e.text.toStdString();
            EXPECT_TRUE(e.text.startsWith(p.chyba)) << e.text.toStdString();
            EXPECT_EQ(e.druh, p.druhDuverny ? std::optional<QString>("duverny") : std::nullopt);
        }
        EXPECT_EQ(sber.duverny, p.oznaceno);
    }
}

TEST_F(KnihovnaProAI, NejednoznacnyVycetKonciPoDesetiRadcich) {
    for (int i = 1; i <= 12; ++i) {
        // Pads the day to two digits, so i = 3 gives 20261103-100000 and the ids sort by day.
        uloz(prepis(QStringLiteral("202611%1-100000").arg(i, 2, 10, QLatin1Char('0')),
                    QStringLiteral("Porada %1").arg(i), "Klient"));
    }
    MCPSber sber;
    try {
        MCPData::najdiPrepisBezZaznamu(QStringLiteral("porada"), MCPData::knihovna(), sber);
        ADD_FAILURE();
    } catch (const MCPChybaNastroje& e) {
        const QStringList radky = e.text.split('\n');
        // One heading, ten transcripts and the closing line make 12; that it equals the number of
        // transcripts is a coincidence.
        ASSERT_EQ(radky.size(), 12);
        EXPECT_EQ(radky.first(),
                  QStringLiteral("\"porada\" matches 12 transcripts; pass one of these ids:"));
        EXPECT_TRUE(radky[1].startsWith(QStringLiteral("- 20261112-100000 | ")));
        EXPECT_EQ(radky.last(), QStringLiteral("… and 2 more."));
    }
}

TEST(MCPData, RadekHlavickaAProstyText) {
    Prepis p;
    p.id = QStringLiteral("20261101-100000");
    // The bar would be read as a column separator and the line feed would split the row, so
    // radek() turns them into a slash and a space and drops the space at the end.
    p.nazev = QStringLiteral("Cena | sleva\nnávrh ");
    p.projekt = QStringLiteral("Klient");
    p.datum = QDateTime(QDate(2026, 11, 1), QTime(10, 0));
    // 3900 seconds are 65 minutes, shown as 1 h 5 min.
    p.delka = 3900;
    p.zdroj = QStringLiteral("mac");
    p.aplikace = QStringLiteral("Zoom");
    // A blank summary still counts as present: the header prints its two spaces after "summary: ".
    // Only the reset further down removes the line.
    p.popis = QStringLiteral("  ");
    p.url = QStringLiteral("/k/Klient/a.md");
    // Consecutive turns of one speaker are joined. The empty turn at 00:00:15 disappears, so the
    // turns of Ostatní around it join too and give "Ano. Ne.". Text before the first turn stays
    // without a speaker.
    p.telo = QStringLiteral(
        "Úvod bez času.\n\n**[00:00:05] Já:** První.\n\n**[00:00:09] Já:** Druhá.\n\n"
        "**[00:00:12] Ostatní:** Ano.\n\n**[00:00:15] Já:**   \n\n**[00:00:20] Ostatní:** Ne.");
    EXPECT_EQ(MCPData::radek(p),
              QStringLiteral("- 20261101-100000 | 2026-11-01 Sun 10:00 | Klient | Cena / sleva "
                             "návrh | 1 h 5 min | – | /k/Klient/a.md"));
    EXPECT_EQ(MCPData::hlavicka(p),
              QStringLiteral("id: 20261101-100000 | date: 2026-11-01 Sun 10:00 | project: Klient | "
                             "length: 1 h 5 min | speakers: – | source: mac (Zoom)\nsummary:   \n"
                             "file: /k/Klient/a.md\n"));
    p.nazev = QStringLiteral("Cena");
    p.popis.reset();
    p.mluvci = {QStringLiteral("Já"), QStringLiteral("Ostatní")};
    // The first day of year 1 stands for a transcript without a known date.
    p.datum = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(MCPData::prosty(p),
              QStringLiteral("# Cena\nid: 20261101-100000 | date: unknown date | project: Klient | "
                             "length: 1 h 5 min | speakers: Já, Ostatní | source: mac (Zoom)\n"
                             "file: /k/Klient/a.md\n\nÚvod bez času.\nJá: První. Druhá.\n"
                             "Ostatní: Ano. Ne.\n"));
}

// A range is a start and a length in the original text, not in the simplified text used for
// comparing. In the first check the second word starts at 8 + 3 = 11.
TEST(MCPData, VyskytyAUryvek) {
    EXPECT_EQ(MCPData::vyskyty(QStringLiteral("zarizeni"), QStringLiteral("ZAŘÍZENÍ a zařízení")),
              (QList<Rozsah>{{0, 8}, {11, 8}}));
    // A diacritic written as a character of its own stays with its letter.
    EXPECT_EQ(MCPData::vyskyty(QStringLiteral("cafe"), QStringLiteral("Cafe\u0301!")),
              (QList<Rozsah>{{0, 5}}));
    // Matches do not overlap: the search goes on behind the previous match, so "aaaa" gives two
    // ranges, not three.
    EXPECT_EQ(MCPData::vyskyty(QStringLiteral("aa"), QStringLiteral("aaaa")),
              (QList<Rozsah>{{0, 2}, {2, 2}}));
    EXPECT_TRUE(MCPData::vyskyty(QString(), QStringLiteral("text")).isEmpty());
    EXPECT_TRUE(MCPData::vyskyty(QStringLiteral("x"), QString()).isEmpty());

    // The excerpt reaches 200 characters past the first match. That match ends at 13, so the cut
    // falls at 213: the second match at 163 is inside and gets its stars, the third at 466 is not.
    // The text starts less than 200 characters before the match, hence no leading ellipsis.
    const QString text = QString(10, 'a') + "HIT" + QString(150, 'b') + "HIT" + QString(300, 'c') +
                         "HIT" + QString(537, 'd');
    const QString u = MCPData::uryvek(text, MCPData::vyskyty(QStringLiteral("hit"), text));
    EXPECT_EQ(u, QString(10, 'a') + "**HIT**" + QString(150, 'b') + "**HIT**" + QString(47, 'c') +
                     QStringLiteral("…"));
    // The match starts at 306, so the excerpt starts at 106: 194 times x and the 6 characters of
    // the line before it. Carriage return and line feed become a space each, which keeps the
    // offsets of the matches valid.
    const QString dlouhy = QString(300, 'x') + QStringLiteral("řádek\nDruhý\r\nkonec");
    EXPECT_EQ(MCPData::uryvek(dlouhy, MCPData::vyskyty(QStringLiteral("druhy"), dlouhy)),
              QStringLiteral("…") + QString(194, 'x') + QStringLiteral("řádek **Druhý**  konec"));
    EXPECT_EQ(MCPData::uryvek(text, {}), QString());
}

TEST_F(KnihovnaProAI, JenSouborPrimoVeSlozceProjektuJeSouborProjektu) {
    // Only Klient is created; the row with Novy shows that the answer does not require the folder
    // to exist.
    QDir().mkpath(koren() + "/Klient");
    // The file must lie exactly one folder below the root and end in lower-case .md. This is
    // stricter than reading, where Hovor.MD is found. A path that climbs out with ".." is no
    // project file even though it begins with the root.
    const struct {
        QString cesta;
        bool projektovy;
    } pripady[] = {
        {koren() + "/Klient/a.md", true},  {koren() + "/Novy/a.md", true},
        {koren() + "/a.md", false},        {koren() + "/Klient/hloubeji/a.md", false},
        {koren() + "/Klient/a.MD", false}, {koren() + "/Klient/../../a.md", false},
        {"/tmp/Klient/a.md", false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.cesta.toStdString());
        EXPECT_EQ(MCPData::jeSouborProjektu(p.cesta), p.projektovy);
    }
}

}  // namespace
}  // namespace kvelo
