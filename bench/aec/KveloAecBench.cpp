// Runs the kvelo-aec program on generated two-track recordings of 1 and 10
// minutes, pinned to one core, and reports its speed as a multiple of real
// time and its peak memory. The goal is at least 300× real time, with memory
// that does not grow with the recording beyond the audio itself.

#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int vzorkovani = 16000;

void zapisWav(const std::string& cesta, const std::vector<int16_t>& vzorky) {
    auto le32 = [](uint32_t v, unsigned char* p) {
        for (int i = 0; i < 4; ++i) {
            p[i] = static_cast<unsigned char>(v >> (8 * i));
        }
    };
    unsigned char h[44] = {'R', 'I', 'F', 'F', 0,  0, 0,   0,   'W', 'A', 'V', 'E', 'f', 'm', 't',
                           ' ', 16,  0,   0,   0,  1, 0,   1,   0,   0,   0,   0,   0,   0,   0,
                           0,   0,   2,   0,   16, 0, 'd', 'a', 't', 'a', 0,   0,   0,   0};
    const auto bajtu = static_cast<uint32_t>(vzorky.size() * 2);
    le32(36 + bajtu, h + 4);
    le32(vzorkovani, h + 24);
    le32(2 * vzorkovani, h + 28);
    le32(bajtu, h + 40);
    std::FILE* f = std::fopen(cesta.c_str(), "wb");
    if (f == nullptr || std::fwrite(h, 1, sizeof h, f) != sizeof h ||
        std::fwrite(vzorky.data(), 2, vzorky.size(), f) != vzorky.size() || std::fclose(f) != 0) {
        std::perror(cesta.c_str());
        std::exit(1);
    }
}

// Speech-like sound: talk spurts of one to three seconds with pauses, noise
// tilted towards low frequencies and modulated at the syllable rate.
std::vector<float> hovor(size_t delka, unsigned semeno, double podilMluveni) {
    std::mt19937 nahoda(semeno);
    std::normal_distribution<float> sum(0, 1);
    std::uniform_real_distribution<double> rovnomerne(0, 1);
    std::vector<float> x(delka, 0.0f);
    size_t i = 0;
    float dolni = 0;
    while (i < delka) {
        const auto spurt = static_cast<size_t>((1 + 2 * rovnomerne(nahoda)) * vzorkovani);
        const bool mluvi = rovnomerne(nahoda) < podilMluveni;
        for (size_t j = 0; j < spurt && i < delka; ++j, ++i) {
            dolni = 0.9f * dolni + 0.1f * sum(nahoda);
            const double slabiky =
                0.5 + 0.5 * std::sin(2 * M_PI * 4 * static_cast<double>(j) / vzorkovani);
            x[i] = mluvi ? static_cast<float>(0.3 * slabiky) * dolni : 0.0f;
        }
    }
    return x;
}

struct Nahravka {
    std::filesystem::path slozka;
    std::string mic;
    std::string ref;
    std::string out;
};

Nahravka priprav(int sekund) {
    Nahravka n;
    n.slozka = std::filesystem::temp_directory_path() /
               ("kvelo-aec-bench-" + std::to_string(::getpid()) + "-" + std::to_string(sekund));
    std::filesystem::create_directories(n.slozka);
    n.mic = n.slozka / "mic.wav";
    n.ref = n.slozka / "ref.wav";
    n.out = n.slozka / "out.wav";

    const size_t delka = static_cast<size_t>(sekund) * vzorkovani;
    const std::vector<float> daleko = hovor(delka, 1, 0.6);
    const std::vector<float> blizko = hovor(delka, 2, 0.3);
    std::mt19937 nahoda(3);
    std::normal_distribution<float> sum(0, 0.001f);
    std::vector<int16_t> mic(delka);
    std::vector<int16_t> ref(delka);
    // 40 ms away, a few reflections, and 30 ppm of clock drift.
    const std::vector<std::pair<int, float>> odezva = {
        {0, 0.5f}, {37, -0.2f}, {113, 0.1f}, {301, -0.05f}};
    for (size_t i = 0; i < delka; ++i) {
        const double pozice = static_cast<double>(i) * (1 - 30e-6) - 0.04 * vzorkovani;
        float ozvena = 0;
        for (const auto& [k, a] : odezva) {
            const double p = pozice - k;
            if (p >= 0 && p + 1 < static_cast<double>(delka)) {
                const auto j = static_cast<size_t>(p);
                const auto f = static_cast<float>(p - static_cast<double>(j));
                ozvena += a * ((1 - f) * daleko[j] + f * daleko[j + 1]);
            }
        }
        mic[i] = static_cast<int16_t>(
            std::lround(32767 * std::clamp(ozvena + blizko[i] + sum(nahoda), -1.0f, 1.0f)));
        ref[i] = static_cast<int16_t>(std::lround(32767 * std::clamp(daleko[i], -1.0f, 1.0f)));
    }
    zapisWav(n.mic, mic);
    zapisWav(n.ref, ref);
    return n;
}

struct Mereni {
    double sekund = 0;     // wall time
    double sekundCpu = 0;  // user and system time of the program
    long spickaKb = 0;     // peak resident memory
};

// Runs the program once, pinned to one core.
Mereni spust(const Nahravka& n) {
    const auto zacatek = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        cpu_set_t jadra;
        CPU_ZERO(&jadra);
        CPU_SET(0, &jadra);
        ::sched_setaffinity(0, sizeof jadra, &jadra);
        if (std::freopen("/dev/null", "w", stdout) == nullptr) {
            ::_exit(127);
        }
        ::execl(KVELO_AEC_PATH, "kvelo-aec", "--mic", n.mic.c_str(), "--ref", n.ref.c_str(),
                "--out", n.out.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int stav = 0;
    rusage vyuziti{};
    ::wait4(pid, &stav, 0, &vyuziti);
    const double sekund =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - zacatek).count();
    if (!WIFEXITED(stav) || WEXITSTATUS(stav) != 0) {
        std::fprintf(stderr, "kvelo-aec failed\n");
        std::exit(1);
    }
    auto naSekundy = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {sekund, naSekundy(vyuziti.ru_utime) + naSekundy(vyuziti.ru_stime), vyuziti.ru_maxrss};
}

void KveloAec(benchmark::State& stav) {
    const auto sekund = static_cast<int>(stav.range(0));
    const Nahravka n = priprav(sekund);
    Mereni celkem;
    for (auto _ : stav) {
        const Mereni m = spust(n);
        celkem.sekund += m.sekund;
        celkem.sekundCpu += m.sekundCpu;
        celkem.spickaKb = std::max(celkem.spickaKb, m.spickaKb);
        stav.SetIterationTime(m.sekund);
    }
    std::filesystem::remove_all(n.slozka);
    const double zvuku = static_cast<double>(sekund) * static_cast<double>(stav.iterations());
    stav.counters["x_real_time"] = zvuku / celkem.sekund;
    // On a busy machine the processor time is the steadier measure.
    stav.counters["x_real_time_cpu"] = zvuku / celkem.sekundCpu;
    stav.counters["peak_MB"] = static_cast<double>(celkem.spickaKb) / 1024;
    stav.counters["audio_MB"] = 2.0 * 2 * sekund * vzorkovani / (1024 * 1024);
}

BENCHMARK(KveloAec)->Arg(60)->Arg(600)->Iterations(2)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
