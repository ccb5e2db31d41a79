/*
 * Checks sharing of transcripts: writing plain text to a file, and the menu that offers mail, the
 * clipboard or saving. One substitute object stands in for both the dialogs and the desktop; a
 * test sets the answers it should give, calls the sharing code and then reads what the object was
 * asked or handed. Failures of a save started from the dialog are read from the shared library's
 * last error, which the fixture clears first.
 */
#include "app/knihovna/Sdileni.h"

#include "platform/plocha/Dialogy.h"
#include "platform/plocha/Plocha.h"
#include "store/CistyText.h"
#include "store/Knihovna.h"

#include "Cekani.h"
#include "Pripravky.h"
#include "TestovaciDomov.h"

#include <QDir>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::u;

// Dialogs and desktop that answer as the test says and remember what they
// were asked.
class TestovaciOkoli final : public Dialogy, public Plocha {
public:
    // Index of the menu item the user picks, in the order of `polozkyNabidky`: 0 is mail, 1
    // copying, 2 saving as text. Empty means the menu was closed without a choice.
    std::optional<int> volba;
    // The path the save dialog answers with; empty stands for a cancelled dialog.
    std::optional<QString> ulozitDo;
    QStringList polozkyNabidky;
    QString navrh;
    QStringList adresy;
    QString schranka;

    QStringList otevriSoubory(const QString&, const QString&, const QString&) override {
        return {};
    }
    std::optional<QString> ulozSoubor(const QString& n, const QString&, const QString&,
                                      const QString&) override {
        navrh = n;
        return ulozitDo;
    }
    void varovani(const QString&, const QString&, const QString&) override {}
    std::optional<int> nabidka(const QStringList& polozky) override {
        polozkyNabidky = polozky;
        return volba;
    }
    std::optional<int> potvrzeni(const QString&, const QString&, const QStringList&,
                                 bool) override {
        return std::nullopt;
    }
    std::optional<int> chyba(const QString&, const QString&, const QStringList&) override {
        return std::nullopt;
    }
    std::optional<int> otazka(const Otazka&) override { return std::nullopt; }
    void oAplikaci(const QString&, const QString&) override {}
    std::optional<QString> vyberSlozku(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    void otevriAdresu(const QString& adresa) override { adresy.append(adresa); }
    void zobrazSoubory(const QStringList&) override {}
    void otevriSlozku(const QString&) override {}
    void doSchranky(const QString& text) override { schranka = text; }
};

Prepis prepis(const QString& nazev) {
    Prepis p;
    p.id = QStringLiteral("20261118-140000");
    p.nazev = nazev;
    p.datum = QDateTime(QDate(2026, 11, 18), QTime(14, 0));
    p.delka = 95;
    // The `&` and `?` have a meaning of their own in an address, so the mail test fails if the
    // body is put in unescaped. The blank line between the two speakers exercises the conversion
    // of line ends.
    p.telo = u("**[00:00:01] Já:** Dobrý den & vítejte?\n\n**[00:00:05] Host:** Ahoj.");
    return p;
}

class SdileniTest : public ::testing::Test {
protected:
    SdileniTest() : dialogy_(okoli_), plocha_(okoli_) {
        // The shared library lives as long as the process, so an error from an earlier test would
        // otherwise still be there.
        Knihovna::shared().nastavPosledniChybu(QString());
    }

