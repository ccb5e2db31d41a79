/*
 * Carries out the window's commands by handing the library, the window's state and the
 * application's callbacks to the operations that do the work. The arguments show how far a command
 * reaches: those given stav_ can also touch the selection, the player or the pending deletion, and
 * those given a member of aplikace_ depend on napojNaAplikaci having been called. Where a command
 * returns an optional sentence, an empty one means that it was not refused. The desktop and the
 * dialogs are looked up at each use and never stored.
 */
#include "app/knihovna/KnihovnaModel.h"

#include "app/knihovna/KNAkce.h"
#include "app/knihovna/KNVerze.h"
#include "app/knihovna/Sdileni.h"
#include "platform/plocha/Dialogy.h"
#include "platform/plocha/Plocha.h"

// The window's commands: its operations (KNAkce, KNVerze, Sdileni), the
// desktop and the dialogs reached through its model.
namespace kvelo {

// A QSet has no order of its own, so callers must not expect the result to follow the order in
// which the keys were added.
QList<Prepis> KnihovnaModel::podleKlicu(const QSet<QString>& klice) const {
    return KNAkce::prepisy(knihovna_, klice);
}

bool KnihovnaModel::jeNahravka(const QString& soubor) {
    return KNAkce::jeNahravka(soubor);
}

void KnihovnaModel::importuj(const std::optional<QString>& projekt) {
    KNAkce::importuj(projekt, aplikace_.importuj);
}

void KnihovnaModel::importujSoubory(const QStringList& soubory,
                                    const std::optional<QString>& projekt, Hotovo hotovo) {
    KNAkce::importujSoubory(soubory, projekt, aplikace_.importuj, std::move(hotovo));
}

// Needs both the library and the application's import, because one drop may bring transcript
// files, which are moved within the library, or recordings, which are imported.
bool KnihovnaModel::prijmi(const QStringList& soubory, const QString& projekt) {
    return KNAkce::prijmi(knihovna_, soubory, projekt, aplikace_.importuj);
}

// Unlike the overload for a single transcript, this one has no callback, so a caller learns of a
// failure only through posledniChyba.
void KnihovnaModel::presun(const QSet<QString>& klice, const QString& projekt) {
    KNAkce::presun(knihovna_, klice, projekt);
}

// stav_ goes along because it holds both the player that must let the recording go and the
// deletion that vratPosledniSmazani later takes back.
void KnihovnaModel::smaz(const QSet<QString>& klice, QUndoStack* undo) {
    KNAkce::smaz(knihovna_, stav_, klice, undo);
}

void KnihovnaModel::vratPosledniSmazani(QUndoStack* undo) {
    KNAkce::vratPosledniSmazani(knihovna_, stav_, undo);
}

void KnihovnaModel::kopirujCestu(const QList<Prepis>& prepisy) {
    KNAkce::kopirujCestu(prepisy);
}

void KnihovnaModel::zobrazVeSpravci(const QList<Prepis>& prepisy) {
    KNAkce::zobrazVeSpravci(prepisy);
}

void KnihovnaModel::zobrazVeSpravci(const QString& cesta) {
    Plocha::aktualni().zobrazSoubory({cesta});
}

// Uses the same CistyText::text as the copy command in Sdileni::nabidni, so both put the same text
// on the clipboard for the same list.
void KnihovnaModel::kopirujText(const QList<Prepis>& prepisy) {
    Plocha::aktualni().doSchranky(cistyText(prepisy));
}

void KnihovnaModel::sdilej(const QList<Prepis>& prepisy) {
    Sdileni::nabidni(knihovna_, prepisy);
}

// The library is passed only to publish a failed write as posledniChyba; cancelling the dialog
// leaves it untouched.
void KnihovnaModel::ulozJakoText(const Prepis& prepis) {
    UlozitJakoText::nabidni(knihovna_, prepis);
}

void KnihovnaModel::zobrazProjekt(const QString& nazev) {
    KNAkce::zobrazProjekt(nazev);
}

std::optional<QString> KnihovnaModel::prejmenujProjekt(const QString& stary, const QString& novy) {
    return KNAkce::prejmenujProjekt(knihovna_, stav_, stary, novy);
}

QString KnihovnaModel::zpravaSmazaniProjektu(const Projekt& projekt, int pocet) {
    return KNAkce::zpravaSmazaniProjektu(projekt, pocet);
}

std::optional<QString> KnihovnaModel::smazProjekt(const Projekt& projekt, bool sPrepisy,
                                                  QUndoStack* undo) {
    return KNAkce::smazProjekt(knihovna_, stav_, projekt, sPrepisy, undo);
}

KnihovnaModel::NahravkaPrepisu KnihovnaModel::nahravka(const Prepis& prepis) const {
    return KNAkce::nahravka(prepis);
}

std::optional<QString> KnihovnaModel::prepisZnovu(const Prepis& prepis, bool cele) {
    return KNAkce::prepisZnovu(prepis, cele, aplikace_.prepisZnovu);
}

void KnihovnaModel::rozpoznejZnovu(const Prepis& prepis, std::function<void(bool)> hotovo) {
    KNAkce::rozpoznejZnovu(knihovna_, prepis, aplikace_.rozpoznejZnovu, std::move(hotovo));
}

QString KnihovnaModel::zpravaPrepsani(bool cele) {
    return KNAkce::zpravaPrepsani(cele);
}

void KnihovnaModel::kopirujText(const Prepis& prepis) {
    KNAkce::kopirujText(prepis);
}

// The id is checked against the list as loaded now and is not reserved, so save the copy under it
// before asking for another.
QString KnihovnaModel::idKopie(const Prepis& prepis) const {
    return KNAkce::idKopie(prepis, prepisy());
}

// Looks the versions up by id alone, so files that share an id (duplicitni) get the same list.
QList<VerzePrepisu::Zaznam> KnihovnaModel::verze(const Prepis& prepis) const {
    return VerzePrepisu::seznam(prepis.id);
}

QList<KnihovnaModel::RadekVerze> KnihovnaModel::radkyVerzi(
    const QList<VerzePrepisu::Zaznam>& zaznamy, const QDateTime& ted) {
    return KNVerze::radky(zaznamy, ted);
}

std::optional<VerzePrepisu::Zaznam> KnihovnaModel::vybranaVerze(
    const QList<VerzePrepisu::Zaznam>& zaznamy, const std::optional<QString>& vybrana) {
    return KNVerze::zaznam(zaznamy, vybrana);
}

// `prepis` is needed beside the records because the row of the current text has no record of its
// own.
std::optional<Prepis> KnihovnaModel::nahledVerze(const Prepis& prepis,
                                                 const QList<VerzePrepisu::Zaznam>& zaznamy,
                                                 const std::optional<QString>& vybrana) const {
    return KNVerze::nahled(prepis, zaznamy, vybrana);
}

std::optional<QString> KnihovnaModel::obnovVerzi(const Prepis& prepis,
                                                 const VerzePrepisu::Zaznam& verze) {
    return KNVerze::obnov(knihovna_, prepis, verze);
}

std::optional<QString> KnihovnaModel::zahodNepovedenou(const Seance& seance,
                                                       const std::optional<QString>& bezici) {
    return knZahoditNepovedenou(seance, bezici);
}

// Asks for the current dialogs each time, so substitutes installed after the model was made take
// effect. Do not keep the reference for later.
Dialogy& KnihovnaModel::dialogy() const {
    return Dialogy::aktualni();
}

}  // namespace kvelo
