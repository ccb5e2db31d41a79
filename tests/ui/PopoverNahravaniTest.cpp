// The popover over a real recording: the process's own state object and
// recorder capture from a private PulseAudio server whose microphone a test
// tone feeds. Starting and stopping are the test's own few steps in place
// of the recording lifecycle's (the record button's action is the caller's
// to give), so the test sees what the popover makes of a running recording.

#include "ui/popover/PopoverView.h"

#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Nastaveni.h"
#include "koren/AppStav.h"
#include "koren/Ovladace.h"
#include "koren/ZapojOvladac.h"
#include "recorder/Nahravac.h"
#include "store/Knihovna.h"
#include "store/Sklad.h"
#include "ui/popover/LiHistorie.h"
#include "ui/popover/LiNahravani.h"
#include "ui/popover/LiSekcePosledni.h"
#include "ui/popover/LiSloupce.h"
#include "ui/popover/LiTlacitkoNahrat.h"
#include "ui/popover/LiUkazatele.h"
#include "ui/spolecne/LiText.h"
#include "ui/spolecne/LiTlacitko.h"

#include "Cekani.h"
#include "SoukromyZvukovyServer.h"

#include <QAccessible>
#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>

namespace kvelo {
namespace {

using test::SoukromyZvukovyServer;

TEST(PopoverNahravani, ToneMovesTheJaMeterOfARealRecordingWithTheTestsOwnStartAndStop) {
    SoukromyZvukovyServer server(SoukromyZvukovyServer::Druh::pulseaudio);
    KVELO_VYZADUJ_SERVER(server);
    ASSERT_TRUE(server.nastavMikrofonAVystup());

    zapojOvladac();
    AppStav& app = AppStav::shared();
    ZverejnenyStav& stav = app.stav();
    Nahravac& nahravac = app.ovladace().nahravani.nahravac();
    stav.setSeance(std::nullopt);
    QDir(Cesty::prepisy()).removeRecursively();
    for (int i = 0; i < 3; ++i) {
        Prepis p;
        p.datum = QDateTime(QDate(2026, 1, 4), QTime(9 + i, 0));
        p.id = p.datum.toString(QStringLiteral("yyyyMMdd-HHmmss"));
        p.nazev = QStringLiteral("Porada %1").arg(i);
        p.projekt = QStringLiteral("Tým");
        p.delka = 1200;
        p.zdroj = QStringLiteral("mac");
        p.telo = QStringLiteral("**[00:00:01] Já:** Dobrý den.");
        Sklad::uloz(p);
    }
    Knihovna::shared().obnov();

    // The recording's tick, as the state object runs it: levels, then time.
    QTimer tik;
    tik.setInterval(100);
    QObject::connect(&tik, &QTimer::timeout, [&stav, &nahravac] {
        stav.setUrovenMic(nahravac.urovenMic());
        stav.setUrovenSystem(nahravac.urovenSystem());
        stav.setTed(Hodiny::tedUtc());
    });
    AkcePopoveru akce = AkcePopoveru::vychozi();
    akce.nahrat = [&stav, &nahravac, &tik] {
        const Seance s =
            Seance::nova(QStringLiteral("mac"), std::nullopt, std::nullopt, Hodiny::tedUtc());
        nahravac.start(s.slozka(), s.zacatek);
        stav.setSeance(s);
        tik.start();
    };
    akce.zastavit = [&stav, &nahravac, &tik] {
        tik.stop();
        nahravac.stop();
        stav.setSeance(std::nullopt);
    };
    akce.nazevZarizeni = [&nahravac](bool vstup) {
        return vstup ? nahravac.nazevVstupu() : nahravac.nazevVystupu();
    };

    PopoverModel model(stav, Knihovna::shared(), Nastaveni::shared(), akce);

    PopoverView popover(model);
    popover.show();
    ASSERT_EQ(popover.sekcePosledni().radky().size(), 3);
    EXPECT_EQ(popover.sekcePosledni().radky()[0]->prepis().nazev, QStringLiteral("Porada 2"));

    popover.nahrat().click();
    ASSERT_NE(popover.karta(), nullptr);
    ASSERT_TRUE(nahravac.bezi());
    LiNahravani& karta = *popover.karta();
    EXPECT_TRUE(karta.ukazatele().animuje());
    // The real recording's clock leaves 0:00 (a busy machine may go straight
    // to 0:02).
    EXPECT_TRUE(
        test::dockejSUdalostmi([&karta] { return karta.cas().text() != QStringLiteral("0:00"); }));
    // Silence first: the "Já" bars stay at their minimum.
    EXPECT_LT(popover.historie().mic().back(), 0.07f);

    ASSERT_NE(server.hrajTon(QStringLiteral("kvelo_hlas"), 440, 10), nullptr);
    ASSERT_TRUE(
        test::dockejSUdalostmi([&popover] { return popover.historie().mic().back() > 0.1f; }));
    // The bars glide between samples.
    std::set<double> posuny;
    EXPECT_TRUE(test::dockejSUdalostmi([&] {
        posuny.insert(karta.ukazatele().mic().posun());
        return posuny.size() > 3u;
    }));
    EXPECT_TRUE(karta.ukazatele().napoveda(true).startsWith(QStringLiteral("Já: ")));

    karta.zastavit().click();
    EXPECT_FALSE(nahravac.bezi());
    EXPECT_EQ(popover.karta(), nullptr);
    // The record button comes back with the popover's next layout pass.
    EXPECT_TRUE(test::dockejSUdalostmi([&popover] { return popover.nahrat().isVisible(); }));
}

}  // namespace
}  // namespace kvelo
