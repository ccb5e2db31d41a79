// The guide on a desktop that asks nobody before sound is recorded: what it
// says without a sound server, how the computer's sound is proven by the
// check alone and kept, and that it waits only on settings that opened.

#include "ModelPruvodceTestu.h"
#include "wizard/PruvodceText.h"

namespace kvelo {
namespace {

using Akce = PruvodceAkce;
using Druh = PruvodceAkce::Druh;
using P = PruvodcePovoleni;
using test::ModelPruvodceTestu;

class PruvodceModelLinux : public ModelPruvodceTestu {
protected:
    void SetUp() override {
        // As the application's service answers on Linux: requests grant
        // nothing the server does not tell, and the computer's sound has no
        // permission of its own.
        n.opravneni->zvukSePovoluje_ = false;
        n.opravneni->odpoved = {{PruvodceOpravneni::mikrofon, P::nezjisteno},
                                {PruvodceOpravneni::zvukSystemu, P::nezjisteno}};
    }
};

TEST_F(PruvodceModelLinux, WithoutASoundServerNothingIsAllowedAndTryingAgainLooksOnceMore) {
    n.opravneni->server = PruvodceServerZvuku::nebezi;
    PruvodceModel& m = otevri(PruvodceKrok::mikrofon);
    const PruvodceTlacitko znovu{PruvodceText::zkusitZnovu(),
                                 Akce::pozadat(PruvodceOpravneni::mikrofon)};
    EXPECT_EQ(m.paticka().hlavni, znovu);
    EXPECT_TRUE(m.paticka().preskocit);

    m.proved(m.paticka().hlavni->akce);
    EXPECT_NE(m.mikrofon(), P::povoleno);
    EXPECT_FALSE(m.maskotJaPovoleno());
    EXPECT_EQ(m.paticka().hlavni, znovu) << "still no server";

    // The server started meanwhile; the next look finds the microphone.
    n.opravneni->server = PruvodceServerZvuku::pripraven;
    n.opravneni->odpoved.insert(PruvodceOpravneni::mikrofon, P::povoleno);
    m.proved(m.paticka().hlavni->akce);
    EXPECT_EQ(m.mikrofon(), P::povoleno);
    EXPECT_EQ(m.paticka().hlavni->titulek, PruvodceText::pokracovat());

    // A server with no microphone is no permission either.
    n.opravneni->server = PruvodceServerZvuku::bezMikrofonu;
    n.opravneni->stavy.insert(PruvodceOpravneni::mikrofon, P::nezjisteno);
    m.obnovPovoleni();
    EXPECT_EQ(m.paticka().hlavni, znovu);
}

TEST_F(PruvodceModelLinux, WithoutASoundServerTheSoundStepRunsNoCheckAndTheTestSaysWhy) {
    n.opravneni->server = PruvodceServerZvuku::nebezi;
    PruvodceModel& m = otevri(PruvodceKrok::zvukOstatnich);
    EXPECT_EQ(m.paticka().hlavni,
              (PruvodceTlacitko{PruvodceText::zkusitZnovu(),
                                Akce::pozadat(PruvodceOpravneni::zvukSystemu)}));
    m.proved(m.paticka().hlavni->akce);
    m.proved(Akce::prosta(Druh::zkontrolovatZnovu));
    EXPECT_EQ(n.opravneni->pocetKontrol, 0) << "a check without a server hears only silence";
    EXPECT_FALSE(m.ostatniSvetli());

    // A server that stops under a running test: the failure names it.
    n.opravneni->server = PruvodceServerZvuku::pripraven;
    m.prejdi(PruvodceKrok::zkusebniNahravka);
    m.proved(Akce::prosta(Druh::nahrat));
    n.opravneni->server = PruvodceServerZvuku::nebezi;
    n.nahravka->posli({UdalostZkusebniNahravky::Chyba{PruvodceText::chybaNespustilo()}});
    EXPECT_EQ(m.faze().druh, PruvodceFazeNahravky::Druh::chyba);
    EXPECT_EQ(m.faze().chyba, PruvodceText::serverNebeziPoznamka())
        << "not the advice to check a permission";
}

// Without a sound server the test step offers no recording but a look for
// the server, as the permission steps do, and the done step promises no
// offer; once the application finds a server, both offer what they
// normally do, and a test that failed for want of one starts over ready.
TEST_F(PruvodceModelLinux, WithoutASoundServerTheTestStepLooksForItAndTheDoneStepOffersNothing) {
    n.opravneni->server = PruvodceServerZvuku::nebezi;
    PruvodceModel& m = otevri(PruvodceKrok::zkusebniNahravka);
    const PruvodceTlacitko znovu{PruvodceText::zkusitZnovu(),
                                 Akce::pozadat(PruvodceOpravneni::mikrofon)};
    EXPECT_EQ(m.paticka().hlavni, znovu);
    EXPECT_TRUE(m.paticka().preskocit);
    m.proved(Akce::prosta(Druh::nahrat));
    EXPECT_EQ(n.nahravka->pocetStartu, 0) << "nothing records without a server";
    EXPECT_EQ(m.faze().druh, PruvodceFazeNahravky::Druh::pripraveno);
    EXPECT_EQ(m.popisHotovo(), PruvodceText::hotovoPopisBezServeru());

    n.opravneni->zmenServer(PruvodceServerZvuku::pripraven);
    EXPECT_EQ(m.paticka().hlavni,
              (PruvodceTlacitko{PruvodceText::nahrat(), Akce::prosta(Druh::nahrat)}));
    EXPECT_EQ(m.popisHotovo(), PruvodceText::hotovoPopisZeptat());

    m.proved(Akce::prosta(Druh::nahrat));
    n.opravneni->server = PruvodceServerZvuku::nebezi;
    n.nahravka->posli({UdalostZkusebniNahravky::Chyba{PruvodceText::chybaNespustilo()}});
    ASSERT_EQ(m.faze().druh, PruvodceFazeNahravky::Druh::chyba);
    EXPECT_EQ(m.paticka().hlavni, znovu);
    n.opravneni->zmenServer(PruvodceServerZvuku::pripraven);
    EXPECT_EQ(m.faze().druh, PruvodceFazeNahravky::Druh::pripraveno);
}

// The muted output's warning follows the output while the test step waits
// to record, and nothing is watched once the step is left.
TEST_F(PruvodceModelLinux, TheMuteIsFollowedWhileTheTestStepShows) {
    n.nahravka->ztlumeno = true;
    PruvodceModel& m = otevri(PruvodceKrok::zkusebniNahravka);
    ASSERT_TRUE(m.vystupZtlumeny());
    int zmen = 0;
    QObject::connect(&m, &PruvodceModel::zmena, [&] { ++zmen; });
    n.nahravka->zmenZtlumeni(false);
    EXPECT_FALSE(m.vystupZtlumeny());
    EXPECT_EQ(zmen, 1);
    n.nahravka->zmenZtlumeni(true);
    EXPECT_TRUE(m.vystupZtlumeny());
    m.prejdi(PruvodceKrok::hotovo);
    EXPECT_FALSE(n.nahravka->sledujeVystup());
}

TEST_F(PruvodceModelLinux, TheComputerSoundIsCheckedNotAllowedAndTheCheckIsKept) {
    n.opravneni->stavy.insert(PruvodceOpravneni::mikrofon, P::povoleno);
    n.opravneni->odlozitVysledek = true;
    {
        PruvodceModel& m = otevri(PruvodceKrok::zvukOstatnich);
        EXPECT_EQ(m.paticka().hlavni, (PruvodceTlacitko{PruvodceText::zkontrolovat(),
                                                        Akce::prosta(Druh::zkontrolovatZnovu)}))
            << "no permission to ask for";
        EXPECT_TRUE(m.paticka().preskocit);
        EXPECT_EQ(m.chybejici(), QList<PruvodceKrok>{PruvodceKrok::zvukOstatnich});
        m.proved(m.paticka().hlavni->akce);
        n.opravneni->dokonciKontrolu(true);
        EXPECT_TRUE(m.ostatniSvetli());
        m.prejdi(PruvodceKrok::projekty);
    }
    // Reopened, in this run or the next (the store is the guide's state).
    {
        PruvodceModel& m = otevri();
        EXPECT_EQ(m.kontrola(), PruvodceKontrolaTicha::zvukDorazil);
        EXPECT_TRUE(m.chybejici().isEmpty());
        EXPECT_EQ(m.stavKroku(PruvodceKrok::zvukOstatnich), PruvodceStavKroku::hotovo);
        m.prejdi(PruvodceKrok::zvukOstatnich);
        EXPECT_EQ(m.paticka().hlavni->titulek, PruvodceText::pokracovat());
        // A later silent check takes the proof back.
        m.proved(Akce::prosta(Druh::zkontrolovatZnovu));
        n.opravneni->dokonciKontrolu(false);
    }
    EXPECT_EQ(otevri().kontrola(), PruvodceKontrolaTicha::neprobehla);
}

TEST_F(PruvodceModelLinux, SettingsThatDidNotOpenAreNotWaitedOn) {
    n.opravneni->stavy.insert(PruvodceOpravneni::mikrofon, P::povoleno);
    n.opravneni->kontrolaSlysi = false;
    PruvodceModel& m = otevri(PruvodceKrok::zvukOstatnich);
    m.proved(Akce::prosta(Druh::zkontrolovatZnovu));
    ASSERT_EQ(m.kontrola(), PruvodceKontrolaTicha::ticho);
    ASSERT_EQ(m.paticka().hlavni->akce, Akce::otevritNastaveni(PruvodceOpravneni::zvukSystemu));

    n.opravneni->nastaveniJdeOtevrit = false;
    m.proved(m.paticka().hlavni->akce);
    EXPECT_TRUE(m.cekaNaNastaveni().isEmpty());

    n.opravneni->nastaveniJdeOtevrit = true;
    m.proved(m.paticka().hlavni->akce);
    EXPECT_TRUE(m.cekaNaNastaveni().contains(PruvodceOpravneni::zvukSystemu));
}

}  // namespace
}  // namespace kvelo
