/*
 * Answers where updates come from, which addresses may be fetched and whether an install has to
 * wait. The feed address and the key share one lookup, in which test variables win outside the
 * production build. The busy check asks the test override first and reads the disk only without
 * one. That override is the one state kept here, and a mutex guards it.
 */
#include "updates/Aktualizace.h"

#include "core/Balicek.h"
#include "core/Hodiny.h"
#include "core/Identita.h"
#include "core/Nastaveni.h"
#include "core/PromennaKvelo.h"
#include "startup/Hlidac.h"
#include "startup/StarsiInstance.h"
#include "store/Seance.h"

#include <QHostAddress>
#include <QMutex>

#include <unistd.h>

namespace kvelo::Aktualizace {

namespace {

// A test value is returned as it stands, even when empty, so kDispozici() checks for empty text
// itself; a blank information-list value counts as absent.
std::optional<QString> hodnota(const QString& klic, const char* testovaci) {
    if (!Identita::jeOstra()) {
        if (const auto t = promennaKvelo(testovaci)) {
            return t;
        }
    }
    const auto h = Balicek::informace(klic);
    return h && !h->trimmed().isEmpty() ? h : std::nullopt;
}

struct Test {
    QMutex zamek;
    std::optional<QDateTime> do_;
};

Test& test() {
    static Test t;
    return t;
}

}  // namespace

QString klicAdresy() {
    return QStringLiteral("ZXAdresaAppcastu");
}

QString klicKlice() {
    return QStringLiteral("ZXVerejnyKlic");
}

std::optional<QString> adresaAppcastu() {
    return hodnota(klicAdresy(), "KVELO_TEST_APPCAST");
}

std::optional<QString> verejnyKlic() {
    return hodnota(klicKlice(), "KVELO_TEST_VEREJNY_KLIC");
}

QString kanal() {
    // A stored setting wins even when blank: the channel is then empty and the information list is
    // not asked.
    if (const auto ulozeny = Nastaveni::ulozene().cti(PolozkyNastaveni::kanalAktualizaci)) {
        return ulozeny->trimmed();
    }
    return Balicek::informace(QStringLiteral("ZXKanalAktualizaci")).value_or(QString()).trimmed();
}

bool kDispozici() {
    const auto a = adresaAppcastu();
    const auto k = verejnyKlic();
    return a && !a->isEmpty() && k && !k->isEmpty();
}

bool smiStahnout(const QUrl& adresa) {
    if (!adresa.isValid()) {
        return false;
    }
    const QString schema = adresa.scheme().toLower();
    if (schema == QLatin1String("https")) {
        return !adresa.host().isEmpty();
    }
    if (Identita::jeOstra()) {
        return false;
    }
    // QHostAddress parses literal IP addresses only, so the name "localhost" gives a null address
    // and is refused.
    return schema == QLatin1String("http") && QHostAddress(adresa.host()).isLoopback();
}

bool zaneprazdnenaNaDisku() {
    const QDateTime ted = Hodiny::ted();
    for (const Seance& s : Seance::vsechny()) {
        if (s.stav == StavSeance::ceka || s.stav == StavSeance::zpracovava ||
            StarsiInstance::nahravaPrave(s, ted)) {
            return true;
        }
    }
    // Another process's run record: the tray application's own is there for
    // as long as it runs, and would hold back every install it starts.
    const auto beh = Hlidac::nactiBeh();
    return beh && !beh->cisteUkonceni && beh->pid != static_cast<qint32>(::getpid()) &&
           Hlidac::behZije(*beh);
}

bool zaneprazdnena() {
    // An override that has passed, or is reached exactly now, means free whatever the disk says.
    if (const auto test = testZaneprazdnenaDo()) {
        return Hodiny::ted() < *test;
    }
    return zaneprazdnenaNaDisku();
}

void nastavTestZaneprazdnenaDo(const std::optional<QDateTime>& cas) {
    const QMutexLocker z(&test().zamek);
    test().do_ = cas;
}

std::optional<QDateTime> testZaneprazdnenaDo() {
    const QMutexLocker z(&test().zamek);
    return test().do_;
}

}  // namespace kvelo::Aktualizace
