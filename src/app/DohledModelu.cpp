/*
 * Turns signals from the model manager, the processing reports and the published state into three
 * effects: requeued recordings, a published problem with one announcement, and a download paused
 * during recording. zapoj() makes the connections, so nothing is observed before it runs, and a
 * second call would connect the lambdas twice. Most signals lead to zkontrolujProblemModelu(),
 * which derives the problem afresh from current state. Two things are remembered between signals:
 * whether the pause was made here, and which error was announced last.
 */
#include "app/DohledModelu.h"

#include "app/OknaAplikace.h"
#include "app/ZpravyVrstev.h"
#include "app/ZverejnenyStav.h"
#include "core/Log.h"
#include "core/MistoNabidky.h"
#include "models/ModelWhisper.h"
#include "models/SpravceModelu.h"

namespace kvelo {

QString DohledModelu::textProblemu(bool bezListy) {
    return QStringLiteral("Přepisy čekají: model pro přepis se nepodařilo stáhnout. ") +
           MistoNabidky::otevriKvelo(bezListy) + QStringLiteral(" a\u00A0klikni na „Pokračovat“.");
}
const QString DohledModelu::titulekOznameni = QStringLiteral("Přepisy čekají na model");

DohledModelu::DohledModelu(SpravceModelu& modely, ZverejnenyStav& stav, ZpravyVrstev& zpravy,
                           Okoli okoli, QObject* rodic)
    : QObject(rodic), modely_(modely), stav_(stav), zpravy_(zpravy), okoli_(std::move(okoli)) {}

void DohledModelu::zapoj() {
    // A recording waits for a model: a file may have gone missing.
    connect(&zpravy_, &ZpravyVrstev::zpracovaniCekaNaModel, this, [this] {
        // A successful recovery puts the waiting recordings back in the queue at once; the problem
        // is derived again either way.
        if (modely_.obnovPoZtrate()) {
            okoli_.zaradCekajiciNaModel();
        }
        zkontrolujProblemModelu();
    });
    connect(&modely_, &SpravceModelu::vsePripravenoZmeneno, this, [this](bool vse) {
        if (vse) {
            okoli_.zaradCekajiciNaModel();
        }
    });
    connect(&modely_, &SpravceModelu::stavyZmeneny, this, &DohledModelu::zkontrolujProblemModelu);
    connect(&stav_, &ZverejnenyStav::nahravaChanged, this, &DohledModelu::priNahravani);
    // The problem's text says where the menu is.
    connect(&stav_, &ZverejnenyStav::bezListyChanged, this, &DohledModelu::zkontrolujProblemModelu);
    zkontrolujProblemModelu();
}

void DohledModelu::priNahravani(bool nahrava) {
    if (nahrava) {
        // The flag is set only for an unfinished download that is running now. One that was
        // already stopped before the recording therefore stays stopped after it.
        if (modely_.bezi() && !modely_.vsePripraveno()) {
            pozastaveno_ = true;
            log(QStringLiteral(
                "Modely: začalo nahrávání, stahování modelu pozastaveno do jeho konce"));
            modely_.zrus();
        }
        return;
    }
    // The flag is cleared before anything else, so one pause leads to at most one resumption, and
    // none if the models have become ready meanwhile.
    if (pozastaveno_) {
        pozastaveno_ = false;
        if (!modely_.vsePripraveno()) {
            log(QStringLiteral("Modely: nahrávání skončilo, stahování modelu pokračuje"));
            modely_.spust();
        }
    }
}

// A problem exists only when the transcription model has no ready path, the overall phase is an
// error that will not pass by itself, and some recording waits for it. In all other cases the
// problem stays empty and an earlier one is withdrawn.
void DohledModelu::zkontrolujProblemModelu() {
    std::optional<QString> problem;
    const SouhrnModelu souhrn = modely_.souhrn();
    if (modely_.pripravenaCesta(ModelWhisper::prepis())) {
        // Without the voice-activity model the waiting recordings are
        // transcribed all the same.
        if (modely_.stav(ModelWhisper::vad()).druh == StavModelu::Druh::chyba &&
            okoli_.cekaNecoNaModel()) {
            okoli_.zaradCekajiciNaModel();
        }
    } else if (souhrn.faze.druh == SouhrnModelu::Faze::Druh::chyba && souhrn.faze.chyba &&
               !souhrn.faze.chyba->prechodna() && okoli_.cekaNecoNaModel()) {
        problem = textProblemu(stav_.bezListy());
    }
    if (problem != stav_.problemModelu()) {
        stav_.setProblemModelu(problem);
    }
    if (problem) {
        const QString popis = popisFaze(souhrn.faze);
        // The key is the full description, including the needed and free space, so the same error
        // with different numbers is announced again.
        if (popis != ohlasenaChyba_) {
            ohlasenaChyba_ = popis;
            log(QStringLiteral("Modely: trvalá chyba stahování a nahrávky čekají na přepis (") +
                popis + QStringLiteral("), upozorňuji"));
            okoli_.oznam(titulekOznameni, *problem);
        }
        return;
    }
    // The key is dropped only once all models are ready. An error that vanishes during a retry and
    // returns unchanged is thus not announced a second time.
    if (modely_.vsePripraveno()) {
        ohlasenaChyba_.reset();
    }
}

bool DohledModelu::modelSeChysta(const SpravceModelu* modely) {
    return (modely != nullptr && modely->bezi()) || pruvodceOtevreny();
}

QString DohledModelu::popisFaze(const SouhrnModelu::Faze& faze) {
    using Druh = SouhrnModelu::Faze::Druh;
    switch (faze.druh) {
        case Druh::zjistuje:
            return QStringLiteral("zjišťuje");
        case Druh::chybi:
            return QStringLiteral("chybí");
        case Druh::stahuje:
            return QStringLiteral("stahuje");
        case Druh::overuje:
            return QStringLiteral("ověřuje");
        case Druh::pozastaveno:
            return QStringLiteral("pozastaveno");
        case Druh::pripraven:
            return QStringLiteral("připraven");
        case Druh::chyba:
            break;
    }
    if (!faze.chyba) {
        return QStringLiteral("chyba");
    }
    const ChybaModelu& c = *faze.chyba;
    // The error's own text is filled in last, so a percent sign with a digit inside it cannot be
    // mistaken for a placeholder by a later arg().
    return QStringLiteral("chyba %1, kód %2, potřeba %3, volno %4, %5")
        .arg(int(c.druh()))
        .arg(c.kod())
        .arg(c.potreba())
        .arg(c.volno())
        .arg(c.text());
}

}  // namespace kvelo
