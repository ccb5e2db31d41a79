/*
 * Drives the guide's model on substitute services and checks its footer buttons, step states and
 * what it stores. The members of `n` are both the services the model uses and the handles through
 * which a test prepares answers and reads back calls, so whatever the model should find on opening
 * is set before otevri. Tests then act as a window would, often by passing a footer button's own
 * action to proved. The services outlive a model, which lets a second one on the same store show
 * what was kept.
 */
#include "Cekani.h"
#include "ModelPruvodceTestu.h"
#include "TestovaciHodiny.h"
#include "core/KliceNastaveni.h"
#include "wizard/PruvodceInstalace.h"
#include "wizard/PruvodceText.h"
#include "wizard/UlozistePruvodceKV.h"

#include <QCoreApplication>

namespace kvelo {
namespace {

using Akce = PruvodceAkce;
using Druh = PruvodceAkce::Druh;
using Styl = PruvodceTlacitko::Styl;
using test::ModelPruvodceTestu;

// Builds an expected button. The defaults are the primary style and an enabled button, so a test
// spells out only what differs. Titles are written out in Czech, so a changed wording fails the
// test.
PruvodceTlacitko tlacitko(const char* titulek, PruvodceAkce akce, Styl styl = Styl::hlavni,
                          bool povoleno = true) {
    return {QString::fromUtf8(titulek), akce, styl, povoleno};
}

const PruvodceTlacitko pokracovat = tlacitko("Pokračovat", Akce::prosta(Druh::pokracovat));

using PruvodceModelPaticka = ModelPruvodceTestu;

// One model walks through all the rows, each acting first and then comparing the whole footer. A
// row starts from the state the previous ones left, so rows cannot be reordered or removed alone.
// Footer fields a row does not name keep their defaults; the empty braces for naming before a
// choice thus expect no primary button.
TEST_F(PruvodceModelPaticka, FootersOfAWalkThroughEveryStep) {
    // stavy is what a look at the permission finds, odpoved what a request will be answered with.
    // The microphone therefore starts unasked and is refused only when its button is used.
    n.opravneni->stavy.insert(PruvodceOpravneni::zvukSystemu, PruvodcePovoleni::povoleno);
    n.opravneni->odpoved.insert(PruvodceOpravneni::mikrofon, PruvodcePovoleni::zamitnuto);
    PruvodceModel& m = otevri();
    struct Krok {
        const char* nazev;
        std::function<void()> akce;
        PruvodcePaticka paticka;
    };
    const auto mikrofon = PruvodceOpravneni::mikrofon;
    const std::vector<Krok> kroky{
        {"welcome", [] {}, {.zpet = false, .hlavni = pokracovat}},
        {"microphone not asked",
         [&] { m.proved(Akce::prosta(Druh::pokracovat)); },
         {.hlavni = tlacitko("Povolit mikrofon", Akce::pozadat(mikrofon))}},
        {"microphone refused",
         [&] { m.proved(m.paticka().hlavni->akce); },
         {.preskocit = true,
          .hlavni = tlacitko("Otevřít Nastavení", Akce::otevritNastaveni(mikrofon))}},
        {"computer sound allowed, the microphone missing",
         [&] { m.preskocit(); },
         {.vedlejsi =
              tlacitko("Otevřít Nastavení", Akce::otevritNastaveni(mikrofon), Styl::vedlejsi),
          .hlavni = pokracovat}},
        {"rules before the responsibility box",
         [&] { m.proved(Akce::prosta(Druh::pokracovat)); },
         {.hlavni = tlacitko("Pokračovat", Akce::prosta(Druh::pokracovat), Styl::hlavni, false)}},
        {"rules after it",
         [&] {
             // The choices are changed on a copy and handed back whole, so the ones not touched
             // here stay as the model had them.
             VolbyPruvodce v = m.volby();
             v.odpovednostPotvrzena = true;
             m.nastavVolby(v);
         },
         {.hlavni = pokracovat}},
        {"naming before a choice", [&] { m.proved(Akce::prosta(Druh::pokracovat)); }, {}},
        {"projects", [&] { m.zvolPojmenovani(false); }, {.preskocit = true, .hlavni = pokracovat}},
        {"naming with a stored choice", [&] { m.zpet(); }, {.hlavni = pokracovat}},
        {"test recording ready",
         [&] {
             // Going back led to the naming step, so two moves are needed: the first to the
             // projects, the second past them to the test recording.
             m.pokracovat();
             m.proved(Akce::prosta(Druh::pokracovat));
         },
         {.preskocit = true, .hlavni = tlacitko("Nahrát", Akce::prosta(Druh::nahrat))}},
        {"done",
         [&] { m.preskocit(); },
         {.zpet = false, .hlavni = tlacitko("Dokončit", Akce::prosta(Druh::dokoncit))}},
    };
    for (const Krok& k : kroky) {
        SCOPED_TRACE(k.nazev);
        k.akce();
        // The primary button may be absent, so the message looks before it reads the title.
        EXPECT_EQ(m.paticka(), k.paticka)
            << "step " << cislo(m.krok()) << ": "
            << (m.paticka().hlavni ? m.paticka().hlavni->titulek.toStdString()
                                   : std::string("no primary button"));
    }
    // The whole walk asked for the microphone once and for the computer's sound not at all, as
    // that was allowed from the start.
    EXPECT_EQ(n.opravneni->dotazy, QList<PruvodceOpravneni>{mikrofon});
    EXPECT_EQ(m.stavKroku(PruvodceKrok::mikrofon), PruvodceStavKroku::preskoceno);
    EXPECT_EQ(m.stavKroku(PruvodceKrok::zkusebniNahravka), PruvodceStavKroku::preskoceno);
}

// Opening the settings grants nothing; the model only notes that it waits for them. The button
// changes at the next refresh that finds the permission, which also ends the waiting and starts
// the metering.
TEST_F(PruvodceModelPaticka, MicrophoneAllowedInTheSettingsTurnsTheButtonIntoGoingOn) {
    n.opravneni->stavy.insert(PruvodceOpravneni::mikrofon, PruvodcePovoleni::zamitnuto);
    PruvodceModel& m = otevri(PruvodceKrok::mikrofon);
    m.proved(m.paticka().hlavni->akce);
    EXPECT_EQ(n.opravneni->otevrenaNastaveni, QList{PruvodceOpravneni::mikrofon});
    EXPECT_TRUE(m.cekaNaNastaveni().contains(PruvodceOpravneni::mikrofon));

    n.opravneni->stavy.insert(PruvodceOpravneni::mikrofon, PruvodcePovoleni::povoleno);
    m.obnovPovoleni();
    EXPECT_EQ(m.paticka().hlavni, pokracovat);
    EXPECT_TRUE(m.cekaNaNastaveni().isEmpty());
    EXPECT_TRUE(n.opravneni->meri);
    n.opravneni->mereni(0.7);
    EXPECT_EQ(m.urovne().posledniJa(), 0.7);

    // Metering belongs to the microphone step and must stop when the step is left.
    m.pokracovat();
    EXPECT_FALSE(n.opravneni->meri);
}

// The substitute holds its answer back until odpovez. Until then a refresh must not replace the
// waiting state with what the service reports, or the disabled button would become usable and a
// second request could be sent.
TEST_F(PruvodceModelPaticka, ARequestInFlightIsNotOverwrittenByARefresh) {
    n.opravneni->odlozitOdpoved = true;
    PruvodceModel& m = otevri(PruvodceKrok::mikrofon);
    m.proved(m.paticka().hlavni->akce);
    EXPECT_EQ(m.paticka().hlavni,
              tlacitko("Čekám na povolení", Akce::pozadat(PruvodceOpravneni::mikrofon),
                       Styl::hlavni, false));
    m.obnovPovoleni();
    EXPECT_EQ(m.mikrofon(), PruvodcePovoleni::ceka);
    n.opravneni->odpovez();
    EXPECT_EQ(m.mikrofon(), PruvodcePovoleni::povoleno);
    EXPECT_TRUE(n.opravneni->meri);
}

TEST_F(PruvodceModelPaticka, SoundCheck) {
    n.opravneni->stavy = {{PruvodceOpravneni::mikrofon, PruvodcePovoleni::povoleno},
                          {PruvodceOpravneni::zvukSystemu, PruvodcePovoleni::povoleno}};
    // Results are held back, so the test can look at the footer while a check runs and choose how
    // it ends.
    n.opravneni->odlozitVysledek = true;
    PruvodceModel& m = otevri(PruvodceKrok::zvukOstatnich);
    EXPECT_EQ(n.opravneni->pocetKontrol, 0) << "opening on the step starts no check";
    EXPECT_EQ(m.paticka().hlavni, tlacitko("Zkontrolovat", Akce::prosta(Druh::zkontrolovatZnovu)));
    EXPECT_TRUE(m.paticka().preskocit);

    m.proved(m.paticka().hlavni->akce);
    EXPECT_EQ(m.paticka().hlavni,
              tlacitko("Kontroluji", Akce::prosta(Druh::zkontrolovatZnovu), Styl::hlavni, false));
    n.opravneni->prerusKontrolu();
    EXPECT_EQ(m.kontrola(), PruvodceKontrolaTicha::neprobehla) << "a cancelled check is no silence";
    EXPECT_TRUE(ohlasy.isEmpty());

    m.proved(Akce::prosta(Druh::zkontrolovatZnovu));
    // False means the tone was not heard. Unlike the interrupted check, this one is a result: it
    // is announced and leads to the settings.
    n.opravneni->dokonciKontrolu(false);
    EXPECT_EQ(m.paticka().hlavni, tlacitko("Otevřít Nastavení",
                                           Akce::otevritNastaveni(PruvodceOpravneni::zvukSystemu)));
    EXPECT_TRUE(m.paticka().preskocit);
    EXPECT_EQ(ohlasy, QStringList{QStringLiteral("Stopa Ostatní tón neslyšela")});

    // Back from the settings the check runs again, once.
    m.proved(m.paticka().hlavni->akce);
    m.obnovPovoleni();
    m.obnovPovoleni();
    // Three checks: the interrupted one, the silent one, and the one started by the first refresh
    // after the settings. The second refresh adds none.
    EXPECT_EQ(n.opravneni->pocetKontrol, 3);
    n.opravneni->dokonciKontrolu(true);
    EXPECT_EQ(m.kontrola(), PruvodceKontrolaTicha::zvukDorazil);
    EXPECT_EQ(m.paticka().hlavni, pokracovat);
    EXPECT_EQ(ohlasy.last(), QStringLiteral("Zvuk dorazil"));

    // Going back during a check cancels it without marking the step silent.
    m.proved(Akce::prosta(Druh::zkontrolovatZnovu));
    // The earlier success does not come back: starting a new check gave it up, so cancelling
    // leaves the step unchecked.
    m.zpet();
    EXPECT_EQ(m.kontrola(), PruvodceKontrolaTicha::neprobehla);
    EXPECT_FALSE(n.opravneni->hotovoKontroly);
}

// While the microphone is missing, the sound step offers it as the secondary button. Granting it
// turns the primary button into the check, which still waits to be pressed.
TEST_F(PruvodceModelPaticka, GrantingTheMicrophoneOnTheSoundStepStartsNoCheck) {
    n.opravneni->stavy.insert(PruvodceOpravneni::zvukSystemu, PruvodcePovoleni::povoleno);
    PruvodceModel& m = otevri(PruvodceKrok::zvukOstatnich);
    EXPECT_EQ(m.paticka().vedlejsi->akce, Akce::pozadat(PruvodceOpravneni::mikrofon));
    EXPECT_FALSE(m.paticka().preskocit);
    m.proved(m.paticka().vedlejsi->akce);
    EXPECT_EQ(m.mikrofon(), PruvodcePovoleni::povoleno);
    EXPECT_EQ(n.opravneni->pocetKontrol, 0);
    EXPECT_EQ(m.paticka().hlavni->titulek, QStringLiteral("Zkontrolovat"));
}

TEST_F(PruvodceModelPaticka, BackIsRefusedOnTheFirstAndLastStepAndDuringTranscription) {
    for (const PruvodceKrok k : {PruvodceKrok::vitej, PruvodceKrok::hotovo}) {
        PruvodceModel& m = otevri(k);
        m.zpet();
        EXPECT_EQ(m.krok(), k);
    }
    PruvodceModel& m = otevri(PruvodceKrok::zkusebniNahravka);
    m.proved(Akce::prosta(Druh::nahrat));
    // No further event is sent by the recording, so the model stays in transcription while going
    // back is tried.
    m.proved(Akce::prosta(Druh::zastavitAPrepsat));
    EXPECT_FALSE(m.paticka().zpetPovoleno);
    m.zpet();
    EXPECT_EQ(m.krok(), PruvodceKrok::zkusebniNahravka);
}

TEST_F(PruvodceModelPaticka, ProjectsAreCreatedOnceWhenGoingOn) {
    n.nastaveni->projekty = {QStringLiteral("Účetnictví")};
    PruvodceModel& m = otevri(PruvodceKrok::projekty);
    // Of the five fields three become projects. "ucetnictvi" matches the existing "Účetnictví"
    // despite its case and missing accents, and the empty field is passed over, so the list ends
    // with 1 + 3 = 4 names.
    m.nastavProjektyPole({QStringLiteral("Web"), QStringLiteral("ucetnictvi"),
                          QStringLiteral("Nábor"), QStringLiteral("Klient"), QString()});
    m.proved(Akce::prosta(Druh::pokracovat));
    EXPECT_EQ(n.nastaveni->projekty,
              QStringList({QStringLiteral("Účetnictví"), QStringLiteral("Web"),
                           QStringLiteral("Nábor"), QStringLiteral("Klient")}));
    // Passing the step again must not create the same projects twice.
    m.zpet();
    m.proved(Akce::prosta(Druh::pokracovat));
    EXPECT_EQ(n.nastaveni->projekty.size(), 4);
    EXPECT_EQ(m.krok(), PruvodceKrok::zkusebniNahravka);
}

// A list that cannot be saved keeps the step and what was typed, with the
// reason; the next try that succeeds goes on and empties the fields.
TEST_F(PruvodceModelPaticka, ProjectsThatCannotBeSavedKeepTheStepAndTheNames) {
    PruvodceModel& m = otevri(PruvodceKrok::projekty);
    const QStringList napsano{QStringLiteral("Web"), QString(), QString(), QString(), QString()};
    m.nastavProjektyPole(napsano);
    n.nastaveni->chybaZalozeni = QStringLiteral("Disk je plný.");
    m.proved(Akce::prosta(Druh::pokracovat));
    EXPECT_EQ(m.krok(), PruvodceKrok::projekty);
    EXPECT_EQ(m.projektyPole(), napsano);
    EXPECT_EQ(m.chybaProjektu(), QStringLiteral("Disk je plný."));
    EXPECT_TRUE(n.nastaveni->projekty.isEmpty());

    n.nastaveni->chybaZalozeni.reset();
    m.proved(Akce::prosta(Druh::pokracovat));
    EXPECT_EQ(m.krok(), PruvodceKrok::zkusebniNahravka);
    EXPECT_EQ(n.nastaveni->projekty, QStringList{QStringLiteral("Web")});
    EXPECT_EQ(m.chybaProjektu(), std::nullopt);
    // The parentheses build a list of pocetPoli empty strings, so the fields are emptied but their
    // number stays.
    EXPECT_EQ(m.projektyPole(), QStringList(PruvodceProjekty::pocetPoli));
}

// Both moves are jumps, so the marks come from what each step achieved and not from how it was
// left. The sound step counts as skipped because no check ran, the rules passed on the way as
// done, and the projects, reached but not finished, as waiting.
TEST_F(PruvodceModelPaticka, StepsMarkedAfterGoingBack) {
    n.opravneni->stavy.insert(PruvodceOpravneni::mikrofon, PruvodcePovoleni::povoleno);
    PruvodceModel& m = otevri();
    m.prejdi(PruvodceKrok::projekty);
    m.prejdi(PruvodceKrok::mikrofon);
    EXPECT_FALSE(m.dopredu());
    EXPECT_EQ(m.stavKroku(PruvodceKrok::mikrofon), PruvodceStavKroku::aktualni);
    EXPECT_EQ(m.stavKroku(PruvodceKrok::projekty), PruvodceStavKroku::ceka);
    EXPECT_EQ(m.stavKroku(PruvodceKrok::zvukOstatnich), PruvodceStavKroku::preskoceno);
    EXPECT_EQ(m.stavKroku(PruvodceKrok::pravidla), PruvodceStavKroku::hotovo);
    EXPECT_EQ(m.stavKroku(PruvodceKrok::vitej), PruvodceStavKroku::hotovo);
    EXPECT_EQ(m.chybejici(), QList{PruvodceKrok::zvukOstatnich});
}

using PruvodceModelStav = ModelPruvodceTestu;

TEST_F(PruvodceModelStav, FinishingStoresCompletionAndCallsTheWindowLast) {
    PruvodceModel& m = otevri(PruvodceKrok::hotovo);
    EXPECT_TRUE(m.volby().spoustetPoPrihlaseni) << "the first run proposes launching at login";
    // Without this flag a callback that was not called would go unnoticed, together with the
    // expectations inside it.
    bool zavolano = false;
    // These checks run inside the callback because launching at login and the completion must
    // already be stored when the window is told.
    m.onDokonceno = [&] {
        zavolano = true;
        EXPECT_EQ(n.spousteni->pocetNastaveni, 1);
        EXPECT_TRUE(n.spousteni->zap);
        EXPECT_TRUE(n.uloziste->dokonceno());
    };
    m.proved(m.paticka().hlavni->akce);
    EXPECT_TRUE(zavolano);
    const auto& u = static_cast<const UlozistePruvodceKV&>(*n.uloziste);
    EXPECT_EQ(u.hodnota(PolozkyNastaveni::pruvodce::dokoncen), true);
    EXPECT_EQ(u.hodnota(PolozkyNastaveni::pruvodce::verze), PruvodceOkno::verze);
    // Finishing removes the remembered step, which is why the model built below starts at the
    // welcome again.
    EXPECT_FALSE(u.hodnota(PolozkyNastaveni::pruvodce::posledniKrok).isValid());
    EXPECT_EQ(u.hodnota(PolozkyNastaveni::rezim), QStringLiteral("zeptat"));
    EXPECT_FALSE(PruvodceModel::maSeUkazat(*n.uloziste));

    PruvodceModel znovu(n.sluzby);
    EXPECT_EQ(znovu.krok(), PruvodceKrok::vitej);
}

TEST_F(PruvodceModelStav, ClosedInTheMiddleItResumesThere) {
    PruvodceModel& m = otevri();
    // Four moves from the welcome pass the microphone, the sound and the rules and end at the
    // naming. The rules are left without the responsibility being confirmed: that condition
    // disables the footer button, not pokracovat itself.
    for (int i = 0; i < 4; ++i) {
        m.pokracovat();
    }
    m.ukonci();
    // The first model is gone before the second is built, so the position can only come from the
    // store.
    model.reset();
    PruvodceModel znovu(n.sluzby);
    EXPECT_EQ(znovu.krok(), PruvodceKrok::pojmenovani);
    EXPECT_EQ(znovu.nejdale(), PruvodceKrok::pojmenovani);
    EXPECT_TRUE(PruvodceModel::maSeUkazat(*n.uloziste));
}

TEST_F(PruvodceModelStav, LaunchAtLoginProposed) {
    struct Pripad {
        const char* nazev;
        bool systemZapnuto;
        bool dokoncen;
        bool ocekavano;
    };
    // Launching is proposed when the system has it on or the guide was not finished yet. In the
    // second row neither holds, so a user who switched it off is not overruled.
    for (const Pripad& p : std::vector<Pripad>{{"first run", false, false, true},
                                               {"switched off after finishing", false, true, false},
                                               {"the system has it on", true, true, true}}) {
        SCOPED_TRACE(p.nazev);
        auto s = nahradniSluzby();
        s.spousteni->zap = p.systemZapnuto;
        if (p.dokoncen) {
            s.uloziste->oznacDokonceno(1);
        }
        EXPECT_EQ(PruvodceModel(s.sluzby).volby().spoustetPoPrihlaseni, p.ocekavano);
    }
}

TEST_F(PruvodceModelStav, ChoicesAreSavedAsTheyChangeAndAReloadSavesNothing) {
    PruvodceModel& m = otevri(PruvodceKrok::pravidla);
    VolbyPruvodce v = m.volby();
    v.rezim = RezimDetekce::odpocet;
    m.nastavVolby(v);
    EXPECT_EQ(n.uloziste->nactiVolby().rezim, RezimDetekce::odpocet);

    // Changed in the settings window meanwhile.
    n.uloziste->uloz(VolbyPruvodce{.rezim = RezimDetekce::vypnuto});
    int zapisu = 0;
    // This store reads through the real one but only counts writes, so the second model sees each
    // outside change while its own saves become visible as a number.
    auto sledovane = std::make_shared<UlozistePruvodceKV>(
        [&](const QString& k) { return static_cast<UlozistePruvodceKV&>(*n.uloziste).cteni()(k); },
        [&](const QString&, const QVariant&) { ++zapisu; });
    auto s = n.sluzby;
    s.uloziste = sledovane;
    PruvodceModel druhy(s);
    // Cleared again after the model is built, so that only writes made by the reload count.
    zapisu = 0;
    // Written straight to the real store, past both the model and the counter. A reload that saved
    // what it had just read would raise the count.
    n.uloziste->uloz(VolbyPruvodce{.rezim = RezimDetekce::automaticky});
    druhy.obnovVolby();
    EXPECT_EQ(druhy.volby().rezim, RezimDetekce::automaticky);
    EXPECT_EQ(zapisu, 0);
}

TEST_F(PruvodceModelStav, TheCopiedHintLastsItsTimeOnTheClock) {
    test::TestovaciHodiny hodiny;
    QStringList schranka;
    // Set before otevri so that the model is built with it.
    n.sluzby.schranka = [&](const QString& t) { schranka.append(t); };
    PruvodceModel& m = otevri(PruvodceKrok::pravidla);
    m.kopiruj(QStringLiteral("první"));
    hodiny.posun(1.0);
    m.kopiruj(QStringLiteral("druhá"));
    // Now 2.0 s have passed since the first copy and 1.0 s since the second. The first hint's time
    // is over, and its expiry must not clear the newer hint.
    hodiny.posun(1.0);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(m.zkopirovano(), QStringLiteral("druhá")) << "a newer copy keeps its own hint";
    // The second hint is now 1.7 s old and must go; at 1.0 s it was still shown.
    hodiny.posun(0.7);
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return !m.zkopirovano(); }));
    EXPECT_EQ(schranka, QStringList({QStringLiteral("první"), QStringLiteral("druhá")}));
    EXPECT_EQ(ohlasy, QStringList({QStringLiteral("Zkopírováno"), QStringLiteral("Zkopírováno")}));
}

