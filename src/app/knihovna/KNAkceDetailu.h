#pragma once

#include "app/knihovna/KNAplikace.h"
#include "naming/UrovenPojmenovani.h"
#include "store/Prepis.h"

#include <QString>

#include <functional>
#include <optional>

// The operations of one open transcript's commands in the library window:
// what its recording still allows, transcribing it again, finding its
// project again. Main thread only; failures reach the window's alert through
// Knihovna's posledniChyba.
namespace kvelo {
class Knihovna;
}

namespace kvelo::KNAkce {

// What a transcript's recording folder holds, read when its menu is built.
struct NahravkaPrepisu {
    // The recording's folder exists.
    bool slozka = false;
    // Processing stopped at a point before the recording's end.
    bool nezpracovanyKonec = false;
    // Some of its audio is still there (the old-audio clean-up keeps only
    // meta.json).
    bool audio = false;
};
NahravkaPrepisu nahravka(const Prepis& prepis);

// Queues the recording to be transcribed again (the whole of it with
// `cele`). Nothing when it was queued, else the sentence for the library's
// alert: the folder is gone or its audio was already removed, so there is
// nothing to transcribe and nothing was queued.
std::optional<QString> prepisZnovu(const Prepis& prepis, bool cele,
                                   const std::function<void(const Prepis&, bool)>& zarad);

// Finds the transcript's project (and with cloud naming its title) again on
// a background thread through `rozpoznej`; `hotovo` runs on the main thread
// one turn after the result, with the library reloaded, and true when
// something was saved. A result of nothing puts the sentence of
// nerozpoznano() into the library's alert. Without `rozpoznej` nothing is
// looked for and `hotovo` gets false at once.
void rozpoznejZnovu(Knihovna& knihovna, const Prepis& prepis,
                    const KNAplikace::RozpoznejZnovu& rozpoznej, std::function<void(bool)> hotovo);

// The alert's sentence when recognition found nothing: it depends on
// whether the transcript could go to the cloud and on the naming level.
QString nerozpoznano(bool doCloudu, UrovenPojmenovani uroven);

// The rewrite confirmation's message; with `cele` it mentions the end that
// was never transcribed.
QString zpravaPrepsani(bool cele);

// The plain text of the transcript onto the clipboard.
void kopirujText(const Prepis& prepis);

// An id for a copy of the transcript that none of `prepisy` carries: its
// own id with "-kopie" (and a number from 2), or one of the current time
// where its id takes no suffix.
QString idKopie(const Prepis& prepis, const QList<Prepis>& prepisy);

// The sentences of a transcript's commands and of its editor's questions.
struct TextyDetailu {
    static inline const QString smazatZprava =
        QStringLiteral("Přepis i\u00A0nahrávka se přesunou do Koše.");
    static inline const QString prepsatTitulek = QStringLiteral("Přepsat znovu z\u00A0nahrávky?");
    static inline const QString bezSlozky = QStringLiteral(
        "Nahrávka k\u00A0tomuhle přepisu už není, přepsat ho znovu nejde. Text přepisu zůstal beze "
        "změny.");
    static inline const QString bezAudia = QStringLiteral(
        "Audio k\u00A0tomuhle přepisu už bylo smazané, přepsat ho znovu nejde. Text přepisu zůstal "
        "beze změny.");
    static inline const QString ulozitZmeny = QStringLiteral("Uložit změny?");
    static inline const QString ulozitJakoNovy = QStringLiteral("Uložit jako nový přepis");
    static inline const QString zmizelZprava = QStringLiteral(
        "Soubor přepisu se mezitím smazal nebo přesunul. Úpravu můžeš uložit jako nový přepis; "
        "text v\u00A0editoru zůstane, dokud se nerozhodneš.");
    static inline const QString ponechatOboji = QStringLiteral("Ponechat obojí");
    static inline const QString prepsat = QStringLiteral("Přepsat");
    static inline const QString konfliktZprava = QStringLiteral(
        "Úpravu můžeš uložit jako kopii vedle změněného přepisu, nebo jí změněný přepis přepsat "
        "(jeho text zůstane ve verzích). Text v\u00A0editoru zůstane, dokud se nerozhodneš.");
    static QString smazatTitulek(const QString& nazev);
    static QString neulozeneUpravy(const QString& nazev);
    static QString zmizelTitulek(const QString& nazev);
    static QString konfliktTitulek(const QString& nazev);
    static QString nazevKopie(const QString& nazev);
};

}  // namespace kvelo::KNAkce
