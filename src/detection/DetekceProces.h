#pragma once

#include <QString>

#include <optional>

namespace kvelo {

// One process that uses audio, with the facts that tell which application it
// belongs to.
struct DetekceProces {
    qint32 pid = 0;
    // The application identifier its sound streams carry (application.id or
    // the Flatpak id, translated to the catalogue's identifier when the
    // catalogue knows it); empty when they carry none. For a holder of a
    // WebRTC lock: the application found from its executable, or empty.
    QString bundleID;
    // The catalogue application whose installation holds the executable.
    std::optional<QString> aplikaceZCesty;
    // The application's main process this one belongs to (itself when it is
    // the main process); absent when it cannot be told.
    std::optional<qint32> odpovednyPID;
    // The application of that process, as aplikaceZCesty finds it.
    std::optional<QString> odpovednyBundleID;
    // The kernel's short process name; empty when not available.
    QString jmeno;
    bool mikrofon = true;
    bool vystup = false;

    bool operator==(const DetekceProces&) const = default;
};

}  // namespace kvelo
