#pragma once

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceVzhled.h"

#include <QSize>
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
    // The content column right of the side panel, which a step fills.
    static constexpr QSize velikost{PruvodceMiry::okno.width() - PruvodceMiry::obsahX,
                                    PruvodceMiry::okno.height()};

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

}  // namespace kvelo
