/*
 * Gives tests a wizard model that is built and started in one call, otevri(), while the shared
 * announcement hook is redirected for the life of the fixture and handed back afterwards.
 */
#pragma once

#include "pruvodce/NahradniSluzby.h"
#include "wizard/PruvodceModel.h"
#include "wizard/PruvodceOhlas.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace kvelo::test {

// A wizard model over substitute services, with every announcement it makes
// collected in `ohlasy`.
class ModelPruvodceTestu : public ::testing::Test {
protected:
    ModelPruvodceTestu() {
        predchoziOhlas_ =
            std::exchange(PruvodceOhlas::posli, [this](const QString& t) { ohlasy.append(t); });
    }
    // The body runs before the members are destroyed, so the hook stops pointing at ohlasy while
    // that list still exists.
    ~ModelPruvodceTestu() override { PruvodceOhlas::posli = std::move(predchoziOhlas_); }

    PruvodceModel& otevri(std::optional<PruvodceKrok> zacatek = {}) {
        model = std::make_unique<PruvodceModel>(n.sluzby, zacatek);
        model->zacni();
        return *model;
    }

    NahradniPruvodce n = nahradniSluzby();
    std::unique_ptr<PruvodceModel> model;
    QStringList ohlasy;

private:
    std::function<void(const QString&)> predchoziOhlas_;
};

}  // namespace kvelo::test
