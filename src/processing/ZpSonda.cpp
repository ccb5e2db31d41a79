/*
 * Answers two questions about a media file by running ffprobe through zpSpust and reading its
 * output, or by asking Zvuk when ffprobe is not found. An empty optional means that no answer was
 * obtained.
 */
#include "processing/ZpSonda.h"

#include "processing/ZpSpust.h"
#include "processing/Zvuk.h"

#include <cmath>

namespace kvelo {

namespace {

constexpr double limitSondy = 60;

}  // namespace

std::optional<double> zpDelkaSouboru(const QString& cesta) {
    const auto ffprobe = Zvuk::ffprobe();
    if (!ffprobe) {
        return Zvuk::delka(cesta);
    }
    const ZpVystup v = zpSpust(*ffprobe,
                               {"-v", "error", "-show_entries", "format=duration", "-of",
                                "default=noprint_wrappers=1:nokey=1", zpProFfmpeg(cesta)},
                               std::nullopt, limitSondy);
    // Covers a failed start (-1) and a time-out (-2) as well as ffprobe's own errors.
    if (v.kod != 0) {
        return std::nullopt;
    }
    bool cislo = false;
    const double sekund = v.vystup.trimmed().toDouble(&cislo);
    // Text such as "N/A" fails the conversion, while "inf" converts and is stopped by the finite
    // check.
    if (cislo && std::isfinite(sekund) && sekund > 0) {
        return sekund;
    }
    return std::nullopt;
}

std::optional<bool> zpMaZvukovouStopu(const QString& cesta) {
    const auto ffprobe = Zvuk::ffprobe();
    if (!ffprobe) {
        return Zvuk::maZvukovouStopu(cesta);
    }
    const ZpVystup v = zpSpust(*ffprobe,
                               {"-v", "error", "-select_streams", "a", "-show_entries",
                                "stream=codec_type", "-of", "csv=p=0", zpProFfmpeg(cesta)},
                               std::nullopt, limitSondy);
    if (v.kod != 0) {
        return std::nullopt;
    }
    // A readable file without sound gives empty output and thus false.
    return v.vystup.contains(QStringLiteral("audio"));
}

}  // namespace kvelo
