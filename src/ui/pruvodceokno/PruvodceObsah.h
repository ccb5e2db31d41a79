#pragma once

#include "app/pruvodce/PruvodceModel.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace kvelo {

// One step as the guide shows it: the step's view above its footer, inset
// 28 left and right, 34 at the top and 24 at the bottom; Tab goes through it
// in the order it shows. Once on screen as the current step it puts the focus
// in its first text field, or without one on the step's heading 0.35 s later.
class PruvodceKrokView : public QWidget {
    Q_OBJECT

public:
    PruvodceKrokView(PruvodceModel& model, PruvodceKrok krok, QWidget* rodic);

    PruvodceKrok krok() const { return krok_; }

protected:
    void showEvent(QShowEvent* udalost) override;

private:
    QLineEdit* prvniPole();

    PruvodceModel& model_;
    const PruvodceKrok krok_;
    bool fokusNadpisu_ = false;
};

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
