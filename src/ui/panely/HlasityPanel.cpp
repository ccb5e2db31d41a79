/*
 * Keeps one notice window at a time, held in a QPointer that turns null when the window is
 * deleted. ukaz closes the old notice, builds a HlaskaView, places it by the card inside the
 * shadow and shows it without activating it. The view's button leads back to zavri.
 */
#include "ui/panely/HlasityPanel.h"

#include "core/PravidlaVlaken.h"
#include "platform/okna/OknaNahore.h"
#include "ui/panely/HlaskaView.h"
#include "ui/panely/VzhledPanelu.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace kvelo::HlasityPanel {

namespace {

QPointer<HlaskaView>& naObrazovce() {
    static QPointer<HlaskaView> panel;
    return panel;
}

}  // namespace

void ukaz(const QString& titulek, const QString& text) {
    KVELO_JEN_HLAVNI_VLAKNO();
    zavri();
    auto* view = new HlaskaView(titulek, text, [] { zavri(); });
    view->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus);
    view->setAttribute(Qt::WA_ShowWithoutActivating);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowTitle(QStringLiteral("Kvelo: ") + titulek);
    view->setAccessibleName(QStringLiteral("Kvelo: ") + titulek);
    view->adjustSize();
    if (const QScreen* obrazovka = QGuiApplication::primaryScreen()) {
        // The card, not its shadow, keeps the distance from the edges.
        view->move(umisteni(obrazovka->availableGeometry(),
                            view->size() - QSize(2 * VzhledPanelu::stin, 2 * VzhledPanelu::stin)) -
                   QPoint(VzhledPanelu::stin, VzhledPanelu::stin));
    }
    naObrazovce() = view;
    view->show();
    // The native window is there by now, after show().
    if (QWindow* okno = view->windowHandle()) {
        OknaNahore::drzNahoreVsude(*okno);
    }
}

void zavri() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (HlaskaView* view = naObrazovce()) {
        // Deletion comes later than close(), so the pointer is cleared first and panel() does not
        // return a closing notice.
        naObrazovce() = nullptr;
        view->close();
    }
}

QWidget* panel() {
    return naObrazovce();
}

QPoint umisteni(const QRect& dostupna, const QSize& velikost) {
    // In an area 1920 wide starting at 0, a card 360 wide gets x = 1920 - 16 - 360 = 1544.
    return {dostupna.x() + dostupna.width() - VzhledPanelu::odPraveho - velikost.width(),
            dostupna.y() + VzhledPanelu::odHorniho};
}

}  // namespace kvelo::HlasityPanel
