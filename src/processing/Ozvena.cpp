/*
 * Runs the external echo canceller and decides whether its output may replace the raw microphone
 * track. cesta picks the executable from kandidati; potlac clears old outputs, runs the program
 * under a time limit, parses its statistics line with zJson and hands the numbers and output
 * lengths to posud. Each refusal ends as a Surova with its reason, and once the program may have
 * written something, odmitni deletes the outputs first. Nothing is kept between calls except the
 * files on disk.
 */
#include "processing/Ozvena.h"

#include "core/Cesty.h"
#include "core/Identita.h"
#include "core/JsonCteni.h"
#include "processing/ZpHlasitostMic.h"
#include "processing/ZpSpust.h"
#include "processing/Zvuk.h"

#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kvelo::Ozvena {

namespace {

// One reader a field type, so the parser below lists only the keys.
void cti(const QJsonObject& o, const char* klic, double& cil) {
    cil = Json::cislo(o, QLatin1String(klic));
}

void cti(const QJsonObject& o, const char* klic, std::int64_t& cil) {
    cil = Json::celeCislo(o, QLatin1String(klic));
}

void cti(const QJsonObject& o, const char* klic, QString& cil) {
    cil = Json::text(o, QLatin1String(klic));
}

// The lines of the program's standard output, without the empty ones.
QStringList radky(const QString& text) {
    // Splitting at either character turns a "\r\n" ending into an extra empty piece, which
    // SkipEmptyParts drops.
    static const QRegularExpression konec(QStringLiteral("[\r\n]"));
    return text.split(konec, Qt::SkipEmptyParts);
}

Vysledek odmitni(const QString& cil, const std::optional<QString>& cilMix, const QString& duvod) {
    QFile::remove(cil);
    if (cilMix) {
        QFile::remove(*cilMix);
    }
    return Surova{duvod};
}

}  // namespace

std::optional<Statistika> Statistika::zJson(const QByteArray& radek) {
    Statistika s;
    // One ChybaCteni from any key abandons the whole object, so a half-filled Statistika never
    // gets out.
    try {
        const QJsonObject o = Json::objekt(radek);
        cti(o, "verze", s.verze);
        cti(o, "vzorku", s.vzorku);
        cti(o, "sekund", s.sekund);
        cti(o, "ref_aktivni_s", s.ref_aktivni_s);
        cti(o, "ref_mlci_s", s.ref_mlci_s);
        cti(o, "mic_db_ref_hraje", s.mic_db_ref_hraje);
        cti(o, "utlum_db_ref_hraje", s.utlum_db_ref_hraje);
        cti(o, "mic_db_ref_mlci", s.mic_db_ref_mlci);
        cti(o, "utlum_db_ref_mlci", s.utlum_db_ref_mlci);
        cti(o, "podil_utlumenych", s.podil_utlumenych);
        cti(o, "okno_utlum_db", s.okno_utlum_db);
        cti(o, "okno_podil", s.okno_podil);
        cti(o, "hlas_db", s.hlas_db);
        cti(o, "ozvena_db", s.ozvena_db);
        cti(o, "zp_odhadu", s.zp_odhadu);
        cti(o, "zp_skoku", s.zp_skoku);
        cti(o, "zp_ms_zacatek", s.zp_ms_zacatek);
        cti(o, "zp_ms_konec", s.zp_ms_konec);
        cti(o, "zp_ppm", s.zp_ppm);
        cti(o, "orezano", s.orezano);
    } catch (const Json::ChybaCteni&) {
        return std::nullopt;
    }
    return s;
}

QStringList kandidati(const QString& balicek, const QProcessEnvironment& prostredi, bool vyvoj) {
    QStringList seznam{balicek + QStringLiteral("/kvelo-aec")};
    const QString zadany = prostredi.value(QStringLiteral("KVELO_AEC"));
    // An empty KVELO_AEC counts as unset. It is appended last, so an executable program in the
    // folder wins over it.
    if (vyvoj && !zadany.isEmpty()) {
        seznam.append(zadany);
    }
    return seznam;
}

std::optional<QString> cesta(const std::optional<QString>& balicek,
                             const std::optional<QProcessEnvironment>& prostredi,
                             std::optional<bool> vyvoj) {
    const QProcessEnvironment env = prostredi.value_or(QProcessEnvironment::systemEnvironment());
    // Tested before the candidates, so any non-empty value switches the canceller off even when
    // the program is present.
    if (!env.value(QStringLiteral("KVELO_BEZ_AEC")).isEmpty()) {
        return std::nullopt;
    }
    const QStringList seznam = kandidati(balicek.value_or(Cesty::slozkaProgramu()), env,
                                         vyvoj.value_or(!Identita::jeOstra()));
    for (const QString& kandidat : seznam) {
        if (Cesty::jeSpustitelny(kandidat)) {
            return kandidat;
        }
    }
    return std::nullopt;
}

