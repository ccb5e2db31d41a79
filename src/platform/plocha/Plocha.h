#pragma once

#include "platform/plocha/NahradaRozhrani.h"

#include <QString>
#include <QStringList>

namespace kvelo {

// What the windows ask of the desktop: opening an address or a folder,
// showing files in the file manager and the clipboard. The application
// installs the real one (PlochaQt) for its run, a test its own over it.
// Main thread only.
class Plocha {
public:
    virtual ~Plocha() = default;

    virtual void otevriAdresu(const QString& adresa) = 0;
    // The file manager with these files selected (one request for all).
    virtual void zobrazSoubory(const QStringList& cesty) = 0;
    // The file manager on the folder.
    virtual void otevriSlozku(const QString& cesta) = 0;
    // Clears the clipboard and puts the text on it.
    virtual void doSchranky(const QString& text) = 0;

    // The installed desktop; asking for it before one is installed is a
    // fault of the program and ends it.
    static Plocha& aktualni();
    // What was installed last, or nullptr.
    static Plocha*& nainstalovane();
    using Nahrada = NahradaRozhrani<Plocha>;
};

}  // namespace kvelo
