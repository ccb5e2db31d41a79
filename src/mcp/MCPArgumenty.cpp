/*
 * Turns the loosely typed JSON arguments of a tool call into strings, numbers, flags and dates, or
 * throws a text telling the client what was expected. Each accessor looks its key up in the shared
 * object `a` and switches on the JSON type, either itself or through `text`, on which the query,
 * format and date readers build. Absent and null both mean not given and lead to a default or an
 * empty optional, except in the required variants, which throw. Accessors change nothing, so they
 * can be called in any order.
 */
#include "mcp/MCPArgumenty.h"

#include "core/Unicode.h"
#include "mcp/KompaktniJson.h"
#include "mcp/MCPChybaNastroje.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace kvelo {

std::optional<QString> MCPArgumenty::text(const QString& klic) const {
    const QJsonValue v = a.value(klic);
    switch (v.type()) {
        case QJsonValue::Undefined:
        case QJsonValue::Null:
            return std::nullopt;
        case QJsonValue::String: {
            const QString t = v.toString().trimmed();
            if (t.isEmpty()) {
                return std::nullopt;
            }
            return t;
        }
        case QJsonValue::Double:
            // toString() gives an empty string for a JSON number, so the number is written out as
            // JSON instead: 42 becomes "42".
            return QString::fromUtf8(kompaktniJson(v));
        default:
            throw MCPChybaNastroje(QStringLiteral("Argument '%1' must be a string.").arg(klic));
    }
}

QString MCPArgumenty::povinnyText(const QString& klic) const {
    std::optional<QString> t = text(klic);
    if (!t) {
        throw MCPChybaNastroje(QStringLiteral("Missing required argument '%1'.").arg(klic));
    }
    return *t;
}

std::optional<QString> MCPArgumenty::omezenyDotaz(std::optional<QString> dotaz) {
    // A text of no more UTF-16 units than the limit has no more characters.
    if (dotaz && dotaz->size() > nejdelsiDotaz && Unicode::pocetZnaku(*dotaz) > nejdelsiDotaz) {
        throw MCPChybaNastroje(
            QStringLiteral("Argument 'query' is too long: at most %1 characters.")
                .arg(nejdelsiDotaz));
    }
    return dotaz;
}

std::optional<QString> MCPArgumenty::dotaz() const {
    return omezenyDotaz(text(QStringLiteral("query")));
}

QString MCPArgumenty::povinnyDotaz() const {
    // The optional is never empty here: povinnyText throws when there is no text, and omezenyDotaz
    // returns its argument unchanged or throws.
    return *omezenyDotaz(povinnyText(QStringLiteral("query")));
}

// The bounds act differently: a value below `min` is an error, one above `max` is lowered to it.
// With 1 and 50, 80 gives 50 and 0 throws. The default is returned without a range check.
int MCPArgumenty::celeCislo(const QString& klic, int vychozi, int min, int max) const {
    const QJsonValue v = a.value(klic);
    const auto chyba = [&] {
        return MCPChybaNastroje(
            QStringLiteral("Argument '%1' must be a whole number from %2 to %3.")
                .arg(klic)
                .arg(min)
                .arg(max));
    };
    qint64 hodnota = 0;
    switch (v.type()) {
        case QJsonValue::Undefined:
        case QJsonValue::Null:
            return vychozi;
        case QJsonValue::Double: {
            const double d = v.toDouble();
            // NaN fails the first test, being unequal to itself; infinity equals its own rounding
            // and is stopped by the second.
            if (d != std::round(d) || !(std::fabs(d) < 1e9)) {
                throw chyba();
            }
            hodnota = static_cast<qint64>(d);
            break;
        }
        case QJsonValue::String: {
            // Anchored at the very end: "$" would also match before a final line
            // feed, which toLongLong then skips as white space.
            static const QRegularExpression celeCislo(
                QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
            const QString t = Unicode::orizniMezery(v.toString());
            bool ok = false;
            hodnota = t.toLongLong(&ok);
            // The pattern takes digits of any length, so `ok` is what rejects a number too large
            // for qint64.
            if (!celeCislo.match(t).hasMatch() || !ok) {
                throw chyba();
            }
            break;
        }
        default:
            throw chyba();
    }
    if (hodnota < min) {
        throw chyba();
    }
    // Clamped while still 64-bit: "5000000000" would not fit an int if narrowed first.
    return static_cast<int>(std::min<qint64>(hodnota, max));
}

int MCPArgumenty::cislo(const QString& klic, int vychozi, int max) const {
    return celeCislo(klic, vychozi, 1, max);
}

int MCPArgumenty::cisloOdNuly(const QString& klic, int vychozi, int max) const {
    return celeCislo(klic, vychozi, 0, max);
}

// Any non-zero number is true, but a string must be one of the listed words: the number 2 gives
// true, "2" throws.
bool MCPArgumenty::ano(const QString& klic) const {
    const QJsonValue v = a.value(klic);
    switch (v.type()) {
        case QJsonValue::Undefined:
        case QJsonValue::Null:
            return false;
        case QJsonValue::Bool:
            return v.toBool();
        case QJsonValue::Double:
            return v.toDouble() != 0;
        case QJsonValue::String: {
            const QString t = Unicode::orizniMezery(v.toString()).toLower();
            for (const char* ano : {"true", "yes", "1", "ano"}) {
                if (t == QLatin1String(ano)) {
                    return true;
                }
            }
            // The empty entry makes a blank string mean false, like an absent argument.
            for (const char* ne : {"false", "no", "0", "ne", ""}) {
                if (t == QLatin1String(ne)) {
                    return false;
                }
            }
            break;
        }
        default:
            break;
    }
    // Unlisted words leave the switch by `break` and end here together with arrays and objects.
    throw MCPChybaNastroje(QStringLiteral("Argument '%1' must be true or false.").arg(klic));
}

bool MCPArgumenty::format() const {
    const std::optional<QString> t = text(QStringLiteral("format"));
    if (!t) {
        return false;
    }
    const QString f = t->toLower();
    if (f == u"markdown" || f == u"md") {
        return false;
    }
    if (f == u"plain" || f == u"text") {
        return true;
    }
    throw MCPChybaNastroje(QStringLiteral("Argument 'format' must be \"markdown\" or \"plain\"."));
}

std::optional<QDateTime> MCPArgumenty::den(const QString& klic) const {
    const std::optional<QString> t = text(klic);
    if (!t) {
        return std::nullopt;
    }
    static const QRegularExpression tvar(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QString vzor = QStringLiteral("yyyy-MM-dd");
    const QDate den = QDate::fromString(*t, vzor);
    // Writing the day back catches what the parser would quietly move, such
    // as a 30th of February.
    if (!tvar.match(*t).hasMatch() || !den.isValid() || den.toString(vzor) != *t) {
        throw MCPChybaNastroje(
            QStringLiteral("Argument '%1' must be a date in the form YYYY-MM-DD (got \"%2\").")
                .arg(klic, *t));
    }
    // Where a clock change skips midnight, startOfDay gives the first moment of the day that
    // exists.
    return den.startOfDay();
}

}  // namespace kvelo
