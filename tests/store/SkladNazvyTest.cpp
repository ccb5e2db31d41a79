#include "store/Prepis.h"
#include "store/SkladNazvy.h"

#include "Pripravky.h"
#include "TestovaciDomov.h"
#include "core/Unicode.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::u;

TEST(SkladNazvy, SafeNameOfTitles) {
    const struct {
        QString nazev;
        QString bezpecny;
    } pripady[] = {
        {u("Schůzka 10:30: plán/rozpočet"), u("Schůzka 10.30 - plán-rozpočet")},
        {u("a\\b"), u("a-b")},
        {u("Co? <Kdo> \"|*"), u("Co Kdo")},
        {u("?* .. "), u("Bez názvu")},
        {QString(), u("Bez názvu")},
        {u("..skrytý."), u("skrytý")},
        {u("\t Porada\u00A0"), u("Porada")},
        // Line breaks and tabs separate words; other control characters are
        // dropped so that no NUL or escape sequence reaches a file name.
        {u("první\nřádek"), u("první řádek")},
        {u("první\r\nřádek"), u("první řádek")},
        {u("a\tb"), u("a b")},
        {QStringLiteral("a") + QChar(0) + u("b\u001B[31m\u007F\u0085c\u009B"), u("ab[31m c")},
        {u("\r\n"), u("Bez názvu")},
        // One character longer than the byte limit: a letter carrying 150
        // combining marks leaves nothing after the cut.
        {u("e") + u("\u0301").repeated(150) + u(" porada"), u("Bez názvu")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev.toStdString());
        EXPECT_EQ(Sklad::bezpecnyNazev(p.nazev), p.bezpecny);
    }
}

TEST(SkladNazvy, SafeNameIsCutToNinetyCharactersAfterTrimming) {
    const QString dlouhy = QString(89, QLatin1Char('a')) + u(" e\u0301xyz");
    const QString bezpecny = Sklad::bezpecnyNazev(dlouhy);
    EXPECT_EQ(Unicode::pocetZnaku(bezpecny), 90);
    EXPECT_TRUE(bezpecny.endsWith(QLatin1Char(' ')));  // the cut may end in a space
}

TEST(SkladNazvy, SafeNameFitsAFileNameOnDiskWhateverItsCharacters) {
    // Eleven bytes of UTF-8 a character: ninety of them would be refused by the
    // file system, so the name stops at a whole character within its byte limit.
    const QString pracovnice = u("\U0001F469\u200D\U0001F4BB");
    const QString bezpecny = Sklad::bezpecnyNazev(pracovnice.repeated(100));
    EXPECT_EQ(bezpecny, pracovnice.repeated(18));

    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("nazvy");
    EXPECT_TRUE(test::zapisSoubor(
        slozka + "/" + Prepis::nazevSouboru(QDateTime(QDate(2026, 1, 2), QTime(10, 0)), bezpecny + " 99"), {}));
}

class SkladNazvyCesty : public ::testing::Test {
protected:
    void SetUp() override {
        koren = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("cesty"));
        knihovna = koren + QStringLiteral("/Prepisy");
        ASSERT_TRUE(QDir().mkpath(knihovna + QStringLiteral("/Projekt/Pod")));
        ASSERT_TRUE(QDir().mkpath(koren + QStringLiteral("/prepisy")));
    }

    QString koren;
    QString knihovna;
};

TEST_F(SkladNazvyCesty, RelativePathBelowTheLibrary) {
    using Komponenty = std::optional<QStringList>;
    const struct {
        QString soubor;
        Komponenty vysledek;
    } pripady[] = {
        {knihovna + u("/a.md"), QStringList{u("a.md")}},
        {knihovna + u("/Projekt/Pod/b.md"), QStringList{u("Projekt"), u("Pod"), u("b.md")}},
        {knihovna + u("/Projekt/../c.md"), QStringList{u("c.md")}},
        {knihovna + u("//./Nový/d.md"), QStringList{u("Nový"), u("d.md")}},
        {knihovna, std::nullopt},
        // A sibling that differs only in case is another folder on Linux.
        {koren + u("/prepisy/e.md"), std::nullopt},
        {koren + u("/PrepisyNavic/f.md"), std::nullopt},
        {u("/jinde/g.md"), std::nullopt},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.soubor.toStdString());
        EXPECT_EQ(Sklad::relativniCesta(p.soubor, knihovna), p.vysledek);
        EXPECT_EQ(Sklad::jeVKnihovne(p.soubor, knihovna), p.vysledek.has_value());
    }
}

TEST_F(SkladNazvyCesty, ComparesFolderNamesAfterCanonicalComposition) {
    const QString slozeny = koren + u("/P\u0159episy");     // ř precomposed
    const QString rozlozeny = koren + u("/Pr\u030Cepisy");  // r + combining caron
    EXPECT_EQ(Sklad::relativniCesta(rozlozeny + u("/x.md"), slozeny), QStringList{u("x.md")});
}

TEST_F(SkladNazvyCesty, FollowsSymbolicLinks) {
    const QString odkaz = koren + u("/odkaz");
    ASSERT_TRUE(QFile::link(knihovna, odkaz));
    EXPECT_EQ(Sklad::relativniCesta(odkaz + u("/Projekt/a.md"), knihovna),
              (QStringList{u("Projekt"), u("a.md")}));
    EXPECT_TRUE(Sklad::jeVKnihovne(odkaz + u("/Projekt/a.md"), knihovna));
    EXPECT_TRUE(Sklad::jeVKnihovne(knihovna + u("/nova/slozka/a.md"), odkaz));
    EXPECT_FALSE(Sklad::jeVKnihovne(odkaz, knihovna));
}

// A link met inside the library counts by where it leads: a file or folder
// there that leads outside is not the library's, however its path reads.
TEST_F(SkladNazvyCesty, LinksInsideTheLibraryCountByTheirTarget) {
    const QString venku = koren + u("/venku.md");
    const QString doma = knihovna + u("/Projekt/doma.md");
    for (const QString& soubor : {venku, doma}) {
        ASSERT_TRUE(test::zapisSoubor(soubor, {}));
    }
    ASSERT_TRUE(QFile::link(venku, knihovna + u("/Projekt/ven.md")));
    ASSERT_TRUE(QFile::link(doma, knihovna + u("/Projekt/Pod/dovnitr.md")));
    ASSERT_TRUE(QFile::link(koren, knihovna + u("/Ven")));
    const struct {
        QString soubor;
        bool uvnitr;
    } pripady[] = {
        {doma, true},
        {knihovna + u("/Projekt/ven.md"), false},
        {knihovna + u("/Projekt/Pod/dovnitr.md"), true},
        {knihovna + u("/Ven/venku.md"), false},
        {knihovna + u("/Ven/Prepisy/Projekt/doma.md"), true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.soubor.toStdString());
        EXPECT_EQ(Sklad::jeVKnihovne(p.soubor, knihovna), p.uvnitr);
    }
}
}  // namespace
}  // namespace kvelo
