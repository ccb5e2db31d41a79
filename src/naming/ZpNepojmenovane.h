#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The transcripts whose naming failed for a passing reason and waits for a
// later run: nepojmenovane.json in the support folder. Every read-modify-write
// holds the file's lock, so the pipeline, the deferred run and other Kvelo
// processes never lose each other's entries. The list is never kept in memory
// between calls.
namespace kvelo {

struct ZpNepojmenovany {
    QString id;
    QString nazev;    // the title it was saved with
    QString projekt;  // the project it was saved in
    bool zamcenyProjekt = false;
    QDateTime pridano;
    int pokusu = 1;
    QString duvod;

    bool operator==(const ZpNepojmenovany&) const = default;
};

namespace ZpNepojmenovane {

QString soubor();

// The list; empty when the file is missing, unreadable or damaged.
QList<ZpNepojmenovany> nacti();

// Writes the list, or deletes the file when it is empty. Call with the lock
// held (through the operations below).
void zapis(const QList<ZpNepojmenovany>& seznam);

// Replaces every entry with the same id by this one, appended at the end.
void pridej(const ZpNepojmenovany& zaznam);

// Removes every entry with the id; writes only when something was removed.
void odeber(const QString& id);

// One more attempt on the first entry with the id, with its new reason.
void zaznamenejPokus(const QString& id, const QString& duvod);

}  // namespace ZpNepojmenovane
}  // namespace kvelo
