/*
 * Tests the substitutes that stand in for the wizard's services: their sample data, their
 * simulated runs and their immediate answers. In the simulated tests a clock moved by hand drives
 * the timers, and after every period the test waits until the timer's effect can be seen, so the
 * number of ticks is exact and no real time has to pass. Some of these tests drive a whole wizard
 * model over the substitutes, others call a substitute directly. Without simulation the answers
 * come inside the call itself.
 */
#include "Cekani.h"
#include "ModelPruvodceTestu.h"
#include "TestovaciHodiny.h"
#include "nahrady/PruvodceNahradniSluzby.h"
#include "nahrady/PruvodceUkazka.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvelo {
namespace {

using test::TestovaciHodiny;

// Moves the clock by one period and waits until the timer it drives has
// done its work, which `citac` counts.
bool tikni(TestovaciHodiny& hodiny, double perioda, const std::function<double()>& citac) {
    const double pred = citac();
    hodiny.posun(perioda);
    // Any change of the counter ends the wait, so `citac` has to return something that differs
    // after every tick. False means that the time for waiting ran out.
    return test::dockejSUdalostmi([&] { return citac() != pred; });
}

TEST(PruvodceUkazka, SpeechLevelsAndTheToneHistory) {
    EXPECT_TRUE(PruvodceUkazka::rec(0, 1.3).isEmpty());
    const QList<double> rec = PruvodceUkazka::rec(500, 4.1);
    EXPECT_TRUE(std::all_of(rec.begin(), rec.end(), [](double u) { return u >= 0.06 && u <= 1; }));
    EXPECT_GT(*std::max_element(rec.begin(), rec.end()), 0.5);
    const QList<double>& ton = PruvodceUkazka::ton();
    ASSERT_EQ(ton.size(), PruvodceUrovne::delkaHistorie);
    for (int i = 0; i < ton.size(); ++i) {
        // Compares two truths, so it fails both ways: the quiet level 0.04 has to fill everything
        // outside positions 56 to 87, and none of those 32 positions may hold it.
        EXPECT_EQ(ton[i] == 0.04, i < 56 || i > 87) << i;
    }
}

class NahradniSluzbySimulace : public ::testing::Test {
protected:
    // Present before a test creates its substitutes, so their timers run by this clock from the
    // start.
    TestovaciHodiny hodiny;
    test::SberOhlasu sber;
    QStringList& ohlasy = sber.ohlasy;
};

// Fifty ticks of 0.05 s make the 2.5 s of the name.
TEST_F(NahradniSluzbySimulace, TheSoundCheckHearsItsToneAfterTwoAndAHalfSeconds) {
    NahradniPruvodce n = nahradniSluzby(PruvodcePovoleni::povoleno, PruvodcePovoleni::povoleno,
                                        PruvodceStavModelu::hotov(), true);
    PruvodceModel m(n.sluzby, PruvodceKrok::zvukOstatnich);
    m.zacni();
    int urovni = 0;
    QObject::connect(&m.urovne(), &PruvodceUrovne::zmena, [&] { ++urovni; });
    // The main button of the footer starts the check, the same way a user would.
    m.proved(m.paticka().hlavni->akce);
    ASSERT_EQ(n.opravneni->pocetKontrol, 1);
    ASSERT_TRUE(n.opravneni->kontrolaBezi);
    ASSERT_EQ(m.kontrola(), PruvodceKontrolaTicha::probiha);
    double nejvyssi = 0;
    for (int i = 1; i <= 50; ++i) {
        ASSERT_TRUE(tikni(hodiny, 0.05, [&] { return urovni; })) << i;
        nejvyssi = std::max(nejvyssi, m.urovne().posledniOstatni());
        // The check has to run through tick 49 and end with tick 50, neither sooner nor later.
        EXPECT_EQ(m.kontrola() == PruvodceKontrolaTicha::probiha, i < 50) << i;
    }
    EXPECT_EQ(m.kontrola(), PruvodceKontrolaTicha::zvukDorazil);
    // A result alone would not show that the tone was drawn; the level of the other side has to
    // have risen during the check too.
    EXPECT_GT(nejvyssi, 0.3);
    EXPECT_EQ(ohlasy, QStringList{QStringLiteral("Zvuk dorazil")});
}

TEST_F(NahradniSluzbySimulace, ASimulatedTestMeetingProvesBothTracks) {
    NahradniPruvodce n = nahradniSluzby(PruvodcePovoleni::povoleno, PruvodcePovoleni::povoleno,
                                        PruvodceStavModelu::hotov(), true);
    PruvodceModel m(n.sluzby, PruvodceKrok::zkusebniNahravka);
    m.zacni();
    m.proved(m.paticka().hlavni->akce);
    // Each tick moves the recorded time, which is what the wait looks at; 240 ticks of 0.05 s give
    // 12 s.
    for (int i = 1; i <= 240; ++i) {
        ASSERT_TRUE(tikni(hodiny, 0.05, [&] { return m.urovne().cas(); })) << i;
    }
    // Compared exactly, so there is no room for a rounding error gathered over 240 steps.
    EXPECT_EQ(m.urovne().cas(), 12.0);
    // While recording, the same main button stops the meeting. The transcription starts without an
    // estimate.
    m.proved(m.paticka().hlavni->akce);
    EXPECT_EQ(m.faze(), PruvodceFazeNahravky::prepisuje(std::nullopt));
    int udalosti = 0;
    QObject::connect(&m, &PruvodceModel::zmena, [&] { ++udalosti; });
    // The count of steps is left open here. A tick that changes nothing fails the assertion, so
    // the loop cannot run for ever.
    while (m.faze().druh == PruvodceFazeNahravky::Druh::prepisuje) {
        ASSERT_TRUE(tikni(hodiny, 0.1, [&] { return udalosti; }));
    }
    EXPECT_EQ(m.faze().druh, PruvodceFazeNahravky::Druh::hotovo);
    EXPECT_TRUE(m.nalezy().isEmpty());
    EXPECT_EQ(m.overeno(), (ZkusebniSchuzka::Overeno{true, true}));
    EXPECT_EQ(m.vysledek()->idPrepisu, QStringLiteral("ukazka"));
    // `value` gives an empty string when an announcement is missing, so the test fails on the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(ohlasy.value(0), QStringLiteral("Přepisuji"));
    EXPECT_EQ(ohlasy.value(1), QStringLiteral("Tvůj první přepis je hotový. Obě stopy jsou v\u00A0"
                                              "pořádku: slyším tebe i\u00A0druhou stranu."));
}

// After the stop: at once a transcription without an estimate, then every
// 0.1 s a step of 0.07 up to 0.98, and the sample result on the 15th tick,
// 1.5 s after the stop, stamped with that moment. Nothing comes after it.
TEST_F(NahradniSluzbySimulace,
       TheTranscriptionReportsItsStepsAndFinishesOneAndAHalfSecondsAfterTheStop) {
    NahradniZkusebniNahravka n(true);
    QList<UdalostZkusebniNahravky> udalosti;
    n.zacni([&](const UdalostZkusebniNahravky& u) { udalosti.append(u); });
    n.zastavAPrepis();
    // Checked before the clock moves, so this first event has to come from the stop itself and not
    // from a timer.
    ASSERT_EQ(udalosti,
              QList<UdalostZkusebniNahravky>{{UdalostZkusebniNahravky::Prepisuje{std::nullopt}}});
    // The clock stands still between ticks, so fifteen steps of 0.1 s lead to exactly 1500 ms
    // after this moment, the time the result must bear.
    const QDateTime zastaveno = Hodiny::ted();
    for (int i = 1; i <= 15; ++i) {
        ASSERT_TRUE(tikni(hodiny, 0.1, [&] { return double(udalosti.size()); })) << i;
        if (i < 15) {
            const auto* p = std::get_if<UdalostZkusebniNahravky::Prepisuje>(&udalosti.last().druh);
            ASSERT_TRUE(p && p->postup) << i;
            // On tick 14 this is 0.07 × 14 = 0.98, the last step before the result. The tolerance
            // allows for steps added up in floating point.
            EXPECT_NEAR(*p->postup, 0.07 * i, 1e-9) << i;
        }
    }
    // One event at the stop, fourteen steps and one result.
    ASSERT_EQ(udalosti.size(), 16);
    const auto* hotovo = std::get_if<UdalostZkusebniNahravky::Hotovo>(&udalosti.last().druh);
    ASSERT_TRUE(hotovo);
    EXPECT_EQ(hotovo->vysledek, PruvodceUkazka::vysledek(zastaveno.addMSecs(1500)));
    // Five more periods pass, enough for a timer that was left running to add events.
    hodiny.posun(0.5);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(udalosti.size(), 16);
}

// Without simulation every answer comes before the call returns and every
// request is on record; hooks with nothing to act on do nothing.
TEST(NahradniSluzby, WithoutSimulationTheyAnswerAtOnceAndRecordEveryRequest) {
    NahradniOpravneni o(PruvodcePovoleni::zamitnuto);
    std::optional<PruvodcePovoleni> odpoved;
    o.pozadej(PruvodceOpravneni::mikrofon, [&](PruvodcePovoleni p) { odpoved = p; });
    EXPECT_EQ(odpoved, PruvodcePovoleni::zamitnuto);
    EXPECT_EQ(o.dotazy, QList{PruvodceOpravneni::mikrofon});

    int urovni = 0;
    QList<std::optional<bool>> vysledky;
    o.kontrolaSlysi = false;
    o.zkontrolujTicho([&](double) { ++urovni; },
                      [&](std::optional<bool> s) { vysledky.append(s); });
    EXPECT_EQ(vysledky, (QList<std::optional<bool>>{false}));
    // No check is running any more, so the interruption must not add a second result for the
    // finished one.
    o.prerusKontrolu();
    // Holds the answer back until `dokonciKontrolu` gives it. The first of the two calls below
    // delivers true; the second finds nothing waiting, so its false never shows up in the list.
    o.odlozitVysledek = true;
    o.zkontrolujTicho([&](double) { ++urovni; },
                      [&](std::optional<bool> s) { vysledky.append(s); });
    o.dokonciKontrolu(true);
    o.dokonciKontrolu(false);
    EXPECT_EQ(vysledky, (QList<std::optional<bool>>{false, true}));
    EXPECT_EQ(urovni, 0);
    EXPECT_EQ(o.pocetKontrol, 2);

    // Continuing makes sense only for a download that waits. A finished or running one keeps its
    // state, yet the request is still counted.
    for (const PruvodceStavModelu& stav :
         {PruvodceStavModelu::hotov(), PruvodceStavModelu::stahuje(5, 10)}) {
        NahradniModelPrepisu model(stav);
        model.pokracovat();
        EXPECT_EQ(model.stav(), stav);
        EXPECT_EQ(model.pocetPokracovani, 1);
    }
    NahradniModelPrepisu ceka(PruvodceStavModelu::ceka(5, 10));
    ceka.pokracovat();
    // The waiting download starts from where it stood, with 5 of 10 carried over.
    EXPECT_EQ(ceka.stav(), PruvodceStavModelu::stahuje(5, 10));

    NahradniZkusebniNahravka n;
    int udalosti = 0;
    // Sent before anybody listens, so it is lost. Of the three events only the one between `zacni`
    // and `zrus` arrives, which gives the count of 1.
    n.posli({UdalostZkusebniNahravky::Prepisuje{0.5}});
    n.zacni([&](const UdalostZkusebniNahravky&) { ++udalosti; });
    n.posli({UdalostZkusebniNahravky::Prepisuje{0.5}});
    n.zrus();
    n.posli({UdalostZkusebniNahravky::Prepisuje{0.6}});
    EXPECT_EQ(udalosti, 1);
    EXPECT_TRUE(n.zruseno);
    EXPECT_FALSE(n.bezi);
}

TEST_F(NahradniSluzbySimulace, ADownloadFinishesAfterSixtySteps) {
    // Sixty steps over 600 make 10 a step: the first report is 10 of 600 and the sixtieth is the
    // finished state in place of 600 of 600.
    NahradniModelPrepisu model(PruvodceStavModelu::stahuje(0, 600), true);
    QList<PruvodceStavModelu> stavy;
    const auto odber = model.sleduj([&](const PruvodceStavModelu& s) { stavy.append(s); });
    for (int i = 1; i <= 60; ++i) {
        ASSERT_TRUE(tikni(hodiny, 0.25, [&] { return double(stavy.size()); })) << i;
    }
    EXPECT_EQ(stavy.value(0), PruvodceStavModelu::stahuje(10, 600));
    EXPECT_EQ(stavy.last(), PruvodceStavModelu::hotov());

    // A download that waits must not start by itself even with simulation on, so four periods go
    // by and its state stays the same.
    NahradniModelPrepisu ceka(PruvodceStavModelu::ceka(0, 600), true);
    hodiny.posun(1);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ceka.stav(), PruvodceStavModelu::ceka(0, 600));
}

