/*
 * Turns a recogniser's JSON result into sentence segments on the recording's time line. Each entry
 * is read as a tidied text with its own times and, where its tokens allow, with times for single
 * words. One decision for the whole result then says whether word times are used; segments without
 * usable ones go on as a whole. zpSlozVety joins the pieces into sentences, and the offset is
 * added last. A result of the wrong shape gives nothing, while one without any text gives an empty
 * list.
 */
#include "transcription/ZpWhisperJSON.h"

#include "core/Unicode.h"
#include "transcription/ZpText.h"
#include "transcription/ZpVety.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace kvelo {

namespace {

// Word times whose typical distance from their segment's start exceeds this
// belong to another time line, so none of the file's word times are used.
const double maxOdchylkaSlov = 3.0;

struct Rozsah {
    double od = 0;
    double konec = 0;
};

QString textZ(const QJsonObject& o) {
    return o.value(QLatin1String("text")).toString();
}

bool jeRidiciToken(const QString& text) {
    return text.startsWith(QLatin1String("[_")) && text.endsWith(QLatin1Char(']'));
}

// The time span of every whitespace-separated run of the tokens' text, or
// nothing when a token's times are missing or impossible.
std::optional<std::vector<Rozsah>> rozsahySlov(const QJsonArray& tokeny) {
    std::vector<Rozsah> rozsahy;
    bool veSlove = false;
    for (const QJsonValue& hodnota : tokeny) {
        const QJsonObject token = hodnota.toObject();
        const QString text = textZ(token);
        // Control tokens are skipped before their times are read, so odd times on them cannot
        // spoil the segment.
        if (jeRidiciToken(text)) {
            continue;
        }
        const QJsonValue casy = token.value(QLatin1String("offsets"));
        const auto od = zpMs(casy, QStringLiteral("from"));
        const auto konec = zpMs(casy, QStringLiteral("to"));
        if (!od || !konec || *od < 0 || *od > *konec) {
            return std::nullopt;
        }
        // The state carries over from token to token, because a word may be cut into several. "
        // Pra" at 0.1–0.3 and "ha" at 0.3–0.5 become one span, 0.1–0.5, and a comma without a
        // space before it extends the word it follows.
        for (QChar c : text) {
            if (c.isSpace()) {
                veSlove = false;
            } else if (!veSlove) {
                veSlove = true;
                rozsahy.push_back({*od, *konec});
            } else {
                rozsahy.back().konec = *konec;
            }
        }
    }
    return rozsahy;
}

struct Segment {
    QString text;
    double od = 0;
    double konec = 0;
    std::vector<ZpSlovo> slova;
};

// The words of one segment with their times, or none when the tokens do not
// line up with the text.
std::vector<ZpSlovo> slovaSegmentu(const QJsonObject& segment, const QString& text,
                                   const ZpCasy& casy) {
    const QJsonValue tokeny = segment.value(QLatin1String("tokens"));
    if (!tokeny.isArray() || casy.druh == ZpCasy::Druh::bezTabulky) {
        return {};
    }
    const QJsonArray pole = tokeny.toArray();
    if (!std::all_of(pole.begin(), pole.end(), [](const QJsonValue& v) { return v.isObject(); })) {
        return {};
    }
    const auto rozsahy = rozsahySlov(pole);
    // A tidied text holds no white space but single and double spaces.
    const QStringList kusy = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Words and spans are paired by position alone, so their counts must agree. When tidying
    // strips a leading dash from "- Ahoj", one word faces two spans and the segment goes without
    // word times.
    if (!rozsahy || kusy.isEmpty() || static_cast<size_t>(kusy.size()) != rozsahy->size()) {
        return {};
    }
    const auto mapuj = [&](double t) {
        // Only the kind with a table maps times; the other kind that gets this far uses them as
        // read.
        return casy.druh == ZpCasy::Druh::tabulka ? zpMapujCas(t, casy.tabulka) : t;
    };
    std::vector<ZpSlovo> slova;
    slova.reserve(rozsahy->size());
    for (qsizetype i = 0; i < kusy.size(); ++i) {
        const Rozsah& r = (*rozsahy)[static_cast<size_t>(i)];
        slova.push_back({kusy[i], mapuj(r.od), mapuj(r.konec), false});
    }
    return slova;
}

// Word times are trusted for the whole file only when the first words lie,
// in the median, close to the starts of their segments.
bool casySlovVerohodne(const std::vector<Segment>& segmenty) {
    // Collects one distance per segment that has word times; segments without them have no say.
    std::vector<double> odchylky;
    for (const Segment& s : segmenty) {
        if (!s.slova.empty()) {
            odchylky.push_back(std::abs(s.slova.front().od - s.od));
        }
    }
    if (odchylky.empty()) {
        return false;
    }
    std::sort(odchylky.begin(), odchylky.end());
    // The median ignores a few outliers: 0.1, 0.2 and 9 s give 0.2 and pass. With an even count
    // the upper middle value decides, so 0.1 and 9 s fail.
    return odchylky[odchylky.size() / 2] <= maxOdchylkaSlov;
}

}  // namespace

