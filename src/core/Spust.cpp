#include "core/Spust.h"

#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/PodrizeneProcesy.h"
#include "core/PodrizenyProces.h"
#include "core/Unicode.h"

#include <QProcessEnvironment>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>

namespace kvelo {

namespace {

// A deadline on the monotonic clock. A limit beyond any real run stands for
// "no limit".
double za(double sekundy) {
    const double omezene = std::isfinite(sekundy) ? std::clamp(sekundy, 0.0, 1e9) : 1e9;
    return Hodiny::monotonni() + omezene;
}

}  // namespace

// The search path of a child does not depend on the caller's: the system's
// program folders and the user's own. Homebrew's folder has no counterpart
// here; programs installed from Debian packages lie in /usr/bin.
QString pevnaCestaHledani() {
    return QStringLiteral("/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin:") + Cesty::home() +
           QStringLiteral("/.local/bin");
}

bool PromenneAgenta::odebira(const QString& nazev) const {
    return nazvy.contains(nazev) ||
           (predponaClaudeCode && nazev.startsWith(QLatin1String("CLAUDE_CODE_")));
}

const PromenneAgenta& promenneAgenta() {
    static const PromenneAgenta promenne{
        {QStringLiteral("ANTHROPIC_API_KEY"), QStringLiteral("CLAUDECODE")}, true};
    return promenne;
}

QStringList cisteProstredi(const PromenneAgenta& odebrat) {
    QProcessEnvironment prostredi = QProcessEnvironment::systemEnvironment();
    for (const QString& nazev : prostredi.keys()) {
        if (odebrat.odebira(nazev)) {
            prostredi.remove(nazev);
        }
    }
    prostredi.insert(QStringLiteral("PATH"), pevnaCestaHledani());
    return prostredi.toStringList();
}

std::shared_ptr<PodrizenyProces> zacniDite(const QString& program, const QStringList& argumenty,
                                           const std::optional<QString>& vstup,
                                           const std::optional<QString>& adresar,
                                           PodrizenyProces::Skupina skupina,
                                           const PromenneAgenta& odebrat) {
    auto proces = std::make_shared<PodrizenyProces>(
        program, argumenty, cisteProstredi(odebrat), adresar,
        vstup ? std::optional<QByteArray>(vstup->toUtf8()) : std::nullopt,
        PodrizenyProces::Vystupy::oddelene, skupina);
    PodrizeneProcesy::pridej(proces);
    return proces;
}

namespace {

// Waits for a started child within `limit`, has `ukonci` end it when the
// limit runs out or an output passes its bound, and collects what it wrote:
// standard output into `data` as written when given, else as text.
VysledekSpusteni dobehni(const std::shared_ptr<PodrizenyProces>& proces, double limit,
                         const std::function<void(PodrizenyProces&)>& ukonci,
                         QByteArray* data = nullptr) {
    const bool vcas = proces->cekejVMezichDo(za(limit));
    if (!vcas) {
        ukonci(*proces);
    }
    proces->doctiDo(za(PodrizenyProces::naDocteni));

    VysledekSpusteni vysledek;
    if (data) {
        *data = proces->vystup();
    } else {
        vysledek.vystup = Unicode::zUtf8(proces->vystup());
    }
    if (proces->presahl()) {
        vysledek.kod = kodPresahu;
        vysledek.chyby =
            Unicode::zUtf8(proces->chyby()) + QLatin1Char('\n') + proces->popisPresahu();
    } else if (vcas) {
        vysledek.kod = proces->kod();
        vysledek.chyby = Unicode::zUtf8(proces->chyby());
    } else {
        vysledek.kod = -2;
        const auto celeSekundy = static_cast<long long>(std::isfinite(limit) ? limit : 0);
        vysledek.chyby = QStringLiteral("časový limit %1 s vypršel").arg(celeSekundy);
    }
    PodrizeneProcesy::odeber(proces);
    return vysledek;
}

VysledekSpusteni nespusteno(const ChybaSpusteni& chyba) {
    return {-1, {}, QStringLiteral("spuštění selhalo: ") + QString::fromLocal8Bit(chyba.what())};
}

const VysledekSpusteni priUkonceni{-1, {}, QStringLiteral("aplikace se ukončuje")};

// SIGTERM, then SIGKILL when it has not ended after poTerminaci.
void ukonciDite(PodrizenyProces& p) {
    p.posliSignal(SIGTERM);
    if (!p.cekejDo(za(PodrizenyProces::poTerminaci))) {
        p.posliSignal(SIGKILL);
        p.cekejDo(za(PodrizenyProces::poZabiti));
    }
}

}  // namespace

VysledekSpusteni spust(const QString& program, const QStringList& argumenty,
                       const std::optional<QString>& vstup, double limit,
                       const std::optional<QString>& adresar) {
    if (PodrizeneProcesy::ukoncuje()) {
        return priUkonceni;
    }
    std::shared_ptr<PodrizenyProces> proces;
    try {
        proces = zacniDite(program, argumenty, vstup, adresar);
    } catch (const ChybaSpusteni& chyba) {
        return nespusteno(chyba);
    }
    return dobehni(proces, limit, ukonciDite);
}

VysledekSpusteni spustSDaty(const QString& program, const QStringList& argumenty, qsizetype nejvic,
                            double limit, QByteArray& data) {
    data.clear();
    if (PodrizeneProcesy::ukoncuje()) {
        return priUkonceni;
    }
    std::shared_ptr<PodrizenyProces> proces;
    try {
        proces = zacniDite(program, argumenty, std::nullopt, std::nullopt);
    } catch (const ChybaSpusteni& chyba) {
        return nespusteno(chyba);
    }
    proces->omezVystup(MezProudu::zacatek(nejvic));
    return dobehni(proces, limit, ukonciDite, &data);
}

VysledekSpusteni spustSkupinu(const QString& program, const QStringList& argumenty,
                              const QStringList& prostredi, double limit, double poTerminaci) {
    if (PodrizeneProcesy::ukoncuje()) {
        return priUkonceni;
    }
    std::shared_ptr<PodrizenyProces> proces;
    try {
        proces = std::make_shared<PodrizenyProces>(program, argumenty, prostredi, std::nullopt,
                                                   std::nullopt, PodrizenyProces::Vystupy::oddelene,
                                                   PodrizenyProces::Skupina::vlastni);
    } catch (const ChybaSpusteni& chyba) {
        return nespusteno(chyba);
    }
    PodrizeneProcesy::pridej(proces);
    return dobehni(proces, limit,
                   [poTerminaci](PodrizenyProces& p) { ukonciSkupinu(p, poTerminaci); });
}

void ukonciSkupinu(PodrizenyProces& proces, double poTerminaci) {
    proces.posliSignalSkupine(SIGTERM);
    // The child is left uncollected meanwhile, so the kill still reaches its
    // group, and with it helpers that outlived it or ignore SIGTERM.
    proces.skoncilDo(za(poTerminaci));
    proces.posliSignalSkupine(SIGKILL);
    proces.cekejDo(za(PodrizenyProces::poZabiti));
}

}  // namespace kvelo
