#include "processing/ZpMix.h"

#include "core/AtomickyZapis.h"
#include "core/Log.h"
#include "core/Paralelne.h"
#include "processing/ZpHlasitostMic.h"
#include "processing/ZpPrevod.h"
#include "processing/ZpSonda.h"
#include "processing/Zvuk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace kvelo {

namespace {

constexpr double limitMixu = 3600;
constexpr double nejvysJa = 12;
constexpr double nejvysOstatni = 20;

const QString mixSoubor = QStringLiteral("mix.m4a");
const QString mixDocasny = QStringLiteral("mix-docasny.m4a");
const QString mixPuvodni = QStringLiteral("mix-puvodni.m4a");
const QString prevodDocasny = QStringLiteral("prevod-docasny-");

QString popisChyby(int cislo) {
    return QString::fromLocal8Bit(std::strerror(cislo));
}

void logMix(const QString& id, const QString& text) {
    log(QStringLiteral("Mix ") + id + QStringLiteral(": ") + text);
}

bool neprazdny(const QString& cesta) {
    const auto velikost = zpVelikost(cesta);
    return velikost && *velikost > 0;
}

ZpVystup zToolkitu(const std::optional<QString>& chyba) {
    if (chyba) {
        return {1, {}, *chyba};
    }
    return {0, {}, {}};
}

// Keeps the first mix of a recording beside the one that replaces it. A
// second name for the same file leaves "mix.m4a" in place until the new mix
// is renamed over it; where the file system has no such names, a copy does.
std::optional<QString> uschovejPuvodni(const QString& mix, const QString& puvodni) {
    if (::link(QFile::encodeName(mix).constData(), QFile::encodeName(puvodni).constData()) == 0) {
        return std::nullopt;
    }
    const int chyba = errno;
    if (QFile::copy(mix, puvodni)) {
        return std::nullopt;
    }
    return popisChyby(chyba);
}

// The files of the recording's segments that may be used: bare names of
// existing files in its folder.
QList<Segment> existujici(const Seance& seance) {
    const QDir slozka(seance.slozka());
    QList<Segment> vysledek;
    for (const Segment& s : seance.segmenty) {
        if (zpSouborSegmentu(slozka.path(), s.soubor)) {
            vysledek.append(s);
        }
    }
    return vysledek;
}

// The mix's inputs: the segments, with the cleaned microphone tracks in
// place of the raw segments they were made from, each track on its own
// timeline and level-matched (the matching is logged).
QList<ZpVstupMixu> vstupyMixu(const Seance& seance, const QList<Segment>& segmenty,
                              const QList<ZpCistyMic>& cisteMic, const ZpUrovenJa& urovenJa) {
    const QDir slozka(seance.slozka());
    QList<ZpCistyMic> ciste;
    QSet<QString> nahrazene;
    for (const ZpCistyMic& c : cisteMic) {
        if (QFileInfo::exists(c.cesta)) {
            ciste.append(c);
            for (const QString& z : c.zdroje) {
                nahrazene.insert(z);
            }
        }
    }
    QList<ZpVstupMixu> zdroje;
    for (const Segment& s : segmenty) {
        if (!nahrazene.contains(s.soubor)) {
            zdroje.append({slozka.filePath(s.soubor), s.offset, 0, s.stopa});
        }
    }
    QList<ZpVstupMixu> vstupy = zpVstupyMixu(zdroje, zpDelkaSouboru);
    for (const ZpCistyMic& c : ciste) {
        vstupy.append({c.cesta, c.offset, 0, Stopa::mic});
    }
    if (auto hlasitost = zpZiskyMixu(vstupy, urovenJa)) {
        if (!ciste.isEmpty()) {
            *hlasitost += QStringLiteral(", Já po potlačení ozvěny");
        }
        logMix(seance.id, *hlasitost);
    }
    return vstupy;
}

// Puts a mix written into "mix-docasny.m4a" in place of "mix.m4a".
void nahradMix(const Seance& seance, const ZpVystup& v, bool cele) {
    const QDir slozka(seance.slozka());
    const QString docasny = slozka.filePath(mixDocasny);
    const QString mix = slozka.filePath(mixSoubor);
    if (v.kod != 0 || !neprazdny(docasny)) {
        logMix(seance.id,
               QStringLiteral("mix selhal (kód %1): ").arg(v.kod) + zpPosledniRadek(v.chyba));
        QFile::remove(docasny);
        return;
    }
    const QString puvodni = slozka.filePath(mixPuvodni);
    if (cele && QFileInfo::exists(mix) && !QFileInfo::exists(puvodni)) {
        if (const auto chyba = uschovejPuvodni(mix, puvodni)) {
            logMix(seance.id, QStringLiteral("původní mix nejde uschovat: ") + *chyba);
        }
    }
    // One rename: until it succeeds the previous mix stays whole in place.
    if (const int chyba = nahradSouborem(docasny, mix)) {
        logMix(seance.id, QStringLiteral("přesun selhal: ") + popisChyby(chyba));
        QFile::remove(docasny);
    }
}

// One uncompressed segment on its way to an m4a file.
struct Komprese {
    QString soubor;   // the segment's file name
    QString docasny;  // its own temporary file, since encodes run side by side
    ZpVystup vystup;
};

// The segments to compress: uncompressed files that exist, in list order.
QList<Komprese> nekomprimovane(const Seance& seance) {
    const QDir slozka(seance.slozka());
    QList<Komprese> vysledek;
    for (const Segment& s : seance.segmenty) {
        if (!zpSouborSegmentu(slozka.path(), s.soubor) ||
            !zpNekomprimovane().contains(QFileInfo(s.soubor).suffix().toLower())) {
            continue;
        }
        vysledek.append({s.soubor,
                         slozka.filePath(prevodDocasny + QString::number(vysledek.size()) +
                                         QStringLiteral(".m4a")),
                         {}});
    }
    return vysledek;
}

// Puts the encoded segments in place of the uncompressed ones; true when
// the segment list changed.
bool nahradSegmenty(Seance& seance, const QList<Komprese>& komprese) {
    const QDir slozka(seance.slozka());
    bool zmena = false;
    for (const Komprese& k : komprese) {
        const QString& soubor = k.soubor;
        const QString puvodni = slozka.filePath(soubor);
        const QString popis = QStringLiteral("Převod ") + seance.id + QLatin1Char('/') + soubor;
        const ZpVystup& v = k.vystup;
        if (v.kod != 0 || !neprazdny(k.docasny)) {
            log(popis + QStringLiteral(" na m4a selhal (kód %1): ").arg(v.kod) +
                zpPosledniRadek(v.chyba));
            QFile::remove(k.docasny);
            continue;
        }
        const QString novy = QFileInfo(soubor).completeBaseName() + QStringLiteral(".m4a");
        if (const int chyba = nahradSouborem(k.docasny, slozka.filePath(novy))) {
            log(popis + QStringLiteral(": přesun selhal: ") + popisChyby(chyba));
            QFile::remove(k.docasny);
            continue;
        }
        // The record names the new file before the old one goes, so that
        // whatever moment the process ends at, meta.json names a file that
        // is there.
        for (Segment& s : seance.segmenty) {
            if (s.soubor == soubor) {
                s.soubor = novy;
            }
        }
        seance.uloz();
        QFile::remove(puvodni);
        zmena = true;
    }
    return zmena;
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
        if (stopy.size() == 1) {
            vysledek.append(stopy);
            continue;
        }
        QList<QPair<double, double>> mista;
        for (const ZpVstupMixu& v : stopy) {
            const auto d = delka(v.cesta);
            if (!d) {
                break;
            }
            mista.append({v.offset, *d});
        }
        if (mista.size() < stopy.size()) {
            vysledek.append(stopy);
            continue;
        }
        QSet<int> umistene;
        for (const QList<ZpKus>& beh : zpCasovaOsa(mista, 30)) {
            for (const ZpKus& k : beh) {
                ZpVstupMixu v = stopy[k.index];
                v.offset = k.cas;
                vysledek.append(v);
                umistene.insert(k.index);
            }
        }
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
            uroven = urovenJa.druh == ZpUrovenJa::Druh::zmerena ? urovenJa.db : std::nullopt;
        } else {
            QStringList cesty;
            for (const ZpVstupMixu& v : vstupy) {
                if (v.stopa == stopa) {
                    cesty.append(v.cesta);
                }
            }
            uroven = Zvuk::urovenReci(cesty);
        }
        if (!uroven) {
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

QStringList zpArgumentyMixu(const QList<ZpVstupMixu>& vstupy, const QString& vystup) {
    QStringList argumenty{"-nostdin", "-hide_banner", "-loglevel", "error", "-y"};
    for (const ZpVstupMixu& v : vstupy) {
        argumenty << QStringLiteral("-i") << zpProFfmpeg(v.cesta);
    }
    QString graf;
    for (qsizetype j = 0; j < vstupy.size(); ++j) {
        const ZpVstupMixu& v = vstupy[j];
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
    if (vstupy.size() == 1) {
        graf += vstupy.first().ziskDb == 0 ? QStringLiteral("[a0]anull[m]")
                                           : QStringLiteral("[a0]alimiter=limit=0.7:level=0[m]");
    } else {
        for (qsizetype j = 0; j < vstupy.size(); ++j) {
            graf += QStringLiteral("[a%1]").arg(j);
        }
        graf += QStringLiteral(
                    "amix=inputs=%1:normalize=0:dropout_transition=0,alimiter=limit=0.7:level=0[m]")
                    .arg(vstupy.size());
    }
    argumenty << QStringLiteral("-filter_complex") << graf << QStringLiteral("-map")
              << QStringLiteral("[m]") << QStringLiteral("-ac") << QStringLiteral("1")
              << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a")
              << QStringLiteral("48k") << QStringLiteral("-movflags")
              << QStringLiteral("+faststart") << zpProFfmpeg(vystup);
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
        return zpSpust(*ffmpeg,
                       {"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i",
                        zpProFfmpeg(zdroj), "-vn", "-ac", "1", "-c:a", "aac", "-b:a", "48k",
                        "-movflags", "+faststart", zpProFfmpeg(cil)},
                       std::nullopt, limitMixu);
    }
    return zToolkitu(Zvuk::mixDoM4a({{zdroj, 0, 0}}, cil));
}

void zpDokonciAudio(Seance& seance, const QList<ZpCistyMic>& cisteMic, const ZpUrovenJa& urovenJa,
                    bool prebudovatMix) {
    const QDir slozka(seance.slozka());
    const QList<Segment> segmenty = existujici(seance);
    bool mixovat = false;
    bool cele = false;
    if (!segmenty.isEmpty()) {
        if (prebudovatMix && segmenty.size() == seance.segmenty.size()) {
            mixovat = cele = true;
        } else {
            mixovat = !QFileInfo::exists(slozka.filePath(mixSoubor));
        }
    }
    QList<Komprese> komprese = nekomprimovane(seance);
    // Each encode reads the segments and writes its own temporary file, so
    // the mix and the compression of every segment run side by side: each is
    // one single-threaded encoder that takes about 40 s of processor time for
    // an hour of speech. Nothing is renamed or removed until all have ended,
    // because the mix still reads the uncompressed segments.
    ZpVystup mix;
    const qsizetype prvni = mixovat ? 1 : 0;
    Komprese* const kusy = komprese.data();
    Paralelne::pro(
        static_cast<std::size_t>(prvni + komprese.size()),
        [&](std::size_t i) {
            if (mixovat && i == 0) {
                mix = zpMixuj(vstupyMixu(seance, segmenty, cisteMic, urovenJa),
                              slozka.filePath(mixDocasny));
                return;
            }
            Komprese& k = kusy[static_cast<qsizetype>(i) - prvni];
            k.vystup = zpPrevedNaM4a(slozka.filePath(k.soubor), k.docasny);
        },
        1);
    if (mixovat) {
        nahradMix(seance, mix, cele);
    }
    const bool zmena = nahradSegmenty(seance, komprese);
    for (const QString& nazev : slozka.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (nazev.startsWith(QLatin1String("prevod-")) || nazev == mixDocasny) {
            QFile::remove(slozka.filePath(nazev));
        }
    }
    if (zmena) {
        seance.uloz();
    }
}

}  // namespace kvelo
