#include "ui/tray/PolozkaListy.h"

#include "app/ZverejnenyStav.h"
#include "brand/Glyf.h"
#include "brand/Znacka.h"
#include "core/Log.h"
#include "core/MistoNabidky.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/tray/BodAktivace.h"
#include "ui/tray/IkonaVListe.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kvelo {

namespace {

// The gap between the panel and the popover.
constexpr int odstupPopoveru = 4;

// The heights of the tray picture in pixels.
constexpr int vyskyIkony[] = {16, 22, 24, 32};

// The panel's point is in the screen's pixels; the windows are placed in
// Qt's device-independent ones.
QPoint naObrazovce(const QPoint& bod) {
    const QScreen* s = QGuiApplication::primaryScreen();
    const double meritko = s ? s->devicePixelRatio() : 1;
    return meritko > 0 ? QPoint(qRound(bod.x() / meritko), qRound(bod.y() / meritko)) : bod;
}

QScreen* obrazovkaU(const QPoint& bod) {
    if (QScreen* s = QGuiApplication::screenAt(bod)) {
        return s;
    }
    return QGuiApplication::primaryScreen();
}

}  // namespace

QWidget* docasnyPopover() {
    auto* okno = new QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    okno->setObjectName(QStringLiteral("popover"));
    okno->setAccessibleName(Znacka::nazev());
    okno->setWindowTitle(MistoNabidky::titulekOkna());
    auto* rozvrzeni = new QVBoxLayout(okno);
    rozvrzeni->addWidget(popisekTextu(Znacka::nazev(), okno));
    okno->resize(340, 120);
    return okno;
}

PolozkaListy::PolozkaListy(const ZverejnenyStav& stav, std::function<QWidget*()> popover,
                           std::function<void()> otevriNastaveni, std::function<void()> ukoncit,
                           QObject* rodic)
    : QObject(rodic), stav_(stav), vytvorPopover_(std::move(popover)), menu_(new QMenu) {
    // Without a global menu bar this menu is where the settings are found
    // while no window of the application is open.
    const auto polozka = [this](const QString& text, std::function<void()> akce) {
        connect(menu_->addAction(text), &QAction::triggered, this, [akce = std::move(akce)] {
            if (akce) {
                akce();
            }
        });
    };
    polozka(QStringLiteral("Nastavení…"), std::move(otevriNastaveni));
    menu_->addSeparator();
    polozka(QStringLiteral("Ukončit ") + Znacka::nazev(), std::move(ukoncit));
    ikona_.setContextMenu(menu_.get());
    BodAktivace::zapoj();
    connect(&ikona_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason duvod) {
                // Taken at every activation, so that a menu's point is not
                // left for the next click.
                const std::optional<QPoint> bod = BodAktivace::vezmi();
                if (duvod == QSystemTrayIcon::Trigger || duvod == QSystemTrayIcon::DoubleClick) {
                    if (bod) {
                        bodKliku_ = naObrazovce(*bod);
                    }
                    klik();
                }
            });

    odlozene_.setSingleShot(true);
    connect(&odlozene_, &QTimer::timeout, this, [this] {
        naplanovano_ = false;
        aktualizujIkonu();
    });
    // Every published field can change what the item shows. The time
    // changes ten times a second while recording, and the item shows it in
    // whole seconds.
    const auto sleduj = [this](auto signal) {
        connect(&stav_, signal, this, &PolozkaListy::zmena);
    };
    connect(&stav_, &ZverejnenyStav::tedChanged, this, &PolozkaListy::zmenaCasu);
    sleduj(&ZverejnenyStav::nabidkaChanged);
    sleduj(&ZverejnenyStav::zbyvaOdpocetChanged);
    sleduj(&ZverejnenyStav::seanceChanged);
    sleduj(&ZverejnenyStav::zpracovavaneChanged);
    sleduj(&ZverejnenyStav::upozorneniChanged);
    sleduj(&ZverejnenyStav::problemModeluChanged);
    sleduj(&ZverejnenyStav::chybiPovoleniChanged);
    sleduj(&ZverejnenyStav::nepripravenoChanged);
    sleduj(&ZverejnenyStav::dotazChanged);

    aktualizujIkonu();
    ikona_.show();
}

PolozkaListy::~PolozkaListy() {
    delete popover_.data();
}

void PolozkaListy::zmena() {
    if (naplanovano_) {
        return;
    }
    naplanovano_ = true;
    // The first change after a quiet spell shows at once, later ones wait
    // for the rest of the interval and show the latest values.
    const qint64 uplynulo = odPosledniho_.isValid() ? odPosledniho_.elapsed() : odstupObnoveniMs;
    odlozene_.start(static_cast<int>(std::max<qint64>(0, odstupObnoveniMs - uplynulo)));
}

void PolozkaListy::zmenaCasu() {
    if (sekundaNahravani() != ukazanaSekunda_) {
        zmena();
    }
}

qint64 PolozkaListy::sekundaNahravani() const {
    return std::max<qint64>(static_cast<qint64>(std::trunc(stav_.delkaNahravani())), 0);
}

