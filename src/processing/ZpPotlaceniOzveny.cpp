/*
 * Removes echo from the microphone pieces of a timeline and measures the user's speech level for
 * the mix. For each piece it builds a reference from the computer-sound pieces, lets the cleaner
 * write two files, and compares voice levels before and after to decide whether the timeline
 * switches to the cleaned one. The first file replaces the piece in the timeline, the second is
 * meant for the mix and for the level. Measurements are collected piece by piece and evaluated
 * after the loop, and they read the references, so those are deleted last.
 */
#include "processing/ZpPotlaceniOzveny.h"

#include "core/Hodiny.h"
#include "core/Log.h"
#include "processing/Ozvena.h"
#include "processing/ZpHlasitostMic.h"
#include "processing/ZpMereniHlasu.h"
#include "processing/ZpReference.h"

#include <QFile>

#include <algorithm>
#include <variant>

namespace kvelo {

namespace {

constexpr double nejkratsiKus = 1.0;
// Strong suppression: the cleaned piece is checked for any own voice left.
constexpr double silnyUtlum = 10.0;
constexpr double silnyPodil = 0.8;
constexpr double nejmeneMehoHlasu = 1.0;

// The returned array lives until the end of the full expression, so its constData() can be passed
// straight to asprintf.
QByteArray u8(const QString& text) {
    return text.toUtf8();
}

void logOzveny(const QString& id, const QString& text) {
    log(QStringLiteral("Ozvěna ") + id + QStringLiteral(": ") + text);
}

bool maStopu(const QList<Prevedeny>& osa, Stopa stopa) {
    return std::any_of(osa.begin(), osa.end(),
                       [&](const Prevedeny& p) { return p.seg.stopa == stopa; });
}

// The cleaned piece was used: the log line with the program's numbers and
// the run's own time.
QString textPotlaceni(const QString& id, const QString& soubor, const Ozvena::Statistika& s,
                      double sekund) {
    // The damping while the other side is silent is printed with its sign turned, as a change: a
    // damping of 0.3 dB reads as -0.3 dB. The casts to long long match %lld.
    return QString::asprintf(
        "Ozvěna %s: %s — potlačena (když Ostatní hráli: mikrofon %.1f dBFS, o %.1f dB méně; "
        "jinak změna %.1f dB; zpoždění %.0f → %.0f ms, drift %+.0f ppm, odhadů %lld, "
        "skoků %lld; %.1f s)",
        u8(id).constData(), u8(soubor).constData(), s.mic_db_ref_hraje, s.utlum_db_ref_hraje,
        -s.utlum_db_ref_mlci, s.zp_ms_zacatek, s.zp_ms_konec, s.zp_ppm,
        static_cast<long long>(s.zp_odhadu), static_cast<long long>(s.zp_skoku), sekund);
}

}  // namespace

// Accepted pieces change in place: only wav and zaklad are replaced, while the segment and its
// offset stay, so the order of `osa` holds.
ZpVysledekOzveny zpPotlacOzvenu(QList<Prevedeny>& osa, const QString& id, bool prepsat,
                                const std::function<void(double, const QString&)>& aktualizuj) {
    ZpVysledekOzveny v;
    // This return leaves urovenJa as not measured, unlike the end of the function, which reports a
    // measurement even when it found no speech.
    if (!maStopu(osa, Stopa::system) || !maStopu(osa, Stopa::mic)) {
        return v;
    }
    const std::optional<QString> nastroj = Ozvena::cesta();
    if (nastroj) {
        aktualizuj(0.05, QStringLiteral("Odstraňuji ozvěnu…"));
    } else {
        // The loop still runs without the tool: references are built and the voice is measured,
        // and only the cleaning is left out.
        logOzveny(id,
                  QStringLiteral("kvelo-aec není k dispozici, přepisuji surovou stopu mikrofonu"));
    }

    QList<ZpZdrojReference> zdroje;
    for (const Prevedeny& p : osa) {
        if (p.seg.stopa == Stopa::system) {
            zdroje.append({p.seg.offset, p.delka, p.wav});
        }
    }

    QStringList reference;
    QList<ZpMereniHlasu> mereni;
    for (Prevedeny& kus : osa) {
        // A piece that is too short is passed over entirely: it stays raw and adds neither a
        // measurement nor a window without echo.
        if (kus.seg.stopa != Stopa::mic || kus.delka < nejkratsiKus) {
            continue;
        }
        const QString soubor = kus.seg.soubor;
        const QString ref = kus.zaklad + QStringLiteral("-ref.wav");
        const QString cisty = kus.zaklad + QStringLiteral("-aec.wav");
        const QString cistyMix = kus.zaklad + QStringLiteral("-aec-mix.wav");
        const QPair<double, double> okno{kus.seg.offset, kus.seg.offset + kus.delka};

        const ZpReference vysledekReference =
            zpReferencniWav(kus.seg.offset, kus.delka, zdroje, ref);
        // Without a reference the piece can be neither cleaned nor measured against the other
        // side, so it adds nothing to the level.
        if (const auto* chyba = std::get_if<ZpReference::Chyba>(&vysledekReference.stav)) {
            logOzveny(id, soubor + QStringLiteral(" — referenci nejde připravit (") + chyba->text +
                              QStringLiteral("), nechávám surovou stopu"));
            continue;
        }
        // The reference is silent, so there is no echo to remove. The voice is measured on the raw
        // file without a reference.
        if (std::holds_alternative<ZpReference::Ticho>(vysledekReference.stav)) {
            v.oknaBezOzveny.append(okno);
            mereni.append({kus.wav, std::nullopt, std::nullopt});
            continue;
        }

        reference.append(ref);
        // The entry for a piece that stays raw: the file, its reference, and no separate raw file.
        // The outcomes below replace it where they know better.
        ZpMereniHlasu mereniKusu{kus.wav, ref, std::nullopt};
        if (nastroj) {
            const double zacatek = Hodiny::monotonni();
            const auto blok = ZpHlasitostMic::blokDat(kus.wav);
            // Two bytes per sample: a data block of 64000 bytes is 32000 samples. 0 when no block
            // is found.
            const std::int64_t vzorkuMic = blok ? blok->second / 2 : 0;
            const Ozvena::Vysledek vysledek =
                Ozvena::potlac(kus.wav, ref, cisty, cistyMix, vzorkuMic, nastroj);
            if (const auto* pouzit = std::get_if<Ozvena::Pouzit>(&vysledek)) {
                // The raw file and both cleaned files are measured against the same reference, so
                // that the levels can be compared.
                const auto pred = zpUrovenHlasu({{kus.wav, ref, std::nullopt}});
                const QList<std::optional<ZpUrovenHlasu>> po{
                    zpUrovenHlasu({{cisty, ref, std::nullopt}}),
                    zpUrovenHlasu({{cistyMix, ref, std::nullopt}})};
                if (const auto duvod = zpPoskozenyHlas(pred, po)) {
                    logOzveny(id, soubor + QStringLiteral(" — nechávám surovou stopu (") + *duvod +
                                      QLatin1Char(')'));
                    // Both outputs go, and kus still points to the raw file, as does the
                    // measurement entry prepared above.
                    QFile::remove(cisty);
                    QFile::remove(cistyMix);
                } else {
                    const Ozvena::Statistika& s = pouzit->statistika;
                    log(textPotlaceni(id, soubor, s, Hodiny::monotonni() - zacatek));
                    // The raw path has to be noted here and in surova before kus.wav is
                    // overwritten; afterwards the piece no longer knows it.
                    v.suroveMic.append({kus.seg.offset, kus.wav});
                    const QString surova = kus.wav;
                    kus.wav = cisty;
                    // Later outputs named after zaklad now belong to the cleaned file and do not
                    // mix with those of the raw one. The removal below needs the suffix to be in
                    // place, as it deletes the "-aec.json".
                    kus.zaklad += QStringLiteral("-aec");
                    if (prepsat) {
                        QFile::remove(kus.zaklad + QStringLiteral(".json"));
                    }
                    v.cisteMic.append({cistyMix, kus.seg.offset, kus.zdroje});
                    // The level is taken from the file for the mix, because the gain derived from
                    // it will be applied to that file.
                    mereniKusu = {cistyMix, ref, surova};
                    // Both limits must be reached: 12 dB with a share of 0.85 leads to the check,
                    // 12 dB with 0.6 does not.
                    if (s.utlum_db_ref_hraje >= silnyUtlum && s.podil_utlumenych >= silnyPodil) {
                        const double sekund = zpSekundMehoHlasu(cisty, surova);
                        if (sekund < nejmeneMehoHlasu) {
                            // Keyed by the cleaned WAV, which is now kus.wav. The piece stays in
                            // `osa` and in cisteMic; the set only marks it.
                            v.preskocit.insert(cisty);
                            log(QString::asprintf(
                                "Ozvěna %s: %s — po potlačení ve stopě není můj "
                                "hlas (%.1f s), stopu Já nepřepisuji",
                                u8(id).constData(), u8(soubor).constData(), sekund));
                        }
                    }
                }
            } else {
                const QString& duvod = std::get<Ozvena::Surova>(vysledek).duvod;
                logOzveny(id, soubor + QStringLiteral(" — nechávám surovou stopu (") + duvod +
                                  QLatin1Char(')'));
                // Some reasons for keeping the raw file mean that there was no echo. Such a piece
                // is treated like one with a silent reference.
                if (Ozvena::znamenaBezOzveny(duvod)) {
                    v.oknaBezOzveny.append(okno);
                    mereniKusu = {kus.wav, std::nullopt, std::nullopt};
                }
            }
        }
        mereni.append(mereniKusu);
    }

    // The level for the mix: from the cleaned listening files alone where
    // they give one, else with the raw files that tell the voice over the echo.
    QList<ZpMereniHlasu> bezSurovych = mereni;
    // Works on a copy, as the full entries are still needed if this first attempt finds no level.
    for (ZpMereniHlasu& m : bezSurovych) {
        m.surova.reset();
    }
    auto uroven = zpUrovenHlasu(bezSurovych);
    if (!uroven) {
        uroven = zpUrovenHlasu(mereni);
    }
    // Reported as measured even without a level, so that "no speech found" stays distinct from
    // "not measured".
    v.urovenJa = ZpUrovenJa::zmerena(uroven ? std::optional<double>(uroven->db) : std::nullopt);
    // Only now is the last measurement done; the entries in mereni hold the paths of these files.
    for (const QString& ref : reference) {
        QFile::remove(ref);
    }
    return v;
}

}  // namespace kvelo
