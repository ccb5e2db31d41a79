#include "ui/pruvodce/PruvodceKrokZvuk.h"

#include "ui/pruvodce/PruvodceObmena.h"
#include "ui/pruvodce/PruvodceOdkaz.h"
#include "ui/pruvodce/PruvodceRadekStopy.h"
#include "ui/pruvodce/PruvodceStav.h"

#include "KrokPruvodceTestu.h"
#include "TextyKroku.h"

#include <QTest>

namespace kvelo {
namespace {

using P = PruvodcePovoleni;
using ZvukTest = test::KrokPruvodceTestu;

const QStringList obvykle{"info.circle", "safari"};
const QStringList ticho{"exclamationmark.triangle"};

// The check's result outranks the permission on the badge; silence or a
// refusal shows the warning, which offers "Zkusit znovu" only when the check
// can run (the microphone is allowed); an allowed computer sound without the
// microphone says that the check needs it.
TEST_F(ZvukTest, TheCheckAndThePermissionsDecideTheBadgeAndNotes) {
    struct Pripad {
        const char* nazev;
        P zvuk;
        P mikrofon;
        // None: no check; else whether the tone was heard.
        std::optional<bool> slysi;
        QString odznak;
        QStringList poznamky;
        bool odkaz;
        bool aktivni;
    };
    const Pripad pripady[] = {
        {"undetermined", P::nezjisteno, P::povoleno, {}, "Čeká na povolení", obvykle, false, false},
        {"waiting", P::ceka, P::povoleno, {}, "Čeká na tvou odpověď", obvykle, false, false},
        {"allowed", P::povoleno, P::povoleno, {}, "Povoleno", obvykle, false, true},
        {"heard", P::nezjisteno, P::povoleno, true, "Zvuk dorazil", obvykle, false, true},
        {"silent", P::povoleno, P::povoleno, false, "Neslyším nic", ticho, true, true},
        {"refused", P::zamitnuto, P::povoleno, {}, "Nepovoleno", ticho, true, false},
        {"refused, no microphone",
         P::zamitnuto,
         P::nezjisteno,
         {},
         "Nepovoleno",
         ticho,
         false,
         false},
        {"no microphone", P::povoleno, P::nezjisteno, {}, "Povoleno", {"mic.slash"}, false, true},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        n.opravneni->stavy[PruvodceOpravneni::zvukSystemu] = p.zvuk;
        n.opravneni->stavy[PruvodceOpravneni::mikrofon] = p.mikrofon;
        n.opravneni->kontrolaSlysi = p.slysi.value_or(true);
        PruvodceModel& m = otevri(PruvodceKrok::zvukOstatnich);
        if (p.slysi) {
            m.spustKontrolu();
        }
        auto& krok = ukaz(new PruvodceKrokZvuk(m));
        EXPECT_EQ(krok.stav().text(), p.odznak);
        EXPECT_EQ(test::symbolyPoznamek(krok.poznamky()), p.poznamky);
        EXPECT_EQ(krok.zkusitZnovu() != nullptr, p.odkaz);
        EXPECT_EQ(krok.stopa().meridlo().aktivni(), p.aktivni);
    }
}

// Where nobody is asked before the computer's sound is recorded, the badge
// asks for no permission: the sound is unverified until the check hears it.
// Without a sound server the step says that instead.
TEST_F(ZvukTest, OnLinuxTheBadgeAsksForTheCheckOrTheServer) {
    n.opravneni->zvukSePovoluje_ = false;
    n.opravneni->stavy[PruvodceOpravneni::mikrofon] = P::povoleno;
    {
        PruvodceModel& m = otevri(PruvodceKrok::zvukOstatnich);
        auto& krok = ukaz(new PruvodceKrokZvuk(m));
        EXPECT_EQ(krok.stav().text(), QStringLiteral("Neověřeno"));
        EXPECT_EQ(m.paticka().hlavni->titulek, QStringLiteral("Zkontrolovat"))
            << "the button the card names";
    }
    n.opravneni->server = PruvodceServerZvuku::nebezi;
    PruvodceModel& m = otevri(PruvodceKrok::zvukOstatnich);
    auto& krok = ukaz(new PruvodceKrokZvuk(m));
    EXPECT_EQ(krok.stav().text(), QStringLiteral("Zvukový server neběží"));
    EXPECT_EQ(test::symbolyPoznamek(krok.poznamky()), ticho);
    EXPECT_FALSE(krok.stopa().meridlo().aktivni());
}

// The step's texts point at nothing that is not there: the card names the
// button only where the footer shows it, no note sends the user to a button
// the step does not have, and a meter without a server blames no
// permission.
TEST_F(ZvukTest, TheTextsNameOnlyWhatTheStepShows) {
    n.opravneni->zvukSePovoluje_ = false;
    struct Pripad {
        const char* nazev;
        PruvodceServerZvuku server;
        std::optional<bool> slysi;
    };
    const Pripad pripady[] = {
        {"before the check", PruvodceServerZvuku::pripraven, std::nullopt},
        {"silent", PruvodceServerZvuku::pripraven, false},
        {"no sound server", PruvodceServerZvuku::nebezi, std::nullopt},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        n.opravneni->server = p.server;
        n.opravneni->stavy[PruvodceOpravneni::mikrofon] = P::povoleno;
        n.opravneni->kontrolaSlysi = p.slysi.value_or(true);
        PruvodceModel& m = otevri(PruvodceKrok::zvukOstatnich);
        if (p.slysi) {
            m.spustKontrolu();
        }
        auto& krok = ukaz(new PruvodceKrokZvuk(m));
        const QString hlavni = m.paticka().hlavni ? m.paticka().hlavni->titulek : QString();
        QStringList texty = test::texty(krok);
        texty += test::textyPoznamek(krok);
        for (const QString& text : texty) {
            if (text.contains(PruvodceText::zkontrolovat())) {
                EXPECT_EQ(hlavni, PruvodceText::zkontrolovat()) << text.toStdString();
            }
            EXPECT_FALSE(text.contains(QStringLiteral("tlačítkem"))) << text.toStdString();
        }
        if (p.server == PruvodceServerZvuku::nebezi) {
            EXPECT_EQ(krok.stopa().meridlo().hodnotaPristupnosti(),
                      PruvodceText::stavServerNebezi());
        }
    }
}

// After a silent check with the microphone allowed, the link runs the check
// again; once the microphone is taken away the link goes and the warning
// stays.
TEST_F(ZvukTest, TryAgainRunsTheCheckOnlyWhileItCanRun) {
    n.opravneni->stavy[PruvodceOpravneni::mikrofon] = P::povoleno;
    n.opravneni->kontrolaSlysi = false;
    PruvodceModel& m = otevri(PruvodceKrok::zvukOstatnich);
    m.spustKontrolu();
    auto& krok = ukaz(new PruvodceKrokZvuk(m));
    ASSERT_NE(krok.zkusitZnovu(), nullptr);
    EXPECT_TRUE(krok.zkusitZnovu()->akcent());
    const int pred = n.opravneni->pocetKontrol;
    QTest::mouseClick(krok.zkusitZnovu(), Qt::LeftButton);
    EXPECT_EQ(n.opravneni->pocetKontrol, pred + 1);

    n.opravneni->stavy[PruvodceOpravneni::mikrofon] = P::zamitnuto;
    m.obnovPovoleni();
    EXPECT_EQ(krok.zkusitZnovu(), nullptr);
    EXPECT_EQ(test::symbolyPoznamek(krok.poznamky()), ticho);
    EXPECT_EQ(krok.stav().text(), QStringLiteral("Neslyším nic"));
}

// While the check runs the track is live even before any permission is
// known, and the tone's levels reach the meter.
TEST_F(ZvukTest, TheTrackIsLiveWhileTheCheckRuns) {
    n.opravneni->stavy[PruvodceOpravneni::mikrofon] = P::povoleno;
    n.opravneni->odlozitVysledek = true;
    PruvodceModel& m = otevri(PruvodceKrok::zvukOstatnich);
    m.spustKontrolu();
    auto& krok = ukaz(new PruvodceKrokZvuk(m));
    EXPECT_EQ(krok.stav().text(), QStringLiteral("Přehrávám tón"));
    EXPECT_TRUE(krok.stopa().meridlo().aktivni());
    EXPECT_EQ(krok.stopa().nazev().barva(), &PruvodceBarvy::ostatniText);
    m.urovne().pridejOstatni(0.3);
    EXPECT_EQ(krok.stopa().meridlo().hodnotaPristupnosti(), QStringLiteral("Zvuk přichází"));
}

}  // namespace
}  // namespace kvelo
