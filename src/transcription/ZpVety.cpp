/*
 * Groups timed words into sentence segments in a single pass. Words gather in an open sentence,
 * which is closed by final punctuation, a pause, the length limit or a whole segment, and then
 * tidied into one text.
 */
#include "transcription/ZpVety.h"

#include "core/Unicode.h"
#include "transcription/ZpText.h"

#include <QStringList>

#include <algorithm>

namespace kvelo {

namespace {

const double maxMezeraVeVete = 1.0;
const size_t maxSlovVeVete = 60;

}  // namespace

bool zpKonciVetu(const QString& text) {
    static const QString uvozovky = QString::fromUtf8("\"'\u201C\u201D\u201E\u00BB)]");
    static const QString konceVet = QString::fromUtf8(".?!\u2026");
    const QStringList znaky = Unicode::znaky(text);
    qsizetype zacatek = 0;
    qsizetype konec = znaky.size();
    const auto jeUvozovka = [&](const QString& znak) {
        return znak.size() == 1 && uvozovky.contains(znak[0]);
    };
    while (zacatek < konec && jeUvozovka(znaky[zacatek])) {
        ++zacatek;
    }
    while (konec > zacatek && jeUvozovka(znaky[konec - 1])) {
        --konec;
    }
    // Text made only of quotes and brackets ends no sentence. Otherwise `Ano.“` loses its quote
    // and is judged by the full stop.
    if (konec == zacatek) {
        return false;
    }
    const QString& posledni = znaky[konec - 1];
    return posledni.size() == 1 && konceVet.contains(posledni[0]);
}

std::vector<ZpUsek> zpSlozVety(const std::vector<ZpSlovo>& slova, Stopa stopa) {
    std::vector<ZpUsek> vety;
    // Points into `slova`, which stays unchanged during the call.
    std::vector<const ZpSlovo*> veta;
    const auto uzavri = [&] {
        if (veta.empty()) {
            return;
        }
        QStringList texty;
        texty.reserve(static_cast<qsizetype>(veta.size()));
        for (const ZpSlovo* slovo : veta) {
            texty.append(slovo->text);
        }
        QString text = zpUhladText(texty.join(QLatin1Char(' ')));
        // Words that tidy away to nothing, such as a lone dash, leave no segment.
        if (!text.isEmpty()) {
            const double od = veta.front()->od;
            vety.push_back({stopa, od, std::max(od, veta.back()->konec), std::move(text)});
        }
        veta.clear();
    };
    for (const ZpSlovo& slovo : slova) {
        if (slovo.celek) {
            // Closes the open sentence first, so the whole segment mixes with neither its
            // predecessor nor its successor.
            uzavri();
            veta.push_back(&slovo);
            uzavri();
            continue;
        }
        // Checked before the word is added, so the word after the pause starts the new sentence. A
        // pause of exactly one second does not split.
        if (!veta.empty() && slovo.od - veta.back()->konec > maxMezeraVeVete) {
            uzavri();
        }
        veta.push_back(&slovo);
        if (zpKonciVetu(slovo.text) || veta.size() >= maxSlovVeVete) {
            uzavri();
        }
    }
    // The last sentence may lack final punctuation.
    uzavri();
    return vety;
}

}  // namespace kvelo