// Reads a time in milliseconds and returns seconds, 1500 as 1.5. A missing or non-numeric value
// gives nothing rather than zero, so each caller chooses its own fallback.
std::optional<double> zpMs(const QJsonValue& hodnota, const QString& klic) {
    if (!hodnota.isObject()) {
        return std::nullopt;
    }
    const QJsonValue cislo = hodnota.toObject().value(klic);
    if (!cislo.isDouble() || !std::isfinite(cislo.toDouble())) {
        return std::nullopt;
    }
    return cislo.toDouble() / 1000.0;
}

std::optional<std::vector<ZpUsek>> zpParsujWhisperJSON(const QByteArray& bajty, double offset,
                                                       Stopa stopa, const ZpCasy& casy) {
    // The repair must come before parsing, as a raw control character inside a string makes the
    // JSON invalid.
    const QString opraveny = zpOpravJSON(Unicode::zUtf8(bajty));
    QJsonParseError chyba;
    const QJsonDocument dokument = QJsonDocument::fromJson(opraveny.toUtf8(), &chyba);
    if (chyba.error != QJsonParseError::NoError || !dokument.isObject()) {
        return std::nullopt;
    }
    const QJsonValue prepis = dokument.object().value(QLatin1String("transcription"));
    if (!prepis.isArray()) {
        return std::nullopt;
    }
    std::vector<Segment> segmenty;
    for (const QJsonValue& hodnota : prepis.toArray()) {
        // One entry that is not an object rejects the whole result, whereas an entry with no text
        // left is merely skipped.
        if (!hodnota.isObject()) {
            return std::nullopt;
        }
        const QJsonObject segment = hodnota.toObject();
        QString text = zpUhladText(textZ(segment));
        if (text.isEmpty()) {
            continue;
        }
        const QJsonValue casySegmentu = segment.value(QLatin1String("offsets"));
        const double od = zpMs(casySegmentu, QStringLiteral("from")).value_or(0.0);
        // A missing start counts as zero, and a missing or earlier end becomes the start, so the
        // segment never has a negative length.
        const double konec = std::max(od, zpMs(casySegmentu, QStringLiteral("to")).value_or(od));
        // Must run before the next line moves `text` away.
        std::vector<ZpSlovo> slova = slovaSegmentu(segment, text, casy);
        segmenty.push_back({std::move(text), od, konec, std::move(slova)});
    }

    const bool sCasySlov = casySlovVerohodne(segmenty);
    std::vector<ZpSlovo> slova;
    for (Segment& s : segmenty) {
        // Even when word times are trusted, a segment that has none is passed whole, so its text
        // is not lost.
        if (sCasySlov && !s.slova.empty()) {
            std::move(s.slova.begin(), s.slova.end(), std::back_inserter(slova));
        } else {
            slova.push_back({std::move(s.text), s.od, s.konec, true});
        }
    }
    std::vector<ZpUsek> useky = zpSlozVety(slova, stopa);
    for (ZpUsek& u : useky) {
        // Added only now, because words, segment starts and pauses are compared on the piece's own
        // time line.
        u.od += offset;
        u.konec += offset;
    }
    return useky;
}

}  // namespace kvelo
