#pragma once

#include "app/modely/StahovaniModeluModel.h"
#include "ui/models/StahovaniModeluObsah.h"

#include <QWidget>

namespace kvelo {

// The download panel bound to its model: redrawn whenever the models'
// states change, its buttons turned into calls on the model.
class StahovaniModeluView : public QWidget {
    Q_OBJECT

public:
    // The models folder and the help page open through the desktop port.
    StahovaniModeluView(StahovaniModeluModel& model, bool vychoziAkce, QWidget* rodic = nullptr);

    StahovaniModeluObsah& obsah() { return *obsah_; }

private:
    void proved(AkceModelu akce);

    StahovaniModeluModel& model_;
    StahovaniModeluObsah* obsah_;
};

}  // namespace kvelo
