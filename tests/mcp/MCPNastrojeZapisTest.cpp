/*
 * Runs the writing tools assign_project and rename_transcript against a library of files on disk.
 * The fixture fills it with a list of three projects, one of them confidential, and two
 * transcripts; volej then calls a tool and returns its text, its error kind and what it collected
 * on the way. Tests check the answer first and then the disk, the transcript read back, the
 * project list and the application log, since an answer alone does not prove what was written.
 * Refused calls must leave the files as they were.
 */
#include "KnihovnaProAI.h"

#include "core/Nastaveni.h"
#include "store/Projekty.h"

#include <QJsonArray>

#include <unistd.h>

namespace kvelo {
namespace {

using test::KnihovnaProAI;
using test::Odpoved;

class ZapisujiciNastroje : public KnihovnaProAI {
protected:
    // The base class prepares the library that projekty and uloz write into, so its SetUp runs
    // first. No transcript is stored under Kancelář, so that project begins without a folder,
    // which some tests rely on.
    void SetUp() override {
        KnihovnaProAI::SetUp();
        projekty(R"([{"nazev":"Klient","barva":"#000000"},{"nazev":"Kancelář","barva":"#000000"},
                     {"nazev":"Tajné","barva":"#000000","duverny":true}])");
        porada_ = uloz(prepis("20261101-100000", "Porada", "Klient"));
        tajna_ = uloz(prepis("20261102-100000", "Tajná porada", "Tajné"));
    }

    // Returns bare file names, so comparing the list with one name shows both that the file kept
    // its name and that no other file arrived.
    static QStringList souboryV(const QString& slozka) {
        return QDir(slozka).entryList(QDir::Files);
    }

    // The paths as first stored. They are not updated by a move or rename, so a test reads "the
    // file still exists here" as "nothing was moved".
    QString porada_;
    QString tajna_;
};

TEST_F(ZapisujiciNastroje, DuverneSeNepresouvaANeprejmenovava) {
    // Permission to create a project must not open a way round the refusal, so both values give
    // the same answer. "tajne" finds "Tajné" regardless of case and accents, and the answer
    // repeats the name as it was sent, not as it is stored.
    for (const bool vytvorit : {false, true}) {
        SCOPED_TRACE(vytvorit);
        const Odpoved o =
            volej("assign_project",
                  {{"id", "20261101-100000"}, {"project", "tajne"}, {"create", vytvorit}});
        EXPECT_TRUE(o.chyba);
        EXPECT_EQ(o.druh, QStringLiteral("duverny"));
        EXPECT_EQ(o.text,
                  QStringLiteral("Project \"tajne\" is marked as confidential (\"Důvěrný\") "
                                 "in Kvelo and is not available to AI. The user can move the "
                                 "transcript there in the Kvelo library."));
    }
    // Here the transcript itself is confidential and the target is harmless. The last case names
    // it by its path within the library instead of its id, which must not get past the check.
    for (const auto& [nastroj, argumenty] :
         {std::pair{"assign_project",
                    QJsonObject{{"id", "20261102-100000"}, {"project", "Klient"}}},
          std::pair{"rename_transcript",
                    QJsonObject{{"id", "20261102-100000"}, {"title", "Veřejná"}}},
          std::pair{"rename_transcript",
                    QJsonObject{{"id", "Tajné/" + QFileInfo(tajna_).fileName()},
                                {"title", "Veřejná"}}}}) {
        SCOPED_TRACE(nastroj);
        const Odpoved o = volej(nastroj, argumenty);
        EXPECT_TRUE(o.chyba);
        // A refusal may carry the kind in the error or set the flag while searching. Either one
        // makes the record say "duverny", so both are accepted.
        EXPECT_TRUE(o.druh || o.sber.duverny);
    }
    EXPECT_TRUE(QFileInfo::exists(porada_));
    EXPECT_EQ(souboryV(koren() + "/Tajné"), QStringList{QFileInfo(tajna_).fileName()});
}

TEST_F(ZapisujiciNastroje, OdkazNaSlozkuDuvernehoProjektuJeDuverny) {
    // The link has a name that no project in the list bears, so comparing names would miss it; the
    // check has to look at the folder the link leads to. encodeName gives the file name bytes that
    // the system call expects.
    ASSERT_EQ(::symlink(QFile::encodeName(koren() + "/Tajné").constData(),
                        QFile::encodeName(koren() + "/Zkratka").constData()),
              0);
    const Odpoved o = volej("assign_project",
                            {{"id", "20261101-100000"}, {"project", "Zkratka"}, {"create", true}});
    EXPECT_TRUE(o.chyba);
    EXPECT_EQ(o.druh, QStringLiteral("duverny"));
    EXPECT_TRUE(QFileInfo::exists(porada_));
    EXPECT_EQ(souboryV(koren() + "/Tajné"), QStringList{QFileInfo(tajna_).fileName()});
    // The call allowed creation, so this makes sure the refusal came before a project was added to
    // the list.
    for (const Projekt& p : Projekty::nacti()) {
        EXPECT_NE(p.nazev, QStringLiteral("Zkratka"));
    }
}

// Some file systems and sync services keep a folder's name decomposed; the
// project list holds it composed. Both name one project with one folder.
TEST_F(ZapisujiciNastroje, SlozkaRozlozenehoNazvuJeSlozkouProjektu) {
    // The same name spelled with a and r followed by combining marks U+0301 and U+030C, 10 code
    // units instead of 8.
    const QString rozlozeny = QStringLiteral("Kancela\u0301r\u030C");
    // Guards the test itself: if the two literals were equal, everything below would pass without
    // testing anything.
    ASSERT_NE(rozlozeny, QStringLiteral("Kancelář"));
    uloz(prepis("20261103-100000", "Plán", rozlozeny));

    const Odpoved seznam = volej("list_projects");
    EXPECT_FALSE(seznam.text.contains(QStringLiteral("Kancelář (folder not created yet)")))
        << seznam.text.toStdString();

    // The request uses the composed name, so the tool has to find the folder by comparing
    // normalized names. Building the path straight from the project name would make a second
    // folder.
    const Odpoved o = volej("assign_project", {{"id", "20261101-100000"}, {"project", "Kancelář"}});
    ASSERT_FALSE(o.chyba) << o.text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(koren() + "/" + rozlozeny + "/" + QFileInfo(porada_).fileName()));
    EXPECT_FALSE(QFileInfo::exists(koren() + "/Kancelář"));
}

