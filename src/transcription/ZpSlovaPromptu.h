#pragma once

#include "store/Projekt.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// The words that steer how the recogniser writes names and terms: the user's
// dictionary, then the project names, or, when `podleProjektu` is on, the
// words of the one project that the recording is forced into or that the
// meeting's title names. Chosen once per recording; pure.
QStringList zpSlovaPromptu(const QString& slovnik, const QList<Projekt>& projekty,
                           const std::optional<QString>& vynuceny,
                           const std::optional<QString>& nazevSchuzky, bool podleProjektu);

// The dictionary's entries (cut at commas, semicolons and line feeds) and then
// the names, each with text written in capitals softened, without duplicates
// by comparison key, as many as fit into the prompt's budget in order.
QStringList zpSlovaPromptu(const QString& slovnik, const QStringList& nazvy);

// A Czech prompt from a dictionary and plain project names.
QString zpWhisperPrompt(const QString& slovnik, const QStringList& projekty);

}  // namespace kvelo
