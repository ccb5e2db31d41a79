/*
 * Drives recording tracks with tenth-of-a-second test buffers and checks how one source hands over
 * to the next: source states, segment offsets, reported gaps and frames in the finished files.
 * Some checks call prijmi with a made-up delivery time, so long silences need no real waiting;
 * others go through zarad and the write queue, where the order of tasks matters. The checks share
 * Beh: predaniZdroju fills the folder, host time base and uptime that later checks read, so it has
 * to run first, and spousteneZdroje records into the folder that dlouheTicho creates.
 */
#include "core/Hodiny.h"
#include "recorder/CafCteni.h"
#include "recorder/NahravacSamotest.h"

#include <QThread>

#include <atomic>
#include <cmath>

namespace kvelo::NahravacSamotest {

namespace {

using SamotestHodnota::cislo;
using SamotestHodnota::seznam;
using Stav = NahravacStavZdroje;

// Stav::konec leaves the switch for the shared return, so a newly added state would read as
// "konec" here until it gets its own case.
QString textStavu(Stav stav) {
    switch (stav) {
        case Stav::cekajici:
            return QStringLiteral("cekajici");
        case Stav::aktivni:
            return QStringLiteral("aktivni");
        case Stav::dobiha:
            return QStringLiteral("dobiha");
        case Stav::konec:
            break;
    }
    return QStringLiteral("konec");
}

// Text for failure messages. An absent clock difference prints as nil and so stays distinct from a
// difference of 0; an empty list gives [].
QString textPredani(const std::vector<NahravacPredani>& predani) {
    QStringList casti;
    for (const NahravacPredani& p : predani) {
        casti.append(QStringLiteral("NahravacPredani(stopa: ") + textStopy(p.stopa) +
                     QStringLiteral(", stary: ") + SamotestHodnota::volitelny(p.stary) +
                     QStringLiteral(", novy: \"") + p.novy + QStringLiteral("\", chybiMs: ") +
                     cislo(p.chybiMs) + QStringLiteral(", rozdilHodinMs: ") +
                     (p.rozdilHodinMs ? QStringLiteral("Optional(") + cislo(*p.rozdilHodinMs) + u')'
                                      : QStringLiteral("nil")) +
                     u')');
    }
    return u'[' + casti.join(QStringLiteral(", ")) + u']';
}

// Shorter form for checks that judge the gap alone; the number of entries still shows how many
// handovers were reported.
QString textChybi(const std::vector<NahravacPredani>& predani) {
    QStringList casti;
    for (const NahravacPredani& p : predani) {
        casti.append(cislo(p.chybiMs));
    }
    return u'[' + casti.join(QStringLiteral(", ")) + u']';
}

// Has to match the names zahajBezZamku gives its files: the number is padded to three digits, so
// track mic and number 7 give mic-007.caf.
QString nazevSegmentu(const QString& stopa, int cislo) {
    return stopa + QString::asprintf("-%03d.caf", cislo);
}

// Compares the frame counts of the first segment files of one track in a
// folder; a mismatch reads predpona + name + ": " + frames + " snímků,
// čekáno " + expected + pripona.
void delkySouboru(Kontroly& k, const QDir& slozka, const QString& stopa,
                  const std::vector<std::int64_t>& ocekavano, const QString& predpona,
                  const QString& pripona = {}) {
    // Entry i belongs to file number i + 1, so {72000, 7200} checks files 001 and 002. Files
    // beyond the end of the list are not looked at.
    for (std::size_t i = 0; i < ocekavano.size(); ++i) {
        const QString nazev = nazevSegmentu(stopa, static_cast<int>(i) + 1);
        const std::int64_t snimku = snimkuSouboru(slozka.filePath(nazev));
        k.over(snimku == ocekavano[i], [&] {
            return predpona + nazev + QStringLiteral(": ") + QString::number(snimku) +
                   QStringLiteral(" snímků, čekáno ") + QString::number(ocekavano[i]) + pripona;
        });
    }
}

}  // namespace

// Leads one microphone track through eight sources. Each step starts from the end time the
// previous one left, so changing one buffer time shifts the expected frame counts and offsets
// after it. Source z6 is replaced before it delivers, which is why eight sources leave seven
// segments.
void predaniZdroju(Beh& b) {
    Kontroly& k = b.k;
    const Formaty& f = b.f;
    b.predani = QDir(b.slozka.filePath(QStringLiteral("predani")));
    b.predani.mkpath(QStringLiteral("."));
    auto segmenty = std::make_shared<std::vector<Segment>>();
    auto predani = std::make_shared<std::vector<NahravacPredani>>();
    auto zmen = std::make_shared<std::atomic<int>>(0);
    const auto t4 =
        stopa(Stopa::mic, b.predani, tedMinus(50), segmenty, predani, [zmen] { ++*zmen; });
    // The track began 50 s ago and content time 0 lies 40 s ago, so a buffer at t = 0 belongs at
    // offset 10 s.
    const HostCas zaklad = hostPred(40);
    b.zakladPredani = zaklad;
    b.uptime = nahravacUptime();
    const double u = b.uptime;
    // `t` places the sound on the host clock and `ted` is the uptime at which it is delivered.
    // They are separate because the cut follows the first and the measured silence of the old
    // source the second.
    const auto dej = [&](int zdroj, const FormatZvuku& format, double t, double ted,
                         bool nuly = false) {
        t4->prijmi(b.buf(format, nuly), hostPo(zaklad, t), zdroj, ted);
    };
    const auto stav = [&](int zdroj) { return textStavu(t4->stav(zdroj)); };
    // Segment i + 1 has to start where segment i ends at the handover point. `n` is the number of
    // frames segment i holds up to that point at rate `r`: 72000 frames at 48000 put the next
    // offset 1.5 s later.
    const auto navazuje = [&](std::size_t i, std::int64_t n, double r, const QString& popis) {
        if (i + 1 >= segmenty->size()) {
            k.pridej(popis + QStringLiteral(": chybí segment (") + seznam(nazvy(*segmenty)) + u')');
            return;
        }
        const double ocekavano = (*segmenty)[i].offset + static_cast<double>(n) / r;
        const double nalezeno = (*segmenty)[i + 1].offset;
        k.over(std::abs(nalezeno - ocekavano) <= 0.000001, [&] {
            return popis + QStringLiteral(": offset ") + cislo(nalezeno) +
                   QStringLiteral(", čekáno ") + cislo(ocekavano);
        });
    };

    const int z1 = t4->novyZdroj(true);
    k.over(t4->stav(z1) == Stav::cekajici && !t4->dorucila() && segmenty->empty(),
           "nový zdroj má čekat bez segmentu");
    // Fifteen buffers of 4800 frames starting at 0.0 to 1.4 end at 1.5, so mic-001 holds 72000
    // frames.
    for (int l = 0; l < 15; ++l) {
        dej(z1, f.stereo48, l / 10.0, u + l / 10.0);
    }
    k.over(t4->stav(z1) == Stav::aktivni &&
               nazvy(*segmenty) == QStringList{QStringLiteral("mic-001.caf")},
           [&] {
               return QStringLiteral("první zdroj převezme stopu prvním bufferem ") +
                      seznam(nazvy(*segmenty));
           });
    if (!segmenty->empty()) {
        const double offset = segmenty->front().offset;
        k.over(std::abs(offset - 10) < 0.5, [&] {
            return QStringLiteral("offset mic-001 ") + cislo(offset) +
                   QStringLiteral(" (čekáno ~10 s)");
        });
    }

    const int z2 = t4->novyZdroj(true);
    // Starts 50 ms before the old end at 1.5. The overlap is cut from the new source: 1200 of its
    // 2400 frames are skipped, and with no gap left the old source ends at once.
    dej(z2, f.mono24, 1.45, u + 1.5);
    k.over(t4->stav(z2) == Stav::aktivni && t4->stav(z1) == Stav::konec, [&] {
        return QStringLiteral("předání při náskoku starého: ") + stav(z1) + u' ' + stav(z2);
    });
    navazuje(0, 72000, 48000, QStringLiteral("mic-002 navazuje na mic-001"));
    // The fallback 999 makes a missing clock difference fail the check, since this segment is
    // chained to the one before it.
    k.over(predani->size() == 1 && predani->front().chybiMs == 0 &&
               std::abs(predani->front().rozdilHodinMs.value_or(999)) < 100,
           [&] { return QStringLiteral("souhrn předání ") + textPredani(*predani); });

    // z1 has ended, so this buffer is dropped. The two of z2 that follow bring mic-002 to 1200 + 2
    // × 2400 = 6000 frames, ending at 1.75.
    dej(z1, f.stereo48, 1.5, u + 1.55);
    dej(z2, f.mono24, 1.55, u + 1.6);
    dej(z2, f.mono24, 1.65, u + 1.7);
    const int z3 = t4->novyZdroj(true);
    // Starts 50 ms after the last data of z2, so z2 stays on to deliver the part from 1.75 to 1.8.
    dej(z3, f.mono48, 1.8, u + 1.85);
    k.over(t4->stav(z3) == Stav::aktivni && t4->stav(z2) == Stav::dobiha,
           [&] { return QStringLiteral("starý má dobíhat do bodu předání: ") + stav(z2); });
    // Counts 7200 frames, the 0.3 s from 1.5 to 1.8, although only 6000 are written so far: the
    // offset is set from the handover point before the old source reaches it.
    navazuje(1, 7200, 24000, QStringLiteral("mic-003 navazuje na bod předání"));
    // Covers 1.75 to 1.85 but is cut at the handover point, so 1200 frames are written and mic-002
    // closes with 7200.
    dej(z2, f.mono24, 1.75, u + 1.9);
    k.over(t4->stav(z2) == Stav::konec && predani->size() == 2 && (*predani)[1].chybiMs == 0, [&] {
        return QStringLiteral("starý doběhl do bodu: ") + stav(z2) + u' ' + textChybi(*predani);
    });

    const int z4 = t4->novyZdroj(true);
    // Both sources deliver the same times, z3 first. z4 sends zeros for i = 0 to 21 and sound at i
    // = 22. By then z3 has written 24 buffers, 115200 frames, and ends at 4.2.
    for (int i = 0; i <= 22; ++i) {
        dej(z3, f.mono48, 1.9 + i / 10.0, u + 2.0 + i / 10.0);
        dej(z4, f.mono48, 1.9 + i / 10.0, u + 2.0 + i / 10.0, i < 22);
        if (i == 21) {
            k.over(t4->stav(z4) == Stav::cekajici && t4->stav(z3) == Stav::aktivni,
                   "samé nuly nemají převzít, dokud starý dodává zvuk (2,2 s)");
        }
    }
    k.over(t4->stav(z4) == Stav::aktivni && t4->stav(z3) == Stav::konec, [&] {
        return QStringLiteral("první zvuk převezme i za starým, který zapisuje dřív: ") + stav(z3) +
               u' ' + stav(z4);
    });
    // The first sounding buffer of z4 lies wholly inside what z3 wrote, so its 4800 frames are
    // skipped. mic-004 starts empty at 4.2 and gets its first frames from the next buffer.
    navazuje(2, 115200, 48000, QStringLiteral("mic-004 navazuje na mic-003"));

    dej(z4, f.mono48, 4.2, u + 4.3);
    const int z5 = t4->novyZdroj(true);
    // z4 last delivered at u + 4.3, half a second earlier, so even a silent buffer takes over. The
    // old data end at 4.3 and the new start at 4.4, which leaves z4 draining.
    dej(z5, f.mono48, 4.4, u + 4.8, true);
    k.over(t4->stav(z5) == Stav::aktivni && t4->stav(z4) == Stav::dobiha,
           [&] { return QStringLiteral("mlčící starý: nový převezme hned (") + stav(z4) + u')'; });
    navazuje(3, 9600, 48000, QStringLiteral("mic-005 na bodu předání"));
    // Draining began at u + 4.8, so at u + 100 the limit of 0.6 s is long past. z4 is closed at
    // 4.3, 100 ms short of the point at 4.4.
    t4->vyprsDobihani(0.6, u + 100);
    k.over(t4->stav(z4) == Stav::konec && !predani->empty() &&
               std::abs(predani->back().chybiMs - 100) < 1,
           [&] {
               return QStringLiteral("nedoběhnutý starý po limitu: ") +
                      cislo(predani->empty() ? -1.0 : predani->back().chybiMs) +
                      QStringLiteral(" ms");
           });

    const int z6 = t4->novyZdroj(true);
    // While a source waits, bezDat and dorucila look at it and not at the active one. It has no
    // buffer yet, so the time counts from its creation; adding 6 s stands for the wait.
    k.over(!t4->dorucila() && t4->bezDat(nahravacUptime() + 6) >= 5,
           "nový zdroj bez dat má hlídač vidět");
    dej(z5, f.mono48, 4.5, u + 4.9);
    k.over(t4->stav(z5) == Stav::aktivni && t4->aktualniFormat().has_value(),
           "aktivní nahrává dál, i když nový nedodává");
    // z6 has delivered nothing, so it leaves no segment behind when z7 takes its place.
    const int z7 = t4->novyZdroj(true);
    k.over(t4->stav(z6) == Stav::konec && t4->stav(z7) == Stav::cekajici,
           "restart nahradí čekající zdroj");
    t4->ukonciZdroj(z5);
    k.over(t4->stav(z5) == Stav::konec && !t4->aktualniSoubor() && t4->stav(z7) == Stav::cekajici,
           "ukončení aktivního zdroje");
    // No source is active any more, so z7 takes over with no predecessor to join: mic-006 gets its
    // offset from the clock.
    dej(z7, f.mono48, 5.0, u + 5.0);
    k.over(t4->stav(z7) == Stav::aktivni && segmenty->size() == 6, [&] {
        return QStringLiteral("po ukončení aktivního převezme čekající ") +
               seznam(nazvy(*segmenty));
    });
    const int z8 = t4->novyZdroj(true);
    // z7 ends at 5.1 and z8 starts at 5.5, so z7 is still draining when the track is closed.
    dej(z8, f.mono48, 5.5, u + 5.5);
    k.over(t4->stav(z7) == Stav::dobiha,
           [&] { return QStringLiteral("starý má dobíhat: ") + stav(z7); });
    t4->zavri();
    k.over(t4->stav(z7) == Stav::konec && t4->stav(z8) == Stav::konec,
           "zavření během předání ukončí všechny zdroje");
    // After closing, buffers are dropped and novyZdroj hands out an id with no source behind it,
    // so the count stays at seven segments.
    dej(z7, f.mono48, 5.1, u + 5.6);
    t4->novyZdroj(true);
    k.over(segmenty->size() == 7 && *zmen >= 1, [&] {
        return QStringLiteral("segmenty předání ") + seznam(nazvy(*segmenty)) +
               QStringLiteral(", změn ") + QString::number(zmen->load());
    });

    // mic-005 holds the silent buffer at 4.4 and the one at 4.5, 9600 frames. mic-006 stays at
    // 4800 because closing does not fill the gap up to 5.5.
    delkySouboru(k, b.predani, QStringLiteral("mic"), {72000, 7200, 115200, 4800, 9600, 4800, 4800},
                 QString());
    const auto mic001 = CafCteni::otevri(b.predani.filePath(QStringLiteral("mic-001.caf")));
    const auto mic002 = CafCteni::otevri(b.predani.filePath(QStringLiteral("mic-002.caf")));
    k.over(mic002 && mic002->frekvence() == 24000, "mic-002 má být 24 kHz");
    k.over(mic001 && mic001->kanaly() == 2, "mic-001 má být stereo");
}

// Repeats a handover through the write queue. Needs the folder and time base that predaniZdroju
// left in Beh; the system track has its own file names there, so the two don't collide.
void frontaADobihani(Beh& b) {
    Kontroly& k = b.k;
    auto segmenty = std::make_shared<std::vector<Segment>>();
    auto predani = std::make_shared<std::vector<NahravacPredani>>();
    const auto t5 = stopa(Stopa::system, b.predani, tedMinus(50), segmenty, predani);
    const auto zarad = [&](int zdroj, double t) {
        t5->zarad(b.buf(b.f.mono48), hostPo(b.zakladPredani, t), zdroj);
    };
    const int a = t5->novyZdroj(true);
    for (const double t : {20.0, 20.1, 20.2}) {
        zarad(a, t);
    }
    const int n = t5->novyZdroj(true);
    zarad(n, 20.4);
    zarad(a, 20.3);
    // A limit of 0 ends a draining source as soon as it is applied. It is queued behind the old
    // source's buffer at 20.3, which fills the last tenth up to 20.4; applied ahead of the queue
    // it would report 100 ms missing.
    t5->vyprsDobihaniPoZapisu(0);
    for (const double t : {20.5, 20.6, 20.7, 20.8, 20.9}) {
        zarad(n, t);
    }
    t5->zavri();
    k.over(predani->size() == 1 && predani->front().chybiMs == 0, [&] {
        return QStringLiteral("limit dobíhání až za frontou zápisu: ") + textChybi(*predani);
    });
    k.over(segmenty->size() == 2,
           [&] { return QStringLiteral("segmenty 7l ") + seznam(nazvy(*segmenty)); });
    // The old source covers 20.0 to 20.4, 19200 frames; the new one has six buffers from 20.4 to
    // 21.0, 28800 frames. Closing follows the last zarad directly, so the queue is written out by
    // zavri itself.
    delkySouboru(k, b.predani, QStringLiteral("system"), {19200, 28800}, QStringLiteral("7l "),
                 QStringLiteral(" (zavření má dopsat frontu)"));

    // The queued limit must end a source that stops delivering while it
    // drains: its report comes from the limit, not from closing the track.
    auto dalsi = std::make_shared<std::vector<NahravacPredani>>();
    // Records into the same folder as the track above. Taken file numbers are skipped, so the
    // files checked before are left as they are.
    const auto t = stopa(Stopa::system, b.predani, tedMinus(50),
                         std::make_shared<std::vector<Segment>>(), dalsi);
    const int stary = t->novyZdroj(true);
    t->zarad(b.buf(b.f.mono48), hostPo(b.zakladPredani, 30.0), stary);
    const int novy = t->novyZdroj(true);
    // In another format, so it is not held for a sample match.
    t->zarad(b.buf(b.f.stereo48), hostPo(b.zakladPredani, 30.3), novy);
    t->vyprsDobihaniPoZapisu(0);
    // The handover and the limit both run on the queue, so the states may be read only after it
    // has emptied. The old data end at 30.1 and the new start at 30.3: 200 ms are missing.
    t->dopis();
    k.over(t->stav(stary) == Stav::konec && dalsi->size() == 1 &&
               std::abs(dalsi->front().chybiMs - 200) < 1,
           [&] {
               return QStringLiteral("limit dobíhání má ukončit zdroj, který přestal dodávat: ") +
                      textStavu(t->stav(stary)) + QStringLiteral(", ") + textChybi(*dalsi);
           });
    t->zavri();
}

// Checks that the old source's silence is measured by the times of its buffers and not by how late
// a held-up queue gets to them.
void zdrzenaFronta(Beh& b) {
    const QDir slozka(b.slozka.filePath(QStringLiteral("fronta")));
    slozka.mkpath(QStringLiteral("."));
    auto zdrzet = std::make_shared<std::atomic<bool>>(false);
    NahravacStopa::Zpetna zpetna;
    // Segments are announced on the write queue: a slow announcement holds
    // up every buffer queued behind it.
    zpetna.ohlas = [zdrzet](const Segment&) {
        if (*zdrzet) {
            QThread::msleep(450);
        }
    };
    const auto t6 = NahravacStopa::create(Stopa::mic, slozka.path(), Hodiny::ted(), zpetna);
    const int z1 = t6->novyZdroj(true);
    for (int i = 0; i < 3; ++i) {
        t6->zarad(b.buf(b.f.mono48), std::nullopt, z1);
    }
    // mic-001 has to be announced before the delay is switched on, otherwise the wait would fall
    // on the wrong segment.
    t6->dopis();
    const int z2 = t6->novyZdroj(true);
    *zdrzet = true;
    // z1 changes from mono to stereo, which makes it open mic-002. That announcement sleeps for
    // 450 ms while the remaining buffers of both sources line up behind it.
    for (int i = 0; i < 4; ++i) {
        t6->zarad(b.buf(b.f.stereo48), std::nullopt, z1);
        t6->zarad(b.buf(b.f.mono48, true), std::nullopt, z2);
    }
    t6->zarad(b.buf(b.f.stereo48), std::nullopt, z1);
    t6->zarad(b.buf(b.f.mono48, true), std::nullopt, z2);
    t6->zarad(b.buf(b.f.stereo48), std::nullopt, z1);
    t6->dopis();
    *zdrzet = false;
    b.k.over(t6->stav(z2) == Stav::cekajici && t6->stav(z1) == Stav::aktivni, [&] {
        return QStringLiteral(
                   "zdržená fronta zápisu nesmí vypadat jako mlčení starého zdroje: starý ") +
               textStavu(t6->stav(z1)) + QStringLiteral(", nový s nulami ") +
               textStavu(t6->stav(z2));
    });
    t6->zavri();
    const std::int64_t snimku = snimkuSouboru(slozka.filePath(QStringLiteral("mic-002.caf")));
    if (snimku < 0) {
        b.k.pridej(QStringLiteral("mic-002.caf po zdržení fronty chybí"));
    } else {
        // z1 sent six stereo buffers after the change, four in the loop and two after it: 6 × 4800
        // = 28800 frames.
        b.k.over(snimku == 28800, [&] {
            return QStringLiteral("řeč starého zdroje po zdržení fronty: ") +
                   QString::number(snimku) + QStringLiteral(" snímků, čekáno 28800");
        });
    }
}

// Checks the bound between a gap that is filled with silence, here 10 s, and one that starts a new
// segment by the clock, here 40 s. Reads b.uptime, so predaniZdroju has to run before it.
void dlouheTicho(Beh& b) {
    Kontroly& k = b.k;
    const QDir slozka(b.slozka.filePath(QStringLiteral("ticho")));
    slozka.mkpath(QStringLiteral("."));
    auto segmenty = std::make_shared<std::vector<Segment>>();
    auto predani = std::make_shared<std::vector<NahravacPredani>>();
    const auto t7 = stopa(Stopa::system, slozka, tedMinus(110), segmenty, predani);
    const HostCas zaklad = hostPred(100);
    const double u = b.uptime;
    const auto dej = [&](int zdroj, double t, double ted) {
        t7->prijmi(b.buf(b.f.mono48), hostPo(zaklad, t), zdroj, ted);
    };
    const auto stav = [&](int zdroj) { return textStavu(t7->stav(zdroj)); };

    const int a = t7->novyZdroj(true);
    for (const double t : {0.0, 0.1, 0.2}) {
        dej(a, t, u + t);
    }
    const int n = t7->novyZdroj(true);
    // The old data end at 0.3, so the gap is 40 s. The old source closes right away and no silence
    // is written for it.
    dej(n, 40.3, u + 40.3);
    k.over(t7->stav(n) == Stav::aktivni && t7->stav(a) == Stav::konec, [&] {
        return QStringLiteral(
                   "po 40 s ticha nemá starý zdroj dobíhat (dorovnával by 40 s ticha): ") +
               stav(a);
    });
    // The old source's late buffer finds it ended: no segment, no handover.
    dej(a, 40.31, u + 40.31);
    dej(n, 40.302, u + 40.31);
    if (segmenty->size() == 2) {
        // By the clock the segments belong at about 10 s and 50.3 s, 40.3 s apart.
        const double rozdil = (*segmenty)[1].offset - (*segmenty)[0].offset;
        k.over(std::abs(rozdil - 40.3) < 0.2, [&] {
            return QStringLiteral("offset po dlouhém tichu má být podle hodin: ") +
                   cislo((*segmenty)[0].offset) + QStringLiteral(", ") +
                   cislo((*segmenty)[1].offset);
        });
    } else {
        k.pridej(QStringLiteral("segmenty po dlouhém tichu ") + seznam(nazvy(*segmenty)));
    }
    // The clock difference has to be absent: this segment was placed by the clock and not chained
    // to the one before it.
    k.over(
        predani->size() == 1 && predani->front().chybiMs == 0 && !predani->front().rozdilHodinMs,
        [&] { return QStringLiteral("souhrn předání po dlouhém tichu ") + textPredani(*predani); });

    const int c = t7->novyZdroj(true);
    // The data of n end about 10 s earlier, close enough to fill, so n stays on until it reaches
    // 50.4.
    dej(c, 50.4, u + 50.4);
    k.over(t7->stav(n) == Stav::dobiha, [&] {
        return QStringLiteral("mezera 10 s se má dorovnat do bodu předání: ") + stav(n);
    });
    // One late buffer is enough: the writer fills the silence before it and cuts it at the
    // handover point.
    dej(n, 50.35, u + 50.41);
    k.over(t7->stav(n) == Stav::konec,
           [&] { return QStringLiteral("starý má doběhnout do bodu předání: ") + stav(n); });
    t7->zavri();
    // 14400 frames are the first 0.3 s. 484800 are the 10.1 s from 40.3 to 50.4, silence included.
    delkySouboru(k, slozka, QStringLiteral("system"), {14400, 484800, 4800}, QStringLiteral("9 "));
}

// Covers sources created with novyZdroj(false), which stand aside until potvrdZdroj or their first
// buffer confirms them, and then the test for recent sound.
void spousteneZdroje(Beh& b) {
    Kontroly& k = b.k;
    const auto t8 = NahravacStopa::create(Stopa::mic, b.slozka.filePath(QStringLiteral("ticho")),
                                          Hodiny::ted(), {});
    const double u = b.uptime;
    const auto dej = [&](int zdroj, double ted, bool nuly = false) {
        t8->prijmi(b.buf(b.f.mono48, nuly), std::nullopt, zdroj, ted);
    };
    const auto stav = [&](int zdroj) { return textStavu(t8->stav(zdroj)); };

    const int a = t8->novyZdroj(true);
    dej(a, u);
    const int n = t8->novyZdroj(true);
    // The prepared source has a place of its own beside the waiting one, so both read as cekajici
    // and ending it leaves n alone.
    const int c = t8->novyZdroj(false);
    k.over(t8->stav(n) == Stav::cekajici && t8->stav(c) == Stav::cekajici,
           [&] { return QStringLiteral("spouštěný zdroj nemá čekající nahradit: ") + stav(n); });
    t8->ukonciZdroj(c);
    k.over(t8->stav(n) == Stav::cekajici && t8->stav(c) == Stav::konec, [&] {
        return QStringLiteral("nepovedený start nemá zrušit čekající zdroj: ") + stav(n);
    });
    const int d = t8->novyZdroj(false);
    t8->potvrdZdroj(d);
    k.over(t8->stav(n) == Stav::konec && t8->stav(d) == Stav::cekajici, [&] {
        return QStringLiteral("potvrzený zdroj nahradí čekající: ") + stav(n) + u' ' + stav(d);
    });
    const int e = t8->novyZdroj(false);
    // The buffer confirms the source first, which pushes d out, and then its sound lets the source
    // take over, both in one call.
    dej(e, u + 0.1);
    k.over(t8->stav(e) == Stav::aktivni && t8->stav(d) == Stav::konec, [&] {
        return QStringLiteral("první buffer spouštěného zdroje ho potvrdí: ") + stav(e) + u' ' +
               stav(d);
    });
    const double v = nahravacUptime();
    // A buffer of zeros moves the time of the last buffer but not of the last sound, which is
    // still u + 0.1, about 100 s back.
    dej(e, v + 100, true);
    k.over(!t8->slysiZvuk(2.5, v + 100) && t8->dorucila(), "nulový buffer není zvuk");
    // Sound at v + 101 is 1 s old at v + 102, inside the 2.5 s, and 9 s old at v + 110.
    dej(e, v + 101);
    k.over(t8->slysiZvuk(2.5, v + 102) && !t8->slysiZvuk(2.5, v + 110), "zvuk platí 2,5 s");
    t8->zavri();
}

}  // namespace kvelo::NahravacSamotest
