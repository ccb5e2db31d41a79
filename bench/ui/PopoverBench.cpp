// What the popover costs: opening it over a library of 1,000 transcripts
// (under 50 ms), and the processor it takes while open during a recording,
// its two meters gliding after each 0.1 s tick of speech-like levels in
// three frames a third of the tick apart, the last painted with the next
// tick (under 5 % of one core). Drawn by the offscreen platform into its
// raster backing store, the same painting a desktop's window gets.

#include "core/Hodiny.h"
#include "core/Nastaveni.h"
#include "koren/AppStav.h"
#include "koren/ZapojOvladac.h"
#include "store/Knihovna.h"
#include "store/Sklad.h"
#include "ui/popover/PopoverView.h"

#include "BenchmarkyVDocasnemDomove.h"
#include "CasProcesoru.h"
#include "SlovaHovoru.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace kvelo;

// 1,000 transcripts of half-hour calls over three years, in 12 projects,
// written once into the library and read by it.
void naplnKnihovnu() {
    static bool hotovo = false;
    if (hotovo) {
        return;
    }
    hotovo = true;
    const QStringList& slova = bench::slovaHovoru();
    const QDateTime zacatek(QDate(2023, 1, 2), QTime(9, 0));
    for (int n = 0; n < 1000; ++n) {
        Prepis p;
        p.datum = zacatek.addSecs(qint64(n) * 26 * 3600);
        p.id = p.datum.toString(QStringLiteral("yyyyMMdd-HHmmss"));
        p.nazev = slova[n % slova.size()] + QLatin1Char(' ') + slova[(n * 7) % slova.size()] +
                  QStringLiteral(" %1").arg(n);
        p.projekt = QStringLiteral("Projekt %1").arg(n % 12);
        p.delka = 900 + (n % 40) * 60;
        p.zdroj = QStringLiteral("mac");
        p.mluvci = {QStringLiteral("Já"), QStringLiteral("Ostatní")};
        QString telo;
        for (int i = 0; i < 40; ++i) {
            telo += QStringLiteral("**[00:%1:00] Já:** ").arg(i % 60, 2, 10, QLatin1Char('0')) +
                    slova[(n + i) % slova.size()] + QLatin1Char(' ') +
                    slova[(n * 3 + i) % slova.size()] + QStringLiteral(".\n\n");
        }
        p.telo = telo;
        Sklad::uloz(p);
    }
    Knihovna::shared().obnov();
}

void BM_OtevreniS1000Prepisy(benchmark::State& s) {
    zapojOvladac();
    naplnKnihovnu();
    if (Knihovna::shared().prepisy().size() != 1000) {
        s.SkipWithError("the library did not load 1,000 transcripts");
        return;
    }
    AkcePopoveru akce = AkcePopoveru::vychozi();
    for (auto _ : s) {
        // Made, shown, laid out and painted once, as a click on the icon
        // does.
        PopoverModel model(AppStav::shared().stav(), Knihovna::shared(), Nastaveni::shared(), akce);
        PopoverView popover(model);
        popover.show();
        benchmark::DoNotOptimize(popover.grab());
    }
}
BENCHMARK(BM_OtevreniS1000Prepisy)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Speech-like levels: syllables at about 4 Hz, pauses between sentences,
// and a quieter far side that talks when the user is silent.
float uroven(double t, bool ja) {
    const double vety = std::sin(t * (ja ? 0.7 : 0.9)) > (ja ? 0.1 : -0.2) ? 1.0 : 0.05;
    const double slabiky = 0.5 + 0.5 * std::fabs(std::sin(t * 4 * M_PI + (ja ? 0 : 1.3)));
    return float(std::clamp(vety * slabiky * (ja ? 0.8 : 0.5), 0.0, 1.0));
}

void BM_ProcesorBehemNahravani(benchmark::State& s) {
    zapojOvladac();
    naplnKnihovnu();
    ZverejnenyStav& stav = AppStav::shared().stav();
    PopoverModel model(stav, Knihovna::shared(), Nastaveni::shared(), AkcePopoveru::vychozi());
    PopoverView popover(model);
    popover.show();
    Seance seance;
    seance.id = QStringLiteral("20260105-090000");
    seance.zacatek = Hodiny::tedUtc();
    seance.zdroj = QStringLiteral("mac");
    seance.aplikace = QStringLiteral("Zoom");
    stav.setSeance(seance);
    // The recording's tick, as the state object runs it.
    QElapsedTimer hodiny;
    hodiny.start();
    QTimer tik;
    tik.setInterval(100);
    QObject::connect(&tik, &QTimer::timeout, [&] {
        const double t = hodiny.elapsed() / 1000.0;
        stav.setUrovenMic(uroven(t, true));
        stav.setUrovenSystem(uroven(t, false));
        stav.setTed(Hodiny::tedUtc());
    });
    tik.start();
    const int sekund = int(s.range(0));
    double podil = 0;
    for (auto _ : s) {
        const double procesor = bench::procesor();
        QElapsedTimer zed;
        zed.start();
        QEventLoop smycka;
        QTimer::singleShot(sekund * 1000, &smycka, &QEventLoop::quit);
        smycka.exec();
        podil = (bench::procesor() - procesor) / (zed.elapsed() / 1000.0);
    }
    s.counters["procent_jadra"] = podil * 100;
    stav.setSeance(std::nullopt);
}
BENCHMARK(BM_ProcesorBehemNahravani)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return kvelo::bench::spustVDocasnemDomove<QApplication>(argc, argv);
}
