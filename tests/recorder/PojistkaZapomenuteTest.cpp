/*
 * Steps the guard against forgotten recordings through simulated time and checks when it asks,
 * stops, reminds or withdraws a question. The guard has no clock of its own: the tests pass it the
 * time in seconds and the two levels, and its state carries over from one run of steps to the
 * next, so consecutive runs on one object must follow each other in time. The remaining tests
 * cover the question texts with their deadlines and the fade-out after a call ends.
 */
#include "recorder/DotazNahravani.h"
#include "recorder/DoznivaniSchuzky.h"
#include "recorder/PojistkaZapomenute.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace kvelo {
namespace {

using P = PojistkaZapomenute;

// An outcome of the guard and the time of the step that returned it.
struct Udalost {
    double cas;
    P::Akce akce;
};

// Steps the guard ten times a second from `od` (inclusive) to `do_`
// (exclusive) with the levels given for each moment, and lists every outcome
// other than nothing. Times are whole tenths, counted in integers so that
// they land exactly on the rules' limits.
std::vector<Udalost> krokuj(P& p, double od, double do_,
                            const std::function<std::pair<float, float>(double)>& urovne,
                            bool hlidatDelku = true) {
    std::vector<Udalost> vysledek;
    for (long long d = std::llround(od * 10); d < std::llround(do_ * 10); ++d) {
        const double cas = static_cast<double>(d) / 10.0;
        const auto [mic, system] = urovne(cas);
        P::Akce a = p.krok(cas, mic, system, hlidatDelku);
        // Nearly every step returns Nic. Dropping those lets the tests count outcomes by the size
        // of the list.
        if (!std::holds_alternative<P::Nic>(a)) {
            vysledek.push_back({cas, a});
        }
    }
    return vysledek;
}

const auto ticho = [](double) { return std::pair{0.0f, 0.0f}; };
const auto zvuk = [](double) { return std::pair{0.5f, 0.0f}; };

TEST(PojistkaZapomenuteTest, SilenceAsksAndUnansweredStopsWithTheContentEnd) {
    P p;
    // The end is exclusive, so 900.1 is needed to include the step at 900. Silence asks after 600
    // s and waits 300 s for an answer; the stop then carries 5.0 as the content end, 5 s after the
    // start, since no sound was heard.
    const auto u = krokuj(p, 0, 900.1, ticho);
    ASSERT_EQ(u.size(), 2u);
    EXPECT_EQ(u[0].cas, 600);
    EXPECT_EQ(u[0].akce, P::Akce{P::Zeptat{P::Duvod::ticho}});
    EXPECT_EQ(u[1].cas, 900);
    EXPECT_EQ(u[1].akce, P::Akce{P::Zastavit{5.0}});
}

TEST(PojistkaZapomenuteTest, LengthQuestionStopsOnFlatLevelsAndRemindsOnLiveOnes) {
    struct Pripad {
        const char* nazev;
        std::function<std::pair<float, float>(double)> behem;
        P::Akce konec;
    };
    const Pripad pripady[] = {
        {"flat", zvuk, P::Zastavit{std::nullopt}},
        {"moving",
         [](double t) {
             // A single change of level 100 s into the question is enough to make the recording
             // count as live, so it goes on with a reminder.
             return std::pair{t < 10'900 ? 0.5f : 0.75f, 0.0f};
         },
         P::Pripomenout{}},
    };
    for (const Pripad& c : pripady) {
        SCOPED_TRACE(c.nazev);
        P p;
        // Sound keeps the silence question away, and the run ends one step before the limit of
        // three hours.
        auto u = krokuj(p, 0, 10'800, zvuk);
        EXPECT_TRUE(u.empty());
        u = krokuj(p, 10'800, 11'100.1, c.behem);
        ASSERT_EQ(u.size(), 2u);
        EXPECT_EQ(u[0].akce, P::Akce{P::Zeptat{P::Duvod::delka}});
        EXPECT_EQ(u[1].cas, 11'100);
        EXPECT_EQ(u[1].akce, c.konec);
        if (std::holds_alternative<P::Pripomenout>(c.konec)) {
            // After a reminder the next question about length comes an hour later, at 14700.
            EXPECT_EQ(p.dalsiDelka, 11'100 + 3'600);
        }
    }
}

TEST(PojistkaZapomenuteTest, FirstLengthQuestionOfAGuardMadeLater) {
    // The first question comes at 10800 or an hour after the guard was made, whichever is later:
    // 9000 + 3600 = 12600, but 5000 + 3600 = 8600 is still before 10800.
    const std::pair<double, double> pripady[] = {{0, 10'800}, {9'000, 12'600}, {5'000, 10'800}};
    for (const auto& [od, prvni] : pripady) {
        EXPECT_EQ(P(od).dalsiDelka, prvni);
    }
}

TEST(PojistkaZapomenuteTest, AnAnswerKeepsTheGuardQuiet) {
    P p;
    krokuj(p, 0, 700, ticho);
    ASSERT_TRUE(p.ptaSe());
    p.potvrzeno(700);
    EXPECT_FALSE(p.ptaSe());
    EXPECT_GE(p.dalsiDelka, 700 + 3'600);
    const auto u = krokuj(p, 700, 2'600, ticho);
    ASSERT_FALSE(u.empty());
    // The silence has lasted far longer than 600 s by then. What holds the question back is the
    // 1800 s of quiet after the answer at 700.
    EXPECT_EQ(u[0].cas, 2'500);
    EXPECT_EQ(u[0].akce, P::Akce{P::Zeptat{P::Duvod::ticho}});
}

TEST(PojistkaZapomenuteTest, AJumpInTimeCountsNeitherAsSilenceNorAsTimeToAnswer) {
    P p;
    krokuj(p, 0, 500, ticho);
    // An hour of sleep: the silence before it is carried over.
    EXPECT_EQ(p.krok(4'100, 0, 0, true), P::Akce{P::Nic{}});
    // The hour is added to obsahDo, so the silence still measures about 500 s rather than 4100 and
    // no question comes.
    EXPECT_NEAR(4'100 - p.obsahDo, 500, 0.2);
    // A step exactly 5 s later is not a gap.
    EXPECT_EQ(p.krok(4'105, 0, 0, true), P::Akce{P::Nic{}});
    EXPECT_NEAR(4'105 - p.obsahDo, 505, 0.2);
    // Crossing the length limit in one jump still asks about the length.
    P q;
    krokuj(q, 0, 10, zvuk);
    // The jump is left out of the silence, but the length goes by the time passed in, and 11000 is
    // past 10800.
    EXPECT_EQ(q.krok(11'000, 0.5f, 0, true), P::Akce{P::Zeptat{P::Duvod::delka}});
}

TEST(PojistkaZapomenuteTest, SoundAndLiveCallsWithdrawQuestions) {
    P p;
    krokuj(p, 0, 650, ticho);
    ASSERT_TRUE(p.ptaSe());
    const auto u = krokuj(p, 650, 660, zvuk);
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u[0].akce, P::Akce{P::ZrusitDotaz{}});
    // The sound has to last about two seconds: the twentieth step from 650 is the one at 651.9.
    EXPECT_NEAR(u[0].cas, 651.9, 0.11);

    P d;
    krokuj(d, 0, 10'801, ticho, false);  // no length watch: only the silence question
    EXPECT_EQ(d.duvod, P::Duvod::ticho);
    // A live call ends a silence question and returns true. With a question about length, as
    // below, it returns false and the question stays.
    EXPECT_TRUE(d.zije(10'801));
    EXPECT_FALSE(d.ptaSe());

    P l;
    krokuj(l, 0, 10'801, zvuk);
    ASSERT_TRUE(l.ptaSe());
    EXPECT_TRUE(krokuj(l, 10'801, 10'900, zvuk).empty());  // sound does not end a length question
    EXPECT_FALSE(l.zije(10'900));
    EXPECT_TRUE(l.ptaSe());
}

TEST(PojistkaZapomenuteTest, SilenceTest) {
    // Sound in either channel is enough to break the silence. A level that is not a number does
    // not count as silence, so it cannot lead to a stop.
    const std::tuple<float, float, bool> pripady[] = {
        {0, 0, true}, {0.03f, 0.01f, true}, {0.1f, 0, false}, {0, 0.2f, false}, {NAN, 0, false}};
    for (const auto& [mic, system, tiche] : pripady) {
        EXPECT_EQ(P::jeTicho(mic, system), tiche) << mic << " " << system;
    }
}

TEST(DotazNahravaniTest, QuestionTexts) {
    const QDateTime ted(QDate(2026, 3, 1), QTime(10, 0));
    const auto d = DotazNahravani::poradNahravas(P::Duvod::ticho, ted);
    EXPECT_EQ(d.titulek, QStringLiteral("Pořád nahráváš?"));
    EXPECT_EQ(d.text,
              QStringLiteral("Už 10\u00A0minut je ticho. Bez odpovědi se nahrávání za 5\u00A0minut "
                             "zastaví a\u00A0uloží."));
    EXPECT_EQ(d.vyprsi, ted.addSecs(300));
    EXPECT_TRUE(
        DotazNahravani::poradNahravas(P::Duvod::delka, ted)
            .text.startsWith(QStringLiteral("Nahrávání běží už 3\u00A0hodiny. Bez odpovědi")));

    const auto hraje = DotazNahravani::schuzkaSkoncila(QStringLiteral("Google Chrome"), true, ted);
    EXPECT_TRUE(hraje.text.contains(
        QStringLiteral("Google Chrome už nepoužívá mikrofon, ale pořád přehrává")));
    // While the application still plays, the question has no deadline.
    EXPECT_FALSE(hraje.vyprsi);
    const auto nehraje = DotazNahravani::schuzkaSkoncila(std::nullopt, false, ted);
    EXPECT_EQ(nehraje.text, QStringLiteral("Aplikace schůzky už nepoužívá mikrofon. Když schůzka "
                                           "do 5\u00A0minut nepokračuje, nahrávání se zastaví. "
                                           "Mikrofon do té doby nahrává dál."));
    EXPECT_EQ(nehraje.vyprsi, ted.addSecs(300));
    // A deadline passed in takes the place of the usual 300 s.
    EXPECT_EQ(DotazNahravani::schuzkaSkoncila(QString(), false, ted, ted.addSecs(7)).vyprsi,
              ted.addSecs(7));
    for (const auto& q : {d, hraje, nehraje}) {
        // No text may contain an arrow or a middle dot.
        EXPECT_FALSE(q.text.contains(QChar(0x2192)) || q.text.contains(QChar(0x00B7)));
    }
}

TEST(DoznivaniSchuzkyTest, FadeOutTimeline) {
    DoznivaniSchuzky f;
    EXPECT_FALSE(f.bezi());
    EXPECT_FALSE(f.konecObsahu());
    EXPECT_EQ(f.zacala(QStringLiteral("us.zoom.xos")), KonecSchuzky::PriZacatku::nic);
    EXPECT_FALSE(f.hraje(10));

    f.skoncila(QStringLiteral("us.zoom.xos"), 1'200);
    EXPECT_FALSE(f.vyprselo(1'499.9));
    // The fade-out lasts 300 s. Its result is the time the content ended, 1200, and not the time
    // it ran out; it also ends the fade-out.
    EXPECT_EQ(f.vyprselo(1'500), 1'200.0);
    EXPECT_FALSE(f.bezi());

    f.skoncila(QStringLiteral("us.zoom.xos"), 100);
    // Playback moves both the content end and the deadline: 10899 + 300 = 11199. It can do so for
    // three hours after the call, here until 10900, so playback at 10901 no longer counts.
    EXPECT_TRUE(f.hraje(10'899));
    EXPECT_FALSE(f.hraje(10'901));
    EXPECT_EQ(f.vyprsiV(), 11'199.0);
    EXPECT_EQ(f.vyprselo(11'200), 10'899.0);
}

TEST(DoznivaniSchuzkyTest, ACallStartingDuringTheFadeOut) {
    DoznivaniSchuzky f;
    f.skoncila(QStringLiteral("com.google.Chrome"), 50);
    // A call from another application asks for a new recording but leaves the fade-out running.
    // Only the return of the same application, below, continues the recording and ends the
    // fade-out.
    EXPECT_EQ(f.zacala(QStringLiteral("com.apple.Safari")),
              KonecSchuzky::PriZacatku::ukoncitAZacitNovou);
    EXPECT_TRUE(f.bezi());
    EXPECT_EQ(f.zacala(QStringLiteral("com.google.Chrome")), KonecSchuzky::PriZacatku::pokracovat);
    EXPECT_FALSE(f.bezi());
    EXPECT_EQ(KonecSchuzky::poKonci(true), KonecSchuzky::PoKonci::zastavitANavazat);
    EXPECT_EQ(KonecSchuzky::poKonci(false), KonecSchuzky::PoKonci::doznivat);
}

}  // namespace
}  // namespace kvelo
