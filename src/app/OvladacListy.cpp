#include "app/OvladacListy.h"

#include "app/OknaAplikace.h"
#include "brand/Znacka.h"
#include "core/Log.h"
#include "core/PravidlaVlaken.h"
#include "platform/oznameni/Oznameni.h"

#include <QTimer>

#include <utility>

namespace kvelo {

OvladacListy::OvladacListy(std::function<void(bool)> ukazPopover, QObject* rodic)
    : QObject(rodic), ukazPopover_(std::move(ukazPopover)) {}

void OvladacListy::priStartu(bool listaDostupna) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (listaDostupna) {
        return;
    }
    log(
        QStringLiteral("Lišta: panel neukazuje ikony aplikací (žádný StatusNotifierWatcher ani "
                       "oblast XEmbed), nabídka Kvela se otevírá jako okno"));
    Oznameni::zverejni(
        Znacka::nazev(), QStringLiteral("Ikona Kvela v\u00A0panelu chybí"),
        QStringLiteral("Panel neukazuje ikony aplikací. Nabídka Kvela je v\u00A0okně; "
                       "zavřenou ji znovu otevře další spuštění Kvela."),
        std::nullopt);
    // After the launch sequence, once the library and the state are up. The
    // guide of a first start opened in it: the user is reading it, and Return
    // is to press its button, not one of the popover's.
    QTimer::singleShot(0, this, [this] {
        ukazPopover_(!oknaAplikace("OvladacListy::priStartu").pruvodceJeOtevreny());
    });
}

void OvladacListy::znovuSpusteno(bool knihovna) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!knihovna) {
        log(QStringLiteral("Kvelo otevřeno znovu: ukazuji nabídku"));
        ukazPopover_(true);
        return;
    }
    OknaAplikace& okna = oknaAplikace("OvladacListy::znovuSpusteno");
    if (otevritKnihovnuZnovu(okna.pruvodceJeOtevreny())) {
        log(QStringLiteral("Kvelo otevřeno znovu: otevírám knihovnu"));
        okna.otevriKnihovnu(std::nullopt);
    }
}

}  // namespace kvelo