TEST_F(PruvodceModelStav, DoneStepRows) {
    PruvodceModel& m = otevri(PruvodceKrok::hotovo);
    EXPECT_EQ(m.oznameni(), PruvodcePovoleni::nezjisteno);
    m.povolOznameni();
    EXPECT_EQ(m.oznameni(), PruvodcePovoleni::povoleno);

    n.nastaveni->odpovedKaret.insert(QStringLiteral("chromium"),
                                     PruvodceProhlizec::Stav::zamitnuto);
    EXPECT_TRUE(m.cteniKaretZbyva());
    m.povolCteniKaret();
    EXPECT_TRUE(m.cteniKaretZamitnuto());
    // After a refusal the same call no longer asks but opens the automation settings, so two calls
    // give one question and one opening.
    m.povolCteniKaret();
    EXPECT_EQ(n.nastaveni->dotazuNaKarty, 1);
    EXPECT_EQ(n.nastaveni->otevrenaNastaveniAutomatizace, 1);

    m.zmenSlozku();
    EXPECT_EQ(m.popisSlozky(), QStringLiteral("Dokumenty › Schůzky"));
    // With the folder fixed the model must not reach the service at all, so the count stays at the
    // one earlier change.
    n.nastaveni->jdeZmenit = false;
    m.zmenSlozku();
    EXPECT_EQ(n.nastaveni->zmenSlozky, 1);
}