TEST_F(NahradniSluzbySimulace, AnAnswerArrivesLaterAndEvenWithoutTheSubstitute) {
    std::optional<PruvodcePovoleni> odpoved;
    auto opravneni = std::make_shared<NahradniOpravneni>(PruvodcePovoleni::nezjisteno,
                                                         PruvodcePovoleni::nezjisteno, true);
    opravneni->pozadej(PruvodceOpravneni::mikrofon, [&](PruvodcePovoleni p) { odpoved = p; });
    // With simulation the answer does not come inside the call; it takes 0.9 s on the test clock,
    // and the permission is then kept as granted.
    EXPECT_EQ(odpoved, std::nullopt);
    EXPECT_TRUE(tikni(hodiny, 0.9, [&] { return odpoved.has_value(); }));
    EXPECT_EQ(opravneni->stav(PruvodceOpravneni::mikrofon), PruvodcePovoleni::povoleno);

    odpoved.reset();
    opravneni->pozadej(PruvodceOpravneni::zvukSystemu, [&](PruvodcePovoleni p) { odpoved = p; });
    // The substitute is released while its answer is still due. The pending timer must therefore
    // not depend on the object, and the callback has to come all the same.
    opravneni.reset();
    EXPECT_TRUE(tikni(hodiny, 0.9, [&] { return odpoved.has_value(); }));
    EXPECT_EQ(odpoved, PruvodcePovoleni::povoleno);
}

}  // namespace
}  // namespace kvelo
