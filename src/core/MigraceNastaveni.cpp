/*
 * Copies settings from one domain to another in two steps: plan decides what to write without
 * touching anything, and proved gathers its input and carries the plan out. A dry run stops after
 * planning and keeps only a sentence about it. The outcome stays in process-wide memory behind a
 * mutex, where posledni and cekaNaPrevzeti read it. The lasting record is the mark in the target
 * domain, which makes later plans come out empty.
 */
#include "core/MigraceNastaveni.h"

#include "core/DomenaNastaveni.h"
#include "core/Hodiny.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/Nastaveni.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>

#include <algorithm>

namespace kvelo::MigraceNastaveni {

namespace {

const QString& klicSlozky = PolozkyNastaveni::slozkaPrepisu.klic;

// What this process's run left behind: a real run fills posledni, a dry one cekaNaPrevzeti. Both
// are touched only under zamek.
struct Pamet {
    QMutex zamek;
    std::optional<Vysledek> posledni;
    std::optional<QString> cekaNaPrevzeti;
};

// Built on the first call, so it is ready however early in the process the migration runs.
Pamet& pamet() {
    static Pamet p;
    return p;
}

// The process's own command line; it is there even before (or without) an
// application object.
bool spustenoS(const QByteArray& volba) {
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QList<QByteArray> argumenty = cmdline.readAll().split('\0');
    // The search skips the program's own name; the minimum keeps the starting point valid for an
    // empty list. Only a whole argument equal to the option matches.
    return std::find(argumenty.begin() + std::min<qsizetype>(1, argumenty.size()), argumenty.end(),
                     volba) != argumenty.end();
}

}  // namespace

QString klicHotovo() {
    return PolozkyNastaveni::migraceZeStarehoID.klic;
}

std::optional<Plan> plan(const std::optional<QJsonObject>& stara,
                         const std::function<bool(const QString&)>& novaMa, bool uzHotovo,
                         const QString& domov) {
    if (uzHotovo || !stara || stara->isEmpty()) {
        return std::nullopt;
    }
    Plan p;
    QStringList klice = stara->keys();
    std::sort(klice.begin(), klice.end());
    for (const QString& klic : klice) {
        // A key the new domain holds keeps its value there: with old keys a and b and a new domain
        // holding b, only a is planned.
        if (novaMa(klic)) {
            continue;
        }
        p.zapis.append({klic, stara->value(klic)});
        p.vysledek.prevzato.append(klic);
    }
    if (!stara->contains(klicSlozky) && !novaMa(klicSlozky)) {
        p.zapis.append({klicSlozky, domov + QStringLiteral("/ZORV/KVELO")});
        p.vysledek.doplneno.append(klicSlozky);
    }
    // The plan may have no writes when the new domain holds everything already. It is still
    // returned, so that proved sets the mark.
    return p;
}

void proved(const QString& z, DomenaNastaveni& cil) {
    proved(z, cil, spustenoS("--co-pri-startu"));
}

void proved(const QString& z, DomenaNastaveni& cil, bool nanecisto) {
    std::optional<QJsonObject> stara;
    if (const auto zdroj = DomenaNastaveni::otevri(z)) {
        // A domain without a file counts as missing, which plan answers with nothing.
        if (QFile::exists(zdroj->soubor())) {
            stara = zdroj->obsah();
        }
    }
    const auto naplanovano = plan(
        stara, [&cil](const QString& klic) { return cil.ma(klic); }, cil.ma(klicHotovo()),
        Identita::domov());
    // No mark is written here, so when there was nothing to copy, the next start looks at the old
    // domain again.
    if (!naplanovano) {
        return;
    }
    const Vysledek& v = naplanovano->vysledek;
    if (nanecisto) {
        QString veta =
            QStringLiteral("při startu se převezme %1 klíčů z %2").arg(v.prevzato.size()).arg(z);
        if (!v.doplneno.isEmpty()) {
            veta +=
                QStringLiteral(" a výslovně se doplní ") + v.doplneno.join(QStringLiteral(", "));
        }
        const QMutexLocker zamek(&pamet().zamek);
        pamet().cekaNaPrevzeti = veta;
        return;
    }
    // The values first and the mark after them: a crash in between leaves no
    // mark, and the next start plans again without overwriting what arrived.
    cil.zapis(naplanovano->zapis);
    cil.zapis({{klicHotovo(), Hodiny::tedUtc().toString(Qt::ISODate)}});
    {
        // The block releases the lock before the log call below.
        const QMutexLocker zamek(&pamet().zamek);
        pamet().posledni = v;
    }
    QString radek =
        QStringLiteral("Migrace: nastavení převzato z %1 (%2 klíčů").arg(z).arg(v.prevzato.size());
    if (!v.doplneno.isEmpty()) {
        radek += QStringLiteral(", výslovně doplněno: ") + v.doplneno.join(QStringLiteral(", "));
    }
    log(radek + QLatin1Char(')'));
}

// Asks the domain, not this process's memory, so a migration done by an earlier process counts
// too. It may open the domain, and so must not be called from within proved while
// Nastaveni::domena() is still choosing one.
bool probehla() {
    return Nastaveni::ulozene().ma(PolozkyNastaveni::migraceZeStarehoID);
}

std::optional<Vysledek> posledni() {
    const QMutexLocker zamek(&pamet().zamek);
    return pamet().posledni;
}

std::optional<QString> cekaNaPrevzeti() {
    const QMutexLocker zamek(&pamet().zamek);
    return pamet().cekaNaPrevzeti;
}

}  // namespace kvelo::MigraceNastaveni
