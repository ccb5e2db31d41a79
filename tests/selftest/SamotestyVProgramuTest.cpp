#include "SpustKvelo.h"
#include "TestovaciDomov.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::Beh;
using test::spustKvelo;

// Every file and folder under `slozka`, hidden ones included, relative to it.
QStringList obsah(const QString& slozka) {
    QStringList nalezeno;
    QDirIterator it(slozka, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        nalezeno.append(QDir(slozka).relativeFilePath(it.next()));
    }
    nalezeno.sort();
    return nalezeno;
}

QProcessEnvironment prostredi(const QString& domov) {
    QProcessEnvironment p = test::prostrediKlienta();
    p.insert(QStringLiteral("HOME"), domov);
    // No sound server answers, and the user's is never looked for.
    p.insert(QStringLiteral("PULSE_SERVER"),
             QStringLiteral("unix:") + domov + QStringLiteral("/zadny-server"));
    return p;
}

// The program run as a user or support would run it: on fresh folders of its
// own, every suite passes, and what the suites made is gone afterwards; the
// user's project list in those folders is the same file as before.
TEST(SamotestyVProgramu, ProjdouNadOddelenymiDatyAUkliziSe) {
    const QString koren = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("samotesty"));
    const QString podpora = koren + QStringLiteral("/podpora");
    const QString knihovna = koren + QStringLiteral("/knihovna");
    QDir().mkpath(podpora);
    QDir().mkpath(knihovna + QStringLiteral("/Klient"));
    const QByteArray projekty =
        R"([{"barva":"#FF6B5B","klicovaSlova":[],"nazev":"Klient","popis":"Můj"}])";
    {
        QFile f(podpora + QStringLiteral("/projekty.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(projekty);
    }
    QProcessEnvironment p = prostredi(koren + QStringLiteral("/domov"));
    p.insert(QStringLiteral("KVELO_NASTAVENI"), QStringLiteral("kvelo.test.samotesty"));
    p.insert(QStringLiteral("KVELO_PODPORA"), podpora);
    p.insert(QStringLiteral("KVELO_KNIHOVNA"), knihovna);
    const QString temp = koren + QStringLiteral("/tmp");
    QDir().mkpath(temp);
    p.insert(QStringLiteral("TMPDIR"), temp);

    const Beh beh = spustKvelo({QStringLiteral("--test")}, p);
    EXPECT_EQ(QString::fromUtf8(beh.out), QStringLiteral("Všechny samotesty prošly.\n"));
    EXPECT_EQ(QString::fromUtf8(beh.err), QString());
    EXPECT_EQ(beh.kod, 0);

    QFile f(podpora + QStringLiteral("/projekty.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), projekty);
    // The library's own index may stay; nothing of the suites does.
    QStringList zbylo = obsah(knihovna);
    zbylo.removeAll(QStringLiteral("INDEX.md"));
    EXPECT_EQ(zbylo, QStringList{QStringLiteral("Klient")});
    // The suites' temporary folders and files go with them.
    EXPECT_EQ(obsah(temp), QStringList());
    for (const QString& soubor : obsah(podpora)) {
        EXPECT_FALSE(soubor.startsWith(QStringLiteral("projekty.json.poskozeny-")))
            << soubor.toStdString();
        EXPECT_FALSE(soubor.startsWith(QStringLiteral("verze/"))) << soubor.toStdString();
        EXPECT_FALSE(soubor.startsWith(QStringLiteral("samotest-vlna-"))) << soubor.toStdString();
    }
    EXPECT_EQ(QDir(temp).entryList({QStringLiteral("kvelo-samotest-*")}, QDir::AllEntries),
              QStringList());
}

// Without the three redirections, or with one that points into the real
// support folder, every mode that writes data is refused before it creates
// anything in the home folder.
TEST(SamotestyVProgramu, BezOddelenychDatOdmitnutiANicNevznikne) {
    const QString sestaveni = QStringLiteral("testovací sestavení (com.kvelo.mac.test)");
    const QString chybi = QStringLiteral(
        " běží jen s KVELO_NASTAVENI, KVELO_PODPORA a KVELO_KNIHOVNA, ať nesahá na skutečná data.");
    const struct {
        QStringList argumenty;
        bool skutecnaPodpora;
        QString duvod;
    } pripady[] = {
        {{QStringLiteral("--test")}, false, sestaveni + chybi},
        {{QStringLiteral("--zpracuj"), QStringLiteral("20261118-143000")},
         false,
         sestaveni + chybi},
        {{QStringLiteral("--hlaseni"), QStringLiteral("/tmp/x")}, false, sestaveni + chybi},
        {{QStringLiteral("--prevezmi-iphone")}, false, sestaveni + chybi},
        {{QStringLiteral("--snimky"), QStringLiteral("/tmp/x")}, false, sestaveni + chybi},
        {{QStringLiteral("--test")},
         true,
         sestaveni +
             QStringLiteral(" nesmí pracovat nad skutečnými nahrávkami (%1/.local/share/kvelo).")},
    };
    for (const auto& pripad : pripady) {
        SCOPED_TRACE(pripad.argumenty.join(u' ').toStdString());
        const QString domov = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("domov"));
        QProcessEnvironment p = prostredi(domov);
        if (pripad.skutecnaPodpora) {
            p.insert(QStringLiteral("KVELO_NASTAVENI"), QStringLiteral("kvelo.test.samotesty"));
            p.insert(QStringLiteral("KVELO_PODPORA"),
                     domov + QStringLiteral("/.local/share/kvelo"));
            p.insert(QStringLiteral("KVELO_KNIHOVNA"), domov + QStringLiteral("/knihovna"));
        }
        const Beh beh = spustKvelo(pripad.argumenty, p);
        EXPECT_EQ(beh.kod, 2);
        EXPECT_EQ(QString::fromUtf8(beh.out), QString());
        EXPECT_EQ(QString::fromUtf8(beh.err),
                  QStringLiteral("Kvelo ") + pripad.argumenty.first() + QStringLiteral(": ") +
                      QString(pripad.duvod).replace(QStringLiteral("%1"), domov) + u'\n');
        EXPECT_EQ(obsah(domov), QStringList());
    }
}

}  // namespace
}  // namespace kvelo
