/*
 * Makes the material for the echo canceller tests and runs the real program on it. Signals stay
 * float vectors at ±1 full scale through speech, echo and noise synthesis, and naCela turns them
 * into 16-bit samples for the WAV writer. Random parts use fixed or given seeds, so the same call
 * repeats the same signal. Helpers that cannot read a file or run a tool throw, while a program
 * run that hangs is recorded as a test failure.
 */
#include "Pripravky.h"

#include "TestovaciDomov.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

#include "modules/audio_processing/high_pass_filter.h"

#include <signal.h>
#include <sys/resource.h>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

namespace kvelo::aec::test {

namespace {

// Callers name T explicitly because it sets the width of the field: le<uint16_t>(1) gives the two
// bytes 01 00.
template <typename T>
QByteArray le(T v) {
    QByteArray b(sizeof(T), '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray obsahSouboru(const QString& cesta) {
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + cesta.toStdString());
    }
    return f.readAll();
}

void spustNastroj(const QString& program, const QStringList& argumenty) {
    QProcess p;
    p.start(program, argumenty);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        throw std::runtime_error((program + " failed: " + p.readAllStandardError()).toStdString());
    }
}

// Windowed-sinc interpolation with a fine phase table, so that a slowly
// drifting fractional position does not modulate the echo path.
class Interpolace {
public:
    static constexpr int faze = 1024;
    static constexpr int pul = 16;

    // There is one row for each phase from 0 to 1024 inclusive; the extra last row serves
    // fractions that round up to a whole sample.
    Interpolace() : tabulka_(static_cast<size_t>(faze + 1) * 2 * pul) {
        for (int p = 0; p <= faze; ++p) {
            for (int k = -pul + 1; k <= pul; ++k) {
                // Distance of tap k from the wanted position, in samples. At zero the sinc formula
                // would divide 0 by 0, so its limit 1 is used.
                const double x = k - static_cast<double>(p) / faze;
                const double sinc = std::abs(x) < 1e-12
                                        ? 1
                                        : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
                const double okno = 0.5 + 0.5 * std::cos(std::numbers::pi * x / pul);
                // k runs from -15 to 16, so adding 15 maps it to columns 0 to 31 of row p.
                tabulka_[static_cast<size_t>(p * 2 * pul + k + pul - 1)] =
                    static_cast<float>(sinc * okno);
            }
        }
    }

    float operator()(const std::vector<float>& x, double pozice) const {
        // Positions are negative at the start of an echo, so this must round down rather than
        // towards zero: -0.25 becomes sample -1 and fraction 0.75, which is row 768.
        const double cela = std::floor(pozice);
        const int p = static_cast<int>(std::lround((pozice - cela) * faze));
        const auto i = static_cast<int64_t>(cela);
        const float* h = &tabulka_[static_cast<size_t>(p * 2 * pul)];
        float soucet = 0;
        for (int k = -pul + 1; k <= pul; ++k) {
            const int64_t j = i + k;
            // Samples beyond either end count as silence. The index is signed so that a negative
            // one is caught here instead of wrapping.
            if (j >= 0 && j < static_cast<int64_t>(x.size())) {
                soucet += h[k + pul - 1] * x[static_cast<size_t>(j)];
            }
        }
        return soucet;
    }

private:
    std::vector<float> tabulka_;
};

}  // namespace

QByteArray bajty(const std::vector<int16_t>& vzorky) {
    QByteArray b;
    b.reserve(static_cast<qsizetype>(vzorky.size() * 2));
    for (const int16_t v : vzorky) {
        b += le<int16_t>(v);
    }
    return b;
}

// `delka` changes only the length written in the header, not the body, so a chunk can claim a size
// it does not have. `id` must supply four characters.
QByteArray blok(const char* id, const QByteArray& telo, std::optional<uint32_t> delka) {
    QByteArray b(id, 4);
    b += le<uint32_t>(delka.value_or(static_cast<uint32_t>(telo.size())));
    b += telo;
    return b;
}

