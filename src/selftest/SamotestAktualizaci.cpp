#include "core/Samotest.h"
#include "selftest/SamotestyJadra.h"
#include "updates/OdkladInstalace.h"

#include <QEventLoop>
#include <QTimer>

namespace kvelo {

namespace {

// Lets the deferral's re-check timer fire while the suite waits.
void nechBezetSmycku(int ms) {
    QEventLoop smycka;
    QTimer::singleShot(ms, Qt::PreciseTimer, &smycka, &QEventLoop::quit);
    smycka.exec();
}

}  // namespace

QStringList samotestAktualizaci() {
    Kontroly k;
    bool zaneprazdnena = true;
    QStringList log;
    int pusteno = 0;
    const QString verze = QStringLiteral("9.9");

    OdkladInstalace odklad([&] { return zaneprazdnena; },
                           [&](const QString& radek) { log.append(radek); });
    const bool odlozeno = odklad.odloz(verze, [&] { ++pusteno; });
    k.over(odlozeno && pusteno == 0 && odklad.odlozeno(),
           QStringLiteral("zaneprázdněná aplikace musí instalaci odložit"));

    // The timer fires once, at 2 s, and finds the application still busy.
    nechBezetSmycku(2400);
    k.over(pusteno == 0,
           QStringLiteral("odložená instalace nesmí proběhnout, dokud aplikace pracuje"));

    // At 4 s it finds it free, stops itself and runs the held install.
    zaneprazdnena = false;
    nechBezetSmycku(2400);
    k.over(pusteno == 1, [&] {
        return QStringLiteral("po uvolnění se odložená instalace musí pustit právě jednou (") +
               QString::number(pusteno) + u')';
    });
    // A further firing must not run it again.
    nechBezetSmycku(2400);
    k.over(pusteno == 1, [&] {
        return QStringLiteral("odložená instalace se pustí jen jednou, ne při každém tiku (") +
               QString::number(pusteno) + u')';
    });
    k.over(log.size() == 2, QStringLiteral("odklad i pokračování se zapisují do logu"));

    OdkladInstalace volna([] { return false; }, [](const QString&) {});
    k.over(!volna.odloz(verze, [] {}), QStringLiteral("volná aplikace instalaci neodkládá"));
    return k.selhani();
}

}  // namespace kvelo
