/*
 * Finds segments and words that a recogniser repeated in a loop, either dropping the repeats or
 * describing them. Both functions compare segments by their normalised key, so case, diacritics
 * and punctuation make no difference. Dropping works per track and looks at time, while describing
 * takes the segments in the order given and looks at neither.
 */
#include "transcription/ZpSmycky.h"

#include "core/Unicode.h"
#include "transcription/ZpOpakovani.h"
#include "transcription/ZpText.h"

#include <algorithm>
#include <map>

namespace kvelo {

namespace {

const double maxMezeraSmycky = 2.0;
const int smyckaSegmentu = 4;
const int minSlovSegmentuVeSmycce = 2;
const int minOpakovanychSlov = 10;
const qsizetype znakuVPopisu = 40;

QString popisOpakovanehoSegmentu(const QString& text) {
    return QString::fromUtf8("4× „") + Unicode::prvniZnaky(text, znakuVPopisu) +
           QString::fromUtf8("“");
}

QString popisOpakovaniVSegmentu(int slov, const QString& text) {
    return QString::fromUtf8("opakování ") + QString::number(slov) +
           QString::fromUtf8(" slov v „") + Unicode::prvniZnaky(text, znakuVPopisu) +
           QString::fromUtf8("…“");
}

// State kept for each track: the key of its last segment and the end of the latest repeat, which
// may lie after the end of the segment that was kept.
struct Posledni {
    QString klic;
    double konec = 0;
};

}  // namespace

std::vector<ZpUsek> zpSbalSmycky(const std::vector<ZpUsek>& useky) {
    std::vector<ZpUsek> serazene = useky;
    // The gap test below needs each track's segments in order of start.
    zpSeradPodleZacatku(serazene);
    std::map<Stopa, Posledni> posledni;
    std::vector<ZpUsek> vysledek;
    for (const ZpUsek& u : serazene) {
        const QString klic = zpNormalizuj(u.text);
        const auto stopy = posledni.find(u.stopa);
        if (stopy != posledni.end() && stopy->second.klic == klic &&
            u.od - stopy->second.konec <= maxMezeraSmycky) {
            // Moving the end lets a long loop collapse whole. For equal segments at 0–2, 3–5 and
            // 6–8 s the third is measured from 5, a gap of 1 s, not from 2. The kept segment
            // itself still ends at 2. The maximum covers a repeat that ends before an earlier one.
            stopy->second.konec = std::max(stopy->second.konec, u.konec);
            continue;
        }
        posledni[u.stopa] = {klic, u.konec};
        vysledek.push_back(u);
    }
    return vysledek;
}

QStringList zpPopisSmycek(const std::vector<ZpUsek>& useky) {
    QStringList opakovaneSegmenty;
    int stejnych = 1;
    QString predchozi = useky.empty() ? QString() : zpNormalizuj(useky.front().text);
    for (size_t i = 1; i < useky.size(); ++i) {
        const QString klic = zpNormalizuj(useky[i].text);
        // Segments of a single word never form a loop here, so a row of short answers such as
        // "ano" is not reported.
        if (zpPocetSlov(klic) >= minSlovSegmentuVeSmycce && klic == predchozi) {
            ++stejnych;
        } else {
            stejnych = 1;
        }
        // Equality, not "at least", reports a run once, at its fourth segment, however long it
        // grows.
        if (stejnych == smyckaSegmentu) {
            opakovaneSegmenty.append(popisOpakovanehoSegmentu(useky[i].text));
        }
        predchozi = klic;
    }

    QStringList opakovaniVSegmentech;
    for (const ZpUsek& u : useky) {
        // Counts the words that collapsing takes away: 25 words reduced to 12 give 13, which is
        // reported.
        const int opakovanych = zpPocetSlov(u.text) - zpPocetSlov(zpSbalOpakovani(u.text));
        if (opakovanych >= minOpakovanychSlov) {
            opakovaniVSegmentech.append(popisOpakovaniVSegmentu(opakovanych, u.text));
        }
    }
    return opakovaneSegmenty + opakovaniVSegmentech;
}

}  // namespace kvelo
