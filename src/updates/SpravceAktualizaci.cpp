/*
 * Runs update checks one at a time: the timer or the user's request creates a BehAktualizace,
 * whose end callback leads to dokonceno, where the outcome is acted on. beh_ is the shared state:
 * while it holds a run, both entry points return at once, and dokonceno empties it. A background
 * run may not install and only reports through the hooks in hlaseni_, while a manual run may
 * install, after which the new program is started and the application asked to quit.
 */
#include "updates/SpravceAktualizaci.h"

#include "core/Identita.h"
#include "core/Log.h"
#include "core/MistoNabidky.h"
#include "platform/procesy/ZivotProcesu.h"
#include "updates/Aktualizace.h"
#include "updates/InstalaceAktualizace.h"

namespace kvelo {

namespace {

const QString zaneprazdnenaChyba = QStringLiteral(
    "Kvelo právě nahrává nebo zpracovává. Aktualizace se zkontrolují potom. "
    "(com.kvelo.mac.aktualizace 1)");

// Strips the seven characters of "CHYBA: " so that the log has a single prefix: "CHYBA: x" is
// logged as "Aktualizace: x".
void zaloguj(const QString& radek) {
    log(QStringLiteral("Aktualizace: ") +
        (radek.startsWith(QLatin1String("CHYBA: ")) ? radek.mid(7) : radek));
}

}  // namespace

SpravceAktualizaci::SpravceAktualizaci(Hlaseni hlaseni, QObject* rodic)
    : QObject(rodic), hlaseni_(std::move(hlaseni)) {
    // Single-shot, because the first delay (60 s) differs from the later ones (24 h); the handler
    // rearms the timer itself.
    plan_.setSingleShot(true);
    connect(&plan_, &QTimer::timeout, this, [this] {
        zkontrolujNaPozadi();
        // Rearmed whatever the check did, so one skipped because the application was busy is tried
        // again only after the full interval.
        plan_.start(intervalMs);
    });
}

void SpravceAktualizaci::spust() {
    QString radek = QStringLiteral("Aktualizace: ") + jmenoAktualizatoru() +
                    QStringLiteral(" běží, appcast ") +
                    Aktualizace::adresaAppcastu().value_or(QStringLiteral("?"));
    if (const QString kanal = Aktualizace::kanal(); !kanal.isEmpty()) {
        radek += QStringLiteral(", kanál ") + kanal;
    }
    log(radek);
    plan_.start(prvniKontrolaMs);
}

std::optional<BehAktualizace::Volby> SpravceAktualizaci::volby(bool instalovat) const {
    const auto adresa = Aktualizace::adresaAppcastu();
    const auto klic = Aktualizace::verejnyKlic();
    const auto bajty = klic ? InstalaceAktualizace::dekodujKlic(*klic) : std::nullopt;
    // The address is tested before it is dereferenced; a missing or undecodable key leaves bajty
    // empty and ends here too.
    if (!adresa || !bajty || !Aktualizace::smiStahnout(QUrl(*adresa))) {
        log(
            QStringLiteral("Aktualizace: appcast nebo veřejný klíč tohoto sestavení nejsou "
                           "platné"));
        return std::nullopt;
    }
    // The last value is the run's time limit in seconds, equal to the default of the headless
    // check.
    return BehAktualizace::Volby{instalovat, *bajty, QUrl(*adresa), 300};
}

void SpravceAktualizaci::zkontrolujNaPozadi() {
    if (beh_) {
        return;
    }
    if (Aktualizace::zaneprazdnena()) {
        log(QStringLiteral("Aktualizace: ") + zaneprazdnenaChyba);
        return;
    }
    const auto v = volby(false);
    if (!v) {
        return;
    }
    // A scheduled check speaks only of failures; what it finds waits for
    // the user.
    beh_ = std::make_unique<BehAktualizace>(
        *v,
        [](const QString& radek) {
            if (radek.startsWith(QLatin1String("CHYBA: "))) {
                zaloguj(radek);
            }
        },
        [this](int kod) { dokonceno(kod, false); });
    // Started only once beh_ owns the run, because dokonceno takes it from there and would
    // dereference null if the run ended earlier.
    beh_->spust();
}

void SpravceAktualizaci::zkontrolujRucne() {
    if (beh_) {
        return;
    }
    // Comes before volby, so a waiting offer is withdrawn even when the configuration then stops
    // the check.
    vyrizena();
    const auto v = volby(true);
    if (!v) {
        return;
    }
    beh_ = std::make_unique<BehAktualizace>(*v, zaloguj, [this](int kod) { dokonceno(kod, true); });
    beh_->spust();
}

void SpravceAktualizaci::dokonceno(int kod, bool rucne) {
    // The run ends inside its own call; it is destroyed once that returned.
    std::unique_ptr<BehAktualizace> beh = std::move(beh_);
    // Both results are copied out while this function still owns the run, since they are needed
    // after it is handed over for deletion.
    const auto nalezena = beh->nalezena();
    const QString nainstalovano = beh->nainstalovano();
    // Ownership is released so that the unique_ptr does not delete the run on return; the event
    // loop does it later. With beh_ already empty, a hook called below may start another check.
    beh.release()->deleteLater();
    if (rucne) {
        vyrizena();
    }
    if (kod != 0 || !nalezena) {
        return;
    }
    if (!rucne) {
        const QString& verze = nalezena->zobrazenaVerze;
        log(QStringLiteral("Aktualizace: je k dispozici verze ") + verze +
            QStringLiteral(", čeká v nabídce na kliknutí"));
        if (hlaseni_.nalezena) {
            hlaseni_.nalezena(verze);
        }
        // Busy is tested again because recording may have begun during the run. Only the
        // notification is dropped then; the nalezena hook has already been called.
        if (hlaseni_.oznam && !Aktualizace::zaneprazdnena()) {
            hlaseni_.oznam(QStringLiteral("Je k\u00A0dispozici Kvelo ") + verze,
                           MistoNabidky::otevriKvelo(hlaseni_.bezListy && hlaseni_.bezListy()) +
                               QStringLiteral(" a\u00A0zvol „Nainstalovat aktualizaci“."));
        }
        return;
    }
    if (nainstalovano.isEmpty()) {
        return;
    }
    log(QStringLiteral("Aktualizace: instaluji novou verzi a spouštím Kvelo znovu"));
    // The new program starts before this one is asked to quit, so a failed start leaves the user
    // with the running application.
    const auto spusteno =
        ZivotProcesu::spustOdpojene(nainstalovano + QStringLiteral("/bin/kvelo"), {});
    if (const auto* chyba = std::get_if<QString>(&spusteno)) {
        log(QStringLiteral("Aktualizace: novou verzi nejde spustit: ") + *chyba);
        return;
    }
    if (hlaseni_.ukoncit) {
        hlaseni_.ukoncit();
    }
}

void SpravceAktualizaci::vyrizena() {
    if (hlaseni_.vyrizena) {
        hlaseni_.vyrizena();
    }
}

namespace Aktualizace {

SpravceAktualizaci* spust(SpravceAktualizaci::Hlaseni hlaseni) {
    // Created at most once and never deleted here; a later call returns the same manager and its
    // hooks are ignored.
    static SpravceAktualizaci* spravce = nullptr;
    if (!Identita::ostryProvoz()) {
        return nullptr;
    }
    if (!kDispozici()) {
        log(QStringLiteral("Aktualizace: v tomhle sestavení nejsou nastavené (chybí ") +
            klicAdresy() + QStringLiteral(" nebo ") + klicKlice() + QLatin1Char(')'));
        return nullptr;
    }
    if (!spravce) {
        spravce = new SpravceAktualizaci(std::move(hlaseni));
        spravce->spust();
    }
    return spravce;
}

}  // namespace Aktualizace
}  // namespace kvelo
