/*
 * Checks in the background whether a recording could start and reports one obstacle at a time. The
 * timer, a wake-up and a delay after launch all lead to zkontroluj, which gathers the findings on
 * a serial queue. There vyhodnot picks the problem, and pouzij publishes, logs and announces it
 * back on the main thread. The shared Stav stays on the main thread, so the queue works with
 * copies. While a recording runs, no pass starts and no result is applied.
 */
#include "recorder/Pripravenost.h"

#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/NastaveniSystemu.h"
#include "core/PravidlaVlaken.h"
#include "core/SeriovaFronta.h"
#include "platform/obnoveni/ZdrojObnoveni.h"
#include "recorder/MistoNaDisku.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <memory>

namespace kvelo::Pripravenost {

namespace {

const QString titulekOznameni = QStringLiteral("Kvelo není připravené nahrávat");
QString vetaZapis() {
    return QStringLiteral(
               "Kvelo nemůže zapisovat do své složky s\u00A0nahrávkami, nahrávání se nespustí. "
               "Zkontroluj práva ke složce ") +
           Cesty::nahravky() + QLatin1Char('.');
}
const QString vetaWhisper = QStringLiteral(
    "Chybí nástroj pro přepis, nahrávky by zůstaly bez přepisu. Nainstaluj Kvelo znovu.");
const QString vetaModel = QStringLiteral(
    "Chybí model pro přepis, nahrávky by zůstaly bez přepisu. Kvelo ho stahuje znovu, nech "
    "počítač připojený k\u00A0internetu.");
const QString vetaMikrofon = QStringLiteral(
    "Počítač teď nemá žádný mikrofon, tvůj hlas by se nenahrál. Připoj mikrofon nebo sluchátka.");

// Main-thread state of the process.
struct Stav {
    Sluzby sluzby;
    std::optional<QString> minuly;
    std::map<QString, QDateTime> oznameno;
    std::unique_ptr<QTimer> casovac;
    std::unique_ptr<ZdrojObnoveni> probuzeni;
};

Stav& stav() {
    static Stav s;
    return s;
}

SeriovaFronta& fronta() {
    // Allocated once and not deleted, so no destructor of the queue runs during static destruction
    // at exit.
    static auto* f = new SeriovaFronta(QStringLiteral("com.kvelo.mac.pripravenost"));
    return *f;
}

bool nahrava() {
    const auto& f = stav().sluzby.nahrava;
    return f && f();
}

// A finding asked of the application; an empty member leaves it good.
bool dobre(const std::function<bool()>& f) {
    return !f || f();
}

}  // namespace

void nastavSluzby(Sluzby sluzby) {
    KVELO_JEN_HLAVNI_VLAKNO();
    stav().sluzby = std::move(sluzby);
}

// The order of the tests is the priority, since the first hit hides the rest: a missing microphone
// is reported before low space, but after critically low space. The previous key matters only for
// the disk limits. An unknown amount of free space skips both disk tests.
std::optional<Problem> vyhodnot(const Vstup& v, const std::optional<QString>& predchozi) {
    if (!v.zapis) {
        return Problem{QStringLiteral("zapis"), vetaZapis(), true};
    }
    const QString p = predchozi.value_or(QString());
    const bool bylKriticky = p == QStringLiteral("misto-kriticke");
    // Once the finding is critical, a separate limit decides when it ends, so free space hovering
    // around prahZastaveni need not switch the finding on and off.
    if (v.volno && *v.volno < (bylKriticky ? navratMistoKriticke : MistoNaDisku::prahZastaveni)) {
        return Problem{QStringLiteral("misto-kriticke"),
                       QStringLiteral("Na disku zbývá jen ") + MistoNaDisku::text(*v.volno) +
                           QStringLiteral(", nahrávání se nespustí. Uvolni místo na disku."),
                       true};
    }
    if (!v.maWhisper) {
        return Problem{QStringLiteral("whisper"), vetaWhisper, true};
    }
    if (!v.maModel && !v.modelSeChysta) {
        return Problem{QStringLiteral("model"), vetaModel, true};
    }
    if (!v.maMikrofon) {
        return Problem{QStringLiteral("mikrofon"), vetaMikrofon, false};
    }
    // Coming from the critical state counts as low too, so the space has to reach navratMisto
    // before the warning goes away.
    const bool bylMalo = bylKriticky || p == QStringLiteral("misto");
    if (v.volno && *v.volno < (bylMalo ? navratMisto : MistoNaDisku::prahPredStartem)) {
        return Problem{
            QStringLiteral("misto"),
            QStringLiteral("Na disku zbývá jen ") + MistoNaDisku::text(*v.volno) +
                QStringLiteral(", hodina nahrávky zabere asi 1,4\u00A0GB. Uvolni místo na disku."),
            false};
    }
    return std::nullopt;
}

bool maOznamit(const Problem& problem, const std::map<QString, QDateTime>& posledni,
               const QDateTime& ted) {
    if (!problem.vazny) {
        return false;
    }
    const auto i = posledni.find(problem.klic);
    // The interval is kept per key and in seconds, hence the factor of 1000. A key not announced
    // yet passes at once.
    return i == posledni.end() || i->second.msecsTo(ted) >= odstupOznameni * 1000.0;
}

void pouzij(const std::optional<Problem>& problem) {
    KVELO_JEN_HLAVNI_VLAKNO();
    Stav& s = stav();
    // Asked again here because a recording may have begun while the queue was working. The result
    // is then dropped and minuly stays as it was.
    if (nahrava()) {
        return;
    }
    if (s.sluzby.nepripraveno && s.sluzby.nastavNepripraveno &&
        s.sluzby.nepripraveno() != problem) {
        s.sluzby.nastavNepripraveno(problem);
    }
    const std::optional<QString> klic =
        problem ? std::optional<QString>(problem->klic) : std::nullopt;
    // Only the keys are compared: the disk sentences carry the current free space, and a changed
    // number alone should not be logged as a new finding.
    const bool stejny = klic == s.minuly;
    s.minuly = klic;
    if (problem) {
        if (!stejny) {
            log(QStringLiteral("Připravenost: ") + problem->klic + QStringLiteral(": ") +
                problem->veta);
            // Runs only when the finding turns into this one, so a model that stays missing does
            // not start the renewal again on every pass.
            if (problem->klic == QStringLiteral("model") && s.sluzby.obnovModel) {
                s.sluzby.obnovModel();
            }
        }
        const QDateTime ted = Hodiny::ted();
        // Tested even for an unchanged finding, so a serious problem that lasts is announced again
        // once the interval is over.
        if (maOznamit(*problem, s.oznameno, ted)) {
            s.oznameno[problem->klic] = ted;
            if (s.sluzby.oznam) {
                s.sluzby.oznam(titulekOznameni, problem->veta);
            }
        }
    } else if (!stejny) {
        log(QStringLiteral("Připravenost: zase připraveno nahrávat"));
    }
}

void zkontroluj() {
    KVELO_JEN_HLAVNI_VLAKNO();
    Stav& s = stav();
    if (nahrava()) {
        return;
    }
    Vstup v;
    // Asked before the queue takes over, so this answer is from the start of the pass. An empty
    // service means that no model is on its way.
    v.modelSeChysta = s.sluzby.modelSeChysta && s.sluzby.modelSeChysta();
    // The previous key is copied as well, because vyhodnot needs it on the queue, where Stav must
    // not be read.
    const std::optional<QString> minuly = s.minuly;
    // The services belong to the main thread, which may install others while
    // the pass runs: the queue asks the ones copied here.
    const auto maMikrofon = s.sluzby.maMikrofon;
    const auto maWhisper = s.sluzby.maWhisper;
    const auto maModel = s.sluzby.maModel;
    fronta().async([v, minuly, maMikrofon, maWhisper, maModel]() mutable {
        v.zapis = jdeZapsat(Cesty::nahravky());
        v.maMikrofon = dobre(maMikrofon);
        v.volno = MistoNaDisku::volno(Cesty::nahravky());
        v.maModel = dobre(maModel);
        v.maWhisper = dobre(maWhisper);
        const auto problem = vyhodnot(v, minuly);
        SeriovaFronta::naHlavnimVlakne([problem] { pouzij(problem); });
    });
}

void spust() {
    KVELO_JEN_HLAVNI_VLAKNO();
    Stav& s = stav();
    s.casovac = std::make_unique<QTimer>();
    s.casovac->setInterval(static_cast<int>(interval * 1000));
    QObject::connect(s.casovac.get(), &QTimer::timeout, [] { zkontroluj(); });
    s.casovac->start();
    s.probuzeni = probuzeniLogind();
    // The wake-up source may be null; the checks then rely on the timer alone.
    if (s.probuzeni) {
        // The check waits 5 s after the wake-up instead of running at once.
        QObject::connect(s.probuzeni.get(), &ZdrojObnoveni::obnoveno,
                         [] { QTimer::singleShot(5000, [] { zkontroluj(); }); });
    }
    // The first check comes after 8 s, without waiting for a whole timer interval.
    QTimer::singleShot(8000, [] { zkontroluj(); });
}

void ukonci() {
    KVELO_JEN_HLAVNI_VLAKNO();
    Stav& s = stav();
    // The timer and the wake-up source go first, so neither can trigger another pass once the
    // queue is shut down. They would otherwise live until static destruction.
    s.casovac.reset();
    s.probuzeni.reset();
    fronta().ukonci(SeriovaFronta::Zbytek::zahodit);
}

// Offers a system settings command for the disk and microphone keys. Other keys, and a system for
// which prikaz finds no command, give an empty result.
std::optional<Nastaveni> nastaveni(const QString& klic) {
    const auto sNazvem = [](const QString& nazev, const QString& adresa,
                            const QString& slozka = {}) -> std::optional<Nastaveni> {
        if (const auto p = NastaveniSystemu::prikaz(adresa, slozka)) {
            return Nastaveni{nazev, p->program, p->argumenty};
        }
        return std::nullopt;
    };
    if (klic == QStringLiteral("misto") || klic == QStringLiteral("misto-kriticke")) {
        return sNazvem(QStringLiteral("Spravovat úložiště…"), NastaveniSystemu::uloziste,
                       Cesty::podpora());
    }
    if (klic == QStringLiteral("mikrofon")) {
        return sNazvem(QStringLiteral("Otevřít nastavení zvuku…"), NastaveniSystemu::zvuk);
    }
    return std::nullopt;
}

bool jdeZapsat(const QString& slozka) {
    // The result is not tested: if the folder could not be created, opening the file below fails
    // and gives the answer.
    QDir().mkpath(slozka);
    // The process number keeps two running instances from writing and removing the same trial
    // file.
    const QString soubor = slozka + QStringLiteral("/.zkouska-zapisu-") +
                           QString::number(QCoreApplication::applicationPid());
    QFile f(soubor);
    // QFile buffers the byte, so write can succeed before anything reaches the system; flush
    // brings out the error.
    const bool zapsano =
        f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("x", 1) == 1 && f.flush();
    f.close();
    QFile::remove(soubor);
    return zapsano;
}

bool maMikrofon() {
    KVELO_JEN_HLAVNI_VLAKNO();
    return dobre(stav().sluzby.maMikrofon);
}

// Shares the record used by maOznamit, so a notice recorded here holds back the one from pouzij
// for the same interval.
void uzOznameno(const QString& klic, const QDateTime& ted) {
    KVELO_JEN_HLAVNI_VLAKNO();
    stav().oznameno[klic] = ted;
}

// The next finding counts as new: it is logged again, a serious one is announced without waiting,
// and the disk limits start from the state without a previous problem.
void zapomen() {
    KVELO_JEN_HLAVNI_VLAKNO();
    stav().minuly.reset();
    stav().oznameno.clear();
}

}  // namespace kvelo::Pripravenost
