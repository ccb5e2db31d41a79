/*
 * Relays Qt's reachability changes as obnoveno(), for full Online reachability only.
 */
#include "platform/obnoveni/ZdrojObnoveni.h"

#include <QNetworkInformation>

namespace kvelo {

std::unique_ptr<ZdrojObnoveni> navratSite() {
    // Must come first: instance() is null until a backend is loaded.
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        return nullptr;
    }
    auto zdroj = std::make_unique<ZdrojObnoveni>();
    // The source is also the context object, so destroying it drops the connection.
    QObject::connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged,
                     zdroj.get(), [z = zdroj.get()](QNetworkInformation::Reachability dosah) {
                         if (dosah == QNetworkInformation::Reachability::Online) {
                             emit z->obnoveno();
                         }
                     });
    return zdroj;
}

}  // namespace kvelo
