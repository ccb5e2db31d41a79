#pragma once

#include "naming/UrovenPojmenovani.h"
#include "naming/VysledekPojmenovani.h"
#include "store/Prepis.h"
#include "store/Projekt.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// What every naming caller shares: the level chosen at first start, whether a
// level can run and why not, the current provider, and the recent title
// topics of each project. Everything is read afresh from the settings and
// the file system at each call; any thread.
namespace kvelo::Pojmenovani {

// Chooses the level once, when none is stored yet. Runs at application start
// before anything is named.
void priStartu();

UrovenPojmenovani uroven();

// Whether the claude program is an executable file.
bool claudeVMacu();

bool dostupne(UrovenPojmenovani uroven, bool claudeVMacu);
bool dostupne();
std::optional<QString> duvodNedostupnosti(UrovenPojmenovani uroven, bool claudeVMacu);
std::optional<QString> duvodNedostupnosti();

// A new provider for the current level, built for every transcript so that a
// change in the settings applies to the next one.
std::unique_ptr<ModelPojmenovani> aktualni();

// Up to three recent title topics per project, newest first, from the
// transcripts given.
QMap<QString, QStringList> nedavne(const QList<Prepis>& prepisy);

// The recent title topics that may leave the computer with a naming request:
// those of the library's transcripts that AI clients may see, as the MCP
// server decides it, with the confidential projects of `projekty`. A file of
// a visible project that is a symbolic or a hard link to a confidential
// transcript, or a link out of the library, gives none.
QMap<QString, QStringList> nedavneProCloud(const QList<Projekt>& projekty);

}  // namespace kvelo::Pojmenovani
