#pragma once

#include <QString>

#include <optional>

namespace kvelo {

// The process that owns a well-known name on the session bus.
struct VlastnikJmena {
    QString unikatni;  // the owner's unique connection name
    quint32 uid = 0;
    qint32 pid = 0;
    bool operator==(const VlastnikJmena&) const = default;
};

// Asks the session bus who owns `jmeno` now; nothing when nobody does or the
// bus cannot be asked.
std::optional<VlastnikJmena> vlastnikJmena(const QString& jmeno);

}  // namespace kvelo
