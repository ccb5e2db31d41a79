#include "ui/pruvodce/PruvodcePruhPostupu.h"

#include <QAccessible>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Progress outside 0…1 is limited to it; the percentage rounds halves up and
// the fill never shrinks below a 5-wide dot.
TEST(PruvodcePruhPostupu, ReadsTheLimitedProgressAsAWholePercentage) {
    struct Pripad {
        double postup;
        QString procenta;
        double vyplneno;
    };
    const Pripad pripady[] = {
        {0.125, "13\u00A0%", 15}, {-0.2, "0\u00A0%", 5},
        {1.3, "100\u00A0%", 120}, {0, "0\u00A0%", 5},
        {0.5, "50\u00A0%", 60},   {std::numeric_limits<double>::quiet_NaN(), "0\u00A0%", 5},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.postup);
        PruvodcePruhPostupu pruh(p.postup);
        EXPECT_EQ(pruh.hodnotaPristupnosti(), p.procenta);
        EXPECT_DOUBLE_EQ(PruvodcePruhPostupu::vyplneno(p.postup, 120), p.vyplneno);
        EXPECT_EQ(pruh.size(), QSize(120, 5));
    }
}

// A screen reader finds one progress bar named after its label, whose value
// follows every change.
TEST(PruvodcePruhPostupu, IsOneAccessibleProgressBarWithItsValue) {
    PruvodcePruhPostupu pruh(0.3, 80, QStringLiteral("Stahuji"));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&pruh);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::ProgressBar);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Stahuji"));
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("30\u00A0%"));
    pruh.nastavPostup(0.6);
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("60\u00A0%"));
    EXPECT_EQ(PruvodcePruhPostupu(0).accessibleName(), QStringLiteral("Přepisuji"));
}

}  // namespace
}  // namespace kvelo
