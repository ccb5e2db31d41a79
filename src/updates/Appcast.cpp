#include "updates/Appcast.h"

#include "core/JsonCteni.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace kvelo {

QList<PolozkaAppcastu> nactiAppcast(const QByteArray& obsah, const QUrl& adresa) {
    QList<PolozkaAppcastu> polozky;
    try {
        const QJsonObject koren = Json::objekt(obsah);
        const QJsonValue seznam = koren.value(QStringLiteral("polozky"));
        if (!seznam.isArray()) {
            throw ChybaAppcastu("appcast nemá seznam \"polozky\"");
        }
        for (const QJsonValue& hodnota : seznam.toArray()) {
            if (!hodnota.isObject()) {
                throw ChybaAppcastu("položka appcastu není objekt");
            }
            const QJsonObject o = hodnota.toObject();
            PolozkaAppcastu p;
            p.verze = Json::text(o, QStringLiteral("verze"));
            p.zobrazenaVerze =
                Json::volitelnyText(o, QStringLiteral("zobrazenaVerze")).value_or(p.verze);
            p.soubor = adresa.resolved(QUrl(Json::text(o, QStringLiteral("soubor"))));
            p.velikost = Json::celeCislo(o, QStringLiteral("velikost"));
            p.podpis = QByteArray::fromBase64(Json::text(o, QStringLiteral("ed25519")).toLatin1(),
                                              QByteArray::AbortOnBase64DecodingErrors);
            p.kanal = Json::volitelnyText(o, QStringLiteral("kanal")).value_or(QString());
            if (p.verze.isEmpty() || !p.soubor.isValid() || p.velikost <= 0 || p.podpis.isEmpty()) {
                throw ChybaAppcastu("položka appcastu " + p.verze.toStdString() +
                                    " nemá platný soubor, velikost nebo podpis");
            }
            polozky.append(p);
        }
    } catch (const Json::ChybaCteni& e) {
        throw ChybaAppcastu(std::string("appcast nejde přečíst: ") + e.what());
    }
    return polozky;
}

int porovnejVerze(const QString& a, const QString& b) {
    static const QRegularExpression oddelovac(QStringLiteral("[.-]"));
    const QStringList x = a.split(oddelovac);
    const QStringList y = b.split(oddelovac);
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const QString p = i < x.size() ? x[i] : QStringLiteral("0");
        const QString q = i < y.size() ? y[i] : QStringLiteral("0");
        bool okP = false;
        bool okQ = false;
        const qint64 m = p.toLongLong(&okP);
        const qint64 n = q.toLongLong(&okQ);
        const int r = okP && okQ ? (m < n ? -1 : m > n ? 1 : 0) : p.compare(q);
        if (r != 0) {
            return r < 0 ? -1 : 1;
        }
    }
    return 0;
}

std::optional<PolozkaAppcastu> novejsi(const QList<PolozkaAppcastu>& polozky, const QString& verze,
                                       const QSet<QString>& kanaly) {
    std::optional<PolozkaAppcastu> nejlepsi;
    for (const PolozkaAppcastu& p : polozky) {
        if (!p.kanal.isEmpty() && !kanaly.contains(p.kanal)) {
            continue;
        }
        if (porovnejVerze(p.verze, verze) > 0 &&
            (!nejlepsi || porovnejVerze(p.verze, nejlepsi->verze) > 0)) {
            nejlepsi = p;
        }
    }
    return nejlepsi;
}

}  // namespace kvelo
