#pragma once

#include "app/nastaveni/ModelNastaveni.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;

namespace kvelo {

// The Transcription tab: language and vocabulary with the speech model,
// cloud naming with its level and claude model, and how long audio is kept.
// Every control writes its setting at once; the naming rows follow the
// stored level and whether the claude program is here, asked again each
// time the tab shows.
class NastaveniPrepis : public QWidget {
    Q_OBJECT

public:
    explicit NastaveniPrepis(ModelNastaveni& model, QWidget* rodic = nullptr);

    QLabel* patickaPrepisu() const { return patickaPrepisu_; }
    QCheckBox* pojmenovani() const { return pojmenovani_; }
    // Shown only while naming cannot run.
    QLabel* duvod() const { return duvod_; }
    QComboBox* uroven() const { return uroven_; }
    QComboBox* modelClaude() const { return modelClaude_; }
    QComboBox* uchovat() const { return uchovat_; }

protected:
    void showEvent(QShowEvent* udalost) override;

private:
    void obnovPojmenovani();

    ModelNastaveni& model_;
    QLabel* patickaPrepisu_;
    QCheckBox* pojmenovani_ = nullptr;
    QLabel* duvod_;
    QComboBox* uroven_;
    QComboBox* modelClaude_;
    QLabel* patickaPojmenovani_;
    QComboBox* uchovat_;
};

}  // namespace kvelo
