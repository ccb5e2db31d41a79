/*
 * Keeps the sentence about audio size, the clean-up flag and the shown folder, while the real work
 * goes through the functions in Sluzby. A count or clean-up copies the functions it needs into a
 * pool task, which posts its result back to the main thread, where the setters change the state
 * and signal only real changes. Changing the folder runs synchronously instead: store, apply, then
 * show.
 */
#include "app/nastaveni/ModelUloziste.h"

#include "app/knihovna/KNAkce.h"
#include "app/knihovna/KnihovnaModel.h"
#include "core/Cesty.h"
#include "core/VychoziSlozka.h"
#include "platform/plocha/Plocha.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace kvelo {

ModelUloziste::Sluzby ModelUloziste::skutecne(const ModelNastaveni& model) {
    return {
        [] { return spocitejAudio(Cesty::nahravky()); },
        [uklid = model.uklidAudia()] {
            // A settings model may come without a clean-up function, and calling an empty
            // std::function would throw.
            if (uklid) {
                uklid();
            }
        },
        [knihovna = model.knihovna()] {
            VychoziSlozka::zvolenaUzivatelem();
            Cesty::priprav(true);
            if (knihovna) {
                knihovna->obnov();
            }
        },
        [] { KNAkce::zobrazKoren(); },
        [] { Plocha::aktualni().otevriSlozku(Cesty::nahravky()); },
    };
}

ModelUloziste::ModelUloziste(ModelNastaveni& model, QObject* rodic)
    : ModelUloziste(model, skutecne(model), rodic) {}

// A folder given by the preview values wins over the one in force.
ModelUloziste::ModelUloziste(ModelNastaveni& model, Sluzby sluzby, QObject* rodic)
    : QObject(rodic),
      model_(model),
      sluzby_(std::move(sluzby)),
      slozka_(model.nahled() && model.nahled()->slozka ? *model.nahled()->slozka
                                                       : Cesty::prepisy()) {}

bool ModelUloziste::prebitoProstredim() {
    // A variable set to an empty string counts as not set.
    return !qEnvironmentVariable("KVELO_KNIHOVNA").isEmpty();
}

void ModelUloziste::spocitej() {
    // Preview values without a size sentence fall through to a real count.
    if (model_.nahled() && model_.nahled()->velikostAudia) {
        velikost_ = model_.nahled()->velikostAudia;
        emit velikostChanged();
        return;
    }
    // The task never touches the model itself: it owns a copy of the function and only carries the
    // QPointer along. The pointer is tested in the queued call on the main thread, so a model
    // destroyed during a long count is simply skipped.
    QThreadPool::globalInstance()->start([ziva = QPointer(this), spocitej = sluzby_.spocitej] {
        const VelikostAudia v = spocitej();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [ziva, v] {
                if (ziva) {
                    ziva->nastavVelikost(v);
                }
            },
            Qt::QueuedConnection);
    });
}

void ModelUloziste::smazStareAudio() {
    if (model_.nahled() || uklizi_) {
        return;
    }
    // Set before the task starts, so a second request returns at the check above until the queued
    // result clears the flag.
    nastavUklizi(true);
    QThreadPool::globalInstance()->start(
        [ziva = QPointer(this), uklid = sluzby_.uklid, spocitej = sluzby_.spocitej] {
            // Deleting comes before counting within one task, so the published size already
            // reflects the clean-up.
            uklid();
            const VelikostAudia v = spocitej();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [ziva, v] {
                    if (ziva) {
                        ziva->nastavUklizi(false);
                        ziva->nastavVelikost(v);
                    }
                },
                Qt::QueuedConnection);
        });
}

void ModelUloziste::zmenSlozku(const QString& slozka) {
    if (model_.nahled() || prebitoProstredim()) {
        return;
    }
    // The setting is stored before pouzijSlozku() runs, since that step prepares the folder and
    // reloads the library from it. The signal comes last, when both are done.
    model_.nastaveni().zapis(PolozkyNastaveni::slozkaPrepisu, slozka);
    sluzby_.pouzijSlozku();
    slozka_ = slozka;
    emit slozkaChanged();
}

void ModelUloziste::nastavVelikost(const VelikostAudia& v) {
    const QString popis = popisVelikosti(v.bajty, v.nahravek);
    // Compares the finished sentences, so a difference in bytes that rounding hides emits nothing.
    if (velikost_ != popis) {
        velikost_ = popis;
        emit velikostChanged();
    }
}

void ModelUloziste::nastavUklizi(bool uklizi) {
    if (uklizi_ != uklizi) {
        uklizi_ = uklizi;
        emit ukliziChanged();
    }
}

}  // namespace kvelo
