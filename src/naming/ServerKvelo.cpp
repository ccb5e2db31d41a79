/*
 * Turns one transcript into a JSON request to the naming service, and the answer into a title, a
 * fallback without the cloud (offline) or a later attempt (pozdeji). Nothing is sent until the
 * connection, the pause and the consent have been checked, in that order. The answer is then used
 * twice: a fair-use limit sets the pause, which lives in the provider and in its store, while the
 * status and error code decide the result. Building the body and judging the answer use no
 * provider state.
 */
#include "naming/ServerKvelo.h"

#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/Unicode.h"
#include "store/DoLogu.h"
#include "transcription/JazykPrepisu.h"
#include "transcription/ZpText.h"

#include <QJsonArray>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace kvelo {

namespace {

const QString duvodBezSpojeni = QStringLiteral("tohle sestavení nemá spojení se serverem");
// Any source outside this list is sent as "mac" by telo().
const QStringList znameZdroje = {QStringLiteral("mac"), QStringLiteral("iphone"),
                                 QStringLiteral("diktafon"), QStringLiteral("import")};

QString orizni(const QString& text) {
    return text.trimmed();
}

// A text from the answer made fit for a title or a description.
QString vycisti(const QString& text) {
    return orizni(Unicode::bezRidicichZnaku(text));
}

// Gives nothing when the detail is missing, the value is not a text or the text is no valid ISO
// time; callers then go on without a date and without a pause.
std::optional<QDateTime> casResetu(const OdpovedServeru& odpoved) {
    const auto detail = odpoved.detail();
    if (!detail || !detail->value(QStringLiteral("pristi_reset")).isString()) {
        return std::nullopt;
    }
    const QDateTime reset = QDateTime::fromString(
        detail->value(QStringLiteral("pristi_reset")).toString(), Qt::ISODateWithMs);
    if (!reset.isValid()) {
        return std::nullopt;
    }
    return reset;
}

// The service's month turns at midnight UTC: the day of the reset is that
// day everywhere, not the evening before in the zones west of Greenwich.
QString denCesky(const QDateTime& datum) {
    return datum.toUTC().toString(QStringLiteral("d. M. yyyy"));
}

// The pause after a fair-use-limit answer. The limit is monthly and its
// month turns at midnight UTC, so no reset lies past the start of the next
// month: a later one (a damaged answer, a year 9999) would switch naming off
// for good, so the pause ends there at the latest. A reset already past
// pauses nothing.
std::optional<QDateTime> ohranicenaPauza(const std::optional<QDateTime>& reset,
                                         const QDateTime& ted) {
    if (!reset || *reset <= ted) {
        return std::nullopt;
    }
    const QDate dnes = ted.toUTC().date();
    // Counted from the first day of the month, because adding a month to the 31st would land on
    // the last day of a shorter month. Any moment in December gives 1 January of the next year,
    // 00:00 UTC.
    const QDateTime pristiMesic(QDate(dnes.year(), dnes.month(), 1).addMonths(1), QTime(0, 0),
                                QTimeZone::utc());
    return std::min(*reset, pristiMesic);
}

// The reason has to begin with duvodLimit, since tykaSeVsech() recognises it by that prefix. The
// message for the user is built so that it still reads as a sentence when the reset time is
// unknown and the date is left out.
VysledekPojmenovani ferovyLimit(const OdpovedServeru& odpoved) {
    const auto detail = odpoved.detail();
    // Any other value, or no detail at all, is reported as the limit of hours.
    const bool volani =
        detail && detail->value(QStringLiteral("duvod")).toString() == QStringLiteral("volani");
    QString zprava =
        QStringLiteral("Tenhle měsíc je limit pojmenování v\u00A0cloudu vyčerpaný. Přepisy");
    if (const auto reset = casResetu(odpoved)) {
        zprava += QStringLiteral(" do ") + denCesky(*reset);
    }
    zprava += QStringLiteral(" dostanou název podle schůzky nebo času.");
    return VysledekPojmenovani::offline(
        ServerKvelo::duvodLimit + QStringLiteral(" (") +
            (volani ? QStringLiteral("počet přepisů") : QStringLiteral("hodiny")) +
            QStringLiteral(")"),
        zprava);
}

// The project for unfiled transcripts is left out: it is no choice to offer, and nazev() falls
// back to it by itself. A project without recent topics gets an empty array, so its object has the
// same keys as the others.
QJsonArray projektyDoTela(const PozadavekPojmenovani& pozadavek) {
    QJsonArray projekty;
    for (const Projekt& projekt : pozadavek.projekty) {
        if (projekt.nazev == Projekt::nezarazeno) {
            continue;
        }
        projekty.append(QJsonObject{
            {QStringLiteral("nazev"), projekt.nazev},
            {QStringLiteral("popis"), projekt.popis},
            {QStringLiteral("klicova_slova"), QJsonArray::fromStringList(projekt.klicovaSlova)},
            {QStringLiteral("nedavne_hovory"),
             QJsonArray::fromStringList(pozadavek.nedavne.value(projekt.nazev))},
        });
    }
    return projekty;
}

// Joins the application and the meeting title, whichever are not blank: "App" and "Porada" give
// "App: Porada", one alone stands without the colon, and none gives a JSON null. The cut to 60
// characters applies to the joined text.
QJsonValue aplikaceDoTela(const PozadavekPojmenovani& pozadavek) {
    QStringList casti;
    for (const auto& cast : {pozadavek.aplikace, pozadavek.nazevSchuzky}) {
        const QString text = orizni(cast.value_or(QString()));
        if (!text.isEmpty()) {
            casti.append(text);
        }
    }
    if (casti.isEmpty()) {
        return QJsonValue::Null;
    }
    return Unicode::prvniZnaky(casti.join(QStringLiteral(": ")), 60);
}

bool jePodporovanyJazyk(const QString& kod) {
    const auto jazyk = jazykZTextu(kod);
    // The automatic setting is a known value but names no language, so it is refused like an
    // unknown code and telo() sends "cs".
    return jazyk && *jazyk != JazykPrepisu::automaticky;
}

}  // namespace