void PolozkaListy::aktualizujIkonu() {
    odPosledniho_.start();
    ukazanaSekunda_ = sekundaNahravani();
    const Rizeni::StavIkony stav = IkonaVListe::stavZ(stav_);
    const QColor text = QGuiApplication::palette().color(QPalette::WindowText);
    const Nakreslene nakreslene{stav.druh, stav.problem, stav.postup, text.rgba()};
    IkonaVListe::Titulek titulek;
    if (nakreslene_ == nakreslene) {
        // The pictures of the last size drawn come from the drawing's cache.
        const int vyska = vyskyIkony[std::size(vyskyIkony) - 1];
        titulek = IkonaVListe::vzhled(stav, stav_.delkaNahravani(), stav_.zbyvaOdpocet(),
                                      vyska / KveloZnacka::GlyfGeo::vyska, text)
                      .titulek;
    } else {
        // The picture drawn for each height a panel commonly asks for,
        // rather than one the panel scales and blurs.
        QList<QImage> obrazky;
        for (const int vyska : vyskyIkony) {
            IkonaVListe::Vzhled v =
                IkonaVListe::vzhled(stav, stav_.delkaNahravani(), stav_.zbyvaOdpocet(),
                                    vyska / KveloZnacka::GlyfGeo::vyska, text);
            titulek = std::move(v.titulek);
            if (v.obrazek) {
                v.obrazek->setDevicePixelRatio(1);
                obrazky.append(*v.obrazek);
            }
        }
        nakreslene_ = nakreslene;
        // Every new picture is a NewIcon signal to the panel, which then
        // reads all of it again: only a changed one is sent.
        if (obrazky != obrazky_) {
            obrazky_ = obrazky;
            QIcon ikona;
            for (const QImage& obraz : std::as_const(obrazky)) {
                ikona.addPixmap(QPixmap::fromImage(obraz));
            }
            ikona_.setIcon(ikona);
        }
    }
    const QString popisek =
        IkonaVListe::sTitulkem(IkonaVListe::popisek(stav, IkonaVListe::okolnosti(stav_)), titulek);
    // An unchanged tooltip is left alone: each new one is a signal to the
    // panel as well. It can hold a meeting's name from a browser tab.
    const QString napoveda = napovedaTextu(popisek);
    if (ikona_.toolTip() != napoveda) {
        ikona_.setToolTip(napoveda);
    }
    emit obnoveno(stav, popisek);
}

bool PolozkaListy::listaDostupna() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool PolozkaListy::popoverOtevreny() const {
    return popover_ && popover_->isVisible();
}

void PolozkaListy::klik() {
    if (popoverOtevreny()) {
        popover_->close();
        return;
    }
    otevri(true);
}

void PolozkaListy::otevri(bool aktivovat) {
    if (!popover_) {
        popover_ = vytvorPopover_ ? vytvorPopover_() : docasnyPopover();
        popover_->installEventFilter(this);
        // With no tray to open it from again, a popup that closes at the
        // first click elsewhere would leave nothing: a normal window stays
        // until the user closes it.
        if (!listaDostupna()) {
            popover_->setWindowFlags(Qt::Window);
        }
    }
    popover_->setAttribute(Qt::WA_ShowWithoutActivating, !aktivovat);
    popover_->adjustSize();
    umisti();
    popover_->show();
    if (aktivovat) {
        popover_->raise();
        popover_->activateWindow();
    }
}

void PolozkaListy::umisti() {
    const std::optional<QRect> ikona = ramecekIkony();
    QScreen* obrazovka = obrazovkaU(ikona ? ikona->center() : QCursor::pos());
    const QRect dostupna = obrazovka ? obrazovka->availableGeometry() : QRect(0, 0, 1024, 768);
    popover_->move(umisteniPopoveru(ikona, dostupna, popover_->size()));
}

bool PolozkaListy::eventFilter(QObject* objekt, QEvent* udalost) {
    // The popover takes its height as it shows and when its content grows;
    // above a bottom panel it then has to move up to stay beside the item.
    if (objekt == popover_ && udalost->type() == QEvent::Resize && popover_->isVisible()) {
        umisti();
    }
    // A popup closes with Escape by itself; the window it becomes without a
    // tray closes the same, when nothing inside used the key.
    if (objekt == popover_ && udalost->type() == QEvent::KeyPress &&
        popover_->windowType() != Qt::Popup &&
        static_cast<QKeyEvent*>(udalost)->matches(QKeySequence::Cancel)) {
        popover_->close();
        return true;
    }
    return QObject::eventFilter(objekt, udalost);
}

void PolozkaListy::ukaz(bool aktivovat) {
    if (!popoverOtevreny()) {
        otevri(aktivovat);
        return;
    }
    if (aktivovat) {
        popover_->raise();
        popover_->activateWindow();
    }
}

std::optional<QRect> PolozkaListy::ramecekIkony() const {
    const QRect r = ikona_.geometry();
    if (r.isValid() && !r.isEmpty()) {
        return r;
    }
    if (bodKliku_) {
        return QRect(*bodKliku_, QSize(1, 1));
    }
    return std::nullopt;
}

QPoint PolozkaListy::umisteniPopoveru(const std::optional<QRect>& ikona, const QRect& dostupna,
                                      const QSize& velikost) {
    int x = dostupna.right() + 1 - velikost.width() - odstupPopoveru;
    int y = dostupna.top() + odstupPopoveru;
    if (ikona) {
        x = ikona->center().x() - velikost.width() / 2;
        // A panel at the bottom of the screen gets the popover above it.
        y = ikona->center().y() > dostupna.center().y()
                ? ikona->top() - odstupPopoveru - velikost.height()
                : ikona->bottom() + 1 + odstupPopoveru;
    }
    x = std::clamp(x, dostupna.left(),
                   std::max(dostupna.left(), dostupna.right() + 1 - velikost.width()));
    y = std::clamp(y, dostupna.top(),
                   std::max(dostupna.top(), dostupna.bottom() + 1 - velikost.height()));
    return {x, y};
}

}  // namespace kvelo
