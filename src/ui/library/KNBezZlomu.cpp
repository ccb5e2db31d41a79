/*
 * Turns each plain space into U+00A0 in the function's own copy; tabs and newlines stay unchanged.
 */
#include "ui/library/KNBezZlomu.h"

#include "core/Format.h"

namespace kvelo {

namespace {

const QChar nbsp(0x00A0);

}  // namespace

QString knBezZlomu(QString text) {
    return text.replace(QLatin1Char(' '), nbsp);
}

QString knDelkaBezZlomu(double sekundy) {
    return knBezZlomu(Format::delka(sekundy));
}

}  // namespace kvelo