// Every reason caused by the monthly limit starts with this text, both on the answer itself and
// during the pause. A reason worded without it would no longer be recognised by tykaSeVsech().
const QString ServerKvelo::duvodLimit = QStringLiteral("vyčerpaný měsíční limit pojmenování");

std::optional<QString> OdpovedServeru::kodChyby() const {
    // toObject() gives an empty object for a value of another type, so a malformed body ends as
    // "no code" in the test below.
    const QJsonValue kod =
        json.value(QStringLiteral("chyba")).toObject().value(QStringLiteral("kod"));
    if (!json.value(QStringLiteral("chyba")).isObject() || !kod.isString()) {
        return std::nullopt;
    }
    return kod.toString();
}

std::optional<QJsonObject> OdpovedServeru::detail() const {
    const QJsonValue chyba = json.value(QStringLiteral("chyba"));
    const QJsonValue detail = chyba.toObject().value(QStringLiteral("detail"));
    if (!chyba.isObject() || !detail.isObject()) {
        return std::nullopt;
    }
    return detail.toObject();
}

// The pause store and the clock are used right here without a check, so both must be set. A null
// connection is allowed; pojmenuj() answers it with an offline result.
ServerKvelo::ServerKvelo(std::shared_ptr<SpojeniSeServerem> spojeni, std::function<bool()> souhlas,
                         std::shared_ptr<PauzaPojmenovani> pauza, std::function<QDateTime()> hodiny)
    : spojeni_(std::move(spojeni)),
      souhlas_(std::move(souhlas)),
      pauza_(std::move(pauza)),
      hodiny_(std::move(hodiny)) {
    // A stored pause beyond its bound (a damaged settings file, an earlier
    // build) is stored bounded: read afresh by every provider, it would move
    // on with each month and never end.
    const std::optional<QDateTime> ulozena = pauza_->nacti();
    // A stored pause that has already run out gives no pause, and the store is left as it is.
    pauzaDo_ = ohranicenaPauza(ulozena, hodiny_());
    // Reading `ulozena` is valid here because ohranicenaPauza() returns a moment only when it was
    // given one.
    if (pauzaDo_ && *pauzaDo_ != *ulozena) {
        pauza_->uloz(*pauzaDo_);
    }
}

