#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kvelo {

// The transcription language. The setting jazykPrepisu stores the raw value.
enum class JazykPrepisu {
    automaticky,  // "auto": detected per recording
    cs,
    en,
    de,
    pl,
    sk,
};

QList<JazykPrepisu> vsechnyJazykyPrepisu();
QString textJazyka(JazykPrepisu jazyk);
// Exactly one of the raw values; any other text is no language.
std::optional<JazykPrepisu> jazykZTextu(const QString& text);

}  // namespace kvelo
