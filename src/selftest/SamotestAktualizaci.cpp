#include "core/Hodiny.h"
#include "core/Samotest.h"
#include "selftest/SamotestyJadra.h"
#include "updates/OdkladInstalace.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>

namespace kvelo {

namespace {

// A monotonic clock that the suite moves by hand, so that the deferral's
// 2-second ticks come without the suite waiting for them; the wall clock
// stays the system's.
class RucniHodiny final : public ZdrojCasu {
public:
    QDateTime ted() const override { return Hodiny::systemove().ted(); }
    double monotonni() const override { return zacatek_ + posun_.load(); }
    double vcetneSpanku() const override { return monotonni(); }
    // The timer looks again this soon after the suite moved the clock.
    double nejdelsiCekani(double sekundy) const override { return std::min(sekundy, 0.005); }

    void posun(double sekundy) { posun_.store(posun_.load() + sekundy); }

private:
    const double zacatek_ = Hodiny::systemove().monotonni();
    std::atomic<double> posun_{0};
    Hodiny::Nahrada nahrada_{*this};
};

// Lets the deferral's timer fire until `hotovo` holds; a generous limit in
// real time keeps a broken timer from hanging the suite.
void nechBezetSmyckuDokud(const std::function<bool()>& hotovo) {
    // Wakes the wait now and then, so that the limit holds whatever the
    // deferral's timer does.
    QTimer buzeni;
    buzeni.start(50);
    const QDeadlineTimer limit(10000);
    while (!hotovo() && !limit.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Lets the deferral's timer fire for a while where nothing more may happen:
// with the suite's clock it looks again every 5 ms.
void nechBezetSmyckuChvili() {
    const QDeadlineTimer konec(200);
    while (!konec.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

}  // namespace

QStringList samotestAktualizaci() {
    Kontroly k;
    bool zaneprazdnena = true;
    int dotazu = 0;
    QStringList log;
    int pusteno = 0;
    const QString verze = QStringLiteral("9.9");
    RucniHodiny hodiny;

    OdkladInstalace odklad(
        [&] {
            ++dotazu;
            return zaneprazdnena;
        },
        [&](const QString& radek) { log.append(radek); });
    const bool odlozeno = odklad.odloz(verze, [&] { ++pusteno; });
    k.over(odlozeno && pusteno == 0 && odklad.odlozeno(),
           QStringLiteral("zaneprázdněná aplikace musí instalaci odložit"));

    // The timer fires once, at 2 s, and finds the application still busy.
    hodiny.posun(2.4);
    nechBezetSmyckuDokud([&] { return dotazu >= 2; });
    k.over(pusteno == 0,
           QStringLiteral("odložená instalace nesmí proběhnout, dokud aplikace pracuje"));

    // At 4 s it finds it free, stops itself and runs the held install.
    zaneprazdnena = false;
    hodiny.posun(2.4);
    nechBezetSmyckuDokud([&] { return dotazu >= 3; });
    k.over(pusteno == 1, [&] {
        return QStringLiteral("po uvolnění se odložená instalace musí pustit právě jednou (") +
               QString::number(pusteno) + u')';
    });
    k.over(!odklad.tika(),
           QStringLiteral("po spuštěné instalaci má kontrola každé 2\u00A0s skončit"));
    // A further firing must not run it again.
    hodiny.posun(2.4);
    nechBezetSmyckuChvili();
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
