#include "mcp/SlozenyText.h"

#include "core/Unicode.h"

#include <array>
#include <string>

namespace kvelo {

namespace {

constexpr char32_t ostreS = 0x00DF;

bool jeZnamenko(char32_t c) {
    return QChar::category(c) == QChar::Mark_NonSpacing;
}

// Letters of the canonical decomposition without their diacritics,
// full-width and half-width forms turned into ordinary ones, then case
// folded the way comparisons need it (the sharp s becomes "ss", as full case
// folding has it). Case folding may bring new diacritics (a capital I with a
// dot), which go as well.
QString slozZnakPomalu(char32_t c) {
    std::vector<char32_t> zaklad;
    for (char32_t d :
         Unicode::skalary(QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D))) {
        const auto druh = QChar::decompositionTag(d);
        if (druh == QChar::Wide || druh == QChar::Narrow) {
            for (char32_t s : Unicode::skalary(QChar::decomposition(d))) {
                zaklad.push_back(s);
            }
        } else if (!jeZnamenko(d)) {
            zaklad.push_back(d);
        }
    }
    QString slozeny =
        Unicode::zeSkalaru(zaklad).toCaseFolded().normalized(QString::NormalizationForm_D);
    QString vysledek;
    for (char32_t d : Unicode::skalary(slozeny)) {
        if (d == ostreS || d == 0x1E9E) {
            vysledek += QLatin1String("ss");
        } else if (!jeZnamenko(d)) {
            vysledek += QString::fromUcs4(&d, 1);
        }
    }
    return vysledek;
}

// Folded text is collected in a plain buffer: searches fold every text of
// the library, and appending one unit to it costs next to nothing.
using Buffer = std::u16string;

void pridej(Buffer& buffer, const QString& text) {
    buffer.append(reinterpret_cast<const char16_t*>(text.utf16()),
                  static_cast<size_t>(text.size()));
}

// The Latin letters with diacritics that Czech and its neighbours use, folded
// once for the whole process.
constexpr char32_t tabulkaOd = 0x80;
constexpr char32_t tabulkaDo = 0x300;
using Tabulka = std::array<Buffer, tabulkaDo - tabulkaOd>;

const Tabulka& tabulka() {
    static const Tabulka t = [] {
        Tabulka znaky;
        for (char32_t c = tabulkaOd; c < tabulkaDo; ++c) {
            pridej(znaky[c - tabulkaOd], slozZnakPomalu(c));
        }
        return znaky;
    }();
    return t;
}

// Appends the folded form of one character outside ASCII.
void pridejSlozeny(char32_t c, const Tabulka& t, Buffer& vysledek) {
    if (c < tabulkaDo) {
        vysledek += t[c - tabulkaOd];
        return;
    }
    // Most other characters have no decomposition and fold to one character
    // without one, which the character tables tell without building texts.
    if (QChar::decompositionTag(c) == QChar::NoDecomposition) {
        if (jeZnamenko(c)) {
            return;
        }
        const char32_t f = QChar::toCaseFolded(c);
        if (f != ostreS && QChar::decompositionTag(f) == QChar::NoDecomposition && !jeZnamenko(f)) {
            if (QChar::requiresSurrogates(f)) {
                vysledek.push_back(QChar::highSurrogate(f));
                vysledek.push_back(QChar::lowSurrogate(f));
            } else {
                vysledek.push_back(static_cast<char16_t>(f));
            }
            return;
        }
    }
    pridej(vysledek, slozZnakPomalu(c));
}

// Folds the text, calling `znak(pozice, delka)` after each character with
// its position in the text and the number of units it added.
template <typename Znak>
Buffer slozText(const QString& text, Znak&& znak) {
    const Tabulka& t = tabulka();
    Buffer vysledek;
    vysledek.reserve(static_cast<size_t>(text.size()));
    const char16_t* data = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype delka = text.size();
    for (qsizetype i = 0; i < delka; ++i) {
        const size_t predtim = vysledek.size();
        const char16_t c = data[i];
        if (c < 0x80) {
            vysledek.push_back(c >= u'A' && c <= u'Z' ? c + 32 : c);
            znak(i, 1);
            continue;
        }
        const qsizetype pozice = i;
        if (QChar::isHighSurrogate(c) && i + 1 < delka && QChar::isLowSurrogate(data[i + 1])) {
            pridejSlozeny(QChar::surrogateToUcs4(c, data[i + 1]), t, vysledek);
            ++i;
        } else {
            pridejSlozeny(c, t, vysledek);
        }
        znak(pozice, vysledek.size() - predtim);
    }
    return vysledek;
}

}  // namespace

SlozenyText::SlozenyText(const QString& text) : puvodni_(text), slozeny_(sloz(text)) {}

Rozsah SlozenyText::puvodni(qsizetype od, qsizetype konec) const {
    if (puvod_.empty()) {
        puvod_.reserve(static_cast<size_t>(slozeny_.size()) + 1);
        slozText(puvodni_, [&](qsizetype pozice, size_t pridano) {
            puvod_.insert(puvod_.end(), pridano, pozice);
        });
        puvod_.push_back(puvodni_.size());
    }
    const qsizetype zacatek = puvod_[static_cast<size_t>(od)];
    // A hit that ends inside the folded form of one character (the first "s"
    // of a sharp s) takes the whole character.
    size_t k = static_cast<size_t>(konec);
    while (k > static_cast<size_t>(od) && k < puvod_.size() - 1 && puvod_[k] == puvod_[k - 1]) {
        ++k;
    }
    return {zacatek, puvod_[k] - zacatek};
}

QString sloz(const QString& text) {
    const Buffer slozeny = slozText(text, [](qsizetype, size_t) {});
    return QString::fromUtf16(slozeny.data(), static_cast<qsizetype>(slozeny.size()));
}

}  // namespace kvelo
