#pragma once

#include "pruvodce/NahradniSluzby.h"
#include "ui/pruvodce/PruvodceBloky.h"
#include "wizard/PruvodceModel.h"
#include "wizard/PruvodceOhlas.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace kvelo::test {

// A step of the guide over a model with substitute services, shown in a
// window of the step column's size; announcements stay away from the
// desktop.
class PruvodceKrokyTestu : public ::testing::Test {
protected:
    PruvodceKrokyTestu() {
        predchozi_ = std::exchange(PruvodceOhlas::posli, [](const QString&) {});
    }
    ~PruvodceKrokyTestu() override {
        okno.reset();
        model.reset();
        PruvodceOhlas::posli = std::move(predchozi_);
    }

    PruvodceModel& otevri(PruvodceKrok krok) {
        okno.reset();
        model = std::make_unique<PruvodceModel>(n.sluzby, krok);
        model->zacni();
        return *model;
    }
    template <class Krok>
    Krok& ukaz(Krok* krok) {
        okno = std::make_unique<QWidget>();
        krok->setParent(okno.get());
        krok->resize(376, 420);
        okno->resize(376, 420);
        okno->show();
        return *krok;
    }

    // What the window shows: every text, and the notes' texts and symbols,
    // in the order they were built.
    QStringList texty() const {
        QStringList t;
        for (const PruvodceSazba* s : okno->findChildren<PruvodceSazba*>()) {
            t.append(s->text());
        }
        return t;
    }
    QStringList textyPoznamek() const {
        QStringList t;
        for (const PruvodcePoznamka* p : okno->findChildren<PruvodcePoznamka*>()) {
            t.append(p->text().text());
        }
        return t;
    }
    QStringList symbolyPoznamek() const {
        QStringList t;
        for (const PruvodcePoznamka* p : okno->findChildren<PruvodcePoznamka*>()) {
            t.append(p->ikona());
        }
        return t;
    }

    NahradniPruvodce n = nahradniSluzby();
    std::unique_ptr<PruvodceModel> model;
    std::unique_ptr<QWidget> okno;

private:
    std::function<void(const QString&)> predchozi_;
};

}  // namespace kvelo::test
