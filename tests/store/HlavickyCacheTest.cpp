#include "store/HlavickyCache.h"

#include "store/Sklad.h"

#include "core/JsonZapis.h"

#include "SkladNaDisku.h"
#include "SkladPomocnik.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace kvelo {
namespace {

using test::u;

class HlavickyCacheTest : public test::SkladNaDisku {
protected:
    static QJsonObject cacheNaDisku() {
        return QJsonDocument::fromJson(test::prectiSoubor(Sklad::souborHlavicek())).object();
    }
};

TEST_F(HlavickyCacheTest, TheHeaderEndsWithTheTitleLineWhenOneFollowsSoon) {
    const std::vector<std::pair<const char*, std::optional<const char*>>> pripady = {
        {"---\nid: x\n---\n\n\n# Název\n\nText", "---\nid: x\n---\n\n\n# Název"},
        {"---\r\nid: x\r\n---\r\n# Název\r\n", "---\nid: x\n---\n# Název"},
        {"---\nid: x\n---\n1\n2\n3\n4\n5\n# Pozdě\n", "---\nid: x\n---"},
        {"---\nid: x\n---\n1\n2\n3\n4\n# Včas\n", "---\nid: x\n---\n1\n2\n3\n4\n# Včas"},
        {"  ---  \nid: x\n\t---\n", "  ---  \nid: x\n\t---"},
        // Only a CR before a line feed goes.
        {"---\r\r\nid: x\r\n---\r", "---\r\nid: x\n---\r"},
        {"---\nid: x\n", std::nullopt},
        {"Text\n---\nid: x\n---\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, hlavicka] : pripady) {
        SCOPED_TRACE(text);
        const auto vysledek = Sklad::hlavicka(u(text));
        ASSERT_EQ(vysledek.has_value(), hlavicka.has_value());
        if (hlavicka) {
            EXPECT_EQ(*vysledek, u(*hlavicka));
        }
    }
}

TEST_F(HlavickyCacheTest, FollowsTheFilesOfTheLibraryAndLeavesOtherFoldersAlone) {
    const QString jinde = u("/jina/knihovna/Projekt/a.md");
    Sklad::zapamatujHlavicku(jinde, u("---\nid: x\n---"), {});  // outside: ignored
    const Prepis a = Sklad::uloz(novy(u("A"), u("P")));
    const Prepis b = Sklad::uloz(novy(u("B"), u("P")));
    QJsonObject cache = cacheNaDisku();
    ASSERT_TRUE(cache.contains(Sklad::klicHlavicky(a.url)));
    ASSERT_TRUE(cache.contains(Sklad::klicHlavicky(b.url)));
    EXPECT_FALSE(cache.contains(jinde));
    const QString puvodniText =
        cache.value(Sklad::klicHlavicky(a.url)).toObject().value(u("text")).toString();
    EXPECT_TRUE(puvodniText.endsWith(u("# A")));

    test::SkladNaDisku::upravNaDisku(a.url, [](Prepis& p) { p.popis = u("Nový popis"); });
    QFile::remove(b.url);
    Sklad::nactiVse();

    cache = cacheNaDisku();
    EXPECT_TRUE(cache.value(Sklad::klicHlavicky(a.url))
                    .toObject()
                    .value(u("text"))
                    .toString()
                    .contains(u("popis: Nový popis")));
    EXPECT_FALSE(cache.contains(Sklad::klicHlavicky(b.url)));

    // Another library's entries survive a walk of this one.
    const QString predtim = knihovna();
    SetUp();
    Sklad::uloz(novy(u("C"), u("P")));
    EXPECT_TRUE(cacheNaDisku().contains(Sklad::klicHlavicky(a.url))) << predtim.toStdString();
}

// Once a walk has written the file, the copy in memory goes: the next change
// reads the file again, keeping its other entries and those another process
// added since.
TEST_F(HlavickyCacheTest, AfterLettingGoTheNextChangeKeepsTheFilesEntries) {
    const Prepis a = Sklad::uloz(novy(u("A"), u("P")));
    const Prepis b = Sklad::uloz(novy(u("B"), u("P")));
    Sklad::nactiVse();
    Sklad::pustHlavicky();
    const QString jinde = u("/jina/knihovna/P/x.md");
    QJsonObject naDisku = cacheNaDisku();
    naDisku.insert(jinde, QJsonObject{{u("text"), u("---\nid: x\n---")},
                                      {u("velikost"), 1},
                                      {u("zmena"), 2}});
    test::zapisSoubor(Sklad::souborHlavicek(), QJsonDocument(naDisku).toJson());

    test::SkladNaDisku::upravNaDisku(a.url, [](Prepis& p) { p.popis = u("Nový popis"); });
    Sklad::nactiVse();

    const QJsonObject cache = cacheNaDisku();
    EXPECT_TRUE(cache.value(Sklad::klicHlavicky(a.url))
                    .toObject()
                    .value(u("text"))
                    .toString()
                    .contains(u("popis: Nový popis")));
    EXPECT_TRUE(cache.contains(Sklad::klicHlavicky(b.url)));
    EXPECT_TRUE(cache.contains(jinde));
}

// A walk trusts the folders it entered, but a linked file inside the library
// counts by where it leads: one that leads outside leaves no header behind.
TEST_F(HlavickyCacheTest, AWalkRemembersALinkedFileOnlyWhenItLeadsIntoTheLibrary) {
    const Prepis a = Sklad::uloz(novy(u("A"), u("P")));
    const QString venku =
        test::TestovaciDomov::aktualni().novaSlozka(u("venku")) + u("/2026-11-18 1430 Ven.md");
    Prepis cizi = novy(u("Ven"));
    test::zapisSoubor(venku, cizi.markdown().toUtf8());
    const QString ven = vKnihovne(u("P/ven.md"));
    const QString dovnitr = vKnihovne(u("Q/dovnitr.md"));
    ASSERT_TRUE(QDir().mkpath(vKnihovne(u("Q"))));
    ASSERT_TRUE(QFile::link(venku, ven));
    ASSERT_TRUE(QFile::link(a.url, dovnitr));
    QFile::remove(Sklad::souborHlavicek());

    Sklad::nactiVse();

    const QJsonObject cache = cacheNaDisku();
    EXPECT_TRUE(cache.contains(Sklad::klicHlavicky(a.url)));
    EXPECT_TRUE(cache.contains(Sklad::klicHlavicky(dovnitr)));
    EXPECT_FALSE(cache.contains(Sklad::klicHlavicky(ven)));
}

// The file is put together entry by entry, in the layout that the
// application's JSON writer gives the same object: keys in order, escapes,
// whole and fractional times.
TEST_F(HlavickyCacheTest, TheFileHasTheLayoutOfTheApplicationsJsonWriter) {
    Prepis a = novy(u("Uvozovky \" a \\ zpětné / lomítko 😀"), u("Čeština"));
    a.popis = u("Tab\tkonec\x01 a \u2028 řádek");
    const Prepis ulozeny = Sklad::uloz(a);
    Sklad::uloz(novy(u("B"), u("P")));
    QFile soubor(ulozeny.url);
    ASSERT_TRUE(soubor.open(QIODevice::ReadWrite));
    ASSERT_TRUE(soubor.setFileTime(QDateTime::fromSecsSinceEpoch(1'700'000'000),
                                   QFileDevice::FileModificationTime));
    soubor.close();
    Sklad::nactiVse();

    const QByteArray naDisku = test::prectiSoubor(Sklad::souborHlavicek());
    const QJsonObject cache = QJsonDocument::fromJson(naDisku).object();
    ASSERT_TRUE(cache.contains(Sklad::klicHlavicky(ulozeny.url)));
    EXPECT_EQ(cache.value(Sklad::klicHlavicky(ulozeny.url)).toObject().value(u("zmena")),
              QJsonValue(1'700'000'000));
    EXPECT_EQ(naDisku, Json::zapis(cache, Json::Styl::kompaktni));
}

// A fresh process reads the cache file once; a damaged one counts as empty,
// the library still loads, and the walk writes a valid file again.
TEST_F(HlavickyCacheTest, ADamagedCacheFileIsReplacedByTheNextWalk) {
    const Prepis a = Sklad::uloz(novy(u("A"), u("P")));
    for (const QByteArray& poskozeny :
         {QByteArray("{nejde o JSON"), QByteArray("[1, 2]"),
          QByteArray(R"({"/x.md": {"velikost": 1, "zmena": 2}})"),
          QByteArray(R"({"/x.md": {"velikost": "1", "zmena": 2, "text": "t"}})")}) {
        SCOPED_TRACE(poskozeny.constData());
        test::zapisSoubor(Sklad::souborHlavicek(), poskozeny);
        auto proces = test::spustPomocnika({u("vypis")});
        ASSERT_EQ(test::dokonci(*proces), 0);
        EXPECT_EQ(proces->readAllStandardOutput().trimmed(), "1");
        const QJsonObject cache = cacheNaDisku();
        EXPECT_TRUE(cache.contains(Sklad::klicHlavicky(a.url)));
        EXPECT_FALSE(cache.contains(u("/x.md")));
    }
}

}  // namespace
}  // namespace kvelo
