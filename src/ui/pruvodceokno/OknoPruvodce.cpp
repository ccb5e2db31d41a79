/*
 * Runs the guide's window from opening to teardown, with otevrene pointing at the open one. otevri
 * builds the window and its model, sets the callbacks, shows the window and only then starts the
 * model. Both a close by the user and the end of the closing animation pass through closeEvent,
 * which stops the model and clears the shared pointer, so the next otevri starts afresh.
 */
#include "ui/pruvodceokno/OknoPruvodce.h"

#include "app/pruvodce/PruvodceModel.h"
#include "app/pruvodce/PruvodceOkno.h"
#include "core/Log.h"
#include "platform/plocha/OmezenyPohyb.h"
#include "ui/pruvodce/PruvodceVzhled.h"
#include "ui/pruvodceokno/PruvodceView.h"
#include "ui/spolecne/UmisteniOkna.h"

#include <QApplication>
#include <QCloseEvent>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>

namespace kvelo::PruvodceOkno {

namespace {

constexpr int zmizeniMs = 200;
constexpr int smrsteniMs = 400;
constexpr int velikostVIkone = 24;

// The window: the guide's content at its fixed size, a title bar with only
// the close button; closing it tears the guide down.
class Okno final : public QWidget {
public:
    Okno(PruvodceSluzby sluzby, std::optional<PruvodceKrok> zacatek)
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint),
          model(std::move(sluzby), zacatek) {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(PruvodceText::titulekOkna());
        view = new PruvodceView(model, this);
        // The desktop's wish for less motion: step changes fade, the mascot
        // and the step list jump.
        const bool omezit = OmezenyPohyb::zadan();
        model.nastavOmezitPohyb(omezit);
        view->nastavOmezitPohyb(omezit);
        setFixedSize(PruvodceMiry::okno);
    }
    // The views go before the model they show.
    ~Okno() override { delete view; }

