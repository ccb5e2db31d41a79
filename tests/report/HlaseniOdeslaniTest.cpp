/*
 * Checks how a problem report leaves the program: its subject and body text, the choice of a
 * sending route, the mail link, and the text file written in place of a mail. Expected texts are
 * spelled out whole, so a change in wording, spacing or line ends fails here.
 */
#include "TestovaciDomov.h"
#include "UkazkoveUdaje.h"
#include "report/HlaseniOdeslani.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(HlaseniOdeslani, PredmetATelo) {
    EXPECT_EQ(Hlaseni::predmet(test::udaje()),
              QStringLiteral("Kvelo pro Linux 1.4.2: hlášení problému"));
    const QString paticka = QStringLiteral(
        "Kvelo 1.4.2 (142), Debian GNU/Linux 12 (bookworm), jádro 6.1.0, LENOVO 20XW\n"
        "V\u00A0příloze jsou technické údaje bez názvů schůzek, textu přepisů a\u00A0zvuku.");
    const struct {
        QString popis;
        QString email;
        // Description and address are trimmed first: a blank address drops the reply line, and a
        // blank description becomes a placeholder.
        QString telo;
    } pripady[] = {
        {" Přepis se nepovedl.\n\n", " a@example.org\t",
         "Přepis se nepovedl.\n\nOdpověď prosím na: a@example.org\n" + paticka},
        // No address: the empty line runs straight into the product line.
        {"x", "   ", "x\n\n" + paticka},
        {" \n ", "", "(bez popisu)\n\n" + paticka},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis.toStdString());
        EXPECT_EQ(Hlaseni::teloEmailu(p.popis, p.email, test::udaje()), p.telo);
    }
}

TEST(HlaseniOdeslani, ZpusobPodleSestaveni) {
    using Z = Hlaseni::ZpusobOdeslani;
    // With ostry true the folder is ignored and postaUmi decides. With it false only the folder
    // counts: its trailing slash is cut, and a null string gives no route, just like no folder.
    const struct {
        bool ostry;
        std::optional<QString> slozka;
        bool postaUmi;
        std::optional<Z> zpusob;
    } pripady[] = {
        {true, QStringLiteral("/tmp/x"), true, Z(Hlaseni::PostovniProgram{})},
        {true, std::nullopt, false, Z(Hlaseni::OdkazASpravce{})},
        {false, QStringLiteral("/tmp/x/"), true, Z(Hlaseni::DoSouboru{QStringLiteral("/tmp/x")})},
        {false, QString(), true, std::nullopt},
        {false, std::nullopt, true, std::nullopt},
    };
    for (const auto& p : pripady) {
        EXPECT_EQ(Hlaseni::zpusob(p.ostry, p.slozka, p.postaUmi), p.zpusob);
    }
}

TEST(HlaseniOdeslani, MailtoVraciTextyBezeZmeny) {
    const QString predmet = QStringLiteral("Kvelo pro Linux 1.4.2: hlášení & problém");
    // The text holds characters that a query could misread: a literal %20 must come back as %20,
    // not as a space.
    const QString telo =
        QStringLiteral("Řádek 1 + #2?\n\nOdpověď prosím na: a+b@example.org\n%20=x");
    const auto url = Hlaseni::mailto(predmet, telo);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url->path(), QStringLiteral("podpora@kvelo.cz"));
    const QString text = url->toString(QUrl::FullyEncoded);
    EXPECT_TRUE(text.startsWith(QStringLiteral("mailto:podpora@kvelo.cz?subject=")))
        << text.toStdString();
    // A mail client splits the query at "&" and decodes each value.
    const QStringList casti = url->query(QUrl::FullyEncoded).split(u'&');
    // An unescaped "&" in the subject would make a third part. The assertion also guards the two
    // indexes below, where 8 and 5 skip "subject=" and "body=".
    ASSERT_EQ(casti.size(), 2);
    EXPECT_EQ(QUrl::fromPercentEncoding(casti[0].mid(8).toUtf8()), predmet);
    EXPECT_EQ(QUrl::fromPercentEncoding(casti[1].mid(5).toUtf8()), telo);
}

TEST(HlaseniOdeslani, TestovaciZpravaMaRadkyZpravyAJedenKonecRadku) {
    const QString slozka =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("zprava")) + "/nova/hlubsi";
    // Both passes write the same file, the second a shorter text, so leftovers of the first would
    // show.
    for (const auto& [priloha, radek] :
         {std::pair{std::optional<QString>(QStringLiteral("/tmp/a.zip")), "/tmp/a.zip"},
          std::pair{std::optional<QString>(), "žádná"}}) {
        const QString soubor = Hlaseni::zapisTestovaci(slozka, QStringLiteral("Předmět"),
                                                       QStringLiteral("a\n\nb"), priloha);
        EXPECT_EQ(soubor, slozka + QStringLiteral("/hlaseni.eml.txt"));
        QFile f(soubor);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()),
                  QStringLiteral("Komu: podpora@kvelo.cz\nPředmět: Předmět\nPříloha: ") +
                      QString::fromUtf8(radek) + QStringLiteral("\n\na\n\nb\n"));
    }
    // Folders can't be created under /proc, even by root, so the write has to throw.
    EXPECT_THROW(Hlaseni::zapisTestovaci(QStringLiteral("/proc/nejde"), {}, {}, std::nullopt),
                 Hlaseni::ChybaHlaseni);
}

}  // namespace
}  // namespace kvelo
