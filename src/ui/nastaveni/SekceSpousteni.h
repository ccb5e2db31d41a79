#pragma once

#include "app/nastaveni/ModelSpousteni.h"

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QPushButton;

namespace kvelo {

// The launch-at-login section of the General tab: the switch, the line that
// the login item waits for approval with its button, and a note on an error
// or on the item switched off elsewhere. Reads the desktop's state again
// whenever the application comes to the front.
class SekceSpousteni : public QGroupBox {
    Q_OBJECT

public:
    // `nahled`: a fixed state to show (the renders); none: the live one.
    explicit SekceSpousteni(std::optional<StavSpousteni> nahled = std::nullopt,
                            QWidget* rodic = nullptr);

    ModelSpousteni& model() { return model_; }
    QCheckBox* prepinac() const { return prepinac_; }
    QWidget* radekCekani() const { return cekani_; }
    QLabel* poznamka() const { return poznamka_; }

private:
    void obnov();

    ModelSpousteni model_;
    QCheckBox* prepinac_;
    QWidget* cekani_;
    QLabel* poznamka_;
};

}  // namespace kvelo
