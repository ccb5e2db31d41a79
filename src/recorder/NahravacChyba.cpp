/*
 * Builds the Czech sentences that tell the user why capture failed, and turns a failure object
 * into one of them. A failure picks its sentence by kind in popis(), and the constructor stores a
 * UTF-8 copy so that what() can return a pointer that lives as long as the object. Code that
 * catches a general std::exception goes through popisChyby(), which prefers the recorder's own
 * text. The plain message functions serve notices that are shown without a failure being thrown.
 */
#include "recorder/NahravacChyba.h"

#include <algorithm>

namespace kvelo {

namespace {

QString zpravaZvukPocitace() {
    return QStringLiteral(
        "Zvuk počítače se nepodařilo zachytit, stopa Ostatní se zatím nenahrává. Mikrofon se "
        "nahrává dál a\u00A0zvuk počítače se zkouší připojit znovu.");
}

}  // namespace

QString zpravaPovoleniSystemu() {
    return QStringLiteral(
        "Zvuk počítače se nenahrává, takže stopa Ostatní zůstane prázdná. Zkontroluj výstup v\u00A0"
        "Nastavení systému\u00A0›\u00A0Zvuk. Mikrofon se nahrává dál.");
}

QString zpravaMikrofonVypadl() {
    return QStringLiteral(
        "Mikrofon přestal dodávat zvuk. Nahrávání běží dál a\u00A0mikrofon se zkouší připojit "
        "znovu; "
        "zkontroluj vstup v\u00A0Nastavení systému\u00A0›\u00A0Zvuk.");
}

QString zpravaNezapsanoPriStopu(bool mikrofon, double sekund) {
    // At least 0.1 s is reported, so 0.04 reads as "0,1" and never as "0,0". The number is
    // formatted with a point and then given the Czech decimal comma.
    return QStringLiteral("Při zastavení se na disk nestihlo zapsat posledních ") +
           QString::number(std::max(sekund, 0.1), 'f', 1)
               .replace(QLatin1Char('.'), QLatin1Char(',')) +
           QStringLiteral("\u00A0s\u00A0stopy ") +
           (mikrofon ? QStringLiteral("Já") : QStringLiteral("Ostatní")) +
           QStringLiteral(", nahrávka je o\u00A0ně kratší.");
}

// popis() reads druh_ and detail_, so utf8_ must stay declared after them: members are initialised
// in declaration order.
NahravacChyba::NahravacChyba(Druh druh, QString detail, std::int32_t kod)
    : druh_(druh), detail_(std::move(detail)), kod_(kod), utf8_(popis().toStdString()) {}

QString NahravacChyba::popis() const {
    switch (druh_) {
        case Druh::mikrofon:
            return QStringLiteral("mikrofon se nepodařilo spustit (") + detail_ +
                   QStringLiteral("). Zkontroluj vstup v\u00A0Nastavení systému\u00A0›\u00A0Zvuk.");
        case Druh::soubor:
            return QStringLiteral("nahrávku se nepodařilo zapsat na disk (") + detail_ +
                   QStringLiteral("). Zkontroluj volné místo na disku.");
        case Druh::tap:
            return zpravaPovoleniSystemu();
        // These five steps of starting computer sound share one sentence. The status code is not
        // part of it and stays available through kod().
        case Druh::zalozeniTapu:
        case Druh::agregat:
        case Druh::formatTapu:
        case Druh::ioProc:
        case Druh::startSystemu:
            return zpravaZvukPocitace();
        case Druh::zadnyMikrofon:
            return QStringLiteral(
                "není k\u00A0dispozici žádný mikrofon. Připoj ho nebo vyber vstup v\u00A0Nastavení "
                "systému\u00A0›\u00A0Zvuk.");
        case Druh::zadnyVystup:
            return QStringLiteral(
                "Zvuk počítače se nenahrává, protože není vybrané žádné výstupní zařízení. "
                "Mikrofon se nahrává dál.");
    }
    return {};
}

QString popisChyby(const std::exception& chyba) {
    // Asked first because popis() already gives a QString, while what() would have to be decoded
    // from bytes in the locale's encoding.
    if (const auto* n = dynamic_cast<const NahravacChyba*>(&chyba)) {
        return n->popis();
    }
    return QString::fromLocal8Bit(chyba.what());
}

QString velkymPismenem(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    return text.left(1).toUpper() + text.mid(1);
}

}  // namespace kvelo
