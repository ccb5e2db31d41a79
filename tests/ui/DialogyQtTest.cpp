#include "ui/DialogyQt.h"

#include "startup/Hlidac.h"
#include "ui/spolecne/LiStylOvladacu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The real boxes answer Return and Escape with the buttons they name: the
// quit question stops on Return and goes on recording on Escape, and a
// library question's "Zrušit" answers nothing. A box of the application
// stays over every window.
TEST(DialogyQt, ReturnAndEscapePressTheButtonsTheBoxNames) {
    DialogyQt dialogy;
    Otazka dotaz;
    dotaz.znak = Otazka::Znak::varovani;
    dotaz.text = QStringLiteral("Probíhá nahrávání.");
    dotaz.tlacitka = {{QStringLiteral("Zastavit"), Otazka::Role::prijmout},
                      {QStringLiteral("Nahrávat dál"), Otazka::Role::odmitnout}};
    dotaz.vychozi = 0;
    dotaz.zruseni = 1;
    dotaz.nadOkny = true;
    const auto otazka = [&] { return dialogy.otazka(dotaz); };
    const auto potvrzeni = [&] {
        return dialogy.potvrzeni(QStringLiteral("Smazat?"), QString(), {QStringLiteral("Smazat")},
                                 true);
    };
    const struct {
        const char* nazev;
        std::function<std::optional<int>()> otevri;
        Qt::Key klavesa;
        std::optional<int> odpoved;
        bool nadOkny;
    } pripady[] = {
        {"Return on the quit question", otazka, Qt::Key_Return, 0, true},
        {"Escape on the quit question", otazka, Qt::Key_Escape, 1, true},
        {"Escape on a question with Zrušit", potvrzeni, Qt::Key_Escape, std::nullopt, false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        bool navrchu = false;
        bool videno = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    videno = true;
                    navrchu = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                    QTest::keyClick(box, p.klavesa);
                }
            }
        });
        EXPECT_EQ(p.otevri(), p.odpoved);
        EXPECT_TRUE(videno);
        EXPECT_EQ(navrchu, p.nadOkny);
    }
}

// The watchdog's word that it stopped starting Kvelo again: a warning over
// every window, its title, what it means and one OK, which Return presses.
TEST(DialogyQt, TheWatchdogsGiveUpIsAWarningWithOneOk) {
    bool seZnakem = false;
    QString text;
    QString informace;
    QStringList tlacitka;
    bool navrchu = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                seZnakem = !box->iconPixmap().isNull();
                text = box->text();
                informace = box->informativeText();
                for (const QAbstractButton* b : box->buttons()) {
                    tlacitka << b->text();
                }
                navrchu = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                QTest::keyClick(box, Qt::Key_Return);
            }
        }
    });
    EXPECT_EQ(DialogyQt().otazka(Hlidac::varovaniVzdani()), std::optional<int>(0));
    EXPECT_EQ(Hlidac::varovaniVzdani().znak, Otazka::Znak::varovani);
    EXPECT_TRUE(seZnakem);
    EXPECT_EQ(text, QStringLiteral("Kvelo se nedaří spustit"));
    EXPECT_TRUE(informace.contains(QStringLiteral("Teď neběží a\u00A0schůzky se nenahrávají.")))
        << informace.toStdString();
    EXPECT_EQ(tlacitka, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(navrchu);
}

// The about box is wide enough for its title beside the window manager's
// buttons, though its text is only the name and the version; its one
// button is the application's own, in the look of its windows, without the
// desktop's stock icon.
TEST(DialogyQt, OAplikaciJeSirokaJakoTitulekAVeVzhleduAplikace) {
    DialogyQt dialogy;
    const QString titulek = QStringLiteral("O\u00A0aplikaci Kvelo");
    int sirka = 0;
    QFont tucne;
    QStringList tlacitka;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                sirka = box->width();
                tucne = box->font();
                for (const QAbstractButton* b : box->buttons()) {
                    tlacitka << b->text() + (b->icon().isNull() ? "" : " with an icon") +
                                    (dynamic_cast<LiStylOvladacu*>(b->style())
                                         ? ""
                                         : " in a stock look");
                }
                box->accept();
            }
        }
    });
    dialogy.oAplikaci(titulek, QStringLiteral("Kvelo 1.0"));
    tucne.setBold(true);
    EXPECT_GE(sirka, QFontMetrics(tucne).horizontalAdvance(titulek) + 120);
    EXPECT_EQ(tlacitka, QStringList{QStringLiteral("OK")});
}

