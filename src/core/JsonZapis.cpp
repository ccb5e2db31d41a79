#include "core/JsonZapis.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <array>
#include <charconv>
#include <cmath>

namespace kvelo::Json {

namespace {

// The escape sequence of a UTF-16 unit that JSON text may not hold as it is,
// or an empty array for one that goes through unchanged.
QByteArray escape(char16_t c, Lomitko lomitko) {
    switch (c) {
        case u'"':
            return "\\\"";
        case u'\\':
            return "\\\\";
        case u'/':
            return lomitko == Lomitko::escapovane ? "\\/" : QByteArray();
        case u'\n':
            return "\\n";
        case u'\r':
            return "\\r";
        case u'\t':
            return "\\t";
        case u'\b':
            return "\\b";
        case u'\f':
            return "\\f";
        default:
            if (c < 0x20) {
                return "\\u00" + QByteArray::number(c, 16).rightJustified(2, '0');
            }
            return {};
    }
}

// Unescaped runs are converted as whole strings so that surrogate pairs reach
// UTF-8 together.
void zapisRetezec(QByteArray& out, const QString& text, Lomitko lomitko) {
    out += '"';
    qsizetype od = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QByteArray sekvence = escape(text[i].unicode(), lomitko);
        if (!sekvence.isEmpty()) {
            out += QStringView(text).mid(od, i - od).toUtf8();
            out += sekvence;
            od = i + 1;
        }
    }
    out += QStringView(text).mid(od).toUtf8();
    out += '"';
}

void zapisCislo(QByteArray& out, const QJsonValue& hodnota) {
    const QCborValue cbor = QCborValue::fromJsonValue(hodnota);
    if (cbor.isInteger()) {
        out += QByteArray::number(cbor.toInteger());
        return;
    }
    const double d = hodnota.toDouble();
    if (!std::isfinite(d)) {
        // JSON has no infinity or NaN; JSON parsers everywhere read null.
        out += "null";
        return;
    }
    if (d == std::trunc(d) && std::fabs(d) < 9.007199254740992e15) {
        out += QByteArray::number(static_cast<qint64>(d));
        return;
    }
    std::array<char, 32> buf{};
    const auto [konec, chyba] = std::to_chars(buf.data(), buf.data() + buf.size(), d);
    out.append(buf.data(), konec - buf.data());
}

void zapisHodnotu(QByteArray& out, const QJsonValue& hodnota, Styl styl, Lomitko lomitko,
                  int hloubka) {
    const bool odsazeny = styl == Styl::odsazeny;
    auto novyRadek = [&](int uroven) {
        if (odsazeny) {
            out += '\n';
            out += QByteArray(uroven * 2, ' ');
        }
    };
    switch (hodnota.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            out += "null";
            break;
        case QJsonValue::Bool:
            out += hodnota.toBool() ? "true" : "false";
            break;
        case QJsonValue::Double:
            zapisCislo(out, hodnota);
            break;
        case QJsonValue::String:
            zapisRetezec(out, hodnota.toString(), lomitko);
            break;
        case QJsonValue::Array: {
            const QJsonArray pole = hodnota.toArray();
            if (pole.isEmpty()) {
                out += "[]";
                break;
            }
            out += '[';
            for (qsizetype i = 0; i < pole.size(); ++i) {
                if (i > 0) {
                    out += ',';
                }
                novyRadek(hloubka + 1);
                zapisHodnotu(out, pole.at(i), styl, lomitko, hloubka + 1);
            }
            novyRadek(hloubka);
            out += ']';
            break;
        }
        case QJsonValue::Object: {
            const QJsonObject objekt = hodnota.toObject();
            if (objekt.isEmpty()) {
                out += "{}";
                break;
            }
            QStringList klice = objekt.keys();
            klice.sort();
            out += '{';
            for (qsizetype i = 0; i < klice.size(); ++i) {
                if (i > 0) {
                    out += ',';
                }
                novyRadek(hloubka + 1);
                zapisRetezec(out, klice[i], lomitko);
                out += odsazeny ? " : " : ":";
                zapisHodnotu(out, objekt.value(klice[i]), styl, lomitko, hloubka + 1);
            }
            novyRadek(hloubka);
            out += '}';
            break;
        }
    }
}

}  // namespace

QByteArray zapis(const QJsonValue& hodnota, Styl styl, Lomitko lomitko) {
    QByteArray out;
    zapisHodnotu(out, hodnota, styl, lomitko, 0);
    return out;
}

}  // namespace kvelo::Json
