#pragma once

#include "core/ChyboveHlasky.h"
#include "core/RezimDetekce.h"
#include "recorder/Pripravenost.h"
#include "store/Seance.h"

#include <QList>
#include <QString>

#include <optional>

// The popover's decisions that need no widget: how many recent transcripts
// fit, the record button's second line, the processing list and which
// notice card shows.
namespace kvelo::PopoverVyber {

// What the recent-list budget reads of the popover's state.
struct VstupRozpoctu {
    bool nahrava = false;
    bool upozorneni = false;    // a general notice or a missing permission
    bool nepripraveno = false;  // a readiness problem
    bool dotaz = false;         // a question to a running recording
    bool aktualizace = false;   // the production build offers updates
    bool radekModelu = false;   // the speech-model row shows
    QList<StavSeance> zpracovani;
};

// How many recent transcripts to list: 2 to 6, whatever else shows.
int pocetPoslednich(const VstupRozpoctu& vstup);

// The record button's second line for the detection mode; the countdown
// names at least 3 seconds. Without a sound server nothing is offered or
// recorded, whatever the mode: the line says why.
QString podtitulNahrat(RezimDetekce rezim, int odpocetSekund, bool serverNebezi = false);

// The processing section's list: the queue's entries, then the failed ones
// read from disk that the queue does not hold.
QList<Seance> zpracovani(const QList<Seance>& zpracovavane, const QList<Seance>& chybne);

// The failed recordings of the seven days before `ted`, in the order given.
QList<Seance> chybneZaTyden(const QList<Seance>& vsechny, const QDateTime& ted);

// One notice card.
struct Karta {
    enum class Druh { obecne, povoleni, nepripraveno };
    Druh druh = Druh::obecne;
    QString text;
    bool zavazne = false;
    // The card's own action: its title (the view knows what it does).
    std::optional<QString> nazevAkce;
    // Details of a start failure: retry and report instead of an action.
    std::optional<QString> podrobnosti;
    // For the not-ready card: the settings opener of its problem.
    std::optional<Pripravenost::Nastaveni> nastaveni;
    // For a card with neither: the desktop settings address where the user
    // fixes what its text names, when it names such a thing.
    std::optional<QString> panel;

    // Only the general notice can be hidden: it is the one field hiding
    // clears. (It never has an action of its own and is never serious.)
    bool lzeSkryt() const { return druh == Druh::obecne; }
    bool operator==(const Karta&) const = default;
};

inline const QString povolit = QStringLiteral("Povolit…");

// The one card to show, first rule first: the general notice, the missing
// permission, the readiness problem while not recording. `nastaveni` is the
// settings opener of the readiness problem on this computer.
std::optional<Karta> vyberKartu(const std::optional<QString>& upozorneni,
                                const std::optional<QString>& chybiPovoleni,
                                const std::optional<LidskaChyba>& chybaStartu,
                                const std::optional<Pripravenost::Problem>& nepripraveno,
                                bool nahrava,
                                const std::optional<Pripravenost::Nastaveni>& nastaveni);

}  // namespace kvelo::PopoverVyber
