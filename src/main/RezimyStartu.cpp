#include "main/RezimyStartu.h"

#include "app/CoPriStartu.h"
#include "core/Log.h"
#include "main/Vstup.h"
#include "main/Vypis.h"
#include "startup/Hlidac.h"
#include "startup/Spousteni.h"
#include "updates/TichaKontrola.h"

#include <QCoreApplication>

namespace kvelo {

namespace {

// The modes run without a display; the application object gives the
// desktop bus and the network their event loop.
int argc0 = 1;
char nazev[] = "kvelo";
char* argv0[] = {nazev, nullptr};

}  // namespace

int rezimHlidace(const QString& pid) {
    QCoreApplication aplikace(argc0, argv0);
    return Hlidac::hlidej(pid.toInt(), vypis);
}

int rezimCoPriStartu() {
    vypis(coPriStartu());
    return 0;
}

int rezimAktualizaci() {
    std::optional<double> sekundy;
    if (argumenty().contains(QStringLiteral("--zaneprazdnena"))) {
        bool ok = false;
        const double s = hodnota(QStringLiteral("--zaneprazdnena")).toDouble(&ok);
        if (ok) {
            sekundy = s;
        }
    }
    QCoreApplication aplikace(argc0, argv0);
    return zkontrolujAktualizaceBezRozhrani(argumenty().contains(QStringLiteral("--instalovat")),
                                            sekundy, vypis);
}

int rezimVypniSpousteni() {
    if (const auto chyba = Spousteni::nastav(false)) {
        vypis(QStringLiteral("Spouštění po přihlášení se nepodařilo vypnout: ") + *chyba);
        return 1;
    }
    vypis(QStringLiteral("Spouštění po přihlášení vypnuto."));
    logVyprazdni();
    return 0;
}

}  // namespace kvelo
