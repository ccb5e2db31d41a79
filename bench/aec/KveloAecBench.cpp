// Runs the kvelo-aec program on generated two-track calls and reports its
// speed as a multiple of real time on one core, and its peak memory. The far
// end is digitally silent between its talk spurts and while the near end has
// the word, as a real loopback track is; one recording also holds two minutes
// of far-end silence. The calls named "rec" are made of real speech (the
// recording in tests/data/whisper, forwards for the far side and backwards
// for the near one) with the far side silent for most of the call, as it is
// while the user presents. The goal is 300× real time on the 10-minute call
// and no input below 40×, with memory that does not grow with the recording
// beyond the audio itself. Each call also reports how much quieter the near
// speaker comes out where both sides speak than where the far side is silent
// (the goal is within 0.5 dB), and by how much the echo is removed where the
// far side speaks alone (at least 30 dB).

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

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

// Speech-like sound: noise tilted towards low frequencies and modulated at
// the syllable rate, in talk spurts of one to three seconds with pauses of
// exact zeros. `mluvi` says for each sample whether this side has the word.
std::vector<float> hovor(size_t delka, unsigned semeno, const std::vector<bool>& mluvi) {
    std::mt19937 nahoda(semeno);
    std::normal_distribution<float> sum(0, 1);
    std::uniform_real_distribution<double> rovnomerne(0, 1);
    std::vector<float> x(delka, 0.0f);
    size_t i = 0;
    float dolni = 0;
    while (i < delka) {
        const auto spurt = static_cast<size_t>((1 + 2 * rovnomerne(nahoda)) * vzorkovani);
        const auto pauza = static_cast<size_t>((0.2 + 0.6 * rovnomerne(nahoda)) * vzorkovani);
        for (size_t j = 0; j < spurt && i < delka; ++j, ++i) {
            dolni = 0.9f * dolni + 0.1f * sum(nahoda);
            const double slabiky =
                0.5 + 0.5 * std::sin(2 * M_PI * 4 * static_cast<double>(j) / vzorkovani);
            x[i] = mluvi[i] ? static_cast<float>(0.3 * slabiky) * dolni : 0.0f;
        }
        i += pauza;
    }
    return x;
}

// The real speech: the samples of the 16 kHz mono WAV file of the tests,
// scaled to ±1 full scale.
const std::vector<float>& nahranaRec() {
    static const std::vector<float> rec = [] {
        std::ifstream f(KVELO_REC_PATH, std::ios::binary);
        const std::vector<char> bajty((std::istreambuf_iterator<char>(f)),
                                      std::istreambuf_iterator<char>());
        // The samples follow the "data" chunk's id and length.
        const std::string znacka = "data";
        const auto data = std::search(bajty.begin(), bajty.end(), znacka.begin(), znacka.end());
        if (data == bajty.end()) {
            std::fprintf(stderr, "%s cannot be read\n", KVELO_REC_PATH);
            std::exit(1);
        }
        const auto od = static_cast<size_t>(data - bajty.begin()) + 8;
        std::vector<float> x((bajty.size() - od) / 2);
        for (size_t i = 0; i < x.size(); ++i) {
            const auto lo = static_cast<unsigned char>(bajty[od + 2 * i]);
            const auto hi = static_cast<unsigned char>(bajty[od + 1 + 2 * i]);
            x[i] = static_cast<float>(static_cast<int16_t>(lo | (hi << 8))) / 32768;
        }
        return x;
    }();
    return rec;
}

// The recorded speech played wherever `mluvi` says this side has the word,
// its samples running on through the turns, exact zeros elsewhere; the near
// side plays it backwards, a voice of the same spectrum that says other
// things.
std::vector<float> nahranyHovor(size_t delka, bool pozpatku, const std::vector<bool>& mluvi) {
    const std::vector<float>& rec = nahranaRec();
    std::vector<float> x(delka, 0.0f);
    size_t j = 0;
    for (size_t i = 0; i < delka; ++i) {
        if (mluvi[i]) {
            const size_t k = j++ % rec.size();
            x[i] = rec[pozpatku ? rec.size() - 1 - k : k];
        }
    }
    return x;
}

// Turns of 3 to 15 seconds; the far end has about 60 % of them, and the
// `ticho` seconds from the 30th second on belong to the near end alone.
std::vector<bool> slovoDaleko(size_t delka, int ticho, double podilDaleko) {
    std::mt19937 nahoda(4);
    std::uniform_real_distribution<double> rovnomerne(0, 1);
    std::vector<bool> mluvi(delka, false);
    size_t i = 0;
    while (i < delka) {
        const auto tah = static_cast<size_t>((3 + 12 * rovnomerne(nahoda)) * vzorkovani);
        const bool daleko = rovnomerne(nahoda) < podilDaleko;
        for (size_t j = 0; j < tah && i < delka; ++j, ++i) {
            mluvi[i] = daleko;
        }
    }
    const size_t od = std::min<size_t>(30 * vzorkovani, delka);
    std::fill(mluvi.begin() + static_cast<long>(od),
              mluvi.begin() + static_cast<long>(std::min(delka, od + size_t(ticho) * vzorkovani)),
              false);
    return mluvi;
}

