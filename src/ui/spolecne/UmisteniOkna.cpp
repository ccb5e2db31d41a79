/*
 * Works out where a top-level window's frame goes, keeps that choice valid as screens change, and
 * turns the place into text and back. `misto` is the bare calculation; `umisti` gives it the real
 * screens and the window's frame, after shrinking a resizable window. `hlidej` hangs a `Hlidac` on
 * the window, which repeats `umisti` on shows and screen changes and keeps the place to aim for in
 * `misto_`. Places are the frame's top left throughout, not the client area's.
 */
#include "ui/spolecne/UmisteniOkna.h"

#include <QByteArray>
#include <QDataStream>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace kvelo::UmisteniOkna {

QPoint misto(QSize ramec, const QList<QRect>& plochy, std::optional<QPoint> ulozene) {
    if (plochy.isEmpty()) {
        return ulozene.value_or(QPoint());
    }
    if (ulozene) {
        const QRect tam(*ulozene, ramec);
        // One area must hold the whole frame; a frame lying across two screens fails. With a
        // single area of 1920×1040 at the origin, an 800×638 frame remembered at (1200, 100) would
        // reach x = 1999, so it is centred at (560, 201) instead.
        if (std::any_of(plochy.begin(), plochy.end(),
                        [&](const QRect& plocha) { return plocha.contains(tam); })) {
            return *ulozene;
        }
    }
    const QRect& plocha = plochy.constFirst();
    return {plocha.left() + std::max(0, (plocha.width() - ramec.width()) / 2),
            plocha.top() + std::max(0, (plocha.height() - ramec.height()) / 2)};
}

QMargins ramecek(const QWidget& okno) {
    if (okno.isVisible()) {
        const QRect s = okno.frameGeometry();
        const QRect g = okno.geometry();
        const QMargins m(g.left() - s.left(), g.top() - s.top(), s.right() - g.right(),
                         s.bottom() - g.bottom());
        // Zero margins on a visible window that is not frameless mean its frame is not known yet,
        // so the estimate below is used.
        if (!m.isNull() || (okno.windowFlags() & Qt::FramelessWindowHint)) {
            return m;
        }
    }
    return (okno.windowFlags() & Qt::FramelessWindowHint) ? QMargins() : ramecekPredem;
}

QRect volno(const QWidget& okno) {
    const QScreen* obrazovka = okno.isVisible() && okno.screen() != nullptr
                                   ? okno.screen()
                                   : QGuiApplication::primaryScreen();
    return obrazovka != nullptr ? obrazovka->availableGeometry() : QRect();
}

void umisti(QWidget& okno, std::optional<QPoint> ulozene) {
    QList<QRect> plochy;
    if (const QScreen* hlavni = QGuiApplication::primaryScreen()) {
        plochy << hlavni->availableGeometry();
    }
    for (const QScreen* s : QGuiApplication::screens()) {
        if (s != QGuiApplication::primaryScreen()) {
            plochy << s->availableGeometry();
        }
    }
    const QMargins m = ramecek(okno);
    if (!plochy.isEmpty() && okno.minimumSize() != okno.maximumSize()) {
        // The room left for the client area: 1366×728 less the estimated 38 pixel title bar is
        // 1366×690. The minimum is lowered first, because a widget cannot be resized below it.
        const QSize nejvic = plochy.constFirst().size().shrunkBy(m);
        okno.setMinimumSize(okno.minimumSize().boundedTo(nejvic));
        okno.resize(okno.size().boundedTo(nejvic).expandedTo(okno.minimumSize()));
    }
    // A top-level window's place is its frame's.
    okno.move(misto(okno.size().grownBy(m), plochy, ulozene));
}

namespace {

const char* const jmenoHlidace = "kvelo-umisteni-okna";

// The watch on one window. It is that window's child object, so it is deleted with it, and the
// reference `okno_` holds as long as the watch lives.
class Hlidac final : public QObject {
public:
    Hlidac(QWidget& okno, std::optional<QPoint> ulozene)
        : QObject(&okno), okno_(okno), misto_(ulozene) {
        setObjectName(QLatin1String(jmenoHlidace));
        okno.installEventFilter(this);
        // Qt moves the windows of a screen that goes away to the primary one
        // after this signal: the place is checked once they stand there.
        connect(qApp, &QGuiApplication::screenRemoved, this, [this] {
            QMetaObject::invokeMethod(this, &Hlidac::umistiViditelne, Qt::QueuedConnection);
        });
        umisti();
    }

