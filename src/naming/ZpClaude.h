#pragma once

#include "store/Projekt.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The texts of naming through the claude program: the prompt it gets and the
// loose reading of what its model answers. Pure functions; any thread.
namespace kvelo {

// The name read from an answer.
struct ZpPojmenovani {
    QString projekt;  // an offered project name or Nezařazeno
    QString nazev;    // never empty
    std::optional<QString> popis;

    bool operator==(const ZpPojmenovani&) const = default;
};

QString zpPromptClaude(const QString& text, const QList<Projekt>& projekty,
                       const std::optional<QString>& aplikace, const QString& zdroj,
                       const QDateTime& datum, double delka);

// The name in the program's standard output, or nothing.
std::optional<ZpPojmenovani> zpPojmenovaniZOdpovedi(const QString& vystup,
                                                    const QStringList& projekty);

// The first JSON object in a text that has a "nazev" or "projekt" key, also
// inside code fences or among other words.
std::optional<QJsonObject> zpVytahniJSON(const QString& text);

// The offered name the answer meant, or Nezařazeno.
QString zpOverProjekt(const QString& projekt, const QStringList& projekty);

// The text without enclosing quotation marks of any of the usual kinds.
QString zpBezUvozovek(const QString& text);

// A tidy title of at most 100 characters, or nothing when no letter remains.
std::optional<QString> zpUhladNazev(const QString& nazev);

// The Czech reason of a failed run.
QString zpDuvodSelhaniClauda(int kod, const QString& vystup, const QString& chyby);

}  // namespace kvelo
