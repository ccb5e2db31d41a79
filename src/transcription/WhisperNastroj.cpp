#include "transcription/WhisperNastroj.h"

#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/Lokalizace.h"
#include "core/PodrizenyProces.h"
#include "core/Unicode.h"
#include "processing/PrioritaPrepisu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <sys/stat.h>
#include <csignal>
#include <mutex>

namespace kvelo::WhisperNastroj {

namespace {

// The texts of this unit: reasons, log lines and the missing-tool message.
QString duvodNejdeSpustit(const QString& proc) {
    return QStringLiteral("nejde spustit: ") + proc;
}
QString duvodNeodpovedel(double limit) {
    return duvodLimit + QStringLiteral(" do ") + QString::number(static_cast<long long>(limit)) +
           QStringLiteral(" s");
}
QString duvodKod(int kod, bool signalem) {
    return QStringLiteral("skončil s kódem ") + QString::number(kod) +
           (signalem ? QStringLiteral(" (signál)") : QString());
}
QString duvodVolba(const QString& volba) {
    return QStringLiteral("nezná volbu ") + volba;
}
const QString priznakOpakovane = QStringLiteral(" (opakovaně)");
QString logVadny(const QString& cesta, const QString& duvod) {
    return QStringLiteral("Whisper: ") + cesta + QStringLiteral(" nepoužiju (") + duvod +
           QStringLiteral("), beru další v pořadí");
}
QString logTentokrat(const QString& duvod, const QString& jiny) {
    return QStringLiteral("Whisper: přibalený whisper-cli při kontrole ") + duvod +
           QStringLiteral("; tentokrát beru ") + jiny + QStringLiteral(", příště ho zkusím znovu");
}
QString logJinyNeni(const QString& duvod) {
    return QStringLiteral("Whisper: přibalený whisper-cli při kontrole ") + duvod +
           QStringLiteral("; jiný v počítači není, použiju ho");
}

#ifndef KVELO_WEB
#error "KVELO_WEB must name the address where Kvelo can be downloaded"
#endif

// How long a child that was asked to terminate may take before it is killed,
// and how long collecting a killed one may take.
constexpr double poTerminaci = 1;
constexpr double naSesbirani = 1;

struct Stav {
    std::mutex zamek;
    QMap<QString, QString> vadne;    // path → fingerprint when it was marked bad
    QMap<QString, QString> overene;  // path → fingerprint at which the check passed
    QMap<QString, int> prekroceni;   // path + "|" + fingerprint → overruns
};

Stav& stav() {
    static Stav s;
    return s;
}

// Ends a child that overran: asks it to terminate, kills it when it lingers,
// and collects it. Its pipe is closed when the process object goes.
void ukonci(PodrizenyProces& proces) {
    proces.posliSignal(SIGTERM);
    if (!proces.cekejDo(Hodiny::monotonni() + poTerminaci)) {
        proces.posliSignal(SIGKILL);
        proces.cekejDo(Hodiny::monotonni() + naSesbirani);
    }
}

bool jeOznacenyVadny(Stav& s, const QString& cesta, const QString& otiskTed) {
    const auto it = s.vadne.constFind(cesta);
    return it != s.vadne.constEnd() && it.value() == otiskTed;
}

}  // namespace

const QStringList& potrebneVolby() {
    static const QStringList volby{QStringLiteral("--vad"),    QStringLiteral("-vm"),
                                   QStringLiteral("-ojf"),     QStringLiteral("-sns"),
                                   QStringLiteral("--prompt"), QStringLiteral("-pp"),
                                   QStringLiteral("-mc")};
    return volby;
}

QString vychoziBalicek() {
    return PrioritaPrepisu::slozkaPomocniku();
}

QString pribaleny(const QString& balicek) {
    return QDir::cleanPath(balicek + QStringLiteral("/whisper-cli"));
}

QStringList kandidati(const QString& balicek, const QProcessEnvironment& prostredi) {
    QStringList seznam{pribaleny(balicek)};
    const QString zadany = prostredi.value(QStringLiteral("KVELO_WHISPER"));
    if (!zadany.isEmpty()) {
        seznam.append(zadany);
    }
    seznam.append(QStringLiteral("/usr/local/bin/whisper-cli"));
    seznam.append(QStringLiteral("/usr/bin/whisper-cli"));
    return seznam;
}

QString otisk(const QString& cesta) {
    struct stat info {};
    if (::stat(QFile::encodeName(cesta).constData(), &info) != 0) {
        return QStringLiteral("-1-0");
    }
    return QString::number(static_cast<qint64>(info.st_size)) + QLatin1Char('-') +
           QString::number(static_cast<qint64>(info.st_mtim.tv_sec)) + QLatin1Char('.') +
           QStringLiteral("%1").arg(info.st_mtim.tv_nsec, 9, 10, QLatin1Char('0'));
}

std::optional<QString> zkusSpustit(const QString& cesta, double limit) {
    std::optional<PodrizenyProces> proces;
    try {
        proces.emplace(cesta, QStringList{QStringLiteral("--help")},
                       QProcessEnvironment::systemEnvironment().toStringList(), std::nullopt,
                       std::nullopt, PodrizenyProces::Vystupy::spojene);
    } catch (const ChybaSpusteni& chyba) {
        return duvodNejdeSpustit(QString::fromLocal8Bit(chyba.what()));
    }
    // The child's end and the end of its output must both come within the
    // limit: a build that closed its output but hangs is as useless as a
    // silent one.
    // A help text is a few kB: one past the output's bound is a build gone
    // wrong, ended at once rather than read for the whole limit.
    const double konec = Hodiny::monotonni() + limit;
    const bool vcas = proces->cekejVMezichDo(konec) && proces->doctiDo(konec);
    if (proces->presahl()) {
        ukonci(*proces);
        return proces->popisPresahu();
    }
    if (!vcas) {
        ukonci(*proces);
        return duvodNeodpovedel(limit);
    }
    if (proces->kod() != 0 || proces->signalem()) {
        return duvodKod(proces->kod(), proces->signalem());
    }
    const QString text = Unicode::zUtf8(proces->vystup());
    for (const QString& volba : potrebneVolby()) {
        if (!text.contains(QLatin1Char(' ') + volba)) {
            return duvodVolba(volba);
        }
    }
    return std::nullopt;
}

std::optional<QString> duvodNepouzit(const QString& cesta) {
    const QString otiskTed = otisk(cesta);
    {
        Stav& s = stav();
        const std::lock_guard zamek(s.zamek);
        if (s.overene.value(cesta) == otiskTed) {
            return std::nullopt;
        }
    }
    const auto duvod = zkusSpustit(cesta);
    if (!duvod) {
        Stav& s = stav();
        const std::lock_guard zamek(s.zamek);
        s.overene.insert(cesta, otiskTed);
    }
    return duvod;
}

void oznacVadny(const QString& cesta, const QString& duvod) {
    {
        Stav& s = stav();
        const std::lock_guard zamek(s.zamek);
        s.vadne.insert(cesta, otisk(cesta));
        s.overene.remove(cesta);
    }
    log(logVadny(cesta, duvod));
}

bool jeVadny(const QString& cesta) {
    Stav& s = stav();
    const std::lock_guard zamek(s.zamek);
    return jeOznacenyVadny(s, cesta, otisk(cesta));
}

int zapocitejLimit(const QString& cesta) {
    Stav& s = stav();
    const std::lock_guard zamek(s.zamek);
    return ++s.prekroceni[cesta + QLatin1Char('|') + otisk(cesta)];
}

std::optional<QString> cesta(const QString& balicek, const QProcessEnvironment& prostredi,
                             const Kontrola& kontrola) {
    const QStringList seznam = kandidati(balicek, prostredi);
    for (qsizetype i = 0; i < seznam.size(); ++i) {
        const QString& kandidat = seznam[i];
        if (!Cesty::jeSpustitelny(kandidat) || jeVadny(kandidat)) {
            continue;
        }
        // Only the carried build is vetted: another one was chosen by someone
        // on purpose, and a failed run falls back from it all the same.
        if (i > 0) {
            return kandidat;
        }
        const auto duvod = kontrola(kandidat);
        if (!duvod) {
            return kandidat;
        }
        if (!duvod->startsWith(duvodLimit)) {
            oznacVadny(kandidat, *duvod);
            continue;
        }
        // A slow answer may be a busy computer, not a broken build: another
        // build takes this turn, and only repeated overruns exclude it.
        std::optional<QString> jiny;
        for (qsizetype j = i + 1; j < seznam.size() && !jiny; ++j) {
            if (Cesty::jeSpustitelny(seznam[j]) && !jeVadny(seznam[j])) {
                jiny = seznam[j];
            }
        }
        if (!jiny) {
            log(logJinyNeni(*duvod));
            return kandidat;
        }
        if (zapocitejLimit(kandidat) >= maxPrekroceniLimitu) {
            oznacVadny(kandidat, *duvod + priznakOpakovane);
        } else {
            log(logTentokrat(*duvod, *jiny));
        }
        return jiny;
    }
    return std::nullopt;
}

std::optional<QString> zalohaZa(const QString& selhala, const QString& balicek,
                                const QProcessEnvironment& prostredi) {
    const QStringList seznam = kandidati(balicek, prostredi);
    const qsizetype pozice = seznam.indexOf(selhala);
    if (pozice < 0) {
        return std::nullopt;
    }
    for (qsizetype i = pozice + 1; i < seznam.size(); ++i) {
        const QString& kandidat = seznam[i];
        if (kandidat != selhala && !jeVadny(kandidat) && Cesty::jeSpustitelny(kandidat)) {
            return kandidat;
        }
    }
    return std::nullopt;
}

ChybiText chybiText() {
    return {lokalizuj("whisper.nastroj.chybi.titulek",
                      QStringLiteral("Přepis teď není k\u00A0dispozici.")),
            lokalizuj("whisper.nastroj.chybi.napoveda",
                      QStringLiteral("Stáhni Kvelo znovu z\u00A0") + QStringLiteral(KVELO_WEB) +
                          QStringLiteral(" a\u00A0nainstaluj ho na místo toho, které teď "
                                         "spouštíš. Nahrávky zůstanou."))};
}

void zaregistruj() {
    Cesty::nastavHledaniWhisperu([] { return cesta(); });
}

}  // namespace kvelo::WhisperNastroj