    void umisti() {
        if (!(okno_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            UmisteniOkna::umisti(okno_, misto_);
        }
    }

protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override {
        // Spontaneous events come from the window system, as when the user minimises and restores
        // the window, and do not place it. The filter runs before the window's own handler, so a
        // size set there comes after this placing; `umistiZnovu` then repeats it.
        if (objekt == &okno_ && !udalost->spontaneous()) {
            if (udalost->type() == QEvent::Show) {
                umisti();
                sledujObrazovku();
            } else if (udalost->type() == QEvent::Hide) {
                misto_ = okno_.frameGeometry().topLeft();
            }
        }
        return QObject::eventFilter(objekt, udalost);
    }

private:
    // Aims for where the window stands now, so one that still fits does not move. A hidden window
    // waits for its next show.
    void umistiViditelne() {
        if (okno_.isVisible()) {
            misto_ = okno_.frameGeometry().topLeft();
            umisti();
        }
    }

    // The screen a window stands on changes also while the user drags it
    // across to another one: only a change of the screen's own area, or its
    // loss, moves the window.
    void sledujObrazovku() {
        QWindow* okno = okno_.windowHandle();
        // Stops a later show from connecting the same native window twice. `sledovane_` turns null
        // when that window is destroyed, so its successor is connected afresh.
        if (okno == nullptr || okno == sledovane_) {
            return;
        }
        sledovane_ = okno;
        connect(okno, &QWindow::screenChanged, this, &Hlidac::naObrazovce);
        naObrazovce(okno->screen());
    }

    void naObrazovce(QScreen* obrazovka) {
        disconnect(zmenaPlochy_);
        if (obrazovka != nullptr) {
            zmenaPlochy_ = connect(obrazovka, &QScreen::availableGeometryChanged, this,
                                   &Hlidac::umistiViditelne);
        }
    }

    QWidget& okno_;
    std::optional<QPoint> misto_;
    QPointer<QWindow> sledovane_;
    QMetaObject::Connection zmenaPlochy_;
};

Hlidac* hlidac(QWidget& okno) {
    // `Hlidac` has no Q_OBJECT macro, so it is looked up by object name as a plain QObject and
    // then narrowed.
    return dynamic_cast<Hlidac*>(
        okno.findChild<QObject*>(QLatin1String(jmenoHlidace), Qt::FindDirectChildrenOnly));
}

}  // namespace

void hlidej(QWidget& okno, std::optional<QPoint> ulozene) {
    // Two watches would both place the window, each by its own `misto_`.
    delete hlidac(okno);
    new Hlidac(okno, ulozene);
}

void umistiZnovu(QWidget& okno) {
    if (Hlidac* h = hlidac(okno)) {
        h->umisti();
    }
}

QString text(const QWidget& okno) {
    const QPoint p = okno.frameGeometry().topLeft();
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

std::optional<QPoint> zTextu(const QString& text) {
    const QStringList casti = text.split(QLatin1Char(','));
    // Base64 has no comma, so two parts are settled here: "-1200, 40" gives (-1200, 40), and
    // "100,x" gives none.
    if (casti.size() == 2) {
        bool x = false;
        bool y = false;
        const QPoint p(casti[0].trimmed().toInt(&x), casti[1].trimmed().toInt(&y));
        return x && y ? std::optional(p) : std::nullopt;
    }
    // Qt's saved geometry: a magic number and a version, then the frame.
    QByteArray data =
        QByteArray::fromBase64(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QDataStream proud(data);
    proud.setVersion(QDataStream::Qt_4_0);
    quint32 magie = 0;
    quint16 hlavni = 0;
    quint16 vedlejsi = 0;
    QRect ram;
    proud >> magie >> hlavni >> vedlejsi >> ram;
    // Text that is not Base64 leaves no data, and reading past its end shows in the status.
    if (proud.status() != QDataStream::Ok || magie != 0x1D9D0CB || hlavni != 3 || !ram.isValid()) {
        return std::nullopt;
    }
    return ram.topLeft();
}

}  // namespace kvelo::UmisteniOkna
