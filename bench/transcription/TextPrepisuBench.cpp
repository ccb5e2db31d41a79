// The text steps of transcription on a synthetic call: both tracks' recogniser
// results read, filtered, cleaned of echo and joined into paragraphs. The
// argument is the number of segments per track; 2,400 is a two-hour call.
// The reported complexity shows how the cost grows with the call's length.

#include "transcription/ZpHalucinace.h"
#include "transcription/ZpOdstavce.h"
#include "transcription/ZpOzvena.h"
#include "transcription/ZpSmycky.h"
#include "transcription/ZpWhisperJSON.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "SlovaHovoru.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace kvelo;

const QStringList& slovnik = bench::slovaHovoru();

struct Hovor {
    QByteArray mic;
    QByteArray system;
    std::vector<ZpVadUsek> tabulka;
};

QJsonObject casy(double od, double konec) {
    return {{"from", qRound(od * 1000)}, {"to", qRound(konec * 1000)}};
}

// A segment of a few seconds with timed tokens, now and then a sentence the
// other side said a moment earlier, a subtitle credit or a loop.
QJsonObject segment(std::mt19937& nahoda, double od, const QStringList& ozvena) {
    std::uniform_int_distribution<int> pocet(4, 14);
    std::uniform_int_distribution<qsizetype> slovo(0, slovnik.size() - 1);
    std::uniform_int_distribution<int> druh(0, 19);
    QStringList slova;
    const int jaky = druh(nahoda);
    if (jaky == 0 && !ozvena.isEmpty()) {
        slova = ozvena;
    } else if (jaky == 1) {
        slova = QString("Titulky vytvořil Někdo").split(' ');
    } else if (jaky == 2) {
        slova = QString("tak jo tak jo tak jo tak jo tak jo").split(' ');
    } else {
        for (int i = pocet(nahoda); i > 0; --i) {
            slova.append(slovnik[slovo(nahoda)]);
        }
    }
    slova.last() += '.';
    QJsonArray tokeny{QJsonObject{{"text", "[_BEG_]"}, {"offsets", casy(od, od)}}};
    double t = od;
    for (const QString& s : slova) {
        tokeny.append(QJsonObject{{"text", " " + s}, {"offsets", casy(t, t + 0.3)}});
        t += 0.3;
    }
    return {{"text", " " + slova.join(' ')}, {"offsets", casy(od, t)}, {"tokens", tokeny}};
}

Hovor hovor(int segmentu) {
    std::mt19937 nahoda(7);
    QJsonArray mic;
    QJsonArray system;
    Hovor h;
    QStringList posledniDruhych;
    // Both tracks take turns every 1.5 s; the microphone's audio was
    // compressed, so its times go through a table whose stretches match the
    // segments.
    for (int i = 0; i < segmentu; ++i) {
        const double od = i * 3.0;
        const QJsonObject druhy = segment(nahoda, od, {});
        system.append(druhy);
        posledniDruhych = druhy.value("text").toString().trimmed().split(' ');
        const QJsonObject vlastni = segment(nahoda, od + 1.5, posledniDruhych);
        mic.append(vlastni);
        h.tabulka.push_back({od + 1.5, od + 3.0, od + 1.5, od + 3.0});
    }
    h.mic = QJsonDocument(QJsonObject{{"transcription", mic}}).toJson(QJsonDocument::Compact);
    h.system = QJsonDocument(QJsonObject{{"transcription", system}}).toJson(QJsonDocument::Compact);
    return h;
}

void celyRetezec(benchmark::State& state) {
    const int segmentu = static_cast<int>(state.range(0));
    const Hovor h = hovor(segmentu);
    const ZpUroven uroven = [](double od, double) {
        return std::fmod(od, 60) < 30 ? -22.0 : -40.0;
    };
    const ZpUroven urovenSurova = [](double, double) { return -20.0; };
    size_t odstavcu = 0;
    for (auto _ : state) {
        auto mic = *zpParsujWhisperJSON(h.mic, 0, Stopa::mic, ZpCasy::podleTabulky(h.tabulka));
        const auto system = *zpParsujWhisperJSON(h.system, 0, Stopa::system, ZpCasy::primo());
        benchmark::DoNotOptimize(zpPopisSmycek(mic));
        benchmark::DoNotOptimize(zpPopisSmycek(system));
        mic.insert(mic.end(), system.begin(), system.end());
        const auto ciste = zpSbalSmycky(zpOdfiltrujHalucinace(mic, {"cs"}));
        const auto odstavce = zpSlozOdstavce(zpOdstranOzvenu(ciste, uroven, urovenSurova));
        benchmark::DoNotOptimize(zpPoradiMluvcich(odstavce));
        odstavcu = odstavce.size();
    }
    state.counters["odstavcu"] = static_cast<double>(odstavcu);
    state.SetComplexityN(segmentu);
}

}  // namespace

BENCHMARK(celyRetezec)
    ->Arg(300)
    ->Arg(600)
    ->Arg(1200)
    ->Arg(2400)
    ->Arg(4800)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
