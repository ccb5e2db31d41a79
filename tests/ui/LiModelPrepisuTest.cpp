#include "ui/popover/LiModelPrepisu.h"
#include "ui/popover/LiRadekModelu.h"

#include "app/modely/TextyStahovani.h"
#include "core/Nastaveni.h"
#include "koren/AppStav.h"
#include "koren/ZapojOvladac.h"
#include "models/SpravceModelu.h"
#include "store/Knihovna.h"
#include "ui/popover/LiTlacitkoNahrat.h"
#include "ui/popover/PopoverView.h"
#include "ui/spolecne/LiPruh.h"
#include "ui/spolecne/LiText.h"
#include "ui/spolecne/LiTlacitko.h"

#include "Cekani.h"
#include "SpravceBezSite.h"
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using F = SouhrnModelu::Faze::Druh;

TEST(LiRadekModelu, PercentageButtonAndBarPerPhase) {
    struct Pripad {
        const char* nazev;
        SouhrnModelu souhrn;
        std::optional<QString> procenta;
        bool pokracovat;
        bool varovani;
    };
    const ChybaModelu chyba = ChybaModelu::server(503);
    const Pripad pripady[] = {
        // The size is not known yet: no percentage, no button.
        {"velikost neznama", {{F::stahuje, {}}, 0, 0, {}}, std::nullopt, false, false},
        // Halves go away from zero.
        {"osmina", {{F::stahuje, {}}, 125, 1000, 12.0}, QStringLiteral("13\u00A0%"), false, false},
        {"skoro cely",
         {{F::overuje, {}}, 994, 1000, {}},
         QStringLiteral("99\u00A0%"),
         false,
         false},
        {"zjistuje", {{F::zjistuje, {}}, 0, 1000, {}}, QStringLiteral("0\u00A0%"), false, false},
        {"pozastaveno", {{F::pozastaveno, {}}, 300, 1000, {}}, std::nullopt, true, false},
        {"chybi", {{F::chybi, {}}, 0, 1000, {}}, std::nullopt, true, false},
        {"chyba", {{F::chyba, chyba}, 400, 1000, {}}, std::nullopt, true, true},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(LiRadekModelu::procenta(p.souhrn), p.procenta);
        int pokracovano = 0;
        LiRadekModelu radek(p.souhrn, [&] { ++pokracovano; });
        radek.show();
        EXPECT_EQ(radek.titulek().text(), TextyStahovani::titulek(p.souhrn));
        EXPECT_EQ(radek.procenta().isVisible(), p.procenta.has_value());
        EXPECT_EQ(radek.pokracovat().isVisible(), p.pokracovat);
        EXPECT_DOUBLE_EQ(radek.pruh().podil(), p.souhrn.podil());
        EXPECT_TRUE(radek.accessibleName().contains(LiRadekModelu::nahravatHned));
        if (p.pokracovat) {
            radek.pokracovat().click();
            EXPECT_EQ(pokracovano, 1);
        }
    }
    // A failure shows the error's own title.
    LiRadekModelu selhani({{F::chyba, chyba}, 0, 1000, {}}, {});
    EXPECT_EQ(selhani.titulek().text(), chyba.titulek());
}

// The row reads as sentences: its title and share end in one full stop, also
// where a failure's title is a sentence of its own.
TEST(LiRadekModelu, TheSpokenNameEndsEachSentenceOnce) {
    const std::pair<SouhrnModelu, QString> pripady[] = {
        {{{F::stahuje, {}}, 125, 1000, 12.0},
         QStringLiteral("Stahuje se model pro přepis, 13\u00A0%. ")},
        {{{F::chyba, ChybaModelu::bezPripojeni()}, 0, 1000, {}},
         QStringLiteral("Počítač není připojený k\u00A0internetu. ")},
    };
    for (const auto& [souhrn, zacatek] : pripady) {
        SCOPED_TRACE(zacatek.toStdString());
        LiRadekModelu radek(souhrn, {});
        EXPECT_EQ(radek.accessibleName(), zacatek + LiRadekModelu::nahravatHned);
    }
}

