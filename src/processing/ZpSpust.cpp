#include "processing/ZpSpust.h"

#include "core/Hodiny.h"
#include "core/PodrizeneProcesy.h"
#include "core/PodrizenyProces.h"
#include "core/Spust.h"
#include "core/Unicode.h"
#include "processing/CasovyLimit.h"
#include "processing/PrioritaPrepisu.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kvelo {

namespace {

// A deadline `sekundy` from now on the monotonic clock.
double za(double sekundy) {
    return Hodiny::monotonni() + sekundy;
}

// Moves the child's pipes until it ends, an output passes its bound or
// `limit` runs out; true when it ended. The pipes are served in steps of at
// most a second on the monotonic clock, and after each step the limit takes
// the time the clock moved.
// `pozastaveno` (asked after each step) says whether that time counts;
// `celeSekundy` makes every step a whole second, as the recognition clock
// advances, so that even a limit of 0 waits one second.
bool cekej(PodrizenyProces& proces, CasovyLimit limit, const std::function<bool()>& pozastaveno,
           bool celeSekundy) {
    for (;;) {
        const double krok = celeSekundy ? 1.0 : std::clamp(limit.zbyva(), 0.0, 1.0);
        if (proces.cekejVMezichDo(za(krok))) {
            return true;
        }
        if (proces.presahl() || limit.krok(pozastaveno && pozastaveno())) {
            return false;
        }
    }
}

void doctiDo(PodrizenyProces& proces, CasovyLimit limit) {
    while (!proces.doctiDo(za(std::clamp(limit.zbyva(), 0.0, 1.0)))) {
        if (limit.krok(false)) {
            return;
        }
    }
}

// Splits standard error into lines for the caller's callback as it arrives.
// A line longer than the error output kept is passed on with its beginning
// only: a child that writes without a line end must not grow it without end.
class DeleniRadku {
public:
    explicit DeleniRadku(const std::function<void(const QString&)>& naRadek) : naRadek_(naRadek) {}

    void pridej(const QByteArray& kus) {
        qsizetype zacatek = 0;
        for (qsizetype i = 0; i < kus.size(); ++i) {
            const char c = kus[i];
            if (c != '\n' && c != '\r') {
                continue;
            }
            pripoj(QByteArrayView(kus).sliced(zacatek, i - zacatek));
            if (!radek_.isEmpty()) {
                naRadek_(Unicode::zUtf8(radek_));
                radek_.clear();
            }
            zacatek = i + 1;
        }
        pripoj(QByteArrayView(kus).sliced(zacatek));
    }

private:
    void pripoj(QByteArrayView cast) {
        const qsizetype misto = PodrizenyProces::nejvysChyb - radek_.size();
        radek_.append(cast.first(std::min(cast.size(), misto)));
    }

    const std::function<void(const QString&)>& naRadek_;
    // The line begun and not yet ended.
    QByteArray radek_;
};

QString celeSekundy(double limit) {
    const double cele = std::isfinite(limit) ? std::trunc(limit) : 0;
    return QString::number(static_cast<long long>(cele));
}

// The variables that a calling AI agent (the claude program) leaves in
// the environment, its access key among them, removed by name. Any other
// CLAUDE_CODE_ variable is the user's own setting of claude (the cloud it
// uses, for one) and reaches the claude that names the transcripts.
const PromenneAgenta& zpOdstranitZProstredi() {
    static const PromenneAgenta promenne{
        {QStringLiteral("ANTHROPIC_API_KEY"), QStringLiteral("CLAUDECODE"),
         QStringLiteral("CLAUDE_CODE_ENTRYPOINT"), QStringLiteral("CLAUDE_CODE_SESSION_ID"),
         QStringLiteral("CLAUDE_CODE_CHILD_SESSION"),
         QStringLiteral("CLAUDE_CODE_SESSION_ATTENDED"),
         QStringLiteral("CLAUDE_CODE_BRIDGE_SESSION_ID"),
         QStringLiteral("CLAUDE_CODE_MESSAGING_SOCKET"),
         QStringLiteral("CLAUDE_CODE_MESSAGING_TOKEN"), QStringLiteral("CLAUDE_CODE_EXECPATH"),
         QStringLiteral("CLAUDE_CODE_CHILD_NOTES_DIR"), QStringLiteral("CLAUDE_PID"),
         QStringLiteral("CLAUDE_EFFORT")},
        false};
    return promenne;
}

}  // namespace

