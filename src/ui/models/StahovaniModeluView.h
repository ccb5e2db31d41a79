#pragma once

#include "ui/models/StahovaniModeluObsah.h"

#include <QUrl>
#include <QWidget>

#include <functional>

namespace kvelo {

class SpravceModelu;

// The download panel bound to the model manager: redrawn whenever the
// manager's states change, its buttons turned into calls on the manager.
class StahovaniModeluView : public QWidget {
    Q_OBJECT

public:
    // `otevri` opens an address on the desktop (the file manager, the
    // browser); tests replace it.
    StahovaniModeluView(SpravceModelu& spravce, bool vychoziAkce, QWidget* rodic = nullptr,
                        std::function<void(const QUrl&)> otevri = {});

    StahovaniModeluObsah& obsah() { return *obsah_; }

private:
    void proved(AkceModelu akce);

    SpravceModelu& spravce_;
    std::function<void(const QUrl&)> otevri_;
    StahovaniModeluObsah* obsah_;
};

}  // namespace kvelo
