#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kvelo {

// What the kernel tells about other processes (the process table under
// /proc). Reads only; a process that ended or cannot be read answers nothing.
class ProcesyJadra {
public:
    virtual ~ProcesyJadra() = default;

    // The executable's path; nothing when it cannot be read.
    virtual std::optional<QString> cesta(qint32 pid) const = 0;

    // The short process name (comm); empty when it cannot be read.
    virtual QString jmeno(qint32 pid) const = 0;

    // The parent process; nothing for the first process or when unreadable.
    virtual std::optional<qint32> rodic(qint32 pid) const = 0;

    // The Flatpak application id when the process runs in a Flatpak sandbox;
    // empty otherwise.
    virtual QString flatpak(qint32 pid) const = 0;

    // The systemd unit of a desktop application the process runs in
    // ("app-….scope" or "app-….service"); empty for any other unit.
    virtual QString jednotkaAplikace(qint32 pid) const = 0;

    // Every process identifier now in the table.
    virtual std::vector<qint32> vsechny() const = 0;
};

// The real process table of this machine.
const ProcesyJadra& procesyJadra();

}  // namespace kvelo
