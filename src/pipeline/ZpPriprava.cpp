#include "core/Format.h"
#include "core/Log.h"
#include "core/Paralelne.h"
#include "pipeline/ZpBeh.h"
#include "processing/ZpChyba.h"
#include "processing/ZpHlasitostMic.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kvelo {

namespace {

QString bezPripony(const QString& soubor) {
    const qsizetype tecka = soubor.lastIndexOf(QLatin1Char('.'));
    return tecka > 0 ? soubor.left(tecka) : soubor;
}

// Every valid segment as a work WAV; the pieces that converted.
QList<Prevedeny> prevedSegmenty(ZpBehStav& beh) {
    Seance& seance = beh.seance;
    const QList<Segment> segmenty = zpPlatneSegmenty(seance);
    if (segmenty.isEmpty()) {
        throw ZpChyba::zadneAudio();
    }
    // The compression of the segments reads nothing the run makes, so it
    // runs beside the conversions and everything after them.
    if (!beh.cekat) {
        beh.dokonceniAudia.emplace(seance);
    }
    const QDir slozka(seance.slozka());
    std::vector<QString> zaklady;
    for (const Segment& seg : segmenty) {
        zaklady.push_back(slozka.filePath(QStringLiteral("prevod-") + bezPripony(seg.soubor)));
        if (beh.prepsat) {
            QFile::remove(zaklady.back() + QStringLiteral(".json"));
        }
    }
    // Each conversion is one decoder and resampler reading its own segment,
    // and the tracks of a call are as long as the call, so they run side by
    // side; what they gave is then taken in the segments' order.
    std::vector<ZpVystup> vystupy(zaklady.size());
    Paralelne::pro(
        zaklady.size(),
        [&](std::size_t i) {
            vystupy[i] = zpPrevedNaWav(slozka.filePath(segmenty[static_cast<qsizetype>(i)].soubor),
                                      zaklady[i] + QStringLiteral(".wav"));
        },
        1);
    QList<Prevedeny> kusy;
    QString posledniChyba;
    for (int i = 0; i < segmenty.size(); ++i) {
        const Segment& seg = segmenty[i];
        const QString& zaklad = zaklady[static_cast<size_t>(i)];
        const QString wav = zaklad + QStringLiteral(".wav");
        const ZpVystup& v = vystupy[static_cast<size_t>(i)];
        const auto velikost = zpVelikost(wav);
        if (v.kod == 0 && velikost && *velikost >= 45) {
            kusy.append(Prevedeny{
                seg, wav, zaklad, static_cast<double>(*velikost - 44) / 32000, {seg.soubor}});
        } else {
            posledniChyba = zpPosledniRadek(v.chyba);
            zpLogBehu(seance.id, QStringLiteral("převod ") + seg.soubor +
                                     QStringLiteral(" selhal (kód %1): ").arg(v.kod) +
                                     posledniChyba);
            QFile::remove(wav);
        }
        beh.fronta.aktualizuj(seance, 0.05 * (i + 1) / segmenty.size());
    }
    if (kusy.isEmpty()) {
        QStringList nazvy;
        for (const Segment& s : segmenty) {
            nazvy.append(s.soubor);
        }
        throw ZpChyba::prevod(nazvy.join(QStringLiteral(", ")), posledniChyba);
    }
    return kusy;
}

// The measurement of one track's pieces; nothing when it has none.
std::optional<MereniStopy::Vysledek> zmerStopu(const QList<Prevedeny>& kusy, Stopa stopa) {
    QList<QPair<double, QString>> stopy;
    for (const Prevedeny& p : kusy) {
        if (p.seg.stopa == stopa) {
            stopy.append({p.seg.offset, p.wav});
        }
    }
    if (stopy.isEmpty()) {
        return std::nullopt;
    }
    return zpZmerStopu(stopy);
}

// Keeps only what lies before the processing limit, cutting the piece that
// reaches past it.
QList<Prevedeny> omezNaLimit(ZpBehStav& beh, QList<Prevedeny> kusy, double limit) {
    const Seance& seance = beh.seance;
    if (const auto mic = zmerStopu(kusy, Stopa::mic)) {
        beh.zaLimitemMic = MereniStopy::zvukPo(*mic, limit);
    }
    if (const auto system = zmerStopu(kusy, Stopa::system)) {
        beh.zaLimitemSystem = MereniStopy::zvukPo(*system, limit);
    }
    QList<Prevedeny> ponechane;
    for (Prevedeny p : kusy) {
        if (p.seg.offset >= limit) {
            continue;
        }
        if (limit < p.seg.offset + p.delka) {
            if (const auto delka = zpZkratWav(p.wav, limit - p.seg.offset)) {
                p.delka = *delka;
            }
        }
        ponechane.append(p);
    }
    if (ponechane.isEmpty()) {
        zpLogBehu(seance.id, QStringLiteral("do ") + Format::casovaZnacka(limit) +
                                 QStringLiteral(" není žádný zvuk, zpracovávám celou nahrávku"));
        return kusy;
    }
    for (const Prevedeny& p : kusy) {
        if (p.seg.offset >= limit) {
            QFile::remove(p.wav);
        }
    }
    zpLogBehu(seance.id, QStringLiteral("zpracovávám jen prvních ") + Format::delka(limit) +
                             QStringLiteral(" z ") + Format::delka(seance.delka()) +
                             QStringLiteral(", zbytek je ticho nebo čekání po konci schůzky "
                                            "(zvuk zůstává celý)"));
    return ponechane;
}

}  // namespace

