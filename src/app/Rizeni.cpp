/*
 * Makes control decisions from arguments alone: the status icon, what follows an ended call, the
 * fate of a test recording and the origin of a quit. Each is a chain of tests where the first
 * match wins, so the order of the tests is the priority and moving one changes the result.
 */
#include "app/Rizeni.h"

#include "processing/Zpracovani.h"

#include <algorithm>
#include <array>

namespace kvelo::Rizeni {

StavIkony stavIkony(bool nahrava, bool nabidka, bool upozorneni, const QList<Seance>& zpracovavane,
                    bool problemModelu, bool nepripraveno, bool drobnost) {
    using Druh = StavIkony::Druh;
    if (nahrava) {
        // While recording, processing, offers and model problems wait.
        return StavIkony::nahravani(upozorneni || nepripraveno);
    }
    if (nabidka) {
        return {Druh::nabidka};
    }
    if (nepripraveno) {
        return {Druh::nepripraveno};
    }
    if (upozorneni) {
        return {Druh::upozorneni};
    }
    // Looked at in place: the list can hold a thousand recordings, and the
    // icon is worked out at every change of it.
    bool aktivni = false;
    // The first recording in processing, in list order, supplies the progress; a waiting one makes
    // `aktivni` true but leaves this null.
    const Seance* zpracovavana = nullptr;
    for (const Seance& s : zpracovavane) {
        if ((s.stav == StavSeance::ceka || s.stav == StavSeance::zpracovava) &&
            !Zpracovani::cekaNaModel(s)) {
            aktivni = true;
            if (s.stav == StavSeance::zpracovava && !zpracovavana) {
                zpracovavana = &s;
            }
        }
    }
    // A minor problem gives way to work under way and shows again once nothing is active.
    if (drobnost && !aktivni) {
        return {Druh::upozorneni};
    }
    // Recordings that only wait for a model whose download failed are a
    // problem, not progress.
    if (problemModelu && !zpracovavana) {
        return {Druh::upozorneni};
    }
    // With only waiting recordings there is no progress value, and the icon shows processing
    // without one.
    if (aktivni) {
        return StavIkony::zpracovani(zpracovavana ? zpracovavana->postup : std::nullopt);
    }
    // A failed recording shows only when nothing is active, and goes before those waiting for the
    // model.
    if (std::any_of(zpracovavane.cbegin(), zpracovavane.cend(),
                    [](const Seance& s) { return s.stav == StavSeance::chyba; })) {
        return {Druh::upozorneni};
    }
    if (std::any_of(zpracovavane.cbegin(), zpracovavane.cend(),
                    [](const Seance& s) { return Zpracovani::cekaNaModel(s); })) {
        return {Druh::necinna, false, std::nullopt, true};
    }
    return {};
}

Navazani navazani(const ZjistenyHovor& skoncil, const std::optional<ZjistenyHovor>& aktivni,
                  RezimDetekce rezim, const QStringList& vzdy, const QStringList& nikdy,
                  const QSet<QString>& odmitnuto) {
    // These refusals come before `vzdy`, so an application on both lists is not followed, and
    // neither is any while detection is off.
    if (!aktivni || aktivni->bundleID == skoncil.bundleID || rezim == RezimDetekce::vypnuto ||
        nikdy.contains(aktivni->bundleID) || odmitnuto.contains(aktivni->bundleID)) {
        return Navazani::nic();
    }
    // In the asking mode an application in `vzdy` skips the offer and is recorded.
    if (rezim == RezimDetekce::zeptat && !vzdy.contains(aktivni->bundleID)) {
        return Navazani::nabidnout(*aktivni);
    }
    // A call that follows a recording is recorded at once, without a
    // countdown.
    return Navazani::nahrat(*aktivni);
}

// The asking mode lets the test recording continue only for an application in `vzdy`; otherwise
// the answer is false.
bool zkusebniPokracujeJakoHovor(const ZjistenyHovor& hovor, RezimDetekce rezim,
                                const QStringList& vzdy, const QStringList& nikdy,
                                const QSet<QString>& odmitnuto) {
    if (nikdy.contains(hovor.bundleID) || odmitnuto.contains(hovor.bundleID) ||
        rezim == RezimDetekce::vypnuto) {
        return false;
    }
    return vzdy.contains(hovor.bundleID) || rezim == RezimDetekce::automaticky ||
           rezim == RezimDetekce::odpocet;
}

bool ukonceniSystemem(std::optional<std::uint32_t> duvod) {
    // kod() puts the first character in the highest byte, so "logo" becomes 0x6C6F676F; a reason
    // packed in the opposite order would not match.
    static constexpr std::array systemove{kod("logo"), kod("rlgo"), kod("rrst"),
                                          kod("rsdn"), kod("rest"), kod("shut")};
    // No reason means the quit did not come from the system, and the test also guards the
    // dereference.
    return duvod && std::find(systemove.begin(), systemove.end(), *duvod) != systemove.end();
}

}  // namespace kvelo::Rizeni