// A box that warns before a loss opens with the focus away from the button
// that destroys: Space, which presses the focused button, and Return keep
// things as they are.
TEST(DialogyQt, TheButtonThatDestroysNeverHoldsTheFocusWhenTheBoxOpens) {
    DialogyQt dialogy;
    const Otazka odebrat = Otazka::predZtratou(
        QStringLiteral("Odebrat projekt „Klient“?"), QStringLiteral("Odebrat projekt „Klient“?"),
        QStringLiteral("Prázdná složka projektu se smaže."), QStringLiteral("Odebrat"));
    for (const Qt::Key klavesa : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(klavesa);
        QString sFokusem;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    QWidget* fokus = box->focusWidget();
                    if (auto* tlacitko = qobject_cast<QAbstractButton*>(fokus)) {
                        sFokusem = tlacitko->text();
                    }
                    QTest::keyClick(fokus ? fokus : box, klavesa);
                    if (box->isVisible()) {
                        box->reject();
                    }
                }
            }
        });
        EXPECT_EQ(dialogy.otazka(odebrat), std::optional<int>(1));
        EXPECT_EQ(sFokusem, QStringLiteral("Zrušit"));
    }
}

// Every box is in the look of the application's windows: its buttons are
// theirs, with no stock icon, and its sign is the application's own (the
// warning triangle, the application's icon), not the desktop's stock one.
// The question's answer is its button's place in the question, whatever
// order the box shows them in.
TEST(DialogyQt, EveryBoxIsInTheApplicationsLook) {
    Otazka varovani =
        Otazka::predZtratou(QStringLiteral("Smazat přepis?"), QStringLiteral("Smazat přepis?"),
                            QStringLiteral("Přepis se přesune do koše."), QStringLiteral("Smazat"));
    varovani.znak = Otazka::Znak::varovani;
    Otazka otazka;
    otazka.text = QStringLiteral("Přesunout přepisy?");
    otazka.tlacitka = {{QStringLiteral("Přesunout"), Otazka::Role::prijmout},
                       {QStringLiteral("Nechat"), Otazka::Role::odmitnout}};
    const struct {
        const char* nazev;
        std::unique_ptr<QMessageBox> box;
    } pripady[] = {
        {"warning question", OknaDialogu::otazka(varovani, nullptr)},
        {"question", OknaDialogu::otazka(otazka, nullptr)},
        {"warning", OknaDialogu::varovani(QStringLiteral("Nejde to."), QString(),
                                          QStringLiteral("Rozumím"), nullptr)},
        {"about", OknaDialogu::oAplikaci(QStringLiteral("O\u00A0aplikaci Kvelo"),
                                         QStringLiteral("Kvelo 1.0"), nullptr)},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        QMessageBox& box = *p.box;
        box.show();
        EXPECT_EQ(box.icon(), QMessageBox::NoIcon) << "the desktop's stock sign";
        EXPECT_FALSE(box.iconPixmap().isNull()) << "no sign";
        ASSERT_FALSE(box.buttons().isEmpty());
        for (const QAbstractButton* b : box.buttons()) {
            EXPECT_NE(dynamic_cast<LiStylOvladacu*>(b->style()), nullptr)
                << b->text().toStdString() << " in a stock look";
            EXPECT_TRUE(b->icon().isNull()) << b->text().toStdString() << " with an icon";
        }
        box.hide();
    }
    for (const auto& [otazkaBoxu, box] :
         {std::pair{&varovani, pripady[0].box.get()}, std::pair{&otazka, pripady[1].box.get()}}) {
        for (const QAbstractButton* b : box->buttons()) {
            const QVariant poradi = b->property(OknaDialogu::poradiTlacitka);
            ASSERT_TRUE(poradi.isValid()) << b->text().toStdString();
            EXPECT_EQ(otazkaBoxu->tlacitka.value(poradi.toInt()).text, b->text());
        }
    }
}

}  // namespace
}  // namespace kvelo
