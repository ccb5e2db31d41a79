/*
 * Turns the feed's JSON into release items and picks the one to install. Reading is all or
 * nothing: one bad item rejects the whole feed with ChybaAppcastu. Versions are compared in three
 * layers that share one walk: parts between dots, runs of digits or other characters within a
 * part, then single runs as numbers or text. The choice of a release rests on that comparison and
 * on the item's channel.
 */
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
            // A relative name is taken from the feed's own folder: "a.zip" in a feed at
            // /kvelo/appcast.json becomes /kvelo/a.zip. An absolute address stays as it is, so it
            // may lead to another host.
            p.soubor = adresa.resolved(QUrl(Json::text(o, QStringLiteral("soubor"))));
            p.velikost = Json::celeCislo(o, QStringLiteral("velikost"));
            // Base64 with a wrong character decodes to an empty array here, which the check below
            // then rejects.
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

namespace {

// The runs of digits and of other characters, in order: "rc10" is "rc", "10".
QStringList behy(const QString& cast) {
    QStringList vysledek;
    const auto cislice = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    for (qsizetype i = 0; i < cast.size();) {
        qsizetype j = i;
        while (j < cast.size() && cislice(cast[j]) == cislice(cast[i])) {
            ++j;
        }
        vysledek.append(cast.mid(i, j - i));
        i = j;
    }
    return vysledek;
}

int znamenko(qint64 r) {
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Numbers compare as numbers and come before text, which compares by its
// characters.
int porovnejBeh(const QString& p, const QString& q) {
    bool okP = false;
    bool okQ = false;
    const qint64 m = p.toLongLong(&okP);
    const qint64 n = q.toLongLong(&okQ);
    // The runs hold no sign, so both numbers are zero or more and the difference cannot overflow.
    // A digit run too long for qint64 fails to convert and is treated as text.
    if (okP && okQ) {
        return znamenko(m - n);
    }
    if (okP != okQ) {
        return okP ? -1 : 1;
    }
    return znamenko(p.compare(q));
}

// Part by part; `chybi` stands in for a part that one side lacks, and
// without it the side that ends first is the older.
int porovnejPo(const QStringList& x, const QStringList& y, const std::optional<QString>& chybi,
               int (*porovnej)(const QString&, const QString&)) {
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        if (!chybi && (i >= x.size() || i >= y.size())) {
            return i >= x.size() ? -1 : 1;
        }
        const int r = porovnej(i < x.size() ? x[i] : *chybi, i < y.size() ? y[i] : *chybi);
        if (r != 0) {
            return r;
        }
    }
    return 0;
}

int porovnejCast(const QString& p, const QString& q) {
    return porovnejPo(behy(p), behy(q), std::nullopt, porovnejBeh);
}

}  // namespace

int porovnejVerze(const QString& a, const QString& b) {
    static const QRegularExpression oddelovac(QStringLiteral("[.-]"));
    // What follows the first dash marks a pre-release: "0.1.0-rc1" comes
    // before "0.1.0".
    const qsizetype pomlckaA = a.indexOf(QLatin1Char('-'));
    // Without a dash the index is -1, and left(-1) returns the whole string, so a plain version is
    // compared in full.
    const qsizetype pomlckaB = b.indexOf(QLatin1Char('-'));
    const int vydani =
        porovnejPo(a.left(pomlckaA).split(QLatin1Char('.')),
                   b.left(pomlckaB).split(QLatin1Char('.')), QStringLiteral("0"), porovnejCast);
    if (vydani != 0 || (pomlckaA < 0 && pomlckaB < 0)) {
        return vydani;
    }
    // The releases are equal here and just one side has a dash; the side without it is the
    // finished release and so the newer.
    if (pomlckaA < 0 || pomlckaB < 0) {
        return pomlckaA < 0 ? 1 : -1;
    }
    // Dots and further dashes separate alike, so "rc-1" equals "rc.1".
    return porovnejPo(a.mid(pomlckaA + 1).split(oddelovac), b.mid(pomlckaB + 1).split(oddelovac),
                      std::nullopt, porovnejCast);
}

std::optional<PolozkaAppcastu> novejsi(const QList<PolozkaAppcastu>& polozky, const QString& verze,
                                       const QSet<QString>& kanaly) {
    std::optional<PolozkaAppcastu> nejlepsi;
    for (const PolozkaAppcastu& p : polozky) {
        if (!p.kanal.isEmpty() && !kanaly.contains(p.kanal)) {
            continue;
        }
        // The strict comparison keeps the first of two equal versions in the feed's order.
        if (porovnejVerze(p.verze, verze) > 0 &&
            (!nejlepsi || porovnejVerze(p.verze, nejlepsi->verze) > 0)) {
            nejlepsi = p;
        }
    }
    return nejlepsi;
}

}  // namespace kvelo
