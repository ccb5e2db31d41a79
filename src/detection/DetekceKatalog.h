#pragma once

#include "detection/DetekceProces.h"

#include <QString>

#include <optional>
#include <span>

namespace kvelo {

// The dialect of a browser's tab reading; on this system it says that the
// browser's tabs can be read at all (the tab sources decide how).
enum class DetekceSkript { zadny, chromium, safari };

// One application of the catalogue.
struct DetekceAplikace {
    QString bundleID;
    QString nazev;
    QString popis;
    std::optional<QString> vCem;
    bool prohlizec = false;
    bool chromium = false;
    DetekceSkript skript = DetekceSkript::zadny;

    bool operator==(const DetekceAplikace&) const = default;
};

// The fixed list of applications in which calls are recognised, and the rules
// that attribute a sampled process to one of them. Every function may be
// called from any thread.
namespace DetekceKatalog {

struct Alias {
    const char* prefix;
    const char* bundleID;
};

std::span<const DetekceAplikace> aplikace();
std::span<const Alias> aliasy();

std::optional<DetekceAplikace> najdi(const QString& identifikator);
bool jeGenericky(const QString& identifikator);
std::optional<DetekceAplikace> normalizuj(const DetekceProces& proces);
QString surovyIdentifikator(const DetekceProces& proces);
qint32 hlavniPID(const DetekceProces& proces, const DetekceAplikace& aplikace);

}  // namespace DetekceKatalog
}  // namespace kvelo
