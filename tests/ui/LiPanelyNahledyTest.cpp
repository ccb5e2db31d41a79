/*
 * Paints the call offer and the question panels into image files without showing a window. Each
 * entry first puts its situation into the shared state, then builds a new content widget that
 * reads it, wraps it in a panel and renders it once per colour scheme. One pixel just inside the
 * card's top edge is compared with the expected background, while the rest of the picture is left
 * for people to look at.
 */
#include "app/AppStav.h"
#include "app/ZapojOvladac.h"
#include "core/Hodiny.h"
#include "core/Nastaveni.h"
#include "ui/panely/LiDotazObsah.h"
#include "ui/panely/LiNabidkaObsah.h"
#include "ui/panely/LiPanel.h"
#include "ui/panely/VzhledPanelu.h"

#include "TestovaciHodiny.h"
#include "TestovaciSoubory.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace kvelo {
namespace {

// The call offer with and without its countdown and both questions, light
// and dark, as PNG files: into KVELO_NAHLEDY when it names a folder, else
// into a temporary one.
TEST(LiPanelyNahledy, RenderInLightAndDark) {
    zapojOvladac();
    // The clock stands still, so a question keeps its full 91 seconds until it is painted, however
    // slow the machine is.
    test::TestovaciHodiny hodiny(QDateTime(QDate(2026, 1, 5), QTime(10, 42)));
    QTemporaryDir docasna;
    const QString slozka = test::slozkaNahledu(docasna.path());
    AppStav& stav = AppStav::shared();
    Nastaveni::shared().zapis(PolozkyNastaveni::odpocetSekund, 15);
    ZjistenyHovor zoom;
    zoom.bundleID = QStringLiteral("us.zoom.xos");
    zoom.aplikace = QStringLiteral("Zoom");
    zoom.popis = QStringLiteral("Hovor v Zoomu");
    const auto dotaz = [](DotazNahravani::Druh druh, const QString& titulek, const QString& text) {
        DotazNahravani d;
        d.druh = druh;
        d.titulek = titulek;
        d.text = text;
        d.vyprsi = Hodiny::ted().addSecs(91);
        return d;
    };

    // Preparing and building are separate because the state is set once per entry, while each
    // colour scheme needs a content widget of its own for its panel.
    struct Nahled {
        const char* nazev;
        std::function<void()> priprav;
        std::function<QWidget*()> obsah;
        qreal polomer;
    };
    const auto nabidka = [&stav] {
        auto* o = new LiNabidkaObsah(stav);
        // Set on this widget before it is painted, so that the picture doesn't depend on a moment
        // within an animation.
        o->nastavOmezitPohyb(true);
        return o;
    };
    const auto otazka = [&stav] { return new LiDotazObsah(stav, VzhledPanelu::sirkaDotazu); };
    const std::vector<Nahled> nahledy{
        {"nabidka-s-odpoctem",
         [&] {
             stav.setNabidka(zoom);
             stav.setZbyvaOdpocet(12);
         },
         nabidka, VzhledPanelu::polomerNabidky},
        {"nabidka-bez-odpoctu",
         [&] {
             stav.setNabidka(zoom);
             // The state carries over from one entry to the next, so the 12 seconds set by the
             // first have to be removed explicitly.
             stav.setZbyvaOdpocet(std::nullopt);
         },
         nabidka, VzhledPanelu::polomerNabidky},
        {"dotaz-porad-nahravas",
         [&] {
             stav.setDotaz(dotaz(DotazNahravani::Druh::poradNahravas,
                                 QStringLiteral("Pořád nahráváš?"),
                                 QStringLiteral("Už 20 minut je ticho. Jestli schůzka "
                                                "skončila, nahrávání zastav.")));
         },
         otazka, VzhledPanelu::polomer},
        {"dotaz-schuzka-skoncila",
         [&] {
             stav.setDotaz(dotaz(DotazNahravani::Druh::schuzkaSkoncila,
                                 QStringLiteral("Schůzka asi skončila"),
                                 QStringLiteral("Zoom pustil mikrofon. Když nebudeš chtít "
                                                "nahrávat dál, nahrávka se zastaví.")));
         },
         otazka, VzhledPanelu::polomer},
    };
    for (const Nahled& n : nahledy) {
        SCOPED_TRACE(n.nazev);
        // Has to run before the content is built, which then finds the situation already in the
        // state.
        n.priprav();
        for (const bool tmavy : {false, true}) {
            LiPanel panel(n.obsah(), QStringLiteral("Náhled"), n.polomer);
            // The palette is the only thing that differs between the two renderings, so the panel
            // has to recognise the dark scheme from it.
            QPalette paleta = panel.palette();
            const QColor okno = tmavy ? QColor(0x1E, 0x1E, 0x1E) : QColor(0xEC, 0xEC, 0xEC);
            const QColor text = tmavy ? QColor(0xF2, 0xF2, 0xF7) : QColor(0x1D, 0x1D, 0x1F);
            paleta.setColor(QPalette::Window, okno);
            for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
                paleta.setColor(role, text);
            }
            panel.setPalette(paleta);
            // The panel is never shown, so nothing else gives it its final size, and the image
            // below is made to that size.
            panel.adjustSize();
            QImage obraz(panel.size(), QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, and the rendering below leaves out the window's
            // own background. Without this fill the area around the card would be garbage.
            obraz.fill(okno);
            panel.render(&obraz, {}, {}, QWidget::DrawChildren);
            const QString soubor =
                slozka + QLatin1Char('/') + QString::fromLatin1(n.nazev) +
                (tmavy ? QStringLiteral("-tmavy.png") : QStringLiteral("-svetly.png"));
            ASSERT_TRUE(obraz.save(soubor));
            // The card is painted in the scheme's own colour.
            EXPECT_EQ(obraz.pixelColor(obraz.width() / 2, VzhledPanelu::stin + 4).rgb(),
                      VzhledPanelu::pozadi(tmavy).rgb());
        }
    }
    // The state object outlives the test, so the offer, the countdown and the question are taken
    // out again for the tests that follow.
    stav.setNabidka(std::nullopt);
    stav.setZbyvaOdpocet(std::nullopt);
    stav.setDotaz(std::nullopt);
}

}  // namespace
}  // namespace kvelo
