#pragma once

#include "core/ChyboveHlasky.h"
#include "core/Hodiny.h"
#include "core/SouborZvenku.h"
#include "store/Stopa.h"
#include "store/Uctenka.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace kvelo {

// One audio segment file of a recording.
struct Segment {
    Stopa stopa = Stopa::mic;
    QString soubor;     // file name inside the recording's folder
    double offset = 0;  // seconds from the recording's start

    bool operator==(const Segment&) const = default;
};

enum class StavSeance {
    nahrava,     // capture is running
    ceka,        // recorded, waiting to be processed
    zpracovava,  // being processed
    hotovo,      // processed, transcript saved
    chyba,       // processing failed
};

QString textStavu(StavSeance stav);
// Any other text is no state; the record that holds it cannot be read.
std::optional<StavSeance> stavZTextu(const QString& text);

// The recording's folder could not be created.
class SeanceChyba : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One recording, from the start of capture until its transcript is saved or
// processing failed, stored as meta.json in its own folder under
// Cesty::nahravky(). The file is the only shared state: every change is made
// on a copy and written with uloz(); there is no lock and no cache.
struct Seance {
    QString id;  // identifier and folder name
    QDateTime zacatek;
    std::optional<QDateTime> konec;  // absent while recording
    QString zdroj;                   // "mac" for own recordings, else the importer's word
    std::optional<QString> aplikace;
    std::optional<QString> bundleID;
    QList<Segment> segmenty;
    StavSeance stav = StavSeance::nahrava;
    std::optional<QString> chyba;  // technical text of the failure
    std::optional<double> postup;  // progress from 0 to 1
    std::optional<QString> krok;   // processing step now running, for display
    std::optional<QString> prepisCesta;
    std::optional<QString> vynutitProjekt;
    std::optional<double> zpracovatDo;  // seconds after which audio is not processed
    std::optional<Uctenka> uctenka;
    std::optional<bool> zkusebni;  // the onboarding wizard's test recording
    std::optional<QString> sluzba;
    std::optional<QString> nazevSchuzky;
    std::optional<QString> jazyk;
    std::optional<QString> chybaDruh;  // a text of ChyboveHlasky::Druh

    bool operator==(const Seance&) const = default;

    QString slozka() const;
    QString metaURL() const;
    // Seconds from the start to the end, or to `ted` while still recording;
    // negative when the clock went back.
    double delka(const QDateTime& ted = Hodiny::tedUtc()) const;
    // The length that is processed: delka, cut at zpracovatDo, never negative.
    double delkaObsahu(const QDateTime& ted = Hodiny::tedUtc()) const;

    // Takes the first free identifier for `zacatek` ("yyyyMMdd-HHmmss" in
    // local time, then "-2", "-3", …) and creates its folder; meta.json is
    // written by the caller's first uloz(). Throws SeanceChyba.
    static Seance nova(const QString& zdroj, const std::optional<QString>& aplikace,
                       const std::optional<QString>& bundleID, const QDateTime& zacatek);

    // Writes meta.json atomically, creating the recording's folder in the
    // recordings folder when it is missing. A failure is logged and the old
    // file stays; an identifier that is not one folder name (a separator,
    // "." or "..") writes nothing.
    void uloz() const;

    // The record of that identifier; absent when its meta.json is missing or
    // not a valid record, the identifier is not one folder name, or the
    // record's own id is not that identifier.
    static std::optional<Seance> nacti(const QString& id);

    // The bytes that uloz() writes as meta.json.
    QByteArray json() const;

    // The largest meta.json read: a record lists its segments and receipt
    // in a few kilobytes, so a far larger file is not one.
    static constexpr qint64 nejvetsiMeta = 16 << 20;

    // The bytes of the meta.json in the recording folder `slozka`, read as
    // every file from outside is: only a regular file of at most
    // nejvetsiMeta bytes, so that a pipe put there never blocks and a link
    // to a device is never read to an end it may not have. `kdo` names the
    // reader in the line that logs a refused file.
    static SouborZvenku::Vysledek ctiMeta(const QString& slozka, const QString& kdo);

    // The record that the bytes of a meta.json hold, wherever they were
    // read; absent when they are not a valid record.
    static std::optional<Seance> zBajtu(const QByteArray& bajty);

    // Why the record of `id` cannot be read although its meta.json exists:
    // the reader's message (which names the damaged key), the file's open
    // error, or an id that is not its folder's. Nothing when there is no
    // meta.json or when it reads.
    static std::optional<QString> procNejdeNacist(const QString& id);

    // Every readable record whose id is its folder's name, latest start
    // first; the others are skipped.
    static QList<Seance> vsechny();
};

}  // namespace kvelo

namespace kvelo::ChyboveHlasky {

// The message for a recording whose processing failed.
inline LidskaChyba prepis(const Seance& seance) {
    return prepis(seance.chybaDruh, seance.chyba);
}

}  // namespace kvelo::ChyboveHlasky
