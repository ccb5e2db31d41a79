/*
 * Converts single TOML values between their source text and Qt strings, keeping no state between
 * calls. An array is cut into elements at its quotes, each element goes through the single-string
 * reader, and a double-quoted one ends in the escape decoder. The decoder throws on bad input,
 * while the two optional-returning readers turn that into an absent value, so "not a plain string"
 * is an ordinary result for their callers.
 */
#include "aiconnect/PATomlHodnoty.h"

#include "aiconnect/PAChyba.h"
#include "aiconnect/Uvozovky.h"

#include <QByteArrayView>

namespace kvelo::PATomlHodnoty {

namespace {

// Stops at the first byte that is not a hex digit. The caller passes at most eight digits, which
// just fill the 32 bits, so the sum cannot overflow.
std::optional<char32_t> hexadecimalne(QByteArrayView cislice) {
    char32_t hodnota = 0;
    for (const char c : cislice) {
        int k = -1;
        if (c >= '0' && c <= '9') {
            k = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            k = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            k = c - 'A' + 10;
        }
        if (k < 0) {
            return std::nullopt;
        }
        hodnota = hodnota * 16 + char32_t(k);
    }
    return hodnota;
}

}  // namespace

QString dekodujZakladni(const QByteArray& bajty) {
    // Index of the closing quote; an escape may neither start its second byte there nor take
    // digits from it.
    const qsizetype konec = bajty.size() - 1;
    if (bajty.size() < 2 || bajty.front() != '"' || bajty.back() != '"') {
        throw PATomlChyba(QStringLiteral("Není řetězec"), 0);
    }
    QByteArray vysledek;
    qsizetype k = 1;
    while (k < konec) {
        const char c = bajty[k];
        if (c != '\\') {
            vysledek.append(c);
            ++k;
            continue;
        }
        // In "a\" the last quote belongs to the escape: konec is 3, the backslash sits at 2, and 2
        // + 1 reaches konec, so the string is refused.
        if (k + 1 >= konec) {
            throw PATomlChyba(QStringLiteral("Neplatná escape sekvence"), k);
        }
        int pocetCislic = 0;
        switch (bajty[k + 1]) {
            case '"':
                vysledek.append('"');
                break;
            case '\\':
                vysledek.append('\\');
                break;
            case 'b':
                vysledek.append('\b');
                break;
            case 'f':
                vysledek.append('\f');
                break;
            case 'n':
                vysledek.append('\n');
                break;
            case 'r':
                vysledek.append('\r');
                break;
            case 't':
                vysledek.append('\t');
                break;
            case 'e':
                vysledek.append('\x1B');
                break;
            case 'x':
                pocetCislic = 2;
                break;
            case 'u':
                pocetCislic = 4;
                break;
            case 'U':
                pocetCislic = 8;
                break;
            default:
                throw PATomlChyba(QStringLiteral("Neplatná escape sekvence"), k);
        }
        // Zero digits means that a two-byte escape was already appended above.
        if (pocetCislic == 0) {
            k += 2;
            continue;
        }
        const qsizetype prvni = k + 2;
        // The length is tested before slicing, because sliced() must stay within the array. The
        // digits name a code point, not a byte: \xE9 appends the two UTF-8 bytes of U+00E9.
        const std::optional<char32_t> bod =
            prvni + pocetCislic > konec
                ? std::nullopt
                : hexadecimalne(QByteArrayView(bajty).sliced(prvni, pocetCislic));
        // Surrogate halves and numbers past the last Unicode code point are not characters and
        // have no UTF-8 form.
        if (!bod || *bod > 0x10FFFF || (*bod >= 0xD800 && *bod <= 0xDFFF)) {
            throw PATomlChyba(QStringLiteral("Neplatný kód znaku"), prvni);
        }
        vysledek += QString::fromUcs4(&*bod, 1).toUtf8();
        k = prvni + pocetCislic;
    }
    // Bytes outside escapes were copied unchecked, and fromUtf8() would silently put replacement
    // characters in place of broken ones.
    if (!QByteArrayView(vysledek).isValidUtf8()) {
        throw PATomlChyba(QStringLiteral("Řetězec není UTF-8"), 0);
    }
    return QString::fromUtf8(vysledek);
}

std::optional<QString> retezec(const QString& hodnota) {
    const QByteArray bajty = hodnota.toUtf8();
    if (bajty.size() < 2) {
        return std::nullopt;
    }
    // Literal strings have no escapes, so the inside is taken as it stands. The triple-quote test
    // keeps multi-line strings out.
    if (bajty.front() == '\'' && bajty.back() == '\'' && !bajty.startsWith("'''")) {
        return QString::fromUtf8(bajty.sliced(1, bajty.size() - 2));
    }
    if (bajty.front() == '"' && !bajty.startsWith("\"\"\"")) {
        try {
            return dekodujZakladni(bajty);
        } catch (const PATomlChyba&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<QStringList> poleRetezcu(const QString& hodnota) {
    const QByteArray text = hodnota.trimmed().toUtf8();
    if (!text.startsWith('[') || !text.endsWith(']') || text.size() < 2) {
        return std::nullopt;
    }
    const QByteArray vnitrek = text.sliced(1, text.size() - 2);
    QStringList retezce;
    qsizetype k = 0;
    while (true) {
        // Commas are skipped together with blanks and line breaks, which lets a trailing comma
        // through: ["a", "b",] gives two strings.
        while (k < vnitrek.size() && QByteArrayView(" \t\r\n,").contains(vnitrek[k])) {
            ++k;
        }
        if (k == vnitrek.size()) {
            return retezce;
        }
        const char uvozovka = vnitrek[k];
        if (uvozovka != '"' && uvozovka != '\'') {
            return std::nullopt;
        }
        qsizetype konec = k + 1;
        while (konec < vnitrek.size() && vnitrek[konec] != uvozovka) {
            // A backslash takes the next byte with it, so \" does not end a basic string. The step
            // of two can pass the end, hence the >= test below.
            konec += uvozovka == '"' && vnitrek[konec] == '\\' ? 2 : 1;
        }
        if (konec >= vnitrek.size()) {
            return std::nullopt;
        }
        const auto prvek = retezec(QString::fromUtf8(vnitrek.sliced(k, konec + 1 - k)));
        if (!prvek) {
            return std::nullopt;
        }
        retezce << *prvek;
        k = konec + 1;
    }
}

QString zakladni(const QString& text) {
    // The predicate matches the control characters and DEL, which a basic string may not hold raw;
    // tab, which TOML would allow, is matched too.
    return vUvozovkach(
        text, [](char16_t c) { return c < 0x20 || c == 0x7F; }, true);
}

}  // namespace kvelo::PATomlHodnoty
