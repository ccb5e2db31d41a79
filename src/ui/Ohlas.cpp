#include "ui/Ohlas.h"

#include "core/PravidlaVlaken.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QApplication>
#include <QWidget>

namespace kvelo::Ohlas {

namespace {

std::function<void(const QString&)>& zaznam() {
    static std::function<void(const QString&)> z;
    return z;
}

}  // namespace

void ohlas(const QString& text) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (zaznam()) {
        zaznam()(text);
        return;
    }
    // Qt 6.4 has no announcement event: an alert on the active window (or
    // any window of ours) whose name is the sentence is what screen readers
    // speak.
    QWidget* okno = QApplication::activeWindow();
    if (!okno && !QApplication::topLevelWidgets().isEmpty()) {
        okno = QApplication::topLevelWidgets().first();
    }
    if (!okno || !QAccessible::isActive()) {
        return;
    }
    const QString predtim = okno->accessibleDescription();
    okno->setAccessibleDescription(text);
    QAccessibleEvent udalost(okno, QAccessible::Alert);
    QAccessible::updateAccessibility(&udalost);
    okno->setAccessibleDescription(predtim);
}

void nastavZaznam(std::function<void(const QString&)> z) {
    KVELO_JEN_HLAVNI_VLAKNO();
    zaznam() = std::move(z);
}

}  // namespace kvelo::Ohlas
