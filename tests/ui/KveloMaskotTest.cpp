/*
 * Drives the mascot widget KveloMaskot through its setters and reads back its pose, eye closure,
 * ear activity and painted pixels. Time comes from a test clock: the fixture moves it in steps of
 * at most a sixtieth of a second and calls the widget's step method after each move, so springs,
 * blink and fades run without real waiting. Poses are held against MaskotPoza::pro, the resting
 * pose of a state, either exactly or by distance. The caption test needs neither clock nor widget.
 */
#include "TestovaciHodiny.h"
#include "brand/Maskot.h"
#include "ui/maskot/KveloMaskot.h"

#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using KveloZnacka::KveloMaskotStav;
using KveloZnacka::MaskotPoza;
using D = KveloMaskotStav::Druh;
namespace G = KveloZnacka::MaskotGeometrie;

// The result is a squared distance, so limits on it are squares too: 1e-8 means the poses lie
// within 1e-4 of each other.
double rozdil(const MaskotPoza& a, const MaskotPoza& b) {
    return (a - b).magnitudeSquared();
}

class Maskot : public ::testing::Test {
protected:
    // Moves the test clock and lets the widget catch up, as its timer would.
    void pockej(KveloMaskot& m, double sekundy) {
        const double krok = 1.0 / 60;
        // The margin of 1e-9 absorbs the rounding that adding up krok leaves: 0.1 s must take six
        // steps, not a seventh of almost no length. The std::min cuts the last step, so the clock
        // moves by sekundy in total even when that is no multiple of krok.
        for (double t = 0; t < sekundy - 1e-9; t += krok) {
            hodiny.posun(std::min(krok, sekundy - t));
            m.krok();
        }
    }

    // Built before a test's body creates its widget and destroyed after it, so the widget lives
    // wholly on test time.
    test::TestovaciHodiny hodiny;
};

TEST(KveloMaskotVeta, CaptionPerStep) {
    struct Pripad {
        int krok;
        bool povoleno;
        const char* veta;
    };
    // Steps 1 to 3 are tried with and without permission, and only 2 and 3 change their sentence.
    // Steps 0 and 7 lie outside 1 to 6 and must both give the same general sentence.
    const Pripad pripady[] = {
        {1, true, "Jedno ucho pro tebe,\ndruhé pro ostatní."},
        {1, false, "Jedno ucho pro tebe,\ndruhé pro ostatní."},
        {2, true, "Kobaltové ucho\nslyší tebe."},
        {2, false, "Kobaltové ucho\nčeká na mikrofon."},
        {3, true, "Nefritové ucho\nslyší ostatní."},
        {3, false, "Nefritové ucho\nčeká na zvuk počítače."},
        {4, false, "Kdo nahrává,\nmá to říct ostatním."},
        {5, true, "Ven jde jen text,\nzvuk nikdy."},
        {6, false, "Obě uši nastražené."},
        {0, true, "Slyší všechno,\nnic nevyzradí."},
        {7, false, "Slyší všechno,\nnic nevyzradí."},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.krok);
        EXPECT_EQ(KveloMaskot::veta(p.krok, p.povoleno), QString::fromUtf8(p.veta));
    }
}

TEST_F(Maskot, StateChangeSpringsToTheNewPose) {
    KveloMaskot m({D::klid}, 120, true, true);
    // A new widget starts in the pose of its state, with no spring running.
    EXPECT_EQ(m.poza(), MaskotPoza::pro({D::klid}));
    EXPECT_FALSE(m.animuje());
    m.nastavStav({D::upozornuje});
    EXPECT_TRUE(m.animuje());
    pockej(m, 0.1);
    const MaskotPoza cil = MaskotPoza::pro({D::upozornuje});
    const double napul = rozdil(m.poza(), cil);
    // After 0.1 s the pose must be under way: not yet within 0.01 of the target (1e-4 squared),
    // yet nearer to it than at the start.
    EXPECT_GT(napul, 1e-4);
    EXPECT_LT(napul, rozdil(MaskotPoza::pro({D::klid}), cil));
    pockej(m, 3);
    EXPECT_LT(rozdil(m.poza(), cil), 1e-8);
    // The spring has to come to rest, not just get close, or the widget would go on animating.
    EXPECT_FALSE(m.animuje());
}

