/*
 * Turns the prepared pieces of sound into timed, speaker-tagged segments of text. With the
 * language left to automatic, a first pass over the timeline gathers strong language detections; a
 * second pass then decides each piece's language, with those detections as a fallback, and runs
 * whisper on it. Both passes ask drivejsiVystup first, so a piece with a usable output from an
 * earlier run is not recognised again. The results collect in the run's state as segments and as
 * seconds of speech per language, which the assembly of the transcript reads.
 */
#include "core/Cesty.h"
#include "core/Nastaveni.h"
#include "naming/ZpPojmenuj.h"
#include "pipeline/ZpBeh.h"
#include "transcription/JazykPrepisu.h"
#include "transcription/PrepisWhisperem.h"
#include "transcription/ZpOdstavce.h"
#include "transcription/ZpSlovaPromptu.h"
#include "transcription/ZpSmycky.h"
#include "transcription/ZpWhisperJSON.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kvelo {

namespace {

// A piece shorter than 0.3 s is left out of both passes. One between 0.3 and 1 s is still
// transcribed, but its language is not detected and comes from the fallback.
constexpr double minDelkaKusu = 0.3;
constexpr double minDelkaDetekce = 1.0;

// The raw output stays beside the parsed segments because the language is read from it separately.
struct Vystup {
    QByteArray data;
    std::vector<ZpUsek> useky;
};

double sekundReci(const std::vector<ZpUsek>& useky) {
    double soucet = 0;
    // A segment that ends before it starts adds nothing, so it cannot take away from the speech of
    // the others.
    for (const ZpUsek& u : useky) {
        soucet += std::max(u.konec - u.od, 0.0);
    }
    return soucet;
}

std::optional<QDateTime> datumZmeny(const QString& cesta) {
    const QFileInfo info(cesta);
    if (!info.exists()) {
        return std::nullopt;
    }
    return info.lastModified();
}

// The recogniser's output of an earlier run, when it is newer than every
// segment file the piece was made from.
std::optional<Vystup> drivejsiVystup(const ZpBehStav& beh, const Prevedeny& kus) {
    if (beh.prepsat) {
        return std::nullopt;
    }
    const QString json = kus.zaklad + QStringLiteral(".json");
    const auto datumJson = datumZmeny(json);
    if (!datumJson) {
        return std::nullopt;
    }
    const QDir slozka(beh.seance.slozka());
    std::optional<QDateTime> nejnovejsi;
    for (const QString& zdroj : kus.zdroje) {
        if (const auto d = datumZmeny(slozka.filePath(zdroj));
            d && (!nejnovejsi || *d > *nejnovejsi)) {
            nejnovejsi = d;
        }
    }
    // Equal times do not count as newer: with segment files changed at 10:00:00 and 10:00:05, an
    // output from 10:00:05 is refused and one from 10:00:06 is taken. When no source file is found
    // there is nothing to compare with, and the output is refused too.
    if (!nejnovejsi || !(*datumJson > *nejnovejsi)) {
        return std::nullopt;
    }
    QFile soubor(json);
    if (!soubor.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    Vystup v{soubor.readAll(), {}};
    // With a VAD model the times in the output are read by the table saved beside it. A table that
    // is absent or does not parse selects bezTabulky, not the direct reading used without VAD.
    ZpCasy casy = ZpCasy::primo();
    if (beh.nastroje.vadModel) {
        QFile vad(kus.zaklad + QStringLiteral(".vad.json"));
        std::optional<std::vector<ZpVadUsek>> tabulka;
        if (vad.open(QIODevice::ReadOnly)) {
            tabulka = zpCtiVadTabulku(vad.readAll());
        }
        casy = tabulka ? ZpCasy::podleTabulky(*tabulka) : ZpCasy::bezTabulky();
    }
    auto useky = zpParsujWhisperJSON(v.data, kus.seg.offset, kus.seg.stopa, casy);
    if (!useky) {
        return std::nullopt;
    }
    v.useky = std::move(*useky);
    return v;
}

}  // namespace

void zpRozpoznej(ZpBehStav& beh) {
    Seance& seance = beh.seance;
    Nastaveni& nastaveni = Nastaveni::shared();
    beh.projekty = zpSeznamProjektu();
    const QStringList slova = zpSlovaPromptu(nastaveni.cti(PolozkyNastaveni::slovnik), beh.projekty,
                                             seance.vynutitProjekt, seance.nazevSchuzky,
                                             nastaveni.cti(PolozkyNastaveni::slovnikPodleProjektu));
    const bool vad = beh.nastroje.vadModel.has_value();
    if (!vad) {
        zpLogBehu(seance.id, QStringLiteral("VAD model chybí (") + Cesty::vadModel() +
                                 QStringLiteral("), přepisuji bez VAD"));
    }
    const QStringList jazykySystemu = systemoveJazyky();
    const JazykPrepisu volba = nastavenyJazykPrepisu();
    const bool automaticky = volba == JazykPrepisu::automaticky;

    std::vector<JazykLogika::SilnaDetekce<Stopa>> silna;
    // This pass must finish before any piece is transcribed: the fallback for an early piece may
    // rest on a detection made in a later one.
    if (automaticky) {
        beh.fronta.aktualizuj(seance, 0.05, QStringLiteral("Rozpoznávám jazyk…"));
        for (const Prevedeny& kus : beh.osa) {
            if (kus.delka < minDelkaKusu || beh.preskocit.contains(kus.wav)) {
                continue;
            }
            if (const auto drivejsi = drivejsiVystup(beh, kus)) {
                const auto kod = zpJazykZWhisperJSON(drivejsi->data);
                const double reci = sekundReci(drivejsi->useky);
                // An earlier output gives the language for free, but it backs up other pieces only
                // with at least minReciCizi seconds of speech. Either way the piece needs no new
                // detection.
                if (kod && reci >= JazykLogika::minReciCizi) {
                    silna.push_back({kus.seg.stopa, *kod, reci});
                }
                continue;
            }
            if (kus.delka < minDelkaDetekce) {
                continue;
            }
            if (const auto zjisteno = zpZjistiJazyk(beh.nastroje, kus.wav, vad)) {
                // A weak detection is kept for its own piece, where rozhodni may still overrule
                // it; only a strong one may speak for other pieces. When the detection gives no
                // speech length, the whole piece counts.
                beh.detekce.insert(kus.wav, *zjisteno);
                if (JazykLogika::silne(*zjisteno, kus.delka, jazykySystemu)) {
                    silna.push_back(
                        {kus.seg.stopa, zjisteno->kod, zjisteno->reci.value_or(kus.delka)});
                }
            }
        }
    }

    double celkem = 0;
    for (const Prevedeny& kus : beh.osa) {
        celkem += kus.delka;
    }
    // The floor keeps the divisions below defined when the pieces have no length at all.
    celkem = std::max(celkem, 0.1);
    double hotovo = 0;
    // The progress callback holds the queue weakly and the id by value, so it neither keeps the
    // queue alive nor reaches into the recording.
    const std::weak_ptr<Zpracovani> slaba = beh.fronta.weak_from_this();
    for (const Prevedeny& kus : beh.osa) {
        const QString krok = kus.seg.stopa == Stopa::mono
                                 ? QStringLiteral("Přepisuji nahrávku…")
                                 : QStringLiteral("Přepisuji stopu ") + zpMluvci(kus.seg.stopa) +
                                       QStringLiteral("…");
        // Recognition fills the bar from 0.05 to 0.85 in proportion to length. With pieces of 60
        // and 180 s, the second starts at 0.05 + 0.8 * 60 / 240 = 0.25 and has a share of 0.6, so
        // it ends at 0.85.
        const double start = 0.05 + 0.8 * hotovo / celkem;
        beh.fronta.aktualizuj(seance, start, krok);
        // Counted before the skips below, so that pieces left out or reused move the bar on as
        // well.
        hotovo += kus.delka;
        if (kus.delka < minDelkaKusu || beh.preskocit.contains(kus.wav)) {
            continue;
        }
        const QString& soubor = kus.seg.soubor;
        if (const auto drivejsi = drivejsiVystup(beh, kus)) {
            zpLogBehu(seance.id, soubor + QStringLiteral(" — použit dřívější výstup whisperu"));
            beh.useky.insert(beh.useky.end(), drivejsi->useky.begin(), drivejsi->useky.end());
            if (const auto kod = zpJazykZWhisperJSON(drivejsi->data);
                kod && !drivejsi->useky.empty()) {
                beh.jazykSekundy.push_back({*kod, sekundReci(drivejsi->useky)});
            }
            continue;
        }
        // Empty when the language is set by the user, when the piece was too short, or when
        // detection gave nothing; rozhodni then works without it.
        const auto zjisteno = beh.detekce.contains(kus.wav)
                                  ? std::optional<ZjistenyJazyk>(beh.detekce.value(kus.wav))
                                  : std::nullopt;
        const auto rozhodnuti = JazykLogika::rozhodni(
            volba, zjisteno, kus.delka, JazykLogika::zaloha(kus.seg.stopa, silna), jazykySystemu);
        const QString prompt =
            rozhodnuti.sPromptem ? JazykLogika::prompt(rozhodnuti.kod, slova) : QString();
        if (automaticky) {
            QString radek = soubor + QStringLiteral(" — jazyk ") + rozhodnuti.kod;
            if (zjisteno) {
                radek += QString::asprintf(
                    " (rozpoznáno %s, jistota %.2f, řeči %.0f s%s)",
                    zjisteno->kod.toUtf8().constData(), zjisteno->jistota,
                    zjisteno->reci.value_or(kus.delka),
                    rozhodnuti.kod == zjisteno->kod
                        ? ""
                        : ", nevěřím, beru jazyk z jiné části nahrávky nebo systému");
            } else {
                radek += QStringLiteral(" (nerozpoznáno)");
            }
            zpLogBehu(seance.id, radek);
        }
        const double podil = 0.8 * kus.delka / celkem;
        const QString id = seance.id;
        auto vysledek =
            prepisWhisperem(beh.nastroje, kus.wav, kus.zaklad, kus.seg, rozhodnuti.kod, prompt, vad,
                            kus.delka, std::nullopt, [slaba, id, start, podil](double p) {
                                if (const auto fronta = slaba.lock()) {
                                    fronta->nastavPostup(id, start + p * podil);
                                }
                            });
        // A looping result gets one more try with -mc 0, under its own base name and without a
        // progress callback, so the bar does not run back. The retry must have strictly fewer
        // loops to win: after 3 loops, a retry with 3 is dropped and one with 2 replaces the
        // first.
        const QStringList smycky = zpPopisSmycek(vysledek);
        if (!smycky.isEmpty()) {
            const auto n = smycky.size();
            zpLogBehu(seance.id, soubor + QStringLiteral(" — whisper se zacyklil (%1×: ").arg(n) +
                                     smycky.join(QStringLiteral(" | ")) +
                                     QStringLiteral("), opakuji s -mc 0"));
            try {
                auto znovu =
                    prepisWhisperem(beh.nastroje, kus.wav, kus.zaklad + QStringLiteral("-mc0"),
                                    kus.seg, rozhodnuti.kod, prompt, vad, kus.delka, 0, {});
                const auto m = zpPopisSmycek(znovu).size();
                if (m >= n) {
                    zpLogBehu(seance.id, soubor + QStringLiteral(" — -mc 0 nepomohl (smyček %1), "
                                                                 "nechávám původní")
                                                      .arg(m));
                } else {
                    zpLogBehu(
                        seance.id,
                        soubor + QStringLiteral(" — použit přepis s -mc 0 (smyček %1)").arg(m));
                    vysledek = std::move(znovu);
                }
            } catch (const std::exception&) {
                // The first result stands.
            }
        }
        // The floor of 0.1 s lets a language count even when the segments found in it have no
        // measurable length. A piece without segments adds no language.
        if (!vysledek.empty()) {
            beh.jazykSekundy.push_back({rozhodnuti.kod, std::max(sekundReci(vysledek), 0.1)});
        }
        // Segments are added piece by piece, so those of tracks that overlap in time are not
        // interleaved here.
        beh.useky.insert(beh.useky.end(), vysledek.begin(), vysledek.end());
    }
}

}  // namespace kvelo
