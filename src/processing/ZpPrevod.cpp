/*
 * Turns a session's segments into 16 kHz mono WAVs and joins them into continuous pieces for each
 * track. zpPlatneSegmenty settles which files are used, zpPrevedNaWav converts one, and
 * zpSlozStopy groups the converted pieces with zpCasovaOsa and has zpSlozWav write each group.
 * Times are seconds on the recording's timeline until zpSlozWav turns them into sample counts from
 * the start of its group. The byte arithmetic counts on 16-bit mono samples, so 32000 bytes make
 * one second.
 */
#include "processing/ZpPrevod.h"

#include "core/Log.h"
#include "processing/ZpHlasitostMic.h"
#include "processing/Zvuk.h"
#include "store/DoLogu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace kvelo {

namespace {

// Bytes handled in one read or write. The number is even, so a full chunk ends on a whole 16-bit
// sample.
constexpr qint64 kusKopie = 1'048'576;

void logZpracovani(const QString& id, const QString& text) {
    log(QStringLiteral("Zpracování ") + id + QStringLiteral(": ") + text);
}

// "mic-001.caf" becomes "mic-001". A dot in first place does not count as an extension, so the
// result is never empty for a name like ".caf".
QString bezPripony(const QString& soubor) {
    const qsizetype tecka = soubor.lastIndexOf(QLatin1Char('.'));
    return tecka > 0 ? soubor.left(tecka) : soubor;
}

// Overwrites four bytes in place, in the little-endian order that WAV size fields use, whatever
// the byte order of the machine.
bool zapisU32(QFile& soubor, qint64 kde, quint32 hodnota) {
    char b[4];
    qToLittleEndian(hodnota, b);
    return soubor.seek(kde) && soubor.write(b, 4) == 4;
}

}  // namespace

// Lower case and without a dot, so an extension has to be lowered before the lookup. "audio" is
// what an import gives to a file that has no extension.
const QSet<QString>& zpAudioPripony() {
    static const QSet<QString> pripony{"caf",  "m4a",  "wav", "mp3",  "aac",  "aif",
                                       "aiff", "flac", "ogg", "opus", "qta",  "mp4",
                                       "mov",  "m4b",  "3gp", "amr",  "webm", "audio"};
    return pripony;
}

const QSet<QString>& zpNekomprimovane() {
    static const QSet<QString> pripony{"caf", "wav", "aif", "aiff", "flac"};
    return pripony;
}

// The name must stay inside the session folder: a slash could lead out of it, the dot rule also
// covers "." and "..", and a NUL would cut the path short in system calls.
bool zpBezpecnyNazev(const QString& soubor) {
    return !soubor.isEmpty() && !soubor.contains(QLatin1Char('/')) && !soubor.contains(QChar(0)) &&
           !soubor.startsWith(QLatin1Char('.'));
}

// lstat does not follow a symbolic link, so a link fails the regular-file test even when its
// target is a regular file. The name is checked before the path is used.
bool zpSouborSegmentu(const QString& slozka, const QString& soubor) {
    struct stat info {};
    return zpBezpecnyNazev(soubor) &&
           ::lstat(QFile::encodeName(slozka + QLatin1Char('/') + soubor).constData(), &info) == 0 &&
           S_ISREG(info.st_mode);
}

// One usable segment from the metadata is enough for that list to be used. The folder is searched
// only when none is left, and only then is the session changed and saved.
QList<Segment> zpPlatneSegmenty(Seance& seance) {
    const QDir slozka(seance.slozka());
    QList<Segment> platne;
    int chybi = 0;
    for (const Segment& s : seance.segmenty) {
        if (!zpBezpecnyNazev(s.soubor)) {
            logZpracovani(seance.id, QStringLiteral("segment s nepřípustným názvem přeskakuji (") +
                                         DoLogu::soubor(s.soubor) + QLatin1Char(')'));
            continue;
        }
        if (zpSouborSegmentu(slozka.path(), s.soubor)) {
            platne.append(s);
        } else {
            // Missing files are only counted here, so that they give one log line together.
            ++chybi;
        }
    }
    if (chybi > 0) {
        logZpracovani(seance.id, QStringLiteral("chybí %1 segmentů z meta.json").arg(chybi));
    }
    if (!platne.isEmpty()) {
        return platne;
    }
    // Sorted by name, which becomes the playing order of the rebuilt segments, as they have no
    // times of their own.
    const QStringList soubory = slozka.entryList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    QStringList nalezene;
    for (const QString& soubor : soubory) {
        if (!zpAudioPripony().contains(QFileInfo(soubor).suffix().toLower())) {
            continue;
        }
        std::optional<Stopa> stopa;
        if (soubor.startsWith(QLatin1String("mic-"))) {
            stopa = Stopa::mic;
        } else if (soubor.startsWith(QLatin1String("system-"))) {
            stopa = Stopa::system;
        } else if (soubor.startsWith(QLatin1String("mono-"))) {
            stopa = Stopa::mono;
        }
        if (stopa) {
            // The file name does not tell the start, so each segment gets offset 0. zpCasovaOsa
            // then lays a track's pieces end to end in this order: two of 60 s come to 0 and 60.
            platne.append(Segment{*stopa, soubor, 0});
            nalezene.append(soubor);
        }
    }
    if (!platne.isEmpty()) {
        logZpracovani(seance.id, QStringLiteral("segmenty obnoveny ze složky (") +
                                     nalezene.join(QStringLiteral(", ")) + QLatin1Char(')'));
        seance.segmenty = platne;
        // Saved so that the next run finds the segments in the metadata and need not rebuild them.
        seance.uloz();
    }
    return platne;
}

