// The switch test's boundaries measured independently of the tool: the
// reference noise is located sample by sample in the segment files on both
// sides of every boundary, on both sound servers, in all four modes, while
// busy loops share the recorder's processor core (as a video call keeps a
// machine busy). Neither doubled nor lost sound may exceed 20 ms at any
// boundary where the noise is heard on both sides.

#include "SoukromyZvukovyServer.h"
#include "SpustKvelo.h"
#include "devicetest/TestovaciSum.h"
#include "recorder/CafCteni.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <optional>
#include <tuple>

namespace kvelo {
namespace {

using test::SoukromyZvukovyServer;

constexpr double limitMs = 20.0;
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
        std::int64_t k = 0;
        while (k < okno && std::abs(seg[od + k] - ref[l + k]) <= tolerance) {
            ++k;
        }
        if (k == okno) {
            if (nalez) {
                return std::nullopt;
            }
            nalez = l;
        }
    }
    return nalez;
}

// The reference frame that follows the segment's last frame, from the last
// window of the segment (within 200 ms of its end) that is found.
std::optional<std::int64_t> konecVReferenci(const std::vector<float>& seg,
                                            const std::vector<float>& ref, double frekvence) {
    const auto n = static_cast<std::int64_t>(seg.size());
    for (std::int64_t od = n - okno; od >= std::max<std::int64_t>(0, n - frekvence / 5);
         od -= okno) {
        if (const auto l = najdi(seg, od, ref)) {
            return *l + (n - od);
        }
    }
    return std::nullopt;
}

// The reference frame of the segment's first frame, from the first window
// (within 200 ms of its start) that is found.
std::optional<std::int64_t> zacatekVReferenci(const std::vector<float>& seg,
                                              const std::vector<float>& ref, double frekvence) {
    for (std::int64_t od = 0; od < frekvence / 5; od += okno) {
        if (const auto l = najdi(seg, od, ref)) {
            return *l - od;
        }
    }
    return std::nullopt;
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
        pactl({QStringLiteral("set-default-sink"), QStringLiteral("kvelo_nul")});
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
        pactl({QStringLiteral("set-default-source"), QStringLiteral("kvelo_ucho")});
        // The silent null input would be the input switched to.
        odeberModul(QStringLiteral("kvelo_mik"));
    }

    void TearDown() override {
        for (QProcess* p : zatez) {
            p->kill();
            p->waitForFinished();
            delete p;
        }
    }

    void odeberModul(const QString& nazev) {
        QProcess p;
        p.setProcessEnvironment(server->prostredi());
        p.start(QStringLiteral("pactl"),
                {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")});
        ASSERT_TRUE(p.waitForFinished(10000));
        for (const QString& radek : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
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

TEST_P(TestPrepnutiPredely, KazdyPredelDo20Ms) {
    const Rezim r = std::get<1>(GetParam());
    QTemporaryDir t;
    const QString slozka = QDir(t.path()).canonicalPath() + QStringLiteral("/beh");
    QProcessEnvironment prostredi = test::oddeleneProstredi();
    prostredi.insert(QStringLiteral("PULSE_SERVER"), server->adresa());
    const QString jadro = QString::number(std::max(QThread::idealThreadCount() - 1, 0));
    zamestnej(jadro);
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
    ASSERT_TRUE(kvelo.waitForFinished(90000));
    const QString zprava = QString::fromUtf8(kvelo.readAllStandardOutput());
    SCOPED_TRACE(zprava.toStdString());
    EXPECT_FALSE(zprava.contains(QStringLiteral("NEPODAŘILO SE")));

    // How the recorder cut each handover, for a failing boundary.
    QFile log(slozka + QStringLiteral("/podpora/kvelo.log"));
    QStringList predani;
    if (log.open(QIODevice::ReadOnly)) {
        for (const QString& r : QString::fromUtf8(log.readAll()).split(u'\n')) {
            if (r.contains(QStringLiteral("převzal nahrávání")) ||
                r.contains(QStringLiteral("předání "))) {
                predani.append(r);
            }
        }
    }
    SCOPED_TRACE(predani.join(u'\n').toStdString());

    const QStringList nahravky = QDir(slozka + QStringLiteral("/podpora/nahravky"))
                                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(nahravky.size(), 1);
    const QDir nahravka(slozka + QStringLiteral("/podpora/nahravky/") + nahravky[0]);
    for (const QString& stopa : {QStringLiteral("mic"), QStringLiteral("system")}) {
        const bool prepnuta =
            (!r.vystup && !r.vstup) || (stopa == QStringLiteral("mic") ? r.vstup : r.vystup);
        const QStringList soubory =
            nahravka.entryList({stopa + QStringLiteral("-*.caf")}, QDir::Files, QDir::Name);
        // Each change of the track's device is a boundary; a track whose
        // device stays may still have some, and they count as well.
        if (prepnuta) {
            EXPECT_GE(soubory.size(), 3) << stopa.toStdString();
        }
        int zmereno = 0;
        for (int i = 1; i < soubory.size(); ++i) {
            double rp = 0;
            double rn = 0;
            const std::vector<float> p = prvniKanal(nahravka.filePath(soubory[i - 1]), rp);
            const std::vector<float> n = prvniKanal(nahravka.filePath(soubory[i]), rn);
            ASSERT_EQ(rp, rn);
            const std::vector<float> ref = TestovaciSum::vzorky(rp);
            const auto konec = konecVReferenci(p, ref, rp);
            const auto zacatek = zacatekVReferenci(n, ref, rn);
            const std::string predel =
                (soubory[i - 1] + QStringLiteral(" → ") + soubory[i] + QStringLiteral(" (") +
                 SoukromyZvukovyServer::nazev(std::get<0>(GetParam())) + QStringLiteral(", ") +
                 QLatin1String(r.nazev) + u')')
                    .toStdString();
            if (!konec || !zacatek) {
                std::cout << "předěl " << predel << ": šum není slyšet na obou stranách\n";
                continue;
            }
            ++zmereno;
            const double chybiMs = static_cast<double>(*zacatek - *konec) / rp * 1000;
            std::cout << "předěl " << predel << ": " << (chybiMs >= 0 ? "chybí " : "zdvojeno ")
                      << std::abs(chybiMs) << " ms\n";
            EXPECT_LE(std::abs(chybiMs), limitMs) << predel;
        }
        // At an output switch the noise leaves the old output before the
        // new output's monitor records, so only the other modes are sure to
        // hear it on both sides.
        if (prepnuta && !r.vystup) {
            EXPECT_GE(zmereno, 2) << stopa.toStdString();
        }
    }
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
