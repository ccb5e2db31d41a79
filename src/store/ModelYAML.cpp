/*
 * Converts single values and flat lists between QString and a small part of YAML. On the way out,
 * potrebujeUvozovky tells whether a value would change its meaning or lose characters if written
 * bare, and uvozovky gives the quoted form; neither calls the other, so the caller combines them.
 * On the way in, text and seznam trim the input and hand what opens with a quote to ctiUvozovky,
 * falling back to the raw text when the quote is never closed. That scanner works on code points,
 * not UTF-16 units, so its positions index the scalar vector.
 */
#include "store/ModelYAML.h"

#include "core/Unicode.h"

#include <QChar>
#include <QRegularExpression>

#include <array>
#include <cstdint>
#include <string_view>

namespace kvelo::ModelYAML {

namespace {

// Characters that give a plain scalar another meaning when they come first.
constexpr std::u32string_view specialniZacatek = U"-?:,[]{}#&*!|>'\"%@`";

// Words that YAML 1.1 readers take for booleans or null.
constexpr std::array<std::u16string_view, 10> slova = {u"true", u"false", u"yes", u"no",   u"on",
                                                       u"off",  u"y",     u"n",   u"null", u"~"};

// The pattern has lower-case letters only, so the caller folds case and takes out underscores
// first. The whole text must match: "1e5" and "5." are numbers, "1.2.3" is not.
const QRegularExpression& reCislo() {
    // Everything a floating-point parser accepts in full: decimal with an
    // optional fraction and exponent, hexadecimal, infinities and NaN.
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(
            QStringLiteral("[+-]?(?:(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:e[+-]?[0-9]+)?"
                           "|0x(?:[0-9a-f]+(?:\\.[0-9a-f]*)?|\\.[0-9a-f]+)(?:p[+-]?[0-9]+)?"
                           "|inf|infinity|nan)")),
        QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// Anchored at the start only, so a date followed by more text, as in "2024-5-1 porada", matches
// too.
const QRegularExpression& reDatum() {
    static const QRegularExpression re(QStringLiteral("^[0-9]{4}-[0-9]{1,2}-[0-9]{1,2}"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// Wider than jeMezera below: line breaks count here as well.
bool jeBilyZnak(char32_t c) {
    return QChar::isSpace(c);
}

bool jeRidici(char32_t c) {
    return QChar::category(c) == QChar::Other_Control;
}

// The text must not be empty. A surrogate without its partner is returned as it is.
char32_t prvniSkalar(const QString& text) {
    const char16_t prvni = text.at(0).unicode();
    if (QChar::isHighSurrogate(prvni) && text.size() > 1 && text.at(1).isLowSurrogate()) {
        return QChar::surrogateToUcs4(prvni, text.at(1).unicode());
    }
    return prvni;
}

// Reads exactly `pocet` places from `od` and gives nothing when the input ends sooner, a character
// is not a hex digit or the value is no Unicode scalar. A plus sign uses up one of the places:
// "+041" with `pocet` 4 gives 0x41.
std::optional<char32_t> hexadecimalne(const std::vector<char32_t>& s, std::size_t od,
                                      std::size_t pocet) {
    if (od + pocet > s.size()) {
        return std::nullopt;
    }
    std::size_t i = od;
    // The integer parser behind this escape accepts a leading plus sign.
    if (s[i] == U'+') {
        ++i;
    }
    if (i == od + pocet) {
        return std::nullopt;
    }
    std::uint64_t hodnota = 0;
    for (; i < od + pocet; ++i) {
        const char32_t c = s[i];
        std::uint32_t h = 0;
        if (c >= U'0' && c <= U'9') {
            h = c - U'0';
        } else if (c >= U'a' && c <= U'f') {
            h = c - U'a' + 10;
        } else if (c >= U'A' && c <= U'F') {
            h = c - U'A' + 10;
        } else {
            return std::nullopt;
        }
        hodnota = hodnota * 16 + h;
    }
    if (hodnota > 0x10FFFF || (hodnota >= 0xD800 && hodnota <= 0xDFFF)) {
        return std::nullopt;
    }
    return static_cast<char32_t>(hodnota);
}

void pridej(QString& text, char32_t c) {
    if (QChar::requiresSurrogates(c)) {
        text.append(QChar(QChar::highSurrogate(c)));
        text.append(QChar(QChar::lowSurrogate(c)));
    } else {
        text.append(QChar(static_cast<char16_t>(c)));
    }
}

QString usek(const std::vector<char32_t>& s, std::size_t od, std::size_t do_) {
    QString text;
    for (std::size_t i = od; i < do_; ++i) {
        pridej(text, s[i]);
    }
    return text;
}

bool jeUvozovka(char32_t c) {
    return c == U'"' || c == U'\'';
}

// The white space these rules trim: space separators and the tab, never
// line breaks.
bool jeMezera(char32_t c) {
    // The tab is a control character, not a space separator, so it needs its own test.
    return c == U'\t' || QChar::category(c) == QChar::Separator_Space;
}

// For a text of white space only, the first loop reaches the end, the second has nothing left to
// do and the result is empty.
QString orizni(const QString& v) {
    const auto s = Unicode::skalary(v);
    std::size_t od = 0;
    std::size_t do_ = s.size();
    while (od < do_ && jeMezera(s[od])) {
        ++od;
    }
    while (do_ > od && jeMezera(s[do_ - 1])) {
        --do_;
    }
    if (od == 0 && do_ == s.size()) {
        return v;
    }
    return usek(s, od, do_);
}

}  // namespace

bool potrebujeUvozovky(const QString& v) {
    // A bare empty value reads as null in YAML, not as an empty string.
    if (v.isEmpty()) {
        return true;
    }
    // The first scalar decides, not the first grapheme cluster: "[" followed
    // by a combining mark still opens a flow sequence for a YAML reader.
    const char32_t prvni = prvniSkalar(v);
    if (specialniZacatek.find(prvni) != std::u32string_view::npos || jeBilyZnak(prvni)) {
        return true;
    }
    // A space at the end of a bare value would be lost, because text() trims it on reading.
    if (jeBilyZnak(prvniSkalar(Unicode::znaky(v).constLast()))) {
        return true;
    }
    // Looks anywhere in the value, not just where YAML gives these characters a meaning. "12:30"
    // is caught here, which YAML 1.1 readers may take for a base-60 number.
    if (v.contains(QLatin1Char(':')) || v.contains(QLatin1Char('#'))) {
        return true;
    }
    // YAML 1.1 gives "=" and the merge key "<<" a meaning of their own.
    if (v == QLatin1String("=") || v.startsWith(QLatin1String("<<"))) {
        return true;
    }
    // This also catches a tab or a line break in the middle, which the tests of the first and last
    // character miss.
    const auto s = Unicode::skalary(v);
    for (char32_t c : s) {
        if (jeRidici(c)) {
            return true;
        }
    }
    const QString male = v.toLower();
    for (auto slovo : slova) {
        if (QStringView(slovo) == male) {
            return true;
        }
    }
    for (auto zacatek : {u"0x", u"0o", u"0b", u"."}) {
        if (male.startsWith(QStringView(zacatek))) {
            return true;
        }
    }
    // YAML 1.1 allows underscores inside numbers: "1_000" becomes "1000" here and matches.
    QString cislo = male;
    cislo.remove(QLatin1Char('_'));
    if (reCislo().match(cislo).hasMatch()) {
        return true;
    }
    return reDatum().match(v).hasMatch();
}

// Every escape written here is one that ctiUvozovky decodes, so the two must change together.
QString uvozovky(const QString& v) {
    QString vysledek;
    vysledek.reserve(v.size() + 2);
    vysledek.append(QLatin1Char('"'));
    for (char32_t c : Unicode::skalary(v)) {
        switch (c) {
            case U'\t':
                vysledek.append(QLatin1String("\\t"));
                break;
            case U'\n':
                vysledek.append(QLatin1String("\\n"));
                break;
            case U'\r':
                vysledek.append(QLatin1String("\\r"));
                break;
            case U'"':
                vysledek.append(QLatin1String("\\\""));
                break;
            case U'\\':
                vysledek.append(QLatin1String("\\\\"));
                break;
            default:
                if (jeRidici(c)) {
                    vysledek.append(QLatin1String("\\u"));
                    vysledek.append(QString::number(static_cast<uint>(c), 16)
                                        .rightJustified(4, u'0')
                                        .toUpper());
                } else {
                    pridej(vysledek, c);
                }
        }
    }
    vysledek.append(QLatin1Char('"'));
    return vysledek;
}

// `od` must point at the opening quote; anything but an apostrophe there is read by the
// double-quote rules. The returned position is the one just after the closing quote, and an
// unclosed quote gives nothing.
std::optional<Uvozeny> ctiUvozovky(const std::vector<char32_t>& s, std::size_t od) {
    if (od >= s.size()) {
        return std::nullopt;
    }
    QString text;
    const std::size_t n = s.size();
    std::size_t i = od + 1;
    if (s[od] == U'\'') {
        while (i < n) {
            if (s[i] == U'\'') {
                // Inside apostrophes a doubled apostrophe is the only escape: 'a''b' reads as a'b,
                // and backslashes stay.
                if (i + 1 < n && s[i + 1] == U'\'') {
                    text.append(QLatin1Char('\''));
                    i += 2;
                    continue;
                }
                return Uvozeny{text, i + 1};
            }
            pridej(text, s[i]);
            ++i;
        }
        return std::nullopt;
    }
    while (i < n) {
        const char32_t c = s[i];
        if (c == U'"') {
            return Uvozeny{text, i + 1};
        }
        // A backslash at the very end has nothing to escape and is kept; the loop then runs out
        // without a closing quote.
        if (c != U'\\' || i + 1 >= n) {
            pridej(text, c);
            ++i;
            continue;
        }
        const char32_t druhy = s[i + 1];
        switch (druhy) {
            case U'0':
                pridej(text, U'\0');
                break;
            case U'n':
                text.append(QLatin1Char('\n'));
                break;
            case U'r':
                text.append(QLatin1Char('\r'));
                break;
            case U't':
                text.append(QLatin1Char('\t'));
                break;
            case U' ':
            case U'"':
            case U'/':
            case U'\\':
                pridej(text, druhy);
                break;
            case U'x':
            case U'u':
            case U'U': {
                const std::size_t pocet = druhy == U'x' ? 2 : druhy == U'u' ? 4 : 8;
                if (auto skalar = hexadecimalne(s, i + 2, pocet)) {
                    pridej(text, *skalar);
                    i += 2 + pocet;
                    continue;
                }
                // Not a valid escape: keep the backslash and the letter, and
                // read what follows as ordinary text.
                text.append(QLatin1Char('\\'));
                pridej(text, druhy);
                break;
            }
            // An unknown escape loses nothing: \d stays a backslash and a d.
            default:
                text.append(QLatin1Char('\\'));
                pridej(text, druhy);
        }
        i += 2;
    }
    return std::nullopt;
}

// Only the outside is trimmed; spaces within the quotes survive. What follows the closing quote is
// dropped, so "a" b gives a.
QString text(const QString& v) {
    const QString oriznuty = orizni(v);
    if (!oriznuty.isEmpty() && jeUvozovka(oriznuty.at(0).unicode())) {
        if (auto uvozeny = ctiUvozovky(Unicode::skalary(oriznuty), 0)) {
            return uvozeny->text;
        }
    }
    return oriznuty;
}

// Accepts both a bracketed list and bare items between commas. In brackets a quoted comma belongs
// to its item: ["a, b", c] gives two items, "a, b" and "c".
QStringList seznam(const QString& v) {
    const QString oriznuty = orizni(v);
    QStringList vysledek;
    // The length test matters for a lone "[" or "]" and the like: cutting off both ends needs two
    // characters, or the range below would be invalid.
    if (oriznuty.startsWith(QLatin1Char('[')) && oriznuty.endsWith(QLatin1Char(']')) &&
        oriznuty.size() >= 2) {
        const auto vse = Unicode::skalary(oriznuty);
        const std::vector<char32_t> s(vse.begin() + 1, vse.end() - 1);
        const std::size_t n = s.size();
        std::size_t i = 0;
        while (true) {
            while (i < n && (s[i] == U' ' || s[i] == U'\t')) {
                ++i;
            }
            if (i >= n) {
                break;
            }
            if (jeUvozovka(s[i])) {
                if (auto uvozeny = ctiUvozovky(s, i)) {
                    vysledek.append(uvozeny->text);
                    i = uvozeny->konec;
                    // Skips whatever stands between the closing quote and the next comma. Stepping
                    // over the comma may then take `i` past `n`, which the check at the top of the
                    // loop allows for.
                    while (i < n && s[i] != U',') {
                        ++i;
                    }
                    ++i;
                    continue;
                }
            }
            std::size_t konec = i;
            while (konec < n && s[konec] != U',') {
                ++konec;
            }
            vysledek.append(orizni(usek(s, i, konec)));
            i = konec + 1;
        }
    } else {
        // Here the split comes before quotes are looked at, so each piece is unquoted on its own.
        for (const QString& kus : oriznuty.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QString polozka = orizni(kus);
            if (!polozka.isEmpty() && jeUvozovka(polozka.at(0).unicode())) {
                if (auto uvozeny = ctiUvozovky(Unicode::skalary(polozka), 0)) {
                    polozka = uvozeny->text;
                }
            }
            vysledek.append(polozka);
        }
    }
    // Drops empty items of both forms, including a quoted empty string: [a, , ""] gives just "a".
    vysledek.removeAll(QString());
    return vysledek;
}

}  // namespace kvelo::ModelYAML
