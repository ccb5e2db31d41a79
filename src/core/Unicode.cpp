/*
 * Handles text at the levels that QString's UTF-16 units hide: grapheme clusters, scalar values
 * and UTF-8 bytes. Cutting and counting by cluster share one forward walk with a callback, while
 * taking characters from the end walks backward. Functions that replace or drop single characters
 * decode the text into scalars, change those and encode them again, so a lone surrogate comes out
 * of them as U+FFFD. The one lasting object is the Czech locale, built on first use.
 */
#include "core/Unicode.h"

#include <QStringDecoder>
#include <QTextBoundaryFinder>

namespace kvelo::Unicode {

QString nfc(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}

bool stejne(const QString& a, const QString& b) {
    // Equal units settle most calls without normalizing. "é" as U+00E9 and as "e" with U+0301
    // differ in length, 1 and 2 units, and match only after composition.
    return a == b || nfc(a) == nfc(b);
}

namespace {

// Calls `f(start, length)` for each grapheme cluster until it returns false.
template <typename F>
void kazdyZnak(const QString& text, F&& f) {
    QTextBoundaryFinder hranice(QTextBoundaryFinder::Grapheme, text);
    qsizetype zacatek = 0;
    while (zacatek < text.size()) {
        qsizetype konec = hranice.toNextBoundary();
        // toNextBoundary() gives -1 when no boundary is left. The rest of the text then counts as
        // one cluster, which keeps the walk moving forward and makes it end.
        if (konec <= zacatek) {
            konec = text.size();
        }
        if (!f(zacatek, konec - zacatek)) {
            return;
        }
        zacatek = konec;
    }
}

}  // namespace

QStringList znaky(const QString& text) {
    QStringList vysledek;
    kazdyZnak(text, [&](qsizetype od, qsizetype delka) {
        vysledek.append(text.mid(od, delka));
        return true;
    });
    return vysledek;
}

qsizetype pocetZnaku(const QString& text) {
    qsizetype pocet = 0;
    kazdyZnak(text, [&](qsizetype, qsizetype) {
        ++pocet;
        return true;
    });
    return pocet;
}

qsizetype bajtuUtf8(QStringView text) {
    // For example "aé€" adds 1, 2 and 3 and gives 6.
    qsizetype bajtu = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t z = text[i].unicode();
        if (z < 0x80) {
            bajtu += 1;
        } else if (z < 0x800) {
            bajtu += 2;
        } else if (QChar::isHighSurrogate(z) && i + 1 < text.size() &&
                   text[i + 1].isLowSurrogate()) {
            // A whole pair is one code point above U+FFFF, four bytes long; the extra step keeps
            // its low half from being counted again.
            bajtu += 4;
            ++i;
        } else if (QChar::isSurrogate(z)) {
            bajtu += 1;  // written as "?"
        } else {
            bajtu += 3;
        }
    }
    return bajtu;
}

QString prvniZnaky(const QString& text, qsizetype pocet) {
    qsizetype konec = 0;
    qsizetype vzato = 0;
    kazdyZnak(text, [&](qsizetype od, qsizetype delka) {
        // Asked before a cluster is taken, so a count of 0 gives an empty text. A count beyond the
        // length never stops the walk and the whole text is returned.
        if (vzato == pocet) {
            return false;
        }
        ++vzato;
        konec = od + delka;
        return true;
    });
    return text.left(konec);
}

QString posledniZnaky(const QString& text, qsizetype pocet) {
    QTextBoundaryFinder hranice(QTextBoundaryFinder::Grapheme, text);
    hranice.toEnd();
    qsizetype zacatek = text.size();
    // Stops at the start of the text, so a count larger than the text returns all of it.
    for (qsizetype vzato = 0; vzato < pocet && zacatek > 0; ++vzato) {
        const qsizetype predchozi = hranice.toPreviousBoundary();
        zacatek = predchozi < 0 ? 0 : predchozi;
    }
    return text.mid(zacatek);
}

