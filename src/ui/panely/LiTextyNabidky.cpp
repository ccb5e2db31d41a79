/*
 * Puts the seconds left into the countdown's wording, short for the eye and fuller for a screen
 * reader.
 */
#include "ui/panely/LiTextyNabidky.h"

#include "ui/LiTexty.h"

namespace kvelo {

QString LiTextyNabidky::odpocet(int zbyva) {
    return QStringLiteral("Nahrávání za ") + QString::number(zbyva) + QStringLiteral("\u00A0s");
}

QString LiTextyNabidky::odpocetNahlas(int zbyva) {
    return QStringLiteral("Nahrávání začne za ") + liSekundy(zbyva);
}

}  // namespace kvelo
