#pragma once

#include "app/pruvodce/PruvodceModel.h"
#include "nahrady/PruvodceNahradniSluzby.h"
#include "nahrady/PruvodceUkazka.h"
#include "wizard/PruvodceOhlas.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace kvelo::test {

// Collects every announcement of the wizard while it lives.
class SberOhlasu {
public:
    SberOhlasu() {
        predchozi_ =
            std::exchange(PruvodceOhlas::posli, [this](const QString& t) { ohlasy.append(t); });
    }
    ~SberOhlasu() { PruvodceOhlas::posli = std::move(predchozi_); }
    SberOhlasu(const SberOhlasu&) = delete;
    SberOhlasu& operator=(const SberOhlasu&) = delete;

    QStringList ohlasy;

private:
    std::function<void(const QString&)> predchozi_;
};

// A wizard model over substitute services, with every announcement it makes
// collected in `ohlasy`.
class ModelPruvodceTestu : public ::testing::Test {
protected:
    PruvodceModel& otevri(std::optional<PruvodceKrok> zacatek = {}) {
        model = std::make_unique<PruvodceModel>(n.sluzby, zacatek);
        model->zacni();
        return *model;
    }

    SberOhlasu sber;
    QStringList& ohlasy = sber.ohlasy;
    NahradniPruvodce n = nahradniSluzby();
    std::unique_ptr<PruvodceModel> model;
};

}  // namespace kvelo::test
