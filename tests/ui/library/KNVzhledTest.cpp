/*
 * Checks the colours of the detail: which voice colour a speaker gets, how colours follow a light
 * or dark palette, how the small dots are drawn and reused, and whether found words stay readable.
 * The expected values are written out here, so a deliberate change of a colour or of the order of
 * voices has to be made in the tests too.
 */
#include "ui/library/KNVzhled.h"

#include "Kontrast.h"
#include "Pripravky.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::u;

TEST(KNVzhled, SpeakersTakeTheirPairsInOrderOfFirstAppearance) {
    struct Pripad {
        QStringList mluvci;
        // Speakers met only in the paragraphs come after those the transcript lists.
        QStringList vOdstavcich;
        QList<std::pair<const char*, KNHlas>> ocekavane;
    };
    // "Já" has a voice of its own and uses up none of the others, so Petr beside it still gets the
    // first, ostatni, and Eva the next, okr. Of six other names the first four take ostatni, okr,
    // svestka and modra, and the fifth and sixth share neutralni.
    const QList<Pripad> pripady = {
        {{u("Já"), u("Ostatní")},
         {u("Jana")},
         {{"Já", KNHlas::ja}, {"Ostatní", KNHlas::ostatni}, {"Jana", KNHlas::okr}}},
        {{u("Já"), u("Petr")},
         {u(""), u("Eva")},
         {{"Petr", KNHlas::ostatni}, {"Eva", KNHlas::okr}}},
        {{u("A"), u("B"), u("C"), u("D"), u("E"), u("F")},
         {},
         {{"A", KNHlas::ostatni},
          {"B", KNHlas::okr},
          {"C", KNHlas::svestka},
          {"D", KNHlas::modra},
          {"E", KNHlas::neutralni},
          {"F", KNHlas::neutralni}}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.mluvci.join(QLatin1Char(',')).toStdString());
        Prepis prepis;
        prepis.mluvci = p.mluvci;
        QList<Odstavec> odstavce;
        for (const QString& m : p.vOdstavcich) {
            odstavce.append(Odstavec{0, 0, m, u("text")});
        }
        const auto mapa = KNHlas::mapa(prepis, odstavce);
        // A paragraph without a speaker gets no entry and takes no colour from those after it.
        EXPECT_FALSE(mapa.contains(QString()));
        for (const auto& [jmeno, hlas] : p.ocekavane) {
            EXPECT_EQ(mapa.value(u(jmeno)), hlas) << jmeno;
        }
    }
}

TEST(KNVzhled, ColoursFollowThePaletteAndDotsTheirFirstKey) {
    QPalette svetla;
    // The window colour alone is set, and it is enough to tell a light scheme from a dark one.
    svetla.setColor(QPalette::Window, QColor(0xF0F0F0));
    QPalette tmava;
    tmava.setColor(QPalette::Window, QColor(0x202020));
    EXPECT_EQ(KNBarva::papir.pro(svetla), QColor(0xFCFCFD));
    EXPECT_EQ(KNBarva::papir.pro(tmava), QColor(0x1B1C20));
    EXPECT_EQ(KNHlas::neutralni.textPro(tmava),
              tmava.color(QPalette::Disabled, QPalette::WindowText));

    const QImage cervena = knTecka(Qt::red, QStringLiteral("#FF0000"));
    // The key decides, not the colour: blue asked for under a key already drawn in red gives the
    // red dot again. Each colour therefore needs a key of its own.
    const QImage znovu = knTecka(Qt::blue, QStringLiteral("#FF0000"));
    EXPECT_EQ(cervena, znovu);
    EXPECT_EQ(cervena.size(), QSize(12, 12));
    // The centre is filled and the corner transparent, as befits a round dot in a 12 by 12 image.
    EXPECT_EQ(cervena.pixelColor(6, 6), QColor(Qt::red));
    EXPECT_EQ(cervena.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(LiPismo::pismo(KNPismo::nadpis).pixelSize(), 24);
    EXPECT_EQ(LiPismo::pismo(KNPismo::nadpis).weight(), QFont::Bold);
}

// Found words, the current one and the others, stay readable on the page in
// both schemes: their black text at 4.5:1 at least over the yellow laid on
// the page.
TEST(KNVzhled, FoundWordsAreReadableInBothSchemes) {
    for (const bool tmavy : {false, true}) {
        const QColor stranka = KNBarva::papir.pro(tmavy);
        for (const auto& [nazev, barva] :
             {std::pair{"current", KNBarva::nalez}, std::pair{"other", KNBarva::nalezSlaby}}) {
            // The highlight is laid over the page first, because contrast has to be measured
            // against the colour that is really seen behind the text.
            const QColor pod = test::pres(barva.pro(tmavy), stranka);
            EXPECT_GE(test::kontrast(KNBarva::nalezText.pro(tmavy), pod), 4.5)
                << nazev << (tmavy ? ", dark" : ", light");
        }
    }
}

}  // namespace
}  // namespace kvelo
