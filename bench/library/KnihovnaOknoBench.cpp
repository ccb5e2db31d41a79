// Opening the library window on a library of 10,000 transcripts (about
// 1,000 words each, 20 projects, three years), scrolling its list,
// searching it and saving an edit. The goals: the list is painted within 300 ms of opening, and
// each frame of scrolling is painted within 16 ms; a save is timed until
// the library shows the saved file. The library was loaded once before, as
// the application does at its start; the window reads it again after its
// first frame, as it does in use. Rendering is offscreen: the list is
// painted when its viewport has handled a paint with the rows in its model,
// and a frame is the paint of the scrolled viewport into the window's
// backing store.
//
// The machine may be busy with other work: beside each wall time stands the
// processor time of the main thread, which is what the user waits for when
// the machine is idle. For instruction counts, run it under callgrind with
// collection only in the two measured steps (one command):
//
//     valgrind --tool=callgrind --toggle-collect='*otevriOkno*'
//         --toggle-collect='*posunSeznam*' bench_knihovna_okno 2000
//
// Run: build/bench/bench/library/bench_knihovna_okno [transcripts]

#include "app/knihovna/KNStav.h"
#include "app/knihovna/KnihovnaModel.h"
#include "koren/Zapoj.h"
#include "store/Index.h"
#include "store/Knihovna.h"
#include "ui/library/KNKnihovnaView.h"
#include "ui/library/KNSeznam.h"

#include "BenchmarkyVDocasnemDomove.h"
#include "CasProcesoru.h"
#include "KnihovnaProBench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace kvelo;