TEST_F(Maskot, ReducedMotionFixesTheEarsAndJumps) {
    KveloMaskot m({D::klid}, 120, true, true);
    m.nastavOmezitPohyb(true);
    m.nastavStav(KveloMaskotStav::naslouchaObe(1, 0));
    // No time passes between setting the state and this check, so exact equality shows a jump.
    // Levels 1 and 0 must give the pose of 0.5 and 0.5, and so must 0.1 and 0.9 below.
    EXPECT_EQ(m.poza(), MaskotPoza::pro(KveloMaskotStav::naslouchaObe(0.5, 0.5)));
    m.nastavStav(KveloMaskotStav::naslouchaObe(0.1, 0.9));
    EXPECT_EQ(m.poza(), MaskotPoza::pro(KveloMaskotStav::naslouchaObe(0.5, 0.5)));
    m.nastavStav({D::hotovo});
    EXPECT_EQ(m.poza(), MaskotPoza::pro({D::hotovo}));
    // No blink either.
    pockej(m, 1.5);
    // At 1.5 s a blink would have the eyes fully closed, so a zero here shows that none began.
    EXPECT_EQ(m.zavreni(), 0);
}

TEST_F(Maskot, DoneBlinksOnceSlowly) {
    KveloMaskot m({D::klid}, 120, true, true);
    m.nastavStav({D::hotovo});
    pockej(m, 0.55);
    EXPECT_EQ(m.zavreni(), 0);
    pockej(m, 0.6);  // 1.15 s: closed 0.5 s after the 0.6 s wait
    // Exactly 1, not nearly: the closure must end on its final value, as the pose depends on it.
    EXPECT_EQ(m.zavreni(), 1);
    pockej(m, 0.7);  // 1.85 s: still closed
    EXPECT_EQ(m.zavreni(), 1);
    pockej(m, 0.15);  // 2.0 s: opening
    EXPECT_GT(m.zavreni(), 0);
    EXPECT_LT(m.zavreni(), 1);
    pockej(m, 0.5);  // 2.5 s: open again, for good
    EXPECT_EQ(m.zavreni(), 0);
    pockej(m, 5);
    // Five more seconds, up to 7.5 s in all, show that the blink does not repeat.
    EXPECT_EQ(m.zavreni(), 0);
    EXPECT_FALSE(m.animuje());
    // Closed eyes bend into lines: the pose followed the closure.
    EXPECT_EQ(m.poza(), MaskotPoza::pro({D::hotovo}, 0));
}

TEST_F(Maskot, LeavingDoneDuringTheWaitCancelsTheBlink) {
    KveloMaskot m({D::hotovo}, 120, true, true);
    // Half of the 0.6 s wait, so the eyes have not begun to close when the state changes. Here the
    // constructor sets the finished state, not nastavStav.
    pockej(m, 0.3);
    m.nastavStav({D::klid});
    pockej(m, 2);
    EXPECT_EQ(m.zavreni(), 0);
}

TEST_F(Maskot, LeavingDoneWithClosedEyesOpensThemWithinAFraction) {
    KveloMaskot m({D::klid}, 120, true, true);
    m.nastavStav({D::hotovo});
    pockej(m, 1.2);
    // The rest of the test means something only if the eyes are closed now, hence the assertion
    // that stops it. 1.2 s falls between the end of closing at 1.1 s and the check at 1.85 s
    // above.
    ASSERT_EQ(m.zavreni(), 1);
    m.nastavStav({D::vita});
    pockej(m, 0.15);
    EXPECT_NEAR(m.zavreni(), 0, 1e-6);
    // The stale reopening of the cancelled blink changes nothing later.
    pockej(m, 1.5);
    EXPECT_EQ(m.zavreni(), 0);
}

TEST_F(Maskot, SmallSizeAndDarkLine) {
    // The small drawing includes size 48 itself; 49 already gets the larger radius.
    EXPECT_DOUBLE_EQ(KveloMaskot({D::klid}, 48, true, true).poza().R, 2.1);
    EXPECT_DOUBLE_EQ(KveloMaskot({D::klid}, 49, true, true).poza().R, 2.4);
    KveloMaskot m({D::klid}, 120, true, true);
    QPalette tmava = m.palette();
    tmava.setColor(QPalette::Window, QColor(0x1B, 0x1C, 0x20));
    // The palette is set on this widget alone, so the application's own palette stays as it was
    // for other tests.
    m.setPalette(tmava);
    pockej(m, 3);
    EXPECT_NEAR(m.poza().tl, 0.95, 1e-6);
    const QSize velikost = m.sizeHint();
    EXPECT_EQ(velikost.height(), 144);
    // The hint adds 24 to both dimensions: 120 + 24 = 144 in height. The width comes from a ratio
    // and is a whole number in QSize, so it may differ by up to 1.
    EXPECT_NEAR(velikost.width(), G::pomerStran() * 120 + 24, 1);
}

