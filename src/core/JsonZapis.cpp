/*
 * Turns a JSON value into UTF-8 text by walking it recursively and appending to one shared buffer.
 * zapis starts the walk at depth 0; zapisHodnotu picks the form by type and calls itself for
 * nested values with the depth one higher. Strings and object keys both go through zapisText,
 * which asks escape about each byte, and numbers go through zapisCislo.
 */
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

// The escape sequence of a character that JSON text may not hold as it is,
// or nothing for one that goes through unchanged. Only ASCII characters are
// escaped, and no byte of a longer character in UTF-8 is one.
const char* escape(char c, Lomitko lomitko, std::array<char, 7>& kod) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '/':
            return lomitko == Lomitko::escapovane ? "\\/" : nullptr;
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        case '\b':
            return "\\b";
        case '\f':
            return "\\f";
        default:
            // Where char is signed, the bytes of longer UTF-8 characters are negative; without the
            // cast they would pass as below 0x20 and be escaped.
            if (static_cast<unsigned char>(c) < 0x20) {
                constexpr char cislice[] = "0123456789abcdef";
                kod = {'\\', 'u', '0', '0', cislice[(c >> 4) & 0xf], cislice[c & 0xf], '\0'};
                return kod.data();
            }
            return nullptr;
    }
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
    // Whole doubles below 2^53 convert to qint64 exactly, so 3.0 is written as 3; larger ones,
    // such as 1e20, fall through to to_chars.
    if (d == std::trunc(d) && std::fabs(d) < 9.007199254740992e15) {
        out += QByteArray::number(static_cast<qint64>(d));
        return;
    }
    // The shortest form of a double needs at most 24 characters, so the buffer cannot run out.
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
            zapisText(out, hodnota.toString(), lomitko);
            break;
        case QJsonValue::Array: {
            const QJsonArray pole = hodnota.toArray();
            // An empty container leaves before novyRadek, which would otherwise split its brackets
            // over two lines in the indented style.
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
            // The order is by UTF-16 code unit, so "B" comes before "a" whatever the locale.
            klice.sort();
            out += '{';
            for (qsizetype i = 0; i < klice.size(); ++i) {
                if (i > 0) {
                    out += ',';
                }
                novyRadek(hloubka + 1);
                zapisText(out, klice[i], lomitko);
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

// The text is converted whole, so that surrogate pairs reach UTF-8 together,
// and unescaped runs are copied as they are.
void zapisText(QByteArray& out, const QString& text, Lomitko lomitko) {
    const QByteArray utf8 = text.toUtf8();
    std::array<char, 7> kod{};
    out += '"';
    // Start of the run not yet copied. For a"b the quote at i = 1 copies a, adds its escape and
    // moves this to 2; b follows after the loop.
    qsizetype od = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (const char* sekvence = escape(utf8[i], lomitko, kod)) {
            out.append(utf8.constData() + od, i - od);
            out += sekvence;
            od = i + 1;
        }
    }
    out.append(utf8.constData() + od, utf8.size() - od);
    out += '"';
}

QByteArray zapis(const QJsonValue& hodnota, Styl styl, Lomitko lomitko) {
    QByteArray out;
    zapisHodnotu(out, hodnota, styl, lomitko, 0);
    return out;
}

}  // namespace kvelo::Json
