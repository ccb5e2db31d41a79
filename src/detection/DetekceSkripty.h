#pragma once

#include "detection/DetekceKatalog.h"
#include "detection/Prohlizece.h"

#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace kvelo {

class SeriovaFronta;

// Reads a browser's tabs for the detector without letting a slow or stuck
// browser hold detection up: one reading at a time on its own queue, the
// caller waits at most `limit` seconds, and a browser whose reading failed is
// not asked again until the tab-reading check finds it readable
// (CteniKaret::stav). A reading that never ends is given up after
// `tvrdyLimit`, so that it cannot block every later one.
class DetekceSkripty {
public:
    static constexpr double limit = 2;
    static constexpr double tvrdyLimit = 30;

    explicit DetekceSkripty(Prohlizece& prohlizece = kvelo::prohlizece());
    ~DetekceSkripty();

    DetekceSkripty(const DetekceSkripty&) = delete;
    DetekceSkripty& operator=(const DetekceSkripty&) = delete;

    // The browser's tab text; nothing when it has no tab source, does not
    // run, is barred, another reading still runs, the reading failed, or no
    // answer came within `limit` seconds (on the clock of core/Hodiny).
    std::optional<QString> karty(const DetekceAplikace& aplikace);

private:
    struct Sdilene;
    Prohlizece& prohlizece_;
    std::shared_ptr<Sdilene> sdilene_;
};

}  // namespace kvelo
