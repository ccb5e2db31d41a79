// One read of a Firefox session file as the tab reading does it every 1.5 s
// while the browser runs: a realistic session (300 tabs of 10 pages each)
// and the hostile files of the fuzz seeds (one 30 MB title, 400,000 tabs,
// 15,000 tabs with long addresses and titles, deep nesting, a 60 MB claim).
// Reported: the CPU time per read and the peak resident memory it added
// (VmHWM after resetting it, less VmRSS before); the goal is a peak under
// 100 MB for any file.

#include "RelaceFirefoxu.h"
#include "platform/karty/KartyFirefoxu.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

long kilobajtu(const char* klic) {
    std::ifstream status("/proc/self/status");
    std::string radek;
    while (std::getline(status, radek)) {
        if (radek.rfind(klic, 0) == 0) {
            return std::stol(radek.substr(std::string(klic).size()));
        }
    }
    return 0;
}

// 300 tabs in 3 windows, each with 10 pages of history and the fields a
// real session carries beside them.
QByteArray realnaRelace() {
    QJsonArray okna;
    for (int o = 0; o < 3; ++o) {
        QJsonArray karty;
        for (int k = 0; k < 100; ++k) {
            QJsonArray zaznamy;
            for (int z = 0; z < 10; ++z) {
                zaznamy.append(QJsonObject{
                    {"url", QStringLiteral("https://www.example.com/clanky/%1/%2/%3?ref=hp")
                                .arg(o)
                                .arg(k)
                                .arg(z)},
                    {"title", QStringLiteral("Článek číslo %1 – Example News").arg(z)},
                    {"charset", "UTF-8"},
                    {"ID", o * 1000 + k * 10 + z},
                    {"docshellUUID", "{0f5c7d1e-7a0b-4c1f-9a7e-3b1d2c4e5f60}"},
                    {"triggeringPrincipal_base64", QString(120, u'x')},
                    {"hasUserInteraction", true},
                    {"persist", true}});
            }
            karty.append(QJsonObject{{"entries", zaznamy},
                                     {"lastAccessed", 1765700000000.0 + k},
                                     {"hidden", false},
                                     {"attributes", QJsonObject{}},
                                     {"index", 10},
                                     {"image", "https://www.example.com/favicon.ico"}});
        }
        okna.append(QJsonObject{{"tabs", karty}, {"selected", 1}, {"width", 1280}});
    }
    return kvelo::test::jsonlz4(
        QJsonDocument(QJsonObject{{"version", QJsonArray{"sessionrestore", 1}},
                                  {"windows", okna},
                                  {"selectedWindow", 1}})
            .toJson(QJsonDocument::Compact));
}

void Cteni(benchmark::State& stav, const QByteArray& soubor) {
    long spicka = 0;
    for (auto _ : stav) {
        std::ofstream("/proc/self/clear_refs") << "5";
        const long pred = kilobajtu("VmRSS:");
        const auto text = kvelo::kartyZRelaceFirefoxu(soubor);
        benchmark::DoNotOptimize(text);
        spicka = std::max(spicka, kilobajtu("VmHWM:") - pred);
    }
    stav.counters["spicka_MB"] = static_cast<double>(spicka) / 1024;
    stav.counters["soubor_kB"] = static_cast<double>(soubor.size()) / 1024;
}

const bool zaregistrovano = [] {
    benchmark::RegisterBenchmark("KartyFirefoxu/realna-300-karet", Cteni, realnaRelace())
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMillisecond);
    const QDir semena(QStringLiteral(KVELO_SEMENA_FIREFOXU));
    for (const QString& nazev : semena.entryList({"*.jsonlz4"}, QDir::Files, QDir::Name)) {
        QFile f(semena.filePath(nazev));
        if (!f.open(QIODevice::ReadOnly)) {
            continue;
        }
        // The seeds begin with the zero byte that marks a raw file for the
        // fuzz target.
        const QByteArray soubor = f.readAll().mid(1);
        benchmark::RegisterBenchmark(("KartyFirefoxu/" + nazev.toStdString()).c_str(), Cteni,
                                     soubor)
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return true;
}();

}  // namespace
