/*
 * Parses bytes into a JSON object and reads typed values from it, throwing ChybaCteni at the first
 * thing that does not fit. Callers begin with objekt() and hand its result, or a nested object
 * from podobjekt(), to the readers together with a key. A required reader fetches through
 * hodnota(), which rejects a missing key, and then checks the kind before converting.
 */
#include "core/JsonCteni.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringDecoder>

#include <cmath>

namespace kvelo::Json {

namespace {

[[noreturn]] void spatnyTyp(const QString& klic, const char* ocekavany) {
    throw ChybaCteni(
        QStringLiteral("klíč „%1“ nemá typ %2").arg(klic, QString::fromUtf8(ocekavany)).toStdString());
}

QJsonValue hodnota(const QJsonObject& o, const QString& klic) {
    const auto it = o.constFind(klic);
    if (it == o.constEnd()) {
        throw ChybaCteni(QStringLiteral("chybí klíč „%1“").arg(klic).toStdString());
    }
    return it.value();
}

// Only an absent key gives nothing. A key that holds null or another kind still reaches the
// reader, so {"a": null} read as an optional text throws.
template <typename Cteni>
auto volitelne(const QJsonObject& o, const QString& klic, Cteni cteni)
    -> std::optional<decltype(cteni(o, klic))> {
    if (!o.contains(klic)) {
        return std::nullopt;
    }
    return cteni(o, klic);
}

}  // namespace

QJsonObject objekt(const QByteArray& bajty) {
    // Qt's parser replaces invalid UTF-8 silently; a file that is not valid
    // UTF-8 is damaged and must not be taken as if it were whole.
    QStringDecoder kontrola(QStringDecoder::Utf8);
    (void)kontrola.decode(bajty);
    if (kontrola.hasError()) {
        throw ChybaCteni("neplatné UTF-8");
    }
    QJsonParseError chyba{};
    const QJsonDocument dokument = QJsonDocument::fromJson(bajty, &chyba);
    if (chyba.error != QJsonParseError::NoError) {
        throw ChybaCteni(QStringLiteral("chyba JSON na pozici %1: %2")
                             .arg(chyba.offset)
                             .arg(chyba.errorString())
                             .toStdString());
    }
    // A well-formed top-level array gets this far and is refused here, because the readers look
    // values up by key.
    if (!dokument.isObject()) {
        throw ChybaCteni("dokument JSON není objekt");
    }
    return dokument.object();
}

QString text(const QJsonObject& o, const QString& klic) {
    const QJsonValue v = hodnota(o, klic);
    if (!v.isString()) {
        spatnyTyp(klic, "text");
    }
    return v.toString();
}

double cislo(const QJsonObject& o, const QString& klic) {
    const QJsonValue v = hodnota(o, klic);
    // Whole numbers pass too: Qt reports every JSON number as Double, so 5 reads as 5.0.
    if (!v.isDouble()) {
        spatnyTyp(klic, "číslo");
    }
    return v.toDouble();
}

qint64 celeCislo(const QJsonObject& o, const QString& klic) {
    const QJsonValue v = hodnota(o, klic);
    // An integer held as such is taken in full 64 bits; through a double, 9007199254740993 would
    // lose its last digit.
    const QCborValue cbor = QCborValue::fromJsonValue(v);
    if (cbor.isInteger()) {
        return cbor.toInteger();
    }
    const double d = v.toDouble(std::nan(""));
    // The bound is 2^53, which also keeps the cast within qint64. So 3.5 and 1e300 throw, as does
    // a non-number, which arrives as NaN.
    if (!v.isDouble() || d != std::trunc(d) || std::fabs(d) > 9.007199254740992e15) {
        spatnyTyp(klic, "celé číslo");
    }
    return static_cast<qint64>(d);
}

bool logicka(const QJsonObject& o, const QString& klic) {
    const QJsonValue v = hodnota(o, klic);
    if (!v.isBool()) {
        spatnyTyp(klic, "pravdivostní hodnota");
    }
    return v.toBool();
}

QStringList texty(const QJsonObject& o, const QString& klic) {
    const QJsonValue v = hodnota(o, klic);
    if (!v.isArray()) {
        spatnyTyp(klic, "seznam textů");
    }
    QStringList vysledek;
    for (const QJsonValue prvek : v.toArray()) {
        // One element of another kind rejects the whole list; an empty array gives an empty list.
        if (!prvek.isString()) {
            spatnyTyp(klic, "seznam textů");
        }
        vysledek.append(prvek.toString());
    }
    return vysledek;
}

QJsonObject podobjekt(const QJsonObject& o, const QString& klic) {
    const QJsonValue v = hodnota(o, klic);
    if (!v.isObject()) {
        spatnyTyp(klic, "objekt");
    }
    return v.toObject();
}

std::optional<QString> volitelnyText(const QJsonObject& o, const QString& klic) {
    return volitelne(o, klic, text);
}

std::optional<double> volitelneCislo(const QJsonObject& o, const QString& klic) {
    return volitelne(o, klic, cislo);
}

}  // namespace kvelo::Json
