/*
 * Checks the level meter, the cutting of a track into segment files and what those files hold,
 * with a synthetic tone and made-up host times in place of a device. Nahravac::samotest carries
 * one Beh through the sections; those here put their failures into its Kontroly, and that list is
 * the result. Order matters: the sections write numbered files into one folder, and the read-back
 * afterwards expects exact names and frame counts. Tracks report new segments through a callback
 * into a shared vector, which the checks read straight after a call, so a report must have arrived
 * by the time the call returns.
 */
#include "recorder/NahravacSamotest.h"

#include "core/Hodiny.h"
#include "recorder/CafCteni.h"
#include "recorder/Nahravac.h"
#include "recorder/NahravacPovoleni.h"
#include "recorder/NahravacUroven.h"
#include "recorder/NahravacZapis.h"

#include <QUuid>

#include <cmath>
#include <exception>

namespace kvelo {

namespace NahravacSamotest {

using SamotestHodnota::cislo;
using SamotestHodnota::cisloFloat;
using SamotestHodnota::seznam;

// The phase lives in Beh, so successive buffers join into one tone across sections too. The
// samples a section gets therefore depend on what ran before it; the level checks avoid this by
// measuring whole periods.
BufferPcm Beh::sinus(const FormatZvuku& format, std::int64_t snimku, float amplituda) {
    return nahravacSinus(format, snimku, amplituda, 440, faze);
}

// The length follows the sample rate: 4800 frames at 48 kHz, 4410 at 44.1 kHz, 1600 at 16 kHz. The
// frame counts expected by the read-back are sums of these.
BufferPcm Beh::buf(const FormatZvuku& format, bool nuly) {
    return sinus(format, std::llround(format.frekvence / 10), nuly ? 0.0F : 0.5F);
}

HostCas hostPred(double sekund) {
    return static_cast<HostCas>(static_cast<std::int64_t>(NahravacCas::ted()) -
                                static_cast<std::int64_t>(NahravacCas::host(sekund)));
}

HostCas hostPo(HostCas zaklad, double sekund) {
    return zaklad + NahravacCas::host(sekund);
}

QDateTime tedMinus(double sekund) {
    return Hodiny::ted().addMSecs(-std::llround(sekund * 1000));
}

// The callbacks hold the vectors by shared_ptr, so a late report from the track still finds its
// vector alive. An absent vector leaves its callback unset.
std::shared_ptr<NahravacStopa> stopa(Stopa druh, const QDir& slozka, const QDateTime& zacatek,
                                     std::shared_ptr<std::vector<Segment>> segmenty,
                                     std::shared_ptr<std::vector<NahravacPredani>> predani,
                                     std::function<void()> zmena) {
    NahravacStopa::Zpetna zpetna;
    if (segmenty) {
        zpetna.ohlas = [segmenty](const Segment& s) { segmenty->push_back(s); };
    }
    if (predani) {
        zpetna.predani = [predani](const NahravacPredani& p) { predani->push_back(p); };
    }
    zpetna.zmena = std::move(zmena);
    return NahravacStopa::create(druh, slozka.path(), zacatek, std::move(zpetna));
}

QStringList nazvy(const std::vector<Segment>& segmenty) {
    QStringList n;
    for (const Segment& s : segmenty) {
        n.append(s.soubor);
    }
    return n;
}

std::int64_t snimkuSouboru(const QString& cesta) {
    const std::optional<CafCteni> caf = CafCteni::otevri(cesta);
    return caf ? caf->snimku() : -1;
}

namespace {

QString textOffsetu(const std::vector<Segment>& segmenty) {
    QStringList t;
    for (const Segment& s : segmenty) {
        t.append(cislo(s.offset));
    }
    return u'[' + t.join(QStringLiteral(", ")) + u']';
}

// A segment file read back whole: its format and its samples, interleaved.
struct Nacteny {
    // The format is built with its interleaved flag off, while `vzorky` is interleaved; index the
    // samples by frame times channel count and don't go by the flag.
    FormatZvuku format;
    std::int64_t snimku = 0;
    std::vector<float> vzorky;
};

// The int16 passed here merely completes the format for popis(); the real width and the float mark
// come from the file and are appended, so 3 bytes a sample read as "24 bit".
QString popisSouboru(const CafCteni& caf) {
    return NahravacZapis::popis({caf.frekvence(), caf.kanaly(), DruhVzorku::int16, true}) +
           QStringLiteral(", ") + QString::number(caf.bajtuVzorku() * 8) +
           (caf.plovouci() ? QStringLiteral(" bit float") : QStringLiteral(" bit"));
}

// Failing to open or to read records a failure and returns nothing, so callers can skip the file
// without reporting it again.
std::optional<Nacteny> nacti(Kontroly& k, const QDir& slozka, const QString& nazev) {
    const std::optional<CafCteni> caf = CafCteni::otevri(slozka.filePath(nazev));
    if (!caf) {
        k.pridej(nazev + QStringLiteral(" nejde otevřít"));
        return std::nullopt;
    }
    // A wrong sample type is recorded but doesn't stop the reading, so the length and signal
    // checks still run on such a file.
    if (caf->plovouci() || caf->bajtuVzorku() != 2) {
        k.pridej(nazev + QStringLiteral(" není 16 bit PCM: ") + popisSouboru(*caf));
    }
    std::optional<std::vector<float>> vzorky = caf->cti(0, caf->snimku());
    if (!vzorky) {
        k.pridej(nazev + QStringLiteral(" čtení: nejde přečíst ") + QString::number(caf->snimku()) +
                 QStringLiteral(" snímků"));
        return std::nullopt;
    }
    return Nacteny{{caf->frekvence(), caf->kanaly(), DruhVzorku::float32, false},
                   caf->snimku(),
                   std::move(*vzorky)};
}

// RMS of channel 0 between two times in seconds.
float rmsUseku(const Nacteny& n, double od, double do_) {
    // Times become frames by truncation, and the end is clamped to the file: 1.1 to 1.6 s at 48
    // kHz is frames 52800 up to, but not including, 76800.
    const auto prvni = static_cast<std::int64_t>(od * n.format.frekvence);
    const std::int64_t konec =
        std::min(static_cast<std::int64_t>(do_ * n.format.frekvence), n.snimku);
    // An empty range gives 0, the same as silence, so a silence check needs the file's length
    // checked beside it.
    if (konec <= prvni || prvni < 0 || n.format.kanaly < 1) {
        return 0;
    }
    double soucet = 0;
    for (std::int64_t i = prvni; i < konec; ++i) {
        const double x = n.vzorky[static_cast<std::size_t>(i * n.format.kanaly)];
        soucet += x * x;
    }
    return static_cast<float>(std::sqrt(soucet / static_cast<double>(konec - prvni)));
}

QString popis(const Nacteny& n) {
    return NahravacZapis::popis(n.format);
}

// For starts whose failure shows up later as a missing name or a wrong count. The microphone
// track's first start doesn't use it, because there a failure must end the suite.
void zahajBezChyby(NahravacStopa& s, const FormatZvuku& format, HostCas host) {
    try {
        s.zahajSegment(format, host);
    } catch (const std::exception&) {
        // The checks that follow see the segment that did not start.
    }
}

}  // namespace

void uroven(Beh& b) {
    Kontroly& k = b.k;
    // A sine of amplitude 0.5 has an RMS of 0.5 / √2 = 0.35355. A tenth of a second holds exactly
    // 44 periods of 440 Hz, so the phase the tone starts at doesn't change the result.
    const float mono = NahravacUroven::rms(b.sinus(b.f.mono48, 4800));
    k.over(std::abs(mono - 0.35355F) < 0.002F,
           [&] { return QStringLiteral("RMS sinusu (mono) ") + cisloFloat(mono); });
    const float stereo = NahravacUroven::rms(b.sinus(b.f.stereo44prokl, 4410));
    k.over(std::abs(stereo - 0.35355F) < 0.002F,
           [&] { return QStringLiteral("RMS sinusu (stereo prokl.) ") + cisloFloat(stereo); });

    // The second argument of pridej() and the one of aktualni() are times in seconds, so the
    // meter's fall and rise are tested without waiting. The steps build on each other: 0.8 at
    // 10.0, silence at 10.1, full level at 10.2.
    NahravacUroven u;
    k.over(u.aktualni(10) == 0, "úroveň před prvním bufferem ≠ 0");
    u.pridej(0.8F, 10);
    const float prvni = u.aktualni(10);
    k.over(std::abs(prvni - 0.8F) < 0.01F,
           [&] { return QStringLiteral("první hodnota ") + cisloFloat(prvni); });
    // One silent buffer 100 ms later may lower the level but not drop it: from 0.8 it must land
    // between 0.4 and 0.7.
    u.pridej(0.0F, 10.1);
    const float pokles = u.aktualni(10.1);
    k.over(pokles > 0.4F && pokles < 0.7F,
           [&] { return QStringLiteral("pokles po 100 ms má být mírný: ") + cisloFloat(pokles); });
    u.pridej(1.0F, 10.2);
    const float nabeh = u.aktualni(10.2);
    k.over(nabeh > 0.9F,
           [&] { return QStringLiteral("náběh má být rychlý: ") + cisloFloat(nabeh); });
    k.over(u.aktualni(10.6) < u.aktualni(10.2), "bez bufferů má úroveň klesat");
    // The last buffer came at 10.2, so 11.3 is 1.1 s without one. The level must be exactly 0 by
    // then, not merely small.
    k.over(u.aktualni(11.3) == 0, "po 1 s bez bufferů má být 0");
}

// Drives one track through a short gap, a long gap, restarts without data, a format change and
// closing. The expected segment count grows from step to step, so a step added in between shifts
// the checks below it and the read-back.
bool stopaMikrofonu(Beh& b) {
    Kontroly& k = b.k;
    auto segmenty = std::make_shared<std::vector<Segment>>();
    const auto t1 = stopa(Stopa::mic, b.slozka, tedMinus(110), segmenty);
    // The track begins 110 s ago and its first segment 100 s ago, which makes the offset 10 s. The
    // tolerance of 0.5 s absorbs the time between reading the two clocks.
    const HostCas zaklad = hostPred(100);
    try {
        t1->zahajSegment(b.f.mono48, zaklad);
    } catch (const std::exception& e) {
        k.pridej(QStringLiteral("zahajSegment: ") + QString::fromUtf8(e.what()));
        // Without a first segment the later sections have nothing to build on; the caller skips
        // them on false.
        t1->zavri();
        return false;
    }
    k.over(nazvy(*segmenty) == QStringList{QStringLiteral("mic-001.caf")},
           [&] { return QStringLiteral("první segment ") + seznam(nazvy(*segmenty)); });
    if (!segmenty->empty()) {
        const double offset = segmenty->front().offset;
        k.over(std::abs(offset - 10) < 0.5, [&] {
            return QStringLiteral("offset mic-001 ") + cislo(offset) +
                   QStringLiteral(" (čekáno ~10 s)");
        });
    }

    for (int i = 0; i < 10; ++i) {
        t1->prijmi(b.buf(b.f.mono48), hostPo(zaklad, i / 10.0));
    }
    // The data so far ends at 1.0 s. The buffer stamped 1.05 must be appended directly, ending at
    // 1.1, because the read-back wants pure silence from 1.1 to 1.6. Then comes sound from 1.6 to
    // 2.0 s.
    for (const double t : {1.05, 1.6, 1.7, 1.8, 1.9}) {
        t1->prijmi(b.buf(b.f.mono48), hostPo(zaklad, t));
    }
    // Without a stamp the buffer simply follows the previous one, ending the file at 2.1 s. That
    // is 16 buffers of 4800 frames plus 24000 frames of silence: 100800.
    t1->prijmi(b.buf(b.f.mono48), std::nullopt);
    // The stamps lie about 98 s in the past, so freshness below 1 s can come from the time of
    // arrival but not from the stamps.
    k.over(t1->bezDat(nahravacUptime()) < 1 && t1->dorucila(), "stopa má hlásit čerstvá data");

    // A hole of nearly 38 s must open a new segment instead of being filled with silence. Its
    // offset is 10 + 40 = 50 s, and its three buffers make 14400 frames.
    for (const double t : {40.0, 40.1, 40.2}) {
        t1->prijmi(b.buf(b.f.mono48), hostPo(zaklad, t));
    }
    k.over(nazvy(*segmenty) ==
               QStringList{QStringLiteral("mic-001.caf"), QStringLiteral("mic-002.caf")},
           [&] { return QStringLiteral("po dlouhé mezeře ") + seznam(nazvy(*segmenty)); });
    if (segmenty->size() >= 2) {
        const double offset = (*segmenty)[1].offset;
        k.over(std::abs(offset - 50) < 0.5, [&] {
            return QStringLiteral("offset mic-002 ") + cislo(offset) +
                   QStringLiteral(" (čekáno ~50 s)");
        });
    }

    // Three starts with no data between them may add just one segment. The last start decides its
    // format, which the read-back confirms as 16 kHz mono.
    zahajBezChyby(*t1, b.f.stereo44prokl, NahravacCas::ted());
    zahajBezChyby(*t1, b.f.stereo44prokl, NahravacCas::ted());
    zahajBezChyby(*t1, b.f.mono16, NahravacCas::ted());
    k.over(nazvy(*segmenty) == QStringList{QStringLiteral("mic-001.caf"),
                                           QStringLiteral("mic-002.caf"),
                                           QStringLiteral("mic-003.caf")},
           [&] { return QStringLiteral("restarty bez dat ") + seznam(nazvy(*segmenty)); });

    for (int i = 0; i < 10; ++i) {
        t1->prijmi(b.sinus(b.f.mono16, 1600), std::nullopt);
    }
    // No zahajSegment() comes before these: the change of buffer format alone has to close mic-003
    // and open mic-004.
    for (int i = 0; i < 10; ++i) {
        t1->prijmi(b.sinus(b.f.stereo44prokl, 4410), std::nullopt);
    }
    k.over(segmenty->size() == 4 && segmenty->back().soubor == QStringLiteral("mic-004.caf"),
           [&] { return QStringLiteral("změna formátu bufferu ") + seznam(nazvy(*segmenty)); });
    bool rostou = true;
    for (std::size_t i = 1; i < segmenty->size(); ++i) {
        rostou = rostou && (*segmenty)[i - 1].offset <= (*segmenty)[i].offset;
    }
    k.over(rostou, [&] { return QStringLiteral("offsety mají růst ") + textOffsetu(*segmenty); });

    t1->zavri();
    // After zavri() neither a buffer nor a start may create a segment, so the count stays at 4.
    t1->prijmi(b.sinus(b.f.stereo44prokl, 4410), std::nullopt);
    zahajBezChyby(*t1, b.f.mono16, NahravacCas::ted());
    k.over(segmenty->size() == 4,
           [&] { return QStringLiteral("po zavření vznikl segment ") + seznam(nazvy(*segmenty)); });
    return true;
}

void ctyrkanalovaStopa(Beh& b) {
    auto segmenty = std::make_shared<std::vector<Segment>>();
    const auto t2 = stopa(Stopa::system, b.slozka, Hodiny::ted(), segmenty);
    // Stamped back to back from the segment's start: a stamp read from the
    // clock after a stall would be a gap the writer fills.
    const HostCas zacatek = NahravacCas::ted();
    zahajBezChyby(*t2, b.f.ctyrkanal48, zacatek);
    // Five buffers of 4800 frames give the 24000 frames expected of system-001.
    for (int i = 0; i < 5; ++i) {
        t2->prijmi(b.sinus(b.f.ctyrkanal48, 4800), hostPo(zacatek, 0.1 * i));
    }
    t2->zavri();
    b.k.over(nazvy(*segmenty) == QStringList{QStringLiteral("system-001.caf")},
             [&] { return QStringLiteral("segmenty system ") + seznam(nazvy(*segmenty)); });
}

// Keeps delivery and sound apart: zeros count as delivered data, but not as sound. It needs
// system-001 to be there already, since a new track on the same folder is expected to go on with
// system-002.
void nuloveBuffery(Beh& b) {
    Kontroly& k = b.k;
    auto segmenty = std::make_shared<std::vector<Segment>>();
    const auto t3 = stopa(Stopa::system, b.slozka, Hodiny::ted(), segmenty);
    zahajBezChyby(*t3, b.f.mono48, NahravacCas::ted());
    const double u = nahravacUptime();

    // No samples are written here, so the section relies on a new buffer being zeroed.
    BufferPcm nuly = *BufferPcm::novy(b.f.mono48, 4800);
    nuly.nastavDelku(4800);
    t3->prijmi(nuly, std::nullopt);
    k.over(t3->dorucila(), "nulový buffer se má počítat jako doručený");
    // Asking with an uptime 10 s ahead shows ten seconds without sound at once; 0.1 s is left for
    // the time the calls take.
    const double poNulach = t3->bezZvuku(u + 10);
    k.over(poNulach >= 9.9,
           [&] { return QStringLiteral("po samých nulách má bezZvuku růst: ") + cislo(poNulach); });
    t3->prijmi(b.sinus(b.f.mono48, 4800), std::nullopt);
    const double poZvuku = t3->bezZvuku(nahravacUptime());
    k.over(poZvuku < 1,
           [&] { return QStringLiteral("po zvuku má bezZvuku spadnout: ") + cislo(poZvuku); });
    t3->prijmi(b.sinus(b.f.mono48, 4800, 0.000001F), std::nullopt);
    k.over(t3->bezZvuku(nahravacUptime()) < 1, "velmi tichý (nenulový) buffer není ticho");
    t3->zavri();
    k.over(nazvy(*segmenty) == QStringList{QStringLiteral("system-002.caf")},
           [&] { return QStringLiteral("segmenty nulové stopy ") + seznam(nazvy(*segmenty)); });

    // The permission query must simply answer, with or without a sound
    // server; what it answers does not matter here.
    [[maybe_unused]] const auto povoleni = NahravacPovoleni::systemovyZvuk(*sdilenyZvukovySystem());
}

// Needs the tracks of the earlier sections closed, as the expected counts are those of finished
// files. Files that nacti() refuses are skipped, their failure being recorded there.
void souboryZpet(Kontroly& k, const QDir& slozka) {
    const auto snimky = [](const Nacteny& n) { return QString::number(n.snimku); };
    if (const auto m1 = nacti(k, slozka, QStringLiteral("mic-001.caf"))) {
        k.over(m1->snimku == 100800, [&] {
            return QStringLiteral("mic-001: ") + snimky(*m1) +
                   QStringLiteral(" snímků, čekáno 100800 (2,1 s)");
        });
        k.over(m1->format.frekvence == 48000 && m1->format.kanaly == 1,
               [&] { return QStringLiteral("mic-001 formát ") + popis(*m1); });
        const float signal = rmsUseku(*m1, 0, 1);
        // The tolerance of 0.01 leaves room for the rounding of the float tone to 16 bits.
        k.over(std::abs(signal - 0.3535F) < 0.01F,
               [&] { return QStringLiteral("mic-001 signál 0–1 s: ") + cisloFloat(signal); });
        const float mezera = rmsUseku(*m1, 1.1, 1.6);
        // Compared with exact 0, because filled frames must be true zeros, not faint noise.
        k.over(mezera == 0, [&] {
            return QStringLiteral("mic-001 dorovnaná mezera 1,1–1,6 s není ticho: ") +
                   cisloFloat(mezera);
        });
        const float poMezere = rmsUseku(*m1, 1.6, 2.1);
        k.over(std::abs(poMezere - 0.3535F) < 0.01F,
               [&] { return QStringLiteral("mic-001 signál po mezeře: ") + cisloFloat(poMezere); });
    }
    if (const auto m2 = nacti(k, slozka, QStringLiteral("mic-002.caf"))) {
        k.over(m2->snimku == 14400, [&] {
            return QStringLiteral("mic-002: ") + snimky(*m2) +
                   QStringLiteral(" snímků, čekáno 14400");
        });
    }
    // The counts follow from the sections: 10 × 1600 for mic-003, 10 × 4410 for mic-004 and 5 ×
    // 4800 for system-001.
    const struct {
        const char* nazev;
        std::int64_t snimku;
        double frekvence;  // 0: any
        int kanaly;
    } dalsi[] = {
        {"mic-003", 16000, 16000, 1},
        {"mic-004", 44100, 44100, 2},
        {"system-001", 24000, 0, 4},
    };
    for (const auto& d : dalsi) {
        const QString nazev = QString::fromUtf8(d.nazev);
        if (const auto n = nacti(k, slozka, nazev + QStringLiteral(".caf"))) {
            k.over(n->snimku == d.snimku &&
                       (d.frekvence == 0 || n->format.frekvence == d.frekvence) &&
                       n->format.kanaly == d.kanaly,
                   [&] { return nazev + QStringLiteral(": ") + snimky(*n) + u' ' + popis(*n); });
        }
    }
}

}  // namespace NahravacSamotest

QStringList Nahravac::samotest(const std::optional<QString>& slozka) {
    using namespace NahravacSamotest;
    Beh b;
    b.slozka = QDir(slozka.value_or(QDir::temp().filePath(
        QStringLiteral("kvelo-samotest-") + QUuid::createUuid().toString(QUuid::WithoutBraces))));
    b.slozka.mkpath(QStringLiteral("."));
    try {
        uroven(b);
        // When the first segment can't be started, the remaining sections are skipped and the
        // failure already recorded is the result.
        if (stopaMikrofonu(b)) {
            ctyrkanalovaStopa(b);
            nuloveBuffery(b);
            souboryZpet(b.k, b.slozka);
            bufferyTapu(b);
            predaniZdroju(b);
            frontaADobihani(b);
            zapisSeStropem(b);
            vyrezy(b);
            bufferyMikrofonu(b);
            zdrzenaFronta(b);
            zavreniSPlnouFrontou(b);
            dlouheTicho(b);
            spousteneZdroje(b);
            nulyMikrofonu(b);
            hlidaniSpanku(b);
            // Linux has no power-capability query: the sleep watch runs on
            // the sleep counter alone, so there is nothing of this machine's
            // capabilities to check.
            logovaniSelhani(b);
            necinnyNahravac(b);
        }
    } catch (const std::exception& e) {
        // An exception from a section becomes one more failure; the sections after it don't run,
        // but the clean-up below still does.
        b.k.pridej(QStringLiteral("výjimka: ") + QString::fromUtf8(e.what()));
    }
    // A folder given by the caller stays, so its files can be examined afterwards; the temporary
    // one goes, whether the checks passed or not.
    if (!slozka) {
        b.slozka.removeRecursively();
    }
    return b.k.selhani();
}

}  // namespace kvelo
