#pragma once

#include "store/Seance.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

namespace kvelo {

class ZvukovySystem;

// The problem report: what a developer needs to analyse a problem and
// nothing of the user's content. A package folder holds a summary of the
// installation, the scrubbed log, the technical metadata of the latest
// recordings and the application's recent crash notes, and is zipped beside
// itself. Nothing here sends anything. Every function blocks its caller
// (sound server, log flush, archiver) and keeps no state: interactive
// callers run them away from the GUI thread.
namespace Hlaseni {

// A file of the package could not be created or written; `what()` is the
// file system's reason.
class ChybaHlaseni : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The environment of one report.
struct Udaje {
    QString verze;
    QString build;
    QString balicek;
    // The operating system's name and version, and the kernel's release.
    QString system;
    // The computer's maker and model as the firmware tells them.
    QString modelPocitace;
    QStringList zarizeni;
    QString stavModelu;
    QString prepisovac;
    QString povoleni;
    QString jazykPrepisu;
    QString volnoGB;

    bool operator==(const Udaje&) const = default;

    // Never fails: every value that cannot be read has its fallback text.
    static Udaje aktualni();
};

// One file of the package, its path relative to the package folder.
struct Polozka {
    QString soubor;
    QString popis;
    qint64 velikost = 0;

    bool operator==(const Polozka&) const = default;
};

// A built package; `zip` is absent when zipping failed.
struct Balicek {
    QString slozka;
    std::optional<QString> zip;
    QList<Polozka> polozky;
    QString souhrn;

    bool operator==(const Balicek&) const = default;
};

// What the attachment holds, as the report window lists it.
struct PopisPrilohy {
    QString soubor;
    QString popis;
};

inline constexpr qint64 limitLogu = 400000;
inline constexpr int pocetNahravek = 10;
// Failed recordings and crash notes are taken when younger than this.
inline constexpr qint64 stariSekund = 1209600;
inline constexpr int maxPadu = 3;
// A crash note of this size or more is left out.
inline constexpr qint64 velikostPaduOd = 5000000;

const QList<PopisPrilohy>& popisPrilohy();
// The description of souhrn.txt, of the log, of nahravky.json and of one
// crash note.
QString popisSouhrnu();
QString popisLogu();
QString popisNahravek();
QString popisPadu();

// The keys of a recording's meta.json, and of its receipt, that may leave
// the computer.
const QSet<QString>& povoleneKlice();
const QSet<QString>& povoleneKliceUctenky();

// The computer's maker and model as the firmware tells them; "neznámý" when
// the firmware tells nothing.
QString modelPocitace();

// One line per sound device: its name, then its tags (input, output, the
// default ones marked, the sample rate). Empty when the server cannot be
// asked.
QStringList zvukovaZarizeni(ZvukovySystem& zvuk);

// The reply address trimmed of spaces and tabs (line breaks stay).
QString orizniAdresu(const QString& email);

// The content of souhrn.txt.
QString souhrn(const QString& popis, const QString& email, const Udaje& udaje,
               const QDateTime& ted);

// The reduced metadata of one recording; nothing when the bytes are not a
// JSON object.
std::optional<QJsonObject> ocistenaMeta(const QByteArray& data, const QString& domov,
                                        const std::optional<QString>& knihovna);

// The newest `pocet` recordings, then the failed ones of the last 14 days
// that were not among them.
QList<Seance> vyberSeanci(QList<Seance> seance, int pocet, const QDateTime& ted);

// The newest crash notes of `proces` in `slozka`, at most `max`.
QStringList padove(const QString& slozka, const QString& proces, int max, const QDateTime& ted);

// Where the application keeps its crash notes: "pady" in the support folder.
QString slozkaPadu();
// A new package folder under the support folder's "hlaseni", named after the
// current local time; reading it creates nothing.
QString pracovniSlozka();

// Zips `slozka` into `zip` with the folder as the archive's single top entry;
// false when no archive came of it.
using Archivator = std::function<bool(const QString& slozka, const QString& zip)>;
bool zabal(const QString& slozka, const QString& zip);

// Whether `cesta`, relative to a package folder, is a place a package writes:
// one of its files, its crash-note folder (`slozka`) or a crash note in it.
bool jeMistoBalicku(const QString& cesta, bool slozka);

// True when the file is an archive of a package folder named `nazev`: every
// entry lies in that folder and is one of a package's places.
bool jeArchivBalicku(const QString& zip, const QString& nazev);

// Where a package is gathered from; vychozi() gives the application's own.
struct Zdroje {
    Udaje udaje;
    QString log;
    QString nahravky;
    QString pady;
    std::optional<QString> knihovna;
    QString domov;
    QDateTime ted;
    Archivator archivator = zabal;

    static Zdroje vychozi();
};

// Builds the package into the folder `slozka` names (slozkaBalicku),
// replacing an earlier package there and its zip. Throws ChybaHlaseni,
// before anything is written, when something else is at either place, when
// the folder is the current folder or holds it, and when a folder or a file
// of the package cannot be written; everything else degrades quietly.
Balicek sestav(const QString& slozka, const QString& popis, const QString& email,
               const Zdroje& zdroje = Zdroje::vychozi());

// The package folder a path names: absolute, with "." and ".." taken out and
// without a slash at the end.
QString slozkaBalicku(const QString& cesta);

}  // namespace Hlaseni
}  // namespace kvelo
