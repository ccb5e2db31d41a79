#include "iphone/PrevzetiIPhone.h"

#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/JsonZapis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

// The record file: for each library the takeover ever worked on, what it
// saw and wrote per transcript id. A file that cannot be read whole as that
// shape counts as empty: a copying pass then copies only ids the library does
// not have, so nothing is duplicated.
namespace kvelo::PrevzetiIPhone {

namespace {

const QString clenZdroj = QStringLiteral("zdroj");
const QString clenKopie = QStringLiteral("kopie");

std::optional<Zaznamy> zaznamyZ(const QJsonValue& hodnota) {
    if (!hodnota.isObject()) {
        return std::nullopt;
    }
    Zaznamy zaznamy;
    const QJsonObject objekt = hodnota.toObject();
    for (auto it = objekt.begin(); it != objekt.end(); ++it) {
        if (!it->isObject()) {
            return std::nullopt;
        }
        const QJsonObject zaznam = it->toObject();
        const QJsonValue zdroj = zaznam.value(clenZdroj);
        const QJsonValue kopie = zaznam.value(clenKopie);
        if (!zdroj.isString() || !(kopie.isUndefined() || kopie.isString())) {
            return std::nullopt;
        }
        zaznamy.insert(it.key(),
                       Zaznam{zdroj.toString(),
                              kopie.isString() ? std::optional(kopie.toString()) : std::nullopt});
    }
    return zaznamy;
}

// The whole file, every library's set checked; empty when any part does not
// fit.
QHash<QString, Zaznamy> nactiVse(const QString& soubor) {
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QJsonDocument dokument = QJsonDocument::fromJson(f.readAll());
    if (!dokument.isObject()) {
        return {};
    }
    QHash<QString, Zaznamy> knihovny;
    const QJsonObject objekt = dokument.object();
    for (auto it = objekt.begin(); it != objekt.end(); ++it) {
        auto zaznamy = zaznamyZ(*it);
        if (!zaznamy) {
            return {};
        }
        knihovny.insert(it.key(), std::move(*zaznamy));
    }
    return knihovny;
}

QJsonObject jakoJson(const Zaznamy& zaznamy) {
    QJsonObject objekt;
    for (auto it = zaznamy.cbegin(); it != zaznamy.cend(); ++it) {
        QJsonObject zaznam{{clenZdroj, it->zdroj}};
        if (it->kopie) {
            zaznam.insert(clenKopie, *it->kopie);
        }
        objekt.insert(it.key(), zaznam);
    }
    return objekt;
}

}  // namespace

QString souborZaznamu() {
    return Cesty::podpora() + QStringLiteral("/iphone-prevzate.json");
}

QString klicKnihovny(const QString& knihovna) {
    const QString kanonicka = QFileInfo(knihovna).canonicalFilePath();
    return kanonicka.isEmpty() ? QDir::cleanPath(QFileInfo(knihovna).absoluteFilePath())
                               : kanonicka;
}

std::optional<Zaznamy> nactiZaznamy(const QString& soubor, const QString& knihovna) {
    const QHash<QString, Zaznamy> knihovny = nactiVse(soubor);
    const auto it = knihovny.constFind(klicKnihovny(knihovna));
    if (it == knihovny.cend()) {
        return std::nullopt;
    }
    return *it;
}

void ulozZaznamy(const Zaznamy& zaznamy, const QString& soubor, const QString& knihovna) {
    QHash<QString, Zaznamy> knihovny = nactiVse(soubor);
    knihovny.insert(klicKnihovny(knihovna), zaznamy);
    QJsonObject objekt;
    for (auto it = knihovny.cbegin(); it != knihovny.cend(); ++it) {
        objekt.insert(it.key(), jakoJson(*it));
    }
    QDir().mkpath(QFileInfo(soubor).absolutePath());
    try {
        zapisAtomicky(soubor, Json::zapis(objekt, Json::Styl::kompaktni), 0600);
    } catch (const ChybaZapisu&) {
        // The old file stays; the next pass records again what this one saw.
    }
}

}  // namespace kvelo::PrevzetiIPhone
