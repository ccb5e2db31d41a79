#include "ui/okna/HlavniMenu.h"

#include "brand/Znacka.h"
#include "core/Balicek.h"
#include "core/Zkratky.h"

#include "OdpovediDialogu.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>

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

// The application menu keeps only what a Linux desktop can do, and the
// library opens with the same keys as from the popover.
TEST(HlavniMenu, JenCoLinuxUmiAKnihovnaJakoVPopoveru) {
    HlavniMenu menu(nullptr, {});
    QStringList aplikace;
    for (QAction* a : menu.nabidky().constFirst()->actions()) {
        aplikace << a->text();
    }
    EXPECT_TRUE(aplikace.contains(QStringLiteral("Skrýt Kvelo")));
    EXPECT_FALSE(aplikace.contains(QStringLiteral("Skrýt ostatní")));
    EXPECT_FALSE(aplikace.contains(QStringLiteral("Zobrazit vše")));
    QAction* knihovna = nullptr;
    const QList<QMenu*> nabidky = menu.nabidky();
    const auto okno = std::find_if(nabidky.begin(), nabidky.end(), [](const QMenu* m) {
        return m->title() == QStringLiteral("Okno");
    });
    ASSERT_NE(okno, nabidky.end());
    for (QAction* a : (*okno)->actions()) {
        if (a->text() == QStringLiteral("Knihovna přepisů")) {
            knihovna = a;
        }
    }
    ASSERT_NE(knihovna, nullptr);
    EXPECT_EQ(knihovna->shortcut(), QKeySequence(Zkratky::otevritKnihovnu));
    EXPECT_EQ(knihovna->shortcut().toString(QKeySequence::NativeText),
              Zkratky::text(Zkratky::otevritKnihovnu));
}

// The Help menu comes last, in every window that carries the menu: its one
// item opens the problem report without a description.
TEST(HlavniMenu, NapovedaNaKonciNahlasiProblemBezPopisu) {
    int nahlaseni = 0;
    HlavniMenu::Akce akce;
    akce.nahlasProblem = [&] { ++nahlaseni; };
    HlavniMenu menu(nullptr, akce);
    const QMenu* napoveda = menu.nabidky().constLast();
    EXPECT_EQ(napoveda->title(), QStringLiteral("Nápověda"));
    ASSERT_EQ(napoveda->actions().size(), 1);
    QAction* polozka = napoveda->actions().constFirst();
    EXPECT_EQ(polozka->text(), QStringLiteral("Nahlásit problém…"));
    EXPECT_TRUE(polozka->shortcut().isEmpty());
    polozka->trigger();
    EXPECT_EQ(nahlaseni, 1);
}

}  // namespace
}  // namespace kvelo