double limit(double delka) {
    // The quarter takes over above 240 s: 100 s of audio get 60 s, 600 s get 150 s.
    return std::max(0.25 * delka, 60.0);
}

std::int64_t vzorkuVystupu(const QString& cesta) {
    const auto velikost = zpVelikost(cesta);
    if (!velikost) {
        return 0;
    }
    // Takes a 44-byte header and two bytes a sample: 384044 bytes are 192000 samples. A file
    // shorter than the header gives 0, not a negative count.
    return std::max<std::int64_t>(*velikost - 44, 0) / 2;
}

std::optional<QString> posud(const Statistika& s, std::int64_t vzorkuMic,
                             const QList<std::int64_t>& vzorkuVystupu) {
    // The checks run in a fixed order and the first that fails names the reason, so moving one
    // changes what the caller is told and what znamenaBezOzveny makes of it.
    if (s.verze != verze) {
        return QStringLiteral("kvelo-aec je ve verzi ") + s.verze +
               QStringLiteral(", zapojení je ověřené s ") + verze;
    }
    // The program's own count and each output on disk must equal the microphone's count exactly; a
    // difference of one sample refuses.
    const bool jinaDelka =
        s.vzorku != vzorkuMic || std::any_of(vzorkuVystupu.begin(), vzorkuVystupu.end(),
                                             [&](std::int64_t n) { return n != vzorkuMic; });
    if (jinaDelka) {
        QStringList vystupy;
        for (const std::int64_t n : vzorkuVystupu) {
            vystupy.append(QString::number(n));
        }
        return QStringLiteral("výstup má jinou délku než mikrofonní stopa (") +
               vystupy.join(QStringLiteral(", ")) + QStringLiteral(" / ") +
               QString::number(s.vzorku) + QStringLiteral(" místo ") + QString::number(vzorkuMic) +
               QStringLiteral(" vzorků)");
    }
    // A double added to Statistika has to be listed here too, or a NaN in it goes unnoticed.
    const double cisla[] = {s.sekund,
                            s.ref_aktivni_s,
                            s.ref_mlci_s,
                            s.mic_db_ref_hraje,
                            s.utlum_db_ref_hraje,
                            s.mic_db_ref_mlci,
                            s.utlum_db_ref_mlci,
                            s.podil_utlumenych,
                            s.okno_utlum_db,
                            s.okno_podil,
                            s.hlas_db,
                            s.ozvena_db,
                            s.zp_ms_zacatek,
                            s.zp_ms_konec,
                            s.zp_ppm};
    // Must come before the limits below: a comparison with NaN is false, so NaN values would slip
    // past each refusal and the track would be accepted.
    if (!std::all_of(std::begin(cisla), std::end(cisla),
                     [](double d) { return std::isfinite(d); })) {
        return QStringLiteral("statistika obsahuje neplatné hodnoty");
    }
    if (s.ref_aktivni_s < 1) {
        return duvodReferenceMlci;
    }
    // One 30-second window where the suppression clearly worked is echo
    // enough, for instance when the far end played in only part of the piece.
    const bool oknoPracovalo = s.okno_utlum_db >= 3 && s.okno_podil >= 0.15;
    // All three signs of suppression must be missing. 0.4 dB, 3 % of frames and a best window of
    // 0.4 dB refuse; 0.7 dB and 4.6 % still pass when one window reached 11 dB in 70 % of its
    // frames.
    if (s.utlum_db_ref_hraje < 1.5 && s.podil_utlumenych < 0.08 && !oknoPracovalo) {
        return QString::asprintf("%s (útlum %.1f dB, utlumených rámců %.0f %%)",
                                 duvodBezOzveny.toUtf8().constData(), s.utlum_db_ref_hraje,
                                 100 * s.podil_utlumenych);
    }
    // -120 stands for no voice level known.
    if (s.hlas_db > -50 && s.ozvena_db < s.hlas_db - 15) {
        // A voice at -23 dB and an echo at -42 dB are 19 dB apart, more than 15, so the echo is
        // too weak to be worth cleaning.
        return QString::asprintf("%s (%.0f dB pod hlasem)", duvodSlabaOzvena.toUtf8().constData(),
                                 s.hlas_db - s.ozvena_db);
    }
    // Negative attenuation means that the output is louder than the microphone. Up to 1 dB is
    // tolerated, and either value alone is enough to refuse.
    if (s.utlum_db_ref_hraje < -1 || s.utlum_db_ref_mlci < -1) {
        return QString::asprintf("výstup je hlasitější než mikrofon (%.1f / %.1f dB)",
                                 s.utlum_db_ref_hraje, s.utlum_db_ref_mlci);
    }
    // More than one clipped sample in a thousand refuses: for 960000 samples the bound is 960.
    if (static_cast<double>(s.orezano) >
        0.001 * static_cast<double>(std::max<std::int64_t>(vzorkuMic, 1))) {
        return QStringLiteral("výstup je ořezaný (") + QString::number(s.orezano) +
               QStringLiteral(" vzorků)");
    }
    // A loss in near silence is no loss of the voice.
    if (s.mic_db_ref_mlci > -50 && s.utlum_db_ref_mlci > 3) {
        return QString::asprintf("hlas mimo ozvěnu zeslábl o %.1f dB", s.utlum_db_ref_mlci);
    }
    return std::nullopt;
}

