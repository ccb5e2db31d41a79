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

namespace kvelo {

namespace {

constexpr double poTerminaci = 5;
constexpr double poZabiti = 5;
constexpr double naDocteni = 10;

// A deadline on the monotonic clock. A limit beyond any real run stands for
// "no limit".
double za(double sekundy) {
    const double omezene = std::isfinite(sekundy) ? std::clamp(sekundy, 0.0, 1e9) : 1e9;
    return Hodiny::monotonni() + omezene;
}

}  // namespace

QString pevnaCestaHledani() {
    return QStringLiteral("/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin:") + Cesty::home() +
           QStringLiteral("/.local/bin");
}

QStringList cisteProstredi() {
    QProcessEnvironment prostredi = QProcessEnvironment::systemEnvironment();
    for (const QString& nazev : prostredi.keys()) {
        if (nazev == QLatin1String("ANTHROPIC_API_KEY") || nazev == QLatin1String("CLAUDECODE") ||
            nazev.startsWith(QLatin1String("CLAUDE_CODE_"))) {
            prostredi.remove(nazev);
        }
    }
    prostredi.insert(QStringLiteral("PATH"), pevnaCestaHledani());
    return prostredi.toStringList();
}

VysledekSpusteni spust(const QString& program, const QStringList& argumenty,
                       const std::optional<QString>& vstup, double limit,
                       const std::optional<QString>& adresar) {
    if (PodrizeneProcesy::ukoncuje()) {
        return {-1, {}, QStringLiteral("aplikace se ukončuje")};
    }
    std::shared_ptr<PodrizenyProces> proces;
    try {
        proces = std::make_shared<PodrizenyProces>(
            program, argumenty, cisteProstredi(), adresar,
            vstup ? std::optional<QByteArray>(vstup->toUtf8()) : std::nullopt);
    } catch (const ChybaSpusteni& chyba) {
        return {
            -1, {}, QStringLiteral("spuštění selhalo: ") + QString::fromLocal8Bit(chyba.what())};
    }
    PodrizeneProcesy::pridej(proces);

    const bool vcas = proces->cekejDo(za(limit));
    if (!vcas) {
        proces->posliSignal(SIGTERM);
        if (!proces->cekejDo(za(poTerminaci))) {
            proces->posliSignal(SIGKILL);
            proces->cekejDo(za(poZabiti));
        }
    }
    proces->doctiDo(za(naDocteni));

    VysledekSpusteni vysledek;
    vysledek.vystup = Unicode::zUtf8(proces->vystup());
    if (vcas) {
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

}  // namespace kvelo