ZpVystup zpSpust(const QString& program, const QStringList& argumenty,
                 const std::optional<QString>& vstup, double limit,
                 const std::optional<QString>& adresar, bool whisper,
                 const std::function<void(const QString&)>& naRadek, const ZpMeze& meze) {
    if (PodrizeneProcesy::ukoncuje()) {
        return {-1, {}, QStringLiteral("aplikace se ukončuje")};
    }
    // The limit starts before the child: the clock may move while it starts.
    const CasovyLimit casovyLimit(limit);
    std::shared_ptr<PodrizenyProces> proces;
    try {
        // A group of its own, so that a time-out also ends what the child
        // started: a helper left running would hold the pipes open and live
        // on after the step gave up.
        proces = zacniDite(program, argumenty, vstup, adresar, PodrizenyProces::Skupina::vlastni,
                           zpOdstranitZProstredi());
    } catch (const ChybaSpusteni& chyba) {
        return {-1,
                {},
                QStringLiteral("spuštění ") + program + QStringLiteral(" selhalo: ") +
                    QString::fromLocal8Bit(chyba.what())};
    }
    const pid_t pid = proces->pid();
    if (whisper) {
        PrioritaPrepisu::registruj(pid);
    }
    proces->omezVystup(meze.vystup);
    proces->omezChyby(meze.chyby);
    DeleniRadku deleni(naRadek);
    if (naRadek) {
        proces->naChyby([&deleni](const QByteArray& kus) { deleni.pridej(kus); });
    }

    bool vcas = false;
    if (whisper) {
        const auto pozastaveno = [pid] {
            const bool pauza = PrioritaPrepisu::pozastaveno();
            if (!pauza) {
                PrioritaPrepisu::pustZapomenuty(pid);
            }
            return pauza;
        };
        vcas = cekej(*proces, casovyLimit, pozastaveno, true);
        if (!vcas) {
            // A stopped child could not receive the termination.
            PrioritaPrepisu::odregistruj(pid);
        }
    } else {
        vcas = cekej(*proces, casovyLimit, {}, false);
    }
    if (!vcas) {
        ukonciSkupinu(*proces, PodrizenyProces::poTerminaci);
    }
    doctiDo(*proces, CasovyLimit(PodrizenyProces::naDocteni));

    ZpVystup vysledek;
    vysledek.vystup = Unicode::zUtf8(proces->vystup());
    vysledek.chyba = Unicode::zUtf8(proces->chyby());
    vysledek.vystupPresahl = proces->presahl();
    const bool vyprsel = !vcas && !vysledek.vystupPresahl;
    if (vyprsel) {
        vysledek.chyba +=
            QStringLiteral("\nČasový limit ") + celeSekundy(limit) + QStringLiteral(" s vypršel.");
    } else if (vysledek.vystupPresahl) {
        vysledek.chyba += QLatin1Char('\n') + proces->popisPresahu();
    }
    const bool prerusen = whisper && PrioritaPrepisu::odregistruj(pid);
    if (vysledek.vystupPresahl) {
        vysledek.kod = kodPresahu;
    } else if (vyprsel) {
        vysledek.kod = -2;
    } else if (prerusen && proces->kod() != 0) {
        vysledek.kod = PrioritaPrepisu::kodPreruseno;
    } else {
        vysledek.kod = proces->kod();
        vysledek.signalem = proces->signalem();
    }
    PodrizeneProcesy::odeber(proces);
    return vysledek;
}

void ZpRadky::pridej(const QString& radek) {
    const std::lock_guard zamekRadku(zamek);
    radky.append(radek);
}

QStringList ZpRadky::snimek() {
    const std::lock_guard zamekRadku(zamek);
    return radky;
}

QString zpProFfmpeg(const QString& cesta) {
    return QStringLiteral("file:") + QFileInfo(cesta).absoluteFilePath();
}

QString zpPosledniRadek(const QString& text) {
    static const QRegularExpression konecRadku(QStringLiteral("\\R"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    const QStringList radky = text.split(konecRadku);
    for (auto it = radky.crbegin(); it != radky.crend(); ++it) {
        const QString radek = it->trimmed();
        if (!radek.isEmpty()) {
            return Unicode::prvniZnaky(radek, 200);
        }
    }
    return {};
}

}  // namespace kvelo
