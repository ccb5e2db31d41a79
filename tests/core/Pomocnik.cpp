// A small program that the core tests start as a real, separate process: it
// answers with what a fresh process sees (the one-time paths) and acts as a
// second writer beside the test for the cross-process rules.

#include "core/Cesty.h"
#include "core/DomenaNastaveni.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/LogRotace.h"
#include "core/MigraceNastaveni.h"
#include "core/Nastaveni.h"
#include "core/PodrizeneProcesy.h"
#include "core/Spust.h"
#include "koren/Zapoj.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

void radek(const char* klic, const QString& hodnota) {
    std::printf("%s=%s\n", klic, hodnota.toUtf8().constData());
}

int vypisCesty() {
    using namespace kvelo;
    radek("home", Cesty::home());
    radek("domov", Identita::domov());
    radek("podpora", Cesty::podpora());
    radek("nahravky", Cesty::nahravky());
    radek("logSoubor", Cesty::logSoubor());
    radek("vychoziPrepisy", Cesty::vychoziPrepisy());
    radek("claude", Cesty::claude());
    radek("ostryProvoz", Identita::ostryProvoz() ? "ano" : "ne");
    return 0;
}

// Writes `pocet` lines "<znacka> <n> <padding>" to the log, as fast as it can.
int loguj(int pocet, const QString& znacka) {
    const QString vypln(120, QLatin1Char('x'));
    for (int n = 0; n < pocet; ++n) {
        kvelo::log(QStringLiteral("%1 %2 %3").arg(znacka).arg(n).arg(vypln));
    }
    kvelo::logVyprazdni();
    return 0;
}

int otoc(const QString& soubor, qint64 max) {
    std::printf("%d\n", kvelo::LogRotace::otocPokudTreba(soubor, max) ? 1 : 0);
    return 0;
}

int nastav(const QString& domena, const QString& klic, qint64 hodnota) {
    const auto d = kvelo::DomenaNastaveni::otevri(domena);
    if (!d) {
        return 1;
    }
    d->nastavCeleCislo(klic, hodnota);
    return 0;
}

// The settings domain that a fresh process chooses, and what it migrated.
int vypisDomenu() {
    using namespace kvelo;
    radek("domena", Nastaveni::domena().nazev());
    const auto migrace = MigraceNastaveni::posledni();
    radek("prevzato", migrace ? migrace->prevzato.join(',') : QStringLiteral("-"));
    radek("doplneno", migrace ? migrace->doplneno.join(',') : QStringLiteral("-"));
    return 0;
}

