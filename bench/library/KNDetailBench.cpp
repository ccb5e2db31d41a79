// Opening a transcript of a one-hour call (about 8,000 words in some two
// hundred paragraphs) in the library window's detail, and typing into its
// find field. The goals: the detail shows the transcript, painted, within
// 100 ms of opening; each keystroke of the find text, with its count and
// highlights and the page painted again, within 16 ms. The transcript is
// read from its file through the library, as the window has it. Rendering is
// offscreen, so a frame is the paint of the detail into memory.
//
// Run: build/bench/bench/library/bench_knihovna_detail [openings]

#include "app/knihovna/KNStav.h"
#include "app/knihovna/KnihovnaModel.h"
#include "koren/Zapoj.h"
#include "store/Knihovna.h"
#include "store/Sklad.h"
#include "ui/library/KNCteni.h"
#include "ui/library/KNDetailPrepisu.h"

#include "BenchmarkyVDocasnemDomove.h"
#include "BezZvuku.h"
#include "CasProcesoru.h"
#include "PrepisHodiny.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kvelo;

namespace {

struct Souhrn {
    double median = 0;
    double nejdelsi = 0;
};

Souhrn souhrn(std::vector<double> casy) {
    std::sort(casy.begin(), casy.end());
    return {casy[casy.size() / 2], casy.back()};
}

double ms(const QElapsedTimer& hodinky) {
    return static_cast<double>(hodinky.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    zapoj();
    QTemporaryDir domov;
    bench::nastavDocasnyDomov(domov);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplikace(argc, argv);
    const int otevreni = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    const Prepis ulozeny = Sklad::uloz(test::prepisHodiny(QStringLiteral("20260305-090700")));
    Knihovna::shared().obnov();
    const auto prepis = Knihovna::shared().prepis(ulozeny.id);
    if (!prepis) {
        std::fprintf(stderr, "the transcript did not load\n");
        return 1;
    }
    std::printf("transcript: %d words in %d paragraphs\n", prepis->pocetSlov(),
                static_cast<int>(prepis->odstavce().size()));

    KNStav stav(std::make_unique<bench::BezZvuku>());
    KnihovnaModel model(stav, Knihovna::shared());
    // Opening: the detail is made for the transcript, shown and painted.
    std::vector<double> casy;
    std::vector<double> procesor;
    for (int i = 0; i < otevreni + 1; ++i) {
        const double pred = bench::procesor();
        QElapsedTimer hodinky;
        hodinky.start();
        KNDetailPrepisu detail(*prepis, model, nullptr);
        detail.resize(1100, 800);
        detail.show();
        detail.repaint();
        // The first opening loads the fonts and styles of the process.
        if (i > 0) {
            casy.push_back(ms(hodinky));
            procesor.push_back((bench::procesor() - pred) * 1000);
        }
        QApplication::processEvents();
    }
    const Souhrn o = souhrn(casy);
    const Souhrn op = souhrn(procesor);
    std::printf("opening: median %.1f ms, longest %.1f ms (processor: median %.1f ms, longest "
                "%.1f ms) over %d openings; goal under 100 ms\n",
                o.median, o.nejdelsi, op.median, op.nejdelsi, otevreni);

    // Typing: the find text grows a letter at a time, is erased and typed
    // again; the short texts match hundreds of times.
    KNDetailPrepisu detail(*prepis, model, nullptr);
    detail.resize(1100, 800);
    detail.show();
    QApplication::processEvents();
    detail.otevriHledani();
    std::vector<double> klavesy;
    std::vector<double> klavesyProcesor;
    int nejviceShod = 0;
    double nejpomalejsi = 0;
    QString nejpomalejsiText;
    int nejpomalejsiKolo = 0;
    const QStringList slova = {QStringLiteral("rozpočet"), QStringLiteral("dodávka"),
                               QStringLiteral("no, nevím")};
    for (int kolo = 0; kolo < 5; ++kolo) {
        for (const QString& slovo : slova) {
            for (qsizetype n = 1; n <= slovo.size(); ++n) {
                const double pred = bench::procesor();
                QElapsedTimer hodinky;
                hodinky.start();
                // What the field's edit signal does, then the frame.
                detail.nastavHledanyText(slovo.left(n));
                detail.repaint();
                klavesy.push_back(ms(hodinky));
                if (klavesy.back() > nejpomalejsi) {
                    nejpomalejsi = klavesy.back();
                    nejpomalejsiText = slovo.left(n);
                    nejpomalejsiKolo = kolo;
                }
                klavesyProcesor.push_back((bench::procesor() - pred) * 1000);
                nejviceShod = std::max(nejviceShod, static_cast<int>(detail.seznamShod().size()));
                QApplication::processEvents();
            }
            detail.nastavHledanyText(QString());
        }
    }
    const Souhrn k = souhrn(klavesy);
    const Souhrn kp = souhrn(klavesyProcesor);
    std::printf("find keystrokes: median %.2f ms, longest %.2f ms (processor: median %.2f ms, "
                "longest %.2f ms) over %zu keystrokes, up to %d matches; goal under 16 ms each\n",
                k.median, k.nejdelsi, kp.median, kp.nejdelsi, klavesy.size(), nejviceShod);
    std::printf("the longest: \"%s\" in round %d\n", qPrintable(nejpomalejsiText),
                nejpomalejsiKolo + 1);
    std::printf("(a shared, loaded machine: wall times are upper bounds)\n");
    return 0;
}
