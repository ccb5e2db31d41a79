#pragma once

#include "app/pruvodce/PruvodceModel.h"
#include "nahrady/PruvodceNahradniSluzby.h"
#include "ui/pruvodce/PruvodceVzhled.h"
#include "wizard/PruvodceOhlas.h"

#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace kvelo::test {

// A step's view over a wizard model with substitute services, in a window of
// the step column's width; announcements are kept away from the desktop.
class KrokPruvodceTestu : public ::testing::Test {
protected:
    KrokPruvodceTestu() {
        predchozi_ = std::exchange(PruvodceOhlas::posli, [](const QString&) {});
    }
    ~KrokPruvodceTestu() override {
        okno.reset();
        model.reset();
        PruvodceOhlas::posli = std::move(predchozi_);
    }

    PruvodceModel& otevri(PruvodceKrok krok) {
        model = std::make_unique<PruvodceModel>(n.sluzby, krok);
        model->zacni();
        return *model;
    }
    // Shows `krok` as the window's one child, as wide as the step column.
    template <class Krok>
    Krok& ukaz(Krok* krok) {
        okno = std::make_unique<QWidget>();
        krok->setParent(okno.get());
        krok->resize(PruvodceMiry::sirkaKroku, 420);
        okno->resize(PruvodceMiry::sirkaKroku, 420);
        okno->show();
        return *krok;
    }

    NahradniPruvodce n = nahradniSluzby();
    std::unique_ptr<PruvodceModel> model;
    std::unique_ptr<QWidget> okno;

private:
    std::function<void(const QString&)> predchozi_;
};

// The symbols of the notes a column shows, in order.
QStringList symbolyPoznamek(const QWidget& sloupec);
// Their texts, in the same order.
QStringList textyPoznamek(const QWidget& sloupec);
// What shows of a control, in `koren`'s coordinates: a link's text lies
// its side inset inside the link.
QRect viditelne(const QWidget& w, const QWidget& koren);

}  // namespace kvelo::test
