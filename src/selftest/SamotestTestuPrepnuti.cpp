/*
 * Cuts pieces out of a known reference noise, writes them as segment files and checks that the
 * seam analysis finds how much sound was lost or doubled between two of them. The path is kusSumu
 * for the samples, zapis for the file, zmer for the analysis and ztrata for the number that is
 * compared. The analysis is told the same nominal start for each second file while the content
 * really starts elsewhere, so the right answer is known beforehand. Zero runs are checked
 * separately, by blanking 60 ms of a signal and asking testBehyNul where they are.
 */
#include "selftest/SamotestTestuPrepnuti.h"

#include "core/Samotest.h"
#include "devicetest/TestovaciSum.h"
#include "recorder/BufferPcm.h"
#include "recorder/NahravacZapis.h"

#include <QDir>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>

namespace kvelo {

namespace {

// The noise is generated, read by kusSumu and announced to the analysis at this one rate; if the
// three differed, each expected offset would be wrong.
constexpr double frekvenceReference = 48000;

// A piece of the reference noise at `frekvence` from `t0` seconds on, at
// half its level, read between the reference's samples by linear
// interpolation.
std::vector<float> kusSumu(const std::vector<float>& ref, double frekvence, std::int64_t snimku,
                           double t0) {
    std::vector<float> kus(static_cast<std::size_t>(snimku));
    for (std::int64_t i = 0; i < snimku; ++i) {
        // The position is counted in reference samples: at 48 kHz each step moves by one, at 24
        // kHz by two. t0 must not be negative, because the floor is turned into an unsigned index.
        const double x = (static_cast<double>(i) / frekvence + t0) * frekvenceReference;
        const auto dolni = static_cast<std::size_t>(std::floor(x));
        // Interpolation needs the sample after this one too. Positions past the end stay at the
        // zero the vector was filled with, so a piece that is too long ends in silence.
        if (dolni + 1 >= ref.size()) {
            continue;
        }
        const double podil = x - std::floor(x);
        kus[static_cast<std::size_t>(i)] =
            static_cast<float>(0.5 * ((1 - podil) * ref[dolni] + podil * ref[dolni + 1]));
    }
    return kus;
}

// What a file that was made but not fully written counts as.
enum class PoNezdaru {
    chybi,     // absent: its measurement gives nothing
    zustava,   // kept as it is: its measurement runs on what was written
};

// Writes mono samples as one buffer through the recorder's segment writer;
// absent when the format, buffer or file can't be made, and when the buffer
// can't be written unless `poNezdaru` keeps the file.
std::optional<QString> zapis(const QDir& slozka, const QString& nazev,
                             const std::vector<float>& vzorky, double frekvence,
                             PoNezdaru poNezdaru = PoNezdaru::chybi) {
    const FormatZvuku format{frekvence, 1, DruhVzorku::float32, false};
    auto buffer = BufferPcm::novy(format, static_cast<std::int64_t>(vzorky.size()));
    if (!buffer) {
        return std::nullopt;
    }
    std::copy(vzorky.begin(), vzorky.end(), buffer->plovouci(0));
    buffer->nastavDelku(static_cast<std::int64_t>(vzorky.size()));
    const QString cesta = slozka.filePath(nazev);
    std::optional<NahravacZapis> zapisovac;
    try {
        // Opening has a try block of its own because its failure gives nothing whatever
        // `poNezdaru` says; the choice applies to writing and closing alone.
        zapisovac.emplace(cesta, format, 0);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    try {
        zapisovac->zapis(*buffer, std::nullopt);
        // Closing inside the try block turns an error in finishing the file into the same outcome
        // as a failed write. If the write throws, this call is skipped and the writer goes away
        // with the function, before the caller can open the path.
        zapisovac->zavri();
    } catch (const std::exception&) {
        if (poNezdaru == PoNezdaru::chybi) {
            return std::nullopt;
        }
    }
    return cesta;
}

// Noise of a 32-bit linear congruential sequence at 1 % of full scale,
// nothing like the reference.
std::vector<float> ciziSum(std::int64_t snimku) {
    std::vector<float> s(static_cast<std::size_t>(snimku));
    // A fixed seed gives the same samples on each run.
    std::uint32_t x = 12345;
    for (float& v : s) {
        // Unsigned overflow wraps, which is the sequence's modulus. State 0 is followed by
        // 1013904223, so two neighbouring samples can't both be zero, and a gap blanked into this
        // noise is its one longer run of exact zeros.
        x = x * 1664525U + 1013904223U;
        // Read as signed and divided by 2^31, the state falls between -1 inclusive and 1 exclusive
        // before it is scaled down.
        v = static_cast<float>(static_cast<double>(static_cast<std::int32_t>(x)) / 2147483648.0 *
                               0.01);
    }
    return s;
}

// Folds no result, not found and too short into an absent number, so a seam check that expects a
// loss fails on any of them.
std::optional<double> ztrata(const std::optional<TestObsahPredelu>& vysledek) {
    if (!vysledek) {
        return std::nullopt;
    }
    if (const auto* z = std::get_if<ObsahZmeren>(&*vysledek)) {
        return z->ztrataMs;
    }
    return std::nullopt;
}

QString textZtraty(std::optional<double> ms) {
    return ms ? QStringLiteral("Optional(") + SamotestHodnota::cislo(*ms) + u')'
              : QStringLiteral("nil");
}

// Keeps apart the outcomes that ztrata folds together, for the foreign-sound check, where the kind
// of result is what matters.
QString textVysledku(const std::optional<TestObsahPredelu>& vysledek) {
    using SamotestHodnota::cislo;
    if (!vysledek) {
        return QStringLiteral("nil");
    }
    QString text;
    if (const auto* z = std::get_if<ObsahZmeren>(&*vysledek)) {
        text = QStringLiteral("zmereno(ztrataMs: ") + cislo(z->ztrataMs) + QStringLiteral(", ") +
               cislo(z->korelacePred) + QStringLiteral(", ") + cislo(z->korelacePo) + u')';
    } else if (const auto* n = std::get_if<ObsahNenalezen>(&*vysledek)) {
        text = QStringLiteral("nenalezeno(") + cislo(n->korelacePred) + QStringLiteral(", ") +
               cislo(n->korelacePo) + u')';
    } else {
        text = QStringLiteral("kratky");
    }
    return QStringLiteral("Optional(") + text + u')';
}

QString textBehu(const std::vector<BehNul>& behy) {
    QStringList casti;
    for (const BehNul& b : behy) {
        casti.append(QStringLiteral("(od: ") + SamotestHodnota::cislo(b.od) +
                     QStringLiteral(", delka: ") + SamotestHodnota::cislo(b.delka) + u')');
    }
    return u'[' + casti.join(QStringLiteral(", ")) + u']';
}

}  // namespace

QStringList samotestTestuPrepnuti() {
    // The lambda turns into an AnalyzaPredelu, which selects the other overload, so both forms run
    // the same checks and this one does not call itself.
    return samotestTestuPrepnuti([](const QString& p, double offsetP, const QString& n,
                                    double offsetN, const std::vector<float>& ref,
                                    const std::vector<double>& energie, double rRef,
                                    double posunReference, double rozsah) {
        return testObsahPredelu(p, offsetP, n, offsetN, ref, energie, rRef, posunReference, rozsah);
    });
}

QStringList samotestTestuPrepnuti(const AnalyzaPredelu& analyza) {
    Kontroly k;
    const QDir slozka(
        QDir::temp().filePath(QStringLiteral("kvelo-samotest-prepnuti-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    slozka.mkpath(QStringLiteral("."));

    // Six seconds cover the pieces cut for the seams, which end at 5.0 s. The energy sums must
    // come from this same vector, since the analysis gets both.
    const std::vector<float> ref = TestovaciSum::vzorky(frekvenceReference, 6);
    const std::vector<double> energie = testEnergie(ref);
    const auto soubor = [&](const QString& nazev, double frekvence, std::int64_t snimku,
                            double t0) {
        return zapis(slozka, nazev, kusSumu(ref, frekvence, snimku, t0), frekvence);
    };
    const auto zmer = [&](const std::optional<QString>& p,
                          const std::optional<QString>& n) -> std::optional<TestObsahPredelu> {
        // A file that could not be made gives no result, which the seam checks count as a failure.
        if (!p || !n) {
            return std::nullopt;
        }
        // The first file starts at 0.5 s of the reference, and a seamless second one would start
        // at 3.0 s. These stay fixed while the content of the second file moves.
        return analyza(*p, 0.5, *n, 3.0, ref, energie, frekvenceReference, 0, 1.0);
    };

    // 120000 samples at 48 kHz last 2.5 s, so this piece ends at 3.0 s, just where b1 begins.
    const std::optional<QString> a = soubor(QStringLiteral("a.caf"), 48000, 120000, 0.5);
    const std::optional<QString> b1 = soubor(QStringLiteral("b1.caf"), 48000, 96000, 3.0);

    const std::optional<double> spojity = ztrata(zmer(a, b1));
    k.over(spojity && std::abs(*spojity) < 2, [&] {
        return QStringLiteral("spojitý předěl má vyjít bez ztráty: ") + textZtraty(spojity);
    });

    // The expected loss is t0 less 3.0 s: 3.12 gives 120 ms missing, 2.92 gives -80 ms, meaning
    // doubled sound. Lengths are set so that each piece ends at 5.0 s, as in 90240 / 48000 = 1.88
    // s from 3.12. Changing t0 means changing the other two with it.
    const struct {
        const char* nazev;
        double frekvence;
        std::int64_t snimku;
        double t0;
        double ocekavanoMs;
        const char* text;
    } predely[] = {
        {"b2.caf", 48000, 90240, 3.12, 120, "chybějících 120 ms nepoznal: "},
        {"b3.caf", 48000, 99840, 2.92, -80, "zdvojených 80 ms nepoznal: "},
        {"b4.caf", 24000, 46560, 3.06, 60, "24 kHz segment se ztrátou 60 ms: "},
    };
    for (const auto& p : predely) {
        const std::optional<double> ms =
            ztrata(zmer(a, soubor(QString::fromUtf8(p.nazev), p.frekvence, p.snimku, p.t0)));
        k.over(ms && std::abs(*ms - p.ocekavanoMs) < 3,
               [&] { return QString::fromUtf8(p.text) + textZtraty(ms); });
    }

    // Foreign sound that could not be written still gets measured: only a
    // file that cannot be made at all leaves this case out.
    if (const std::optional<QString> cizi = zapis(slozka, QStringLiteral("cizi.caf"),
                                                  ciziSum(96000), 48000, PoNezdaru::zustava)) {
        const std::optional<TestObsahPredelu> vysledek = zmer(a, cizi);
        k.over(vysledek && std::holds_alternative<ObsahNenalezen>(*vysledek), [&] {
            return QStringLiteral("cizí zvuk má vyjít jako nenalezený: ") + textVysledku(vysledek);
        });
    }

    std::vector<float> sDirou = kusSumu(ref, 48000, 48000, 1.0);
    for (std::size_t i = 0; i < sDirou.size(); ++i) {
        const double t = static_cast<double>(i) / 48000;
        // The upper end is excluded, so samples 24000 to 26879 are blanked: 2880 of them, exactly
        // 60 ms.
        if (t >= 0.5 && t < 0.56) {
            sDirou[i] = 0;
        }
    }
    if (const std::optional<QString> n = zapis(slozka, QStringLiteral("n.caf"), sDirou, 48000)) {
        const std::vector<BehNul> behy = testBehyNul(*n, 0.02);
        // The count is tested first, which keeps behy[0] from being read in an empty list.
        k.over(behy.size() == 1 && std::abs(behy[0].od - 0.5) < 0.002 &&
                   std::abs(behy[0].delka - 0.06) < 0.002,
               [&] { return QStringLiteral("běh nul 60 ms: ") + textBehu(behy); });
    }

    // A long segment is read in pieces of 4 s: runs later on, and one across
    // the edge of two pieces, must come out at their true time.
    const struct {
        double od;
        const char* text;
    } behyVDlouhem[] = {
        {13.7, "běh nul po 4 s ve 20s segmentu: "},
        {7.98, "běh nul přes hranici čtených kusů: "},
    };
    // With 4 s pieces, 13.7 s lies 1.7 s into the fourth, so a time counted from the piece's own
    // start would show. The run from 7.98 to 8.04 s has 20 ms before the edge and 40 ms after it
    // and must come out as one.
    for (const auto& b : behyVDlouhem) {
        // Made anew in each pass, so the gap of the previous pass is not in it.
        std::vector<float> dlouhy = ciziSum(20 * 48000);
        // Rounded rather than cut off, because 13.7 * 48000 may land just below the whole number
        // 657600 in floating point.
        const auto od = static_cast<std::size_t>(std::llround(b.od * 48000));
        // The multiplication has to come first: 6 / 100 in whole numbers is 0 and would blank
        // nothing.
        std::fill_n(dlouhy.begin() + static_cast<std::ptrdiff_t>(od), 48000 * 6 / 100, 0.0f);
        if (const std::optional<QString> n =
                zapis(slozka, QStringLiteral("n20.caf"), dlouhy, 48000)) {
            const std::vector<BehNul> behy = testBehyNul(*n, 0.02);
            k.over(behy.size() == 1 && std::abs(behy[0].od - b.od) < 0.002 &&
                       std::abs(behy[0].delka - 0.06) < 0.002,
                   [&] { return QString::fromUtf8(b.text) + textBehu(behy); });
        }
    }

    // Removal is not a const operation on QDir, so it runs on a copy. It comes after the last
    // check, as the measurements read the files by path.
    QDir(slozka).removeRecursively();
    return k.selhani();
}

}  // namespace kvelo
