// Typing into the search field of the library window over a library of
// 10,000 transcripts of about 1,000 words in 20 projects over three years:
// how long each typed character takes until the list has its answer, and
// the longest stretch the main thread was blocked meanwhile. The goals: an
// answer within 100 ms of a keystroke, the main thread never blocked for
// more than 16 ms (one frame) at a time. The texts are folded ahead while
// the field is empty, as in the window; the first search after loading is
// reported too.
//
// Run: build/bench/bench/library/bench_knihovna_hledani [transcripts]

#include "app/knihovna/KNHledani.h"
#include "app/knihovna/KNStav.h"
#include "koren/Zapoj.h"
#include "store/Prepis.h"

#include "BezZvuku.h"
#include "CasProcesoru.h"
#include "KnihovnaProBench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace kvelo;
using bench::knihovna;

using bench::BezZvuku;

// Waits for the next answer of the search while watching the main thread:
// a 1 ms timer whose longest gap, less its interval, is the longest stretch
// the thread did not get to its events.
struct Mereni {
    double odpovedMs = 0;
    double procesorMs = 0;
    double blokovanoMs = 0;
    int nalezeno = 0;
};

Mereni pis(KNStav& stav, KNHledani& hledani, const QString& text) {
    QEventLoop smycka;
    QElapsedTimer hodinky;
    QElapsedTimer odTiku;
    double nejdelsi = 0;
    QTimer tik;
    tik.setInterval(1);
    QObject::connect(&tik, &QTimer::timeout, [&] {
        nejdelsi = std::max(nejdelsi, static_cast<double>(odTiku.nsecsElapsed()) / 1e6 - 1.0);
        odTiku.restart();
    });
    const auto spojeni =
        QObject::connect(&hledani, &KNHledani::viditelneChanged, &smycka, &QEventLoop::quit);
    odTiku.start();
    tik.start();
    hodinky.start();
    const double procesorPred = bench::procesor();
    QElapsedTimer vPrikazu;
    vPrikazu.start();
    stav.nastavHledani(text);
    // The keystroke itself runs on the main thread too.
    nejdelsi = std::max(nejdelsi, static_cast<double>(vPrikazu.nsecsElapsed()) / 1e6);
    smycka.exec();
    Mereni m{static_cast<double>(hodinky.nsecsElapsed()) / 1e6,
             (bench::procesor() - procesorPred) * 1000.0, nejdelsi,
             static_cast<int>(hledani.viditelne().size())};
    QObject::disconnect(spojeni);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    zapoj();
    QCoreApplication aplikace(argc, argv);
    const int pocet = argc > 1 ? std::atoi(argv[1]) : 10000;

    QElapsedTimer hodinky;
    hodinky.start();
    const QList<Prepis> vse = knihovna(pocet);
    qint64 slov = 0;
    for (const Prepis& p : vse.mid(0, 100)) {
        slov += p.pocetSlov();
    }
    std::printf("library: %d transcripts, about %lld words each, generated in %.1f s\n", pocet,
                static_cast<long long>(slov / 100), static_cast<double>(hodinky.elapsed()) / 1000);

    KNStav stav(std::make_unique<BezZvuku>());
    KNHledani hledani(stav);

    // The first search right after loading, before anything was folded.
    hledani.hledej(vse);
    {
        QEventLoop smycka;
        QObject::connect(&hledani, &KNHledani::viditelneChanged, &smycka, &QEventLoop::quit);
        smycka.exec();
    }
    const double procesorPred = bench::procesor();
    const Mereni studeny = pis(stav, hledani, QStringLiteral("r"));
    std::printf(
        "cold first character (folds the library): answer %.0f ms, main thread blocked "
        "at most %.1f ms, %.1f processor s\n",
        studeny.odpovedMs, studeny.blokovanoMs, bench::procesor() - procesorPred);
    stav.nastavHledani(QString());
    hledani.hledejZnovu();

    // Typing words letter by letter, then a word that occurs nowhere (every
    // text searched to its end), then deleting back to empty.
    QStringList kroky;
    for (const QString& slovo : {QStringLiteral("rozpočet"), QStringLiteral("žluťoučký kůň"),
                                 QStringLiteral("xylofon"), QStringLiteral("Novák praha")}) {
        for (qsizetype i = 1; i <= slovo.size(); ++i) {
            kroky.append(slovo.left(i));
        }
    }
    for (qsizetype i = QStringLiteral("xylofon").size() - 1; i >= 0; --i) {
        kroky.append(QStringLiteral("xylofon").left(i));
    }
    std::vector<double> odpovedi;
    std::vector<double> procesor;
    double nejdelsiBlok = 0;
    double nejdelsiOdpoved = 0;
    QString nejpomalejsi;
    for (const QString& text : kroky) {
        if (text == stav.hledani()) {
            continue;
        }
        const Mereni m = pis(stav, hledani, text);
        odpovedi.push_back(m.odpovedMs);
        procesor.push_back(m.procesorMs);
        nejdelsiBlok = std::max(nejdelsiBlok, m.blokovanoMs);
        if (m.odpovedMs > nejdelsiOdpoved) {
            nejdelsiOdpoved = m.odpovedMs;
            nejpomalejsi = text;
        }
    }
    std::sort(odpovedi.begin(), odpovedi.end());
    std::sort(procesor.begin(), procesor.end());
    std::printf(
        "warm, %zu keystrokes: answer median %.1f ms, 90th percentile %.1f ms, slowest "
        "%.1f ms (\"%s\"); main thread blocked at most %.1f ms at a time\n",
        odpovedi.size(), odpovedi[odpovedi.size() / 2], odpovedi[odpovedi.size() * 9 / 10],
        nejdelsiOdpoved, nejpomalejsi.toUtf8().constData(), nejdelsiBlok);
    std::printf("processor time per keystroke (all threads): median %.1f ms, slowest %.1f ms\n",
                procesor[procesor.size() / 2], procesor.back());
    std::printf("goals: answer within 100 ms, main thread never blocked over 16 ms\n");
    return 0;
}
