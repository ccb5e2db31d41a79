/*
 * Turns a list of track inputs into one mono AAC file. The list goes through three steps:
 * zpVstupyMixu moves offsets so that pieces of one track follow each other, zpZiskyMixu writes a
 * gain into each input of a track, and zpMixuj renders what the list then says. Rendering uses
 * ffmpeg when Zvuk::ffmpeg finds one and Zvuk::mixDoM4a otherwise, and both paths answer with a
 * ZpVystup. Nothing is kept between calls, so offsets and gains have to be final before the
 * arguments are built.
 */
#include "processing/ZpMix.h"

#include "processing/ZpPrevod.h"
#include "processing/Zvuk.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace kvelo {

namespace {

constexpr double limitMixu = 3600;
constexpr double nejvysJa = 12;
constexpr double nejvysOstatni = 20;

// Mono AAC at 48 kbit/s in an MP4 file that plays from its start, with the
// constant-quantiser coder the in-process encoder uses too. The default
// search takes about twice the processor time, the end of every run waits
// for it, and it can push a limited loud mix back over full scale.
QStringList argumentyKodeku(const QString& vystup) {
    return {"-ac",  "1",   "-c:a",      "aac",        "-aac_coder",       "fast",
            "-b:a", "48k", "-movflags", "+faststart", zpProFfmpeg(vystup)};
}

// Gives the toolkit's optional error the shape of an ffmpeg result: code 1 with the text in the
// last field, or code 0 with empty fields.
ZpVystup zToolkitu(const std::optional<QString>& chyba) {
    if (chyba) {
        return {1, {}, *chyba};
    }
    return {0, {}, {}};
}

}  // namespace

QList<ZpVstupMixu> zpVstupyMixu(const QList<ZpVstupMixu>& vstupy,
                                const std::function<std::optional<double>(const QString&)>& delka) {
    QList<Stopa> poradi;
    for (const ZpVstupMixu& v : vstupy) {
        if (!poradi.contains(v.stopa)) {
            poradi.append(v.stopa);
        }
    }
    QList<ZpVstupMixu> vysledek;
    for (const Stopa stopa : poradi) {
        QList<ZpVstupMixu> stopy;
        for (const ZpVstupMixu& v : vstupy) {
            if (v.stopa == stopa) {
                stopy.append(v);
            }
        }
        // A lone input has nothing in its track to overlap, so its duration is not asked for and
        // its offset stays.
        if (stopy.size() == 1) {
            vysledek.append(stopy);
            continue;
        }
        QList<QPair<double, double>> mista;
        for (const ZpVstupMixu& v : stopy) {
            const auto d = delka(v.cesta);
            if (!d) {
                // One unreadable duration leaves mista shorter than stopy, which the check below
                // takes as the sign to keep the whole track as it came.
                break;
            }
            mista.append({v.offset, *d});
        }
        if (mista.size() < stopy.size()) {
            vysledek.append(stopy);
            continue;
        }
        QSet<int> umistene;
        // Pieces at 0 s (10 s long) and 8 s (5 s long) come out at 0 and 10, so the second waits
        // for the first to end. The 30 only decides where a run is split; the runs are flattened
        // here, so it does not change the offsets.
        for (const QList<ZpKus>& beh : zpCasovaOsa(mista, 30)) {
            for (const ZpKus& k : beh) {
                ZpVstupMixu v = stopy[k.index];
                v.offset = k.cas;
                vysledek.append(v);
                umistene.insert(k.index);
            }
        }
        // zpCasovaOsa leaves out pieces with a non-finite time or a length of 0.5 ms or less. They
        // are added back with their old offset, so the result holds every input once.
        for (int i = 0; i < stopy.size(); ++i) {
            if (!umistene.contains(i)) {
                vysledek.append(stopy[i]);
            }
        }
    }
    return vysledek;
}

