/*
 * Drives the wizard's model through its steps, mostly the test recording, and checks phase,
 * findings, announcements, buttons, mascot and bubble. A test prepares the services in `n`
 * (permissions, sample meeting, stored choices), opens a step, then feeds events through
 * `n.nahravka->posli` and reads the model back. Time in a recording is the number carried by the
 * level events, so thirty seconds pass without waiting. What the model announces gathers in
 * `ohlasy`, in order, which lets a test count repeats as well as compare wording.
 */
#include "ModelPruvodceTestu.h"
#include "core/KliceNastaveni.h"
#include "wizard/PruvodceText.h"
#include "wizard/UlozistePruvodceKV.h"

namespace kvelo {
namespace {

using Akce = PruvodceAkce;
using Druh = PruvodceAkce::Druh;
using Faze = PruvodceFazeNahravky::Druh;
using test::ModelPruvodceTestu;
using ZkusebniSchuzka::Nalez;

// The order is time in seconds, own level, the others' level. All three are doubles, so swapped
// arguments would still compile.
UdalostZkusebniNahravky uroven(double cas, double ja, double ostatni) {
    return {UdalostZkusebniNahravky::Uroven{cas, ja, ostatni}};
}

UdalostZkusebniNahravky prepisuje(std::optional<double> postup) {
    return {UdalostZkusebniNahravky::Prepisuje{postup}};
}

class PruvodceModelZkouska : public ModelPruvodceTestu {
protected:
    // Opens the test step and presses record, but sends no event yet: each test decides whether a
    // wait, a level or a failure comes first. Set the services up before calling it.
    PruvodceModel& nahravej() {
        PruvodceModel& m = otevri(PruvodceKrok::zkusebniNahravka);
        m.proved(Akce::prosta(Druh::nahrat));
        return m;
    }
    // Level events every 0.05 s from tick `od` to tick `do_`, the time
    // counted in ticks so that it is exact at whole seconds.
    void tiky(int od, int do_, const std::function<double(double)>& ja,
              const std::function<double(double)>& ostatni) {
        for (int i = od; i <= do_; ++i) {
            // Dividing a whole tick rounds once, where adding 0.05 repeatedly would drift. Tick
            // 599 gives the same double as the literal 29.95 and tick 600 gives exactly 30.0, so
            // the tests can compare times with EXPECT_EQ.
            const double t = i / 20.0;
            n.nahravka->posli(uroven(t, ja(t), ostatni(t)));
        }
    }
};

TEST_F(PruvodceModelZkouska, StopsItselfAt30SecondsAndAnnouncesTheFindings) {
    n.nahravka->ukazkaSchuzky = PruvodceUkazkaSchuzky{QStringLiteral("Ahoj"), 1.5, 6.0};
    n.opravneni->stavy.insert(PruvodceOpravneni::mikrofon, PruvodcePovoleni::povoleno);
    PruvodceModel& m = nahravej();
    // The own voice rises only after 8.5 s: tick 170 (8.5) is still quiet, tick 171 (8.55) is
    // loud. This is enough to keep the own track out of the findings, while the constant 0.01
    // below leaves the others reported as silent.
    const auto odpovida = [](double t) { return t > 8.5 ? 0.6 : 0.02; };
    const auto ticho = [](double) { return 0.01; };

    tiky(1, 599, odpovida, ticho);
    EXPECT_EQ(n.nahravka->pocetZastaveni, 0) << "29.95 s is not yet the limit";
    EXPECT_EQ(m.faze().druh, Faze::nahrava);
    EXPECT_EQ(m.urovne().cas(), 29.95);

    // Tick 600 reaches the limit and stops the recording. Ticks 601 to 620 (30.05 to 31.0 s)
    // arrive afterwards, as from a service still delivering, and must neither stop it a second
    // time nor move the meter.
    tiky(600, 620, odpovida, ticho);
    EXPECT_EQ(n.nahravka->pocetZastaveni, 1);
    EXPECT_EQ(m.faze(), PruvodceFazeNahravky::prepisuje(std::nullopt));
    EXPECT_EQ(m.urovne().cas(), 30.0) << "later levels are ignored";
    // The findings are there as soon as the recording stops, before any transcript arrives.
    EXPECT_EQ(m.nalezy(), QList{Nalez::ostatniMlci});

    // Two progress reports move the phase but add nothing to `ohlasy`: the list checked below
    // holds one entry for the start of transcribing and one for the result.
    n.nahravka->posli(prepisuje(0.4));
    n.nahravka->posli(prepisuje(0.5));
    EXPECT_EQ(m.faze(), PruvodceFazeNahravky::prepisuje(0.5));
    n.nahravka->posli({UdalostZkusebniNahravky::Hotovo{PruvodceUkazka::vysledek()}});
    EXPECT_EQ(m.faze().druh, Faze::hotovo);
    EXPECT_EQ(ohlasy,
              QStringList({QStringLiteral("Přepisuji"),
                           QStringLiteral("Tvůj první přepis je hotový. Ukázka ve stopě Ostatní "
                                          "není slyšet. Hlasy ostatních by v\u00A0přepisu chyběly. "
                                          "Zkontroluj zvuk ostatních a\u00A0zkus to znovu.")}));
    EXPECT_EQ(m.paticka().vedlejsi->titulek, QStringLiteral("Zkusit znovu"));
    EXPECT_EQ(m.opravaNalezu(Nalez::ostatniMlci),
              (PruvodceModel::Oprava{QStringLiteral("Zkontrolovat zvuk ostatních"),
                                     PruvodceKrok::zvukOstatnich}));
}

TEST_F(PruvodceModelZkouska, OnlyTheFirst800SamplesAreJudged) {
    // With no sample meeting the others' silence is no finding: both tracks are 0.0 below, yet
    // only the own one is reported.
    n.nahravka->ukazkaSchuzky.reset();
    PruvodceModel& m = nahravej();
    // Steps of 0.01 s put 800 samples into 8 s, far below the 30 s limit, so the count is tested
    // apart from the automatic stop.
    for (int i = 1; i <= 800; ++i) {
        n.nahravka->posli(uroven(i / 100.0, 0.0, 0.0));
    }
    // Loud, but past the samples kept.
    n.nahravka->posli(uroven(8.01, 0.9, 0.0));
    m.proved(Akce::prosta(Druh::zastavitAPrepsat));
    EXPECT_EQ(m.nalezy(), QList{Nalez::jaMlci});
    EXPECT_EQ(m.urovne().posledniJa(), 0.9) << "the meter still shows it";
}

TEST_F(PruvodceModelZkouska, WaitingForThePromptIsAnnouncedOnce) {
    PruvodceModel& m = nahravej();
    EXPECT_EQ(m.paticka().hlavni->titulek, QStringLiteral("Zastavit a\u00A0přepsat"));
    // The service may repeat the waiting event; one announcement must come of the three.
    for (int i = 0; i < 3; ++i) {
        n.nahravka->posli({UdalostZkusebniNahravky::CekaNaPovoleni{}});
    }
    EXPECT_EQ(ohlasy.size(), 1);
    EXPECT_EQ(ohlasy.value(0), PruvodceText::zkusebniCekaNaPovoleni());
    EXPECT_EQ(m.paticka().hlavni, (PruvodceTlacitko{QStringLiteral("Čekám na povolení"),
                                                    Akce::prosta(Druh::zastavitAPrepsat),
                                                    PruvodceTlacitko::Styl::hlavni, false}));
    EXPECT_TRUE(m.paticka().preskocit);

    // The first level shows that recording really runs: the stop button returns and the skip
    // offered during the wait goes away.
    n.nahravka->posli(uroven(0.05, 0.1, 0.1));
    EXPECT_EQ(m.paticka().hlavni->titulek, QStringLiteral("Zastavit a\u00A0přepsat"));
    EXPECT_EQ(m.paticka().hlavni->styl, PruvodceTlacitko::Styl::zastavit);
    EXPECT_FALSE(m.paticka().preskocit);

    m.proved(Akce::prosta(Druh::nahrat));
    EXPECT_EQ(n.nahravka->pocetStartu, 1) << "pressing record twice starts nothing new";
}

TEST_F(PruvodceModelZkouska, AFailureIsAnnouncedAndOffersATry) {
    PruvodceModel& m = nahravej();
    n.nahravka->posli({UdalostZkusebniNahravky::Chyba{PruvodceText::chybaKratka()}});
    EXPECT_EQ(ohlasy,
              QStringList{QStringLiteral("Nahrávka se nepovedla. ") + PruvodceText::chybaKratka()});
    EXPECT_EQ(m.paticka().hlavni->titulek, QStringLiteral("Zkusit znovu"));
    EXPECT_TRUE(m.paticka().preskocit);
    // After a failure the skip is accepted and marks the step as skipped, unlike during a running
    // recording.
    m.preskocit();
    EXPECT_EQ(m.stavKroku(PruvodceKrok::zkusebniNahravka), PruvodceStavKroku::preskoceno);
}

TEST_F(PruvodceModelZkouska, LeavingOrSkippingDiscardsTheRecording) {
    // The two ways out depend on the state: waiting for the prompt allows a skip, while a running
    // recording ignores it and is left by going back.
    for (const bool preskocit : {false, true}) {
        SCOPED_TRACE(preskocit ? "skip while the start waits" : "back");
        PruvodceModel& m = nahravej();
        if (preskocit) {
            n.nahravka->posli({UdalostZkusebniNahravky::CekaNaPovoleni{}});
            m.preskocit();
        } else {
            n.nahravka->posli(uroven(1.0, 0.5, 0.5));
            m.preskocit();
            EXPECT_FALSE(n.nahravka->zruseno) << "a running recording offers no skip";
            m.zpet();
        }
        EXPECT_TRUE(n.nahravka->zruseno);
        EXPECT_EQ(m.faze().druh, Faze::pripraveno);
        // The service is shared by both passes. Left set, the flag would satisfy the second pass's
        // check even if the skip cancelled nothing.
        n.nahravka->zruseno = false;
    }
}

TEST_F(PruvodceModelZkouska, FixingAPermissionAfterFindingsStartsAFreshTest) {
    PruvodceModel& m = nahravej();
    tiky(
        1, 200, [](double) { return 0.0; }, [](double) { return 0.0; });
    m.proved(Akce::prosta(Druh::zastavitAPrepsat));
    n.nahravka->posli({UdalostZkusebniNahravky::Hotovo{PruvodceUkazka::vysledek()}});
    // Without findings here the last check would pass with nothing to clear.
    ASSERT_FALSE(m.nalezy().isEmpty());
    m.prejdi(PruvodceKrok::mikrofon);
    m.prejdi(PruvodceKrok::zkusebniNahravka);
    EXPECT_EQ(m.faze().druh, Faze::pripraveno);
    EXPECT_EQ(m.vysledek(), std::nullopt);
    EXPECT_TRUE(m.nalezy().isEmpty());
}

TEST_F(PruvodceModelZkouska, ASilentOwnTrackIsExplainedByTheMicrophonePermission) {
    for (const PruvodcePovoleni mikrofon :
         {PruvodcePovoleni::povoleno, PruvodcePovoleni::zamitnuto}) {
        n.opravneni->stavy.insert(PruvodceOpravneni::mikrofon, mikrofon);
        PruvodceModel& m = otevri(PruvodceKrok::zkusebniNahravka);
        const bool povoleno = mikrofon == PruvodcePovoleni::povoleno;
        EXPECT_EQ(m.textNalezu(Nalez::jaMlci),
                  povoleno ? PruvodceText::nalezJaMlci() : PruvodceText::nalezJaMlciBezPovoleni());
        // A repair is offered only when the permission is denied; with it granted the finding has
        // its text but no step to send the user to.
        EXPECT_EQ(m.opravaNalezu(Nalez::jaMlci).has_value(), !povoleno);
        EXPECT_EQ(m.opravaNalezu(Nalez::prosakovani), std::nullopt);
    }
}

TEST_F(PruvodceModelZkouska, TheBubbleFollowsTheSampleMeeting) {
    PruvodceModel& m = nahravej();
    const QString posloucham = QStringLiteral("Nefritové ucho\nposlouchá ukázku.");
    const QString tedTy = QStringLiteral("Teď ty.\nKobaltové ucho poslouchá.");
    const std::vector<std::pair<double, QString>> pripady{
        {0.5, posloucham}, {3.0, posloucham}, {8.5, tedTy}, {12.0, tedTy}};
    for (const auto& [cas, veta] : pripady) {
        n.nahravka->posli(uroven(cas, 0.4, 0.2));
        EXPECT_EQ(m.veta(), veta) << cas;
    }
    EXPECT_EQ(m.maskot(), KveloZnacka::KveloMaskotStav::naslouchaObe(0.4, 0.2));

    // The first model is ended before the sample is taken away and a second one opened on the same
    // services.
    m.ukonci();
    n.nahravka->ukazkaSchuzky.reset();
    PruvodceModel& bezUkazky = nahravej();
    // At 0.5 s the run with a sample still said to listen; without one the user's turn starts at
    // once.
    n.nahravka->posli(uroven(0.5, 0.0, 0.0));
    EXPECT_EQ(bezUkazky.veta(), tedTy);
}

using PruvodceModelMaskot = ModelPruvodceTestu;

TEST_F(PruvodceModelMaskot, PoseEarsAndBubbleByStep) {
    using Druh = KveloZnacka::KveloMaskotStav::Druh;
    struct Pripad {
        const char* nazev;
        PruvodceKrok krok;
        PruvodcePovoleni mikrofon;
        PruvodcePovoleni zvuk;
        Druh poza;
        bool ja;
        bool ostatni;
        QString veta;
    };
    const auto nez = PruvodcePovoleni::nezjisteno;
    const auto ano = PruvodcePovoleni::povoleno;
    // The ear flags don't simply mirror the permissions: with both undetermined, the welcome step
    // shows both ears lit and the done step neither.
    const std::vector<Pripad> pripady{
        {"welcome", PruvodceKrok::vitej, nez, nez, Druh::vita, true, true,
         QStringLiteral("Jedno ucho pro tebe,\ndruhé pro ostatní.")},
        {"microphone before permission", PruvodceKrok::mikrofon, nez, nez, Druh::klid, false, false,
         QStringLiteral("Kobaltové ucho\nčeká na mikrofon.")},
        {"microphone allowed", PruvodceKrok::mikrofon, ano, nez, Druh::naslouchaJa, true, false,
         QStringLiteral("Kobaltové ucho\nslyší tebe.")},
        {"computer sound allowed", PruvodceKrok::zvukOstatnich, nez, ano, Druh::naslouchaOstatni,
         false, true, QStringLiteral("Nefritové ucho\nslyší ostatní.")},
        {"rules", PruvodceKrok::pravidla, ano, ano, Druh::upozornuje, true, true,
         QStringLiteral("Kdo nahrává,\nmá to říct ostatním.")},
        {"naming before a choice", PruvodceKrok::pojmenovani, ano, ano, Druh::klid, true, true,
         QStringLiteral("Zvuk nikdy\nneodchází.")},
        {"test ready", PruvodceKrok::zkusebniNahravka, ano, ano, Druh::klid, true, true,
         QStringLiteral("Obě uši nastražené.")},
        // An ear left grey is not said to listen.
        {"test without computer sound", PruvodceKrok::zkusebniNahravka, ano, nez, Druh::klid, true,
         false, QStringLiteral("Nefritové ucho\nčeká na zvuk počítače.")},
        {"test without microphone", PruvodceKrok::zkusebniNahravka, nez, ano, Druh::klid, false,
         true, QStringLiteral("Kobaltové ucho\nčeká na mikrofon.")},
        {"done", PruvodceKrok::hotovo, nez, nez, Druh::hotovo, false, false,
         QStringLiteral("Čekám v\u00A0panelu.")},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // Assigning the whole map, rather than inserting, keeps a row's permissions from leaking
        // into the next. It comes before the step is opened.
        n.opravneni->stavy = {{PruvodceOpravneni::mikrofon, p.mikrofon},
                              {PruvodceOpravneni::zvukSystemu, p.zvuk}};
        PruvodceModel& m = otevri(p.krok);
        EXPECT_EQ(m.maskot().druh, p.poza);
        EXPECT_EQ(m.maskotJaPovoleno(), p.ja);
        EXPECT_EQ(m.maskotOstatniPovoleno(), p.ostatni);
        EXPECT_EQ(m.veta(), p.veta);
    }
}

TEST_F(PruvodceModelMaskot, AToneHeardLightsTheJadeEarWhateverThePermissionSays) {
    n.opravneni->stavy.insert(PruvodceOpravneni::mikrofon, PruvodcePovoleni::povoleno);
    n.opravneni->stavy.insert(PruvodceOpravneni::zvukSystemu, PruvodcePovoleni::zamitnuto);
    // The permission stays denied in both maps, so only the check started below can light the ear.
    n.opravneni->odpoved.insert(PruvodceOpravneni::zvukSystemu, PruvodcePovoleni::zamitnuto);
    PruvodceModel& m = otevri(PruvodceKrok::zvukOstatnich);
    m.spustKontrolu();
    EXPECT_EQ(m.maskot().druh, KveloZnacka::KveloMaskotStav::Druh::naslouchaOstatni);
    EXPECT_TRUE(m.maskotOstatniPovoleno());
}

TEST_F(PruvodceModelMaskot, ModesOfferedAndTheDoneStepsDescription) {
    struct Pripad {
        RezimDetekce ulozeny;
        QList<RezimDetekce> nabidka;
    };
    using R = RezimDetekce;
    // Asking and the countdown are offered in each case. A stored mode outside these two is put in
    // front, so `vypnuto` gives three choices and the user's present setting stays selectable.
    for (const Pripad& p :
         std::vector<Pripad>{{R::zeptat, {R::zeptat, R::odpocet}},
                             {R::odpocet, {R::zeptat, R::odpocet}},
                             {R::vypnuto, {R::vypnuto, R::zeptat, R::odpocet}},
                             {R::automaticky, {R::automaticky, R::zeptat, R::odpocet}}}) {
        SCOPED_TRACE(textRezimu(p.ulozeny).toStdString());
        n.uloziste->uloz(VolbyPruvodce{.rezim = p.ulozeny});
        EXPECT_EQ(otevri(PruvodceKrok::pravidla).nabizeneRezimy(), p.nabidka);
    }
    // The cast is unchecked and holds only while the fixture's store is an UlozistePruvodceKV; its
    // reader `cteni()` is needed below.
    auto u = std::static_pointer_cast<UlozistePruvodceKV>(n.uloziste);
    // The loop left `automaticky` stored; the done step's countdown text needs this mode.
    n.uloziste->uloz(VolbyPruvodce{.rezim = R::odpocet});
    auto s = n.sluzby;
    // Lays one value over the fixture's store: the countdown length reads as 10 and other keys,
    // the mode among them, fall through to `u`. Writes are dropped. The lambda holds its own
    // shared pointer, and `s` is a copy, so `n.sluzby` keeps its store.
    s.uloziste = std::make_shared<UlozistePruvodceKV>(
        [u](const QString& k) {
            return k == KliceNastaveni::odpocetSekund ? QVariant(10) : u->cteni()(k);
        },
        [](const QString&, const QVariant&) {});
    EXPECT_EQ(PruvodceModel(s).popisHotovo(), PruvodceText::hotovoPopisOdpocet(10));
}

}  // namespace
}  // namespace kvelo
