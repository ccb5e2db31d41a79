#pragma once

#include "store/Odstavec.h"
#include "store/Projekt.h"
#include "store/Seance.h"

#include <QList>
#include <QStringList>

#include <optional>

// The sample library of the library and settings renders: six projects,
// eight transcripts spread over the last weeks so that every day group of
// the list is filled, and two recordings of the processing list, one being
// processed and one failed. Written through the store into the folders the
// environment and Cesty name, which the snapshot mode has checked are not
// the user's. Main thread.
namespace kvelo::KNUkazka {

// The sample projects in their order; the fourth is confidential.
const QList<Projekt>& projekty();
// The eleven paragraphs of the first transcript, a telephone negotiation
// about renting a car; the fourth names the deposit.
const QList<Odstavec>& hlavniOdstavce();
// The id of the first transcript, the one the renders open.
inline constexpr char hlavniId[] = "20261118-143000";

// Adds the sample projects that the project list lacks by name (only with
// KVELO_PODPORA set: elsewhere the list is not a test folder's) and marks
// "STUDIO CVIČENÍ" confidential; then writes the eight transcripts afresh,
// dated from Hodiny::ted(), each replacing the one of its id without
// keeping a version. A transcript that cannot be saved is logged and the
// others are still written. Gives the files written, in the samples' order.
QStringList zaloz();

// The title of the sample transcript `id`; none for an id of no sample.
std::optional<QString> nazev(const QString& id);

// The recording being processed and the failed one, timed from now on
// every call; never stored.
Seance zpracovavana();
Seance nepovedena();
// Both, as the library's processing list and the popover show them: one
// set of samples, so that every render tells of the same recordings.
QList<Seance> zpracovavane();

}  // namespace kvelo::KNUkazka
