#include "ui/nastaveni/DialogVyberuAplikace.h"

#include "SdilenyVzhled.h"
#include "ui/OdlozenaIkona.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

QStringList ukazane(const QListWidget& seznam) {
    QStringList nazvy;
    for (int i = 0; i < seznam.count(); ++i) {
        if (!seznam.item(i)->isHidden()) {
            nazvy << seznam.item(i)->text();
        }
    }
    return nazvy;
}

// The chooser shows names with icons and narrows the list as the user
// types, by name or identifier, letter case and accents aside; Enter takes
// the first match, and nothing is picked when nothing matches.
TEST(DialogVyberuAplikace, FiltersAsTheUserTypes) {
    const QList<LiIkonyAplikaci::Nainstalovana> aplikace{
        {QStringLiteral("com.skype.Client"), {QStringLiteral("Skype"), {}}},
        {QStringLiteral("org.gnome.Calls"), {QStringLiteral("Hovory"), {}}},
        {QStringLiteral("org.kde.kontact"), {QStringLiteral("Zprávy a kontakty"), {}}},
        {QStringLiteral("us.zoom.xos"), {QStringLiteral("Zoom Workplace"), {}}},
    };
    DialogVyberuAplikace dialog(aplikace);
    dialog.show();
    EXPECT_EQ(ukazane(*dialog.seznam()).size(), 4);
    EXPECT_FALSE(dialog.seznam()->item(0)->icon().isNull()) << "an entry without an icon";
    EXPECT_EQ(dialog.vybrana(), "com.skype.Client");

    struct Pripad {
        const char* napsano;
        QStringList ukazane;
        std::optional<QString> vybrana;
    };
    const QList<Pripad> pripady{
        {"ZOOM", {"Zoom Workplace"}, "us.zoom.xos"},
        {"zpravy", {"Zprávy a kontakty"}, "org.kde.kontact"},
        {"gnome", {"Hovory"}, "org.gnome.Calls"},
        {"a", {"Hovory", "Zprávy a kontakty", "Zoom Workplace"}, "org.gnome.Calls"},
        {"nic takoveho", {}, std::nullopt},
    };
    for (const Pripad& p : pripady) {
        dialog.hledani()->clear();
        QTest::keyClicks(dialog.hledani(), QString::fromUtf8(p.napsano));
        EXPECT_EQ(ukazane(*dialog.seznam()), p.ukazane) << p.napsano;
        EXPECT_EQ(dialog.vybrana(), p.vybrana) << p.napsano;
        // An empty list says that nothing matches.
        EXPECT_EQ(dialog.nic()->isVisible(), p.ukazane.isEmpty()) << p.napsano;
    }

    dialog.hledani()->clear();
    QTest::keyClicks(dialog.hledani(), QStringLiteral("a"));
    // Down in the search field moves in the list.
    QTest::keyClick(dialog.hledani(), Qt::Key_Down);
    EXPECT_EQ(dialog.vybrana(), "org.kde.kontact");
    QTest::keyClick(dialog.hledani(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.vybrana(), "org.kde.kontact");
}

// Among thousands of applications the chooser loads the icons of the rows
// it shows, not of every row: a theme lookup reads the theme's folders, on
// the main thread.
TEST(DialogVyberuAplikace, LoadsTheIconsOfTheRowsItShows) {
    int nacteno = 0;
    QList<LiIkonyAplikaci::Nainstalovana> aplikace;
    for (int i = 0; i < 3000; ++i) {
        const QString cislo = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        aplikace.append({QStringLiteral("org.example.A") + cislo,
                         {QStringLiteral("Aplikace ") + cislo, OdlozenaIkona::vytvor(
                                                                   [&nacteno] {
                                                                       ++nacteno;
                                                                       return QIcon();
                                                                   },
                                                                   LiIkonyAplikaci::obecna())}});
    }
    DialogVyberuAplikace dialog(aplikace);
    dialog.show();
    EXPECT_EQ(nacteno, 0) << "loaded before anything was drawn";
    dialog.grab();
    EXPECT_GT(nacteno, 0);
    EXPECT_LT(nacteno, 100);
    // A row whose icon does not load draws the generic one.
    EXPECT_FALSE(dialog.seznam()->item(0)->icon().pixmap(16).isNull());

    const int nahore = nacteno;
    dialog.seznam()->scrollToBottom();
    dialog.grab();
    EXPECT_GT(nacteno, nahore);
    EXPECT_LT(nacteno, 2 * nahore + 10);
}

// The chooser's buttons are the application's own in the shared look, with
// Czech labels and no stock icon (the desktop's cancel button brings a red
// cross).
TEST(DialogVyberuAplikace, ItsButtonsAreTheApplicationsOwn) {
    DialogVyberuAplikace dialog(
        {{QStringLiteral("org.gnome.Calls"), {QStringLiteral("Hovory"), {}}}});
    pouzijVzhledOvladacu(dialog);
    dialog.show();
    test::ocekavejSdilenaTlacitka(dialog);
    QStringList texty;
    for (const QPushButton* b : dialog.findChildren<QPushButton*>()) {
        texty << b->text();
        EXPECT_TRUE(b->icon().isNull()) << b->text().toStdString() << " with an icon";
    }
    texty.sort();
    EXPECT_EQ(texty, (QStringList{QStringLiteral("Přidat"), QStringLiteral("Zrušit")}));
}

}  // namespace
}  // namespace kvelo
