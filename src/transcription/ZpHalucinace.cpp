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

// The rest of a credit's sentence. A dot between letters or digits belongs
// to a name or an address ("Amara.org", "otter.ai") and does not end it: a
// credit cut there would leave the address's tail, which no longer looks like
// an address.
const QString doKonceKreditu = QStringLiteral("(?:[^.!?\\n]|[.!?](?=[\\p{L}\\p{N}]))*[.!?]?");

// Phrases removed wherever they stand, in this order.
const std::vector<QRegularExpression>& zpVzdyHalucinace() {
    static const std::vector<QRegularExpression> seznam = vzory({
        QString::fromUtf8(
            "\\btitulky\\s+(vytvo[řr]il[a]?|p[řr]ipravil[a]?|zpracoval[a]?|p[řr]elo[žz]il[a]?|"
            "vyrobil[a]?|v[ýy]roba)\\b[^.!?\\n,]{0,40}[.!?]?\\s*$"),
        QStringLiteral("\\bsubtitles?\\s+(by|made\\s+by|created\\s+by|provided\\s+by)\\b") +
            doKonceKreditu,
        QStringLiteral("\\b(transcribed|translated|transcription|transcript)\\s+by\\b") +
            doKonceKreditu,
        // The sentence around the address of a subtitle site.
        QStringLiteral("[^.!?\\n]*\\b(?:www\\.)?(?:opensubtitles\\.(?:org|com)|amara\\.org|"
                       "titulky\\.(?:com|cz))\\S*[^.!?\\n]*[.!?]?"),
        QStringLiteral("\\b(thanks?|thank\\s+you)\\s+(so\\s+much\\s+|very\\s+much\\s+)?for\\s+"
                       "watching\\b[^.!?\\n]*[.!?]?"),
        QString::fromUtf8(
            "\\b(odeb[íi]rejte|sledujte)\\s+(m[ůu]j|n[áa][šs])\\s+kan[áa]l\\b[^.!?\\n]*[.!?]?"),
        QString::fromUtf8("\\bnezapome[ňn]te\\s+(se\\s+)?(p[řr]ihl[áa]sit\\s+k\\s+odb[ěe]ru|"
                          "odeb[íi]rat|d[áa]t\\s+(like|lajk))[^.!?\\n]*[.!?]?"),
        QStringLiteral("\\b(please\\s+subscribe|like\\s+and\\s+subscribe)\\b[^.!?\\n]*[.!?]?"),
        QStringLiteral("\\bsee\\s+you\\s+in\\s+the\\s+next\\s+(video|episode)\\b[^.!?\\n]*[.!?]?"),
        QStringLiteral("\\buntertitel(ung)?\\s+(der|des|von|durch|im\\s+auftrag)\\b") +
            doKonceKreditu,
        QStringLiteral("\\bnapisy\\s+(stworzone|wykonane|przygotowane|opracowane)\\s+przez\\b") +
            doKonceKreditu,
        QString::fromUtf8("\\b(vielen\\s+dank|danke)\\s+f[üu]rs\\s+zuschauen\\b[^.!?\\n]*[.!?]?"),
        QString::fromUtf8("\\bdzi[ęe]kuj[ęe]\\s+za\\s+ogl[ąa]danie\\b[^.!?\\n]*[.!?]?"),
        QStringLiteral("\\[[^\\]]{0,40}\\]"),
        QString::fromUtf8("\\((hudba|sm[íi]ch|potlesk|ticho|music|applause|laughter|"
                          "nesrozumiteln[ée])[^)]{0,30}\\)"),
        QString::fromUtf8("[♪♫]+"),
    });
    return seznam;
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

QString bezVymyslenychFrazi(const QString& text) {
    QString vysledek = zpSbalOpakovani(zpUhladText(text));
    for (const QRegularExpression& fraze : zpVzdyHalucinace()) {
        vysledek.replace(fraze, QStringLiteral(" "));
    }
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
