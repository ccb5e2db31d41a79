#pragma once

#include "app/knihovna/KNAplikace.h"
#include "app/knihovna/KNStav.h"
#include "store/Kos.h"
#include "store/Prepis.h"
#include "store/Projekt.h"
#include "store/Seance.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class QUndoStack;

namespace kvelo {
class Knihovna;
}

// The library window's operations on transcripts, projects and folders. They
// run on the main thread, change the files through the library they are
// given, the window model's (whose work
// runs on its own queue, so each returns at once) and update the window's
// state they are given, the model's. A library failure reaches the user through Knihovna's
// posledniChyba; an operation a form can refuse returns the sentence to show
// there. `hotovo`, where an operation takes it, runs on the main thread once
// the library shows the outcome.
namespace kvelo::KNAkce {

using Hotovo = std::function<void()>;

// The name of the undo entry of a deletion, which the undo bar looks for.
inline const QString nazevSmazani = QStringLiteral("Smazání");

// The transcripts of the selection's keys (Knihovna::klic), in the
// library's order; unknown keys skipped.
QList<Prepis> prepisy(const Knihovna& knihovna, const QSet<QString>& ids);

// Audio or video by its content, or by its name when the content tells
// nothing.
bool jeNahravka(const QString& soubor);

// Asks for recordings and imports them, into the project when one is given.
void importuj(const std::optional<QString>& projekt, KNAplikace::Import import);
// Imports the recordings among the files on a background thread, one after
// another, each through `import` (nothing when it is empty); `hotovo` runs
// on the main thread once they are queued, so that the processing list
// shows the new ones at once. Failures are shown in one alert.
void importujSoubory(const QStringList& soubory, const std::optional<QString>& projekt,
                     KNAplikace::Import import, Hotovo hotovo = {});
// The alert of failed imports: its message and its text.
std::pair<QString, QString> textChybImportu(const QStringList& chyby);

void kopirujCestu(const QList<Prepis>& prepisy);
void zobrazVeSpravci(const QList<Prepis>& prepisy);

// Moves the transcripts that are not in the project yet.
void presun(Knihovna& knihovna, const QSet<QString>& ids, const QString& projekt, Hotovo hotovo = {});
// Moves the library's transcripts among dropped files; true when some file
// belonged to one.
bool presunSoubory(Knihovna& knihovna, const QStringList& soubory, const QString& projekt, Hotovo hotovo = {});
// A drop on a project: recordings are imported into it, transcript files
// moved to it. True when the drop was used.
bool prijmi(Knihovna& knihovna, const QStringList& soubory, const QString& projekt,
            KNAplikace::Import import);

// Moves the transcripts to the Trash, releasing the player first when it
// holds one of them; records the deletion for the undo bar and, with a
// stack, as the undo entry "Smazání" that offers no redo.
void smaz(Knihovna& knihovna, KNStav& stav, const QSet<QString>& ids, QUndoStack* undo,
          Hotovo hotovo = {});
// The undo bar's sentence for the transcripts that went to the Trash.
QString popisSmazani(const QList<Prepis>& smazane);
// Puts a deletion back: first the entries of its confidential projects,
// flag included, then the files.
void vrat(Knihovna& knihovna, KNStav& stav, const KNSmazani& smazani, Hotovo hotovo = {});
// The undo bar's "Vrátit": through the window's undo stack while its next
// undo is the deletion, so that the stack stays true; else the pending
// deletion directly.
void vratPosledniSmazani(Knihovna& knihovna, KNStav& stav, QUndoStack* undo);

// --- Projects and folders

void zobrazKoren();
void zobrazProjekt(const QString& nazev);
// Deletes the folder when it holds nothing but hidden files.
void smazPrazdnou(const QString& slozka);

// Renames the project with its folder and transcripts; the sentence when
// the name is refused (nothing changes then).
std::optional<QString> prejmenujProjekt(Knihovna& knihovna, KNStav& stav, const QString& stary,
                                        const QString& novy, Hotovo hotovo = {});
// Saves the project form: renames first when the name changed, then the
// description, the comma-separated key words and the colour.
std::optional<QString> ulozProjekt(Knihovna& knihovna, KNStav& stav, const QString& puvodni,
                                   const QString& nazev, const QString& popis, const QString& slova,
                                   const QString& barva, Hotovo hotovo = {});
// Creates a project from the new-project form: name, description, the
// comma-separated key words and the colour; the sentence when the name is
// refused (nothing changes then).
std::optional<QString> zalozProjekt(Knihovna& knihovna, const QString& nazev,
                                    const QString& popis, const QString& slova,
                                    const QString& barva);
// Removes the project and files its transcripts under "Nezařazeno". A
// confidential project's transcripts would become visible to AI clients
// there: that is refused with a sentence, and nothing changes.
std::optional<QString> odeberProjekt(Knihovna& knihovna, KNStav& stav, const QString& nazev,
                                     Hotovo hotovo = {});
// The sentence odeberProjekt would refuse the project with now, or nothing;
// for a question that says so before it asks.
std::optional<QString> odebraniOdmitnuto(const Knihovna& knihovna, const QString& nazev);

// The message of the confirmation for deleting a project with `pocet`
// transcripts.
QString zpravaSmazaniProjektu(const Projekt& projekt, int pocet);
// The sidebar's deletion of a project: with its transcripts (to the Trash,
// undoably) or keeping them in "Nezařazeno" (refused for a confidential
// project that has any, see odeberProjekt).
std::optional<QString> smazProjekt(Knihovna& knihovna, KNStav& stav, const Projekt& projekt,
                                   bool sPrepisy, QUndoStack* undo, Hotovo hotovo = {});

// The sentences of this namespace.
namespace Texty {
inline const QString zadejNazev = QStringLiteral("Zadej název projektu.");
inline const QString nezarazenoObsazeno =
    QStringLiteral("Název „Nezařazeno“ patří přepisům bez projektu. Vyber jiný.");
inline const QString projektNeexistuje = QStringLiteral("Projekt už neexistuje.");
QString existuje(const QString& nazev);
inline const QString duvernyDoNezarazenych = QStringLiteral(
    "Projekt je důvěrný: v\u00A0Nezařazeno by jeho přepisy viděla AI. Smaž ho "
    "i\u00A0s\u00A0přepisy, nebo nejdřív zruš označení důvěrný.");
inline const QString duvernySkryty =
    QStringLiteral(" Projekt je důvěrný: AI jeho přepisy neuvidí ani v\u00A0Koši, ani po vrácení.");
}  // namespace Texty

}  // namespace kvelo::KNAkce