TEST_F(ZapisujiciNastroje, PresunDoExistujicihoProjektu) {
    // A transcript can be named by its title as well as by its id, and the case of both arguments
    // is ignored. Moving it to where it already is counts as success, not as an error.
    const Odpoved uz = volej("assign_project", {{"id", "porada"}, {"project", "KLIENT"}});
    EXPECT_EQ(uz.text, QStringLiteral("\"Porada\" (20261101-100000) is already in project Klient. "
                                      "Nothing changed.\nFile: ") +
                           porada_);
    // Even a call that changes nothing reports the transcript it touched.
    EXPECT_EQ(uz.sber.ids, QStringList{"20261101-100000"});

    const Odpoved o = volej("assign_project", {{"id", "20261101-100000"}, {"project", "kancelar"}});
    ASSERT_FALSE(o.chyba) << o.text.toStdString();
    const QString nova = koren() + "/Kancelář/" + QFileInfo(porada_).fileName();
    // The request said "kancelar"; the answer and the folder use the name from the project list.
    EXPECT_EQ(o.text, QStringLiteral("Moved \"Porada\" (20261101-100000) from Klient to Kancelář.\n"
                                     "File: ") +
                          nova);
    EXPECT_FALSE(QFileInfo::exists(porada_));
    // Moving the file is not enough: the transcript read back from its new place must also give
    // the new project.
    EXPECT_EQ(Prepis::nacti(nova)->projekt, QStringLiteral("Kancelář"));
    const QString log = logAplikace();
    // The application log gets the length of the project name instead of the name: Kancelář has 8
    // characters.
    EXPECT_TRUE(
        log.contains(QStringLiteral("MCP: 20261101-100000 přesunut do projektu [název 8 znaků]")));
    EXPECT_FALSE(log.contains(QStringLiteral("Kancelář]")));

    // A partial name is offered as a suggestion but not taken as a match, so a guess cannot move a
    // file. The list of existing projects leaves out the confidential Tajné.
    const Odpoved neni = volej("assign_project", {{"id", "20261101-100000"}, {"project", "Kan"}});
    EXPECT_TRUE(neni.chyba);
    EXPECT_EQ(neni.text,
              QStringLiteral("Project \"Kan\" does not exist. Did you mean: Kancelář? "
                             "Existing projects: Kancelář, Klient, Nezařazeno. To create "
                             "a new project, call assign_project again with create: "
                             "true."));
}

