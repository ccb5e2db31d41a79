#include "ui/okna/HlavniMenu.h"

#include "brand/Znacka.h"
#include "core/Balicek.h"

#include "OdpovediDialogu.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The about box is asked through the installed dialogs, as every window's
// box is, so that a headless run answers it rather than waiting on it.
TEST(HlavniMenu, OAplikaciSePtaNainstalovanychDialogu) {
    test::OdpovediDialogu dialogy;
    const Dialogy::Nahrada nahrada(dialogy);
    HlavniMenu menu(nullptr, {});
    QAction* oAplikaci = nullptr;
    for (QAction* a : menu.nabidky().constFirst()->actions()) {
        if (a->text() == QStringLiteral("O\u00A0aplikaci Kvelo")) {
            oAplikaci = a;
        }
    }
    ASSERT_NE(oAplikaci, nullptr);
    oAplikaci->trigger();
    ASSERT_EQ(dialogy.otazky.size(), 1);
    EXPECT_EQ(dialogy.otazky[0].titulek, QStringLiteral("O\u00A0aplikaci Kvelo"));
    EXPECT_EQ(dialogy.otazky[0].zprava, Znacka::nazev() + QStringLiteral(" ") + Balicek::verze());
}

}  // namespace
}  // namespace kvelo
