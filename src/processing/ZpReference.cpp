/*
 * Builds one WAV of a fixed length from pieces that may begin before the window, leave gaps or
 * overlap. zpReferencniWav picks and sorts the pieces and writes the header; then, piece by piece,
 * zapisTicho fills the gap in front and kopiruj streams the samples. The running count p ties the
 * steps together: it is the output position in samples and never goes back, so the file needs no
 * second pass. A failure once the file is open closes and removes it.
 */
#include "processing/ZpReference.h"

#include "processing/ZpHlasitostMic.h"
#include "processing/Zvuk.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kvelo {

namespace {

constexpr qint64 nejvetsiBlok = 1048576;

// Seconds to samples, halves away from zero.
qint64 vzorku(double sekund) {
    return static_cast<qint64>(std::llround(sekund * Zvuk::frekvenceWav));
}

// Writes `bajtu` zero bytes; the failure's text, or nothing.
std::optional<QString> zapisTicho(QFile& cil, qint64 bajtu) {
    // One zero block serves every round, so memory stays bounded: 2,500,000 bytes go out as
    // 1,048,576 twice and then 402,848. With nothing to write the loop is skipped.
    const QByteArray nuly(static_cast<qsizetype>(std::min(bajtu, nejvetsiBlok)), '\0');
    while (bajtu > 0) {
        const qint64 kus = std::min(bajtu, nejvetsiBlok);
        if (cil.write(nuly.constData(), kus) != kus) {
            return cil.errorString();
        }
        bajtu -= kus;
    }
    return std::nullopt;
}

// Copies the samples [od, po) of the window from one source whose first
// sample lies at index z; advances p by the samples written. The failure's
// text, or nothing.
std::optional<QString> kopiruj(QFile& cil, const QString& url, std::uint64_t data, qint64 z,
                               qint64 od, qint64 po, qint64& p) {
    QFile zdroj(url);
    if (!zdroj.open(QIODevice::ReadOnly)) {
        return zdroj.errorString();
    }
    // Two bytes per sample: with z = -24000 and od = 0 the copy starts 48,000 bytes into the
    // source's sound data.
    if (!zdroj.seek(static_cast<qint64>(data) + (od - z) * 2)) {
        return zdroj.errorString();
    }
    QByteArray blok;
    for (qint64 zbyva = (po - od) * 2; zbyva > 0;) {
        blok.resize(static_cast<qsizetype>(std::min(zbyva, nejvetsiBlok)));
        const qint64 precteno = zdroj.read(blok.data(), blok.size());
        if (precteno < 0) {
            return zdroj.errorString();
        }
        const qint64 sude = precteno & ~qint64{1};
        // The source ended sooner than its header promised. This is no failure: p tells how far
        // the output really got, and the caller fills the rest with silence.
        if (sude == 0) {
            break;
        }
        if (cil.write(blok.constData(), sude) != sude) {
            return cil.errorString();
        }
        p += precteno / 2;
        zbyva -= sude;
    }
    return std::nullopt;
}

}  // namespace

ZpReference zpReferencniWav(double zacatek, double delka, const QList<ZpZdrojReference>& zdroje,
                            const QString& cil) {
    const qint64 n = vzorku(delka);
    // An older reference must go even when the result is Ticho, or it could be taken for this
    // window's.
    QFile::remove(cil);

    QList<ZpZdrojReference> vybrane;
    for (const ZpZdrojReference& z : zdroje) {
        if (z.offset < zacatek + delka && zacatek < z.offset + z.delka) {
            vybrane.append(z);
        }
    }
    // Pieces with equal offsets keep their order in the list, which decides whose samples win.
    std::stable_sort(vybrane.begin(), vybrane.end(),
                     [](const auto& a, const auto& b) { return a.offset < b.offset; });
    if (n <= 0 || vybrane.isEmpty()) {
        return {ZpReference::Ticho{}};
    }

    QFile soubor(cil);
    if (!soubor.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return {ZpReference::Chyba{QStringLiteral("soubor ") + QFileInfo(cil).fileName() +
                                   QStringLiteral(" nejde vytvořit")}};
    }
    const auto selhani = [&](const QString& text) {
        soubor.close();
        QFile::remove(cil);
        return ZpReference{ZpReference::Chyba{text}};
    };

    const QByteArray hlavicka = Zvuk::hlavickaWav(static_cast<quint32>(2 * n));
    if (soubor.write(hlavicka) != hlavicka.size()) {
        return selhani(soubor.errorString());
    }
    qint64 p = 0;
    for (const ZpZdrojReference& z : vybrane) {
        const auto blok = ZpHlasitostMic::blokDat(z.url);
        if (!blok) {
            continue;
        }
        // Negative when the piece began before the window: an offset of 8.5 s in a window from 10
        // s gives -24000.
        const qint64 prvni = vzorku(z.offset - zacatek);
        const qint64 dostupne = std::min(blok->second / 2, vzorku(z.delka));
        // Starting no earlier than p drops the part that an earlier piece has already covered.
        const qint64 od = std::max(prvni, p);
        const qint64 po = std::min(prvni + dostupne, n);
        if (od >= po) {
            continue;
        }
        if (auto chyba = zapisTicho(soubor, (od - p) * 2)) {
            return selhani(*chyba);
        }
        p = od;
        if (auto chyba = kopiruj(soubor, z.url, blok->first, prvni, od, po, p)) {
            return selhani(*chyba);
        }
    }
    // Pieces overlapped the window but none gave a sample, so the file with its bare header is
    // removed.
    if (p < 1) {
        soubor.close();
        QFile::remove(cil);
        return {ZpReference::Ticho{}};
    }
    if (auto chyba = zapisTicho(soubor, (n - p) * 2)) {
        return selhani(*chyba);
    }
    // The last bytes may still sit in the file's buffer; a full disk shows
    // here, and a reference cut short must not pass for a whole one.
    if (!soubor.flush()) {
        return selhani(soubor.errorString());
    }
    soubor.close();
    return {ZpReference::Ok{}};
}

}  // namespace kvelo
