// A small program that the store tests start as a real, separate process:
// a second writer of the same transcript beside another one, and a fresh
// process that loads the header cache from disk.
//
//   uloz <file> <nazev|popis> <value> <start-file>
//       reads the transcript, says "pripraven", waits until <start-file>
//       exists, changes the field and saves; exits 0, or 3 on a conflict.
//   vypis
//       lists the library and prints the number of transcripts.
//   novy <nazev> <projekt>
//       saves a new transcript; exits 0, or 4 when access was denied, after
//       printing what the access callback was told and the user text.
//   zastupne <n>
//       builds placeholders of n files the header cache does not know and
//       prints how many downloads they requested.
//   dopln <n>
//       says "pripraven", then adds n new projects to the project list one
//       by one, as MCP servers filing transcripts into new projects do.

#include "koren/Zapoj.h"
#include "store/OdlozeneSoubory.h"
#include "store/Projekty.h"
#include "store/Sklad.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using namespace kvelo;

int uloz(const QStringList& a) {
    auto prepis = Prepis::nacti(a[0]);
    if (!prepis) {
        std::fprintf(stderr, "nejde přečíst\n");
        return 1;
    }
    std::printf("pripraven\n");
    std::fflush(stdout);
    // The test touches the file to start the save; a test that failed
    // before it did must not leave this process waiting for ever.
    const QDeadlineTimer limit(60000);
    while (!QFileInfo::exists(a[3])) {
        if (limit.hasExpired()) {
            std::fprintf(stderr, "pokyn k uložení nepřišel\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (a[1] == QStringLiteral("nazev")) {
        prepis->nazev = a[2];
    } else {
        prepis->popis = a[2];
    }
    try {
        Sklad::uloz(*prepis);
        return 0;
    } catch (const SkladChyba& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return e.druh() == SkladChyba::Druh::konflikt ? 3 : 1;
    }
}

int novy(const QString& nazev, const QString& projekt) {
    Sklad::nastavPriOdepreniPristupu(
        [](const QString& popis) { std::printf("oznameno=%s\n", popis.toUtf8().constData()); });
    Prepis p;
    p.id = QStringLiteral("20260101-120000");
    p.nazev = nazev;
    p.projekt = projekt;
    p.datum = QDateTime(QDate(2026, 1, 1), QTime(12, 0));
    try {
        Sklad::uloz(p);
        return 0;
    } catch (const SkladChyba& e) {
        std::printf("chyba=%s\n", e.what());
        return e.druh() == SkladChyba::Druh::pristup ? 4 : 1;
    }
}

int zastupne(int pocet) {
    int pozadavku = 0;
    Sklad::nastavTestStazeni([&pozadavku](const QString&) { ++pozadavku; });
    for (int i = 0; i < pocet; ++i) {
        Sklad::zastupny(QStringLiteral("/neexistuje/%1.md").arg(i), 0, 0);
    }
    std::printf("%d\n", pozadavku);
    return 0;
}

int dopln(int pocet) {
    std::printf("pripraven\n");
    std::fflush(stdout);
    for (int i = 0; i < pocet; ++i) {
        Projekt p;
        p.nazev = QStringLiteral("Přidaný %1").arg(i);
        p.barva = Projekty::paleta().first();
        Projekty::dopln({p});
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    kvelo::zapoj();
    QCoreApplication aplikace(argc, argv);
    const QStringList argumenty = aplikace.arguments().mid(1);
    if (argumenty.size() == 5 && argumenty[0] == QStringLiteral("uloz")) {
        return uloz(argumenty.mid(1));
    }
    if (argumenty == QStringList{QStringLiteral("vypis")}) {
        std::printf("%lld\n", static_cast<long long>(Sklad::nactiVse().size()));
        return 0;
    }
    if (argumenty.size() == 3 && argumenty[0] == QStringLiteral("novy")) {
        return novy(argumenty[1], argumenty[2]);
    }
    if (argumenty.size() == 2 && argumenty[0] == QStringLiteral("zastupne")) {
        return zastupne(argumenty[1].toInt());
    }
    if (argumenty.size() == 2 && argumenty[0] == QStringLiteral("dopln")) {
        return dopln(argumenty[1].toInt());
    }
    std::fprintf(stderr,
                 "použití: uloz <soubor> <nazev|popis> <hodnota> <start> | vypis | "
                 "novy <nazev> <projekt> | zastupne <n> | dopln <n>\n");
    return 2;
}