std::optional<QString> zpZiskyMixu(QList<ZpVstupMixu>& vstupy, const ZpUrovenJa& urovenJa) {
    const auto ma = [&](Stopa stopa) {
        return std::any_of(vstupy.begin(), vstupy.end(),
                           [&](const ZpVstupMixu& v) { return v.stopa == stopa; });
    };
    if (!ma(Stopa::mic) || !ma(Stopa::system)) {
        return std::nullopt;
    }
    QStringList popisy;
    for (const Stopa stopa : {Stopa::mic, Stopa::system}) {
        const QString nazev =
            stopa == Stopa::mic ? QStringLiteral("Já") : QStringLiteral("Ostatní");
        std::optional<double> uroven;
        if (stopa == Stopa::mic) {
            // A level not measured and a measurement that found no speech both end up empty here,
            // and the microphone then keeps its gain.
            uroven = urovenJa.druh == ZpUrovenJa::Druh::zmerena ? urovenJa.db : std::nullopt;
        } else {
            // All files of the other side are measured together, because the whole track gets one
            // gain and its pieces must keep their loudness relative to each other.
            QStringList cesty;
            for (const ZpVstupMixu& v : vstupy) {
                if (v.stopa == stopa) {
                    cesty.append(v.cesta);
                }
            }
            uroven = Zvuk::urovenReci(cesty);
        }
        if (!uroven) {
            // The track's ziskDb stays as the caller passed it; it is not reset to 0.
            popisy.append(nazev + QStringLiteral(" bez změny (řeč nenalezena)"));
            continue;
        }
        const double zisk = Zvuk::ziskMixu(uroven, stopa == Stopa::mic ? nejvysJa : nejvysOstatni);
        for (ZpVstupMixu& v : vstupy) {
            if (v.stopa == stopa) {
                v.ziskDb = zisk;
            }
        }
        popisy.append(QString::asprintf("%s %.1f dBFS → zisk %+.1f dB", nazev.toUtf8().constData(),
                                        *uroven, zisk));
    }
    return QStringLiteral("hlasitost stop: ") + popisy.join(QStringLiteral(", "));
}

// Each input j gets its own filter chain from [j:a] to [aj], and the chains meet in [m]. A second
// input at 2.5 s with a gain of 3 dB ends in "adelay=delays=2500:all=1,volume=3.0dB[a1];".
QStringList zpArgumentyMixu(const QList<ZpVstupMixu>& vstupy, const QString& vystup) {
    QStringList argumenty{"-nostdin", "-hide_banner", "-loglevel", "error", "-y"};
    for (const ZpVstupMixu& v : vstupy) {
        argumenty << QStringLiteral("-i") << zpProFfmpeg(v.cesta);
    }
    QString graf;
    for (qsizetype j = 0; j < vstupy.size(); ++j) {
        const ZpVstupMixu& v = vstupy[j];
        // adelay takes a delay that cannot be negative, so an input with a negative offset starts
        // at 0.
        const qint64 zpozdeni = std::max<qint64>(0, std::llround(v.offset * 1000));
        graf += QStringLiteral(
                    "[%1:a]aformat=sample_rates=48000:channel_layouts=mono,adelay=delays=%2:all=1")
                    .arg(j)
                    .arg(zpozdeni);
        if (v.ziskDb != 0) {
            graf += QString::asprintf(",volume=%.1fdB", v.ziskDb);
        }
        graf += QStringLiteral("[a%1];").arg(j);
    }
    // One input needs no amix. With no gain it passes through anull, which only provides the [m]
    // label; with a gain the peaks may have risen, so it goes through the limiter.
    if (vstupy.size() == 1) {
        graf += vstupy.first().ziskDb == 0 ? QStringLiteral("[a0]anull[m]")
                                           : QStringLiteral("[a0]alimiter=limit=0.7:level=0[m]");
    } else {
        for (qsizetype j = 0; j < vstupy.size(); ++j) {
            graf += QStringLiteral("[a%1]").arg(j);
        }
        // normalize=0 keeps the gains set earlier instead of scaling the inputs down by their
        // number. The plain sum can then exceed full scale, so the limiter holds it at 0.7, about
        // -3.1 dBFS, and level=0 stops it from raising the result again.
        graf += QStringLiteral(
                    "amix=inputs=%1:normalize=0:dropout_transition=0,alimiter=limit=0.7:level=0[m]")
                    .arg(vstupy.size());
    }
    argumenty << QStringLiteral("-filter_complex") << graf << QStringLiteral("-map")
              << QStringLiteral("[m]") << argumentyKodeku(vystup);
    return argumenty;
}

ZpVystup zpMixuj(const QList<ZpVstupMixu>& vstupy, const QString& vystup) {
    if (const auto ffmpeg = Zvuk::ffmpeg()) {
        return zpSpust(*ffmpeg, zpArgumentyMixu(vstupy, vystup), std::nullopt, limitMixu);
    }
    QList<Zvuk::VstupMixu> toolkit;
    for (const ZpVstupMixu& v : vstupy) {
        toolkit.append({v.cesta, v.offset, v.ziskDb});
    }
    return zToolkitu(Zvuk::mixDoM4a(toolkit, vystup));
}

ZpVystup zpPrevedNaM4a(const QString& zdroj, const QString& cil) {
    if (const auto ffmpeg = Zvuk::ffmpeg()) {
        // -vn keeps a cover picture or a video track out of the m4a. The mix does not need it,
        // since it maps only [m].
        return zpSpust(*ffmpeg,
                       QStringList{"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i",
                                   zpProFfmpeg(zdroj), "-vn"}
                           << argumentyKodeku(cil),
                       std::nullopt, limitMixu);
    }
    // A mix of a single input at offset 0 with gain 0 serves as the plain conversion.
    return zToolkitu(Zvuk::mixDoM4a({{zdroj, 0, 0}}, cil));
}

}  // namespace kvelo
