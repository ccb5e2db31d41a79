#include "store/SkladNazvy.h"

#include "core/Unicode.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kvelo::Sklad {

namespace {

constexpr qsizetype nejviceZnaku = 90;
// Linux file systems take names of at most 255 bytes; the file name adds the
// date in front, a clash number and ".md" to the safe title.
constexpr qsizetype nejviceBajtu = 200;

bool jeRidici(char32_t c) {
    return QChar::category(c) == QChar::Other_Control;
}

// Spaces, tabs and the like, but not line breaks.
bool jeMezeraNeboTecka(char32_t c) {
    return c == U'.' || c == U'\t' || QChar::category(c) == QChar::Separator_Space;
}

// The path with symbolic links resolved; a part that does not exist yet is
// kept as it is below the deepest folder that does.
QString bezOdkazu(const QString& cesta) {
    const QFileInfo info(cesta);
    const QString kanonicka = info.canonicalFilePath();
    if (!kanonicka.isEmpty()) {
        return kanonicka;
    }
    const QString rodic = info.path();
    if (rodic == cesta || info.fileName().isEmpty()) {
        return cesta;
    }
    return QDir::cleanPath(bezOdkazu(rodic) + QLatin1Char('/') + info.fileName());
}

QStringList slozky(const QString& cesta) {
    return QDir::cleanPath(cesta).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

std::optional<QStringList> zkus(const QString& soubor, const QString& koren) {
    const QStringList s = slozky(soubor);
    const QStringList k = slozky(koren);
    if (k.size() >= s.size()) {
        return std::nullopt;
    }
    for (qsizetype i = 0; i < k.size(); ++i) {
        // Composing is needed only where the names differ as written; every
        // transcript read asks this of its path.
        if (k[i] != s[i] && Unicode::nfc(k[i]) != Unicode::nfc(s[i])) {
            return std::nullopt;
        }
    }
    return s.mid(k.size());
}

}  // namespace

// The longest prefix of whole characters that fits the byte limit in UTF-8.
QString doBajtu(const QString& nazev) {
    if (nazev.toUtf8().size() <= nejviceBajtu) {
        return nazev;
    }
    QString vysledek;
    qsizetype bajtu = 0;
    for (const QString& znak : Unicode::znaky(nazev)) {
        bajtu += znak.toUtf8().size();
        if (bajtu > nejviceBajtu) {
            break;
        }
        vysledek += znak;
    }
    return vysledek;
}

QString bezpecnyNazev(const QString& nazev) {
    static const QRegularExpression dvojteckaMeziCislicemi(
        QStringLiteral("(?<=\\d):(?=\\d)"), QRegularExpression::UseUnicodePropertiesOption);

    QString v = nazev;
    v.replace(dvojteckaMeziCislicemi, QStringLiteral("."));
    v.replace(QLatin1Char('/'), QLatin1Char('-'));
    v.replace(QLatin1Char(':'), QLatin1String(" -"));
    // Line breaks and tabs separate words, so they become a space; every other
    // control character is dropped, so that no NUL or escape reaches a name.
    v.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    v.replace(QLatin1Char('\\'), QLatin1Char('-'));
    std::vector<char32_t> s;
    for (char32_t c : Unicode::skalary(v)) {
        switch (c) {
            case U'<':
            case U'>':
            case U'"':
            case U'|':
            case U'?':
            case U'*':
                break;
            case U'\n':
            case U'\r':
            case U'\t':
            case U'\v':
            case U'\f':
            case U'\u0085':
                s.push_back(U' ');
                break;
            default:
                if (!jeRidici(c)) {
                    s.push_back(c);
                }
        }
    }
    std::size_t od = 0;
    std::size_t do_ = s.size();
    while (od < do_ && jeMezeraNeboTecka(s[od])) {
        ++od;
    }
    while (do_ > od && jeMezeraNeboTecka(s[do_ - 1])) {
        --do_;
    }
    // A single character can exceed the byte limit (a letter carrying a long
    // run of combining marks), so the cut may leave nothing.
    const QString nazevSouboru =
        od == do_ ? QString()
                  : doBajtu(Unicode::prvniZnaky(
                        Unicode::zeSkalaru({s.begin() + od, s.begin() + do_}), nejviceZnaku));
    return nazevSouboru.isEmpty() ? QStringLiteral("Bez názvu") : nazevSouboru;
}

QString slozkaProjektu(const QString& koren, const QString& projekt) {
    const QString nazev = bezpecnyNazev(projekt);
    const QString cesta = koren + QLatin1Char('/') + nazev;
    if (QFileInfo::exists(cesta)) {
        return cesta;
    }
    const QString slozeny = Unicode::nfc(nazev);
    for (const QString& slozka : QDir(koren).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (Unicode::nfc(slozka) == slozeny) {
            return koren + QLatin1Char('/') + slozka;
        }
    }
    return cesta;
}

std::optional<QStringList> relativniCesta(const QString& soubor, const QString& koren) {
    if (auto uvnitr = zkus(soubor, koren)) {
        return uvnitr;
    }
    return zkus(bezOdkazu(QDir::cleanPath(soubor)), bezOdkazu(QDir::cleanPath(koren)));
}

bool jeVKnihovne(const QString& soubor, const QString& koren) {
    QString k = bezOdkazu(QDir::cleanPath(koren));
    if (!k.endsWith(QLatin1Char('/'))) {
        k.append(QLatin1Char('/'));
    }
    return bezOdkazu(QDir::cleanPath(soubor)).startsWith(k);
}

}  // namespace kvelo::Sklad
