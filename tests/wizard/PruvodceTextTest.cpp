/*
 * Pins down the wizard's wording: the table of texts, the sentences built from arguments, the
 * mascot's line for each step and the recording notice in two languages. Some checks walk the
 * whole table and so cover texts added later, while others compare single sentences with their
 * exact expected form, including no-break spaces. The naming texts also depend on global hooks,
 * which a test sets through a scoped guard so that the next check starts with them empty.
 */
#include "TextyLinuxu.h"
#include "wizard/PruvodceFunkce.h"
#include "wizard/PruvodceText.h"
#include "wizard/PruvodceVeta.h"

#include <gtest/gtest.h>

#include <QSet>

namespace kvelo {
namespace {

// Sets a hook for one test and empties it afterwards.
template <class Hak, class Funkce>
struct NastavenyHak {
    // The hook is held by reference and must outlive the guard. Its earlier value is not kept, so
    // two guards on the same hook must not overlap: the end of the inner one would empty it for
    // the outer one too.
    NastavenyHak(Hak& hak, Funkce funkce) : hak_(hak) { hak_ = std::move(funkce); }
    ~NastavenyHak() { hak_ = nullptr; }
    Hak& hak_;
};

TEST(PruvodceText, EveryTextIsItsDefaultWithUniqueKeysAndTrueOnLinux) {
    QSet<QString> klice;
    const QList<PruvodceText::Zaznam> texty = PruvodceText::vsechny();
    for (const PruvodceText::Zaznam& z : texty) {
        SCOPED_TRACE(z.klic.toStdString());
        EXPECT_TRUE(z.klic.startsWith(QStringLiteral("pruvodce.")));
        // Has to come before the insert, or each key would be found as its own duplicate.
        EXPECT_FALSE(klice.contains(z.klic));
        klice.insert(z.klic);
        EXPECT_FALSE(z.text.isEmpty());
        EXPECT_EQ(test::nelinuxove(z.text), std::nullopt);
    }
    // These sentences are finished at call time, from arguments or hooks, so the Linux check is
    // repeated on their final form.
    for (const QString& s :
         {PruvodceText::hotovoPopisOdpocet(15), PruvodceText::pojmenovaniPopis(),
          PruvodceText::pojmenovaniNedostupne(),
          PruvodceText::hotovoKartyZamitnuto(QStringLiteral("Firefox")),
          PruvodceText::modelStahuje(QStringLiteral("1 MB"), QStringLiteral("2 MB"))}) {
        EXPECT_EQ(test::nelinuxove(s), std::nullopt);
    }
}

// Kvelo's own settings have no sound tab: a text that sends the user to the
// sound settings names the desktop's, as every other window does, and its
// path keeps together at "›".
TEST(PruvodceText, TheSoundSettingsAreTheDesktopsAndTheirPathKeepsTogether) {
    const QString cesta = QStringLiteral("Nastavení systému\u00A0›\u00A0Zvuk");
    int zvuk = 0;
    for (const PruvodceText::Zaznam& z : PruvodceText::vsechny()) {
        SCOPED_TRACE(z.klic.toStdString());
        // The search runs on a copy with plain spaces, so a path written with the wrong kind of
        // space is still found. The check on the original text then fails it instead of passing it
        // over.
        const QString text = QString(z.text).replace(QChar(0x00A0), QLatin1Char(' '));
        if (text.contains(QStringLiteral("› Zvuk"))) {
            ++zvuk;
            EXPECT_TRUE(z.text.contains(cesta)) << z.text.toStdString();
        }
        // Takes the character on each side of every "›". At the very start or end of a text the
        // piece is shorter than three characters, so a dangling arrow fails as well.
        for (qsizetype i = z.text.indexOf(u'›'); i >= 0; i = z.text.indexOf(u'›', i + 1)) {
            EXPECT_EQ(z.text.mid(i - 1, 3), QStringLiteral("\u00A0›\u00A0"))
                << z.text.toStdString();
        }
    }
    // Without a minimum the test would also pass if no text mentioned the sound settings at all.
    EXPECT_GE(zvuk, 5);
}

TEST(PruvodceText, ArgumentsAreWrittenIntoTheDefaults) {
    const std::vector<std::pair<QString, QString>> pripady{
        {PruvodceText::a11yKrokPozice(3, 8), QStringLiteral("Krok 3 z\u00A08")},
        {PruvodceText::rezimOdpocetDelka(10), QStringLiteral("odpočet 10\u00A0s")},
        {PruvodceText::delkaSekundy(42), QStringLiteral("42\u00A0s")},
        {PruvodceText::delkaMinuty(2), QStringLiteral("2\u00A0min")},
        {PruvodceText::projektPole(4), QStringLiteral("Projekt 4")},
        {PruvodceText::projektyExistuji(QStringLiteral("Web, Nábor")),
         QStringLiteral("Už máš: Web, Nábor.")},
        {PruvodceText::hotovoPopisOdpocet(10),
         QStringLiteral(
             "Teď čekám v\u00A0panelu.\nAž začne online schůzka, nabídnu nahrávání a\u00A0po "
             "10\u00A0s\u00A0začnu nahrávat.")},
        {PruvodceText::modelStahuje(QStringLiteral("1 MB"), QStringLiteral("2 MB")),
         QStringLiteral(
             "Stahuje se model pro přepis (1 MB z\u00A02 MB). Nahrát můžeš hned, přepis začne "
             "sám, až se model stáhne.")},
        {PruvodceText::modelStahujePoNahrani(QStringLiteral("1 MB"), QStringLiteral("2 MB")),
         QStringLiteral("Stahuje se model pro přepis (1 MB z\u00A02 MB).")},
    };
    for (const auto& [text, ocekavano] : pripady) {
        EXPECT_EQ(text, ocekavano);
    }
}

// A sentence that names a button or an option quotes it, as it reads on
// the control; a check box is a "volba".
TEST(PruvodceText, NamesOfControlsAreQuoted) {
    const std::pair<QString, QString> pripady[] = {
        {PruvodceText::pojmenovaniPoznamkaZmena(),
         QStringLiteral("Volbu můžeš kdykoli změnit v\u00A0Nastavení Kvela volbou „Pojmenování "
                        "v\u00A0cloudu“.")},
    };
    for (const auto& [text, ocekavano] : pripady) {
        EXPECT_EQ(text, ocekavano);
    }
}

TEST(PruvodceText, TheMascotsSentenceByStep) {
    struct Pripad {
        qint64 krok;
        bool povoleno;
        QString veta;
    };
    // Steps 2 and 3 are the ones whose sentence tells of a permission. Step 7 ignores the flag,
    // and numbers outside the wizard, such as 0 and 8, get the same closing sentence instead of an
    // empty one.
    const std::vector<Pripad> pripady{
        {1, false, QStringLiteral("Jedno ucho pro tebe,\ndruhé pro ostatní.")},
        {2, true, QStringLiteral("Kobaltové ucho\nslyší tebe.")},
        {2, false, QStringLiteral("Kobaltové ucho\nčeká na mikrofon.")},
        {3, false, QStringLiteral("Nefritové ucho\nčeká na zvuk počítače.")},
        {5, true, PruvodceText::vetaPojmenovani(std::nullopt)},
        {6, true, QStringLiteral("Obě uši nastražené.")},
        {7, false, QStringLiteral("Čekám v\u00A0panelu.")},
        {0, true, QStringLiteral("Čekám v\u00A0panelu.")},
        {8, true, QStringLiteral("Čekám v\u00A0panelu.")},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.krok);
        EXPECT_EQ(PruvodceText::veta(p.krok, p.povoleno), p.veta);
    }
    // Step 5 above uses the sentence for no value, so the two decided answers are checked here,
    // and they must not read the same.
    EXPECT_NE(PruvodceText::vetaPojmenovani(true), PruvodceText::vetaPojmenovani(false));
}

TEST(PruvodceText, NamingTextsFollowTheHooks) {
    // Read while no hook is set, so this is the default wording that speaks of the server.
    const QString server = PruvodceText::pojmenovaniPopis();
    EXPECT_TRUE(server.endsWith(QStringLiteral("Server si text neukládá.")));
    {
        NastavenyHak h(PruvodceFunkce::pojmenovaniPresClaudeCode, [] { return true; });
        EXPECT_FALSE(PruvodceText::pojmenovaniPopis().contains(QStringLiteral("server")));
    }
    // Kept as the reference for the fallback: a hook that is set but returns no reason must give
    // this same text, while a returned reason replaces it whole.
    const QString tabulka = PruvodceText::pojmenovaniNedostupne();
    {
        NastavenyHak h(PruvodceFunkce::duvodNedostupnostiPojmenovani,
                       [] { return std::optional<QString>(); });
        EXPECT_EQ(PruvodceText::pojmenovaniNedostupne(), tabulka);
    }
    NastavenyHak h(PruvodceFunkce::duvodNedostupnostiPojmenovani,
                   [] { return std::optional(QStringLiteral("Program claude chybí.")); });
    EXPECT_EQ(PruvodceText::pojmenovaniNedostupne(), QStringLiteral("Program claude chybí."));
}

TEST(PruvodceVeta, TheSentencesByteForByte) {
    EXPECT_EQ(PruvodceVeta::text(PruvodceVeta::Jazyk::cs).toUtf8(),
              QByteArray(
                  "Nahrávám si tuto schůzku (zvuk) a\u00A0dělám z\u00A0ní přepis pro své poznámky. "
                  "Kdybyste nesouhlasili, řekněte mi to prosím hned."));
    // The apostrophe is U+2019, three bytes in UTF-8. A \x escape runs on through any hex digits,
    // and here it ends in time because "m" and "t" are not hex digits.
    EXPECT_EQ(PruvodceVeta::text(PruvodceVeta::Jazyk::en).toUtf8(),
              QByteArray("I\xE2\x80\x99m recording this meeting (audio) to make a transcript for "
                         "my notes. If you don\xE2\x80\x99t agree, please tell me right away."));
    // Sizes are in bytes, not characters. The Czech sentence has 119 characters, 14 of which take
    // two bytes, the no-break spaces among them: 119 + 14 = 133. The English one has 116, with two
    // apostrophes of three bytes each: 116 + 4 = 120.
    EXPECT_EQ(PruvodceVeta::text(PruvodceVeta::Jazyk::cs).toUtf8().size(), 133);
    // Pasted into an English chat: English spacing, no joined words.
    EXPECT_EQ(PruvodceVeta::text(PruvodceVeta::Jazyk::en).toUtf8().size(), 120);
    EXPECT_FALSE(PruvodceVeta::text(PruvodceVeta::Jazyk::en).contains(QChar(0x00A0)));
}

// A language is read back from its stored code exactly.
TEST(PruvodceVeta, TheLanguageFromItsCodeExactly) {
    for (const PruvodceVeta::Jazyk jazyk : PruvodceVeta::vsechny()) {
        EXPECT_EQ(PruvodceVeta::zKodu(PruvodceVeta::kod(jazyk)), jazyk);
    }
    // Different case, a region suffix, a leading space or an empty code all give no language,
    // rather than a nearest match or a default.
    for (const char* kod : {"CS", "en-US", "", "sk", "cs_CZ", " en"}) {
        EXPECT_EQ(PruvodceVeta::zKodu(QString::fromUtf8(kod)), std::nullopt) << kod;
    }
}

TEST(PruvodceVeta, TheLanguageOfferedFirst) {
    // Only the Czech locale leads to Czech. Every other row, Slovak and the neutral C locale
    // included, falls back to English.
    const std::vector<std::pair<QLocale, PruvodceVeta::Jazyk>> pripady{
        {QLocale(QStringLiteral("cs_CZ")), PruvodceVeta::Jazyk::cs},
        {QLocale(QStringLiteral("en_US")), PruvodceVeta::Jazyk::en},
        {QLocale(QStringLiteral("de_DE")), PruvodceVeta::Jazyk::en},
        {QLocale(QStringLiteral("sk_SK")), PruvodceVeta::Jazyk::en},
        {QLocale::c(), PruvodceVeta::Jazyk::en},
    };
    for (const auto& [locale, jazyk] : pripady) {
        EXPECT_EQ(PruvodceVeta::vychozi(locale), jazyk) << locale.name().toStdString();
    }
}

}  // namespace
}  // namespace kvelo
