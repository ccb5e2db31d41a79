// The recording lifecycle's entry points until the lifecycle itself joins
// this build: the application calls them already, and they say in the log
// that this build does not record yet.
#include "app/AppStav.h"

#include "core/Log.h"

namespace kvelo {

namespace {
const QString bezNahravani = QStringLiteral("Nahrávání: toto sestavení ještě nenahrává (%1)");
}

void AppStav::spust() {
    log(bezNahravani.arg(QStringLiteral("spuštění stavu")));
}

void AppStav::zacniNahravat(const std::optional<ZjistenyHovor>&, const std::optional<QString>&,
                            const std::optional<QString>&, bool) {
    log(bezNahravani.arg(QStringLiteral("začít")));
}

void AppStav::zastavit(std::optional<double>) {
    log(bezNahravani.arg(QStringLiteral("zastavit")));
}

}  // namespace kvelo