std::vector<char32_t> skalary(const QString& text) {
    std::vector<char32_t> vysledek;
    // Enough for any text, since a scalar takes at least one unit.
    vysledek.reserve(static_cast<size_t>(text.size()));
    const qsizetype delka = text.size();
    for (qsizetype i = 0; i < delka; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < delka && text[i + 1].isLowSurrogate()) {
            vysledek.push_back(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else if (c.isSurrogate()) {
            // A lone half of a pair is no character at all.
            vysledek.push_back(QChar::ReplacementCharacter);
        } else {
            vysledek.push_back(c.unicode());
        }
    }
    return vysledek;
}

QString zeSkalaru(const std::vector<char32_t>& skalary) {
    QString vysledek;
    vysledek.reserve(static_cast<qsizetype>(skalary.size()));
    for (const char32_t c : skalary) {
        // U+1F600, for instance, is written as the two units D83D and DE00.
        if (QChar::requiresSurrogates(c)) {
            vysledek.append(QChar(QChar::highSurrogate(c)));
            vysledek.append(QChar(QChar::lowSurrogate(c)));
        } else {
            vysledek.append(QChar(static_cast<char16_t>(c)));
        }
    }
    return vysledek;
}

QString celeZnaky(const QString& text) {
    const qsizetype delka = text.size();
    for (qsizetype i = 0; i < delka; ++i) {
        if (!text[i].isSurrogate()) {
            continue;
        }
        if (text[i].isHighSurrogate() && i + 1 < delka && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // The first lone half has the whole text rebuilt through the scalars; a text without one
        // is returned as it came.
        return zeSkalaru(skalary(text));
    }
    return text;
}

QString orizniMezery(const QString& text) {
    const auto jeMezera = [](QChar z) { return z == u' ' || z == u'\t'; };
    qsizetype od = 0;
    qsizetype do_ = text.size();
    while (od < do_ && jeMezera(text.at(od))) {
        ++od;
    }
    // The bound `do_ > od` matters for a text of blanks only: the first loop has already moved
    // `od` to the end, and the result is empty.
    while (do_ > od && jeMezera(text.at(do_ - 1))) {
        --do_;
    }
    return text.mid(od, do_ - od);
}

QString zUtf8(const QByteArray& bajty) {
    // Stateless makes a sequence cut off at the end of the bytes an error of this call instead of
    // something held back for a next one.
    QStringDecoder dekoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return dekoder.decode(bajty);
}

namespace {

// Ordinary and no-break spaces belong to Separator_Space and are therefore not matched.
bool jeRidiciNeboOddelovac(char32_t c) {
    switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            return false;
    }
}

// Each control, format or separator character of the text that `nahradit`
// accepts replaced by `nahrada`.
template <typename F>
QString nahradRidici(const QString& text, F&& nahradit, char32_t nahrada) {
    std::vector<char32_t> vystup = skalary(text);
    for (char32_t& c : vystup) {
        if (jeRidiciNeboOddelovac(c) && nahradit(c)) {
            c = nahrada;
        }
    }
    return zeSkalaru(vystup);
}

}  // namespace

QString bezRidicichZnaku(const QString& text) {
    return nahradRidici(text, [](char32_t) { return true; }, U' ');
}

// Narrower than the helper above: U+2028 and U+2029 have separator categories of their own and do
// not match.
bool jeRidiciZnak(char32_t znak) {
    const QChar::Category druh = QChar::category(znak);
    return druh == QChar::Other_Control || druh == QChar::Other_Format;
}

QString bezNeviditelnych(const QString& text) {
    std::vector<char32_t> znaky;
    for (const char32_t c : skalary(text)) {
        if (!jeRidiciZnak(c)) {
            znaky.push_back(c);
        } else if (QChar::isSpace(c)) {
            // "a", tab, "b" becomes "a b", while a zero-width space between the letters is dropped
            // and gives "ab".
            znaky.push_back(U' ');
        }
    }
    return zeSkalaru(znaky);
}

// An escape sequence loses only its ESC character; the rest, such as "[2J", stays as plain visible
// text.
QString bezpecneProTerminal(const QString& text) {
    return nahradRidici(
        text, [](char32_t c) { return c != U'\n' && c != U'\t'; }, QChar::ReplacementCharacter);
}

const QLocale& cesky() {
    // A local static is constructed once even when several threads call first, and the returned
    // reference stays valid between calls.
    static const QLocale cestina(QLocale::Czech, QLocale::CzechRepublic);
    return cestina;
}

}  // namespace kvelo::Unicode
