#include "naming/SitoveSpojeni.h"

#include "core/Identita.h"
#include "core/PromennaKvelo.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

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

    QNetworkRequest pozadavek(adresa);
    pozadavek.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    pozadavek.setTransferTimeout(static_cast<int>(std::max(0.0, limit) * 1000));
    // The body is a transcript: it goes to the configured service and
    // nowhere else. Qt would send it again to whatever host a 307 or 308
    // names, so no redirect is followed and one counts as no answer.
    pozadavek.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                           QNetworkRequest::ManualRedirectPolicy);

    // A manager and an event loop of this call's own, on the calling thread:
    // the naming queues are plain worker threads, and nothing of one request
    // (cookies, cache, connections) outlives it.
    QNetworkAccessManager spravce;
    spravce.setCookieJar(nullptr);
    QEventLoop smycka;
    QTimer hlidac;
    hlidac.setSingleShot(true);
    QObject::connect(&hlidac, &QTimer::timeout, &smycka, &QEventLoop::quit);
    QNetworkReply* odpoved =
        spravce.post(pozadavek, QJsonDocument(telo).toJson(QJsonDocument::Compact));
    // The body is taken as it arrives, and the request ends as soon as it
    // grows past what an answer can need.
    odpoved->setReadBufferSize(nejvysTela + 1);
    QByteArray teloOdpovedi;
    bool prilisDlouhe = false;
    const auto prectiDosla = [&] {
        teloOdpovedi += odpoved->read(nejvysTela + 1 - teloOdpovedi.size());
        prilisDlouhe = teloOdpovedi.size() > nejvysTela;
    };
    QObject::connect(odpoved, &QNetworkReply::readyRead, &smycka, [&] {
        prectiDosla();
        if (prilisDlouhe) {
            smycka.quit();
        }
    });
    QObject::connect(odpoved, &QNetworkReply::finished, &smycka, &QEventLoop::quit);
    hlidac.start(static_cast<int>((std::max(0.0, limit) + rezervaS) * 1000));
    if (!odpoved->isFinished()) {
        smycka.exec();
    }
    if (!prilisDlouhe) {
        prectiDosla();
    }

    std::optional<OdpovedServeru> vysledek;
    const QVariant stav = odpoved->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool presmerovani = stav.toInt() >= 300 && stav.toInt() <= 399;
    if ((odpoved->isFinished() || prilisDlouhe) && stav.isValid() && !presmerovani) {
        OdpovedServeru zaznam;
        zaznam.http = stav.toInt();
        // A body too long to be an answer reads as one that is no JSON object.
        if (!prilisDlouhe) {
            zaznam.json = QJsonDocument::fromJson(teloOdpovedi).object();
        }
        zaznam.retryAfter = sekundyZHlavicky(odpoved->rawHeader(QByteArrayLiteral("retry-after")));
        vysledek = zaznam;
    }
    odpoved->abort();
    delete odpoved;
    return vysledek;
}

}  // namespace kvelo