    // Declared before the two replacements that refer to it: it is built before them and destroyed
    // after them.
    TestovaciOkoli okoli_;
    Dialogy::Nahrada dialogy_;
    Plocha::Nahrada plocha_;
};

TEST_F(SdileniTest, ExportWritesThePlainTextByteForByte) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("export"));
    const Prepis p = prepis(u("Porada"));
    const QString soubor = slozka + QStringLiteral("/porada.txt");
    // The old content is longer than the new text, so overwriting without truncating would leave
    // its tail behind and fail the byte comparison.
    test::zapisSoubor(soubor, "starý obsah, delší než nový text, aby bylo vidět, že se nahradil");
    EXPECT_EQ(UlozitJakoText::zapis(p, soubor), std::nullopt);
    EXPECT_EQ(test::prectiSoubor(soubor), CistyText::text(p).toUtf8());

    const QString chybi = slozka + QStringLiteral("/chybi/porada.txt");
    EXPECT_EQ(UlozitJakoText::zapis(p, chybi), u("Text se nepodařilo uložit. Zkus jinou složku."));
    // A failed write must not create the missing folder, nor leave a temporary file, hidden or
    // not, next to the earlier export.
    EXPECT_FALSE(QFileInfo::exists(slozka + QStringLiteral("/chybi")));
    EXPECT_EQ(QDir(slozka).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("porada.txt")});

    // The same failure again, now through the dialog: there is no return value to carry the
    // message, so it ends up as the library's last error.
    okoli_.ulozitDo = chybi;
    UlozitJakoText::nabidni(Knihovna::shared(), p);
    EXPECT_EQ(okoli_.navrh, CistyText::nazevSouboru(p));
    EXPECT_EQ(Knihovna::shared().posledniChyba(),
              u("Text se nepodařilo uložit. Zkus jinou složku."));
}

TEST_F(SdileniTest, TheSubjectCountsInCzechAndTheMailCarriesTheText) {
    const Prepis a = prepis(u("Porada & plán"));
    const Prepis b = prepis(u("Druhá"));
    EXPECT_EQ(Sdileni::predmet({a}), u("Porada & plán"));
    // Czech uses one plural form for two to four and another from five up, so 2 and 5 cover both.
    // A single transcript gives its own name instead of a count.
    EXPECT_EQ(Sdileni::predmet({a, b}), u("2\u00a0přepisy"));
    EXPECT_EQ(Sdileni::predmet(QList<Prepis>(5, a)), u("5\u00a0přepisů"));

    okoli_.volba = 0;
    Sdileni::nabidni(Knihovna::shared(), {a, b});
    EXPECT_EQ(okoli_.polozkyNabidky,
              (QStringList{u("E-mail"), u("Kopírovat"), u("Uložit jako text…")}));
    ASSERT_EQ(okoli_.adresy.size(), 1);
    const QUrl adresa(okoli_.adresy[0]);
    EXPECT_EQ(adresa.scheme(), QStringLiteral("mailto"));
    const QUrlQuery dotaz(adresa);
    EXPECT_EQ(dotaz.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              u("2\u00a0přepisy"));
    // The mail body has CRLF line ends while the plain text has bare LF. `replace` changes `telo`
    // in place, so the separator check below already sees LF.
    QString telo = dotaz.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    EXPECT_EQ(telo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")), CistyText::text({a, b}));
    EXPECT_TRUE(telo.contains(QStringLiteral("\n----------\n")));

    okoli_.volba = 1;
    Sdileni::nabidni(Knihovna::shared(), {a});
    EXPECT_EQ(okoli_.schranka, CistyText::text(a));

    okoli_.volba = 2;
    Sdileni::nabidni(Knihovna::shared(), {a, b});
    // The suggested file name has an ordinary space where the mail subject has a non-breaking one.
    // `ulozitDo` is unset here, so the dialog counts as cancelled after the name is recorded.
    EXPECT_EQ(okoli_.navrh, u("2 přepisy.txt"));

    // A closed menu and an empty list must both do nothing: the clipboard stays empty and the only
    // address is still the one from the mail above.
    okoli_.volba.reset();
    okoli_.schranka.clear();
    Sdileni::nabidni(Knihovna::shared(), {a});
    Sdileni::nabidni(Knihovna::shared(), {});
    EXPECT_TRUE(okoli_.schranka.isEmpty());
    EXPECT_EQ(okoli_.adresy.size(), 1);
}

}  // namespace
}  // namespace kvelo
