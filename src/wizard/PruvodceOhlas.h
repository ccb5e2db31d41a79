#pragma once

#include <QString>

#include <functional>

// The wizard's spoken feedback: every announcement goes through posli. The
// interface layer installs the screen reader's announcement; without it an
// announcement goes nowhere. Tests replace it to hear what is said. Main
// thread.
namespace kvelo::PruvodceOhlas {

inline std::function<void(const QString&)> posli;

// Passes the text to posli when one is installed.
inline void oznam(const QString& text) {
    if (posli) {
        posli(text);
    }
}

}  // namespace kvelo::PruvodceOhlas
