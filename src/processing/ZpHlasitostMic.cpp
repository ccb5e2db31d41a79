/*
 * Finds the sample data inside WAV files and measures how loud a microphone was in a stretch of
 * the timeline. The constructor runs each piece through blokDat and keeps only its position and
 * length, not its audio. uroven then picks one piece, reopens its file and reads just the samples
 * it needs, so the files must stay in place, unchanged, while the object is in use.
 */
#include "processing/ZpHlasitostMic.h"

#include "processing/Zvuk.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <sys/stat.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace kvelo {

namespace {

constexpr qint64 hlavaCteni = 8192;
constexpr int ramec = 320;
constexpr double nejdelsiOkno = 60;

// Neither reader checks bounds: the caller must know that the bytes from i on are in the buffer.
quint32 u32(const QByteArray& b, qsizetype i) {
    return qFromLittleEndian<quint32>(b.constData() + i);
}

quint16 u16(const QByteArray& b, qsizetype i) {
    return qFromLittleEndian<quint16>(b.constData() + i);
}

}  // namespace

std::optional<std::int64_t> zpVelikost(const QString& cesta) {
    struct stat info {};
    // lstat does not follow a symbolic link, so a link reports its own size.
    if (::lstat(QFile::encodeName(cesta).constData(), &info) != 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(info.st_size);
}

std::optional<QPair<std::uint64_t, qint64>> ZpHlasitostMic::blokDat(const QString& cesta) {
    QFile soubor(cesta);
    if (!soubor.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray b = soubor.read(hlavaCteni);
    const qsizetype n = b.size();
    if (n < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") {
        return std::nullopt;
    }
    const std::int64_t velikost = zpVelikost(cesta).value_or(0);
    // The first chunk header takes bytes 12 to 19, and the loop reads it without a further check.
    if (n < 20) {
        return std::nullopt;
    }
    bool formatSedi = false;
    qint64 s = 12;
    // Every chunk header read here lies within the bytes read: the walk
    // stops as soon as the next one would not.
    for (;;) {
        const QByteArray id = b.mid(s, 4);
        const quint32 delka = u32(b, s + 4);
        if (id == "fmt ") {
            // 8 bytes of chunk header plus the 16 bytes of format fields read below.
            if (n < s + 24) {
                return std::nullopt;
            }
            const quint16 tag = u16(b, s + 8);
            formatSedi = (tag == 1 || tag == 0xFFFE) && u16(b, s + 10) == 1 &&
                         u32(b, s + 12) == 16000 && u16(b, s + 22) == 16;
        } else if (id == "data") {
            // Also reached when the data chunk comes before any format chunk.
            if (!formatSedi) {
                return std::nullopt;
            }
            const qint64 zacatek = s + 8;
            qint64 bajtu = 0;
            if (delka != 0 && delka != 0xFFFFFFFFu && zacatek + delka <= velikost) {
                bajtu = delka;
            } else {
                bajtu = std::max<qint64>(0, velikost - zacatek);
            }
            return QPair<std::uint64_t, qint64>(static_cast<std::uint64_t>(zacatek), bajtu);
        }
        // Chunks are padded to an even length: a 16-byte chunk at 12 leads to 36, a 5-byte one to
        // 26. The 64-bit sum keeps a huge length from wrapping.
        s += 8 + static_cast<qint64>(delka) + (delka % 2);
        if (n < s + 8) {
            return std::nullopt;
        }
    }
}

ZpHlasitostMic::ZpHlasitostMic(const QList<QPair<double, QString>>& kusy) {
    for (const auto& [offset, url] : kusy) {
        if (const auto blok = blokDat(url)) {
            soubory_.append(Soubor{offset, blok->first, blok->second / 2, url});
        }
    }
}

std::optional<double> ZpHlasitostMic::uroven(double od, double konec) const {
    const Soubor* vybrany = nullptr;
    double nejvic = 0;
    for (const Soubor& s : soubory_) {
        const double prekryv =
            std::min(s.offset + static_cast<double>(s.vzorku) / Zvuk::frekvenceWav, konec) -
            std::max(od, s.offset);
        // Pieces outside the window give a negative overlap and never win; on a tie the earlier
        // one in the list stays.
        if (prekryv > nejvic) {
            nejvic = prekryv;
            vybrany = &s;
        }
    }
    if (!vybrany) {
        return std::nullopt;
    }
    const qint64 prvni = std::max<qint64>(
        0, static_cast<qint64>(std::floor((od - vybrany->offset) * Zvuk::frekvenceWav)));
    // The 60 s count from the window's start, not the piece's, so a piece starting later than that
    // yields nothing.
    const qint64 posledni = std::min<qint64>(
        vybrany->vzorku,
        static_cast<qint64>(std::ceil((std::min(od + nejdelsiOkno, konec) - vybrany->offset) *
                                      Zvuk::frekvenceWav)));
    if (posledni - prvni < ramec) {
        return std::nullopt;
    }
    QFile soubor(vybrany->url);
    if (!soubor.open(QIODevice::ReadOnly) ||
        !soubor.seek(static_cast<qint64>(vybrany->data) + 2 * prvni)) {
        return std::nullopt;
    }
    const QByteArray data = soubor.read(2 * (posledni - prvni));
    if (data.size() < 2 * ramec) {
        return std::nullopt;
    }
    // An incomplete last frame is dropped.
    const qsizetype ramcu = data.size() / (2 * ramec);
    std::vector<double> rms;
    rms.reserve(static_cast<size_t>(ramcu));
    for (qsizetype r = 0; r < ramcu; ++r) {
        double soucet = 0;
        for (int i = 0; i < ramec; ++i) {
            const double v = qFromLittleEndian<qint16>(data.constData() + 2 * (r * ramec + i));
            soucet += v * v;
        }
        rms.push_back(std::sqrt(soucet / ramec));
    }
    std::sort(rms.begin(), rms.end());
    // With 10 frames this is index 8, the ninth quietest.
    const size_t index = std::min(
        rms.size() - 1, static_cast<size_t>(std::floor(static_cast<double>(rms.size()) * 0.8)));
    // The floor of 1.0 keeps digital silence from reaching log10(0); it comes out near -90.3 dBFS.
    return 20 * std::log10(std::max(rms[index], 1.0) / 32768);
}

}  // namespace kvelo
