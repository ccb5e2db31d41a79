#include "ui/povoleni/OknoPovoleni.h"

#include "SdilenyVzhled.h"
#include "snimky/nahledy/Nahled.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using P = PruvodcePovoleni;

QStringList tlacitka(const QWidget& w) {
    QStringList texty;
    for (const QPushButton* b : w.findChildren<QPushButton*>()) {
        texty << b->text();
    }
    return texty;
}

bool maRadek(const QWidget& w, const QString& nazev) {
    return w.findChild<QWidget*>(nazev) != nullptr;
}

// The wording by what is missing and by the update, the controls by each
// permission's state, and the notification row only for notifications
// not granted.
TEST(OknoPovoleni, StavyATlacitka) {
    const struct {
        KontrolaPovoleni::Stav stav;
        bool poMigraci;
        QString titulek;
        QStringList tlacitka;
        bool oznameni;
    } pripady[] = {
        {{P::zamitnuto, P::povoleno, std::nullopt},
         false,
         QStringLiteral("Kvelo potřebuje povolení"),
         {QStringLiteral("Otevřít Nastavení"), QStringLiteral("Později")},
         false},
        {{P::nezjisteno, P::ceka, P::povoleno},
         true,
         QStringLiteral("Kvelo potřebuje znovu povolení"),
         {QStringLiteral("Povolit"), QStringLiteral("Povolit"), QStringLiteral("Později")},
         false},
        {{P::povoleno, std::nullopt, P::zamitnuto},
         false,
         QStringLiteral("Hotovo, Kvelo může nahrávat"),
         {QStringLiteral("Otevřít Nastavení"), QStringLiteral("Zavřít")},
         true},
        {{P::povoleno, P::povoleno, P::nezjisteno},
         true,
         QStringLiteral("Hotovo, Kvelo může nahrávat"),
         {QStringLiteral("Povolit"), QStringLiteral("Zavřít")},
         true},
    };
    for (const auto& p : pripady) {
        ModelPovoleni model(p.stav, p.poMigraci, true);
        PovoleniView view(model, {});
        EXPECT_EQ(view.titulek(), p.titulek);
        EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("titulek"))->text(), p.titulek);
        EXPECT_EQ(tlacitka(view), p.tlacitka) << p.titulek.toStdString();
        EXPECT_TRUE(maRadek(view, QStringLiteral("Mikrofon")));
        EXPECT_TRUE(maRadek(view, QStringLiteral("Zvuk počítače")));
        EXPECT_EQ(maRadek(view, QStringLiteral("Oznámení")), p.oznameni);
    }
}

// The permissions are rows of one card and every button is the shared
// one, its label clear of its edges, in each state; the renders show the
// window under its title bar, as the desktop does.
TEST(OknoPovoleni, SdilenyVzhledAOkno) {
    const KontrolaPovoleni::Stav stavy[] = {
        {P::nezjisteno, P::nezjisteno, std::nullopt},
        {P::povoleno, P::zamitnuto, std::nullopt},
        {P::povoleno, P::povoleno, std::nullopt},
        {P::nezjisteno, P::povoleno, P::zamitnuto},
    };
    for (const KontrolaPovoleni::Stav& stav : stavy) {
        ModelPovoleni model(stav, false, true);
        PovoleniView view(model, {});
        view.show();
        SCOPED_TRACE(view.titulek().toStdString());
        const auto* karta = view.findChild<QGroupBox*>(QStringLiteral("povoleni"));
        ASSERT_NE(karta, nullptr);
        EXPECT_TRUE(test::veSdilenemVzhledu(*karta));
        test::ocekavejSdilenaTlacitka(view);
        // The window ends its margin below the last button, its height the
        // one its wrapped texts take.
        const auto* zavrit = view.findChild<QPushButton*>(QStringLiteral("zavrit"));
        ASSERT_NE(zavrit, nullptr);
        EXPECT_EQ(view.height() - zavrit->mapTo(&view, QPoint(0, zavrit->height())).y(),
                  LiMiryPovoleni::okraj);
    }
    int oken = 0;
    for (const Nahled& n : nahledyPovoleni()) {
        if (n.obrazovka == QStringLiteral("povoleni")) {
            ++oken;
            const std::unique_ptr<Scena> scena = n.vyrob();
            ASSERT_TRUE(scena->titulekOkna) << n.stav.toStdString();
            EXPECT_EQ(scena->titulekOkna(), QStringLiteral("Kvelo"));
        }
    }
    EXPECT_EQ(oken, 4);
}

// A preview never starts reading and none of its buttons acts.
TEST(OknoPovoleni, NahledNecte) {
    ModelPovoleni model({P::nezjisteno, P::ceka, std::nullopt}, false, true);
    PovoleniView view(model, {});
    view.show();
    EXPECT_FALSE(model.sleduje());
    for (QPushButton* b : view.findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("Povolit")) {
            b->click();
        }
    }
    EXPECT_FALSE(model.zvukUzZadan());
    EXPECT_EQ(model.stav().mikrofon, P::nezjisteno);
}

// A second opening brings the same window forward, whatever its wording.
TEST(OknoPovoleni, JednoOkno) {
    qputenv("KVELO_TEST_POVOLENI", "mikrofon=zamitnuto");
    OknoPovoleni::otevri(false);
    QWidget* prvni = OknoPovoleni::okno();
    ASSERT_NE(prvni, nullptr);
    EXPECT_EQ(prvni->windowTitle(), QStringLiteral("Kvelo"));
    OknoPovoleni::otevri(true);
    EXPECT_EQ(OknoPovoleni::okno(), prvni);
    EXPECT_EQ(prvni->findChild<PovoleniView*>()->titulek(),
              QStringLiteral("Kvelo potřebuje povolení"));
    auto* zavrit = prvni->findChild<QPushButton*>(QStringLiteral("zavrit"));
    ASSERT_NE(zavrit, nullptr);
    EXPECT_EQ(zavrit->text(), QStringLiteral("Později"));
    zavrit->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OknoPovoleni::okno(), nullptr);
    qunsetenv("KVELO_TEST_POVOLENI");
}

}  // namespace
}  // namespace kvelo
