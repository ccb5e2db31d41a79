#pragma once

#include "app/modely/StahovaniModeluModel.h"
#include "ui/models/StahovaniModeluObsah.h"

#include <QUrl>
#include <QWidget>

#include <functional>

namespace kvelo {

// The download panel bound to its model: redrawn whenever the models'
// states change, its buttons turned into calls on the model.
class StahovaniModeluView : public QWidget {
    Q_OBJECT

public:
    // `otevri` opens an address on the desktop (the file manager, the
    // browser); tests replace it.
    StahovaniModeluView(StahovaniModeluModel& model, bool vychoziAkce, QWidget* rodic = nullptr,
                        std::function<void(const QUrl&)> otevri = {});

    StahovaniModeluObsah& obsah() { return *obsah_; }

private:
    void proved(AkceModelu akce);

    StahovaniModeluModel& model_;
    std::function<void(const QUrl&)> otevri_;
    StahovaniModeluObsah* obsah_;
};

}  // namespace kvelo
