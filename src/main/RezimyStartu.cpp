#include "main/RezimyStartu.h"

#include "app/CoPriStartu.h"
#include "brand/Znacka.h"
#include "core/Log.h"
#include "main/Vstup.h"
#include "main/Vypis.h"
#include "platform/okna/Displej.h"
#include "startup/Hlidac.h"
#include "startup/Spousteni.h"
#include "ui/DialogyQt.h"
#include "ui/IkonaAplikace.h"
#include "ui/spolecne/LiStylAplikace.h"
#include "updates/TichaKontrola.h"

#include <QApplication>

namespace kvelo {

namespace {

// The modes run without a display; the application object gives the
// desktop bus and the network their event loop.
int argc0 = 1;
char nazev[] = "kvelo";
char* argv0[] = {nazev, nullptr};

// The watchdog's window that it gave up, in a widget application of its
// own, made only now; false where no display can be reached.
bool varujVOkne(const Otazka& varovani) {
    Displej::zvolPlatformu();
    if (!Displej::naDosah()) {
        return false;
    }
    QApplication aplikace(argc0, argv0);
    QApplication::setApplicationName(Znacka::nazev());
    QApplication::setWindowIcon(ikonaAplikace());
    pouzijStylAplikace();
    DialogyQt().otazka(varovani);
    return true;
}

}  // namespace

// The watchdog waits without a display, which may go with the session it
// outlives. Only a give-up that no notification server took opens a window,
// once the headless application object is gone: a process has one at a time.
int rezimHlidace(const QString& pid) {
    Hlidac::KonecHlidani konec;
    {
        QCoreApplication aplikace(argc0, argv0);
        konec = Hlidac::hlidej(pid.toInt(), vypis);
    }
    if (konec.varovatOknem && !varujVOkne(Hlidac::varovaniVzdani())) {
        Hlidac::zalogujVzdani();
    }
    return konec.kod;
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
