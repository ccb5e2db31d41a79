#pragma once

#include <QString>

namespace kvelo {

// What the panel model needs of the desktop besides the AI connection's
// environment: the clipboard, the file manager and the screen reader. The
// views install the desktop's own; tests record what was asked.
class PASluzby {
public:
    virtual ~PASluzby() = default;

    virtual void doSchranky(const QString& text) = 0;
    // Shows the file selected in the file manager.
    virtual void ukazVeSpravci(const QString& cesta) = 0;
    // Speaks the sentence to a screen reader.
    virtual void ohlas(const QString& text) = 0;
};

}  // namespace kvelo
