/*
 * Carries out the wizard's settings steps on the real application: the transcript folder,
 * notifications, reading browser tabs and the first projects. Answers go back through callbacks,
 * some before the method returns and some later, so a caller must be ready for both. Tab reading
 * is the one job moved to a thread of its own, and its result is posted back to the application
 * object's thread. The library is fetched through a function at each use instead of being held.
 */
#include "app/pruvodce/NastaveniPruvodceKvelo.h"

#include "app/OvladacUpozorneni.h"
#include "core/Cesty.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/NastaveniSystemu.h"
#include "core/VychoziSlozka.h"
#include "detection/CteniKaret.h"
#include "permissions/KontrolaPovoleni.h"
#include "store/Knihovna.h"
#include "store/Projekty.h"
#include "wizard/PruvodceText.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace kvelo {

namespace {

// These names go into the log line about tab reading, not to the user.
QString nazevStavu(PruvodceProhlizec::Stav stav) {
    switch (stav) {
        case PruvodceProhlizec::Stav::nezjisteno:
            return QStringLiteral("nezjisteno");
        case PruvodceProhlizec::Stav::povoleno:
            return QStringLiteral("povoleno");
        case PruvodceProhlizec::Stav::zamitnuto:
            return QStringLiteral("zamitnuto");
        case PruvodceProhlizec::Stav::nebezi:
            return QStringLiteral("nebezi");
    }
    return {};
}

}  // namespace

SluzbaNastaveniPruvodceKvelo::SluzbaNastaveniPruvodceKvelo(Nastaveni& nastaveni,
                                                           std::function<Knihovna&()> knihovna,
                                                           VyberSlozky vyberSlozky)
    : nastaveni_(nastaveni), knihovna_(std::move(knihovna)), vyberSlozky_(std::move(vyberSlozky)) {}

std::optional<QString> SluzbaNastaveniPruvodceKvelo::popisSlozky() {
    return VychoziSlozka::popis(Cesty::prepisy());
}

bool SluzbaNastaveniPruvodceKvelo::slozkuJdeZmenit() {
    // The environment fixes the folder; a choice would never take effect.
    return qEnvironmentVariable("KVELO_KNIHOVNA").isEmpty();
}

void SluzbaNastaveniPruvodceKvelo::zmenSlozku(std::function<void(std::optional<QString>)> hotovo) {
    const std::optional<QString> slozka =
        slozkuJdeZmenit() && vyberSlozky_ ? vyberSlozky_() : std::nullopt;
    // A fixed folder, no chooser, a cancelled choice and an empty path all end here: the callback
    // gets nothing and no setting is touched.
    if (!slozka || slozka->isEmpty()) {
        hotovo(std::nullopt);
        return;
    }
    VychoziSlozka::zvolenaUzivatelem();
    // The new path is stored before the folders are prepared and the library refreshed, so that
    // both steps come after the change.
    nastaveni_.zapis(PolozkyNastaveni::slozkaPrepisu, *slozka);
    Cesty::priprav(true);
    knihovna_().obnov();
    log(QStringLiteral("Průvodce: složka přepisů změněna uživatelem"));
    hotovo(VychoziSlozka::popis(*slozka));
}

void SluzbaNastaveniPruvodceKvelo::stavOznameni(
    std::function<void(std::optional<PruvodcePovoleni>)> hotovo) {
    // The state is read inside the callback, after the refresh; read earlier, it would be the
    // value from before. An unknown state is passed on as nothing, whereas pozadejOOznameni turns
    // it into nezjisteno.
    KontrolaPovoleni::obnovOznameni(
        [hotovo = std::move(hotovo)] { hotovo(KontrolaPovoleni::aktualni().oznameni); });
}

void SluzbaNastaveniPruvodceKvelo::pozadejOOznameni(std::function<void(PruvodcePovoleni)> hotovo) {
    // Nobody is asked before a desktop posts a notification: the answer is
    // whether a notification server answers.
    if (!Identita::ostryProvoz()) {
        hotovo(PruvodcePovoleni::nezjisteno);
        return;
    }
    KontrolaPovoleni::obnovOznameni([hotovo = std::move(hotovo)] {
        hotovo(KontrolaPovoleni::aktualni().oznameni.value_or(PruvodcePovoleni::nezjisteno));
    });
}