struct Nahravka {
    std::filesystem::path slozka;
    std::string mic;
    std::string ref;
    std::string out;
    bool ponechat = false;
    // What the microphone heard, apart: the near speaker and the echo.
    std::vector<float> blizko;
    std::vector<float> ozvena;
};

// `rec` takes the recorded speech, with the far side's turns fewer.
Nahravka priprav(int sekund, int ticho, bool rec) {
    Nahravka n;
    // KVELO_AEC_BENCH_SLOZKA keeps the recordings in that folder, for a
    // profiler or for comparing two builds' outputs.
    const char* ponechat = std::getenv("KVELO_AEC_BENCH_SLOZKA");
    n.slozka = std::filesystem::path(ponechat != nullptr ? ponechat
                                                         : std::filesystem::temp_directory_path()) /
               ("kvelo-aec-bench-" + std::to_string(sekund) + "-" + std::to_string(ticho) +
                (rec ? "-rec" : ""));
    n.ponechat = ponechat != nullptr;
    std::filesystem::create_directories(n.slozka);
    n.mic = n.slozka / "mic.wav";
    n.ref = n.slozka / "ref.wav";
    n.out = n.slozka / "out.wav";

    const size_t delka = static_cast<size_t>(sekund) * vzorkovani;
    std::vector<bool> mluvi = slovoDaleko(delka, ticho, rec ? 0.3 : 0.6);
    const std::vector<float> daleko =
        rec ? nahranyHovor(delka, false, mluvi) : hovor(delka, 1, mluvi);
    // The near end mostly answers, with a little double talk.
    for (size_t i = 0; i < delka; ++i) {
        mluvi[i] = !mluvi[i] || (i / (7 * vzorkovani)) % 5 == 0;
    }
    n.blizko = rec ? nahranyHovor(delka, true, mluvi) : hovor(delka, 2, mluvi);
    std::mt19937 nahoda(3);
    std::normal_distribution<float> sum(0, 0.001f);
    std::vector<int16_t> mic(delka);
    std::vector<int16_t> ref(delka);
    // 40 ms away, a few reflections, and 30 ppm of clock drift.
    const std::vector<std::pair<int, float>> odezva = {
        {0, 0.5f}, {37, -0.2f}, {113, 0.1f}, {301, -0.05f}};
    n.ozvena.assign(delka, 0.0f);
    for (size_t i = 0; i < delka; ++i) {
        const double pozice = static_cast<double>(i) * (1 - 30e-6) - 0.04 * vzorkovani;
        float& ozvena = n.ozvena[i];
        for (const auto& [k, a] : odezva) {
            const double p = pozice - k;
            if (p >= 0 && p + 1 < static_cast<double>(delka)) {
                const auto j = static_cast<size_t>(p);
                const auto f = static_cast<float>(p - static_cast<double>(j));
                ozvena += a * ((1 - f) * daleko[j] + f * daleko[j + 1]);
            }
        }
        mic[i] = static_cast<int16_t>(
            std::lround(32767 * std::clamp(ozvena + n.blizko[i] + sum(nahoda), -1.0f, 1.0f)));
        ref[i] = static_cast<int16_t>(std::lround(32767 * std::clamp(daleko[i], -1.0f, 1.0f)));
    }
    zapisWav(n.mic, mic);
    zapisWav(n.ref, ref);
    for (size_t i = 0; i < delka; ++i) {
        mic[i] = static_cast<int16_t>(std::lround(32767 * std::clamp(n.blizko[i], -1.0f, 1.0f)));
    }
    zapisWav(n.slozka / "blizko.wav", mic);
    zapisWav(n.slozka / "ticho.wav", std::vector<int16_t>(delka, 0));
    return n;
}

// The output the program wrote: its plain 44-byte header, then the samples.
std::vector<float> prectiVystup(const std::string& cesta) {
    std::ifstream f(cesta, std::ios::binary);
    const std::vector<char> bajty((std::istreambuf_iterator<char>(f)),
                                  std::istreambuf_iterator<char>());
    std::vector<float> x(bajty.size() < 44 ? 0 : (bajty.size() - 44) / 2);
    for (size_t i = 0; i < x.size(); ++i) {
        const auto lo = static_cast<unsigned char>(bajty[44 + 2 * i]);
        const auto hi = static_cast<unsigned char>(bajty[45 + 2 * i]);
        x[i] = static_cast<float>(static_cast<int16_t>(lo | (hi << 8))) / 32768;
    }
    return x;
}

struct Mereni {
    double sekund = 0;     // wall time
    double sekundCpu = 0;  // user and system time of the program
    long spickaKb = 0;     // peak resident memory
};

