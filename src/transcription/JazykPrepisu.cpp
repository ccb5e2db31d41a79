#include "transcription/JazykPrepisu.h"

#include "core/SurovyText.h"

namespace kvelo {

QList<JazykPrepisu> vsechnyJazykyPrepisu() {
    return {JazykPrepisu::automaticky, JazykPrepisu::cs, JazykPrepisu::en,
            JazykPrepisu::de,          JazykPrepisu::pl, JazykPrepisu::sk};
}

QString textJazyka(JazykPrepisu jazyk) {
    switch (jazyk) {
        case JazykPrepisu::automaticky:
            return QStringLiteral("auto");
        case JazykPrepisu::cs:
            return QStringLiteral("cs");
        case JazykPrepisu::en:
            return QStringLiteral("en");
        case JazykPrepisu::de:
            return QStringLiteral("de");
        case JazykPrepisu::pl:
            return QStringLiteral("pl");
        case JazykPrepisu::sk:
            return QStringLiteral("sk");
    }
    return {};
}

std::optional<JazykPrepisu> jazykZTextu(const QString& text) {
    return zeSurovehoTextu(text, vsechnyJazykyPrepisu(), textJazyka);
}

}  // namespace kvelo
