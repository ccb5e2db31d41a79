#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvelo {

class DomenaNastaveni;

// The one-time copy of the settings that the application left under its
// earlier identifier into the settings domain in use. It never overwrites a
// key the new domain holds, fills in the transcripts folder explicitly when
// neither domain has one (its default changed between the editions), and
// marks the new domain as migrated. It runs when the settings domain is
// first opened, before any setting is read; it lives with the settings rather
// than with the start-up code so that opening the domain needs nothing above
// this library.
namespace MigraceNastaveni {

// "migraceZeStarehoID": present in the new domain once the migration ran;
// its value is the time of the migration as ISO 8601 text in UTC.
QString klicHotovo();

struct Vysledek {
    QStringList prevzato;  // keys copied from the old domain, in copy order
    QStringList doplneno;  // keys written because neither domain had them
    bool operator==(const Vysledek&) const = default;
};

struct Plan {
    QList<QPair<QString, QJsonValue>> zapis;  // in order of writing
    Vysledek vysledek;
};

// The pure planning step: nothing when the migration ran already or the old
// domain is missing or empty; otherwise every key of the old domain that the
// new one lacks, in ascending key order, and "slozkaPrepisu" set to the old
// default folder ("ZORV/KVELO" in `domov`) when neither domain has it.
std::optional<Plan> plan(const std::optional<QJsonObject>& stara,
                         const std::function<bool(const QString&)>& novaMa, bool uzHotovo,
                         const QString& domov);

// Migrates from the domain named `z` into `cil`. In a process started with
// "--co-pri-startu" it only notes what a real start would do (cekaNaPrevzeti)
// and writes nothing. Runs on the calling thread and never throws.
void proved(const QString& z, DomenaNastaveni& cil);
void proved(const QString& z, DomenaNastaveni& cil, bool nanecisto);

// Whether the settings domain in use carries the mark.
bool probehla();

// The migration that this process performed, if any.
std::optional<Vysledek> posledni();

// In a dry run, the sentence saying what a real start would take over.
std::optional<QString> cekaNaPrevzeti();

}  // namespace MigraceNastaveni
}  // namespace kvelo
