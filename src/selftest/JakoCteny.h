#pragma once

#include <QChar>
#include <QString>

namespace kvelo {

// A user text as a reader takes it: the non-breaking spaces that keep short
// words and numbers on one line with the next word read as spaces, so that a
// check of the wording does not depend on the typography.
inline QString jakoCteny(QString text) {
    return text.replace(QChar(0x00A0), QLatin1Char(' '));
}

}  // namespace kvelo
