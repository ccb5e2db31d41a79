#pragma once

#include "naming/ServerKvelo.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace kvelo {

// The naming service as a self-test scripts it: answers queued per path,
// each call logged. A path with nothing queued gets no answer, as when the
// service cannot be reached; the time limit plays no part.
class FalesneSpojeni final : public SpojeniSeServerem {
public:
    // The transport carries no access token (the naming service is called
    // without one), so a call is its path and body.
    struct Volani {
        QString cesta;
        QJsonObject telo;
    };

    std::optional<OdpovedServeru> posli(const QString& cesta, const QJsonObject& telo,
                                        double limit) override;
    // The logged calls to exactly this path.
    int pocet(const QString& cesta) const;

    QMap<QString, QList<OdpovedServeru>> odpovedi;
    std::vector<Volani> volani;
    // Runs at every call, after it is logged and before an answer is taken.
    std::function<void(const QString&)> priVolani;
};

}  // namespace kvelo