QByteArray fmt(uint16_t znacka, uint16_t kanalu, uint32_t vzorkovani, uint16_t bitu,
               int delkaTela) {
    QByteArray telo = le<uint16_t>(znacka) + le<uint16_t>(kanalu) + le<uint32_t>(vzorkovani) +
                      le<uint32_t>(vzorkovani * kanalu * bitu / 8) +
                      le<uint16_t>(static_cast<uint16_t>(kanalu * bitu / 8)) + le<uint16_t>(bitu);
    telo.resize(delkaTela, '\0');
    return blok("fmt ", telo);
}

QByteArray riff(const QByteArray& bloky) {
    // The RIFF length covers "WAVE" and the chunks but not the first eight bytes: for 16000
    // samples it is 4 + 24 + 8 + 32000 = 32036.
    return QByteArray("RIFF") + le<uint32_t>(static_cast<uint32_t>(4 + bloky.size())) + "WAVE" +
           bloky;
}

void zapisWav(const QString& cesta, const std::vector<int16_t>& vzorky) {
    zapisSoubor(cesta, riff(fmt() + blok("data", bajty(vzorky))));
}

std::vector<int16_t> prectiWav(const QString& cesta) {
    const QByteArray b = obsahSouboru(cesta);
    // Accepts only the layout with a 16-byte fmt body directly followed by data: 12 + 24 + 8 = 44
    // header bytes, with the data id at offset 36. The stored lengths are not consulted; the
    // samples are whatever follows the header.
    if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(36, 4) != "data") {
        throw std::runtime_error("not a plain WAV file: " + cesta.toStdString());
    }
    std::vector<int16_t> vzorky(static_cast<size_t>(b.size() - 44) / 2);
    std::memcpy(vzorky.data(), b.constData() + 44, vzorky.size() * 2);
    return vzorky;
}

std::vector<float> rec(const QString& text, const QString& hlas) {
    const QString slozka = kvelo::test::TestovaciDomov::aktualni().novaSlozka("rec");
    spustNastroj("espeak-ng", {"-v", hlas, "-w", slozka + "/puvodni.wav", text});
    spustNastroj("sox", {slozka + "/puvodni.wav", "-r", "16000", "-b", "16", "-c", "1",
                         slozka + "/rec.wav"});
    // sox may write a header of its own layout; the library's reader is not
    // the thing to rely on here, so ask sox for raw samples instead.
    spustNastroj(
        "sox", {slozka + "/rec.wav", "-t", "raw", "-e", "signed", "-b", "16", slozka + "/rec.raw"});
    const QByteArray raw = obsahSouboru(slozka + "/rec.raw");
    std::vector<float> signal(static_cast<size_t>(raw.size()) / 2);
    for (size_t i = 0; i < signal.size(); ++i) {
        signal[i] = qFromLittleEndian<int16_t>(raw.constData() + 2 * i) / 32768.0f;
    }
    return signal;
}

std::vector<float> ozvena(const std::vector<float>& daleko, const Mistnost& m, size_t delka) {
    // A direct path and forty reflections whose level falls by 60 dB over the
    // reverberation time.
    std::mt19937 nahoda(7);
    // Reflection times are in samples, 16 to the millisecond, so 100 ms of reverberation spreads
    // them over 1 to 1600.
    std::uniform_real_distribution<double> cas(1, m.dozvukMs * 16);
    std::vector<std::pair<int, float>> odezva{{0, 1.0f}};
    for (int i = 0; i < 40; ++i) {
        const double k = cas(nahoda);
        // Amplitude, not power: at the full reverberation time the exponent is -3, a factor of
        // 0.001 or -60 dB.
        const double utlum = std::pow(10.0, -3.0 * k / (m.dozvukMs * 16));
        odezva.emplace_back(static_cast<int>(k), static_cast<float>((i % 2 ? 0.4 : -0.4) * utlum));
    }
    std::vector<float> mistnost(daleko.size(), 0.0f);
    for (size_t i = 0; i < daleko.size(); ++i) {
        float s = 0;
        for (const auto& [k, a] : odezva) {
            if (i >= static_cast<size_t>(k)) {
                s += a * daleko[i - static_cast<size_t>(k)];
            }
        }
        mistnost[i] = static_cast<float>(m.zisk) * s;
    }

    static const Interpolace interpolace;
    std::vector<float> y(delka);
    const double drift = m.driftPpm * 1e-6;
    for (size_t i = 0; i < delka; ++i) {
        // The read position falls behind as i grows, which lengthens the delay. With 45 ms and 40
        // ppm it starts at -720 samples, and after 64 s the lag has grown by 40.96 samples, or
        // 2.56 ms.
        const double pozice = static_cast<double>(i) * (1 - drift) - m.zpozdeniMs * 16;
        y[i] = interpolace(mistnost, pozice);
    }
    return y;
}

