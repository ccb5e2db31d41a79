#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::Beh;
using test::spustKvelo;

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// "kvelo --simuluj-start" as support would run it: fresh separated folders,
// a home of the test's own with a desktop autostart entry of another program
// in it, and a configuration folder apart from that home.
class SimulaceStartu : public ::testing::Test {
protected:
    void SetUp() override {
        const test::TestovaciDomov& domov = test::TestovaciDomov::aktualni();
        const QString koren = domov.novaSlozka(u("simulace"));
        domov_ = koren + u("/domov");
        knihovna_ = koren + u("/knihovna");
        konfigurace_ = koren + u("/konfigurace");
        podpora_ = koren + u("/podpora");
        for (const QString& s :
             {domov_ + u("/.config/autostart"), knihovna_, konfigurace_, podpora_}) {
            QDir().mkpath(s);
        }
        test::zapisSoubor(domov_ + u("/.config/autostart/jiny.desktop"), "[Desktop Entry]\n");
        prostredi_ = test::prostrediKlienta();
        prostredi_.insert(u("HOME"), domov_);
        prostredi_.insert(u("XDG_CONFIG_HOME"), konfigurace_);
        prostredi_.insert(u("PULSE_SERVER"), u("unix:") + koren + u("/zadny-server"));
        prostredi_.insert(u("KVELO_NASTAVENI"), u("kvelo.test.simulace"));
        prostredi_.insert(u("KVELO_PODPORA"), podpora_);
        prostredi_.insert(u("KVELO_KNIHOVNA"), knihovna_);
    }

    QString spust() {
        const Beh beh = spustKvelo({u("--simuluj-start")}, prostredi_);
        EXPECT_EQ(beh.kod, 0);
        EXPECT_EQ(QString::fromUtf8(beh.err), QString());
        return QString::fromUtf8(beh.out);
    }

    QString domov_;
    QString knihovna_;
    QString konfigurace_;
    QString podpora_;
    QProcessEnvironment prostredi_;
};

// A first start prints every group in its order, finds no network for the
// models, stores the clean installation's decision and writes its marker,
// and leaves the home's autostart folder as it was; the second run finds
// that the first one ended cleanly and keeps the installation clean, though
// the first start's own settings and folders now exist.
TEST_F(SimulaceStartu, PrvniADruhyStartNaCistychSlozkach) {
    const QString vystup = spust();
    EXPECT_TRUE(vystup.startsWith(u("PŘED STARTEM\nInstalace: čistá"))) << vystup.toStdString();
    qsizetype odkud = 0;
    for (const QString& cast :
         {u("\n\nKROKY STARTU\nPředchozí běh skončil nečistě: ne\n"
            "Stará položka spouštění po přihlášení: nebyla\n"),
          u("\nSložka přepisů: "), u("\nSložka přepisů na disku: zatím nezaložena\n"),
          u("\n\nMODELY PO STARTU: Počítač není připojený k\u00A0internetu.\n"),
          u("\n\nPO STARTU\n"),
          u("\n\nULOŽENO: pruvodceStavajiciInstalace=0, "
            "pruvodceAutomatickyOtevren=neuloženo, "),
          u(", jazykPrepisu=auto\nsmiPoslatDoCloudu=false, modely připravené=false\n")}) {
        const qsizetype i = vystup.indexOf(cast, odkud);
        EXPECT_GE(i, 0) << cast.toStdString() << "\n" << vystup.toStdString();
        odkud = std::max(odkud, i);
    }
    EXPECT_TRUE(vystup.endsWith(u("modely připravené=false\n")));
    EXPECT_EQ(QDir(domov_ + u("/.config/autostart")).entryList(QDir::Files),
              QStringList{u("jiny.desktop")});

    const QJsonObject znacka =
        QJsonDocument::fromJson(test::prectiSoubor(podpora_ + u("/instalace.json"))).object();
    EXPECT_EQ(znacka.value(u("stavajiciInstalace")), QJsonValue(false));
    EXPECT_EQ(znacka.value(u("verzePruvodce")), QJsonValue(1));

    const QString druhy = spust();
    EXPECT_TRUE(druhy.startsWith(u("PŘED STARTEM\nInstalace: čistá (rozhodnuto dřív)")))
        << druhy.toStdString();
    EXPECT_TRUE(druhy.contains(u("\nPředchozí běh skončil nečistě: ne\n")));
}

// The folder the start reports is the stored transcripts folder, not the
// library this run is redirected to: the first start chooses the default
// and finds it not made yet, a later one keeps it and sees it once it
// exists.
TEST_F(SimulaceStartu, SlozkaPrepisuJeUlozenaNePresmerovana) {
    const QRegularExpressionMatch zvolena =
        QRegularExpression(u("\nSložka přepisů: zvolena výchozí [a-z]+: (.+)\n"
                             "Složka přepisů na disku: zatím nezaložena\n"))
            .match(spust());
    ASSERT_TRUE(zvolena.hasMatch());
    const QString slozka = zvolena.captured(1);
    EXPECT_NE(slozka, knihovna_);
    EXPECT_TRUE(spust().contains(u("\nSložka přepisů: beze změny (") + slozka +
                                 u(")\nSložka přepisů na disku: zatím nezaložena\n")));
    QDir().mkpath(slozka);
    EXPECT_TRUE(spust().contains(u("\nSložka přepisů: beze změny (") + slozka +
                                 u(")\nSložka přepisů na disku: existuje\n")));
}

// One transcript in the library and a switch stored by an earlier version:
// the report before the steps names an existing installation, and the stored
// Boolean prints as its number.
TEST_F(SimulaceStartu, PrepisVKnihovneJeStavajiciInstalace) {
    QDir().mkpath(knihovna_ + u("/Porady"));
    test::zapisSoubor(knihovna_ + u("/Porady/2026-11-18 Hovor.md"), "# Hovor\n");
    QDir().mkpath(konfigurace_ + u("/kvelo"));
    test::zapisSoubor(konfigurace_ + u("/kvelo/kvelo.test.simulace.json"),
                      R"({"pojmenovatPresClaude": false})");
    const QString vystup = spust();
    EXPECT_TRUE(vystup.startsWith(u("PŘED STARTEM\nInstalace: stávající"))) << vystup.toStdString();
    EXPECT_TRUE(vystup.contains(u(", pojmenovatPresClaude=0, "))) << vystup.toStdString();
}

}  // namespace
}  // namespace kvelo
