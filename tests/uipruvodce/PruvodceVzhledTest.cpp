#include "ui/pruvodce/PruvodceVzhled.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The top eight bits of a value never reach the colour, and the opacity is
// taken as it is.
TEST(PruvodceBarvy, HexReadsTheLowTwentyFourBitsAndKeepsTheOpacity) {
    struct Pripad {
        quint32 hodnota;
        double pruhlednost;
    };
    for (const Pripad& p : {Pripad{0x3F5BD8, 1}, Pripad{0xFF3F5BD8, 1}, Pripad{0x013F5BD8, 0.25}}) {
        SCOPED_TRACE(p.hodnota);
        const QColor c = PruvodceBarvy::hex(p.hodnota, p.pruhlednost);
        EXPECT_EQ(c.red(), 63);
        EXPECT_EQ(c.green(), 91);
        EXPECT_EQ(c.blue(), 216);
        EXPECT_NEAR(c.alphaF(), p.pruhlednost, 1e-3);
    }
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
    EXPECT_EQ(PruvodceBarvy::svetle().ja, PruvodceBarvy::hex(0x3F5BD8));
    EXPECT_EQ(PruvodceBarvy::tmave().ja, PruvodceBarvy::hex(0x7D93FF));
    EXPECT_EQ(PruvodceBarvy::tmave().tlacitko, PruvodceBarvy::svetle().tlacitko);
}

}  // namespace
}  // namespace kvelo
