#include "transcription/ZpHalucinace.h"

#include "transcription/ZpOpakovani.h"
#include "transcription/ZpText.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <limits>

namespace kvelo {

namespace {

// A phrase counts as lone only with this much silence on both sides.
const double minTichoKolem = 2.0;

// Fewer words than this left beside web addresses make the segment suspect.
const int minSlovVedleOdkazu = 3;

QRegularExpression vzor(const QString& text) {
    QRegularExpression regex(text, QRegularExpression::CaseInsensitiveOption |
                                       QRegularExpression::UseUnicodePropertiesOption);
    // Compiling now leaves nothing to change when threads share the pattern.
    regex.optimize();
    return regex;
}

std::vector<QRegularExpression> vzory(const QStringList& texty) {
    std::vector<QRegularExpression> vysledek;
    for (const QString& text : texty) {
        vysledek.push_back(vzor(text));
    }
    return vysledek;
}

// The rest of an invented phrase's sentence: a few more words (a name, a
// channel, "and see you next time"), never a whole sentence of its own
// behind a phrase that also opens real ones ("Please subscribe to the
// newsletter so that …"). A dot between letters or digits belongs to a name or
// an address ("Amara.org", "otter.ai") and does not end the phrase: a phrase
// cut there would leave the address's tail, which no longer looks like an
// address.
const QString doKonceFraze =
    QStringLiteral("(?:[^\\S\\n]*(?:[^\\s.!?]|[.!?](?=[\\p{L}\\p{N}]))+){0,5}[^\\S\\n]*[.!?]?");

// Phrases removed where they stand as a sentence of their own, in this order.
const std::vector<QRegularExpression>& zpVzdyHalucinace() {
    static const std::vector<QRegularExpression> seznam = vzory({
        QString::fromUtf8(
            "\\btitulky\\s+(vytvo[řr]il[a]?|p[řr]ipravil[a]?|zpracoval[a]?|p[řr]elo[žz]il[a]?|"
            "vyrobil[a]?|v[ýy]roba)\\b[^.!?\\n,]{0,40}[.!?]?\\s*$"),
        QStringLiteral("\\bsubtitles?\\s+(by|made\\s+by|created\\s+by|provided\\s+by)\\b") +
            doKonceFraze,
        QStringLiteral("\\b(transcribed|translated|transcription|transcript)\\s+by\\b") +
            doKonceFraze,
        // The sentence around the address of a subtitle site.
        QStringLiteral("[^.!?\\n]*\\b(?:www\\.)?(?:opensubtitles\\.(?:org|com)|amara\\.org|"
                       "titulky\\.(?:com|cz))\\S*[^.!?\\n]*[.!?]?"),
        QStringLiteral("\\b(thanks?|thank\\s+you)\\s+(so\\s+much\\s+|very\\s+much\\s+)?for\\s+"
                       "watching\\b") +
            doKonceFraze,
        QString::fromUtf8("\\b(odeb[íi]rejte|sledujte)\\s+(m[ůu]j|n[áa][šs])\\s+kan[áa]l\\b") +
            doKonceFraze,
        QString::fromUtf8("\\bnezapome[ňn]te\\s+(se\\s+)?(p[řr]ihl[áa]sit\\s+k\\s+odb[ěe]ru|"
                          "odeb[íi]rat|d[áa]t\\s+(like|lajk))") +
            doKonceFraze,
        QStringLiteral("\\b(please\\s+subscribe|like\\s+and\\s+subscribe)\\b") + doKonceFraze,
        QStringLiteral("\\bsee\\s+you\\s+in\\s+the\\s+next\\s+(video|episode)\\b") + doKonceFraze,
        QStringLiteral("\\buntertitel(ung)?\\s+(der|des|von|durch|im\\s+auftrag)\\b") +
            doKonceFraze,
        QStringLiteral("\\bnapisy\\s+(stworzone|wykonane|przygotowane|opracowane)\\s+przez\\b") +
            doKonceFraze,
        QString::fromUtf8("\\b(vielen\\s+dank|danke)\\s+f[üu]rs\\s+zuschauen\\b") + doKonceFraze,
        QString::fromUtf8("\\bdzi[ęe]kuj[ęe]\\s+za\\s+ogl[ąa]danie\\b") + doKonceFraze,
        QStringLiteral("\\[[^\\]]{0,40}\\]"),
        QString::fromUtf8("\\((hudba|sm[íi]ch|potlesk|ticho|music|applause|laughter|"
                          "nesrozumiteln[ée])[^)]{0,30}\\)"),
    });
    return seznam;
}

// The bracketed notes close the list above.
constexpr size_t prvniPoznamka = 13;

// Music signs hold no word, so they go wherever they stand.
const QRegularExpression& zpHudebniZnacky() {
    static const QRegularExpression znacky = vzor(QString::fromUtf8("[♪♫]+"));
    return znacky;
}

const QRegularExpression& zpOdkaz() {
    static const QRegularExpression odkaz = vzor(QStringLiteral("\\b(?:https?://|www\\.)\\S+"));
    return odkaz;
}

// Keys that are suspect when a segment holds nothing else.
const QSet<QString>& zpOsamoceneHalucinace() {
    static const QSet<QString> klice{
        "dekuji za pozornost",
        "dekuji vam za pozornost",
        "dekujeme za pozornost",
        "diky za pozornost",
        "dekuji za pozornost a na shledanou",
        "dekuji za pozornost a nashledanou",
        "thank you",
        "thank you very much",
        "thank you so much",
        "thanks",
        "you",
        "bye",
        "titulky",
        "hudba",
        "potlesk",
        "smich",
        "music",
        "dakujem za pozornost",
        "dakujem vam za pozornost",
        "dakujeme za pozornost",
        "dakujem za sledovanie",
        "bis zum nachsten mal",
        "tschuss",
        "untertitel",
        "musik",
        "applaus",
        "dziekuje za uwage",
        "dziekujemy za uwage",
        "napisy",
        "muzyka",
    };
    return klice;
}

// Lone keys that are genuine speech in a meeting of the given language.
const QHash<QString, QSet<QString>>& zpOsamoceneSkutecneVJazyce() {
    static const QHash<QString, QSet<QString>> jazyky{
        {"en", {"thank you", "thank you very much", "thank you so much", "thanks", "bye"}},
        {"de", {"tschuss", "bis zum nachsten mal"}},
        {"sk", {"dakujem za pozornost", "dakujem vam za pozornost", "dakujeme za pozornost"}},
        {"pl", {"dziekuje za uwage", "dziekujemy za uwage"}},
    };
    return jazyky;
}

// Patterns of whole keys that are suspect.
const std::vector<QRegularExpression>& zpOsamoceneVzory() {
    static const std::vector<QRegularExpression> seznam = vzory({
        QStringLiteral("^(preklad|ceske|skryte)( a)? titulky( \\S+){0,3}$"),
        QStringLiteral("^(dekuj(i|eme|u)|diky)( vam)?( moc)? za (sledovani|zhlednuti)"
                       "( a (na shledanou|nashledanou|ahoj))?$"),
    });
    return seznam;
}

struct Kandidat {
    ZpUsek usek;
    bool odkaz = false;
};

bool konciVetu(QChar znak) {
    return znak == QLatin1Char('.') || znak == QLatin1Char('!') || znak == QLatin1Char('?') ||
           znak == QChar(0x2026) || znak == QLatin1Char('\n');
}

// Whether text[od, od + delka) is a sentence of its own: it starts the text or
// follows the end of a sentence, and it ends the text or its own sentence.
// What the recogniser invents fills a segment or a sentence; the same words
// inside a sentence were said ("translated by Anna and we signed …"). A
// bracketed note has no full stop of its own: one followed by a capital
// letter stands before the next sentence.
bool jeSamostatnaVeta(const QString& text, qsizetype od, qsizetype delka, bool poznamka) {
    qsizetype pred = od;
    while (pred > 0 && text[pred - 1].isSpace() && text[pred - 1] != QLatin1Char('\n')) {
        --pred;
    }
    if (pred > 0 && !konciVetu(text[pred - 1])) {
        return false;
    }
    qsizetype konec = od + delka;
    while (konec > od && text[konec - 1].isSpace()) {
        --konec;
    }
    if (konec > od && konciVetu(text[konec - 1])) {
        return true;
    }
    qsizetype za = od + delka;
    while (za < text.size() && text[za].isSpace() && text[za] != QLatin1Char('\n')) {
        ++za;
    }
    return za == text.size() || konciVetu(text[za]) ||
           (poznamka && za > od + delka && text[za].isUpper());
}

// Replaces by a space every match of `fraze` that is a sentence of its own.
QString bezSamostatnych(const QString& text, const QRegularExpression& fraze, bool poznamka) {
    QString vysledek;
    qsizetype hotovo = 0;
    for (auto shody = fraze.globalMatch(text); shody.hasNext();) {
        const QRegularExpressionMatch shoda = shody.next();
        if (shoda.capturedLength() == 0 ||
            !jeSamostatnaVeta(text, shoda.capturedStart(), shoda.capturedLength(), poznamka)) {
            continue;
        }
        vysledek += QStringView(text).mid(hotovo, shoda.capturedStart() - hotovo);
        vysledek += QLatin1Char(' ');
        hotovo = shoda.capturedEnd();
    }
    vysledek += QStringView(text).mid(hotovo);
    return vysledek;
}

QString bezVymyslenychFrazi(const QString& text) {
    QString vysledek = zpSbalOpakovani(zpUhladText(text));
    const auto& fraze = zpVzdyHalucinace();
    for (size_t i = 0; i < fraze.size(); ++i) {
        vysledek = bezSamostatnych(vysledek, fraze[i], i >= prvniPoznamka);
    }
    vysledek.replace(zpHudebniZnacky(), QStringLiteral(" "));
    return zpUhladText(vysledek);
}

// A segment that is little more than a web address.
bool jeOdkaz(const QString& text) {
    if (!zpOdkaz().match(text).hasMatch()) {
        return false;
    }
    QString bezOdkazu = text;
    bezOdkazu.replace(zpOdkaz(), QStringLiteral(" "));
    return zpPocetSlov(zpNormalizuj(bezOdkazu)) < minSlovVedleOdkazu;
}

bool jePodezrely(const Kandidat& k, const QSet<QString>& skutecne) {
    if (k.odkaz) {
        return true;
    }
    const QString klic = zpNormalizuj(k.usek.text);
    if (zpOsamoceneHalucinace().contains(klic) && !skutecne.contains(klic)) {
        return true;
    }
    for (const QRegularExpression& v : zpOsamoceneVzory()) {
        if (v.match(klic).hasMatch()) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<ZpUsek> zpOdfiltrujHalucinace(const std::vector<ZpUsek>& useky,
                                          const QSet<QString>& jazyky) {
    QSet<QString> skutecne;
    for (const QString& jazyk : jazyky) {
        skutecne.unite(zpOsamoceneSkutecneVJazyce().value(jazyk));
    }

    std::vector<Kandidat> kandidati;
    for (const ZpUsek& u : useky) {
        QString text = bezVymyslenychFrazi(u.text);
        if (!zpMaAlfanumericke(text)) {
            continue;
        }
        const bool odkaz = jeOdkaz(text);
        kandidati.push_back({{u.stopa, u.od, u.konec, std::move(text)}, odkaz});
    }
    std::stable_sort(kandidati.begin(), kandidati.end(),
                     [](const Kandidat& a, const Kandidat& b) { return a.usek.od < b.usek.od; });

    // Neighbours count whether or not they are dropped themselves: the latest
    // end before each segment, and the earliest start after it, which in this
    // order is the next segment's.
    const double nekonecno = std::numeric_limits<double>::infinity();
    std::vector<ZpUsek> vysledek;
    double posledniKonec = -nekonecno;
    for (size_t i = 0; i < kandidati.size(); ++i) {
        const ZpUsek& u = kandidati[i].usek;
        const double dalsiOd = i + 1 < kandidati.size() ? kandidati[i + 1].usek.od : nekonecno;
        const bool osamoceny =
            u.od - posledniKonec >= minTichoKolem && dalsiOd - u.konec >= minTichoKolem;
        if (!osamoceny || !jePodezrely(kandidati[i], skutecne)) {
            vysledek.push_back(u);
        }
        posledniKonec = std::max(posledniKonec, u.konec);
    }
    return vysledek;
}

}  // namespace kvelo
