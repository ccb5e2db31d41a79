#pragma once

#include "core/Samotest.h"
#include "detection/DetekceAutomat.h"
#include "detection/DetekceKarty.h"
#include "detection/DetekceKatalog.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kvelo {

// The state machine as the detection suite drives it: the real one, with
// 999 as this program's own process. The project's tests derive from it to
// hand the suite a deliberately broken one and see the suite notice.
class DetekceSamotestAutomat {
public:
    virtual ~DetekceSamotestAutomat() = default;

    virtual std::vector<DetekceUdalost> zpracuj(const DetekceVzorek& vzorek) {
        return automat_.zpracuj(vzorek);
    }
    virtual void reset() { automat_.reset(); }
    bool sleduje() const { return automat_.sleduje(); }
    std::vector<QString> aktivniBundleID() const { return automat_.aktivniBundleID(); }

protected:
    DetekceAutomat automat_{999};
};

// What the detection suite checks. The defaults are the production code;
// `DetektorHovoru::samotest` runs with them alone.
struct DetekceSamotestZdroje {
    // A fresh state machine for each scenario.
    std::function<std::unique_ptr<DetekceSamotestAutomat>()> automat = [] {
        return std::make_unique<DetekceSamotestAutomat>();
    };
    std::function<std::optional<QString>(const QString&)> nazevSchuzky = DetekceKarty::nazevSchuzky;
    std::span<const DetekceKatalog::Alias> aliasy = DetekceKatalog::aliasy();
};

// The call-detection suite: the scenarios replayed through the state
// machine, then the tab texts, meeting names, tab sources and the catalogue.
// Returns the failure texts in check order; empty when everything held.
QStringList samotestDetekce(const DetekceSamotestZdroje& zdroje = {});

// The suite's last section: tab texts, meeting names, tab sources and the
// catalogue.
void samotestKaretAKatalogu(Kontroly& k, const DetekceSamotestZdroje& zdroje);

}  // namespace kvelo