// Blocks the caller until the transport returns. The three early returns send nothing and write no
// log line; from the fourth step on, each outcome is logged with its duration.
VysledekPojmenovani ServerKvelo::pojmenuj(const PozadavekPojmenovani& pozadavek,
                                          std::optional<double> limit) {
    if (!spojeni_) {
        return VysledekPojmenovani::offline(duvodBezSpojeni);
    }
    // Compares with the moment held in this object; the store is read only in the constructor, so
    // a pause stored by another provider meanwhile is not seen here.
    if (pauzaDo_ && hodiny_() < *pauzaDo_) {
        return VysledekPojmenovani::offline(duvodLimit + QStringLiteral(", do ") +
                                            denCesky(*pauzaDo_) +
                                            QStringLiteral(" se server nevolá"));
    }
    // Asked on each call, last before sending, so a consent withdrawn after the provider was built
    // still stops the transcript.
    if (!souhlas_()) {
        return VysledekPojmenovani::offline(zpDuvodCloudVypnuty);
    }

    // Monotonic time, so a change of the system clock during the request does not distort the
    // logged duration.
    const double zacatek = Hodiny::monotonni();
    QStringList nazvy;
    for (const Projekt& projekt : pozadavek.projekty) {
        nazvy.append(projekt.nazev);
    }
    const auto odpoved =
        spojeni_->posli(QStringLiteral("pojmenuj"), telo(pozadavek), limit.value_or(limitS));
    // Status 429 alone is not enough: without this code it means too many requests in a row, which
    // vyhodnot() turns into a later attempt and which must not start a pause.
    if (odpoved && odpoved->http == 429 && odpoved->kodChyby() == QStringLiteral("FEROVY_LIMIT")) {
        zapamatujPauzu(*odpoved);
    }
    const VysledekPojmenovani vysledek = vyhodnot(odpoved, nazvy);

    // The fraction is cut off, not rounded: 2.9 seconds are logged as 2.
    const QString sekundy = QString::number(static_cast<qint64>(Hodiny::monotonni() - zacatek));
    switch (vysledek.druh) {
        case VysledekPojmenovani::Druh::ok:
            log(QStringLiteral("Pojmenování (server): [") +
                DoLogu::projekt(vysledek.navrh.projekt) + QStringLiteral(", ") +
                DoLogu::nazev(vysledek.navrh.nazev) + QStringLiteral(", ") + sekundy +
                QStringLiteral(" s]"));
            break;
        case VysledekPojmenovani::Druh::offline:
            log(QStringLiteral("Pojmenování (server): název bez cloudu, ") + vysledek.duvod +
                QStringLiteral(" (") + sekundy + QStringLiteral(" s)"));
            break;
        case VysledekPojmenovani::Druh::pozdeji:
            log(QStringLiteral("Pojmenování (server): ") + vysledek.duvod +
                QStringLiteral(", zkusím to později (") + sekundy + QStringLiteral(" s)"));
            break;
    }
    return vysledek;
}

void ServerKvelo::zapamatujPauzu(const OdpovedServeru& odpoved) {
    const auto doKdy = ohranicenaPauza(casResetu(odpoved), hodiny_());
    // Without a usable reset time no pause begins, and the next transcript asks the service again.
    if (!doKdy) {
        return;
    }
    pauzaDo_ = doKdy;
    pauza_->uloz(*doKdy);
}

