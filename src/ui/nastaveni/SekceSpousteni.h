#pragma once

#include "app/nastaveni/ModelSpousteni.h"

#include <QGroupBox>

class QCheckBox;
class QLabel;

namespace kvelo {

// The launch-at-login section of the General tab: the switch, what the
// desktop's autostart entry does, and a note on an error or on the entry
// switched off elsewhere. Reads the desktop's state again whenever the
// application comes to the front.
class SekceSpousteni : public QGroupBox {
    Q_OBJECT

public:
    // `nahled`: a fixed entry to show (the renders); none: the live one.
    explicit SekceSpousteni(std::optional<PolozkaSpousteni> nahled = std::nullopt,
                            QWidget* rodic = nullptr);

    ModelSpousteni& model() { return model_; }
    QCheckBox* prepinac() const { return prepinac_; }
    QLabel* stavPolozky() const { return stavPolozky_; }
    QLabel* poznamka() const { return poznamka_; }

private:
    void obnov();

    ModelSpousteni model_;
    QCheckBox* prepinac_;
    QLabel* stavPolozky_;
    QLabel* poznamka_;
};

}  // namespace kvelo