TEST_F(PruvodceModelStav, ABundleOfTheFourRequiredServicesOffersNothingAndIsReady) {
    // Only the first four members are given and the others stay empty. The model must do without
    // them: no model service counts as ready, no folder or notification state gives nullopt, and
    // copying still shows its hint without a clipboard.
    const PruvodceSluzby s{n.opravneni, n.nahravka, n.spousteni, n.uloziste};
    PruvodceModel m(s, PruvodceKrok::hotovo);
    m.zacni();
    EXPECT_TRUE(m.stavModelu().pripraven());
    EXPECT_EQ(m.popisSlozky(), std::nullopt);
    EXPECT_EQ(m.oznameni(), std::nullopt);
    EXPECT_TRUE(m.prohlizece().isEmpty());
    m.kopiruj(QStringLiteral("bez schránky"));
    EXPECT_EQ(m.zkopirovano(), QStringLiteral("bez schránky"));
}

// The model takes over a state set before it was opened and then follows changes the service
// reports, here from waiting to downloading with the same 0 of 100.
TEST_F(PruvodceModelStav, ModelStateFollowsTheSubscription) {
    n.model->nastavStav(PruvodceStavModelu::ceka(0, 100));
    PruvodceModel& m = otevri(PruvodceKrok::zkusebniNahravka);
    EXPECT_EQ(m.stavModelu(), PruvodceStavModelu::ceka(0, 100));
    m.pokracovatVeStahovaniModelu();
    EXPECT_EQ(m.stavModelu(), PruvodceStavModelu::stahuje(0, 100));
    // The subscription has to end with the model. The change that follows has no expectation of
    // its own; a callback left behind would run into a destroyed object.
    model.reset();
    n.model->nastavStav(PruvodceStavModelu::hotov());
}

}  // namespace
}  // namespace kvelo
