#include "ui/VzhledAplikace.h"

#include <QApplication>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Assigning the appearance setting recolours the whole application, and
// "system" gives the platform theme its colours back.
TEST(VzhledAplikace, TheSettingRecoloursTheApplication) {
    auto domena = DomenaNastaveni::otevri("test.vzhled." +
                                          QUuid::createUuid().toString(QUuid::WithoutBraces));
    Nastaveni nastaveni(*domena);
    zapojVzhled(nastaveni);
    const QColor systemova = QApplication::palette().color(QPalette::Window);
    const QColor tmava = paletaAplikace(true).color(QPalette::Window);
    const QColor svetla = paletaAplikace(false).color(QPalette::Window);
    ASSERT_NE(systemova, tmava);

    const struct {
        Vzhled vzhled;
        QColor okno;
    } pripady[] = {
        {Vzhled::tmavy, tmava},
        {Vzhled::svetly, svetla},
        {Vzhled::system, systemova},
    };
    for (const auto& pripad : pripady) {
        SCOPED_TRACE(textVzhledu(pripad.vzhled).toStdString());
        nastaveni.zapis(PolozkyNastaveni::vzhled, pripad.vzhled);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return QApplication::palette().color(QPalette::Window) == pripad.okno; }, 2000));
    }
}

}  // namespace
}  // namespace kvelo