TEST_F(Maskot, EveryStateFitsTheWidget) {
    const KveloMaskotStav stavy[] = {{D::vita},
                                     {D::klid},
                                     {D::naslouchaJa},
                                     {D::naslouchaOstatni},
                                     KveloMaskotStav::naslouchaObe(1, 1),
                                     {D::hotovo},
                                     {D::upozornuje}};
    // One size for each of the two radii.
    for (double velikost : {48.0, 120.0}) {
        for (const KveloMaskotStav& stav : stavy) {
            SCOPED_TRACE(static_cast<int>(stav.druh));
            KveloMaskot m(stav, velikost, true, true);
            // The frame used below depends on the widget's size, so the resize comes first.
            m.resize(m.sizeHint());
            for (double zavreni : {0.0, 1.0}) {
                const MaskotPoza p =
                    KveloZnacka::pozaPohledu(stav, zavreni, velikost, false, false);
                QPainterPath vse = G::telo(p);
                vse.addPath(G::ucho(p, p.uJa, true));
                vse.addPath(G::ucho(p, p.uOst, false));
                vse.addPath(G::oci(p));
                const QRectF meze = G::doRamu(vse, m.ramec()).boundingRect();
                EXPECT_TRUE(QRectF(m.rect()).contains(meze))
                    << meze.left() << " " << meze.top() << " " << meze.right() << " "
                    << meze.bottom() << " in " << m.width() << "×" << m.height();
            }
        }
    }
}

TEST_F(Maskot, EarWithoutItsSoundTakesTheInactiveColour) {
    struct Pripad {
        const char* nazev;
        QColor okno;
        bool ja;
        QColor leve, prave;
    };
    const Pripad pripady[] = {
        {"light, no microphone", QColor(0xFC, 0xFC, 0xFD), false, QColor(0xC9CDD7),
         QColor(0x0F9A7A)},
        {"dark, no microphone", QColor(0x1B, 0x1C, 0x20), false, QColor(0x4B4F5C),
         QColor(0x3FD3AE)},
        {"light, both", QColor(0xFC, 0xFC, 0xFD), true, QColor(0x3F5BD8), QColor(0x0F9A7A)},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // The permission is given to the constructor, so no fade between ear colours is under way
        // when the picture is taken.
        KveloMaskot m({D::klid}, 200, p.ja, true);
        QPalette paleta = m.palette();
        paleta.setColor(QPalette::Window, p.okno);
        m.setPalette(paleta);
        m.resize(m.sizeHint());
        const QImage obrazek = m.grab().toImage();
        // A point well inside each ear, in the widget's frame.
        const QRectF ramec = m.ramec();
        const MaskotPoza poza = m.poza();
        // Takes the middle of the ear's bounding box across and 30 % of its height down: a box
        // from y = 10 with height 100 gives y = 40. The colours are compared exactly, so the point
        // must stay clear of the smoothed edges.
        const auto uvnitr = [&](bool levy) {
            const QPainterPath ucho =
                G::doRamu(G::ucho(poza, levy ? poza.uJa : poza.uOst, levy), ramec);
            const QRectF meze = ucho.boundingRect();
            return QPointF(meze.center().x(), meze.top() + meze.height() * 0.3);
        };
        // The point is in widget coordinates and is used as an image pixel, which holds at a
        // device pixel ratio of 1.
        EXPECT_EQ(QColor(obrazek.pixel(uvnitr(true).toPoint())).rgb(), p.leve.rgb());
        EXPECT_EQ(QColor(obrazek.pixel(uvnitr(false).toPoint())).rgb(), p.prave.rgb());
    }
}

TEST_F(Maskot, PermissionChangeFadesTheEar) {
    KveloMaskot m({D::klid}, 120, true, true);
    m.nastavPovoleni(false, true);
    // Still 1, as no time has passed since the change; the fade is partway at 0.1 s and over by
    // 0.3 s. The other ear must not move.
    EXPECT_EQ(m.jaAktivni(), 1);
    pockej(m, 0.1);
    EXPECT_GT(m.jaAktivni(), 0);
    EXPECT_LT(m.jaAktivni(), 1);
    pockej(m, 0.2);
    EXPECT_EQ(m.jaAktivni(), 0);
    EXPECT_EQ(m.ostatniAktivni(), 1);
}

}  // namespace
}  // namespace kvelo