// In the open popover, every text of the row has the height its wrapped
// lines need, also after the row changed to a longer text: none is cut.
TEST(LiRadekModelu, TextsAreNotClippedInThePopover) {
    zapojOvladac();
    PopoverModel model(AppStav::shared().stav(), Knihovna::shared(), Nastaveni::shared());
    PopoverView popover(model);
    auto* radek = new LiRadekModelu({{F::stahuje, {}}, 125, 1000, 12.0}, {});
    popover.nastavRadekModelu(radek);
    popover.show();
    const auto neoriznute = [&] {
        for (const LiText* text : radek->findChildren<LiText*>()) {
            if (text->isVisible() && !text->text().isEmpty() &&
                (text->height() <
                     std::min(text->heightForWidth(text->width()), text->maximumHeight()) ||
                 text->y() < 0 || text->geometry().bottom() >= radek->height())) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(test::dockejSUdalostmi(neoriznute));
    radek->nastav({{F::chyba, ChybaModelu::server(503)}, 400, 1000, {}});
    EXPECT_TRUE(test::dockejSUdalostmi(neoriznute));
}

// The row comes and goes with the manager's readiness, and its button
// starts the manager.
TEST(LiModelPrepisu, FollowsTheManager) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("modely");
    // Nothing listens on the discard port: a started download fails fast.
    const ModelWhisper m{"m", "m.bin", QUrl("http://127.0.0.1:9/m.bin"), 10, QString(64, 'a')};
    SpravceModelu spravce({m}, slozka, test::prostrediBezObnoveni());
    zapojOvladac();
    AkcePopoveru akce;
    PopoverModel model(AppStav::shared().stav(), Knihovna::shared(), Nastaveni::shared(), akce);
    PopoverView popover(model);
    StahovaniModeluModel stahovani(spravce);
    auto* radek = new LiModelPrepisu(stahovani, popover);
    ASSERT_NE(radek->radek(), nullptr);
    EXPECT_EQ(popover.radekModelu(), radek->radek());

    ASSERT_TRUE(test::zapisSoubor(slozka + "/m.bin", "0123456789"));
    spravce.zkontroluj();
    ASSERT_TRUE(spravce.vsePripraveno());
    EXPECT_EQ(popover.radekModelu(), nullptr);
    EXPECT_EQ(radek->radek(), nullptr);

    ASSERT_TRUE(QFile::remove(slozka + "/m.bin"));
    spravce.zkontroluj();
    ASSERT_NE(radek->radek(), nullptr);
    EXPECT_EQ(popover.radekModelu(), radek->radek());
    EXPECT_EQ(radek->radek()->titulek().text(), QStringLiteral("Stáhnout model pro přepis"));
    ASSERT_TRUE(radek->radek()->pokracovat().isVisibleTo(radek->radek()));
    radek->radek()->pokracovat().click();
    EXPECT_TRUE(spravce.bezi());
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !spravce.bezi(); }));
    ASSERT_NE(radek->radek(), nullptr);
    EXPECT_EQ(radek->radek()->titulek().text(), spravce.stav(m).chyba->titulek());
}

// Without a sound server the popover offers no recording: the record
// button is disabled and the model row says only when the transcripts come;
// both offer it again once a server answers.
TEST(LiModelPrepisu, BezZvukovehoServeruPopoverNenabiziNahravani) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("modely");
    const ModelWhisper m{"m", "m.bin", QUrl("http://127.0.0.1:9/m.bin"), 10, QString(64, 'a')};
    SpravceModelu spravce({m}, slozka, test::prostrediBezObnoveni());
    zapojOvladac();
    ZverejnenyStav& stav = AppStav::shared().stav();
    AkcePopoveru akce;
    PopoverModel model(stav, Knihovna::shared(), Nastaveni::shared(), akce);
    PopoverView popover(model);
    StahovaniModeluModel stahovani(spravce);
    auto* radek = new LiModelPrepisu(stahovani, popover);
    ASSERT_NE(radek->radek(), nullptr);
    for (const bool nebezi : {true, false}) {
        SCOPED_TRACE(nebezi);
        stav.setServerZvukuNebezi(nebezi);
        EXPECT_EQ(popover.nahrat().isEnabled(), !nebezi);
        const QString poznamka = nebezi ? LiRadekModelu::prepisyPotom : LiRadekModelu::nahravatHned;
        EXPECT_EQ(radek->radek()->poznamka().text(), poznamka);
        EXPECT_TRUE(radek->radek()->accessibleName().endsWith(poznamka))
            << radek->radek()->accessibleName().toStdString();
        EXPECT_EQ(radek->radek()->accessibleName().contains(QStringLiteral("Nahrávat")), !nebezi);
    }
}

}  // namespace
}  // namespace kvelo
