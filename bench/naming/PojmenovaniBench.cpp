// The naming step of a one-hour call when no provider can name it (this
// build has no naming service): the confidentiality check, the provider's
// immediate answer, the key-word project and the fallback title. The
// step must add nothing a user would notice to a run (goal: under 5 ms).

#include "naming/ZpPojmenuj.h"
#include "store/Projekty.h"

#include "BenchmarkyVDocasnemDomove.h"
#include "SlovaHovoru.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace kvelo;

const QStringList& slovnik = bench::slovaHovoru();

// Twenty projects with a few key words each, two of them confidential.
QList<Projekt> projekty() {
    QList<Projekt> seznam;
    for (int i = 0; i < 20; ++i) {
        seznam.append({QStringLiteral("Projekt %1").arg(i),
                       QString(),
                       {QStringLiteral("klient%1").arg(i), QStringLiteral("zakázka%1").arg(i),
                        QStringLiteral("značka%1").arg(i)},
                       QStringLiteral("#4D9BFF"),
                       std::nullopt,
                       false,
                       i % 10 == 9});
    }
    return seznam;
}

// About 8,000 words in 600 paragraphs of two speakers: an hour of talk.
QList<Odstavec> hodinovyHovor() {
    std::mt19937 nahoda(7);
    std::uniform_int_distribution<qsizetype> slovo(0, slovnik.size() - 1);
    QList<Odstavec> odstavce;
    for (int i = 0; i < 600; ++i) {
        QStringList slova;
        for (int j = 0; j < 13; ++j) {
            slova.append(slovnik.at(slovo(nahoda)));
        }
        odstavce.append({i, i * 6.0, i % 2 ? QStringLiteral("Ostatní") : QStringLiteral("Já"),
                         slova.join(QLatin1Char(' '))});
    }
    return odstavce;
}

struct Krok {
    QList<Odstavec> odstavce = hodinovyHovor();
    QDateTime zacatek{QDate(2026, 11, 18), QTime(14, 30)};
    ZpPojmenovaniVstup vstup;

    Krok() {
        Projekty::uloz(projekty());
        vstup.text = zpTextProClauda(odstavce);
        vstup.projekty = zpSeznamProjektu();
        vstup.aplikace = QStringLiteral("Zoom");
        vstup.nazevSchuzky = QStringLiteral("Týdenní porada");
        vstup.zdroj = QStringLiteral("mac");
        vstup.datum = zacatek;
        vstup.delka = 3600;
    }
};

void textProPojmenovani(benchmark::State& stav) {
    const Krok krok;
    for (auto _ : stav) {
        benchmark::DoNotOptimize(zpTextProClauda(krok.odstavce));
    }
}
BENCHMARK(textProPojmenovani)->Unit(benchmark::kMillisecond);

void seznamProjektu(benchmark::State& stav) {
    const Krok krok;
    for (auto _ : stav) {
        benchmark::DoNotOptimize(zpSeznamProjektu());
    }
}
BENCHMARK(seznamProjektu)->Unit(benchmark::kMillisecond);

void dotazBezPoskytovatele(benchmark::State& stav) {
    const Krok krok;
    for (auto _ : stav) {
        benchmark::DoNotOptimize(zpPojmenuj(krok.vstup));
    }
}
BENCHMARK(dotazBezPoskytovatele)->Unit(benchmark::kMillisecond);

void nahradniNazevAProjekt(benchmark::State& stav) {
    const Krok krok;
    for (auto _ : stav) {
        benchmark::DoNotOptimize(zpProjektPodleKlicovychSlov(
            zpTextSNazvemSchuzky(krok.vstup.text, krok.vstup.nazevSchuzky), krok.vstup.projekty));
        benchmark::DoNotOptimize(zpNahradniNazev(krok.zacatek, krok.vstup.aplikace, std::nullopt,
                                                 krok.vstup.nazevSchuzky));
    }
}
BENCHMARK(nahradniNazevAProjekt)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return kvelo::bench::spustVDocasnemDomove(argc, argv);
}