    // The destructor deletes the view by hand because ~QWidget would delete it as a child only
    // after this member is gone.
    PruvodceModel model;
    PruvodceView* view;

protected:
    void closeEvent(QCloseEvent* udalost) override;
    void changeEvent(QEvent* udalost) override {
        // The window becoming the active one: the user may have changed
        // something elsewhere.
        if (udalost->type() == QEvent::ActivationChange && isActiveWindow()) {
            model.obnovVolby();
        }
        QWidget::changeEvent(udalost);
    }
};

QPointer<Okno> otevrene;
QMetaObject::Connection pozorovatel;

// WA_DeleteOnClose deletes the window later, so the model is stopped, the observer cut and the
// pointer cleared here. Otherwise an activation in between would refresh the stopped model, and
// otevri would raise the closed window.
void zbourej() {
    if (otevrene) {
        otevrene->model.ukonci();
    }
    QObject::disconnect(pozorovatel);
    otevrene = nullptr;
}

void Okno::closeEvent(QCloseEvent* udalost) {
    log(QStringLiteral("Průvodce zavřen (krok ") + QString::number(cislo(model.krok())) +
        QLatin1Char(')'));
    zbourej();
    QWidget::closeEvent(udalost);
}

void predejDopredu(QWidget* okno, bool aktivovat) {
    okno->show();
    okno->raise();
    // The window manager may refuse the focus; the window stays raised.
    if (aktivovat) {
        okno->activateWindow();
    }
}

// The finished guide leaves into the tray item where it is known (shrinking
// to a 24 × 24 square on it), else, or with less motion, by fading out; then
// the window closes.
void zavriPoDokonceni(const std::function<std::optional<QRect>()>& cilZavreni) {
    const std::optional<QRect> cil = cilZavreni ? cilZavreni() : std::nullopt;
    if (!otevrene) {
        return;
    }
    Okno* okno = otevrene;
    auto* skupina = new QParallelAnimationGroup(okno);
    auto* pruhlednost = new QPropertyAnimation(okno, "windowOpacity");
    // No start value is set, so the animation begins at the window's current opacity; the geometry
    // below does the same.
    pruhlednost->setEndValue(0.0);
    skupina->addAnimation(pruhlednost);
    if (!cil || okno->view->omezitPohyb()) {
        pruhlednost->setDuration(zmizeniMs);
    } else {
        pruhlednost->setDuration(smrsteniMs);
        pruhlednost->setEasingCurve(QEasingCurve::InCubic);
        // setFixedSize in the constructor pinned both limits; unless they are lifted, the
        // animation could move the window but not shrink it.
        okno->setMinimumSize(0, 0);
        okno->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        auto* ramecek = new QPropertyAnimation(okno, "geometry");
        ramecek->setDuration(smrsteniMs);
        ramecek->setEasingCurve(QEasingCurve::InCubic);
        // A tray item centred at (500, 20) gives a square with its top left corner at (488, 8).
        ramecek->setEndValue(QRect(cil->center() - QPoint(velikostVIkone / 2, velikostVIkone / 2),
                                   QSize(velikostVIkone, velikostVIkone)));
        skupina->addAnimation(ramecek);
    }
    // Going through close gives this path the same teardown as the close button. If the user
    // closes the window earlier, the group is deleted with it as its child.
    QObject::connect(skupina, &QAbstractAnimation::finished, okno, &QWidget::close);
    skupina->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace

bool otevriPokudJeTreba(PruvodceSluzby sluzby, Napojeni napojeni) {
    // An empty result means nothing opens; otherwise the value becomes aktivovat. The store is
    // read here because sluzby is moved away below.
    const std::optional<bool> prvni = zapocitejOtevreniSam(*sluzby.uloziste);
    if (!prvni) {
        return false;
    }
    otevri(std::move(sluzby), std::nullopt, std::move(napojeni), *prvni);
    return true;
}

void otevri(PruvodceSluzby sluzby, std::optional<PruvodceKrok> zacatek, Napojeni napojeni,
            bool aktivovat) {
    if (otevrene) {
        // An open window takes the focus here even when aktivovat is false.
        predejDopredu(otevrene, true);
        return;
    }
    // This has to be read before sluzby moves into the window. A step named by the caller wins
    // over it.
    if (!zacatek && sluzby.uloziste->dokonceno()) {
        zacatek = PruvodceKrok::vitej;
    }
    auto* okno = new Okno(std::move(sluzby), zacatek);
    okno->model.onOtevritPrepis = std::move(napojeni.onOtevritPrepis);
    okno->model.onDokonceno = [cil = std::move(napojeni.cilZavreni)] { zavriPoDokonceni(cil); };
    otevrene = okno;
    // Returning to the application refreshes permissions as well as choices, while the window's
    // own activation refreshes only the choices. With okno as context, the connection cannot
    // outlive the window.
    pozorovatel = QObject::connect(qApp, &QGuiApplication::applicationStateChanged, okno,
                                   [okno](Qt::ApplicationState stav) {
                                       if (stav == Qt::ApplicationActive) {
                                           okno->model.obnovPovoleni();
                                           okno->model.obnovVolby();
                                       }
                                   });
    UmisteniOkna::hlidej(*okno);
    if (aktivovat) {
        predejDopredu(okno, true);
    } else {
        // This takes effect only if set before the window is shown.
        okno->setAttribute(Qt::WA_ShowWithoutActivating);
        predejDopredu(okno, false);
    }
    log(QStringLiteral("Průvodce otevřen (krok ") + QString::number(cislo(okno->model.krok())) +
        QLatin1Char(')'));
    // Started last, so that whatever the model reports finds the callbacks set and the window
    // registered.
    okno->model.zacni();
}

void ukonciSAplikaci() {
    // Only the model stops; otevrene and the observer stay, so a closeEvent that follows calls
    // ukonci a second time.
    if (otevrene) {
        otevrene->model.ukonci();
    }
}

QWidget* okno() {
    return otevrene;
}

PruvodceView* view() {
    return otevrene ? otevrene->view : nullptr;
}

PruvodceModel* model() {
    return otevrene ? &otevrene->model : nullptr;
}

}  // namespace kvelo::PruvodceOkno
