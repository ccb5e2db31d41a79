/*
 * Checks the settings domains, each a JSON file in the configuration folder that is opened by name
 * and read through typed getters. A getter gives an empty optional when the key is missing or
 * holds another kind of value. The tests often open the same domain a second time, or write to it
 * from a helper process, to see what is really on disk and not just in the memory of the first
 * object. Damaged files and concurrent writers get most of the attention, because a write must not
 * lose what it did not put there.
 */
#include "PomocnyProces.h"
#include "TestovaciDomov.h"
#include "TestovaciHodiny.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"
#include "core/DomenaNastaveni.h"
#include "core/Format.h"
#include "core/Hodiny.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kvelo {
namespace {

// A random name gives each test a file of its own. It is 48 characters long, 12 of prefix and 36
// of UUID, and made of letters, digits, dots and hyphens, which otevri accepts.
QString novyNazev() {
    return "test.domena." + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

using test::zapisSoubor;

TEST(DomenaNastaveni, OnlyPlainNamesCanBeOpened) {
    // The name becomes part of a file name, so separators, a leading dot, spaces, accented
    // letters, a line break and an excessive length are all refused. A refused name gives a null
    // pointer, not an exception.
    const struct {
        QString nazev;
        bool platny;
    } pripady[] = {
        {"com.kvelo.mac", true},
        {"A_b-c.9", true},
        {"", false},
        {".skryta", false},
        {"..", false},
        {"../ven", false},
        {"a/b", false},
        {"mezera v", false},
        {"česky", false},
        {QString(201, 'a'), false},
        {"konec\n", false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev.toStdString());
        EXPECT_EQ(DomenaNastaveni::otevri(p.nazev) != nullptr, p.platny);
    }
    EXPECT_EQ(DomenaNastaveni::otevri("com.kvelo.mac")->soubor(),
              test::TestovaciDomov::aktualni().koren() + "/config/kvelo/com.kvelo.mac.json");
}

TEST(DomenaNastaveni, EachKindReadsBackAndNeverAsAnother) {
    const QString nazev = novyNazev();
    // The time has a fraction of 250 ms, so a date stored in whole seconds would not read back
    // equal.
    const QDateTime datum = QDateTime::fromString("2026-11-18T13:30:00.250Z", Qt::ISODateWithMs);
    {
        const auto d = DomenaNastaveni::otevri(nazev);
        d->nastavCeleCislo("cislo", 20);
        d->nastavLogickou("logicka", true);
        d->nastavText("text", "20");
        d->nastavDatum("datum", datum);
        d->nastavTexty("texty", {"a", "b"});
        d->nastavTexty("prazdne", {});
    }
    const auto d = DomenaNastaveni::otevri(nazev);
    EXPECT_EQ(d->celeCislo("cislo"), 20);
    EXPECT_EQ(d->logicka("logicka"), true);
    EXPECT_EQ(d->text("text"), "20");
    EXPECT_EQ(d->datum("datum"), datum);
    EXPECT_EQ(d->texty("texty"), (QStringList{"a", "b"}));
    // An empty list is a stored value: this comparison would fail if the key read as missing.
    EXPECT_EQ(d->texty("prazdne"), QStringList{});

    EXPECT_FALSE(d->celeCislo("text")) << "the text 20 is no integer";
    // EXPECT_FALSE on an optional asks whether it is empty, so a stored false returned here would
    // fail the check.
    EXPECT_FALSE(d->logicka("cislo"));
    EXPECT_FALSE(d->celeCislo("logicka"));
    EXPECT_FALSE(d->text("datum"));
    EXPECT_FALSE(d->texty("text"));
    EXPECT_FALSE(d->text("chybi"));
    EXPECT_FALSE(d->ma("chybi"));

    d->odeber("cislo");
    EXPECT_FALSE(DomenaNastaveni::otevri(nazev)->ma("cislo"));

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(d->soubor()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(DomenaNastaveni, ForeignValuesReadAsMissingAndSurviveWrites) {
    const auto d = DomenaNastaveni::otevri(novyNazev());
    // Written past the class, with kinds its setters do not produce: a fraction, a number too
    // large for an integer, a list of mixed kinds, a null, and objects that hold no valid date.
    zapisSoubor(d->soubor(), R"({"zlomek": 20.5, "obri": 1e30, "smiseny": ["a", 1],
        "nic": null, "objekt": {"x": 1}, "spatneDatum": {"datum": "vcera"}})");
    EXPECT_FALSE(d->celeCislo("zlomek"));
    EXPECT_FALSE(d->celeCislo("obri"));
    EXPECT_FALSE(d->texty("smiseny"));
    EXPECT_FALSE(d->text("nic"));
    EXPECT_FALSE(d->datum("objekt"));
    EXPECT_FALSE(d->datum("spatneDatum"));
    // A key whose value is null still exists, although no getter can read it.
    EXPECT_TRUE(d->ma("nic"));
    d->nastavLogickou("novy", true);
    const auto znovu = DomenaNastaveni::otevri(d->nazev());
    // Six foreign keys and the new one make seven, so the write dropped none of them.
    EXPECT_EQ(znovu->obsah().size(), 7);
    EXPECT_EQ(znovu->obsah().value("smiseny"), d->obsah().value("smiseny"));
}

TEST(DomenaNastaveni, DamagedFileReadsEmptyAndIsSetAsideBeforeTheFirstWrite) {
    const auto d = DomenaNastaveni::otevri(novyNazev());
    // The text breaks off after the comma with the object still open, so it cannot be parsed as
    // JSON.
    const QByteArray poskozeny = "{\"odpocetSekund\": 20, ";
    zapisSoubor(d->soubor(), poskozeny);
    EXPECT_TRUE(d->obsah().isEmpty());
    d->nastavCeleCislo("odpocetSekund", 30);
    EXPECT_EQ(DomenaNastaveni::otevri(d->nazev())->celeCislo("odpocetSekund"), 30);
    // The copy's name ends in a part that depends on the time, so it is searched for by pattern.
    const QStringList odlozene =
        QDir(DomenaNastaveni::slozka()).entryList({d->nazev() + ".json.poskozeny-*"});
    ASSERT_EQ(odlozene.size(), 1);
    EXPECT_EQ(test::prectiSoubor(DomenaNastaveni::slozka() + "/" + odlozene.first()), poskozeny);
}

// When the copy cannot be set aside (here a folder already stands where it
// would go), the damaged file is kept as it is and the change holds in this
// process only.
TEST(DomenaNastaveni, DamagedFileWithoutABackupIsNeverReplaced) {
    // The name of the copy contains the time, so the test clock is installed before the test
    // builds that name itself; with the system's clock the two could differ.
    const test::TestovaciHodiny hodiny;
    const test::TestovaciLog log;
    const auto d = DomenaNastaveni::otevri(novyNazev());
    const QByteArray poskozeny = "{\"odpocetSekund\": 20, ";
    zapisSoubor(d->soubor(), poskozeny);
    ASSERT_TRUE(QDir().mkpath(d->soubor() + ".poskozeny-" + Format::idSeance(Hodiny::ted())));

    d->nastavCeleCislo("odpocetSekund", 30);

    EXPECT_EQ(d->celeCislo("odpocetSekund"), 30);
    EXPECT_EQ(test::prectiSoubor(d->soubor()), poskozeny);
    EXPECT_TRUE(log.nove().contains("Nastavení: poškozenou doménu " + d->nazev() +
                                    " nejde zálohovat, soubor se nepřepisuje"));
}

TEST(DomenaNastaveni, SeesAndKeepsWhatAnotherProcessWrote) {
    const auto d = DomenaNastaveni::otevri(novyNazev());
    d->nastavCeleCislo("spolecny", 1);
    // This read matters: the domain now knows the value 1, so the next one shows that it notices a
    // foreign change.
    EXPECT_EQ(d->celeCislo("spolecny"), 1);
    test::pomocnik({"nastav", d->nazev(), "spolecny", "2"});
    EXPECT_EQ(d->celeCislo("spolecny"), 2) << "re-read after another process changed it";
    test::pomocnik({"nastav", d->nazev(), "cizi", "3"});
    // The domain has not read anything since the helper wrote cizi, so the write itself has to
    // take in the file's current content first.
    d->nastavCeleCislo("vlastni", 4);
    const auto znovu = DomenaNastaveni::otevri(d->nazev());
    EXPECT_EQ(znovu->celeCislo("cizi"), 3) << "a write keeps keys written elsewhere";
    EXPECT_EQ(znovu->celeCislo("vlastni"), 4);
}

// A default written off the main thread never takes the place of a value
// that another writer (here another process) stored after this process
// last looked.
TEST(DomenaNastaveni, ADefaultIsWrittenOnlyWhileItsKeyIsMissing) {
    const auto d = DomenaNastaveni::otevri(novyNazev());
    // The domain looks once and finds no key, which is the outdated view that zapisBez must not
    // rely on.
    EXPECT_EQ(d->text("slozka"), std::nullopt);
    test::pomocnik({"nastav", d->nazev(), "slozka", "7"});
    // The first argument is the key that decides; when it exists, none of the given values is
    // written, so zdroj stays missing too.
    EXPECT_FALSE(d->zapisBez("slozka", {{"slozka", "/vychozi"}, {"zdroj", "dokumenty"}}));
    const auto znovu = DomenaNastaveni::otevri(d->nazev());
    EXPECT_EQ(znovu->celeCislo("slozka"), 7);
    EXPECT_FALSE(znovu->ma("zdroj"));
    EXPECT_EQ(d->celeCislo("slozka"), 7) << "what the lock found is what the domain reads";

    const auto prazdna = DomenaNastaveni::otevri(novyNazev());
    EXPECT_TRUE(prazdna->zapisBez("slozka", {{"slozka", "/vychozi"}, {"zdroj", "dokumenty"}}));
    const auto zapsana = DomenaNastaveni::otevri(prazdna->nazev());
    EXPECT_EQ(zapsana->text("slozka"), QStringLiteral("/vychozi"));
    EXPECT_EQ(zapsana->text("zdroj"), QStringLiteral("dokumenty"));
}

}  // namespace
}  // namespace kvelo
