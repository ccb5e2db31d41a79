#include "naming/SitoveSpojeni.h"

#include "core/Identita.h"
#include "core/PromennaKvelo.h"
#include "platform/sit/DotazHttp.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkReply>

#include <algorithm>
#include <cmath>

namespace kvelo {

namespace {

// A request the process holds on to for at most its limit plus this much.
constexpr double rezervaS = 5;

// The most of an answer's body that is read. A title of 100 characters, a
// description of 300 and a project's name are a few kilobytes even with
// every character escaped; a longer body is no answer of the service, and
// reading it on would hold whatever the peer sends.
constexpr qsizetype nejvysTela = 64 * 1024;

bool jeTentoPocitac(const QUrl& adresa) {
    const QString hostitel = adresa.host();
    if (hostitel == QStringLiteral("localhost")) {
        return true;
    }
    const QHostAddress ip(hostitel);
    return !ip.isNull() && ip.isLoopback();
}

std::optional<double> sekundyZHlavicky(const QByteArray& hodnota) {
    bool ok = false;
    const double sekundy = QString::fromLatin1(hodnota).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(sekundy)) {
        return std::nullopt;
    }
    return sekundy;
}

}  // namespace

std::optional<QUrl> SitoveSpojeni::zaklad() {
    if (Identita::jeOstra()) {
        const QUrl adresa(QStringLiteral(KVELO_POJMENOVANI_URL));
        if (!Identita::ostryProvoz() || adresa.isEmpty() || !adresa.isValid()) {
            return std::nullopt;
        }
        return adresa;
    }
    const auto testovaci = promennaKvelo("KVELO_TEST_POJMENOVANI_URL");
    if (!testovaci) {
        return std::nullopt;
    }
    const QUrl adresa(*testovaci);
    if (!adresa.isValid() || !jeTentoPocitac(adresa)) {
        return std::nullopt;
    }
    return adresa;
}

std::optional<OdpovedServeru> SitoveSpojeni::posli(const QString& cesta, const QJsonObject& telo,
                                                   double limit) {
    QUrl adresa = zaklad_;
    QString slozky = adresa.path();
    if (!slozky.endsWith(QLatin1Char('/'))) {
        slozky += QLatin1Char('/');
    }
    adresa.setPath(slozky + cesta);

    // The body is a transcript: it goes to the configured service and
    // nowhere else, so a redirect is never followed (the client refuses one
    // for every request with a body) and counts as no answer.
    std::optional<HlavickaHttp> hlavicka;
    QByteArray teloOdpovedi;
    bool prilisDlouhe = false;
    DotazHttp::Obsluha obsluha;
    obsluha.hlavicka = [&hlavicka](const HlavickaHttp& h) {
        hlavicka = h;
        return true;
    };
    // The body is taken as it arrives, and the request ends as soon as it
    // grows past what an answer can need.
    obsluha.data = [&](QByteArrayView data) {
        teloOdpovedi.append(
            data.first(std::min(data.size(), nejvysTela + 1 - teloOdpovedi.size())));
        prilisDlouhe = teloOdpovedi.size() > nejvysTela;
        return !prilisDlouhe;
    };
    const double sekund = std::max(0.0, limit);
    // A connection and an event loop of this call's own, on the calling
    // thread: the naming queues are plain worker threads, and nothing of one
    // request outlives it.
    const KonecDotazu konec =
        DotazHttp::probehni(adresa, {}, obsluha, static_cast<int>(sekund * 1000),
                            QDeadlineTimer(static_cast<qint64>((sekund + rezervaS) * 1000)),
                            TeloDotazu{QByteArrayLiteral("application/json"),
                                       QJsonDocument(telo).toJson(QJsonDocument::Compact)});
    const bool cele = konec.chyba == QNetworkReply::NoError && !konec.vyjimka;
    if (!cele || !hlavicka || (hlavicka->kod >= 300 && hlavicka->kod <= 399)) {
        return std::nullopt;
    }
    OdpovedServeru zaznam;
    zaznam.http = hlavicka->kod;
    // A body too long to be an answer reads as one that is no JSON object.
    if (!prilisDlouhe) {
        zaznam.json = QJsonDocument::fromJson(teloOdpovedi).object();
    }
    zaznam.retryAfter = sekundyZHlavicky(hlavicka->hodnota("Retry-After").value_or(QByteArray()));
    return zaznam;
}

}  // namespace kvelo
