/*
 * Checks the device queries and the capture permission against a simulated sound system, so no
 * real hardware or system prompt is involved. The queries take the system and a device id and
 * report a missing answer as an empty optional, false or zero. The permission request also depends
 * on state kept for the whole process, not just on the system passed in.
 */
#include "recorder/NahravacCA.h"

#include "SimulovanyZvukovySystem.h"
#include "recorder/NahravacPovoleni.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::SimulovanyZvukovySystem;

TEST(NahravacCA, DotazyNaZarizeni) {
    SimulovanyZvukovySystem s;
    // A USB microphone and a built-in output listed before the built-in
    // input: the built-in input is still the one found.
    const quint32 usb = s.pridej(SimulovanyZvukovySystem::vstup(QStringLiteral("usb")));
    const quint32 repro =
        s.pridej(SimulovanyZvukovySystem::vystup(QStringLiteral("repro"), PrenosZvuku::vestaveny));
    ZvukovyPristroj mic =
        SimulovanyZvukovySystem::vstup(QStringLiteral("vestaveny"), PrenosZvuku::vestaveny);
    // Only this microphone is muted, so the mute query must look at the device it was given.
    mic.ztlumen = true;
    const quint32 vestaveny = s.pridej(mic);
    EXPECT_EQ(NahravacCA::vestavenyVstup(s), vestaveny);
    EXPECT_EQ(NahravacCA::formatVstupu(s, usb), (NahravacCA::FormatVstupu{48000, {1}}));
    // An output has no input format at all, while its count of input streams is a plain 0.
    EXPECT_EQ(NahravacCA::formatVstupu(s, repro), std::nullopt);
    EXPECT_TRUE(NahravacCA::vstupZtlumen(s, vestaveny));
    EXPECT_FALSE(NahravacCA::vstupZtlumen(s, usb));
    EXPECT_EQ(NahravacCA::pocetVstupnichStreamu(s, repro), 0);
    EXPECT_EQ(NahravacCA::pocetVstupnichStreamu(s, usb), 1);
    EXPECT_EQ(NahravacCA::typPrenosu(s, repro), PrenosZvuku::vestaveny);
    EXPECT_EQ(NahravacCA::nazev(s, usb), QStringLiteral("Mikrofon usb"));

    // No default output; a gone device answers nothing and counts as dead.
    EXPECT_EQ(NahravacCA::vychoziVystup(s), std::nullopt);
    s.odeber(usb);
    EXPECT_FALSE(NahravacCA::zije(s, usb));
    EXPECT_EQ(NahravacCA::uid(s, usb), std::nullopt);
    EXPECT_EQ(NahravacCA::frekvence(s, usb), std::nullopt);
    // The built-in microphone is still registered; it is the whole system that stops answering.
    s.nedostupny(true);
    EXPECT_EQ(NahravacCA::vestavenyVstup(s), std::nullopt);
    EXPECT_FALSE(NahravacCA::zije(s, vestaveny));
}

TEST(NahravacPovoleni, TextyStavu) {
    for (auto stav : {NahravacPovoleni::Stav::povoleno, NahravacPovoleni::Stav::odmitnuto,
                      NahravacPovoleni::Stav::nezjisteno}) {
        EXPECT_EQ(NahravacPovoleni::zTextu(NahravacPovoleni::text(stav)), stav);
    }
    EXPECT_EQ(NahravacPovoleni::zTextu(QStringLiteral("Povoleno")), std::nullopt);
}

// The question goes out once per process.
TEST(NahravacPovoleni, ZadostJenJednouZaProces) {
    // An earlier test in the same process may have used up the single request, so it is forgotten
    // first.
    NahravacPovoleni::zapomenZadostProTesty();
    SimulovanyZvukovySystem s;
    s.nastavPovoleni(PovoleniZachytu::nezjisteno);
    EXPECT_EQ(NahravacPovoleni::systemovyZvuk(s), PovoleniZachytu::nezjisteno);
    s.nastavZadost(true, true);
    int odpovedi = 0;
    EXPECT_TRUE(NahravacPovoleni::pozadej(s, [&](bool ano) {
        EXPECT_TRUE(ano);
        ++odpovedi;
    }));
    // The refused second request also leaves its callback uncalled, which is why the count stays
    // at 1.
    EXPECT_FALSE(NahravacPovoleni::pozadej(s, [&](bool) { ++odpovedi; }));
    EXPECT_EQ(odpovedi, 1);
}

}  // namespace
}  // namespace kvelo
