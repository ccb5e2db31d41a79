#include "platform/karty/KartyFirefoxu.h"

#include "platform/karty/TextKaret.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <lz4.h>

#include <cstring>

namespace kvelo {

namespace {

constexpr char hlavicka[] = "mozLz40";  // with its terminating zero: 8 bytes
constexpr qsizetype delkaHlavicky = 12;
// A session of thousands of tabs stays well below this; a larger claim is a
// damaged or foreign file, and it must not make us allocate at will.
constexpr quint32 nejvetsiRelace = 64u * 1024 * 1024;
constexpr qint64 nejvetsiSoubor = 64 * 1024 * 1024;

// 1-based index into a list, as the session file counts; out of range gives -1.
qsizetype index(const QJsonValue& hodnota, qsizetype pocet, qsizetype vychozi) {
    const qsizetype i = hodnota.isDouble() ? static_cast<qsizetype>(hodnota.toDouble()) : vychozi;
    return i >= 1 && i <= pocet ? i - 1 : -1;
}

// The page a tab shows now: the entry its "index" points at, else the last.
QJsonObject stranka(const QJsonObject& karta) {
    const QJsonArray zaznamy = karta.value(QLatin1String("entries")).toArray();
    const qsizetype i = index(karta.value(QLatin1String("index")), zaznamy.size(), zaznamy.size());
    return i >= 0 ? zaznamy.at(i).toObject() : QJsonObject();
}

void pridej(TextKaret& text, const QJsonObject& karta, bool aktivni) {
    const QJsonObject s = stranka(karta);
    const QString url = s.value(QLatin1String("url")).toString();
    const QString titulek = s.value(QLatin1String("title")).toString();
    aktivni ? text.aktivni(url, titulek) : text.karta(url, titulek);
}

}  // namespace

std::optional<QString> kartyZRelaceFirefoxu(const QByteArray& soubor) {
    if (soubor.size() < delkaHlavicky || std::memcmp(soubor.constData(), hlavicka, 8) != 0) {
        return std::nullopt;
    }
    const auto* d = reinterpret_cast<const unsigned char*>(soubor.constData()) + 8;
    const quint32 delka =
        quint32(d[0]) | quint32(d[1]) << 8 | quint32(d[2]) << 16 | quint32(d[3]) << 24;
    if (delka == 0 || delka > nejvetsiRelace) {
        return std::nullopt;
    }
    QByteArray json(static_cast<qsizetype>(delka), Qt::Uninitialized);
    const int vyslo = LZ4_decompress_safe(soubor.constData() + delkaHlavicky, json.data(),
                                          static_cast<int>(soubor.size() - delkaHlavicky),
                                          static_cast<int>(delka));
    if (vyslo < 0) {
        return std::nullopt;
    }
    json.truncate(vyslo);
    const QJsonDocument dokument = QJsonDocument::fromJson(json);
    if (!dokument.isObject()) {
        return std::nullopt;
    }
    const QJsonObject relace = dokument.object();
    const QJsonArray okna = relace.value(QLatin1String("windows")).toArray();
    TextKaret text;
    if (okna.isEmpty()) {
        return text.text();
    }
    const qsizetype predni = index(relace.value(QLatin1String("selectedWindow")), okna.size(), 1);
    if (predni >= 0) {
        const QJsonObject okno = okna.at(predni).toObject();
        const QJsonArray karty = okno.value(QLatin1String("tabs")).toArray();
        const qsizetype vybrana = index(okno.value(QLatin1String("selected")), karty.size(), 1);
        if (vybrana >= 0) {
            pridej(text, karty.at(vybrana).toObject(), true);
        } else {
            text.aktivni({}, {});
        }
    } else {
        text.aktivni({}, {});
    }
    for (const QJsonValue& okno : okna) {
        for (const QJsonValue& karta : okno.toObject().value(QLatin1String("tabs")).toArray()) {
            pridej(text, karta.toObject(), false);
        }
    }
    return text.text();
}

QString souborRelaceFirefoxu(const QStringList& slozkyProfilu) {
    QString nejnovejsi;
    QDateTime kdy;
    for (const QString& slozka : slozkyProfilu) {
        const QFileInfoList profily =
            QDir(slozka).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QFileInfo& profil : profily) {
            const QFileInfo soubor(profil.absoluteFilePath() +
                                   QStringLiteral("/sessionstore-backups/recovery.jsonlz4"));
            if (soubor.isFile() && (nejnovejsi.isEmpty() || soubor.lastModified() > kdy)) {
                nejnovejsi = soubor.absoluteFilePath();
                kdy = soubor.lastModified();
            }
        }
    }
    return nejnovejsi;
}

std::optional<QString> kartyFirefoxu(const QStringList& slozkyProfilu) {
    const QString cesta = souborRelaceFirefoxu(slozkyProfilu);
    QFile soubor(cesta);
    if (cesta.isEmpty() || !soubor.open(QIODevice::ReadOnly) || soubor.size() > nejvetsiSoubor) {
        return std::nullopt;
    }
    return kartyZRelaceFirefoxu(soubor.readAll());
}

}  // namespace kvelo
