#pragma once

#include "core/Hodiny.h"
#include "store/Prepis.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Earlier versions of transcript files, kept in the support folder's
// "verze" folder, one folder per transcript id. Just before a transcript file
// is overwritten or moved to the Trash, its bytes are copied there under a
// name made of the time and the reason. Versions older than 30 days go at the
// clean-up, and a transcript never keeps more than 60.
//
// Storing and cleaning are serialised by one lock of the process; two
// processes saving one transcript at the same moment may each store a
// version, which costs nothing but a duplicate.
namespace kvelo::VerzePrepisu {

constexpr int dni = 30;
constexpr int maxNaPrepis = 60;

enum class Duvod { nazev, projekt, text, mluvci, zpracovani, smazani, obnova, jine };

// The raw value written into file names.
QString surovaHodnota(Duvod duvod);
std::optional<Duvod> duvodZHodnoty(const QString& hodnota);
// The label shown to users: "před přejmenováním"…
QString popis(Duvod duvod);
const QList<Duvod>& vsechny();

struct Zaznam {
    QString url;  // the version file
    QDateTime datum;
    Duvod duvod = Duvod::jine;

    // The file name.
    QString id() const;

    friend bool operator==(const Zaznam&, const Zaznam&) = default;
};

QString koren();
QString slozka(const QString& id);

// Why the transcript on disk is about to be replaced by the new one.
Duvod duvod(const Prepis& stary, const Prepis& novy);

// Copies the file `soubor` as a version of transcript `id`, unless the new
// text equals it or the newest version already holds it. Never fails its
// caller: nothing is the answer whenever no version was stored.
std::optional<QString> uschovej(const QString& id, const QString& soubor,
                                const std::optional<QString>& novyText, Duvod duvod,
                                const QDateTime& ted = Hodiny::ted());

// The versions of a transcript, newest first.
QList<Zaznam> seznam(const QString& id);

// The version as a transcript at the place `url` of the current file.
std::optional<Prepis> nacti(const Zaznam& verze, const QString& url);

// The project written in a file's front matter, read simply.
std::optional<QString> projekt(const QString& textSouboru);

// Saves the version as the transcript's current text through the store.
// Throws SkladChyba.
Prepis obnov(const Zaznam& verze, const QString& id);

// Removes versions older than 30 days; the number removed.
int uklid(const QDateTime& ted = Hodiny::ted());

size_t qHash(const Zaznam& zaznam, size_t seed = 0);

}  // namespace kvelo::VerzePrepisu