void zpPripravZvuk(ZpBehStav& beh) {
    Seance& seance = beh.seance;
    QList<Prevedeny> kusy = prevedSegmenty(beh);

    // An imported file's end came from its header, which a truncated or
    // damaged file overstates: its length is what decoded.
    const bool zImportu = seance.zdroj == QLatin1String("import");
    if (!seance.konec || seance.delka() <= 0 || zImportu) {
        double konec = 0;
        for (const Prevedeny& p : kusy) {
            konec = std::max(konec, p.seg.offset + p.delka);
        }
        const QDateTime novyKonec =
            seance.zacatek.addMSecs(static_cast<qint64>(std::llround(konec * 1000)));
        if (zImportu && seance.konec && std::abs(seance.delka() - konec) >= 1.0) {
            zpLogBehu(seance.id, QStringLiteral("délka podle převodu ") + Format::delka(konec) +
                                     QStringLiteral(" místo ") + Format::delka(seance.delka()));
        }
        seance.konec = novyKonec;
    }

    if (seance.zpracovatDo && *seance.zpracovatDo > 0) {
        kusy = omezNaLimit(beh, kusy, *seance.zpracovatDo);
    }

    beh.mereniMic = zmerStopu(kusy, Stopa::mic);
    beh.mereniSystem = zmerStopu(kusy, Stopa::system);
    beh.osa = zpSlozStopy(kusy, seance, beh.prepsat);
    zpOzvenovyKrok(beh);
}

void zpOzvenovyKrok(ZpBehStav& beh) {
    ZpVysledekOzveny v = zpPotlacOzvenu(beh.osa, beh.id(), beh.prepsat,
                                        [&beh](double postup, const QString& krok) {
                                            beh.fronta.aktualizuj(beh.seance, postup, krok);
                                        });
    beh.preskocit = std::move(v.preskocit);
    beh.bezOzveny = std::move(v.oknaBezOzveny);
    beh.surovyMic = std::move(v.suroveMic);
    beh.cisteMic = std::move(v.cisteMic);
    beh.urovenJa = v.urovenJa;
    // The mix has all it reads now: it runs beside recognition and saving.
    if (beh.dokonceniAudia) {
        beh.dokonceniAudia->zacniMix(beh.seance, beh.cisteMic, beh.urovenJa, beh.prepsat);
    }
}

}  // namespace kvelo