bool znamenaBezOzveny(const QString& duvod) {
    // posud appends measured numbers to duvodBezOzveny, so that one is matched by its beginning.
    // duvodSlabaOzvena opens with the same words but differs before the prefix ends; keep it so
    // when changing the texts.
    return duvod == duvodReferenceMlci || duvod.startsWith(duvodBezOzveny);
}

Vysledek potlac(const QString& mic, const QString& reference, const QString& cil,
                const std::optional<QString>& cilMix, std::int64_t vzorkuMic,
                const std::optional<QString>& nastroj, std::optional<double> limitBehu) {
    // A stale output of an earlier run must never pass for this one's.
    QFile::remove(cil);
    if (cilMix) {
        QFile::remove(*cilMix);
    }
    if (!nastroj) {
        return Surova{QStringLiteral("kvelo-aec není k dispozici")};
    }
    if (vzorkuMic < 1) {
        return odmitni(cil, cilMix, QStringLiteral("mikrofonní stopa je prázdná nebo nečitelná"));
    }
    const double casovyLimit =
        limitBehu.value_or(limit(static_cast<double>(vzorkuMic) / Zvuk::frekvenceWav));
    // The self-test's shell scripts take these paths by position ($2, $6 and $8), so a change of
    // order must be made there as well.
    QStringList argumenty{QStringLiteral("--mic"), mic, QStringLiteral("--ref"), reference,
                          QStringLiteral("--out"), cil};
    if (cilMix) {
        argumenty << QStringLiteral("--out-mix") << *cilMix;
    }
    const ZpVystup beh = zpSpust(*nastroj, argumenty, std::nullopt, casovyLimit);
    // The code -2 marks a run stopped by the time limit; it has to be tested before the general
    // non-zero case, which would report it as an ordinary exit code.
    if (beh.kod == -2) {
        return odmitni(cil, cilMix,
                       QStringLiteral("kvelo-aec nestihl časový limit ") +
                           QString::number(static_cast<qint64>(casovyLimit)) +
                           QStringLiteral(" s"));
    }
    if (beh.kod != 0) {
        return odmitni(cil, cilMix,
                       QStringLiteral("kvelo-aec skončil s kódem ") + QString::number(beh.kod) +
                           QStringLiteral(": ") + zpPosledniRadek(beh.chyba));
    }
    std::optional<Statistika> statistika;
    const QStringList vystup = radky(beh.vystup);
    // Searches from the end, so other output before the statistics does no harm. Only the last
    // line that begins with a brace is tried; if it does not parse, earlier ones are not
    // consulted.
    for (auto it = vystup.crbegin(); it != vystup.crend(); ++it) {
        if (it->startsWith(QLatin1Char('{'))) {
            statistika = Statistika::zJson(it->toUtf8());
            break;
        }
    }
    if (!statistika) {
        return odmitni(cil, cilMix, QStringLiteral("kvelo-aec nevrátil čitelnou statistiku"));
    }
    // An output that the program did not write counts as 0 samples and fails the length check,
    // because vzorkuMic is at least 1 by now.
    QList<std::int64_t> vystupy{vzorkuVystupu(cil)};
    if (cilMix) {
        vystupy.append(vzorkuVystupu(*cilMix));
    }
    if (auto duvod = posud(*statistika, vzorkuMic, vystupy)) {
        return odmitni(cil, cilMix, *duvod);
    }
    return Pouzit{*statistika};
}

}  // namespace kvelo::Ozvena