// Runs the program once, pinned to one core: the one the benchmark itself
// runs on, not a fixed one that other work on the machine may be using.
Mereni spust(const std::string& mic, const std::string& ref, const std::string& out) {
    const int jadro = std::max(::sched_getcpu(), 0);
    const auto zacatek = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        cpu_set_t jadra;
        CPU_ZERO(&jadra);
        CPU_SET(jadro, &jadra);
        ::sched_setaffinity(0, sizeof jadra, &jadra);
        if (std::freopen("/dev/null", "w", stdout) == nullptr) {
            ::_exit(127);
        }
        ::execl(KVELO_AEC_PATH, "kvelo-aec", "--mic", mic.c_str(), "--ref", ref.c_str(), "--out",
                out.c_str(), static_cast<char*>(nullptr));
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

// What the output made of the two voices in the microphone, over 10 ms
// frames. The near speaker's level is that of the part of the output that
// follows what the program gives for the near speaker alone (the near
// track without echo, as if the far side were silent), so residual echo
// does not add to it. `blizkoPriOzvene` says how much quieter (negative) or
// louder the near speaker comes out where the echo sounds with them than
// where it does not, `utlumOzveny` how far the echo is removed where it
// sounds alone. A frame has the near speaker at −40 dBFS or above; it has
// the echo at −50 dBFS or above, and none below −90 dBFS.
struct Kvalita {
    double blizkoPriOzvene = 0;  // dB
    double utlumOzveny = 0;      // dB
};

Kvalita zmer(const Nahravka& n) {
    const std::string samBlizko = n.slozka / "blizko-vystup.wav";
    spust(n.slozka / "blizko.wav", n.slozka / "ticho.wav", samBlizko);
    const std::vector<float> blizko = prectiVystup(samBlizko);
    const std::vector<float> vystup = prectiVystup(n.out);
    constexpr size_t ramec = vzorkovani / 100;
    const auto soucin = [](const std::vector<float>& a, const std::vector<float>& b, size_t od) {
        double s = 0;
        for (size_t i = od; i < od + ramec; ++i) {
            s += static_cast<double>(a[i]) * b[i];
        }
        return s;
    };
    const auto prah = [](double dbfs) { return ramec * std::pow(10, dbfs / 10); };
    double blizkoSOzvenou = 0;
    double vystupSOzvenou = 0;
    double blizkoSamo = 0;
    double vystupSamo = 0;
    double ozvena = 0;
    double zbytek = 0;
    for (size_t z = 0; z + ramec <= std::min(vystup.size(), blizko.size()); z += ramec) {
        const double b = soucin(blizko, blizko, z);
        const double o = soucin(n.ozvena, n.ozvena, z);
        const double k = soucin(vystup, blizko, z);
        // The energy of the output's part along the near speaker alone.
        const double v = b > 0 ? k * k / b : 0;
        if (b >= prah(-40) && o >= prah(-50)) {
            blizkoSOzvenou += b;
            vystupSOzvenou += v;
        } else if (b >= prah(-40) && o < prah(-90)) {
            blizkoSamo += b;
            vystupSamo += v;
        } else if (b == 0 && o >= prah(-50)) {
            ozvena += o;
            zbytek += soucin(vystup, vystup, z);
        }
    }
    return {10 * std::log10((vystupSOzvenou / blizkoSOzvenou) / (vystupSamo / blizkoSamo)),
            10 * std::log10(ozvena / zbytek)};
}

// Arguments: the length of the call, the seconds of far-end silence in it
// beyond the ordinary turns, and 1 for the recorded speech.
void KveloAec(benchmark::State& stav) {
    const auto sekund = static_cast<int>(stav.range(0));
    const Nahravka n = priprav(sekund, static_cast<int>(stav.range(1)), stav.range(2) != 0);
    Mereni celkem;
    for (auto _ : stav) {
        const Mereni m = spust(n.mic, n.ref, n.out);
        celkem.sekund += m.sekund;
        celkem.sekundCpu += m.sekundCpu;
        celkem.spickaKb = std::max(celkem.spickaKb, m.spickaKb);
        stav.SetIterationTime(m.sekund);
    }
    const Kvalita kvalita = zmer(n);
    if (!n.ponechat) {
        std::filesystem::remove_all(n.slozka);
    }
    const double zvuku = static_cast<double>(sekund) * static_cast<double>(stav.iterations());
    stav.counters["x_real_time"] = zvuku / celkem.sekund;
    // The program runs one thread, so its processor time is its time on one
    // core, and on a busy machine the steadier measure.
    stav.counters["x_real_time_cpu"] = zvuku / celkem.sekundCpu;
    stav.counters["peak_MB"] = static_cast<double>(celkem.spickaKb) / 1024;
    stav.counters["audio_MB"] = 2.0 * 2 * sekund * vzorkovani / (1024 * 1024);
    stav.counters["near_double_talk_dB"] = kvalita.blizkoPriOzvene;
    stav.counters["echo_removed_dB"] = kvalita.utlumOzveny;
}

BENCHMARK(KveloAec)
    ->ArgNames({"s", "ticho", "rec"})
    ->Args({60, 0, 0})
    ->Args({600, 0, 0})
    ->Args({180, 120, 0})
    ->Args({600, 180, 1})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
