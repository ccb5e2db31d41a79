/*
 * Joins the published state, the library and the action functions behind one object for the
 * popover. Reads go straight to the referenced objects without a copy, and changes in transcripts
 * or projects both arrive as knihovnaZmenena. The state, library and settings are held by
 * reference, so they must outlive the model; the actions are its own copy.
 */
#include "app/popover/PopoverModel.h"

#include "app/OvladacUpozorneni.h"
#include "app/ZverejnenyStav.h"
#include "app/knihovna/KnihovnaModel.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "processing/PrioritaPrepisu.h"
#include "recorder/Pripravenost.h"
#include "store/CistyText.h"
#include "store/Knihovna.h"

#include <QProcess>

namespace kvelo {

PopoverModel::PopoverModel(ZverejnenyStav& stav, Knihovna& knihovna, Nastaveni& nastaveni,
                           AkcePopoveru akce, QObject* rodic)
    : QObject(rodic),
      stav_(stav),
      knihovna_(knihovna),
      nastaveni_(nastaveni),
      akce_(std::move(akce)) {
    connect(&knihovna_, &Knihovna::prepisyChanged, this, &PopoverModel::knihovnaZmenena);
    connect(&knihovna_, &Knihovna::projektyChanged, this, &PopoverModel::knihovnaZmenena);
}

const QList<Prepis>& PopoverModel::prepisy() const {
    return knihovna_.prepisy();
}

const QList<Projekt>& PopoverModel::projekty() const {
    return knihovna_.projekty();
}

bool PopoverModel::prepisPozastaven() const {
    return PrioritaPrepisu::pozastaveno();
}

void PopoverModel::priOtevreni() {
    knihovna_.obnovNaPozadiVzdy();
}

void PopoverModel::skrytUpozorneni() {
    stav_.setUpozorneni(std::nullopt);
}

void PopoverModel::zkusitZnovu() {
    // Cleared before the start, so a notice that the new attempt publishes is not wiped out.
    stav_.setUpozorneni(std::nullopt);
    if (akce_.nahrat) {
        akce_.nahrat();
    }
}

void PopoverModel::zaradZnovu(const QString& id) {
    // An action left empty makes the retry do nothing; calling it unchecked would throw.
    if (akce_.zaradZnovu) {
        akce_.zaradZnovu(id);
    }
}

void PopoverModel::otevriNastaveni(const QString& adresa) {
    OvladacUpozorneni::otevriNastaveni(adresa);
}

void PopoverModel::spustNastaveni(const Pripravenost::Nastaveni& nastaveni) {
    // The result tells only whether the program started; how it ends later is not seen here.
    if (!QProcess::startDetached(nastaveni.program, nastaveni.argumenty)) {
        log(QStringLiteral("Nastavení se nepodařilo otevřít: ") + nastaveni.program);
    }
}

QColor PopoverModel::barvaProjektu(const Projekt& projekt) {
    return KnihovnaModel::barvaNeboSeda(projekt.barva);
}

QString PopoverModel::textKeZkopirovani(const Prepis& prepis) {
    return CistyText::text(prepis);
}

}  // namespace kvelo
