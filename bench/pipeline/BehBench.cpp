// Kvelo's own cost of the whole pipeline run for a one-hour two-track call:
// conversion of both tracks, the echo stage where it runs, the text steps,
// naming by the local fallback, saving, the receipt and the final mix, with
// a substitute recogniser that answers at once. Goal: at least 60 times
// faster than real time on one core, so that the real recogniser is more
// than 95 % of what a user waits for.
//
// The tracks are made once as the recorder leaves them (48 kHz CAF): speech
// over a room's noise, the microphone in the first half of every 20 s, the
// computer's sound in the second. The substitute
// recogniser copies a prepared result of a realistic size (one sentence of
// everyday words every 5 s of speech). Each run is timed once; the counters
// give the multiple of real time by wall clock and by the processor time of
// Kvelo and every program it ran. bench_dokonceni times the last step (the
// final mix and the compressed copies of the tracks) alone.

#include "BenchmarkyVDocasnemDomove.h"
#include "CasProcesoru.h"
#include "SlovaHovoru.h"
#include "StopaHovoru.h"
#include "core/Cesty.h"
#include "core/Nastaveni.h"
#include "pipeline/ZpBeh.h"
#include "processing/Zpracovani.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

using namespace kvelo;

constexpr int delka = 3600;

// A recogniser result for one track that speaks in the first (`odZacatku`)
// or the second half of every 20 s.
QByteArray vysledek(bool odZacatku) {
    QJsonArray useky;
    quint32 stav = odZacatku ? 7 : 13;
    const QStringList& slova = bench::slovaHovoru();
    for (int t = odZacatku ? 0 : 10; t < delka; t += 20) {
        for (int k = 0; k < 2; ++k) {
            QStringList veta;
            for (int i = 0; i < 12; ++i) {
                stav = stav * 1664525u + 1013904223u;
                veta.append(slova[static_cast<qsizetype>((stav >> 16) % slova.size())]);
            }
            const int od = (t + 5 * k) * 1000;
            useky.append(QJsonObject{
                {"text", QStringLiteral(" ") + veta.join(QLatin1Char(' ')) + QLatin1Char('.')},
                {"offsets", QJsonObject{{"from", od + 200}, {"to", od + 4800}}}});
        }
    }
    return QJsonDocument(
               QJsonObject{{"result", QJsonObject{{"language", "cs"}}}, {"transcription", useky}})
        .toJson(QJsonDocument::Compact);
}

struct Priprava {
    QTemporaryDir slozka;
    QString mic;
    QString system;

    Priprava() {
        mic = vyrob("mic-001.caf", "lt(mod(t,20),10)", "cs");
        system = vyrob("system-001.caf", "gte(mod(t,20),10)", "cs+f3");
        zapis("mic.json", vysledek(true));
        zapis("system.json", vysledek(false));
        const QString skript = slozka.filePath("whisper-cli");
        zapis("whisper-cli",
              "#!/bin/sh\n"
              "d=$(dirname \"$0\")\n"
              "while [ $# -gt 0 ]; do\n"
              "  case \"$1\" in -of) of=$2; shift;; -f) f=$2; shift;; esac; shift\n"
              "done\n"
              "case \"$f\" in *mic*) cp \"$d/mic.json\" \"$of.json\";; "
              "*) cp \"$d/system.json\" \"$of.json\";; esac\n");
        QFile::setPermissions(skript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ::setenv("KVELO_WHISPER", QFile::encodeName(skript).constData(), 1);
        QDir().mkpath(QFileInfo(Cesty::whisperModel()).absolutePath());
        QFile model(Cesty::whisperModel());
        model.open(QIODevice::WriteOnly);
        Nastaveni::shared().zapis(PolozkyNastaveni::jazykPrepisu, QStringLiteral("cs"));
    }

    void zapis(const QString& nazev, const QByteArray& obsah) const {
        QFile f(slozka.filePath(nazev));
        f.open(QIODevice::WriteOnly);
        f.write(obsah);
    }

    QString vyrob(const QString& nazev, const char* kdyMluvi, const QString& hlas) const {
        return bench::stopaReciSeSumem(slozka.filePath(nazev), delka, kdyMluvi, hlas);
    }

    // A recording of the two tracks, its segments linked to the prepared
    // files.
    QString nahravka() const {
        static int minuta = 0;
        Seance s = Seance::nova("mac", QStringLiteral("Zoom"), QStringLiteral("us.zoom.xos"),
                                QDateTime(QDate(2026, 3, 2), QTime(9, ++minuta % 60)));
        for (const QString& zdroj : {mic, system}) {
            const QString nazev = QFileInfo(zdroj).fileName();
            ::link(QFile::encodeName(zdroj).constData(),
                   QFile::encodeName(QDir(s.slozka()).filePath(nazev)).constData());
            s.segmenty.append(
                Segment{nazev.startsWith("mic") ? Stopa::mic : Stopa::system, nazev, 0});
        }
        s.konec = s.zacatek.addSecs(delka);
        s.stav = StavSeance::ceka;
        s.uloz();
        return s.id;
    }
};

Priprava& pripravene() {
    static Priprava priprava;
    return priprava;
}

void BM_CelyBehHodinovehoHovoru(benchmark::State& stav) {
    Priprava& priprava = pripravene();
    auto fronta = Zpracovani::nova();
    zpNainstalujBeh(*fronta);
    double sekund = 0;
    double procesoru = 0;
    for (auto _ : stav) {
        stav.PauseTiming();
        const QString id = priprava.nahravka();
        const double procesorPred = bench::procesor();
        stav.ResumeTiming();
        const auto zacatek = std::chrono::steady_clock::now();
        const auto prepis = fronta->zpracujHned(id);
        sekund += std::chrono::duration<double>(std::chrono::steady_clock::now() - zacatek).count();
        procesoru += bench::procesor() - procesorPred;
        if (!prepis) {
            stav.SkipWithError("the run failed");
        }
    }
    const double behu = static_cast<double>(stav.iterations());
    stav.counters["xRealnyCas"] = delka * behu / sekund;
    stav.counters["xRealnyCasProcesor"] = delka * behu / procesoru;
}

BENCHMARK(BM_CelyBehHodinovehoHovoru)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return kvelo::bench::spustVDocasnemDomove(argc, argv);
}
