#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kvelo {

// One lock that a process holds against sleep or idling (a logind inhibitor).
struct ZamekSpanku {
    qint32 pid = 0;
    QString kdo;   // who: the program that took it
    QString proc;  // why: its stated reason
};

// The sleep locks of the system's session manager.
class ZamkySpanku {
public:
    virtual ~ZamkySpanku() = default;

    // Every lock now held; nothing when the list cannot be read (no system
    // bus, no logind, no answer in time).
    virtual std::optional<std::vector<ZamekSpanku>> seznam() = 0;
};

// logind's inhibitor list (org.freedesktop.login1 ListInhibitors) on the
// system bus.
std::unique_ptr<ZamkySpanku> otevriZamkySpanku();

}  // namespace kvelo
