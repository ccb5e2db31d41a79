/*
 * Feeds a table of screens, item rectangles and panel sizes to the placement function and compares
 * the point it returns. With a usable item rectangle and a screen, the panel is expected centred
 * on the item as far as 8 px side margins allow, 6 px away from the item or the bar. Otherwise it
 * is expected at a corner offset that depends on the kind of panel.
 */
#include "ui/panely/UmisteniPanelu.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using UmisteniPanelu::Obrazovka;

TEST(UmisteniPanelu, UnderTheItemOnItsScreenElseInTheCorner) {
    // A top bar of 27 px on the primary screen; a second screen to its
    // right without one.
    const Obrazovka prvni{{0, 0, 1920, 1080}, {0, 27, 1920, 1053}};
    const Obrazovka druha{{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}};
    const QList<Obrazovka> obe{prvni, druha};
    // A panel of 40 px along the bottom; one of 48 px along the left edge.
    const Obrazovka dole{{0, 0, 1280, 800}, {0, 0, 1280, 760}};
    // This bar takes width, so the area starts at x = 48 and the 8 px margin counts from there,
    // giving 56.
    const Obrazovka vlevo{{0, 0, 1280, 800}, {48, 0, 1232, 800}};
    const QSize nabidka{340, 132};
    // The corners differ in their offsets from the area's top right. The offer on the first screen
    // gets 1920 - 340 - 12 = 1568 and 27 + 8 = 35, the question 1920 - 360 - 16 = 1544 and 27 + 12
    // = 39.
    const auto rohN = UmisteniPanelu::rohNabidky;
    const auto rohD = UmisteniPanelu::rohDotazu;

    struct Pripad {
        const char* nazev;
        std::optional<QRect> ikona;
        QList<Obrazovka> obrazovky;
        // Index into `obrazovky`; -1 stands for no primary screen.
        int hlavni;
        QSize velikost;
        UmisteniPanelu::Roh roh;
        QPoint ocekavane;
    };
    // An item at x = 900, 24 wide, has its middle at 912, so a panel 340 wide starts at 912 - 170
    // = 742. At x = 1890 that would give 1732, and the margin pulls it back to 1920 - 340 - 8 =
    // 1572.
    const std::vector<Pripad> pripady{
        {"item at the left edge, under the top bar",
         QRect(100, 0, 24, 24),
         obe,
         0,
         nabidka,
         rohN,
         {8, 33}},
        {"item in the middle", QRect(900, 0, 24, 24), obe, 0, nabidka, rohN, {742, 33}},
        {"item at the right edge", QRect(1890, 0, 24, 24), obe, 0, nabidka, rohN, {1572, 33}},
        {"item lower than the area's top",
         QRect(900, 30, 24, 24),
         obe,
         0,
         nabidka,
         rohN,
         {742, 60}},
        {"item on the second screen", QRect(2500, 0, 24, 24), obe, 0, nabidka, rohN, {2342, 30}},
        {"item above the screens, in the second one's columns",
         QRect(2500, -40, 24, 24),
         obe,
         0,
         nabidka,
         rohN,
         {2342, 6}},
        {"item outside every screen: the primary",
         QRect(-500, -500, 24, 24),
         obe,
         0,
         nabidka,
         rohN,
         {8, 33}},
        {"no item rectangle", std::nullopt, obe, 0, nabidka, rohN, {1568, 35}},
        {"an empty item rectangle", QRect(0, 0, 0, 0), obe, 0, nabidka, rohN, {1568, 35}},
        {"no item, the second screen primary", std::nullopt, obe, 1, nabidka, rohN, {2848, 8}},
        {"no item, no primary screen: the first", std::nullopt, obe, -1, nabidka, rohN, {1568, 35}},
        {"no screens at all", QRect(100, 0, 24, 24), {}, -1, nabidka, rohN, {1088, 8}},
        {"the question without an item", std::nullopt, obe, 0, {360, 120}, rohD, {1544, 39}},
        {"the question under the item", QRect(900, 0, 24, 24), obe, 0, {360, 120}, rohD, {732, 33}},
        // Panels that tell only the click's point, as a 1 × 1 rectangle.
        {"a click on a bottom panel: above it",
         QRect(12, 790, 1, 1),
         {dole},
         0,
         nabidka,
         rohN,
         {8, 760 - 6 - 132}},
        {"a click on a left panel's lower half: above the point",
         QRect(20, 500, 1, 1),
         {vlevo},
         0,
         nabidka,
         rohN,
         {48 + 8, 500 - 6 - 132}},
        {"a click on a top bar: under it", QRect(1000, 10, 1, 1), obe, 0, nabidka, rohN, {830, 33}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(UmisteniPanelu::umisteni(p.ikona, p.obrazovky, p.hlavni, p.velikost, p.roh),
                  p.ocekavane);
    }
}

}  // namespace
}  // namespace kvelo
