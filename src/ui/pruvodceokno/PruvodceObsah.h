#pragma once

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodceokno/PruvodceKrokView.h"

#include <QPointer>
#include <QWidget>

namespace kvelo {

// The content column, 432 × 480 right of the side panel: the current step,
// changed with an animation. Going forward the new step rises from 8 below
// (back: sinks from 8 above) and fades in after 0.14 s over 0.3 s, while the
// step left fades out in place over 0.17 s. The step left is only a picture
// of itself from the moment of the change, so it takes no input and no
// screen reader finds it. With less motion both only fade.
class PruvodceObsah : public QWidget {
    Q_OBJECT

public:
    PruvodceObsah(PruvodceModel& model, QWidget* rodic);

    void nastavOmezitPohyb(bool omezit) { omezitPohyb_ = omezit; }
    PruvodceKrokView* aktualni() const { return aktualni_; }

private:
    void prejdi();

    PruvodceModel& model_;
    QPointer<PruvodceKrokView> aktualni_;
    bool omezitPohyb_ = false;
};

}  // namespace kvelo
