#include "core/Zkratky.h"

#include <QKeySequence>

namespace kvelo::Zkratky {

QString text(QKeyCombination klavesy) {
    // Qt calls the fourth modifier "Meta" and writes it first; X11 desktops
    // call that key Super and write it after Ctrl and Alt.
    const bool super = klavesy.keyboardModifiers().testFlag(Qt::MetaModifier);
    const QKeyCombination bezSuper(klavesy.keyboardModifiers() & ~Qt::MetaModifier, klavesy.key());
    QString vysledek = QKeySequence(bezSuper).toString(QKeySequence::NativeText);
    if (super) {
        const qsizetype klavesa = vysledek.lastIndexOf(QLatin1Char('+'), -2) + 1;
        vysledek.insert(klavesa, QStringLiteral("Super+"));
    }
    return vysledek;
}

QString sKlavesami(const QString& popis, QKeyCombination klavesy) {
    return popis + QStringLiteral(" (") + text(klavesy) + QLatin1Char(')');
}

}  // namespace kvelo::Zkratky
