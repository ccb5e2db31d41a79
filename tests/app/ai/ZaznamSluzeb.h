#pragma once

#include "app/ai/PASluzby.h"

#include <QStringList>

namespace kvelo::test {

// The desktop's services as a panel test sees them: what was copied, shown
// and announced.
struct ZaznamSluzeb final : PASluzby {
    void doSchranky(const QString& text) override { schranka = text; }
    void ukazVeSpravci(const QString& cesta) override { ukazano << cesta; }
    void ohlas(const QString& text) override { ohlasy << text; }

    QString schranka;
    QStringList ukazano;
    QStringList ohlasy;
};

}  // namespace kvelo::test
