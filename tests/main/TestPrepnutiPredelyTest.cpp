// The switch test's boundaries measured independently of the tool: the
// reference noise is located sample by sample in the segment files on both
// sides of every boundary, on both sound servers, in all four modes, while
// busy loops share the recorder's processor core (as a video call keeps a
// machine busy). No stretch of the reference may stand in two segments of a
// track for more than 20 ms, and where the reference stays on the track's
// device, neither doubled nor lost sound may exceed 20 ms at the cut. Where
// the reference moves to another output with the default output, the
// computer-sound track must lose less than 150 ms of it at the move. That
// bound is a loaded machine's: a quiet one loses a few ms, one whose cores
// are all busy up to about 60 ms; the tool's report prints the figure.

#include "Cekani.h"
#include "SoukromyZvukovyServer.h"
#include "SpustKvelo.h"
#include "devicetest/TestPrepnutiMereni.h"
#include "devicetest/TestovaciSum.h"
#include "recorder/CafCteni.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sched.h>
#include <cmath>
#include <cstring>
#include <iostream>
#include <optional>
#include <tuple>

namespace kvelo {
namespace {

using test::SoukromyZvukovyServer;

constexpr double limitMs = 20.0;
constexpr double limitPresunuMs = 150.0;
// Frames compared per located window, and the difference one sample may
// show: the server and the segment writer each round to 16 bits once.
constexpr std::int64_t okno = 128;
constexpr float tolerance = 4.0F / 32768.0F;

struct Rezim {
    const char* nazev;
    bool vystup;
    bool vstup;
};

const Rezim rezimy[] = {
    {"simulace", false, false},
    {"vystup", true, false},
    {"vstup", false, true},
    {"oba", true, true},
};

// The first channel of a segment file.
std::vector<float> prvniKanal(const QString& cesta, double& frekvence) {
    const std::optional<CafCteni> caf = CafCteni::otevri(cesta);
    if (!caf || caf->kanaly() < 1) {
        return {};
    }
    frekvence = caf->frekvence();
    const std::optional<std::vector<float>> vse = caf->cti(0, caf->snimku());
    std::vector<float> v;
    if (vse) {
        v.reserve(static_cast<std::size_t>(caf->snimku()));
        for (std::size_t i = 0; i < vse->size(); i += static_cast<std::size_t>(caf->kanaly())) {
            v.push_back((*vse)[i]);
        }
    }
    return v;
}

// Whether `okno` samples of the segment from `od` on are the reference's
// from `l` on, sample by sample.
bool shoda(const std::vector<float>& seg, std::int64_t od, const std::vector<float>& ref,
           std::int64_t l) {
    if (l < 0 || l + okno > static_cast<std::int64_t>(ref.size())) {
        return false;
    }
    std::int64_t k = 0;
    while (k < okno && std::abs(seg[od + k] - ref[l + k]) <= tolerance) {
        ++k;
    }
    return k == okno;
}

// Where `okno` samples of the segment from `od` on stand in the reference,
// matched sample by sample; absent when nowhere, or not in one place only.
std::optional<std::int64_t> najdi(const std::vector<float>& seg, std::int64_t od,
                                  const std::vector<float>& ref) {
    if (od < 0 || od + okno > static_cast<std::int64_t>(seg.size())) {
        return std::nullopt;
    }
    // Silence matches nothing: the window must carry the noise.
    double energie = 0;
    for (std::int64_t k = 0; k < okno; ++k) {
        energie += seg[od + k] * seg[od + k];
    }
    if (energie / okno < 1e-4) {
        return std::nullopt;
    }
    std::optional<std::int64_t> nalez;
    const auto n = static_cast<std::int64_t>(ref.size());
    for (std::int64_t l = 0; l + okno <= n; ++l) {
        if (shoda(seg, od, ref, l)) {
            if (nalez) {
                return std::nullopt;
            }
            nalez = l;
        }
    }
    return nalez;
}

// A window of a segment found in the reference: the segment's frame and the
// reference frame it stands at.
struct Nalez {
    std::int64_t snimek;
    std::int64_t reference;
};

// The last window of the segment that is found.
std::optional<Nalez> posledni(const std::vector<float>& seg, const std::vector<float>& ref) {
    for (auto k = static_cast<std::int64_t>(seg.size()) - okno; k >= 0; k -= okno) {
        if (const auto l = najdi(seg, k, ref)) {
            return Nalez{k, *l};
        }
    }
    return std::nullopt;
}

// The first window of the segment that is found.
std::optional<Nalez> prvni(const std::vector<float>& seg, const std::vector<float>& ref) {
    for (std::int64_t k = 0; k + okno <= static_cast<std::int64_t>(seg.size()); k += okno) {
        if (const auto l = najdi(seg, k, ref)) {
            return Nalez{k, *l};
        }
    }
    return std::nullopt;
}

// What a track lost where the reference moved to another output: the end of
// the older segment, whose stream heard the move, and the start of the
// newer one, laid end to end as the timeline joins them. Between two
// windows found in the reference, the reference that neither holds was
// lost, and the frames that hold none of it are what the track put in its
// place. Each is the longest such stretch, in ms.
struct ZtrataPresunu {
    double chybiMs = 0;
    double bezReferenceMs = 0;
    // Where the stretch without the reference ends, in s before the cut.
    double bezReferencePredPredelem = 0;
};

ZtrataPresunu ztrataPresunu(const std::vector<float>& p, const std::vector<float>& n,
                            const std::vector<float>& ref, double frekvence) {
    const auto sekundy = [&](double s) { return static_cast<std::int64_t>(s * frekvence); };
    const auto pSeg = static_cast<std::int64_t>(p.size());
    std::vector<float> spoj(p.begin() + std::max<std::int64_t>(0, pSeg - sekundy(2)), p.end());
    const auto predel = static_cast<std::int64_t>(spoj.size());
    spoj.insert(
        spoj.end(), n.begin(),
        n.begin() + std::min<std::int64_t>(static_cast<std::int64_t>(n.size()), sekundy(1)));
    ZtrataPresunu z;
    std::optional<Nalez> minuly;
    for (std::int64_t k = 0; k + okno <= static_cast<std::int64_t>(spoj.size()); k += okno) {
        // Mostly the reference goes on where the last window left it.
        std::optional<std::int64_t> l;
        if (minuly && shoda(spoj, k, ref, minuly->reference + (k - minuly->snimek))) {
            l = minuly->reference + (k - minuly->snimek);
        } else {
            l = najdi(spoj, k, ref);
        }
        if (!l) {
            continue;
        }
        if (minuly) {
            const double chybi = static_cast<double>(*l - minuly->reference - okno);
            const double bez = static_cast<double>(k - minuly->snimek - okno);
            z.chybiMs = std::max(z.chybiMs, chybi / frekvence * 1000);
            if (bez / frekvence * 1000 > z.bezReferenceMs) {
                z.bezReferenceMs = bez / frekvence * 1000;
                z.bezReferencePredPredelem = static_cast<double>(predel - k) / frekvence;
            }
        }
        minuly = Nalez{k, *l};
    }
    return z;
}

// The last processor core this process may run on: under `taskset -c 2,3`
// core 3, where counting the cores would name core 1, which is not ours.
int posledniJadro() {
    cpu_set_t jadra;
    CPU_ZERO(&jadra);
    int posledni = 0;
    if (sched_getaffinity(0, sizeof(jadra), &jadra) == 0) {
        for (int i = 0; i < CPU_SETSIZE; ++i) {
            if (CPU_ISSET(i, &jadra)) {
                posledni = i;
            }
        }
    }
    return posledni;
}

class TestPrepnutiPredely
    : public ::testing::TestWithParam<std::tuple<SoukromyZvukovyServer::Druh, Rezim>> {
protected:
    void SetUp() override {
        server = std::make_unique<SoukromyZvukovyServer>(std::get<0>(GetParam()));
        if (!server->bezi()) {
            GTEST_SKIP() << "soukromý zvukový server neběží: " << server->chyba().toStdString();
        }
        const Rezim r = std::get<1>(GetParam());
        const auto pactl = [&](const QStringList& a) {
            ASSERT_TRUE(server->pactl(a)) << a.join(u' ').toStdString();
        };
        pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
               QStringLiteral("sink_name=kvelo_nul2")});
        nastavVychozi(QStringLiteral("sink"), QStringLiteral("kvelo_nul"));
        // The microphones hear an output as a microphone beside a
        // loudspeaker would; the second one hears the output the test
        // switches to when both are switched, so that the noise is heard on
        // both sides of every boundary.
        pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
               QStringLiteral("master=kvelo_nul.monitor"),
               QStringLiteral("source_name=kvelo_ucho")});
        pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
               QStringLiteral("master=") +
                   (r.vystup ? QStringLiteral("kvelo_nul2") : QStringLiteral("kvelo_nul")) +
                   QStringLiteral(".monitor"),
               QStringLiteral("source_name=kvelo_ucho2")});
        // The silent null input would be the input switched to.
        odeberModul(QStringLiteral("kvelo_mik"));
        nastavVychozi(QStringLiteral("source"), QStringLiteral("kvelo_ucho"));
    }

    void TearDown() override {
        for (QProcess* p : zatez) {
            p->kill();
            p->waitForFinished();
            delete p;
        }
    }

    // What pactl prints with these arguments.
    QString vypis(const QStringList& argumenty) {
        QProcess p;
        p.setProcessEnvironment(server->prostredi());
        p.start(QStringLiteral("pactl"), argumenty);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // PipeWire makes a loaded device, and then takes a new default, a while
    // after pactl has returned, the longer the busier the machine: the
    // switch test must start from the device the test chose.
    void nastavVychozi(const QString& druh, const QString& nazev) {
        ASSERT_TRUE(test::dockej([&] {
            server->pactl({QStringLiteral("set-default-") + druh, nazev});
            return vypis({QStringLiteral("get-default-") + druh}).trimmed() == nazev;
        })) << druh.toStdString()
            << " " << nazev.toStdString();
    }

    void odeberModul(const QString& nazev) {
        for (const QString& radek :
             vypis({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")})
                 .split(u'\n')) {
            if (radek.contains(QStringLiteral("_name=") + nazev)) {
                ASSERT_TRUE(
                    server->pactl({QStringLiteral("unload-module"), radek.section(u'\t', 0, 0)}));
            }
        }
    }

    // Three busy loops on the core the recorder is kept on.
    void zamestnej(const QString& jadro) {
        for (int i = 0; i < 3; ++i) {
            auto* p = new QProcess;
            p->start(QStringLiteral("taskset"),
                     {QStringLiteral("-c"), jadro, QStringLiteral("sh"), QStringLiteral("-c"),
                      QStringLiteral("while :; do :; done")});
            ASSERT_TRUE(p->waitForStarted());
            zatez.push_back(p);
        }
    }

    std::unique_ptr<SoukromyZvukovyServer> server;
    std::vector<QProcess*> zatez;
};

// What one run of the tool showed: the boundaries that failed through the
// recorder's doing, and those that failed where the server itself delivered
// digital silence at the cut.
struct Beh {
    QStringList chyby;
    QStringList nemeritelne;
};

// The segment files the recorder filled with silence: it logs each fill, and
// stops logging after twenty in one file, which still names the file.
QStringList dorovnaneSoubory(const QStringList& log) {
    QStringList soubory;
    for (const QString& radek : log) {
        const qsizetype konec = radek.indexOf(QStringLiteral(" dorovnáno ticho "));
        const qsizetype zacatek = radek.lastIndexOf(u' ', konec - 1);
        if (konec > 0 && zacatek >= 0) {
            soubory.append(radek.mid(zacatek + 1, konec - zacatek - 1));
        }
    }
    return soubory;
}

// Whether the second of the older segment before the cut or the newer one's
// first second holds digital silence that the recorder did not write: the
// server's graph ran late there (a busy machine stalls it, and every stream
// of the output then carries the same silence), so the sound at the cut is
// not the sound the reference had, and the cut cannot be measured.
bool tichoZeServeru(const QDir& nahravka, const QString& p, const QString& n,
                    const QStringList& dorovnane) {
    // Shorter than any stall that moves the reference, longer than the
    // noise ever stays at exactly zero.
    constexpr double nejkratsi = 0.005;
    const auto tiche = [&](const QString& soubor, auto&& uPredelu) {
        if (dorovnane.contains(soubor)) {
            return false;
        }
        const QString cesta = nahravka.filePath(soubor);
        const std::optional<CafCteni> caf = CafCteni::otevri(cesta);
        if (!caf || !(caf->frekvence() > 0)) {
            return false;
        }
        const double delka = static_cast<double>(caf->snimku()) / caf->frekvence();
        for (const BehNul& b : testBehyNul(cesta, nejkratsi)) {
            if (uPredelu(b, delka)) {
                return true;
            }
        }
        return false;
    };
    return tiche(p, [](const BehNul& b, double delka) { return b.od + b.delka >= delka - 1.0; }) ||
           tiche(n, [](const BehNul& b, double) { return b.od <= 1.0; });
}

// How the tool ended: its exit status, or the signal that ended it.
QString jakSkoncil(const QProcess& nastroj) {
    if (nastroj.exitStatus() == QProcess::NormalExit) {
        return QStringLiteral("kódem ") + QString::number(nastroj.exitCode());
    }
    // Qt gives the signal's number as the exit code of a process a signal
    // ended.
    const int signal = nastroj.exitCode();
    const char* zkratka = ::sigabbrev_np(signal);
    return QStringLiteral("signálem ") + QString::number(signal) +
           (zkratka ? QStringLiteral(" (SIG") + QLatin1String(zkratka) + u')' : QString());
}

// What the tool left behind for a run that ended without its verdict: its
// standard error, the end of its log and any crash note in its support
// folder.
QString stopyNastroje(const QString& slozka, const QByteArray& chybovyVystup) {
    constexpr qsizetype radkuLogu = 60;
    QString text = QStringLiteral("standardní chybový výstup:\n") +
                   QString::fromUtf8(chybovyVystup).trimmed();
    QFile log(slozka + QStringLiteral("/podpora/kvelo.log"));
    if (log.open(QIODevice::ReadOnly)) {
        const QStringList radky = QString::fromUtf8(log.readAll()).trimmed().split(u'\n');
        text += QStringLiteral("\nkonec logu (") + log.fileName() + QStringLiteral("):\n") +
                radky.mid(std::max<qsizetype>(0, radky.size() - radkuLogu)).join(u'\n');
    } else {
        text += QStringLiteral("\nlog ") + log.fileName() + QStringLiteral(" chybí");
    }
    const QDir pady(slozka + QStringLiteral("/podpora/pady"));
    for (const QString& nazev : pady.entryList({QStringLiteral("*.crash")}, QDir::Files)) {
        QFile zaznam(pady.filePath(nazev));
        if (zaznam.open(QIODevice::ReadOnly)) {
            text += QStringLiteral("\nzáznam o pádu ") + nazev + QStringLiteral(":\n") +
                    QString::fromUtf8(zaznam.readAll()).trimmed();
        }
    }
    return text;
}

// One run of the switch tool on the busy core, and the measurement of every
// boundary it left.
Beh zmerBeh(const SoukromyZvukovyServer& server, const Rezim& r, const QString& jadro) {
    Beh beh;
    QTemporaryDir t;
    const QString slozka = QDir(t.path()).canonicalPath() + QStringLiteral("/beh");
    QProcessEnvironment prostredi = test::oddeleneProstredi();
    prostredi.insert(QStringLiteral("PULSE_SERVER"), server.adresa());
    QStringList argumenty{QStringLiteral("-c"), jadro, QStringLiteral(KVELO_PROGRAM),
                          QStringLiteral("--test-prepnuti"), slozka};
    if (r.vystup) {
        argumenty.append(QStringLiteral("--prepinat-vystup"));
    }
    if (r.vstup) {
        argumenty.append(QStringLiteral("--prepinat-vstup"));
    }
    QProcess kvelo;
    kvelo.setProcessEnvironment(prostredi);
    kvelo.start(QStringLiteral("taskset"), argumenty);
    // The tool records for about 21 s; three busy loops share its core.
    if (!kvelo.waitForFinished(240000)) {
        kvelo.kill();
        kvelo.waitForFinished();
        beh.chyby.append(QStringLiteral("nástroj neskončil do 240 s\n") +
                         QString::fromUtf8(kvelo.readAllStandardOutput()) + u'\n' +
                         stopyNastroje(slozka, kvelo.readAllStandardError()));
        return beh;
    }
    const QString zprava = QString::fromUtf8(kvelo.readAllStandardOutput());
    // The tool's own verdict is measured again below; a tool that ended
    // any other way (a signal, a refusal to start) measured nothing, and
    // says how it ended.
    const QString konec = jakSkoncil(kvelo);
    std::cout << "nástroj skončil " << konec.toStdString() << '\n';
    const bool verdikt = kvelo.exitStatus() == QProcess::NormalExit &&
                         (kvelo.exitCode() == 0 || kvelo.exitCode() == 1 || kvelo.exitCode() == 3);
    if (!verdikt) {
        beh.chyby.append(QStringLiteral("nástroj skončil ") + konec + u'\n' + zprava + u'\n' +
                         stopyNastroje(slozka, kvelo.readAllStandardError()));
        return beh;
    }
    // The tool's report and how the recorder cut each handover, for a
    // failing boundary.
    const auto sPopisem = [&](QStringList& kam, const QString& text) {
        kam.append(text + u'\n' + zprava);
    };
    if (zprava.contains(QStringLiteral("NEPODAŘILO SE"))) {
        sPopisem(beh.chyby, QStringLiteral("přepnutí zařízení se nepodařilo"));
    }
    QFile soubor(slozka + QStringLiteral("/podpora/kvelo.log"));
    QStringList log;
    if (soubor.open(QIODevice::ReadOnly)) {
        log = QString::fromUtf8(soubor.readAll()).split(u'\n');
    }
    QStringList predani;
    for (const QString& radek : log) {
        if (radek.contains(QStringLiteral("převzal nahrávání")) ||
            radek.contains(QStringLiteral("předání ")) ||
            radek.contains(QStringLiteral(" dorovnáno ticho "))) {
            predani.append(radek);
        }
    }
    const QStringList dorovnane = dorovnaneSoubory(log);

    const QStringList nahravky = QDir(slozka + QStringLiteral("/podpora/nahravky"))
                                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (nahravky.size() != 1) {
        sPopisem(beh.chyby, QStringLiteral("nahrávek: ") + QString::number(nahravky.size()));
        return beh;
    }
    const QDir nahravka(slozka + QStringLiteral("/podpora/nahravky/") + nahravky[0]);
    // With an output switch the reference moves with the default output, as
    // a call application's sound does, and both tracks hear it from another
    // output afterwards: the old device hears digital silence from the move
    // until the handover, and the server itself delays the moved stream by
    // up to 150 ms on PipeWire (a microphone that records one output without
    // any handover shows it). Across such a boundary only doubled sound is
    // the recorder's doing and measurable; where the reference stays where
    // it was, each boundary is measured to the frame.
    const bool presun = r.vystup;
    for (const QString& stopa : {QStringLiteral("mic"), QStringLiteral("system")}) {
        const bool prepnuta =
            (!r.vystup && !r.vstup) || (stopa == QStringLiteral("mic") ? r.vstup : r.vystup);
        const QStringList soubory =
            nahravka.entryList({stopa + QStringLiteral("-*.caf")}, QDir::Files, QDir::Name);
        // Each change of the track's device is a boundary; a track whose
        // device stays may still have some, and they count as well.
        if (prepnuta && soubory.size() < 3) {
            sPopisem(beh.chyby, stopa + QStringLiteral(": segmentů ") +
                                    QString::number(soubory.size()) +
                                    QStringLiteral(", čekány aspoň 3"));
        }
        for (int i = 1; i < soubory.size(); ++i) {
            double rp = 0;
            double rn = 0;
            const std::vector<float> p = prvniKanal(nahravka.filePath(soubory[i - 1]), rp);
            const std::vector<float> n = prvniKanal(nahravka.filePath(soubory[i]), rn);
            const QString predel = soubory[i - 1] + QStringLiteral(" → ") + soubory[i] +
                                   QStringLiteral(" (") +
                                   server.nazev() +
                                   QStringLiteral(", ") + QLatin1String(r.nazev) + u')';
            if (rp != rn || !(rp > 0)) {
                sPopisem(beh.chyby, predel + QStringLiteral(": různé frekvence"));
                continue;
            }
            QStringList chyby;
            const std::vector<float> ref = TestovaciSum::vzorky(rp);
            const auto pSeg = static_cast<std::int64_t>(p.size());
            // The sound each side holds last and first, wherever it is.
            const auto konec = posledni(p, ref);
            const auto zacatek = prvni(n, ref);
            if (!konec || !zacatek) {
                if (!presun) {
                    chyby.append(predel + QStringLiteral(": šum není slyšet na obou stranách"));
                }
            } else {
                // The same stretch of the reference in both segments.
                const double zdvojenoMs =
                    static_cast<double>(konec->reference + okno - zacatek->reference) / rp * 1000;
                if (zdvojenoMs > limitMs) {
                    chyby.append(predel + QStringLiteral(": zdvojený zvuk ") +
                                 QString::number(zdvojenoMs) + QStringLiteral(" ms"));
                }
                if (presun) {
                    // The computer sound's stream follows the call
                    // application's to the new output; the microphones hear
                    // the outputs through remapped inputs, which the server
                    // moves on its own terms.
                    const ZtrataPresunu z = ztrataPresunu(p, n, ref, rp);
                    std::cout << "předěl " << predel.toStdString() << ": šum se přesunul, chybí "
                              << z.chybiMs << " ms reference, bez reference " << z.bezReferenceMs
                              << " ms (" << z.bezReferencePredPredelem << " s před předělem)\n";
                    // Silence without a loss is sound that came later, not
                    // the recorder's doing: PipeWire stalls a moved stream
                    // now and then for up to half a second, the player runs
                    // on the busy core, and on PulseAudio the new output's
                    // monitor starts with what the output had rendered
                    // ahead.
                    if (stopa == QStringLiteral("system") && z.chybiMs >= limitPresunuMs) {
                        chyby.append(predel + QStringLiteral(": ztracený zvuk ") +
                                     QString::number(z.chybiMs) + QStringLiteral(" ms"));
                    }
                } else {
                    // The reference plays on through the cut: a stretch
                    // without it there is sound the recorder lost and filled
                    // with silence. The windows are laid from each side's
                    // cut, so none is missed without it.
                    const std::int64_t bezSumu = (pSeg - konec->snimek - okno) + zacatek->snimek;
                    const double bezSumuMs = static_cast<double>(bezSumu) / rp * 1000;
                    if (bezSumuMs > limitMs + static_cast<double>(okno) / rp * 1000) {
                        chyby.append(predel + QStringLiteral(": u předělu šum není slyšet ") +
                                     QString::number(bezSumuMs) + QStringLiteral(" ms"));
                    }
                    // The reference frame that follows the old segment's last
                    // frame is the new one's first.
                    const double chybiMs =
                        static_cast<double>((zacatek->reference - zacatek->snimek) -
                                            (konec->reference + pSeg - konec->snimek)) /
                        rp * 1000;
                    std::cout << "předěl " << predel.toStdString() << ": "
                              << (chybiMs >= 0 ? "chybí " : "zdvojeno ") << std::abs(chybiMs)
                              << " ms, bez šumu " << bezSumuMs << " ms\n";
                    if (std::abs(chybiMs) > limitMs) {
                        chyby.append(predel + QStringLiteral(": ") +
                                     (chybiMs >= 0 ? QStringLiteral("chybí ")
                                                   : QStringLiteral("zdvojeno ")) +
                                     QString::number(std::abs(chybiMs)) + QStringLiteral(" ms"));
                    }
                }
            }
            if (chyby.isEmpty()) {
                continue;
            }
            const bool zeServeru =
                tichoZeServeru(nahravka, soubory[i - 1], soubory[i], dorovnane);
            for (const QString& chyba : chyby) {
                sPopisem(zeServeru ? beh.nemeritelne : beh.chyby,
                         chyba + u'\n' + predani.join(u'\n'));
            }
        }
    }
    return beh;
}

TEST_P(TestPrepnutiPredely, KazdyPredelDo20Ms) {
    const Rezim r = std::get<1>(GetParam());
    const QString jadro = QString::number(posledniJadro());
    zamestnej(jadro);
    // A boundary where the server delivered silence at the cut says nothing
    // of the recorder: the run is measured again, a few times on a machine
    // whose other cores are busy too.
    constexpr int pokusu = 4;
    for (int pokus = 1; pokus <= pokusu; ++pokus) {
        const Beh beh = zmerBeh(*server, r, jadro);
        for (const QString& chyba : beh.chyby) {
            ADD_FAILURE() << chyba.toStdString();
        }
        if (!beh.chyby.isEmpty() || beh.nemeritelne.isEmpty()) {
            return;
        }
        std::cout << "pokus " << pokus << " nešel změřit, server u předělu dodal ticho:\n"
                  << beh.nemeritelne.join(u'\n').toStdString() << '\n';
    }
    GTEST_SKIP() << "předěly nešly změřit ani na " << pokusu
                 << ". pokus: server u nich pokaždé dodal ticho (přetížený stroj)";
}

INSTANTIATE_TEST_SUITE_P(
    TestNastroju, TestPrepnutiPredely,
    ::testing::Combine(test::obaZvukoveServery(), ::testing::ValuesIn(rezimy)),
    [](const ::testing::TestParamInfo<std::tuple<SoukromyZvukovyServer::Druh, Rezim>>& i) {
        return SoukromyZvukovyServer::nazev(std::get<0>(i.param)).toStdString() + "_" +
               std::get<1>(i.param).nazev;
    });

}  // namespace
}  // namespace kvelo