ZpVystup zpPrevedNaWav(const QString& zdroj, const QString& cil) {
    if (const auto ffmpeg = Zvuk::ffmpeg()) {
        // One channel, 16000 Hz and pcm_s16le are what zpZkratWav and zpSlozWav count on when they
        // turn seconds into bytes.
        return zpSpust(
            *ffmpeg,
            {"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", zpProFfmpeg(zdroj), "-vn",
             "-ac", "1", "-ar", "16000", "-c:a", "pcm_s16le", zpProFfmpeg(cil)},
            std::nullopt, 1800);
    }
    if (const auto chyba = Zvuk::naWav16k(zdroj, cil)) {
        return {1, {}, *chyba};
    }
    return {0, {}, {}};
}

// Cuts the WAV in place to at most `na` seconds and returns the new length. Nothing is returned
// when `na` is not positive, when the file is not longer than that, or when reading or writing
// fails. 2.5 s gives 40000 samples, so 80000 bytes of data stay.
std::optional<double> zpZkratWav(const QString& wav, double na) {
    // Negated so that NaN is refused as well.
    if (!(na > 0)) {
        return std::nullopt;
    }
    const auto blok = ZpHlasitostMic::blokDat(wav);
    if (!blok) {
        return std::nullopt;
    }
    const auto zacatek = static_cast<qint64>(blok->first);
    const double vzorku = std::floor(na * Zvuk::frekvenceWav);
    // Compared as doubles before the cast below, so a huge `na` is turned away while it is still a
    // double and never overflows the integer.
    if (!(2 * vzorku < static_cast<double>(blok->second)) || zacatek < 8) {
        return std::nullopt;
    }
    const auto bajtu = 2 * static_cast<qint64>(vzorku);
    QFile soubor(wav);
    // Both size fields must follow the cut: the one at byte 4 counts everything after the first 8
    // bytes, the one just before the data counts the data alone.
    if (!soubor.open(QIODevice::ReadWrite) || !soubor.resize(zacatek + bajtu) ||
        !zapisU32(soubor, 4, static_cast<quint32>(zacatek + bajtu - 8)) ||
        !zapisU32(soubor, zacatek - 4, static_cast<quint32>(bajtu)) || !soubor.flush()) {
        return std::nullopt;
    }
    return static_cast<double>(bajtu) / 32000;
}

// Orders the pieces by start, moves one that would begin too early to the end of the piece before
// it, and opens a new run after a gap longer than maxMezera. With 30, the pieces (0, 10), (8, 5)
// and (60, 5) give a run at 0 and 10, which ends at 15, and a second run at 60.
QList<QList<ZpKus>> zpCasovaOsa(const QList<QPair<double, double>>& kusy, double maxMezera) {
    std::vector<int> poradi(static_cast<size_t>(kusy.size()));
    std::iota(poradi.begin(), poradi.end(), 0);
    // Pieces with equal starts must keep their given order; segments rebuilt from the folder all
    // start at 0 and depend on it.
    std::stable_sort(poradi.begin(), poradi.end(),
                     [&](int a, int b) { return kusy[a].first < kusy[b].first; });
    QList<QList<ZpKus>> behy;
    double posledniKonec = -std::numeric_limits<double>::infinity();
    for (const int i : poradi) {
        const auto [offset, delka] = kusy[i];
        // A NaN or infinite time would spoil posledniKonec for the pieces after it. What is
        // dropped here is missing from the runs, so callers compare the indices and add it back
        // themselves.
        if (!std::isfinite(offset) || !std::isfinite(delka) || !(delka > 0.0005)) {
            continue;
        }
        const double cas = std::max(offset, posledniKonec);
        const ZpKus kus{i, delka, cas};
        if (behy.isEmpty() || cas - posledniKonec > maxMezera) {
            behy.append({kus});
        } else {
            behy.last().append(kus);
        }
        posledniKonec = cas + delka;
    }
    return behy;
}

