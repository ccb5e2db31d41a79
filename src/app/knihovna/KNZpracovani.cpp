/*
 * Loads the failed recordings in the background and moves one of them to the Trash on request. A
 * load runs in the global thread pool and posts its result to the main thread, where it is applied
 * only if still wanted.
 */
#include "app/knihovna/KNZpracovani.h"

#include "core/Cesty.h"
#include "core/Log.h"
#include "core/PravidlaVlaken.h"
#include "processing/ZpSlozkaSeance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

namespace kvelo {

KNNepovedene::KNNepovedene(Nacteni nacteni, QObject* rodic)
    : QObject(rodic), nacteni_(std::move(nacteni)) {
    if (!nacteni_) {
        // With a loader always set, the worker can call it without a check.
        nacteni_ = [] { return QList<Seance>(); };
    }
}

void KNNepovedene::nacti() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // If load 1 ends after load 2 was asked for, it carries 1 against the member's 2 and is
    // dropped.
    const quint64 generace = ++generace_;
    QPointer<KNNepovedene> ja(this);
    QThreadPool::globalInstance()->start([ja, generace, nacteni = nacteni_] {
        QList<Seance> vysledek = nacteni();
        // The call is posted to the application object because this one may be gone by then; the
        // pointer is looked at only inside the posted function, on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [ja, generace, vysledek = std::move(vysledek)] {
                // An older load that ends after a newer one was asked for
                // read the folders before the change that asked for it.
                if (!ja || generace != ja->generace_) {
                    return;
                }
                if (ja->seance_ != vysledek) {
                    ja->seance_ = vysledek;
                    emit ja->seanceChanged();
                }
            },
            Qt::QueuedConnection);
    });
}

std::optional<QString> knZahoditNepovedenou(const Seance& seance,
                                            const std::optional<QString>& bezici) {
    if (seance.stav != StavSeance::chyba || (bezici && *bezici == seance.id)) {
        return std::nullopt;
    }
    const QString predpona = QStringLiteral("Nahrávku se nepodařilo přesunout do Koše: ");
    const QFileInfo slozka(seance.slozka());
    // The move below gets only the id, so the id must name the very folder the record was read
    // for: a record with id A in folder B stops here.
    if (!zpPlatneIdSeance(seance.id) || slozka.fileName() != seance.id ||
        QDir::cleanPath(slozka.absolutePath()) != QDir::cleanPath(Cesty::nahravky())) {
        return predpona + QStringLiteral("záznam nahrávky je poškozený.");
    }
    if (const auto chyba = zpSlozkuDoKose(seance.id)) {
        return predpona + *chyba;
    }
    log(QStringLiteral("Nepovedená nahrávka ") + seance.id +
        QStringLiteral(" zahozena uživatelem (Koš)"));
    return std::nullopt;
}

}  // namespace kvelo
