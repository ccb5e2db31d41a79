#pragma once

#include "ui/pruvodce/PruvodcePoznamka.h"

#include <QStringList>
#include <QWidget>

namespace kvelo::test {

// Every text the widget shows, in the order its parts were built.
inline QStringList texty(const QWidget& widget) {
    QStringList t;
    for (const PruvodceSazba* s : widget.findChildren<PruvodceSazba*>()) {
        t.append(s->text());
    }
    return t;
}

// The texts of the notes it shows, in order.
inline QStringList textyPoznamek(const QWidget& widget) {
    QStringList t;
    for (const PruvodcePoznamka* p : widget.findChildren<PruvodcePoznamka*>()) {
        t.append(p->text().text());
    }
    return t;
}

}  // namespace kvelo::test