// Writes a run as one WAV, with silence in the gaps, and returns its length in seconds. w counts
// the samples written so far and t is where the current piece belongs. Once the file is open, a
// failure removes it.
std::optional<double> zpSlozWav(const QList<ZpKus>& beh, const QStringList& wavy,
                                const QString& cil) {
    if (beh.isEmpty()) {
        return std::nullopt;
    }
    const double zaklad = beh.first().cas;
    QFile::remove(cil);
    QFile vystup(cil);
    if (!vystup.open(QIODevice::WriteOnly)) {
        return std::nullopt;
    }
    const auto selhani = [&]() -> std::optional<double> {
        vystup.close();
        QFile::remove(cil);
        return std::nullopt;
    };
    // A header with size 0 holds the place; the length is known only after the last piece.
    if (vystup.write(Zvuk::hlavickaWav(0)) != 44) {
        return selhani();
    }
    // The place of the data in each WAV, read once per index.
    QHash<int, QPair<std::uint64_t, qint64>> bloky;
    qint64 w = 0;
    const QByteArray nuly(kusKopie, '\0');
    for (const ZpKus& kus : beh) {
        if (kus.index < 0 || kus.index >= wavy.size()) {
            return selhani();
        }
        if (!bloky.contains(kus.index)) {
            const auto blok = ZpHlasitostMic::blokDat(wavy[kus.index]);
            if (!blok) {
                return selhani();
            }
            bloky.insert(kus.index, *blok);
        }
        const auto [data, delkaDat] = bloky.value(kus.index);
        // The shorter of what the file holds and what the timeline expects, so the read does not
        // run past the data block into what may follow it.
        const qint64 n =
            std::min<qint64>(delkaDat / 2, std::llround(kus.delka * Zvuk::frekvenceWav));
        // Computed from the start of the run each time, so rounding errors do not add up. With a
        // run starting at 5 s, a piece at 7.5 s belongs at sample 40000.
        const qint64 t = std::llround((kus.cas - zaklad) * Zvuk::frekvenceWav);
        qint64 prvni = 0;
        // The gap is filled with zeros: w at 32000 and t at 40000 means 8000 samples, or 16000
        // bytes.
        if (w < t) {
            for (qint64 zbyva = (t - w) * 2; zbyva > 0;) {
                const qint64 kolik = std::min(zbyva, kusKopie);
                if (vystup.write(nuly.constData(), kolik) != kolik) {
                    return selhani();
                }
                zbyva -= kolik;
            }
            w = t;
        } else if (w > t) {
            // What is already written reaches past the start of this piece, so its first samples
            // are skipped and the rest stays at its right time.
            prvni = w - t;
        }
        if (prvni >= n) {
            continue;
        }
        QFile zdroj(wavy[kus.index]);
        if (!zdroj.open(QIODevice::ReadOnly) ||
            !zdroj.seek(static_cast<qint64>(data) + 2 * prvni)) {
            return selhani();
        }
        for (qint64 zbyva = (n - prvni) * 2; zbyva > 0;) {
            const QByteArray kusDat = zdroj.read(std::min(zbyva, kusKopie));
            // A source that ends early is not an error. w counts only what was written, so the
            // next piece's gap is filled with correspondingly more silence.
            if (kusDat.isEmpty()) {
                break;
            }
            // An odd last byte is half a sample and is left out, as it would shift the bytes of
            // all that follows.
            const qint64 sude = kusDat.size() & ~qint64{1};
            if (vystup.write(kusDat.constData(), sude) != sude) {
                return selhani();
            }
            w += sude / 2;
            zbyva -= kusDat.size();
        }
    }
    // No samples at all counts as a failure. Otherwise the 44 bytes at the start are replaced by a
    // header with the real data size.
    if (w <= 0 || !vystup.seek(0) ||
        vystup.write(Zvuk::hlavickaWav(static_cast<quint32>(2 * w))) != 44 || !vystup.flush()) {
        return selhani();
    }
    vystup.close();
    return static_cast<double>(w) / Zvuk::frekvenceWav;
}

// The 32-bit FNV-1a hash of the UTF-8 text as eight hex digits. Equal text gives the same digits
// in every run, which a file name needs; Qt's own qHash may be seeded anew per process. The cast
// to quint8 keeps bytes from 0x80 up from being sign-extended.
QString zpOtisk(const QString& text) {
    quint32 h = 2166136261u;
    for (const char c : text.toUtf8()) {
        h ^= static_cast<quint8>(c);
        h *= 16777619u;
    }
    return QStringLiteral("%1").arg(h, 8, 16, QLatin1Char('0'));
}

