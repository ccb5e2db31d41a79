/*
 * Plays a microphone file through the guard against forgotten recordings, faster than real time,
 * and prints each decision it makes. ticho measures the loudness of every tenth of a second, feeds
 * it to the meter and asks the guard with the time of the audio instead of the clock. When the
 * guard stops the recording, that much of the file is saved as a record and read back from disk.
 */
#include "main/SimulaceScenare.h"

#include "core/Format.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "main/Vypis.h"
#include "recorder/DotazNahravani.h"
#include "recorder/NahravacUroven.h"
#include "recorder/PojistkaZapomenute.h"

#include <cmath>
#include <variant>

namespace kvelo::Simulace {

namespace {

using P = PojistkaZapomenute;

// The line of one decision of the guard; empty for none.
QString radek(const P::Akce& akce, double t) {
    if (const auto* z = std::get_if<P::Zeptat>(&akce)) {
        const DotazNahravani dotaz = DotazNahravani::poradNahravas(z->duvod, Hodiny::tedUtc());
        return Format::casovaZnacka(t) + QStringLiteral(" DOTAZ ") + dotaz.titulek + u' ' +
               dotaz.text;
    }
    if (const auto* z = std::get_if<P::Zastavit>(&akce)) {
        // An empty limit means that the whole recording is processed.
        return Format::casovaZnacka(t) + QStringLiteral(" ZASTAVENI bez odpovědi, obsah končí v ") +
               (z->zpracovatDo ? Format::casovaZnacka(*z->zpracovatDo) : QStringLiteral("(celé)"));
    }
    if (std::holds_alternative<P::ZrusitDotaz>(akce)) {
        return Format::casovaZnacka(t) + QStringLiteral(" zvuk se vrátil, dotaz zrušen");
    }
    if (std::holds_alternative<P::Pripomenout>(akce)) {
        return Format::casovaZnacka(t) +
               QStringLiteral(" bez odpovědi, ale v nahrávce se pořád něco děje: nahrává se dál");
    }
    return {};
}

}  // namespace

int ticho(const QString& mic) {
    const std::optional<Vzorky> zvuk = vzorky(mic);
    if (!zvuk) {
        vypis(QStringLiteral("soubor ") + mic + QStringLiteral(" nejde přečíst"));
        return 1;
    }
    // vzorky gives nothing for a rate of zero or less, so the divisions by `r` are sound.
    const double r = zvuk->frekvence;
    const auto n = static_cast<std::int64_t>(zvuk->vzorky.size());
    vypis(QStringLiteral("mikrofon: ") + Format::casovaZnacka(static_cast<double>(n) / r) +
          QStringLiteral(", ") + QString::number(zvuk->frekvence) + QStringLiteral(" Hz"));

    // The meter runs ahead of the audio, so that it starts settled.
    constexpr double predstih = 1000;
    // Samples in one window: 4800 at 48000 Hz. A rate under 10 would give 0, which the loop's
    // first condition catches before the division by `w`.
    const auto w = static_cast<std::int64_t>(r / 10);
    NahravacUroven mereni;
    P pojistka(0);
    std::optional<double> zastaveno;
    std::optional<double> zpracovatDo;
    // Only full windows count; a shorter remainder at the end of the file is not measured.
    for (std::int64_t k = 1; w > 0 && k * w <= n && !zastaveno; ++k) {
        double soucet = 0;
        for (std::int64_t i = (k - 1) * w; i < k * w; ++i) {
            const double v = zvuk->vzorky[static_cast<std::size_t>(i)];
            soucet += v * v;
        }
        // The time at which the window ends, taken from the sample count, so it stays exact where
        // the rate does not divide by ten: 1102 samples at 11025 Hz end just before 0.1 s.
        const double t = static_cast<double>(k * w) / r;
        mereni.pridej(NahravacUroven::ukazatel(static_cast<float>(std::sqrt(soucet / w))),
                      t + predstih);
        // The meter is read with the same shift it was fed with, while the guard gets the plain
        // time, since its limit for processing is later applied to the recording.
        const P::Akce akce = pojistka.krok(t, mereni.aktualni(t + predstih), 0, true);
        if (const QString text = radek(akce, t); !text.isEmpty()) {
            vypis(text);
        }
        if (const auto* z = std::get_if<P::Zastavit>(&akce)) {
            zastaveno = t;
            zpracovatDo = z->zpracovatDo;
        }
    }
    // Returns before any record is made, so a run that was not stopped leaves none behind.
    if (!zastaveno) {
        logVyprazdni();
        vypis(QStringLiteral("VYSLEDEK nezastaveno: pojistka nahrávku za ") +
              Format::casovaZnacka(static_cast<double>(n) / r) + QStringLiteral(" nezastavila"));
        return 2;
    }

    const double s = *zastaveno;
    // With 0 as `predKoncem` the record ends now, and its length is the moment of the stop.
    const std::optional<Seance> seance = nahravkaMikrofonu(mic, s, 0, zpracovatDo);
    if (!seance) {
        return 1;
    }
    const bool nactena = nactiZpet(*seance);

    logVyprazdni();
    vypis(QStringLiteral("SEANCE ") + seance->id);
    if (!nactena) {
        vypis(QStringLiteral("VYSLEDEK chyba"));
        return 1;
    }
    vypis(QStringLiteral("VYSLEDEK ok: nahráno ") + Format::casovaZnacka(s) +
          QStringLiteral(", přepíše se ") + Format::casovaZnacka(seance->delkaObsahu()));
    return 0;
}

}  // namespace kvelo::Simulace
