#pragma once

#include "detection/DetekceKatalog.h"

#include <QString>

#include <optional>

namespace kvelo {

class ProcesyJadra;

// The browsers of the catalogue as sources of tab text (TextKaret's "A"/"K"
// lines). The real one reads Firefox's session file and Chromium-family
// DevTools endpoints; tests put a substitute in its place.
class Prohlizece {
public:
    virtual ~Prohlizece() = default;

    // The browser's tabs can be read on this system at all.
    virtual bool maKarty(const DetekceAplikace& aplikace) const = 0;
    // The browser is installed (its program or its profiles are there).
    virtual bool nainstalovan(const QString& bundleID) const = 0;
    // Some process of the browser runs now.
    virtual bool bezi(const QString& bundleID) const = 0;
    // The tab text; nothing when the tabs cannot be read. May take a while
    // (a network endpoint, a large file); never call it on the main thread.
    virtual std::optional<QString> karty(const DetekceAplikace& aplikace) = 0;
};

// The browsers of this desktop, under the user's home folder.
Prohlizece& prohlizece();

// Whether a process of the catalogue application runs, by its executable or
// its Flatpak sandbox.
bool aplikaceBezi(const QString& bundleID, const ProcesyJadra& jadro);

}  // namespace kvelo