// Returns the pieces of all tracks sorted by offset, the order in which the echo stage expects
// them. Each run of a track becomes one piece, or keeps its separate pieces when joining fails.
QList<Prevedeny> zpSlozStopy(const QList<Prevedeny>& kusy, const Seance& seance, bool prepsat) {
    const QDir slozka(seance.slozka());
    QList<Prevedeny> vysledek;
    for (const Stopa stopa : {Stopa::mic, Stopa::system, Stopa::mono}) {
        QList<Prevedeny> stopy;
        for (const Prevedeny& p : kusy) {
            if (p.seg.stopa == stopa) {
                stopy.append(p);
            }
        }
        QList<QPair<double, double>> mista;
        QStringList wavy;
        for (const Prevedeny& p : stopy) {
            mista.append({p.seg.offset, p.delka});
            wavy.append(p.wav);
        }
        QSet<int> umistene;
        for (const QList<ZpKus>& beh : zpCasovaOsa(mista, 30)) {
            for (const ZpKus& k : beh) {
                umistene.insert(k.index);
            }
            // A run of one piece at its own time needs no joining and keeps its own WAV and base
            // name.
            if (beh.size() == 1 &&
                std::fabs(beh.first().cas - stopy[beh.first().index].seg.offset) < 0.001) {
                vysledek.append(stopy[beh.first().index]);
                continue;
            }
            QStringList nazvy;
            QStringList soubory;
            QStringList otisk;
            for (const ZpKus& k : beh) {
                const QString soubor = stopy[k.index].seg.soubor;
                soubory.append(soubor);
                nazvy.append(bezPripony(soubor));
                // The entry holds file, length and position, for example
                // "mic-001.caf|10.000|0.000". Another layout of the same files therefore gets
                // another name and does not meet results made from the old one.
                otisk.append(
                    QString::asprintf("%s|%.3f|%.3f", soubor.toUtf8().constData(), k.delka, k.cas));
            }
            // Sorted only to pick the first and last name for the file; soubory and otisk keep the
            // timeline order.
            nazvy.sort();
            const QString nazev = QStringLiteral("prevod-osa-") + nazvy.first() + QLatin1Char('-') +
                                  nazvy.last() + QLatin1Char('-') +
                                  zpOtisk(otisk.join(QLatin1Char(';')));
            const QString zaklad = slozka.filePath(nazev);
            if (prepsat) {
                // The same layout gives the same name again, so an older result would still lie
                // there when a full rewrite is asked for.
                QFile::remove(zaklad + QStringLiteral(".json"));
            }
            const QString spojene = soubory.join(QStringLiteral(" + "));
            const auto delka = zpSlozWav(beh, wavy, zaklad + QStringLiteral(".wav"));
            if (delka) {
                // The segment's name is the joined text "a + b", which is not a file that can be
                // opened; the last field keeps the separate names. The offset is that of the run's
                // first piece.
                vysledek.append(Prevedeny{Segment{stopa, spojene, beh.first().cas},
                                          zaklad + QStringLiteral(".wav"), zaklad, *delka,
                                          soubory});
                logZpracovani(seance.id, QStringLiteral("stopa ") + textStopy(stopa) +
                                             QStringLiteral(" složena z ") + spojene +
                                             QStringLiteral(" (%1 úseků, %2 s)")
                                                 .arg(beh.size())
                                                 .arg(QString::asprintf("%.1f", *delka)));
            } else {
                logZpracovani(seance.id,
                              QStringLiteral("stopu z ") + spojene +
                                  QStringLiteral(" nejde složit, přepisuji segmenty zvlášť"));
                // The separate pieces go in with their original offsets, not the moved ones, so
                // they may overlap.
                for (const ZpKus& k : beh) {
                    vysledek.append(stopy[k.index]);
                }
            }
        }
        // Pieces that zpCasovaOsa left out for their times or length are passed on unchanged.
        for (int i = 0; i < stopy.size(); ++i) {
            if (!umistene.contains(i)) {
                vysledek.append(stopy[i]);
            }
        }
    }
    // Stable, so at equal offsets the microphone comes before the computer sound and that before
    // mono, as the loop above added them.
    std::stable_sort(vysledek.begin(), vysledek.end(), [](const Prevedeny& a, const Prevedeny& b) {
        return a.seg.offset < b.seg.offset;
    });
    return vysledek;
}

}  // namespace kvelo
