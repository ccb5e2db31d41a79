#include "processing/ZpMereniHlasu.h"

#include "processing/ZpHlasitostMic.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace kvelo {

namespace {

constexpr qint64 bajtuRamce = 640;             // 320 samples, 20 ms
constexpr qint64 nejvetsiBlok = 327680;        // 512 frames
constexpr double hlasityPrumer = 1073.741824;  // 2^30 × 10^-6: -60 dBFS RMS
constexpr int dozvukReference = 25;            // frames the reference counts on after a loud one
constexpr double hranicePotlaceni = 3.0;       // dB the cleaning may take from a voice frame
constexpr double hraniceHlasu = -40.0;         // dBFS a voice frame over the echo exceeds
constexpr double sekundRamce = 0.02;
// A quiet microphone's voice lies below -40 dBFS but well above its own
// noise floor (the level of its quietest tenth of frames): frames this far
// above the floor count as voice too, down to an absolute floor far below
// any speech.
constexpr double nadSumem = 10.0;
constexpr double dnoHlasu = -70.0;
constexpr double podilSumu = 0.1;
// A level at or below -45 dBFS is a voice only when its loudest frames stand
// this far above the floor; steady noise never does.
constexpr int odstupHlasu = 15;
constexpr double nejtissiZretelnyHlas = -45.0;

// One input of the walk, positioned at its first sample.
struct Vstup {
    QFile soubor;
    qint64 zbyva = 0;

    explicit Vstup(const QString& url) : soubor(url) {}

    static std::unique_ptr<Vstup> otevri(const std::optional<QString>& url) {
        if (!url) {
            return nullptr;
        }
        const auto blok = ZpHlasitostMic::blokDat(*url);
        if (!blok) {
            return nullptr;
        }
        auto v = std::make_unique<Vstup>(*url);
        if (!v->soubor.open(QIODevice::ReadOnly) ||
            !v->soubor.seek(static_cast<qint64>(blok->first))) {
            return nullptr;
        }
        v->zbyva = blok->second;
        return v;
    }

    // The next bytes in step with a microphone block of `bajtu` bytes; an
    // empty block once the input is used up or fails.
    QByteArray dalsi(qint64 bajtu) {
        if (zbyva < 1) {
            return {};
        }
        QByteArray blok = soubor.read(std::min(zbyva, bajtu));
        zbyva -= blok.size();
        return blok;
    }
};

double energie(const char* ramec) {
    double e = 0;
    for (qint64 i = 0; i < bajtuRamce; i += 2) {
        const double v = qFromLittleEndian<qint16>(ramec + i);
        e += v * v;
    }
    return e;
}

double urovenRamce(double e) {
    return 10 * std::log10(e / 320 * std::pow(2.0, -30) + 1e-12);
}

}  // namespace

void zpProjdiRamce(const ZpMereniHlasu& mereni,
                   const std::function<void(double, bool, std::optional<double>)>& ramec) {
    const auto mic = Vstup::otevri(mereni.mic);
    if (!mic) {
        return;
    }
    const auto ref = Vstup::otevri(mereni.ref);
    const auto surova = Vstup::otevri(mereni.surova);
    int dozvuk = 0;
    while (mic->zbyva >= bajtuRamce) {
        const QByteArray blok = mic->soubor.read(std::min(mic->zbyva, nejvetsiBlok));
        if (blok.size() < bajtuRamce) {
            break;
        }
        const QByteArray blokRef = ref ? ref->dalsi(blok.size()) : QByteArray();
        const QByteArray blokSurove = surova ? surova->dalsi(blok.size()) : QByteArray();
        for (qint64 i = 0; i < blok.size() / bajtuRamce; ++i) {
            const qint64 od = i * bajtuRamce;
            const double uroven = urovenRamce(energie(blok.constData() + od));
            bool hraje = false;
            if (mereni.ref) {
                if (blokRef.size() >= od + bajtuRamce &&
                    energie(blokRef.constData() + od) / 320 > hlasityPrumer) {
                    dozvuk = dozvukReference;
                    hraje = true;
                } else if (dozvuk >= 1) {
                    --dozvuk;
                    hraje = true;
                }
            }
            std::optional<double> rozdil;
            if (blokSurove.size() >= od + bajtuRamce) {
                rozdil = urovenRamce(energie(blokSurove.constData() + od)) - uroven;
            }
            ramec(uroven, hraje, rozdil);
        }
        mic->zbyva -= blok.size();
    }
}