QJsonObject ServerKvelo::telo(const PozadavekPojmenovani& pozadavek) {
    // Whole seconds, at least 1: 0.4 rounds to 0 and is raised to 1, 61.5 becomes 62. NaN and
    // infinity have no JSON number, so they are sent as 1.
    const double delka =
        std::isfinite(pozadavek.delka) ? std::max(1.0, std::round(pozadavek.delka)) : 1.0;
    // The start is local time to the minute, without a zone offset. An unsupported language or
    // source is replaced by a default instead of stopping the request.
    return QJsonObject{
        {QStringLiteral("jazyk"),
         jePodporovanyJazyk(pozadavek.jazyk) ? pozadavek.jazyk : QStringLiteral("cs")},
        {QStringLiteral("prepis"), pozadavek.text},
        {QStringLiteral("delka_s"), delka},
        {QStringLiteral("zacatek"),
         pozadavek.datum.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm"))},
        {QStringLiteral("zdroj"),
         znameZdroje.contains(pozadavek.zdroj) ? pozadavek.zdroj : QStringLiteral("mac")},
        {QStringLiteral("aplikace"), aplikaceDoTela(pozadavek)},
        {QStringLiteral("projekty"), projektyDoTela(pozadavek)},
    };
}

std::optional<NavrzenyNazev> ServerKvelo::nazev(const QJsonObject& json,
                                                const QStringList& projekty) {
    const QJsonValue nazev = json.value(QStringLiteral("nazev"));
    const QString titulek = nazev.isString() ? vycisti(nazev.toString()) : QString();
    // A title is the one thing an answer must have: when it is missing, not a text or blank after
    // cleaning, there is no suggestion at all.
    if (titulek.isEmpty()) {
        return std::nullopt;
    }
    const QJsonValue projekt = json.value(QStringLiteral("projekt"));
    NavrzenyNazev navrh;
    // The answer cannot introduce a project: a name that does not exactly match one of the
    // request's projects, including its letter case, files the transcript as unfiled.
    navrh.projekt = projekt.isString() && projekty.contains(projekt.toString())
                        ? projekt.toString()
                        : Projekt::nezarazeno;
    // Cleaned before it is cut, so control characters and outer spaces do not use up the 100
    // characters.
    navrh.nazev = Unicode::prvniZnaky(titulek, 100);
    const QJsonValue popis = json.value(QStringLiteral("popis"));
    if (popis.isString()) {
        const QString vycisteny = vycisti(popis.toString());
        // A missing or blank description does not spoil the suggestion; `popis` is just left
        // unset.
        if (!vycisteny.isEmpty()) {
            navrh.popis = Unicode::prvniZnaky(vycisteny, 300);
        }
    }
    return navrh;
}

// Sorts the answer into a title, an offline result or a later attempt, which also carries the
// server's Retry-After when there is one. The order of the tests matters, because single codes are
// taken out before the general ranges.
VysledekPojmenovani ServerKvelo::vyhodnot(const std::optional<OdpovedServeru>& odpoved,
                                          const QStringList& projekty) {
    if (!odpoved) {
        return VysledekPojmenovani::pozdeji(QStringLiteral("server neodpovídá, nejspíš bez sítě"));
    }
    const int http = odpoved->http;
    const QString kod = odpoved->kodChyby().value_or(QString());
    if (http == 200) {
        if (auto navrh = nazev(odpoved->json, projekty)) {
            return VysledekPojmenovani::ok(std::move(*navrh));
        }
        return VysledekPojmenovani::offline(QStringLiteral("server vrátil odpověď bez názvu"));
    }
    if (http == 422) {
        return VysledekPojmenovani::offline(QStringLiteral("model přepis odmítl pojmenovat"));
    }
    if (http == 429) {
        if (kod == QStringLiteral("FEROVY_LIMIT")) {
            return ferovyLimit(*odpoved);
        }
        return VysledekPojmenovani::pozdeji(QStringLiteral("moc požadavků za sebou"),
                                            odpoved->retryAfter);
    }
    // Has to come before the range of 500 to 599 below, which would make it a later attempt.
    if (http == 502) {
        return VysledekPojmenovani::offline(QStringLiteral("model vrátil nečitelnou odpověď"));
    }
    if (http == 503) {
        return VysledekPojmenovani::pozdeji(
            kod == QStringLiteral("SLUZBA_VYPNUTA")
                ? QStringLiteral("pojmenování je na serveru dočasně vypnuté")
                : QStringLiteral("služba je dočasně nedostupná"),
            odpoved->retryAfter);
    }
    // The server errors left over, such as 500 or 504.
    if (http >= 500 && http <= 599) {
        return VysledekPojmenovani::pozdeji(
            QStringLiteral("chyba serveru (") + QString::number(http) + QStringLiteral(")"),
            odpoved->retryAfter);
    }
    // Everything else, including success codes other than 200. A 404 with the code "X" ends the
    // reason with "(404 X)", without a code with "(404)".
    QString duvod = QStringLiteral("server požadavek odmítl (") + QString::number(http);
    if (!kod.isEmpty()) {
        duvod += QStringLiteral(" ") + kod;
    }
    return VysledekPojmenovani::offline(duvod + QStringLiteral(")"));
}

bool ServerKvelo::tykaSeVsech(const QString& duvod) {
    // Compares only the beginning, because a date or the kind of limit follows it. Missing consent
    // or a missing connection gives false.
    return duvod.startsWith(duvodLimit);
}

}  // namespace kvelo
