#include "ZacatekKresby.h"

#include "core/ChyboveHlasky.h"
#include "core/Hodiny.h"
#include "ui/PodrobnostiChyby.h"
#include "ui/popover/LiRadekZpracovani.h"
#include "ui/popover/LiUpozorneni.h"
#include "ui/spolecne/LiText.h"
#include "ui/spolecne/LiTlacitko.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// A failure's "Podrobnosti" switch stands in the column of what it belongs
// to: its chevron begins where the buttons above it begin and where its
// details text begins when open, and so where the message begins when the
// message has no sign before it (a notice card). Open and closed. The
// chevron's square starts at the column; its stroke lies up to 3 pixels
// inside it, as a letter's does inside its advance.
TEST(PodrobnostiChyby, TheSwitchLinesUpWithTheButtonsAndTheMessage) {
    for (const bool rozbaleno : {false, true}) {
        SCOPED_TRACE(rozbaleno ? "open" : "closed");

        // The popover's notice of a start that failed.
        PopoverVyber::Karta karta;
        karta.text = QStringLiteral("Nahrávání se nespustilo.");
        karta.podrobnosti = QStringLiteral("pa_stream_connect_record: -3");
        LiUpozorneni upozorneni(karta, {});
        upozorneni.resize(300, upozorneni.heightForWidth(300));
        upozorneni.show();
        ASSERT_NE(upozorneni.podrobnosti(), nullptr);
        upozorneni.podrobnosti()->nastavRozbaleno(rozbaleno);
        QApplication::processEvents();
        const int sloupec = upozorneni.tlacitka().constFirst()->mapTo(&upozorneni, QPoint()).x();
        EXPECT_NEAR(test::zacatekKresby(upozorneni.text(), upozorneni), sloupec, 1);
        EXPECT_NEAR(test::zacatekKresby(upozorneni.podrobnosti()->prepinac(), upozorneni),
                    sloupec + 1.5, 1.5);
        if (rozbaleno) {
            EXPECT_NEAR(test::zacatekKresby(upozorneni.podrobnosti()->text(), upozorneni), sloupec,
                        1);
        }

        // The popover's failed recording, its sentence after the sign.
        Seance s;
        s.id = QStringLiteral("20260105-100000");
        s.zacatek = QDateTime(QDate(2026, 1, 5), QTime(8, 0)).toUTC();
        s.konec = s.zacatek.addSecs(600);
        s.zdroj = QStringLiteral("import");
        s.stav = StavSeance::chyba;
        s.chyba = QStringLiteral("ffmpeg: Invalid data found when processing input");
        s.chybaDruh = QStringLiteral("zvuk");
        ASSERT_TRUE(ChyboveHlasky::prepis(s).podrobnosti.has_value());
        LiRadekZpracovani radek(s, false, *s.konec, {});
        radek.resize(320, radek.heightForWidth(320));
        radek.show();
        ASSERT_NE(radek.podrobnosti(), nullptr);
        radek.podrobnosti()->nastavRozbaleno(rozbaleno);
        QApplication::processEvents();
        const int tlacitka = radek.tlacitka().constFirst()->mapTo(&radek, QPoint()).x();
        EXPECT_NEAR(test::zacatekKresby(radek.podrobnosti()->prepinac(), radek), tlacitka + 1.5,
                    1.5);
        if (rozbaleno) {
            EXPECT_NEAR(test::zacatekKresby(radek.podrobnosti()->text(), radek), tlacitka, 1);
        }
    }
}

// The switch opens and closes the details, and says to a screen reader
// whether they are open.
TEST(PodrobnostiChyby, APressOpensAndTheNextClosesAndTheSwitchSaysWhich) {
    PodrobnostiChyby podrobnosti(QStringLiteral("ffmpeg: exit 1"), false);
    podrobnosti.show();
    EXPECT_TRUE(podrobnosti.text().isHidden());
    EXPECT_EQ(podrobnosti.prepinac().accessibleDescription(), QStringLiteral("sbaleno"));
    podrobnosti.prepinac().click();
    EXPECT_FALSE(podrobnosti.text().isHidden());
    EXPECT_EQ(podrobnosti.prepinac().accessibleDescription(), QStringLiteral("rozbaleno"));
    podrobnosti.prepinac().click();
    EXPECT_TRUE(podrobnosti.text().isHidden());
    EXPECT_EQ(podrobnosti.prepinac().accessibleDescription(), QStringLiteral("sbaleno"));
}

}  // namespace
}  // namespace kvelo