TEST_F(ZapisujiciNastroje, NovyProjektSeZalozi) {
    // The name is trimmed and its colon becomes " - ", because the name also serves as a folder
    // name. The string "ano" is accepted for create just as true is.
    const Odpoved o =
        volej("assign_project",
              {{"id", "20261101-100000"}, {"project", " Klient: Alfa "}, {"create", "ano"}});
    ASSERT_FALSE(o.chyba) << o.text.toStdString();
    const QString slozka = koren() + "/Klient - Alfa";
    EXPECT_EQ(o.text, QStringLiteral("Moved \"Porada\" (20261101-100000) from Klient to Klient - "
                                     "Alfa.\nCreated new project \"Klient - Alfa\" (folder ") +
                          slozka + QStringLiteral(").\nFile: ") + slozka + "/" +
                          QFileInfo(porada_).fileName());
    const QList<Projekt> seznam = Projekty::nacti();
    const auto novy = std::find_if(seznam.begin(), seznam.end(),
                                   [](const Projekt& p) { return p.nazev == "Klient - Alfa"; });
    ASSERT_NE(novy, seznam.end());
    // The list held three projects, so the new one takes the colour at index 3 of the palette.
    EXPECT_EQ(novy->barva, Projekty::paleta()[3]);
    EXPECT_FALSE(novy->duverny);

    // Only the start of each message is compared, so the first row checks the full wording and
    // later ones can be short. The row with U+200B covers a character that is invisible in a name.
    const struct {
        QString nazev;
        QString chyba;
    } spatne[] = {
        {".skryte",
         "Invalid project name \".skryte\": it must not contain '/', '\\', '..', control "
         "characters "
         "or start with '.'."},
        {"a/b", "Invalid project name \"a/b\""},
        {"x..y", "Invalid project name \"x..y\""},
        {"a\u200Bb", "Invalid project name"},
        {QString(81, 'p'), "The project name is too long (max 80 characters)."},
    };
    for (const auto& s : spatne) {
        SCOPED_TRACE(s.nazev.toStdString());
        const Odpoved chyba = volej(
            "assign_project", {{"id", "20261101-100000"}, {"project", s.nazev}, {"create", true}});
        EXPECT_TRUE(chyba.chyba);
        EXPECT_TRUE(chyba.text.startsWith(s.chyba)) << chyba.text.toStdString();
    }
    // Exactly 80 characters still pass, so together with the 81 above this fixes the limit as
    // inclusive.
    EXPECT_FALSE(volej("assign_project",
                       {{"id", "20261101-100000"}, {"project", QString(80, 'p')}, {"create", true}})
                     .chyba);
}

TEST_F(ZapisujiciNastroje, DoSlozkyKteraUzJeSeNehlasiZalozeni) {
    // "Klient: Beta" matches no project exactly, yet its folder name is an
    // existing folder: the transcript joins it and nothing is created.
    QDir().mkpath(koren() + "/Klient - Beta");
    const Odpoved o =
        volej("assign_project",
              {{"id", "20261101-100000"}, {"project", "Klient: Beta"}, {"create", true}});
    ASSERT_FALSE(o.chyba) << o.text.toStdString();
    // create: true gives leave to create a project but does not force it.
    EXPECT_FALSE(o.text.contains(QStringLiteral("Created new project"))) << o.text.toStdString();
    EXPECT_TRUE(
        o.text.startsWith(QStringLiteral("Moved \"Porada\" (20261101-100000) from Klient to "
                                         "Klient - Beta.\nFile: ")));
    // The answer and the project list agree: no project was added.
    for (const Projekt& p : Projekty::nacti()) {
        EXPECT_NE(p.nazev, QStringLiteral("Klient - Beta"));
    }
}

