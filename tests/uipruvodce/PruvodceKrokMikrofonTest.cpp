#include "ui/pruvodce/PruvodceKrokMikrofon.h"

#include "ui/pruvodce/PruvodceObmena.h"
#include "ui/pruvodce/PruvodceRadekStopy.h"
#include "ui/pruvodce/PruvodceStav.h"

#include "KrokPruvodceTestu.h"
#include "TextyKroku.h"
#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceVzhled.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>

namespace kvelo {
namespace {

using P = PruvodcePovoleni;
using MikrofonTest = test::KrokPruvodceTestu;

// Each permission state gives its badge, its notes and the meter's state:
// only a refusal warns, and only while the settings are awaited does the
// waiting note join it; the track is live only when allowed.
TEST_F(MikrofonTest, ThePermissionDecidesTheBadgeNotesAndMeter) {
    struct Pripad {
        P mikrofon;
        bool cekaNaNastaveni;
        QString odznak;
        PruvodceStav::Druh druh;
        QStringList poznamky;
        QString meridlo;
    };
    const QStringList obvykle{"record.circle", "hand.raised"};
    const Pripad pripady[] = {
        {P::nezjisteno, false, "Zatím nepovoleno", PruvodceStav::Druh::neutralni(), obvykle,
         "Bez povolení"},
        {P::ceka, false, "Čeká na tvou odpověď", PruvodceStav::Druh::neutralni(), obvykle,
         "Bez povolení"},
        {P::povoleno, false, "Povoleno", PruvodceStav::Druh::ok(&PruvodceBarvy::ja), obvykle,
         "Ticho"},
        {P::zamitnuto,
         false,
         "Nepovoleno",
         PruvodceStav::Druh::problem(),
         {"exclamationmark.triangle"},
         "Bez povolení"},
        {P::zamitnuto,
         true,
         "Nepovoleno",
         PruvodceStav::Druh::problem(),
         {"exclamationmark.triangle", "gearshape"},
         "Bez povolení"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.odznak.toStdString() + (p.cekaNaNastaveni ? " waiting" : ""));
        n.opravneni->stavy[PruvodceOpravneni::mikrofon] = p.mikrofon;
        PruvodceModel& m = otevri(PruvodceKrok::mikrofon);
        if (p.cekaNaNastaveni) {
            m.proved(PruvodceAkce::otevritNastaveni(PruvodceOpravneni::mikrofon));
        }
        auto& krok = ukaz(new PruvodceKrokMikrofon(m));
        EXPECT_EQ(krok.stav().text(), p.odznak);
        EXPECT_EQ(krok.stav().druh(), p.druh);
        EXPECT_EQ(test::symbolyPoznamek(krok.poznamky()), p.poznamky);
        EXPECT_EQ(krok.stopa().meridlo().hodnotaPristupnosti(), p.meridlo);
        EXPECT_EQ(krok.stopa().nazev().barva(),
                  p.mikrofon == P::povoleno ? &PruvodceBarvy::ja : &PruvodceBarvy::t3);
    }
}

// Where the panel shows no tray icon, the note on recording names the menu's
// window instead of an icon in the panel.
TEST_F(MikrofonTest, WithoutATrayIconTheRecordingNoteNamesTheMenusWindow) {
    n.sluzby.bezListy = true;
    auto& krok = ukaz(new PruvodceKrokMikrofon(otevri(PruvodceKrok::mikrofon)));
    const QStringList texty = test::texty(*okno);
    EXPECT_TRUE(texty.contains(PruvodceText::mikrofonPoznamkaNahravaniBezListy()))
        << texty.join('|').toStdString();
    for (const QString& text : texty) {
        EXPECT_FALSE(text.contains(QStringLiteral("panel"))) << text.toStdString();
    }
    EXPECT_EQ(test::symbolyPoznamek(krok.poznamky()),
              (QStringList{"record.circle", "hand.raised"}));
}

// A permission granted while the step is shown turns the badge, wakes the
// meter and swaps the notes without building the step anew; the levels of
// the microphone reach the meter.
TEST_F(MikrofonTest, FollowsTheModelWhileShown) {
    n.opravneni->stavy[PruvodceOpravneni::mikrofon] = P::zamitnuto;
    PruvodceModel& m = otevri(PruvodceKrok::mikrofon);
    auto& krok = ukaz(new PruvodceKrokMikrofon(m));
    n.opravneni->stavy[PruvodceOpravneni::mikrofon] = P::povoleno;
    m.obnovPovoleni();
    EXPECT_EQ(krok.stav().text(), QStringLiteral("Povoleno"));
    EXPECT_EQ(test::symbolyPoznamek(krok.poznamky()),
              (QStringList{"record.circle", "hand.raised"}));
    m.urovne().pridejJa(0.5);
    EXPECT_EQ(krok.stopa().meridlo().hodnotaPristupnosti(), QStringLiteral("Zvuk přichází"));
}

// Without a sound server, or with one that has no microphone, the step says
// so and what to do, never that the microphone is allowed.
TEST_F(MikrofonTest, TheSoundServerThatIsMissingIsNamed) {
    struct Pripad {
        PruvodceServerZvuku server;
        QString odznak;
        QString poznamka;
    };
    const Pripad pripady[] = {
        {PruvodceServerZvuku::nebezi, "Zvukový server neběží",
         PruvodceText::serverNebeziPoznamka()},
        {PruvodceServerZvuku::bezMikrofonu, "Žádný mikrofon",
         PruvodceText::serverBezMikrofonuPoznamka()},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.odznak.toStdString());
        n.opravneni->server = p.server;
        n.opravneni->mikrofon.clear();
        n.opravneni->odpoved[PruvodceOpravneni::mikrofon] = P::nezjisteno;
        PruvodceModel& m = otevri(PruvodceKrok::mikrofon);
        m.proved(m.paticka().hlavni->akce);
        auto& krok = ukaz(new PruvodceKrokMikrofon(m));
        EXPECT_EQ(krok.stav().text(), p.odznak);
        EXPECT_EQ(krok.stav().druh(), PruvodceStav::Druh::problem());
        EXPECT_EQ(test::symbolyPoznamek(krok.poznamky()),
                  QStringList{QStringLiteral("exclamationmark.triangle")});
        EXPECT_TRUE(test::textyPoznamek(krok.poznamky()).contains(p.poznamka));
        EXPECT_FALSE(krok.stopa().meridlo().aktivni());
        // Screen readers hear what the badge says, not a permission.
        EXPECT_EQ(krok.stopa().meridlo().hodnotaPristupnosti(), p.odznak);
    }
}

// Without an input device the second line is empty and the device row keeps
// its height.
TEST_F(MikrofonTest, WithoutADeviceTheRowKeepsItsHeight) {
    n.opravneni->mikrofon.clear();
    auto& krok = ukaz(new PruvodceKrokMikrofon(otevri(PruvodceKrok::mikrofon)));
    EXPECT_EQ(krok.zarizeni().text(), QString());
    EXPECT_EQ(krok.zarizeni().parentWidget()->height(), 62);
}

// The command in the note about a sound server that does not run stays on
// one line at every width the note can have: it is read and typed whole.
// It is the command the done step shows on its own line.
TEST(PoznamkaBezServeru, PrikazSeNezalomi) {
    const QFont pismo = LiPismo::pismo(PruvodcePismo::popis);
    {
        const QString text = PruvodceText::serverNebeziPoznamka();
        const qsizetype zacatek = text.indexOf(QStringLiteral("systemctl"));
        const qsizetype konec = text.indexOf(u')', zacatek);
        ASSERT_GT(zacatek, 0);
        ASSERT_GT(konec, zacatek);
        const QString prikaz = text.mid(zacatek, konec - zacatek);
        EXPECT_EQ(QString(prikaz).replace(QChar(0x00A0), u' ').replace(QChar(0x2011), u'-'),
                  PruvodceText::prikazServeru());
        const int od = static_cast<int>(std::ceil(QFontMetricsF(pismo).horizontalAdvance(prikaz)));
        for (int sirka = od + 1; sirka <= 440; ++sirka) {
            QTextLayout sazba(text, pismo);
            QTextOption volba;
            volba.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            sazba.setTextOption(volba);
            sazba.beginLayout();
            for (QTextLine radek = sazba.createLine(); radek.isValid();
                 radek = sazba.createLine()) {
                radek.setLineWidth(sirka);
            }
            sazba.endLayout();
            const QTextLine prvni = sazba.lineForTextPosition(static_cast<int>(zacatek));
            const QTextLine posledni = sazba.lineForTextPosition(static_cast<int>(konec) - 1);
            ASSERT_EQ(prvni.lineNumber(), posledni.lineNumber()) << "at " << sirka << " px";
        }
    }
}

}  // namespace
}  // namespace kvelo
