/*
 * Checks the building blocks of the takeover one at a time on real files: reading the phone's
 * folder, its signature, the test for a folder already in the library, and the records of what was
 * taken over. Reading remembers files between calls, so the order of calls within a test matters.
 * The signature and the records, in contrast, are compared before and after single changes.
 */
#include "iphone/PrevzetiIPhone.h"

#include "TelefonNaDisku.h"

namespace kvelo {
namespace {

using test::prectiSoubor;
using test::u;
using test::zapisSoubor;

class SlozkaIPhoneTest : public test::TelefonNaDisku {};

TEST_F(SlozkaIPhoneTest, ListsByIdAndReadsOnlyWhatChanged) {
    const QString a = jedinecneId();
    const QString b = jedinecneId();
    // The file names run against the order of the ids, so finding a first below proves sorting by
    // id and not by name.
    const QByteArray bajty = naTelefonu(u("zz.md"), a, u("První"));
    naTelefonu(u("aa.md"), b, u("Druhý"), u("Text."), u("mac"));
    // Makes only aa.md count as conflicted, which gives the 1 in the expected Stav.
    PrevzetiIPhone::testKonflikt = [](const QString& url) { return url.endsWith(u("/aa.md")); };

    const PrevzetiIPhone::Vypis vypis = PrevzetiIPhone::prectiZrcadlo(telefon_);
    ASSERT_EQ(vypis.soubory.size(), 2);
    const PrevzetiIPhone::Soubor& prvni = vypis.soubory[0];
    EXPECT_EQ(prvni.id, a);
    EXPECT_EQ(prvni.nazev, u("První"));
    EXPECT_EQ(prvni.otisk, PrevzetiIPhone::otisk(bajty));
    EXPECT_TRUE(prvni.zIPhonu);
    EXPECT_EQ(prvni.nacti(), bajty);
    EXPECT_EQ(vypis.soubory[1].id, b);
    EXPECT_FALSE(vypis.soubory[1].zIPhonu);
    EXPECT_EQ(vypis.stav, (PrevzetiIPhone::Stav{0, 0, 1}));
    // Counts the files whose content the last listing had to read: 2 at first, 0 when nothing
    // changed, 1 after one file got a new time.
    EXPECT_EQ(PrevzetiIPhone::prectenoPosledne(), 2);

    EXPECT_EQ(PrevzetiIPhone::prectiZrcadlo(telefon_).soubory, vypis.soubory);
    EXPECT_EQ(PrevzetiIPhone::prectenoPosledne(), 0);
    // The bytes stay the same; a different modification time is enough to have this one file read
    // again.
    nastavCas(naTelefonu(u("aa.md")), 5000);
    EXPECT_EQ(PrevzetiIPhone::prectiZrcadlo(telefon_).soubory[1].zmena, 5000);
    EXPECT_EQ(PrevzetiIPhone::prectenoPosledne(), 1);

    // A file not yet downloaded is requested and not read.
    Sklad::nastavTestOdlozeny([](const QString& url) { return url.endsWith(u("/zz.md")); });
    const PrevzetiIPhone::Vypis odlozeny = PrevzetiIPhone::prectiZrcadlo(telefon_);
    // The waiting file drops out of the list although earlier calls had read it, and shows up only
    // in the count.
    EXPECT_EQ(odlozeny.soubory.size(), 1);
    EXPECT_EQ(odlozeny.stav.ceka, 1);

    // A missing folder gives an empty list, not an error.
    EXPECT_EQ(PrevzetiIPhone::prectiZrcadlo(telefon_ + u("/chybi")).soubory.size(), 0);
}

TEST_F(SlozkaIPhoneTest, TheSignatureChangesWithEveryEntry) {
    naTelefonu(u("a.md"), jedinecneId(), u("A"));
    zapisSoubor(naTelefonu(u("zvuk.m4a")), "audio");
    const QString puvodni = PrevzetiIPhone::podpis(telefon_);
    EXPECT_EQ(PrevzetiIPhone::podpis(telefon_), puvodni);
    // One line per entry with no newline at the end: two files, one separator. The audio file
    // counts as well as the transcript.
    EXPECT_EQ(puvodni.count(u'\n'), 1);

    const struct {
        const char* co;
        std::function<void()> zmen;
    } zmeny[] = {
        {"added", [&] { zapisSoubor(naTelefonu(u(".b.md.icloud")), "x"); }},
        {"renamed", [&] { QFile::rename(naTelefonu(u("zvuk.m4a")), naTelefonu(u("hlas.m4a"))); }},
        {"resized", [&] { zapisSoubor(naTelefonu(u("hlas.m4a")), "delší audio"); }},
        {"touched", [&] { nastavCas(naTelefonu(u("a.md")), 7000); }},
        {"evicted",
         [&] { Sklad::nastavTestOdlozeny([](const QString& u) { return u.endsWith("a.md"); }); }},
        {"removed", [&] { QFile::remove(naTelefonu(u("hlas.m4a"))); }},
    };
    // The changes build on each other, so their order matters: "removed" deletes the file that
    // "renamed" created. Each signature is compared with the one just before it.
    QString pred = puvodni;
    for (const auto& z : zmeny) {
        SCOPED_TRACE(z.co);
        z.zmen();
        const QString po = PrevzetiIPhone::podpis(telefon_);
        EXPECT_NE(po, pred);
        pred = po;
    }
    EXPECT_EQ(PrevzetiIPhone::podpis(telefon_ + u("/chybi")), QString());
}

TEST_F(SlozkaIPhoneTest, ThePhoneFolderIsInTheLibraryOnlyAsItsIPhoneProject) {
    const QString dokumenty = QFileInfo(telefon_).absolutePath();
    // A link gives the same folder a second path, so the checks below pass only if links are
    // resolved in either argument.
    const QString odkaz = test::TestovaciDomov::aktualni().novaSlozka(u("odkaz")) + u("/Documents");
    ASSERT_TRUE(QFile::link(dokumenty, odkaz));
    EXPECT_TRUE(PrevzetiIPhone::jeVKnihovne(telefon_, dokumenty));
    EXPECT_TRUE(PrevzetiIPhone::jeVKnihovne(odkaz + u("/iPhone"), dokumenty));
    EXPECT_TRUE(PrevzetiIPhone::jeVKnihovne(telefon_, odkaz));
    EXPECT_FALSE(PrevzetiIPhone::jeVKnihovne(telefon_, knihovna()));
    // The folder is not its own iPhone project: it has to lie under the library as its iPhone
    // folder.
    EXPECT_FALSE(PrevzetiIPhone::jeVKnihovne(telefon_, telefon_));
}

TEST_F(SlozkaIPhoneTest, RecordsKeepOtherLibrariesAndWriteNoMissingCopy) {
    // Each id maps to two hashes, and the second may be absent, as in the second record.
    const PrevzetiIPhone::Zaznamy moje = {
        {u("20261118-143012"), {QString(64, u'a'), QString(64, u'b')}},
        {u("20261118-150000"), {QString(64, u'c'), std::nullopt}},
    };
    // No value means that nothing was ever saved for this library; an empty set, as for
    // /jina/knihovna below, means that a save took place with no records.
    EXPECT_EQ(PrevzetiIPhone::nactiZaznamy(zaznamy_, knihovna()), std::nullopt);
    PrevzetiIPhone::ulozZaznamy(moje, zaznamy_, knihovna());
    PrevzetiIPhone::ulozZaznamy({}, zaznamy_, u("/jina/knihovna"));
    EXPECT_EQ(PrevzetiIPhone::nactiZaznamy(zaznamy_, knihovna()), moje);
    EXPECT_EQ(PrevzetiIPhone::nactiZaznamy(zaznamy_, u("/jina/knihovna")),
              PrevzetiIPhone::Zaznamy{});
    EXPECT_EQ(PrevzetiIPhone::nactiZaznamy(zaznamy_, u("/treti")), std::nullopt);
    const QByteArray soubor = prectiSoubor(zaznamy_);
    // The library saved second stands first, because the keys are sorted.
    EXPECT_TRUE(soubor.startsWith(R"({"\/jina\/knihovna":{},")")) << soubor.constData();
    // With sorted keys "kopie" would come before "zdroj", so "zdroj" right after the brace shows
    // that the absent hash was left out.
    EXPECT_TRUE(soubor.contains(R"("20261118-150000":{"zdroj":"cccc)"));
}

}  // namespace
}  // namespace kvelo