namespace {

// The index of the counter below which the given share of the frames lies.
template <size_t N>
int kvantil(const std::array<qint64, N>& pocty, double podil) {
    qint64 celkem = 0;
    for (const qint64 p : pocty) {
        celkem += p;
    }
    auto cil = static_cast<qint64>(std::ceil(static_cast<double>(celkem) * podil));
    for (size_t b = 0; b < N; ++b) {
        cil -= pocty[b];
        if (cil <= 0) {
            return static_cast<int>(b);
        }
    }
    return 0;
}

}  // namespace

std::optional<ZpUrovenHlasu> zpUrovenHlasu(const QList<ZpMereniHlasu>& mereni) {
    std::array<qint64, 101> pocty{};
    for (const ZpMereniHlasu& m : mereni) {
        zpProjdiRamce(m, [&](double uroven, bool hraje, std::optional<double> rozdil) {
            if (hraje && !(rozdil && *rozdil < hranicePotlaceni && uroven > hraniceHlasu)) {
                return;
            }
            const int index = std::clamp(static_cast<int>(std::floor(uroven + 100)), 0, 100);
            ++pocty[static_cast<size_t>(index)];
        });
    }
    qint64 celkem = 0;
    for (int b = 30; b <= 100; ++b) {
        celkem += pocty[static_cast<size_t>(b)];
    }
    if (celkem == 0) {
        return std::nullopt;
    }
    // The level the loudest 5 % of frames reach.
    auto cil = static_cast<qint64>(std::ceil(static_cast<double>(celkem) * 0.05));
    int hlasity = 30;
    for (int b = 100; b >= 30; --b) {
        cil -= pocty[static_cast<size_t>(b)];
        if (cil <= 0) {
            hlasity = b;
            break;
        }
    }
    // Breaths and room noise far below the voice do not belong to it.
    const int od = std::max(hlasity - 25, 40);
    double n = 0;
    double vykon = 0;
    for (int b = od; b <= 100; ++b) {
        const auto pocet = static_cast<double>(pocty[static_cast<size_t>(b)]);
        if (pocet > 0) {
            n += pocet;
            vykon += pocet * std::pow(10.0, (b - 99.5) / 10);
        }
    }
    if (n < 250) {
        return std::nullopt;
    }
    const double uroven = 10 * std::log10(vykon / n);
    // A quiet voice is still a voice: only what does not rise above the
    // track's own floor is noise.
    if (uroven <= nejtissiZretelnyHlas && hlasity - kvantil(pocty, podilSumu) < odstupHlasu) {
        return std::nullopt;
    }
    return ZpUrovenHlasu{uroven, n * sekundRamce};
}

std::optional<QString> zpPoskozenyHlas(const std::optional<ZpUrovenHlasu>& pred,
                                       const QList<std::optional<ZpUrovenHlasu>>& po) {
    if (!pred || po.isEmpty()) {
        return std::nullopt;
    }
    for (const auto& vystup : po) {
        if (!vystup) {
            return QString::asprintf("můj hlas po potlačení ozvěny zmizel (před %.1f dBFS)",
                                     pred->db);
        }
        if (vystup->db < pred->db - hranicePotlaceni) {
            return QString::asprintf("můj hlas po potlačení ozvěny zeslábl o %.1f dB",
                                     pred->db - vystup->db);
        }
    }
    return std::nullopt;
}

double zpSekundMehoHlasu(const QString& cisty, const QString& surova) {
    // Counters of whole dB from -120 dBFS up: the raw track's frames, for its
    // noise floor, and the cleaned frames that kept their level.
    constexpr int kosu = 121;
    const auto kos = [](double uroven) {
        return static_cast<size_t>(std::clamp(static_cast<int>(std::floor(uroven + 120)), 0, 120));
    };
    std::array<qint64, kosu> surove{};
    std::array<qint64, kosu> tichePonechane{};
    qint64 ramcu = 0;
    zpProjdiRamce({cisty, std::nullopt, surova},
                  [&](double uroven, bool, std::optional<double> rozdil) {
                      if (!rozdil) {
                          return;
                      }
                      ++surove[kos(uroven + *rozdil)];
                      if (*rozdil >= hranicePotlaceni) {
                          return;
                      }
                      if (uroven > hraniceHlasu) {
                          ++ramcu;
                      } else {
                          ++tichePonechane[kos(uroven)];
                      }
                  });
    const double sum = kvantil(surove, podilSumu) - 120;
    const double prah = std::max(sum + nadSumem, dnoHlasu);
    for (int b = 0; b < kosu; ++b) {
        // Counter b holds the levels from b - 120 up to b - 119 dBFS.
        if (b - 120 >= prah) {
            ramcu += tichePonechane[static_cast<size_t>(b)];
        }
    }
    return static_cast<double>(ramcu) * sekundRamce;
}

}  // namespace kvelo