TEST_F(ZapisujiciNastroje, PrejmenovaniPrepisu) {
    // Each run of spaces, tabs and line breaks becomes one space and the ends are trimmed, so the
    // title fits on one line.
    const Odpoved o = volej("rename_transcript",
                            {{"id", "20261101-100000"}, {"title", "  Nová\n  porada\t o webu "}});
    ASSERT_FALSE(o.chyba) << o.text.toStdString();
    // The file name follows the title: id 20261101-100000 gives "2026-11-01 1000", then the new
    // title. A rename therefore also moves the file, and the old path must be gone.
    const QString nova = koren() + "/Klient/2026-11-01 1000 Nová porada o webu.md";
    EXPECT_EQ(o.text, QStringLiteral("Renamed 20261101-100000 from \"Porada\" to \"Nová porada o "
                                     "webu\".\nFile: ") +
                          nova);
    EXPECT_EQ(Prepis::nacti(nova)->nazev, QStringLiteral("Nová porada o webu"));
    EXPECT_FALSE(QFileInfo::exists(porada_));
    const QString log = logAplikace();
    EXPECT_TRUE(log.contains(QStringLiteral("MCP: 20261101-100000 přejmenován")));
    // The log names the transcript by its id and must not reveal the title.
    EXPECT_FALSE(log.contains(QStringLiteral("Nová porada")));

    EXPECT_EQ(
        volej("rename_transcript", {{"id", "20261101-100000"}, {"title", "Nová porada o webu"}})
            .text,
        QStringLiteral("The title is already \"Nová porada o webu\". Nothing changed.\nFile: ") +
            nova);
    // The longest title allowed; 201 characters fail in the table below.
    EXPECT_FALSE(
        volej("rename_transcript", {{"id", "20261101-100000"}, {"title", QString(200, 'n')}})
            .chyba);

    // The title is a QJsonValue so that a row can send a wrong type. Blanks alone are trimmed to
    // nothing and count as a missing argument, while U+0007 is not white space and is refused
    // instead of being collapsed.
    const struct {
        QJsonValue nazev;
        QString chyba;
    } spatne[] = {
        {QString(201, 'n'), "The title is too long (max 200 characters)."},
        {QStringLiteral("a\u0007b"), "The title must not contain control characters."},
        {"   ", "Missing required argument 'title'."},
        {QJsonArray{}, "Argument 'title' must be a string."},
    };
    for (const auto& s : spatne) {
        SCOPED_TRACE(s.chyba.toStdString());
        const Odpoved chyba =
            volej("rename_transcript", {{"id", "20261101-100000"}, {"title", s.nazev}});
        EXPECT_TRUE(chyba.chyba);
        EXPECT_EQ(chyba.text, s.chyba);
    }
}

// A lone half of a surrogate pair in the new title is written as U+FFFD,
// and the answer names the title as the file holds it; the same title sent
// again changes nothing.
TEST_F(ZapisujiciNastroje, PrejmenovaniSOsamocenouPolovinouParu) {
    // A lone surrogate can exist in a QString but has no valid UTF-8 form, so it cannot reach the
    // file unchanged.
    const QString poslany = QStringLiteral("Porada ") + QChar(0xD800) + QStringLiteral(" o webu");
    const QString zapsany = QStringLiteral("Porada \uFFFD o webu");
    const Odpoved o = volej("rename_transcript", {{"id", "20261101-100000"}, {"title", poslany}});
    ASSERT_FALSE(o.chyba) << o.text.toStdString();
    EXPECT_TRUE(o.text.contains(QStringLiteral(" to \"") + zapsany + QStringLiteral("\".")))
        << o.text.toStdString();
    // Takes the path from the answer, since the test does not know the file name. The 6 skips
    // "File: ", which must begin the last line for this to work.
    const QString soubor = o.text.mid(o.text.indexOf(QStringLiteral("File: ")) + 6);
    ASSERT_TRUE(Prepis::nacti(soubor).has_value()) << soubor.toStdString();
    EXPECT_EQ(Prepis::nacti(soubor)->nazev, zapsany);
    // The title in the file holds U+FFFD and the sent one holds U+D800. The tool has to compare
    // the written forms, or each repeat would look like a new title.
    EXPECT_TRUE(volej("rename_transcript", {{"id", "20261101-100000"}, {"title", poslany}})
                    .text.startsWith(QStringLiteral("The title is already \"") + zapsany));
}

TEST_F(ZapisujiciNastroje, RezimJenCistZapisujiciNastrojeSkryjeAOdmitne) {
    Nastaveni::domena().nastavLogickou(QStringLiteral("aiJenCist"), true);
    // Calls the tool layer directly with the real catalogue, as a client would, because the
    // refusal in read-only mode is decided there.
    const QJsonObject v = MCPNastroje::zavolej(
        {{"name", "rename_transcript"},
         {"arguments", QJsonObject{{"id", "20261101-100000"}, {"title", "Jiná"}}}},
        QStringLiteral("test"));
    // The list has to be taken while the setting is still on; the checks further down use this
    // copy.
    const QList<MCPNastroj> nabizene = MCPNastroje::dostupne(MCPNastroje::jenCist());
    // Cleared before the checks so that the mode does not remain on for other tests.
    Nastaveni::domena().odeber(QStringLiteral("aiJenCist"));
    EXPECT_TRUE(v.value("isError").toBool());
    EXPECT_TRUE(QFileInfo::exists(porada_));
    EXPECT_EQ(nabizene.size(), 6);
    EXPECT_TRUE(std::none_of(nabizene.begin(), nabizene.end(),
                             [](const MCPNastroj& n) { return !n.jenCteni; }));
}

}  // namespace
}  // namespace kvelo
