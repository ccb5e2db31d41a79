/*
 * Checks the small value types of the wizard without any storage: step numbers, the state of the
 * model download, the level history and the language of the meeting sample. The cases sit mostly
 * at the edges, where a number, a ratio or a level leaves its range. Two tests walk a table in a
 * loop. The level test builds up one object, so the order of its steps counts.
 */
#include "wizard/PruvodceKrok.h"
#include "wizard/PruvodceTypy.h"
#include "wizard/PruvodceUrovne.h"
#include "wizard/ZkusebniSchuzka.h"

#include <gtest/gtest.h>

#include <limits>

namespace kvelo {
namespace {

TEST(PruvodceKrok, NumbersAndNeighbours) {
    EXPECT_EQ(krokZCisla(0), std::nullopt);
    EXPECT_EQ(krokZCisla(9), std::nullopt);
    EXPECT_EQ(krokZCisla(7), PruvodceKrok::zkusebniNahravka);
    EXPECT_EQ(dalsi(PruvodceKrok::hotovo), std::nullopt);
    EXPECT_EQ(predchozi(PruvodceKrok::vitej), std::nullopt);
    EXPECT_EQ(dalsi(PruvodceKrok::vitej), PruvodceKrok::mikrofon);
    EXPECT_EQ(nazev(PruvodceKrok::pravidla), QStringLiteral("Pravidla nahrávání"));
}

TEST(PruvodceStavModelu, DownloadedShare) {
    // 50 of 200 gives 0.25. A total of 0 gives no share at all, 300 of 200 is cut from 1.5 to 1.0,
    // and -5 of 200 is raised to 0.0.
    EXPECT_EQ(PruvodceStavModelu::stahuje(50, 200).podil(), 0.25);
    EXPECT_EQ(PruvodceStavModelu::ceka(50, 0).podil(), std::nullopt);
    EXPECT_EQ(PruvodceStavModelu::stahuje(300, 200).podil(), 1.0);
    EXPECT_EQ(PruvodceStavModelu::stahuje(-5, 200).podil(), 0.0);
    EXPECT_EQ(PruvodceStavModelu::selhal(QStringLiteral("x")).podil(), std::nullopt);
    EXPECT_TRUE(PruvodceStavModelu::hotov().pripraven());
    EXPECT_FALSE(PruvodceStavModelu::ceka(0, 1).pripraven());
}

TEST(PruvodceUrovne, LevelsAreLimitedAndTheHistoryKeepsTheLast96) {
    PruvodceUrovne u;
    EXPECT_EQ(u.posledniJa(), 0);
    // Finite levels are cut to 0..1, but infinity is stored as 0.0, not as 1.0, just as NaN is.
    const std::vector<std::pair<double, double>> pripady{
        {1.7, 1.0},
        {-0.2, 0.0},
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {std::numeric_limits<double>::infinity(), 0.0},
        {0.42, 0.42},
    };
    for (const auto& [uroven, ulozena] : pripady) {
        u.pridejJa(uroven);
        EXPECT_EQ(u.posledniJa(), ulozena) << uroven;
    }
    // Each value differs, so reading back 199 / 200.0 proves that the newest level survives when
    // older ones drop out. The user's own track received only five levels, yet its history has the
    // same length.
    for (int i = 0; i < 200; ++i) {
        u.pridejOstatni(i / 200.0);
    }
    EXPECT_EQ(u.ja().size(), PruvodceUrovne::delkaHistorie);
    EXPECT_EQ(u.ostatni().size(), PruvodceUrovne::delkaHistorie);
    EXPECT_EQ(u.posledniOstatni(), 199 / 200.0);
    // A time other than 0 is set first, or the check after the reset would prove nothing.
    u.nastavCas(12);
    u.vynuluj();
    EXPECT_EQ(u.ja(), PruvodceUrovne::ticho());
    EXPECT_EQ(u.cas(), 0);
}

TEST(PruvodceUkazkaSchuzky, TheSamplesLanguage) {
    struct Pripad {
        QString jazykPrepisu;
        QStringList system;
        QString jazyk;
    };
    // A supported explicit choice beats the system. With "auto" only the first system language
    // counts: "fr" before "cs" gives "en", not "cs".
    const std::vector<Pripad> pripady{
        {QStringLiteral("sk"), {QStringLiteral("cs")}, QStringLiteral("sk")},
        {QStringLiteral("auto"),
         {QStringLiteral("de"), QStringLiteral("cs")},
         QStringLiteral("de")},
        {QStringLiteral("auto"),
         {QStringLiteral("fr"), QStringLiteral("cs")},
         QStringLiteral("en")},
        {QString(), {}, QStringLiteral("en")},
        {QStringLiteral("it"), {QStringLiteral("cs")}, QStringLiteral("en")},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.jazykPrepisu.toStdString() + " " + p.system.join(u',').toStdString());
        EXPECT_EQ(PruvodceUkazkaSchuzky::jazyk(p.jazykPrepisu, p.system), p.jazyk);
    }
    EXPECT_EQ(PruvodceUkazkaSchuzky::textJazyka(QStringLiteral("fr")),
              PruvodceUkazkaSchuzky::textAnglicky);
}

}  // namespace
}  // namespace kvelo
