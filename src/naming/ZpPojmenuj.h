#pragma once

#include "naming/VysledekPojmenovani.h"
#include "store/Odstavec.h"
#include "store/Projekt.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Naming a new transcript in the pipeline: the projects and the text offered
// to naming, the rule that keeps a confidential transcript on this computer,
// the provider call, and the local fallbacks used whenever no provider names
// the transcript. Processing and deferred naming queues only.
namespace kvelo {

// The reasons the confidentiality rule gives.
inline const QString zpDuvodDuverny = QStringLiteral("přepis patří do důvěrného projektu");

// The projects of projekty.json (without Nezařazeno), then the folders of the
// transcripts folder that have no entry, in listing order.
QList<Projekt> zpSeznamProjektu();

// One line per paragraph ("speaker: text"), cut to its beginning and end when
// longer than 7,700 characters.
QString zpTextProClauda(const QList<Odstavec>& odstavce);

// The meeting name counted twice in front of the text, for key-word matching.
QString zpTextSNazvemSchuzky(const QString& text, const std::optional<QString>& nazevSchuzky);

// Why the text must stay on this computer, or nothing when it may go.
std::optional<QString> zpDuvernyProCloud(const QString& text, const QList<Projekt>& projekty,
                                         const std::optional<QString>& projektPrepisu);

// Whether the text mentions a project by its name or its key words.
bool zpZminujeProjekt(const QString& text, const QList<Projekt>& projekty);

struct ZpPojmenovaniVstup {
    QString text;             // the naming text
    QList<Projekt> projekty;  // every project for naming
    std::optional<QString> aplikace;
    std::optional<QString> nazevSchuzky;
    QString zdroj;
    QDateTime datum;
    double delka = 0;
    std::optional<QString> jazyk;  // the transcription language
    std::optional<QString> projektPrepisu;
};

// Asks the current provider, unless the transcript is confidential or its
// confidentiality cannot be checked.
VysledekPojmenovani zpPojmenuj(const ZpPojmenovaniVstup& vstup);

// The project that the key words point to clearly enough, or nothing.
std::optional<QString> zpProjektPodleKlicovychSlov(const QString& text,
                                                   const QList<Projekt>& projekty);

// A title from the meeting name, the service, the application or the time
// ("H:mm", with `sekundy` "H:mm:ss").
QString zpNahradniNazev(const QDateTime& datum, const std::optional<QString>& aplikace,
                        const std::optional<QString>& sluzba,
                        const std::optional<QString>& nazevSchuzky, bool sekundy = false);

// Whether the recordings folder holds another recording than `id` that
// began in the same minute as `zacatek`: their titles made of the time would
// be the same unless they tell the seconds.
bool zpJinaNahravkaTeMinuty(const QString& id, const QDateTime& zacatek);

}  // namespace kvelo
