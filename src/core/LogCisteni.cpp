#include "core/LogCisteni.h"

#include "core/Cesty.h"
#include "core/LogRotace.h"
#include "core/SouborZvenku.h"
#include "core/Unicode.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

namespace kvelo::LogCisteni {

namespace {

QRegularExpression vyraz(const QString& vzor, QRegularExpression::PatternOptions dalsi =
                                                  QRegularExpression::NoPatternOption) {
    return QRegularExpression(vzor, QRegularExpression::UseUnicodePropertiesOption | dalsi);
}

// The end of a Markdown file's name, whose extension a file system may keep
// in any case.
constexpr char konecMarkdownu[] = "\\.md\\b";

const QRegularExpression& reKonecMarkdownu() {
    static const QRegularExpression re =
        vyraz(QLatin1String(konecMarkdownu), QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Compiled once per process; a pattern that does not compile is left out.
const std::vector<QRegularExpression>& reStare() {
    static const std::vector<QRegularExpression> vyrazy = [] {
        std::vector<QRegularExpression> v;
        for (const QString& vzor : stareVzory()) {
            QRegularExpression re = vyraz(vzor);
            if (re.isValid()) {
                v.push_back(std::move(re));
            }
        }
        return v;
    }();
    return vyrazy;
}

// The error lines in which quoted names are removed.
const QRegularExpression& reSNazvem() {
    static const QRegularExpression re =
        vyraz(QStringLiteral("CHYBA|Přepis „|chyba nástroje|už v knihovně není|Zápis selhal"));
    return re;
}

struct Nahrada {
    QRegularExpression re;
    QString znacka;
};

// Home folders and removable volumes. macOS keeps them under /Users and
// /Volumes; Linux under /home and /root, and mounts removable media under
// /media, /run/media and /mnt. Paths in either family name users, meetings
// and transcripts alike, so both get the same markers.
const std::vector<Nahrada>& nahradyICloud() {
    static const std::vector<Nahrada> nahrady = [] {
        const QString domovy = QStringLiteral("/Users/[^/\\s]+|/home/[^/\\s]+|/root");
        const QString svazky = QStringLiteral("Volumes|media|run/media|mnt");
        return std::vector<Nahrada>{
            {vyraz(QStringLiteral("(?:%1)/Library/Mobile Documents/[^\\s)„“\"]*(?: [^\\s)„“\"/]+)*")
                       .arg(domovy)),
             QStringLiteral("‹iCloud›")},
            // A Markdown file's name is a meeting's title wherever the file
            // lies (an earlier library, a shared folder, /tmp), in any case
            // of its extension, and a title may hold quotation marks.
            {vyraz(QStringLiteral("(?<![\\w.])/[^\\n]*?") + QLatin1String(konecMarkdownu),
                   QRegularExpression::CaseInsensitiveOption),
             QStringLiteral("‹soubor›")},
            {vyraz(QStringLiteral("/(?:%1)/[^\\n„“\")]*?(?=: |\\)|$)").arg(svazky)),
             QStringLiteral("‹disk›")},
        };
    }();
    return nahrady;
}

// Another user's home folder, without what follows it.
const QRegularExpression& reCiziDomov() {
    static const QRegularExpression re =
        vyraz(QStringLiteral("/Users/[^/\\s]+|/home/[^/\\s]+|/root(?![^/\\s])"));
    return re;
}

// Step 1: a line in an older format keeps its fixed beginning and loses what
// followed it, unless a bracketed phrase follows (a line of today's format).
QString bezStarehoObsahu(const QString& text) {
    for (const QRegularExpression& re : reStare()) {
        const QRegularExpressionMatch shoda = re.match(text);
        if (!shoda.hasMatch()) {
            continue;
        }
        const qsizetype konec = shoda.capturedEnd();
        if (text.mid(konec).startsWith(QLatin1Char('['))) {
            return text;
        }
        return text.left(konec) + vynechano;
    }
    return text;
}

// Where a path into the transcripts folder ends. A Markdown file's name
// ends it right after its ".md" wherever that lies on the line, as a title
// may hold anything a line can (", ", ": ", ")", quotation marks); any other
// path ends at a closing bracket, a quotation mark, a line end, or a ":" or
// "," that ends a clause.
qsizetype konecCesty(const QString& text, qsizetype od) {
    const qsizetype konecRadku = [&] {
        const qsizetype zlom = text.indexOf(u'\n', od);
        return zlom < 0 ? text.size() : zlom;
    }();
    const QRegularExpressionMatch md = reKonecMarkdownu().match(text, od);
    if (md.hasMatch() && md.capturedEnd() <= konecRadku) {
        return md.capturedEnd();
    }
    qsizetype zastavka = od;
    for (; zastavka < konecRadku; ++zastavka) {
        const QChar c = text[zastavka];
        if (c == u')' || c == u'“' || c == u'"') {
            break;
        }
        if ((c == u':' || c == u',') &&
            (zastavka + 1 == text.size() || text[zastavka + 1] == u' ')) {
            break;
        }
    }
    return zastavka;
}

QString bezKnihovny(QString text, const QString& knihovna) {
    const QString znacka = QStringLiteral("‹knihovna›");
    const QString standardni = QDir::cleanPath(QFileInfo(knihovna).absoluteFilePath());
    for (const QString& cesta : {knihovna, standardni}) {
        if (cesta.size() < 2) {
            continue;
        }
        // The search goes on after each inserted marker, so the loop ends even
        // when the marker itself contains the path (a relative path such as
        // "na" would otherwise be found in "‹knihovna›" forever).
        qsizetype od = 0;
        for (qsizetype zacatek; (zacatek = text.indexOf(cesta, od)) >= 0;) {
            const qsizetype konec = konecCesty(text, zacatek + cesta.size());
            text.replace(zacatek, konec - zacatek, znacka);
            od = zacatek + znacka.size();
        }
    }
    return text;
}

}  // namespace

const QString vynechano = QStringLiteral("(obsah vynechán)");
const QString nazevVynechan = QStringLiteral("(název vynechán)");

const QStringList& stareVzory() {
    static const QStringList vzory = {
        QStringLiteral("Claude \\([^)]*\\): "),
        QStringLiteral("Pojmenování \\(server\\): "),
        QStringLiteral("Znovu rozpoznat \\S+: "),
        QStringLiteral("Dodatečné pojmenování \\S+: "),
        QStringLiteral("Detekce: podle karty prohlížeče"),
        QStringLiteral("Hovor začal: \\S+ "),
        QStringLiteral("Nahrávání začalo: \\S+ "),
        QStringLiteral("MCP: \\S+ chyba nástroje: "),
        QStringLiteral("MCP: \\S+ přesunut do projektu "),
        QStringLiteral("Projekt přejmenován: "),
        QStringLiteral("Projekt smazán: "),
        QStringLiteral("Import: "),
        QStringLiteral("Import z UI: "),
        QStringLiteral("Oznámení nejsou povolená, hlášku ukazuji panelem: "),
        QStringLiteral("Účtenka \\S+: [^\\[]*Uloženo do projektu "),
        QStringLiteral("Zpracování \\S+: hotovo za \\d+ s "),
    };
    return vzory;
}

const QSet<QString>& bezpecneVUvozovkach() {
    static const QSet<QString> nazvy = {
        QStringLiteral("Nahrávání systémového zvuku"),
        QStringLiteral("Nahrávání obrazovky a systémového zvuku"),
        QStringLiteral("Kvelo – zvuk počítače"),
        QStringLiteral("Kvelo"),
    };
    return nazvy;
}

QString ocisti(const QString& text, const std::optional<QString>& domov,
               const std::optional<QString>& knihovna, bool iCloud) {
    QString vysledek = bezStarehoObsahu(text);
    if (knihovna) {
        vysledek = bezKnihovny(vysledek, *knihovna);
    }
    if (iCloud) {
        for (const Nahrada& n : nahradyICloud()) {
            vysledek.replace(n.re, n.znacka);
        }
        if (reSNazvem().isValid() && reSNazvem().match(vysledek).hasMatch()) {
            vysledek = bezNazvuVUvozovkach(vysledek);
        }
    }
    const QString home = domov.value_or(Cesty::home());
    if (home.size() > 1) {
        vysledek.replace(home, QStringLiteral("~"));
    }
    return vysledek.replace(reCiziDomov(), QStringLiteral("~"));
}

QString bezNazvuVUvozovkach(const QString& text) {
    if (!text.contains(u'„')) {
        return text;
    }
    static const QRegularExpression re = vyraz(QStringLiteral("„([^“\\n]*)“"));
    if (!re.isValid()) {
        return text;
    }
    std::vector<QRegularExpressionMatch> shody;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        shody.push_back(it.next());
    }
    QString vysledek = text;
    // From the last match back, so the ranges of earlier matches stay valid.
    for (auto it = shody.rbegin(); it != shody.rend(); ++it) {
        if (!bezpecneVUvozovkach().contains(it->captured(1))) {
            vysledek.replace(it->capturedStart(), it->capturedLength(), nazevVynechan);
        }
    }
    return vysledek;
}

QString ocistenyLog(const QString& logSoubor, qint64 limit, const std::optional<QString>& domov,
                    const std::optional<QString>& knihovna) {
    QString nasbirano;
    qint64 rozpocet = limit;
    for (const QString& soubor : LogRotace::soubory(logSoubor, 5)) {
        if (rozpocet <= 0) {
            break;
        }
        // The rotation keeps each file near its limit; a file many times
        // larger, or one that is no regular file, is no log of ours.
        const std::optional<QByteArray> precteny =
            SouborZvenku::cti(soubor, 16 * LogRotace::maxVelikost, QStringLiteral("Log")).data;
        if (!precteny) {
            continue;
        }
        const QByteArray& cely = *precteny;
        const bool oriznuty = cely.size() > rozpocet;
        const QByteArray vzaty = oriznuty ? cely.right(rozpocet) : cely;
        QString text = Unicode::zUtf8(vzaty);
        if (oriznuty) {
            const qsizetype konecRadku = text.indexOf(u'\n');
            if (konecRadku >= 0) {
                text.remove(0, konecRadku + 1);
            }
        }
        nasbirano.prepend(text);
        rozpocet -= vzaty.size();
    }
    QStringList radky = nasbirano.split(u'\n', Qt::SkipEmptyParts);
    for (QString& radek : radky) {
        radek = ocisti(radek, domov, knihovna, true);
    }
    return radky.join(u'\n') + u'\n';
}

}  // namespace kvelo::LogCisteni