void SluzbaNastaveniPruvodceKvelo::otevriNastaveniOznameni() {
    OvladacUpozorneni::otevriNastaveni(NastaveniSystemu::oznameni);
}

QList<PruvodceProhlizec> SluzbaNastaveniPruvodceKvelo::prohlizece() {
    // Whether the tabs can be read is only known by reading them, which may
    // take seconds: not on the main thread. Until asked, not determined.
    QList<PruvodceProhlizec> seznam;
    for (const DetekceAplikace& a : CteniKaret::nainstalovane()) {
        seznam.append({a.bundleID, a.nazev, PruvodceProhlizec::Stav::nezjisteno});
    }
    return seznam;
}

void SluzbaNastaveniPruvodceKvelo::povolCteniKaret(
    std::function<void(QList<PruvodceProhlizec>)> hotovo) {
    // The browser list and the production flag are read here on the calling thread and copied into
    // the closure, so the worker does not touch this object, which may be gone before it finishes.
    const QList<PruvodceProhlizec> nainstalovane = prohlizece();
    const bool zeptatSe = Identita::ostryProvoz();
    QPointer<QCoreApplication> app = QCoreApplication::instance();
    QThread* vlakno = QThread::create([nainstalovane, zeptatSe, app, hotovo = std::move(hotovo)] {
        QList<PruvodceProhlizec> seznam;
        QStringList zaznam;
        // Taken by value because the captured list is const; the copy gets its state and joins the
        // result in the original order.
        for (PruvodceProhlizec p : nainstalovane) {
            p.stav = CteniKaret::stav(p.id, zeptatSe);
            zaznam.append(p.nazev + u' ' + nazevStavu(p.stav));
            seznam.append(p);
        }
        log(QStringLiteral("Průvodce: čtení karet: ") + zaznam.join(QStringLiteral(", ")));
        if (app) {
            // Queued on the application object so that hotovo runs in its thread and not in the
            // worker. If the application object is already gone, the result is dropped.
            QMetaObject::invokeMethod(
                app, [hotovo, seznam] { hotovo(seznam); }, Qt::QueuedConnection);
        }
    });
    // The thread object has no parent, so it deletes itself once it has finished.
    QObject::connect(vlakno, &QThread::finished, vlakno, &QObject::deleteLater);
    vlakno->start();
}

void SluzbaNastaveniPruvodceKvelo::otevriNastaveniAutomatizace() {
    // Reading a browser's tabs asks nobody on this desktop: no settings to
    // open.
}

QStringList SluzbaNastaveniPruvodceKvelo::existujiciProjekty() {
    QStringList nazvy;
    for (const Projekt& p : knihovna_().projekty()) {
        nazvy.append(p.nazev);
    }
    return nazvy;
}

std::optional<QString> SluzbaNastaveniPruvodceKvelo::zalozProjekty(const QStringList& nazvy) {
    const QStringList& paleta = Projekty::paleta();
    const qsizetype pocet = knihovna_().projekty().size();
    QList<Projekt> nove;
    for (qsizetype i = 0; i < nazvy.size(); ++i) {
        Projekt p;
        p.nazev = nazvy[i];
        // Colours continue after the existing projects and wrap round: with a palette of 8 and 6
        // projects, three new ones get colours 6, 7 and 0. The palette must not be empty, as its
        // size is the divisor.
        p.barva = paleta[(pocet + i) % paleta.size()];
        nove.append(p);
    }
    // While the library is not being read, the projects are added through Projekty directly, so a
    // failure is known here and returned as text. The library is refreshed only after that
    // succeeds.
    if (VychoziSlozka::knihovnaSeNecte()) {
        try {
            Projekty::dopln(nove);
        } catch (const Projekty::ProjektyChyba& e) {
            // Logged by Projekty; the guide shows why and keeps the names.
            return PruvodceText::projektyNejdeZalozit(QString::fromUtf8(e.what()));
        }
        knihovna_().obnov();
    } else {
        // The library saves the list on its queue and reports a failure
        // with its own errors.
        for (const Projekt& p : nove) {
            knihovna_().pridejProjekt(p);
        }
    }
    log(QStringLiteral("Průvodce: založeno projektů: ") + QString::number(nazvy.size()));
    // No text means nothing to show. On the library's route it does not confirm the save, which
    // happens later on its queue.
    return std::nullopt;
}

}  // namespace kvelo