namespace {

// Notes when the list's viewport handles a paint while the model has rows.
class PrvniMalba final : public QObject {
public:
    explicit PrvniMalba(QListView* seznam) : seznam_(seznam) {
        seznam_->viewport()->installEventFilter(this);
    }
    bool namalovano = false;

protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override {
        if (udalost->type() == QEvent::Paint && seznam_->model()->rowCount() > 0) {
            namalovano = true;
        }
        return QObject::eventFilter(objekt, udalost);
    }

private:
    QListView* seznam_;
};

// The application has drawn its tray item and popover before a user opens
// the library: Qt's fonts and style are loaded. A first window of the
// process would also pay for reading the system's font list.
void zahrejJakoAplikace() {
    QLabel popisek(QStringLiteral("Kvelo – poslední přepisy"));
    popisek.show();
    popisek.grab();
    QApplication::processEvents();
}

struct Otevreni {
    std::unique_ptr<KNKnihovnaView> view;
    double ukazano = 0;     // ms: made and shown
    double namalovano = 0;  // ms: the list painted
    double procesor = 0;    // ms of the main thread
};

// Made and shown as the application opens it; returns once the event loop
// has painted the list (the paint runs inside processEvents).
[[gnu::noinline]] Otevreni otevriOkno(KnihovnaModel& model) {
    Otevreni o;
    QElapsedTimer hodinky;
    const double cpuPred = bench::cpuVlakna();
    hodinky.start();
    o.view = std::make_unique<KNKnihovnaView>(model, KNAplikace{},
                                              [] { return QList<Seance>(); });
    o.view->resize(1180, 720);
    PrvniMalba malba(o.view->seznam()->seznam());
    o.view->show();
    o.ukazano = static_cast<double>(hodinky.nsecsElapsed()) / 1e6;
    while (!malba.namalovano && hodinky.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    o.namalovano = static_cast<double>(hodinky.nsecsElapsed()) / 1e6;
    o.procesor = (bench::cpuVlakna() - cpuPred) * 1000;
    return o;
}

// One frame: the scroll bar moves by `krok` and the viewport is painted.
[[gnu::noinline]] void posunSeznam(QListView* seznam, int krok) {
    QScrollBar* posuv = seznam->verticalScrollBar();
    posuv->setValue(std::min(posuv->value() + krok, posuv->maximum()));
    seznam->viewport()->repaint();
}

struct Rozlozeni {
    double median, p99, nejdelsi;
};

Rozlozeni rozlozeni(std::vector<double> hodnoty) {
    std::sort(hodnoty.begin(), hodnoty.end());
    return {hodnoty[hodnoty.size() / 2], hodnoty[hodnoty.size() * 99 / 100], hodnoty.back()};
}

}  // namespace

int main(int argc, char** argv) {
    zapoj();
    QTemporaryDir domov;
    bench::nastavDocasnyDomov(domov);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplikace(argc, argv);
    const int pocet = argc > 1 ? std::atoi(argv[1]) : 10000;

    QElapsedTimer hodinky;
    hodinky.start();
    if (!bench::zapisKnihovnu(pocet, domov.path() + QStringLiteral("/knihovna"))) {
        std::fprintf(stderr, "cannot write the library\n");
        return 1;
    }
    std::printf("library: %d transcripts written in %.1f s\n", pocet,
                static_cast<double>(hodinky.elapsed()) / 1000);
    hodinky.restart();
    Knihovna::shared().obnov();
    std::printf("first load at the application's start: %.0f ms, %d transcripts\n",
                static_cast<double>(hodinky.elapsed()),
                static_cast<int>(Knihovna::shared().prepisy().size()));

    // The window's state with its player: the first player of a user scans
    // GStreamer's plugins (seconds, once; later runs read its registry), and
    // this temporary home has none.
    KNStav stav;
    zahrejJakoAplikace();
    bool nacteno = false;
    QObject::connect(&Knihovna::shared(), &Knihovna::prepisyChanged,
                     [&nacteno] { nacteno = true; });
    const double procesorPred = bench::procesor();
    KnihovnaModel model(stav, Knihovna::shared());
    const Otevreni o = otevriOkno(model);
    QListView* seznam = o.view->seznam()->seznam();
    std::printf(
        "opening: window made and shown after %.0f ms, list of %d rows painted after "
        "%.0f ms (%.0f ms processor of the main thread, %.0f ms of the process); goal "
        "under 300 ms\n",
        o.ukazano, seznam->model()->rowCount(), o.namalovano, o.procesor,
        (bench::procesor() - procesorPred) * 1000);

    // The window's own read of the library runs in the background; the list
    // it brings is searched and shown again before scrolling starts.
    hodinky.restart();
    while (!nacteno && hodinky.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    const double cteni = static_cast<double>(hodinky.elapsed());
    bool prehledano = false;
    QObject::connect(&o.view->hledani(), &KNHledani::viditelneChanged,
                     [&prehledano] { prehledano = true; });
    while (!prehledano && hodinky.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    for (int i = 0; i < 200; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    std::printf(
        "the window's read of the library in the background ended %.0f ms after the "
        "list was painted, its list was shown after %.0f ms\n",
        cteni, static_cast<double>(hodinky.elapsed()));

    // Scrolling: 300 frames of 40 px, then jumps of a page.
    std::vector<double> snimky;
    std::vector<double> procesor;
    for (int i = 0; i < 600; ++i) {
        const int krok = i < 300 ? 40 : seznam->viewport()->height();
        const double cpuPred = bench::cpuVlakna();
        hodinky.restart();
        posunSeznam(seznam, krok);
        snimky.push_back(static_cast<double>(hodinky.nsecsElapsed()) / 1e6);
        procesor.push_back((bench::cpuVlakna() - cpuPred) * 1000);
        QApplication::processEvents();
    }
    const Rozlozeni s = rozlozeni(snimky);
    const Rozlozeni p = rozlozeni(procesor);
    std::printf(
        "scrolling: %zu frames, median %.2f ms, 99th percentile %.2f ms, longest %.2f ms "
        "(processor of the main thread: median %.2f ms, 99th percentile %.2f ms, longest "
        "%.2f ms); goal under 16 ms each\n",
        snimky.size(), s.median, s.p99, s.nejdelsi, p.median, p.p99, p.nejdelsi);

    // Searching: a word typed into the search field, until the list shows
    // what it found. The first search folds what was not folded ahead yet,
    // reading the bodies from their files.
    {
        bool nalezeno = false;
        const QMetaObject::Connection spojeni = QObject::connect(
            &o.view->hledani(), &KNHledani::viditelneChanged, [&nalezeno] { nalezeno = true; });
        for (const QString& slovo : {QStringLiteral("rozpočet"), QStringLiteral("faktura")}) {
            nalezeno = false;
            hodinky.restart();
            stav.nastavHledani(slovo);
            while (!nalezeno && hodinky.elapsed() < 60000) {
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            }
            std::printf("search for \"%s\": %zu transcripts listed after %lld ms\n",
                        qPrintable(slovo),
                        static_cast<size_t>(o.view->hledani().viditelne().size()),
                        static_cast<long long>(hodinky.elapsed()));
        }
        QObject::disconnect(spojeni);
        stav.nastavHledani(QString());
        for (int i = 0; i < 200; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    // Saving an edit of one transcript, as the editor does, until the
    // library shows it and reading mode returns; INDEX.md follows in the
    // background.
    std::vector<double> ulozeni;
    for (int i = 0; i < 5; ++i) {
        const std::optional<Prepis> prvni =
            Knihovna::shared().prepis(o.view->hledani().viditelne().at(i).id);
        bool ulozeno = false;
        hodinky.restart();
        Knihovna::shared().ulozTelo(
            *prvni, prvni->telo + QStringLiteral("\n\n**[01:00:00] Já:** Doplněno."),
            [&ulozeno](const auto&) { ulozeno = true; });
        while (!ulozeno && hodinky.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        ulozeni.push_back(static_cast<double>(hodinky.elapsed()));
    }
    hodinky.restart();
    Sklad::dopisIndex();
    const Rozlozeni u = rozlozeni(ulozeni);
    std::printf(
        "saving an edit: median %.0f ms, longest %.0f ms until the library shows it "
        "(INDEX.md written %.0f ms after the last)\n",
        u.median, u.nejdelsi, static_cast<double>(hodinky.elapsed()));
    std::printf("(a shared, loaded machine: wall times are upper bounds)\n");
    return 0;
}
