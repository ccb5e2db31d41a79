#include "ui/pruvodce/PruvodceVzhled.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// A role's own opacity for each appearance multiplies the one a painter
// asks for; the guide's palette takes the shared roles, the windows' text
// colour for the others included.
TEST(PruvodceBarvy, RolesKeepTheirOpacityPerAppearanceAndTheSharedValues) {
    const LiBarva& obrys = LiBarvy::Pruvodce::panelObrys;
    EXPECT_NEAR(obrys.pro(false).alphaF(), 0.06, 1e-3);
    EXPECT_NEAR(obrys.pro(true).alphaF(), 0.07, 1e-3);
    EXPECT_NEAR(obrys.pro(true, 0.5).alphaF(), 0.035, 1e-3);
    EXPECT_EQ(obrys.pro(true).rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(PruvodceBarvy::svetle().ostatniText, LiBarvy::ostatniTextOkna.pro(false));
}

// A widget with a dark window colour paints with the dark palette, any other
// with the light one; the choice follows a palette change at once.
TEST(PruvodceBarvy, TheWidgetsSchemePicksThePalette) {
    QWidget w;
    QPalette paleta = w.palette();
    paleta.setColor(QPalette::Window, QColor(0x1B1C20));
    w.setPalette(paleta);
    EXPECT_EQ(PruvodceBarvy::pro(w), PruvodceBarvy::tmave());
    paleta.setColor(QPalette::Window, QColor(0xECECEC));
    w.setPalette(paleta);
    EXPECT_EQ(PruvodceBarvy::pro(w), PruvodceBarvy::svetle());
    EXPECT_EQ(PruvodceBarvy::svetle().ja, QColor(0x3F5BD8));
    EXPECT_EQ(PruvodceBarvy::tmave().ja, QColor(0x7D93FF));
    EXPECT_EQ(PruvodceBarvy::tmave().tlacitko, PruvodceBarvy::svetle().tlacitko);
}

}  // namespace
}  // namespace kvelo
