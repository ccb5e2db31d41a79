/*
 * Drives the substitute services in their simulated mode, where answers, sound levels and download
 * progress arrive over time instead of at once. The tests own the clock: they move it by one
 * period, let the event loop run until a counter shows the effect, and only then move it again.
 * Going step by step pins down the exact tick at which a sound check, a recording or a download
 * changes state. Announcements made along the way are collected by the fixture and compared at the
 * end.
 */
#include "Cekani.h"
#include "ModelPruvodceTestu.h"
#include "TestovaciHodiny.h"
#include "pruvodce/NahradniSluzby.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvelo {
namespace {

using test::NahradniPruvodce;
using test::TestovaciHodiny;

// Moves the clock by one period and waits until the timer it drives has
// done its work, which `citac` counts.
bool tikni(TestovaciHodiny& hodiny, double perioda, const std::function<double()>& citac) {
    // Read before the clock moves, so the change cannot slip in unnoticed. A false result means
    // the wait ended with the counter unchanged.
    const double pred = citac();
    hodiny.posun(perioda);
    return test::dockejSUdalostmi([&] { return citac() != pred; });
}

TEST(PruvodceUkazka, SpeechLevelsAndTheToneHistory) {
    EXPECT_TRUE(test::PruvodceUkazka::rec(0, 1.3).isEmpty());
    const QList<double> rec = test::PruvodceUkazka::rec(500, 4.1);
    EXPECT_TRUE(std::all_of(rec.begin(), rec.end(), [](double u) { return u >= 0.06 && u <= 1; }));
    EXPECT_GT(*std::max_element(rec.begin(), rec.end()), 0.5);
    const QList<double>& ton = test::PruvodceUkazka::ton();
    ASSERT_EQ(ton.size(), PruvodceUrovne::delkaHistorie);
    for (int i = 0; i < ton.size(); ++i) {
        // Compares two truths, so it checks both directions: entries 56 to 87, 32 of them, must
        // differ from the quiet level 0.04, and the rest must equal it exactly.
        EXPECT_EQ(ton[i] == 0.04, i < 56 || i > 87) << i;
    }
}

class NahradniSluzbySimulace : public ::testing::Test {
protected:
    TestovaciHodiny hodiny;
    test::SberOhlasu sber;
    // Has to stay below sber, because members are initialized in declaration order and this one
    // refers into it.
    QStringList& ohlasy = sber.ohlasy;
};

TEST_F(NahradniSluzbySimulace, TheSoundCheckHearsItsToneAfterTwoAndAHalfSeconds) {
    NahradniPruvodce n = test::nahradniSluzby(
        PruvodcePovoleni::povoleno, PruvodcePovoleni::povoleno, PruvodceStavModelu::hotov(), true);
    PruvodceModel m(n.sluzby, PruvodceKrok::zvukOstatnich);
    m.zacni();
    int urovni = 0;
    QObject::connect(&m.urovne(), &PruvodceUrovne::zmena, [&] { ++urovni; });
    m.proved(m.paticka().hlavni->akce);
    ASSERT_EQ(n.opravneni->pocetKontrol, 1);
    ASSERT_TRUE(n.opravneni->kontrolaBezi);
    ASSERT_EQ(m.kontrola(), PruvodceKontrolaTicha::probiha);
    double nejvyssi = 0;
    // 50 ticks of 0.05 s make 2.5 s. The check must still be running after tick 49, at 2.45 s, and
    // be over at tick 50, so finishing early fails as well as finishing late.
    for (int i = 1; i <= 50; ++i) {
        ASSERT_TRUE(tikni(hodiny, 0.05, [&] { return urovni; })) << i;
        nejvyssi = std::max(nejvyssi, m.urovne().posledniOstatni());
        EXPECT_EQ(m.kontrola() == PruvodceKontrolaTicha::probiha, i < 50) << i;
    }
    EXPECT_EQ(m.kontrola(), PruvodceKontrolaTicha::zvukDorazil);
    EXPECT_GT(nejvyssi, 0.3);
    EXPECT_EQ(ohlasy, QStringList{QStringLiteral("Zvuk dorazil")});
}

TEST_F(NahradniSluzbySimulace, ASimulatedTestMeetingProvesBothTracks) {
    NahradniPruvodce n = test::nahradniSluzby(
        PruvodcePovoleni::povoleno, PruvodcePovoleni::povoleno, PruvodceStavModelu::hotov(), true);
    PruvodceModel m(n.sluzby, PruvodceKrok::zkusebniNahravka);
    m.zacni();
    m.proved(m.paticka().hlavni->akce);
    // 240 ticks of 0.05 s add up to 12 s. The total is compared exactly below, so the model's time
    // may not show any rounding residue.
    for (int i = 1; i <= 240; ++i) {
        ASSERT_TRUE(tikni(hodiny, 0.05, [&] { return m.urovne().cas(); })) << i;
    }
    EXPECT_EQ(m.urovne().cas(), 12.0);
    // The footer is asked again because its main action follows the phase: the first one started
    // the recording, this one ends it and starts the transcript.
    m.proved(m.paticka().hlavni->akce);
    EXPECT_EQ(m.faze(), PruvodceFazeNahravky::prepisuje(std::nullopt));
    int udalosti = 0;
    QObject::connect(&m, &PruvodceModel::zmena, [&] { ++udalosti; });
    // The number of steps is left open. A step that brings no change notice fails the assertion,
    // which also keeps the loop from running forever.
    while (m.faze().druh == PruvodceFazeNahravky::Druh::prepisuje) {
        ASSERT_TRUE(tikni(hodiny, 0.1, [&] { return udalosti; }));
    }
    EXPECT_EQ(m.faze().druh, PruvodceFazeNahravky::Druh::hotovo);
    EXPECT_TRUE(m.nalezy().isEmpty());
    EXPECT_EQ(m.overeno(), (ZkusebniSchuzka::Overeno{true, true}));
    EXPECT_EQ(m.vysledek()->idPrepisu, QStringLiteral("ukazka"));
    EXPECT_EQ(ohlasy.value(0), QStringLiteral("Přepisuji"));
    EXPECT_EQ(ohlasy.value(1), QStringLiteral("Tvůj první přepis je hotový. Obě stopy jsou v "
                                              "pořádku: slyším tebe i druhou stranu."));
}

TEST_F(NahradniSluzbySimulace, ADownloadFinishesAfterSixtySteps) {
    test::NahradniModelPrepisu model(PruvodceStavModelu::stahuje(0, 600), true);
    QList<PruvodceStavModelu> stavy;
    const auto odber = model.sleduj([&](const PruvodceStavModelu& s) { stavy.append(s); });
    // Each step adds a sixtieth of the total, 600 / 60 = 10. The first state collected is
    // therefore 10 of 600, which also shows that subscribing does not report the starting state.
    for (int i = 1; i <= 60; ++i) {
        ASSERT_TRUE(tikni(hodiny, 0.25, [&] { return double(stavy.size()); })) << i;
    }
    EXPECT_EQ(stavy.value(0), PruvodceStavModelu::stahuje(10, 600));
    EXPECT_EQ(stavy.last(), PruvodceStavModelu::hotov());

    test::NahradniModelPrepisu ceka(PruvodceStavModelu::ceka(0, 600), true);
    // Nothing is expected to change here, so tikni would only time out. One second covers four
    // download periods, and events get up to 20 ms to deliver a wrong change.
    hodiny.posun(1);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ceka.stav(), PruvodceStavModelu::ceka(0, 600));
}

