/*
 * Gives the step tests their helpers for reading notes and measuring widgets, and starts the test
 * program with a widget application.
 */
#include "KrokPruvodceTestu.h"

#include "ui/pruvodce/PruvodceOdkaz.h"
#include "ui/pruvodce/PruvodcePoznamka.h"

#include "TestovaciProgram.h"

#include <QApplication>

namespace kvelo::test {

QStringList symbolyPoznamek(const QWidget& sloupec) {
    QStringList symboly;
    for (const PruvodcePoznamka* p : sloupec.findChildren<PruvodcePoznamka*>()) {
        symboly.append(p->ikona());
    }
    return symboly;
}

QStringList textyPoznamek(const QWidget& sloupec) {
    QStringList texty;
    for (const PruvodcePoznamka* p : sloupec.findChildren<PruvodcePoznamka*>()) {
        texty.append(p->text().text());
    }
    return texty;
}

// The widget's rectangle in the coordinates of `koren`; for a link, okrajOdkazu is taken off on
// the left and right, while its height stays.
QRect viditelne(const QWidget& w, const QWidget& koren) {
    QRect r(w.mapTo(&koren, QPoint(0, 0)), w.size());
    if (qobject_cast<const PruvodceOdkaz*>(&w)) {
        r.adjust(PruvodceMiry::okrajOdkazu, 0, -PruvodceMiry::okrajOdkazu, 0);
    }
    return r;
}

}  // namespace kvelo::test

// Views need a widget application; the temporary home comes first, as in
// every test program.
int main(int argc, char** argv) {
    return kvelo::test::spustTestyPohledu<QApplication>(argc, argv);
}
