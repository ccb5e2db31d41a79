/*
 * Turns a summary of the model download into what the panel shows: a title, a description, a
 * progress line and a row of buttons. Each of the four functions switches on the summary's phase
 * by itself and keeps no state, so their answers fit together when they are given the same
 * summary. In the error phase the title and description come from the error, and the buttons
 * depend on its kind. A button carries an action for the caller to run; nothing is started here.
 */
#include "app/modely/TextyStahovani.h"

#include "core/Format.h"
#include "core/Lokalizace.h"
#include "models/FormatModelu.h"

namespace kvelo::TextyStahovani {
namespace {

using F = SouhrnModelu::Faze::Druh;
using E = ChybaModelu::Druh;

QString stahnout() {
    return lokalizuj("whisper.ui.tlacitko.stahnout", "Stáhnout");
}
QString pozastavit() {
    return lokalizuj("whisper.ui.tlacitko.pozastavit", "Pozastavit");
}
QString pokracovat() {
    return lokalizuj("whisper.ui.tlacitko.pokracovat", "Pokračovat");
}
QString zahodit() {
    return lokalizuj("whisper.ui.tlacitko.zahodit", "Zahodit");
}
QString stahnoutZnovu() {
    return lokalizuj("whisper.ui.tlacitko.stahnoutZnovu", "Stáhnout znovu");
}
QString zkusitZnovu() {
    return lokalizuj("whisper.ui.tlacitko.zkusitZnovu", "Zkusit znovu");
}
QString uloziste() {
    return lokalizuj("whisper.ui.tlacitko.uloziste", "Spravovat úložiště…");
}
QString web() {
    return lokalizuj("whisper.ui.tlacitko.web", "Otevřít " + ChybaModelu::web());
}

}  // namespace

QString titulek(const SouhrnModelu& souhrn) {
    // The switch has no default, so a compiler that warns about unhandled enumerators points here
    // when a phase is added. The return after it serves a value outside the enumeration.
    switch (souhrn.faze.druh) {
        case F::zjistuje:
            return lokalizuj("whisper.ui.zjistuje.titulek", "Model pro přepis");
        case F::chybi:
            return lokalizuj("whisper.ui.chybi.titulek", "Stáhnout model pro přepis");
        case F::stahuje:
            return lokalizuj("whisper.ui.stahuje.titulek", "Stahuje se model pro přepis");
        case F::overuje:
            return lokalizuj("whisper.ui.overuje.titulek", "Ověřuje se model pro přepis");
        case F::pozastaveno:
            return lokalizuj("whisper.ui.pozastaveno.titulek", "Stahování je pozastavené");
        case F::pripraven:
            return lokalizuj("whisper.ui.pripraven.titulek", "Model pro přepis je připravený");
        case F::chyba:
            // The error phase may come without an error object; the title is then empty instead of
            // reading through nothing.
            return souhrn.faze.chyba ? souhrn.faze.chyba->titulek() : QString();
    }
    return {};
}

QString popis(const SouhrnModelu& souhrn) {
    switch (souhrn.faze.druh) {
        case F::zjistuje:
            return lokalizuj("whisper.ui.zjistuje.popis",
                             "Kontroluje se, jestli je model stažený.");
        case F::chybi:
            return lokalizuj(
                "whisper.ui.chybi.popis",
                "Přepis schůzek běží přímo v\u00A0tomhle počítači, bez internetu. Model se "
                "stahuje jen jednou (" +
                    Format::velikost(souhrn.celkem) + ").");
        case F::stahuje:
            return lokalizuj(
                "whisper.ui.stahuje.popis",
                "Kvelo můžeš mezitím používat. Nahrávky se přepíšou, jakmile bude model "
                "stažený.");
        case F::overuje:
            return lokalizuj(
                "whisper.ui.overuje.popis",
                "Kontrola, že se soubor stáhl celý a\u00A0bez chyby. Trvá pár sekund.");
        case F::pozastaveno:
            return lokalizuj("whisper.ui.pozastaveno.popis",
                             "Po kliknutí na „Pokračovat“ se naváže tam, kde stahování skončilo. "
                             "Nahrávky počkají na přepis.");
        case F::pripraven:
            return lokalizuj("whisper.ui.pripraven.popis",
                             "Přepis schůzek běží přímo v\u00A0tomhle počítači, bez internetu.");
        case F::chyba:
            return souhrn.faze.chyba ? souhrn.faze.chyba->napoveda() : QString();
    }
    return {};
}

std::optional<Prubeh> prubeh(const SouhrnModelu& souhrn) {
    // Built before the phase is known because downloading, verifying, paused and failed summaries
    // share it; the other phases drop it.
    const QString vlevo =
        lokalizuj("whisper.ui.prubeh.zKolika",
                  Format::velikost(souhrn.stazeno) + " z\u00A0" + Format::velikost(souhrn.celkem));
    switch (souhrn.faze.druh) {
        case F::stahuje: {
            std::optional<QString> vpravo;
            // The remaining time is optional. Without an estimate the line still shows the
            // received amount, and its right side stays empty.
            if (const auto zbyva = souhrn.zbyva()) {
                vpravo =
                    lokalizuj("whisper.ui.prubeh.zbyva", "Zbývá asi " + FormatModelu::cas(*zbyva));
            }
            return Prubeh{vlevo, vpravo};
        }
        case F::overuje:
        case F::pozastaveno:
            return Prubeh{vlevo, std::nullopt};
        case F::chyba:
            // A failure keeps the progress line when something has arrived, say 200 MB of 575 MB.
            // With 0 received there is no line, as before a download.
            return souhrn.stazeno > 0 ? std::optional<Prubeh>(Prubeh{vlevo, std::nullopt})
                                      : std::nullopt;
        case F::zjistuje:
        case F::chybi:
        case F::pripraven:
            return std::nullopt;
    }
    return std::nullopt;
}

QList<Tlacitko> tlacitka(const SouhrnModelu& souhrn) {
    using A = AkceModelu;
    switch (souhrn.faze.druh) {
        case F::zjistuje:
        case F::overuje:
        case F::pripraven:
            return {};
        case F::chybi:
            return {{stahnout(), A::stahnout, true}};
        case F::stahuje:
            return {{pozastavit(), A::pozastavit, false}};
        case F::pozastaveno:
            // Order matters to the reader: the discarding button comes first and is not the main
            // one, the resuming one is.
            return {{zahodit(), A::zahodit, false}, {pokracovat(), A::pokracovat, true}};
        case F::chyba:
            // Leaves the phase switch; the buttons of a failure are chosen below by the kind of
            // error.
            break;
    }
    if (!souhrn.faze.chyba) {
        return {};
    }
    // The check above makes this dereference valid, and the reference lasts as long as the
    // caller's summary.
    const ChybaModelu& chyba = *souhrn.faze.chyba;
    switch (chyba.druh()) {
        case E::maloMista:
            // Resuming cannot succeed until space is freed, so the storage button stands beside
            // it.
            return {{uloziste(), A::otevritUloziste, false}, {pokracovat(), A::pokracovat, true}};
        case E::server:
            // HTTP 404 and 410 say the file is not at that address, so trying again would not help
            // and the web page is offered. Another code, such as 503, may pass and gets the resume
            // button.
            if (chyba.kod() == 404 || chyba.kod() == 410) {
                return {{web(), A::otevritWeb, true}};
            }
            return {{pokracovat(), A::pokracovat, true}};
        case E::necekanaOdpoved:
        case E::bezPripojeni:
        case E::spojeniPreruseno:
        case E::casovyLimit:
            return {{pokracovat(), A::pokracovat, true}};
        case E::zapis:
        case E::neznama:
            // The label says to try again, but the action is the same resume as above, not a fresh
            // download.
            return {{zkusitZnovu(), A::pokracovat, true}};
        case E::poskozeny:
            // Damaged data gets the download action, not resume, matching a label that promises a
            // new download.
            return {{stahnoutZnovu(), A::stahnout, true}};
    }
    return {};
}

}  // namespace kvelo::TextyStahovani
