#pragma once

#include "naming/ServerKvelo.h"

#include <QUrl>

#include <optional>

namespace kvelo {

// The real connection to the naming service: a blocking HTTPS POST of JSON
// through the application's one HTTP client (DotazHttp), whose limits bound
// the answer's header. A request ends when no byte came for the limit, and
// the calling thread waits at most the limit plus 5 s; an answer that comes
// later is dropped with the request, and its connection is closed when the
// call returns. A redirect is never followed and counts as no answer, as
// does an answer cut short or damaged. A body longer than an answer can need
// (64 kB) is not read on and counts as one that is no JSON object. Never
// call it on the main thread.
class SitoveSpojeni final : public SpojeniSeServerem {
public:
    explicit SitoveSpojeni(QUrl zaklad) : zaklad_(std::move(zaklad)) {}

    std::optional<OdpovedServeru> posli(const QString& cesta, const QJsonObject& telo,
                                        double limit) override;

    // The base address of the naming service, when this process may reach
    // it: the address the build was configured with, and only in production
    // operation on the user's real data. A test build instead takes
    // KVELO_TEST_POJMENOVANI_URL, and only when it names this machine.
    static std::optional<QUrl> zaklad();

private:
    QUrl zaklad_;
};

}  // namespace kvelo
