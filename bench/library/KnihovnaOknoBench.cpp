// Opening the library window on a library of 10,000 transcripts (about
// 1,000 words each, 20 projects, three years) and scrolling its list. The
// goals: the list shows within 300 ms of opening, and each frame of
// scrolling is painted within 16 ms. The library was loaded once before, as
// the application does at its start; opening reloads it, as the window does.
// Rendering is offscreen, so a frame is the paint of the window's list into
// memory.
//
// Run: build/bench/bench/library/bench_knihovna_okno [transcripts]

#include "library/KNStav.h"
#include "store/Knihovna.h"
#include "ui/library/KNKnihovna.h"
#include "wiring/Zapoj.h"

#include "BenchmarkyVDocasnemDomove.h"
#include "CasProcesoru.h"
#include "KnihovnaProBench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kvelo;

int main(int argc, char** argv) {
    zapoj();
    QTemporaryDir domov;
    bench::nastavDocasnyDomov(domov);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplikace(argc, argv);
    const int pocet = argc > 1 ? std::atoi(argv[1]) : 10000;

    QElapsedTimer hodinky;
    hodinky.start();
    for (const Prepis& p : bench::knihovna(pocet, domov.path() + QStringLiteral("/knihovna"))) {
        QDir().mkpath(QFileInfo(p.url).absolutePath());
        QFile soubor(p.url);
        if (!soubor.open(QIODevice::WriteOnly) || soubor.write(p.markdown().toUtf8()) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(p.url));
            return 1;
        }
    }
    std::printf("library: %d transcripts written in %.1f s\n", pocet,
                static_cast<double>(hodinky.elapsed()) / 1000);
    hodinky.restart();
    Knihovna::shared().obnov();
    std::printf("first load at the application's start: %.0f ms, %d transcripts\n",
                static_cast<double>(hodinky.elapsed()),
                static_cast<int>(Knihovna::shared().prepisy().size()));

    // Opening: the window is made, reloads the library, searches it in the
    // background and paints its first frame with the list.
    // The window's state with its player: the first player of a user scans
    // GStreamer's plugins (seconds, once; later runs read its registry), and
    // this temporary home has none.
    KNStav::shared();
    bool nacteno = false;
    QObject::connect(&Knihovna::shared(), &Knihovna::prepisyChanged, [&nacteno] { nacteno = true; });
    const double procesorPred = bench::procesor();
    hodinky.restart();
    KNKnihovnaView view(KNStav::shared(), Knihovna::shared(), KNAplikace{},
                        [] { return QList<Seance>(); });
    view.resize(1180, 720);
    view.show();
    const double ukazano = static_cast<double>(hodinky.nsecsElapsed()) / 1e6;
    while (view.hledani().viditelne().isEmpty()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QListView* seznam = view.seznam()->seznam();
    seznam->doItemsLayout();
    view.repaint();
    const double otevreni = static_cast<double>(hodinky.nsecsElapsed()) / 1e6;
    std::printf("opening: window made and shown after %.0f ms, list shown with %d rows after "
                "%.0f ms (%.0f ms processor); goal under 300 ms\n",
                ukazano, seznam->model()->rowCount(), otevreni,
                (bench::procesor() - procesorPred) * 1000);

    // The window's own reload of the library runs in the background; the
    // list it brings is searched and shown again before scrolling starts.
    hodinky.restart();
    while (!nacteno && hodinky.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    for (int i = 0; i < 200; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    std::printf("the window's reload in the background took %.0f ms after opening\n",
                static_cast<double>(hodinky.elapsed()));

    // Scrolling: 300 frames of 40 px, then jumps of a page.
    std::vector<double> snimky;
    QScrollBar* posuv = seznam->verticalScrollBar();
    for (int i = 0; i < 600; ++i) {
        const int krok = i < 300 ? 40 : seznam->viewport()->height();
        hodinky.restart();
        posuv->setValue(std::min(posuv->value() + krok, posuv->maximum()));
        seznam->viewport()->repaint();
        snimky.push_back(static_cast<double>(hodinky.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
    }
    std::sort(snimky.begin(), snimky.end());
    std::printf("scrolling: %zu frames, median %.2f ms, 99th percentile %.2f ms, longest %.2f ms; "
                "goal under 16 ms each\n",
                snimky.size(), snimky[snimky.size() / 2], snimky[snimky.size() * 99 / 100],
                snimky.back());
    std::printf("(a shared, loaded machine: wall times are upper bounds)\n");
    return 0;
}
