#pragma once

#include <QObject>

namespace kvelo {

// Whether the application runs as a regular one (while its library or
// settings window is on screen) or as a tray accessory. Linux has no Dock
// nor global menu to switch: the tray and the tests read the flag. Main
// thread.
class RezimAplikace : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool bezna() const { return bezna_; }
    void nastavBeznou(bool bezna);

signals:
    void beznaChanged(bool bezna);

private:
    bool bezna_ = false;
};

}  // namespace kvelo
