/*
 * Holds the audio and record routines that the scenarios share. orizni reads a source block by
 * block and writes it through the recorder's own writer, and nahravkaMikrofonu combines it with
 * novaSeance to make a saved record with one microphone segment. nactiZpet then checks such a
 * record from disk, so it has to be called after the record is saved. Failures come back as an
 * empty value or false, not as exceptions of the audio reader.
 */
#include "main/SimulaceScenare.h"

#include "core/Hodiny.h"
#include "main/Vypis.h"
#include "processing/Zvuk.h"
#include "recorder/BufferPcm.h"
#include "recorder/CafCteni.h"
#include "recorder/NahravacZapis.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

namespace kvelo::Simulace {

namespace {

// The most frames that orizni puts in one buffer; longer blocks are split.
constexpr std::int64_t velikostBufferu = 65'536;

}  // namespace

std::optional<Vzorky> vzorky(const QString& cesta) {
    try {
        Zvuk::Ctecka ctecka(cesta, 0);
        Vzorky v;
        v.frekvence = ctecka.frekvence();
        while (const auto blok = ctecka.dalsi()) {
            // Blocks are gathered in memory, and an error midway discards what was read so far.
            v.vzorky.insert(v.vzorky.end(), blok->begin(), blok->end());
        }
        if (v.frekvence <= 0) {
            return std::nullopt;
        }
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool orizni(const QString& zdroj, const QString& cil, double sekund) {
    try {
        Zvuk::Ctecka ctecka(zdroj, 0);
        const FormatZvuku format{static_cast<double>(ctecka.frekvence()), 1, DruhVzorku::float32,
                                 false};
        NahravacZapis zapis(cil, format, 0);
        // A negative length counts as zero. At 48000 Hz, 2.5 s makes 120000 frames.
        const auto celkem = static_cast<std::int64_t>(std::max(0.0, sekund) * format.frekvence);
        std::int64_t zapsano = 0;
        while (zapsano < celkem) {
            const auto blok = ctecka.dalsi();
            if (!blok) {
                // A source shorter than `sekund` is no failure: the target simply ends with it.
                break;
            }
            for (std::int64_t od = 0;
                 od < static_cast<std::int64_t>(blok->size()) && zapsano < celkem;) {
                // The smallest of the buffer size, the rest of the block and the rest of the
                // request. With a block of 100000 and 70000 frames requested, the first pass
                // writes 65536 and the second 4464.
                const std::int64_t n =
                    std::min({velikostBufferu, static_cast<std::int64_t>(blok->size()) - od,
                              celkem - zapsano});
                auto buffer = BufferPcm::novy(format, n);
                if (!buffer) {
                    return false;
                }
                std::memcpy(buffer->plovouci(0), blok->data() + od,
                            static_cast<std::size_t>(n) * sizeof(float));
                buffer->nastavDelku(n);
                zapis.zapis(*buffer, std::nullopt);
                od += n;
                zapsano += n;
            }
        }
        // Closing inside the try block lets an exception raised here count as a failed write too.
        zapis.zavri();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool nactiZpet(const Seance& seance) {
    const auto nactena = Seance::nacti(seance.id);
    if (!nactena || nactena->stav != StavSeance::ceka) {
        vypis(QStringLiteral("nahrávka ") + seance.id +
              QStringLiteral(" se z disku nenačte jako čekající na zpracování"));
        return false;
    }
    // Goes by the segment list read back from disk, not by the one in memory.
    for (const Segment& segment : nactena->segmenty) {
        const auto soubor = CafCteni::otevri(QDir(seance.slozka()).filePath(segment.soubor));
        if (!soubor || soubor->snimku() == 0) {
            vypis(QStringLiteral("segment ") + segment.soubor + QStringLiteral(" nejde přečíst"));
            return false;
        }
    }
    return true;
}

std::optional<Seance> novaSeance(const std::optional<QString>& aplikace,
                                 const std::optional<QString>& bundleID, const QDateTime& zacatek) {
    try {
        return Seance::nova(QStringLiteral("mac"), aplikace, bundleID, zacatek);
    } catch (const SeanceChyba& e) {
        vypis(QStringLiteral("nahrávka nejde založit: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

std::optional<Seance> nahravkaMikrofonu(const QString& mic, double sekund, double predKoncem,
                                        std::optional<double> zpracovatDo) {
    const auto ms = [](double s) { return std::llround(s * 1000); };
    // The start lies `predKoncem + sekund` before now: 600 s that ended 60 s ago began 660 s ago.
    std::optional<Seance> seance =
        novaSeance(std::nullopt, std::nullopt, Hodiny::tedUtc().addMSecs(-ms(predKoncem + sekund)));
    if (!seance) {
        return std::nullopt;
    }
    const QString soubor = QStringLiteral("mic-001.caf");
    if (!orizni(mic, QDir(seance->slozka()).filePath(soubor), sekund)) {
        vypis(QStringLiteral("segment nejde zapsat"));
        return std::nullopt;
    }
    seance->segmenty = {Segment{Stopa::mic, soubor, 0}};
    seance->konec = seance->zacatek.addMSecs(ms(sekund));
    // For 600 s of recording a limit of 590 is kept, while 599.5 or 2 is ignored and everything is
    // processed.
    if (zpracovatDo && *zpracovatDo >= 3 && *zpracovatDo < seance->delka() - 1) {
        seance->zpracovatDo = zpracovatDo;
    }
    seance->stav = StavSeance::ceka;
    seance->uloz();
    return seance;
}

}  // namespace kvelo::Simulace
