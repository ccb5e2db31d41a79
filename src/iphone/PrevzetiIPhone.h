#pragma once

#include "core/Hak.h"
#include "store/Prepis.h"
#include "store/ZrcadloIPhone.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Taking over the transcripts that the phone app leaves as Markdown files in
// the "iPhone" folder under "Documents" of the application's sync container.
// New ones are copied once into the library's project "iPhone"; a copy nobody
// touched here follows later changes on the phone, its earlier text kept as a
// version; what the user edited, moved or deleted here is never overwritten
// or brought back. Audio never crosses.
//
// Linux has no such container unless a test build names one: a production
// build finds none, and the takeover stays dormant.
//
// Everything runs on the caller's thread; the only shared state is the cache
// of files already read, under a lock of its own. Writes into the library
// happen under the store's transcript lock (Sklad::Drzeni), so a save of the
// same transcript from the library window cannot fall between comparing a
// copy and overwriting it.
namespace kvelo::PrevzetiIPhone {

// One transcript of the phone's folder.
struct Soubor {
    QString url;
    QString id;
    QString nazev;
    double zmena = 0;      // modification time, seconds since 1970 with fraction
    QString otisk;         // SHA-256 of the file's bytes, 64 lowercase hex digits
    bool zIPhonu = false;  // made on the phone (front matter "zdroj: iphone")

    std::optional<QByteArray> nacti(QString* chyba = nullptr) const;

    friend bool operator==(const Soubor&, const Soubor&) = default;
};

// The state of the phone's folder after a listing.
struct Stav {
    int ceka = 0;       // not downloaded yet; a download was requested
    int necitelne = 0;  // empty, unreadable, not UTF-8 or not a transcript
    int konflikty = 0;  // flagged as conflicting, or a surplus file of one id

    friend bool operator==(const Stav&, const Stav&) = default;
};

struct Vypis {
    QList<Soubor> soubory;  // one per transcript id, ordered by id
    Stav stav;
};

// What the takeover remembers of one transcript id.
struct Zaznam {
    QString zdroj;                 // fingerprint of the phone's file last seen
    std::optional<QString> kopie;  // fingerprint of the bytes last written here

    friend bool operator==(const Zaznam&, const Zaznam&) = default;
};

using Zaznamy = QHash<QString, Zaznam>;

// The result of one pass.
struct Vysledek {
    QStringList nove;               // ids copied (or, mirrored, newly seen)
    QHash<QString, QString> nazvy;  // the title of each new id
    QStringList aktualizovane;      // ids whose copy followed the phone
    Stav stav;
    int chyby = 0;  // transcripts that could not be written

    bool zmenilo() const { return !nove.isEmpty() || !aktualizovane.isEmpty(); }
    // The title of a new transcript as the phone's file gave it.
    std::optional<QString> nazevNoveho(const QString& id) const {
        const auto it = nazvy.constFind(id);
        return it != nazvy.cend() ? std::optional<QString>(*it) : std::nullopt;
    }

    friend bool operator==(const Vysledek&, const Vysledek&) = default;
};

struct Oznameni {
    QString titulek;
    QString text;
};

// --- The folder ------------------------------------------------------------------

// The phone's folder of the application's container, or nothing without a
// container. The folder need not exist.
std::optional<QString> zdroj();
QString zdroj(const QString& kontejner);

// Whether the phone's folder is the library's own "iPhone" project (the
// library is the container's Documents folder): then nothing is copied.
bool jeVKnihovne(const QString& zdroj, const QString& knihovna);

QString otisk(const QByteArray& bajty);

// A file's bytes, or nothing when it cannot be read; `chyba` then gets the
// reason. Only a regular file of at most Prepis::nejvetsiSoubor bytes is
// read, never through a symbolic link (logged as the store logs a file it
// skips).
std::optional<QByteArray> nactiBajty(const QString& url, QString* chyba = nullptr);

// Whether the sync service flags the file as conflicting. No Linux sync
// tool says so: only the test seam answers yes.
bool maKonflikt(const QString& url);
inline Hak<bool(const QString&)> testKonflikt;

// The transcripts of the phone's folder, one per id, reading only files whose
// size or modification time changed since this process last read them.
Vypis prectiZrcadlo(const QString& zdroj);
// How many files the latest listing read from disk.
int prectenoPosledne();

// Names, sizes, times and placeholder flags of every entry of the folder, for
// telling cheaply whether anything changed; empty for a missing folder.
QString podpis(const QString& zdroj);

// --- The records -----------------------------------------------------------------

// "iphone-prevzate.json" in the support folder: per library, per id.
QString souborZaznamu();
QString klicKnihovny(const QString& knihovna);

// The record set of the library, or nothing when the file has none (a file
// that cannot be read or decoded counts as empty).
std::optional<Zaznamy> nactiZaznamy(const QString& soubor, const QString& knihovna);
// Replaces the library's record set, keeping the other libraries'; compact,
// keys sorted, one atomic write. Failures leave the old file.
void ulozZaznamy(const Zaznamy& zaznamy, const QString& soubor, const QString& knihovna);

// --- The pass ----------------------------------------------------------------------

// One pass: mirrored when the phone's folder is the library's "iPhone"
// project, nothing while the library must not be read yet, copying otherwise.
Vysledek projdi(const QString& zdroj, const QString& knihovna, const QString& zaznamy);
Vysledek projdi(const QString& zdroj);

// The copying pass against the library's current listing `existujici`.
Vysledek zkopiruj(const QString& zdroj, const QString& knihovna, const QString& zaznamy,
                  const QList<Prepis>& existujici);

// The mirrored pass: records what the phone's folder holds and reports what is
// new or changed; writes nothing into the library. Without `knihovna` the
// library is the phone folder's parent.
Vysledek zaznamenej(const QString& zdroj, const QString& zaznamy,
                    const std::optional<QString>& knihovna = std::nullopt);

// Called while the copying pass holds the transcript lock, after it compared
// the id's library copy and before it writes; empty in normal use.
inline Hak<void(const QString& id)> testPredZapisem;

// The notification for newly arrived transcripts; nothing when none arrived.
std::optional<Oznameni> oznameni(
    const Vysledek& vysledek, const std::function<std::optional<QString>(const QString&)>& nazev);

}  // namespace kvelo::PrevzetiIPhone
