// Lists, saves into and searches a generated library of 1,000 and of 10,000
// transcripts of a short call (30 paragraphs, about 6 kB each) in 20 project
// folders, and renames one through the application's library. A save
// rewrites INDEX.md, which reads the whole library, so its cost grows with
// the library; the figures show by how much. The library does that work on
// its own queue: what the main thread waits for is measured apart.

#include "core/Hodiny.h"
#include "koren/Zapoj.h"
#include "store/Index.h"
#include "store/Knihovna.h"
#include "store/Prepis.h"
#include "store/Sklad.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchmarkyVDocasnemDomove.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

namespace {

using namespace kvelo;

QString telo(int n) {
    static const QStringList vety = {
        QStringLiteral("Projdeme rozpočet na příští čtvrtletí a termíny dodávek."),
        QStringLiteral("Zákazník chce návrh do pátku, musíme to stihnout."),
        QStringLiteral("Souhlasím, ale čísla z minulého týdne nesedí."),
        QStringLiteral("Dobře, pošlu podklady ještě dnes odpoledne."),
    };
    QList<Odstavec> odstavce;
    for (int i = 0; i < 30; ++i) {
        odstavce.append(
            {i, i * 20.0, i % 2 ? QStringLiteral("Host") : QStringLiteral("Já"),
             vety[(i + n) % vety.size()] + QStringLiteral(" ") + vety[i % vety.size()]});
    }
    return kvelo::telo(odstavce);
}

Prepis prepis(int n) {
    Prepis p;
    const QDateTime zacatek(QDate(2024, 1, 1), QTime(8, 0));
    p.datum = zacatek.addSecs(static_cast<qint64>(n) * 3600);
    p.id = p.datum.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    p.nazev = QStringLiteral("Porada %1").arg(n);
    p.projekt = QStringLiteral("Projekt %1").arg(n % 20);
    p.delka = 1800;
    p.zdroj = QStringLiteral("mac");
    p.mluvci = {QStringLiteral("Já"), QStringLiteral("Host")};
    p.telo = telo(n);
    return p;
}

// One library per size, generated once and kept for the whole run.
class Vzorek {
public:
    explicit Vzorek(int pocet) {
        for (int n = 0; n < pocet; ++n) {
            Prepis p = prepis(n);
            const QString slozka = slozka_.path() + QLatin1Char('/') + p.projekt;
            QDir().mkpath(slozka);
            QFile soubor(slozka + QLatin1Char('/') + Prepis::nazevSouboru(p.datum, p.nazev));
            if (soubor.open(QIODevice::WriteOnly)) {
                soubor.write(p.markdown().toUtf8());
            }
        }
        pouzij();
        posledni_ = Sklad::najdi(prepis(pocet - 1).id).value();
    }

    void pouzij() const {
        setenv("KVELO_KNIHOVNA", QFile::encodeName(slozka_.path()).constData(), 1);
    }

    Prepis& posledni() { return posledni_; }

private:
    QTemporaryDir slozka_;
    Prepis posledni_;
};

Vzorek& vzorek(int pocet) {
    static std::map<int, std::unique_ptr<Vzorek>> vzorky;
    auto& k = vzorky[pocet];
    if (!k) {
        k = std::make_unique<Vzorek>(pocet);
    }
    k->pouzij();
    return *k;
}

void nactiVse(benchmark::State& stav) {
    vzorek(static_cast<int>(stav.range(0)));
    for (auto _ : stav) {
        benchmark::DoNotOptimize(Sklad::nactiVse());
    }
    stav.counters["prepisu_za_s"] = benchmark::Counter(
        static_cast<double>(stav.iterations() * stav.range(0)), benchmark::Counter::kIsRate);
}

void uloz(benchmark::State& stav) {
    Vzorek& k = vzorek(static_cast<int>(stav.range(0)));
    int n = 0;
    for (auto _ : stav) {
        Prepis p = k.posledni();
        p.telo = telo(++n);
        k.posledni() = Sklad::uloz(p);
    }
}

// What a search of the library costs when it starts from the disk, as the
// MCP server's does: a full read, then the text compared.
void hledej(benchmark::State& stav) {
    vzorek(static_cast<int>(stav.range(0)));
    const QString hledane = QStringLiteral("Porada 42");
    for (auto _ : stav) {
        int nalezeno = 0;
        for (const Prepis& p : Sklad::nactiVse()) {
            nalezeno += p.nazev.contains(hledane, Qt::CaseInsensitive) ||
                        p.telo.contains(hledane, Qt::CaseInsensitive);
        }
        benchmark::DoNotOptimize(nalezeno);
    }
}

void najdi(benchmark::State& stav) {
    Vzorek& k = vzorek(static_cast<int>(stav.range(0)));
    for (auto _ : stav) {
        benchmark::DoNotOptimize(Sklad::najdi(k.posledni().id));
    }
}

// The rewrite of INDEX.md that ends every save: most of a save's cost.
void generujIndex(benchmark::State& stav) {
    vzorek(static_cast<int>(stav.range(0)));
    for (auto _ : stav) {
        Sklad::generujIndex();
    }
}

BENCHMARK(nactiVse)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(generujIndex)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(uloz)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(hledej)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(najdi)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Notes when the main thread starts to run a result that the library
// handed to it.
class PocatekPredani : public QObject {
public:
    double pocatek = 0;

    bool eventFilter(QObject* objekt, QEvent* udalost) override {
        if (udalost->type() == QEvent::MetaCall) {
            pocatek = Hodiny::monotonni();
        }
        return QObject::eventFilter(objekt, udalost);
    }
};

// One rename through the application's library, the way a window asks for
// it, on the main thread. The time per iteration is the whole rename, until
// the library shows it; "volani_ms" is how long the call blocks the main
// thread, "predani_ms" how long taking over the result blocks it. Goal: the
// main thread blocked under 16 ms (one frame) at 10,000 transcripts, in each
// of the two.
void prejmenujVKnihovne(benchmark::State& stav) {
    Vzorek& k = vzorek(static_cast<int>(stav.range(0)));
    Knihovna& knihovna = Knihovna::shared();
    knihovna.obnov();
    PocatekPredani predani;
    knihovna.installEventFilter(&predani);
    int n = 0;
    double volani = 0;
    double prevzeti = 0;
    for (auto _ : stav) {
        std::optional<std::optional<Prepis>> vysledek;
        double konec = 0;
        const double zacatek = Hodiny::monotonni();
        knihovna.prejmenuj(k.posledni(), QStringLiteral("Porada přejmenovaná %1").arg(++n),
                           [&](const std::optional<Prepis>& p) {
                               vysledek = p;
                               konec = Hodiny::monotonni();
                           });
        volani += Hodiny::monotonni() - zacatek;
        while (!vysledek) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        prevzeti += konec - predani.pocatek;
        if (!*vysledek) {
            stav.SkipWithError("the rename failed");
            break;
        }
        k.posledni() = **vysledek;
    }
    knihovna.removeEventFilter(&predani);
    stav.counters["volani_ms"] =
        benchmark::Counter(volani * 1000, benchmark::Counter::kAvgIterations);
    stav.counters["predani_ms"] =
        benchmark::Counter(prevzeti * 1000, benchmark::Counter::kAvgIterations);
}

BENCHMARK(prejmenujVKnihovne)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return kvelo::bench::spustVDocasnemDomove(argc, argv);
}
