#pragma once

#include "wizard/PruvodceOhlas.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace kvelo {

// Collects what the guide announces into `ohlasy` while it lives and gives
// the announcement hook back to whoever had it before, however the suite
// ends.
class ZachytOhlasu {
public:
    explicit ZachytOhlasu(QStringList& ohlasy)
        : puvodni_(std::exchange(PruvodceOhlas::posli,
                                 [&ohlasy](const QString& t) { ohlasy.append(t); })) {}
    ~ZachytOhlasu() { PruvodceOhlas::posli = std::move(puvodni_); }
    ZachytOhlasu(const ZachytOhlasu&) = delete;
    ZachytOhlasu& operator=(const ZachytOhlasu&) = delete;

private:
    std::function<void(const QString&)> puvodni_;
};

}  // namespace kvelo