// The quit sequence: three children run (one that ends on SIGTERM, one that
// stops itself and so needs resuming first, one that ignores SIGTERM), then
// the registry ends them all.
int ukonci() {
    using namespace kvelo;
    const QStringList skripty{
        "exec sleep 30",
        "kill -STOP $$; exec sleep 30",
        "trap '' TERM; exec sleep 30",
    };
    std::vector<int> kody(skripty.size());
    std::vector<std::thread> vlakna;
    for (qsizetype i = 0; i < skripty.size(); ++i) {
        vlakna.emplace_back([&kody, &skripty, i] {
            kody[i] = spust("/bin/sh", {"-c", skripty[i]}, std::nullopt, 60).kod;
        });
    }
    // The children are ready once two have become sleep (past their traps)
    // and the third has stopped itself.
    const auto pripraveno = [] {
        int spi = 0;
        int zastaveno = 0;
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly)) {
                continue;
            }
            const QByteArray radek = stat.readAll();
            const QList<QByteArray> pole = radek.mid(radek.lastIndexOf(')') + 2).split(' ');
            if (pole.size() < 2 || pole[1].toLongLong() != QCoreApplication::applicationPid()) {
                continue;
            }
            spi += radek.contains("(sleep)") ? 1 : 0;
            zastaveno += pole[0] == "T" ? 1 : 0;
        }
        return spi == 2 && zastaveno == 1;
    };
    const QDeadlineTimer limit(60000);
    while (PodrizeneProcesy::pocet() < 3 || !pripraveno()) {
        if (limit.hasExpired()) {
            std::fprintf(stderr, "děti nebyly připravené do minuty\n");
            PodrizeneProcesy::ukonciVse(0);
            for (auto& vlakno : vlakna) {
                vlakno.join();
            }
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    radek("pocet", QString::number(PodrizeneProcesy::ukonciVse(2)));
    for (auto& vlakno : vlakna) {
        vlakno.join();
    }
    radek("kody", QStringLiteral("%1,%2,%3").arg(kody[0]).arg(kody[1]).arg(kody[2]));
    const VysledekSpusteni potom = spust("/bin/true");
    radek("potom", QString::number(potom.kod) + " " + potom.chyby);
    radek("znovu", QString::number(PodrizeneProcesy::ukonciVse(2)));
    return 0;
}

// The quit sequence with a child that leads a group of its own and has
// started a helper, whose pid it writes to `soubor`: the helper must end
// with it. Prints whether the helper still ran 10 s after the sequence.
int ukonciSkupinu(const QString& soubor) {
    using namespace kvelo;
    std::thread vlakno([&soubor] {
        spustSkupinu(
            "/bin/sh",
            {"-c", "sleep 30 & echo $! >\"$0.novy\" && mv \"$0.novy\" \"$0\"; wait", soubor},
            {QStringLiteral("PATH=/usr/bin:/bin")}, 60, 5);
    });
    const QDeadlineTimer limit(60000);
    while (!QFile::exists(soubor) && !limit.hasExpired()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    QFile f(soubor);
    const pid_t pomocnik = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
    PodrizeneProcesy::ukonciVse(2);
    vlakno.join();
    // Once its shell is gone, whoever adopted the helper collects it.
    const auto bezi = [pomocnik] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pomocnik));
        if (!stat.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray radek = stat.readAll();
        return radek.mid(radek.lastIndexOf(')') + 2, 1) != "Z";
    };
    const QDeadlineTimer dobeh(10000);
    while (pomocnik > 0 && bezi() && !dobeh.hasExpired()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool zustal = pomocnik > 0 && bezi();
    if (zustal) {
        ::kill(pomocnik, SIGKILL);
    }
    radek("pomocnik", pomocnik <= 0 ? QStringLiteral("nespusten")
                      : zustal      ? QStringLiteral("bezi")
                                    : QStringLiteral("skoncil"));
    return 0;
}

// Runs a long child through the runner, on a worker thread as the
// processing queue does or on the main thread, and waits for it; the test
// kills this process meanwhile. The child notes its pid in `soubor` once it
// runs.
int sirotek(const QString& soubor, bool naVlakne) {
    const auto beh = [&soubor] {
        kvelo::spust(
            "/bin/sh",
            {"-c", "echo $$ >\"$0.novy\" && mv \"$0.novy\" \"$0\" && exec sleep 60", soubor},
            std::nullopt, 120);
    };
    if (naVlakne) {
        std::thread(beh).join();
    } else {
        beh();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication aplikace(argc, argv);
    const QStringList argumenty = aplikace.arguments().mid(1);
    const QString rezim = argumenty.value(0);
    // The one mode that shows what happens when a program entry forgets to
    // wire the program.
    if (rezim == QLatin1String("nezapojeno")) {
        try {
            kvelo::Cesty::whisperModel();
        } catch (const std::logic_error& chyba) {
            radek("chyba", QString::fromUtf8(chyba.what()));
        }
        return 0;
    }
    kvelo::zapoj();
    if (rezim == QLatin1String("cesty")) {
        return vypisCesty();
    }
    if (rezim == QLatin1String("domena")) {
        return vypisDomenu();
    }
    if (rezim == QLatin1String("ukonci")) {
        return ukonci();
    }
    if (rezim == QLatin1String("ukonciSkupinu") && argumenty.size() == 2) {
        return ukonciSkupinu(argumenty.at(1));
    }
    if (rezim == QLatin1String("sirotek") && argumenty.size() == 3) {
        return sirotek(argumenty.at(1), argumenty.at(2) == QLatin1String("vlakno"));
    }
    if (rezim == QLatin1String("loguj") && argumenty.size() == 3) {
        return loguj(argumenty.at(1).toInt(), argumenty.at(2));
    }
    if (rezim == QLatin1String("otoc") && argumenty.size() == 3) {
        return otoc(argumenty.at(1), argumenty.at(2).toLongLong());
    }
    if (rezim == QLatin1String("nastav") && argumenty.size() == 4) {
        return nastav(argumenty.at(1), argumenty.at(2), argumenty.at(3).toLongLong());
    }
    std::fprintf(stderr,
                 "usage: %s cesty | domena | ukonci | ukonciSkupinu SOUBOR | sirotek SOUBOR "
                 "vlakno|hlavni | loguj N ZNACKA | "
                 "otoc SOUBOR MAX | nastav DOMENA KLIC N\n",
                 argv[0]);
    return 2;
}