TEST_F(NahradniSluzbySimulace, AnAnswerArrivesLaterAndEvenWithoutTheSubstitute) {
    std::optional<PruvodcePovoleni> odpoved;
    auto opravneni = std::make_shared<test::NahradniOpravneni>(PruvodcePovoleni::nezjisteno,
                                                               PruvodcePovoleni::nezjisteno, true);
    opravneni->pozadej(PruvodceOpravneni::mikrofon, [&](PruvodcePovoleni p) { odpoved = p; });
    EXPECT_EQ(odpoved, std::nullopt);
    EXPECT_TRUE(tikni(hodiny, 0.9, [&] { return odpoved.has_value(); }));
    EXPECT_EQ(opravneni->stav(PruvodceOpravneni::mikrofon), PruvodcePovoleni::povoleno);

    // The counter below is has_value(). Left filled, it would read 1 before and after, and tikni
    // would see no change.
    odpoved.reset();
    opravneni->pozadej(PruvodceOpravneni::zvukSystemu, [&](PruvodcePovoleni p) { odpoved = p; });
    // Drops the test's own reference while the request is still pending. The callback must arrive
    // all the same, so only the answer is checked afterwards, not the object's state.
    opravneni.reset();
    EXPECT_TRUE(tikni(hodiny, 0.9, [&] { return odpoved.has_value(); }));
    EXPECT_EQ(odpoved, PruvodcePovoleni::povoleno);
}

}  // namespace
}  // namespace kvelo
