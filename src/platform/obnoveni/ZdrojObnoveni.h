#pragma once

#include <QObject>

#include <memory>

namespace kvelo {

// Something after which a stopped download is worth another try: the
// network came back, or the computer woke up. Signals arrive on the thread
// the source was made on.
class ZdrojObnoveni : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void obnoveno();
    // The computer is about to sleep (only sources that can tell).
    void uspani();
};

// The network is reachable again (QNetworkInformation). Null when the system
// offers no backend that can tell.
std::unique_ptr<ZdrojObnoveni> navratSite();

// The computer woke from sleep: logind's PrepareForSleep(false) on the
// system bus. Null when there is no system bus.
std::unique_ptr<ZdrojObnoveni> probuzeniLogind();

}  // namespace kvelo
