/*
 * Checks how a mascot state becomes a pose and how a pose becomes outlines. MaskotPoza::pro turns
 * a state and an eye closure into plain numbers, which can be blended, added and scaled like a
 * vector. The functions in MaskotGeometrie build paths from such a pose in its own units, and
 * doRamu then fits them into a frame. pozaPohledu sits on top and picks the pose for a given size
 * and two switches.
 */
#include "brand/Maskot.h"

#include <gtest/gtest.h>

namespace kvelo::KveloZnacka {
namespace {

using D = KveloMaskotStav::Druh;

TEST(MaskotUcho, TurnedEarIsClamped) {
    // Turning runs from 0 to 1, and values outside give the nearer end, so a level that overshoots
    // cannot bend the ear further.
    EXPECT_EQ(MaskotUcho::natocene(-1), MaskotUcho::natocene(0));
    EXPECT_EQ(MaskotUcho::natocene(0), (MaskotUcho{29, 25, 20, 1.85, 1}));
    EXPECT_EQ(MaskotUcho::natocene(2), MaskotUcho::natocene(1));
    const MaskotUcho cele = MaskotUcho::natocene(1);
    EXPECT_DOUBLE_EQ(cele.phi, 40);
    EXPECT_DOUBLE_EQ(cele.ven, 20);
    EXPECT_DOUBLE_EQ(cele.dovnitr, 17);
    EXPECT_DOUBLE_EQ(cele.h, 2.05);
}

TEST(MaskotPoza, PoseOfEveryState) {
    struct Pripad {
        const char* nazev;
        KveloMaskotStav stav;
        double zavreni;
        double L, T, rk, hak;
        MaskotUcho uJa, uOst;
        double oko, prohnuti, okoM, pohledX, pohledY;
    };
    // The first two repeat what MaskotUcho::natocene gives for 0 and 1, written out as numbers so
    // that rows using them do not depend on that function.
    const MaskotUcho zakladni{29, 25, 20, 1.85, 1};
    const MaskotUcho natocene{40, 20, 17, 2.05, 1};
    const MaskotUcho odpociva{32, 26, 21, 1.66, 1};
    const MaskotUcho pozor{22, 20, 16, 2.2, 1};
    // Closure matters for hotovo, where it shuts the eyes and moves the ears, and is held to 1:
    // the row with 3 equals the row with 1. The klid row passes 0.7 and its eyes stay at 1. In
    // naslouchaObe a silent side still has its ear turned by 0.22, and levels are held to 0 to 1,
    // so -3 and 7 act as 0 and 1. The gaze moves towards the louder side, up to 0.14, and stays
    // centred when both are silent.
    const Pripad pripady[] = {
        {"vita", {D::vita}, 0, 3.4, 0.9, 1.7, 62, zakladni, zakladni, 1, 0, 1, 0, 0},
        {"klid", {D::klid}, 0.7, 3.4, 0.5, 1.9, 52, zakladni, zakladni, 1, 0, 1, 0, 0},
        {"naslouchaJa",
         {D::naslouchaJa},
         0,
         3.4,
         0.5,
         1.9,
         52,
         natocene,
         odpociva,
         1,
         0,
         1,
         -0.13,
         -0.04},
        {"naslouchaOstatni",
         {D::naslouchaOstatni},
         0,
         3.4,
         0.5,
         1.9,
         52,
         odpociva,
         natocene,
         1,
         0,
         1,
         0.13,
         -0.04},
        {"naslouchaObe 0 0", KveloMaskotStav::naslouchaObe(0, 0), 0, 3.4, 0.5, 1.9, 52,
         MaskotUcho::natocene(0.22), MaskotUcho::natocene(0.22), 1, 0, 1, 0, -0.08},
        {"naslouchaObe 1 0", KveloMaskotStav::naslouchaObe(1, 0), 0, 3.4, 0.5, 1.9, 52, natocene,
         MaskotUcho::natocene(0.22), 1, 0, 1, -0.14, -0.08},
        {"naslouchaObe clamped", KveloMaskotStav::naslouchaObe(-3, 7), 0, 3.4, 0.5, 1.9, 52,
         MaskotUcho::natocene(0.22), natocene, 1, 0, 1, 0.14, -0.08},
        {"hotovo open",
         {D::hotovo},
         0,
         3.25,
         0.3,
         1.6,
         62,
         {32, 26, 21, 1.68, 1},
         {32, 26, 21, 1.68, 1},
         1,
         1,
         1,
         0,
         0},
        {"hotovo closed",
         {D::hotovo},
         1,
         3.25,
         0.3,
         1.6,
         62,
         {34.5, 26, 21, 1.60, 1},
         {34.5, 26, 21, 1.60, 1},
         0,
         1,
         1,
         0,
         0},
        {"hotovo beyond closed",
         {D::hotovo},
         3,
         3.25,
         0.3,
         1.6,
         62,
         {34.5, 26, 21, 1.60, 1},
         {34.5, 26, 21, 1.60, 1},
         0,
         1,
         1,
         0,
         0},
        {"upozornuje", {D::upozornuje}, 0, 3.56, 0.7, 1.9, 52, pozor, pozor, 1, 0, 1.1, 0, 0},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const MaskotPoza z = MaskotPoza::pro(p.stav, p.zavreni);
        EXPECT_DOUBLE_EQ(z.R, 2.4);
        EXPECT_DOUBLE_EQ(z.tl, 1);
        EXPECT_DOUBLE_EQ(z.L, p.L);
        EXPECT_DOUBLE_EQ(z.T, p.T);
        EXPECT_DOUBLE_EQ(z.rk, p.rk);
        EXPECT_DOUBLE_EQ(z.hak, p.hak);
        for (const auto& [ucho, ocekavane] : {std::pair(z.uJa, p.uJa), std::pair(z.uOst, p.uOst)}) {
            // The ears are compared with a small tolerance because some of them are computed from
            // a level or the closure, where rounding can touch the last digits.
            EXPECT_NEAR(ucho.phi, ocekavane.phi, 1e-12);
            EXPECT_NEAR(ucho.ven, ocekavane.ven, 1e-12);
            EXPECT_NEAR(ucho.dovnitr, ocekavane.dovnitr, 1e-12);
            EXPECT_NEAR(ucho.h, ocekavane.h, 1e-12);
            EXPECT_EQ(ucho.aktivni, 1);
        }
        EXPECT_DOUBLE_EQ(z.oko, p.oko);
        EXPECT_DOUBLE_EQ(z.prohnuti, p.prohnuti);
        EXPECT_DOUBLE_EQ(z.okoM, p.okoM);
        EXPECT_NEAR(z.pohledX, p.pohledX, 1e-12);
        EXPECT_DOUBLE_EQ(z.pohledY, p.pohledY);
    }
}

TEST(MaskotPoza, SmallPose) {
    // A default MaskotPoza is the klid pose, so these numbers are changes from that row: L goes
    // from 3.4 to 2.95, and the ears grow from 1.85 to 2.07.
    const MaskotPoza m = MaskotPoza().mala();
    EXPECT_DOUBLE_EQ(m.R, 2.1);
    EXPECT_DOUBLE_EQ(m.L, 2.95);
    EXPECT_DOUBLE_EQ(m.T, 0.2);
    EXPECT_DOUBLE_EQ(m.uJa.h, 2.07);
    EXPECT_DOUBLE_EQ(m.uOst.h, 2.07);
    EXPECT_DOUBLE_EQ(m.okoM, 1.16);
    // T is lowered by a fixed 0.3 and not scaled: 0.9 becomes 0.6 here, as 0.5 became 0.2 above.
    EXPECT_DOUBLE_EQ(MaskotPoza::pro({D::vita}).mala().T, 0.6);
}

TEST(MaskotPoza, ComponentsAndVectorArithmetic) {
    const MaskotPoza a = MaskotPoza::pro({D::naslouchaJa});
    const MaskotPoza b = MaskotPoza::pro({D::hotovo}, 0.5);
    // Taking a pose apart and building it again must give the same pose, so both directions have
    // to use one order of components.
    EXPECT_EQ(MaskotPoza(a.slozky()), a);
    // Both ends of a blend are compared with ==, so an animation lands on its target pose; only
    // the midpoint is allowed rounding.
    EXPECT_EQ(MaskotPoza::mezi(a, b, 0), a);
    EXPECT_EQ(MaskotPoza::mezi(a, b, 1), b);
    EXPECT_NEAR(MaskotPoza::mezi(a, b, 0.5).L, (a.L + b.L) / 2, 1e-12);
    EXPECT_EQ(a - a, MaskotPoza::zero());
    EXPECT_EQ(MaskotPoza::zero().magnitudeSquared(), 0);
    MaskotPoza c = a;
    c += b;
    c -= b;
    // Adding and taking away b may leave rounding errors, so the squared length of the difference
    // is checked against 1e-20 instead of zero.
    EXPECT_NEAR((c - a).magnitudeSquared(), 0, 1e-20);
    EXPECT_NEAR(a.scale(2).uJa.phi, 80, 1e-12);
    const auto s = MaskotPoza().slozky();
    // Six body values, two ears of five values each and five eye values make 6 + 10 + 5 = 21. A
    // new field changes this count and may shift the indices below.
    EXPECT_EQ(s.size(), 21U);
    EXPECT_EQ(s[6], 29);  // the left ear's direction follows the line width
    EXPECT_EQ(s[20], 0);
}

TEST(MaskotPoza, StatesCompareLevelsOnlyWhenListeningToBoth) {
    EXPECT_EQ(KveloMaskotStav::naslouchaObe(0.5, 0.2), KveloMaskotStav::naslouchaObe(0.5, 0.2));
    EXPECT_NE(KveloMaskotStav::naslouchaObe(0.5, 0.2), KveloMaskotStav::naslouchaObe(0.5, 0.3));
    // The levels 1 and 2 are ignored for klid, so leftovers in them do not make two equal states
    // differ.
    EXPECT_EQ((KveloMaskotStav{D::klid, 1, 2}), KveloMaskotStav{D::klid});
}

TEST(MaskotGeometrie, EyesOpenOrClosed) {
    namespace G = MaskotGeometrie;
    MaskotPoza p;
    // 0.35 is the smallest opening still drawn as an ellipse. Its height, 2 × 0.4 × 0.35 = 0.28,
    // equals the width of the closed line, so the height does not jump at the switch.
    p.oko = 0.35;
    const QRectF otevrene = G::oci(p).boundingRect();
    EXPECT_NEAR(otevrene.height(), 2 * 0.4 * 0.35, 1e-6);
    p.oko = 0.34;
    p.prohnuti = 0;
    // A straight line 0.28 wide.
    EXPECT_NEAR(G::oci(p).boundingRect().height(), 0.28, 1e-3);
    // Closed hotovo has prohnuti 1, which bends the line, so its bounds are taller than the bare
    // line width. The centre at x 0 shows that the two eyes are placed evenly about the middle.
    const MaskotPoza hotovo = MaskotPoza::pro({D::hotovo}, 1);
    const QRectF ohnute = G::oci(hotovo).boundingRect();
    EXPECT_GT(ohnute.height(), 0.28 + 0.1);  // bent
    EXPECT_NEAR(ohnute.center().x(), 0, 1e-6);
    EXPECT_NEAR(G::oci(MaskotPoza::pro({D::hotovo}, 0)).boundingRect().height(), 0.8, 1e-6);
}

TEST(MaskotGeometrie, CurlOnlyAboveHalfADegree) {
    namespace G = MaskotGeometrie;
    MaskotPoza p;
    // At exactly 0.5 the curl is still left out and the axis ends at R + 2 = 4.4. With 52 it must
    // reach beyond 4.9.
    p.hak = 0.5;
    const QRectF bez = G::osaTela(p).boundingRect();
    EXPECT_NEAR(bez.right(), p.R + 2, 1e-9);
    p.hak = 52;
    EXPECT_GT(G::osaTela(p).boundingRect().right(), p.R + 2 + 0.5);
}

TEST(MaskotGeometrie, FrameFitsTheRestingHeight) {
    namespace G = MaskotGeometrie;
    const MaskotPoza p;
    EXPECT_GT(G::vyskaKlid(), p.L + 0.5 + p.R);
    EXPECT_GT(G::pomerStran(), 0.5);
    EXPECT_LT(G::pomerStran(), 2.0);
    // pomerStran() is width over height, so this frame has the mascot's own proportions. The
    // origin away from zero shows that doRamu also moves the shape.
    const QRectF ramec(10, 20, G::pomerStran() * 100, 100);
    const QRectF usi = G::doRamu(G::ucho(p, p.uJa, true), ramec)
                           .boundingRect()
                           .united(G::doRamu(G::ucho(p, p.uOst, false), ramec).boundingRect());
    // The pose has y pointing up and the frame has y pointing down, so doRamu must flip the shape:
    // ear tips land at 20 and the body's bottom at 120.
    EXPECT_NEAR(usi.top(), 20, 1e-6);  // the ears' tips at the frame's top
    const QRectF telo = G::doRamu(G::telo(MaskotPoza::pro({D::vita})), ramec).boundingRect();
    EXPECT_NEAR(telo.bottom(), 120, 1e-6);  // the line's bottom on its lower edge
    EXPECT_GE(telo.left(), ramec.left() - 1e-6);
    EXPECT_LE(telo.right(), ramec.right() + 1e-6);
    // Left ear on the left.
    EXPECT_LT(G::doRamu(G::ucho(p, p.uJa, true), ramec).boundingRect().center().x(),
              ramec.center().x() - 0.95 * 100 / G::vyskaKlid());
}

TEST(MaskotPoza, ViewPose) {
    const auto obe = KveloMaskotStav::naslouchaObe(1, 0);
    // With the last flag set, the live levels 1 and 0 are replaced by 0.5 and 0.5, so the pose no
    // longer follows the sound.
    EXPECT_EQ(pozaPohledu(obe, 0, 100, false, true),
              MaskotPoza::pro(KveloMaskotStav::naslouchaObe(0.5, 0.5)));
    EXPECT_EQ(pozaPohledu(obe, 0, 100, false, false), MaskotPoza::pro(obe));
    // The small pose is used up to and including size 48; 49 already gets the full one.
    EXPECT_EQ(pozaPohledu({D::klid}, 0, 48, false, false), MaskotPoza().mala());
    EXPECT_EQ(pozaPohledu({D::klid}, 0, 49, false, false), MaskotPoza());
    // The first flag thins the line from 1 to 0.95.
    EXPECT_DOUBLE_EQ(pozaPohledu({D::klid}, 0, 49, true, false).tl, 0.95);
}

}  // namespace
}  // namespace kvelo::KveloZnacka
