// Reads and writes 10,000 transcripts of a realistic size (an hour's call:
// about 240 paragraphs, 7,000 words) and reports transcripts per second.

#include "store/Prepis.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace kvelo;

// One timed iteration covers this many transcripts, so each of the 50 texts is parsed and written
// 200 times.
constexpr int pocetPrepisu = 10'000;
constexpr int ruznych = 50;  // distinct texts, reused to keep memory small

// Draws from the caller's generator, so successive calls continue one sequence and give different
// sentences.
QString veta(QRandomGenerator& nahoda) {
    static const QStringList slova = {
        QStringLiteral("projekt"),   QStringLiteral("termín"),  QStringLiteral("rozpočet"),
        QStringLiteral("zákazník"),  QStringLiteral("dobře"),   QStringLiteral("příští"),
        QStringLiteral("týden"),     QStringLiteral("schůzka"), QStringLiteral("návrh"),
        QStringLiteral("souhlasím"), QStringLiteral("ale"),     QStringLiteral("že"),
        QStringLiteral("musíme"),    QStringLiteral("udělat"),  QStringLiteral("čísla")};
    QStringList vybrana;
    // The upper bound is exclusive: 20 to 39 words, about 29.5 on average, so 240 paragraphs come
    // to roughly 7,000 words.
    const int delka = 20 + static_cast<int>(nahoda.bounded(20));
    for (int i = 0; i < delka; ++i) {
        vybrana.append(slova[nahoda.bounded(slova.size())]);
    }
    return vybrana.join(QLatin1Char(' ')) + QLatin1Char('.');
}

QStringList texty() {
    // The fixed seed gives the same texts in every run, which keeps results comparable.
    QRandomGenerator nahoda(42);
    QStringList vysledek;
    for (int n = 0; n < ruznych; ++n) {
        QList<Odstavec> odstavce;
        for (int i = 0; i < 240; ++i) {
            // Paragraphs start 15 s apart and the two speakers alternate; the last starts at 239 *
            // 15 = 3585 s, inside the 3600 s length set below.
            odstavce.append({i, i * 15.0, i % 2 ? QStringLiteral("Ostatní") : QStringLiteral("Já"),
                             veta(nahoda)});
        }
        Prepis p;
        // Padded to two digits as the seconds: n = 7 gives 20261118-143007. The ids stay distinct
        // while ruznych is at most 60.
        p.id = QStringLiteral("20261118-1430%1").arg(n % 60, 2, 10, QLatin1Char('0'));
        p.nazev = QStringLiteral("Týdenní porada: plán %1").arg(n);
        p.projekt = QStringLiteral("Práce");
        p.datum = QDateTime(QDate(2026, 11, 18), QTime(14, 30));
        p.delka = 3600;
        p.zdroj = QStringLiteral("mac");
        p.aplikace = QStringLiteral("Zoom");
        p.popis = QStringLiteral("Plán na příští čtvrtletí a rozpočet");
        p.mluvci = {QStringLiteral("Já"), QStringLiteral("Ostatní")};
        p.telo = telo(odstavce);
        p.navic = {QStringLiteral("jazyk: cs")};
        vysledek.append(p.markdown());
    }
    return vysledek;
}

void ctiAZapis(benchmark::State& stav) {
    setenv("KVELO_KNIHOVNA", "/tmp/kvelo-bench-knihovna", 1);
    // Built before the timed loop, so generating the texts is not measured.
    const QStringList vstupy = texty();
    const QString url = QStringLiteral("/tmp/kvelo-bench-knihovna/Práce/2026-11-18 1430 x.md");
    for (auto _ : stav) {
        for (int i = 0; i < pocetPrepisu; ++i) {
            const auto prepis = Prepis::parsuj(vstupy[i % ruznych], url);
            // Keeps the compiler from dropping the otherwise unused Markdown.
            benchmark::DoNotOptimize(prepis->markdown());
        }
    }
    // kIsRate divides the total by the measured time, so the count must include every transcript
    // of every iteration.
    stav.counters["prepisu_za_s"] = benchmark::Counter(
        static_cast<double>(stav.iterations() * pocetPrepisu), benchmark::Counter::kIsRate);
}
BENCHMARK(ctiAZapis)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
