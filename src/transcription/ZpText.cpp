#include "transcription/ZpText.h"

#include "core/Unicode.h"

#include <QStringList>

#include <algorithm>

namespace kvelo {

namespace {

bool jePismeno(char32_t c) {
    switch (QChar::category(c)) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return true;
        default:
            return false;
    }
}

bool jeAlfanumericky(char32_t c) {
    switch (QChar::category(c)) {
        case QChar::Number_DecimalDigit:
        case QChar::Number_Letter:
        case QChar::Number_Other:
            return true;
        default:
            return jePismeno(c);
    }
}

// Case folding as comparisons need it: the simple folding of every character,
// and the sharp s folded to "ss" as full case folding does, so that German
// "Tschüß" and "Tschüss" compare equal.
QString slozVelikost(const QString& text) {
    QString vysledek = text.toCaseFolded();
    vysledek.replace(QChar(0x00DF), QLatin1String("ss"));
    vysledek.replace(QChar(0x1E9E), QLatin1String("ss"));
    return vysledek;
}

// Every full-width and half-width form lies in the BMP, at U+3000 or from
// U+FF01 to U+FFEE, so one look at the UTF-16 units tells whether there is
// anything to fold.
bool maSirokeTvary(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() == 0x3000 || (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
    });
}

// Full-width and half-width forms become their ordinary counterparts.
QString slozSirku(const QString& text) {
    if (!maSirokeTvary(text)) {
        return text;
    }
    std::vector<char32_t> vysledek;
    vysledek.reserve(static_cast<size_t>(text.size()));
    for (char32_t c : Unicode::skalary(text)) {
        const auto druh = QChar::decompositionTag(c);
        if (druh == QChar::Wide || druh == QChar::Narrow) {
            const std::vector<char32_t> zaklad = Unicode::skalary(QChar::decomposition(c));
            vysledek.insert(vysledek.end(), zaklad.begin(), zaklad.end());
        } else {
            vysledek.push_back(c);
        }
    }
    return Unicode::zeSkalaru(vysledek);
}

// Diacritics are the non-spacing marks of the canonical decomposition; what
// remains is composed again so that scripts built from jamo or similar
// pieces keep their usual form.
QString slozDiakritiku(const QString& text) {
    const QString rozlozeny = text.normalized(QString::NormalizationForm_D);
    std::vector<char32_t> zaklad = Unicode::skalary(rozlozeny);
    std::erase_if(zaklad, [](char32_t c) { return QChar::category(c) == QChar::Mark_NonSpacing; });
    return Unicode::zeSkalaru(zaklad).normalized(QString::NormalizationForm_C);
}

bool jenAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

QString orizniMezery(QString text) {
    qsizetype zacatek = 0;
    while (zacatek < text.size() && text[zacatek] == QLatin1Char(' ')) {
        ++zacatek;
    }
    qsizetype konec = text.size();
    while (konec > zacatek && text[konec - 1] == QLatin1Char(' ')) {
        --konec;
    }
    return text.mid(zacatek, konec - zacatek);
}

bool jeUvodniInterpunkce(const QString& znak) {
    static const QString vycet = QString::fromUtf8(",;:\u2013- ");
    return znak.size() == 1 && vycet.contains(znak[0]);
}

// Drops every space that stands right before the given character.
QStringList bezMezeryPred(const QStringList& znaky, QChar znak) {
    QStringList vysledek;
    vysledek.reserve(znaky.size());
    for (qsizetype i = 0; i < znaky.size(); ++i) {
        if (znaky[i] == QLatin1String(" ") && i + 1 < znaky.size() && znaky[i + 1] == znak) {
            continue;
        }
        vysledek.append(znaky[i]);
    }
    return vysledek;
}

bool jeZlomRadku(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

}  // namespace

const QLocale& zpCesky() {
    static const QLocale cesky(QStringLiteral("cs_CZ"));
    return cesky;
}

QString zpNormalizuj(const QString& text) {
    // Plain ASCII, the usual case for single words, needs lower case only.
    const QString slozeny = jenAscii(text)
                                ? text.toLower()
                                : zpCesky().toLower(slozDiakritiku(slozSirku(slozVelikost(text))));
    std::vector<char32_t> klic;
    klic.reserve(static_cast<size_t>(slozeny.size()));
    bool posledniAlfanumericky = false;
    for (char32_t c : Unicode::skalary(slozeny)) {
        if (jeAlfanumericky(c)) {
            klic.push_back(c);
            posledniAlfanumericky = true;
        } else {
            if (posledniAlfanumericky) {
                klic.push_back(U' ');
            }
            posledniAlfanumericky = false;
        }
    }
    return orizniMezery(Unicode::zeSkalaru(klic));
}

QString zpUhladText(const QString& text) {
    QString jednotny = text.simplified();
    // Removing the replacement characters only after the spaces were unified
    // leaves two spaces where one stood alone between words.
    jednotny.remove(QChar(0xFFFD));
    // Characters are looked at only where leading punctuation or a space
    // before a comma or a full stop asks for it.
    if ((jednotny.isEmpty() || !jeUvodniInterpunkce(jednotny.left(1))) &&
        !jednotny.contains(QLatin1String(" ,")) && !jednotny.contains(QLatin1String(" ."))) {
        return orizniMezery(jednotny);
    }
    QStringList znaky = Unicode::znaky(jednotny);
    qsizetype uvod = 0;
    while (uvod < znaky.size() && jeUvodniInterpunkce(znaky[uvod])) {
        ++uvod;
    }
    znaky = bezMezeryPred(znaky.mid(uvod), QLatin1Char(','));
    znaky = bezMezeryPred(znaky, QLatin1Char('.'));
    return orizniMezery(znaky.join(QString()));
}

QString zpOpravJSON(const QString& json) {
    // Only ASCII characters are looked at or replaced, and neither half of a
    // surrogate pair is one, so walking the UTF-16 units gives what a walk
    // over the scalars gives: a pair after a backslash has its first half
    // taken as the escaped character and its second copied as any other.
    // The text is large (a recogniser's whole result), so it is changed in
    // place.
    QString vystup = json;
    bool vRetezci = false;
    bool escape = false;
    for (QChar& c : vystup) {
        const char16_t u = c.unicode();
        if (!vRetezci) {
            vRetezci = u == u'"';
        } else if (escape) {
            escape = false;
        } else if (u == u'\\') {
            escape = true;
        } else if (u == u'"') {
            vRetezci = false;
        } else if (u <= 0x1F) {
            c = QLatin1Char(' ');
        }
    }
    return vystup;
}

int zpPocetSlov(const QString& text) {
    int pocet = 0;
    bool veSlove = false;
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || jeZlomRadku(c)) {
            veSlove = false;
        } else if (!veSlove) {
            veSlove = true;
            ++pocet;
        }
    }
    return pocet;
}

bool zpMaPismena(const QString& text) {
    for (char32_t c : Unicode::skalary(text)) {
        if (jePismeno(c)) {
            return true;
        }
    }
    return false;
}

bool zpMaAlfanumericke(const QString& text) {
    for (char32_t c : Unicode::skalary(text)) {
        if (jeAlfanumericky(c)) {
            return true;
        }
    }
    return false;
}

QString bezRidicichZnaku(const QString& text) {
    return Unicode::bezRidicichZnaku(text);
}

}  // namespace kvelo