std::vector<float> sum(size_t delka, double dbfs, unsigned semeno) {
    std::mt19937 nahoda(semeno);
    // For noise with zero mean the standard deviation is the RMS level, so -20 dBFS gives 0.1.
    std::normal_distribution<float> rozdeleni(0, static_cast<float>(std::pow(10.0, dbfs / 20)));
    std::vector<float> s(delka);
    for (float& v : s) {
        v = rozdeleni(nahoda);
    }
    return s;
}

std::vector<int16_t> naCela(const std::vector<float>& signal) {
    std::vector<int16_t> c(signal.size());
    for (size_t i = 0; i < signal.size(); ++i) {
        // Clamping has to come before the narrowing: a sample of 1.0 scales to 32768, one more
        // than int16_t can hold.
        c[i] = static_cast<int16_t>(
            std::lround(std::clamp(signal[i] * 32768.0f, -32768.0f, 32767.0f)));
    }
    return c;
}

std::vector<float> horniPropust(const std::vector<float>& signal) {
    // One filter object serves the whole signal because its state carries over from block to
    // block.
    webrtc::HighPassFilter filtr(16000, 1);
    std::vector<std::vector<float>> kanaly(1);
    std::vector<float> vystup;
    for (size_t i = 0; i < signal.size(); i += 160) {
        kanaly[0].assign(signal.begin() + static_cast<long>(i),
                         signal.begin() + static_cast<long>(std::min(i + 160, signal.size())));
        filtr.Process(&kanaly);
        vystup.insert(vystup.end(), kanaly[0].begin(), kanaly[0].end());
    }
    return vystup;
}

double uroven(const std::vector<float>& signal, size_t od, size_t po) {
    double e = 0;
    for (size_t i = od; i < po; ++i) {
        e += static_cast<double>(signal[i]) * signal[i];
    }
    // The small constant keeps the logarithm finite, so pure zeros give -200 dB. The range must
    // not be empty, as its length is the divisor.
    return 10 * std::log10(e / static_cast<double>(po - od) + 1e-20);
}

double uroven(const std::vector<int16_t>& signal, size_t od, size_t po) {
    double e = 0;
    for (size_t i = od; i < po; ++i) {
        e += static_cast<double>(signal[i]) * signal[i];
    }
    return 10 * std::log10(e / static_cast<double>(po - od) / (32768.0 * 32768.0) + 1e-20);
}

VysledekBehu spustAec(const QStringList& argumenty, std::optional<long> limitSouboru) {
    QProcess p;
    if (limitSouboru) {
        // The modifier runs in the child before the program starts, so the limit does not touch
        // the test process, which still has to write its own files.
        const rlim_t limit = static_cast<rlim_t>(*limitSouboru);
        p.setChildProcessModifier([limit] {
            // Ignored, the signal lets the write fail with EFBIG instead of
            // killing the program, exactly as a write to a full disk fails.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &r);
        });
    }
    p.start(QStringLiteral(KVELO_AEC_PATH), argumenty);
    VysledekBehu v;
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "kvelo-aec did not finish";
        return v;
    }
    // A crash is reported as -1, the same as a run that never finished, so it cannot pass for an
    // ordinary exit code.
    v.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    v.vystup = p.readAllStandardOutput();
    v.chyby = p.readAllStandardError();
    return v;
}

}  // namespace kvelo::aec::test
