#pragma once

#include "transcription/ZpUsek.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kvelo::test {

// Test texts are written in UTF-8 source; Qt would read a bare char* as Latin-1.
inline QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The texts of the segments in their order, so a whole result reads as one
// expectation.
inline QStringList texty(const std::vector<ZpUsek>& useky) {
    QStringList vysledek;
    for (const ZpUsek& usek : useky) {
        vysledek.append(usek.text);
    }
    return vysledek;
}

}  // namespace kvelo::test
