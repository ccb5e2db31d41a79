/*
 * Turns a plain press of the space bar in one window into play or pause. The filter sits on the
 * application object, so it sees a key before the focused widget does; each test that fails
 * returns false and lets the event go on untouched.
 */
#include "ui/library/KNMezernik.h"

#include "app/knihovna/KnihovnaModel.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kvelo {

KNMezernik::KNMezernik(QWidget& okno, KNPrehravac& prehravac)
    : QObject(&okno), okno_(&okno), prehravac_(prehravac) {
    qApp->installEventFilter(this);
}

KNMezernik::~KNMezernik() {
    qApp->removeEventFilter(this);
}

// A read-only text view or a fixed combo box takes no typed space, so the key stays free for the
// player there.
bool KNMezernik::pise(const QWidget* fokus) {
    if (const auto* text = qobject_cast<const QTextEdit*>(fokus)) {
        return !text->isReadOnly();
    }
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(fokus)) {
        return !text->isReadOnly();
    }
    if (const auto* vyber = qobject_cast<const QComboBox*>(fokus)) {
        return vyber->isEditable();
    }
    return qobject_cast<const QLineEdit*>(fokus) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(fokus) != nullptr;
}

bool KNMezernik::eventFilter(QObject* objekt, QEvent* udalost) {
    // Every event of the application passes here: the cheap tests first.
    if (udalost->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* klavesa = static_cast<QKeyEvent*>(udalost);
    if (klavesa->key() != Qt::Key_Space || !okno_) {
        return false;
    }
    const auto* cil = qobject_cast<QWidget*>(objekt);
    // Qt hands a key first to the QWindow, which is no QWidget, and then to the widget; the cast
    // skips the first, so one press is not handled twice.
    if (cil == nullptr || cil->window() != okno_ || QApplication::activeModalWidget() != nullptr) {
        return false;
    }
    // Caps Lock and the keypad do not count as modifiers.
    constexpr Qt::KeyboardModifiers modifikatory =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if ((klavesa->modifiers() & modifikatory) != 0 || pise(okno_->focusWidget()) ||
        !prehravac_.maHrac()) {
        return false;
    }
    if (prehravac_.hraje()) {
        prehravac_.pozastav();
    } else {
        prehravac_.prehraj();
    }
    // The press is consumed here; otherwise a focused button would take the same space as a click.
    return true;
}

}  // namespace kvelo
