/*
 * Simulates a recording during which another application fills the disk, and checks that it stops
 * in time and stays whole. Each pass of the loop feeds one second of tone to both tracks without
 * waiting for the clock; whenever the guard asks for it, the free space is measured, and the
 * filler file grows unless the guard stops the recording. Afterwards the tracks are closed, the
 * session is saved and read back, and each segment file is opened and measured. Status 0 means a
 * passed check or a start refused for lack of space.
 */
#include "main/SimulaceScenare.h"

#include "core/Cesty.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Mutex.h"
#include "main/Vypis.h"
#include "recorder/CafCteni.h"
#include "recorder/MistoNaDisku.h"
#include "recorder/NahravacCas.h"
#include "recorder/NahravacMicBuffer.h"
#include "recorder/NahravacStopa.h"
#include "store/Seance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <variant>

namespace kvelo::Simulace {

namespace {

using Bajtu = std::optional<std::int64_t>;

// A measurement that failed is shown as a question mark, so it can't be mistaken for zero bytes
// free.
QString textVolna(Bajtu volno) {
    return volno ? MistoNaDisku::text(*volno) : QStringLiteral("?");
}

QString popis(const MistoNaDisku::PredStartem& rozhodnuti) {
    if (const auto* v = std::get_if<MistoNaDisku::Varovat>(&rozhodnuti)) {
        return QStringLiteral("varovat: ") + v->veta;
    }
    if (const auto* n = std::get_if<MistoNaDisku::Nespoustet>(&rozhodnuti)) {
        return QStringLiteral("nespoustet: ") + n->veta;
    }
    return QStringLiteral("vPoradku");
}

// What the tracks announce on their write queues.
struct Sberac {
    // Taken by both callbacks, which run on the tracks' queues, and by the final copy in disk().
    Mutex zamek;
    QList<Segment> segmenty KVELO_GUARDED_BY(zamek);
    QStringList chyby KVELO_GUARDED_BY(zamek);

    // The callbacks keep a pointer to this object, so it must outlive the tracks that hold them;
    // disk() therefore declares it before them.
    NahravacStopa::Zpetna zpetna() {
        NahravacStopa::Zpetna z;
        z.ohlas = [this](const Segment& s) {
            const Zamek zz(zamek);
            segmenty.append(s);
        };
        z.chyba = [this](const QString& text) {
            const Zamek zz(zamek);
            chyby.append(text);
        };
        return z;
    }
};

// Another application eating the disk: a file in the support folder that
// grows by blocks of a million zero bytes and goes when the scenario ends,
// whichever way.
class Balast {
public:
    // Removes what a run that broke off may have left, then creates an empty file for pridej to
    // append to.
    Balast() : cesta_(Cesty::podpora() + QStringLiteral("/balast-jine-aplikace.bin")) {
        QFile::remove(cesta_);
        QFile soubor(cesta_);
        static_cast<void>(soubor.open(QIODevice::WriteOnly));
    }
    ~Balast() { QFile::remove(cesta_); }
    Balast(const Balast&) = delete;
    Balast& operator=(const Balast&) = delete;

    // A failed write only slows the filling.
    void pridej(int bloku) const {
        QFile soubor(cesta_);
        if (!soubor.open(QIODevice::Append)) {
            return;
        }
        const QByteArray blok(1'000'000, '\0');
        for (int i = 0; i < bloku; ++i) {
            if (soubor.write(blok) != blok.size()) {
                return;
            }
        }
    }

private:
    QString cesta_;
};

// The microphone delivers three interleaved channels, the computer's sound
// two separate ones; a second of each, a tone.
struct Vstupy {
    std::vector<float> mic;
    // Points into the samples of mic. Moving the structure keeps the pointer valid, since a moved
    // vector hands over its storage; a copy would still point at the original's samples.
    BlokZvuku micBlok;
    BufferPcm system;
};

std::optional<Vstupy> vstupy() {
    constexpr int frekvence = 48'000;
    auto system = BufferPcm::novy({frekvence, 2, DruhVzorku::float32, false}, frekvence);
    if (!system) {
        return std::nullopt;
    }
    Vstupy v{std::vector<float>(3 * frekvence), {}, *system};
    for (int n = 0; n < frekvence; ++n) {
        const double faze = 2 * std::numbers::pi * n / frekvence;
        const auto mic = static_cast<float>(0.3 * std::sin(220 * faze));
        // Interleaved channels: frame n takes the places 3n to 3n + 2, so frame 10 fills 30, 31
        // and 32 with the same value.
        std::fill_n(v.mic.begin() + 3 * n, 3, mic);
        const auto zvuk = static_cast<float>(0.2 * std::sin(330 * faze));
        v.system.plovouci(0)[n] = zvuk;
        v.system.plovouci(1)[n] = zvuk;
    }
    v.system.nastavDelku(frekvence);
    // Set once the vector has its final size, since a reallocation would leave the pointer
    // dangling. The size is in bytes: 3 × 48,000 samples of 4 bytes are 576,000.
    v.micBlok = {3, reinterpret_cast<std::byte*>(v.mic.data()), v.mic.size() * sizeof(float)};
    return v;
}

// One line per segment file as a reader outside the recorder sees it;
// false when it does not hold the time recorded or the microphone is not
// mono.
bool overSegment(const Seance& seance, const Segment& segment, double nahrano) {
    const QString cesta = QDir(seance.slozka()).filePath(segment.soubor);
    const auto soubor = CafCteni::otevri(cesta);
    if (!soubor) {
        vypis(segment.soubor + QStringLiteral(": NEJDE OTEVŘÍT"));
        return false;
    }
    const double delka = static_cast<double>(soubor->snimku()) / soubor->frekvence();
    vypis(segment.soubor + QStringLiteral(": ") + QString::number(soubor->kanaly()) +
          QStringLiteral(" k, ") + QString::number(std::lround(soubor->frekvence())) +
          QStringLiteral(" Hz, ") + QString::number(delka, 'f', 1) + QStringLiteral(" s, ") +
          MistoNaDisku::text(QFileInfo(cesta).size()));
    bool ok = true;
    // The length may differ by up to a second and a half either way: with 600 s recorded, a file
    // of 598.6 s passes and one of 598.4 s does not.
    if (std::abs(delka - nahrano) > 1.5) {
        vypis(QStringLiteral("  délka nesedí, čekal jsem ") + QString::number(nahrano) +
              QStringLiteral(" s"));
        ok = false;
    }
    if (segment.stopa == Stopa::mic && soubor->kanaly() != 1) {
        vypis(QStringLiteral("  mikrofon má být mono"));
        ok = false;
    }
    return ok;
}

}  // namespace

// The argument is how many blocks of a million bytes the filler gains after a measurement that
// lets the recording go on; with 0 it never grows.
int disk(int balastMB) {
    const QString slozka = Cesty::nahravky();
    const auto zmer = [&] { return MistoNaDisku::volno(slozka); };
    const Bajtu predStartem = zmer();
    const MistoNaDisku::PredStartem rozhodnuti = MistoNaDisku::predStartem(predStartem);
    vypis(QStringLiteral("před startem: volno ") + textVolna(predStartem) + QStringLiteral(" → ") +
          popis(rozhodnuti));
    // A refusal to start is a valid outcome on a disk that is already full, hence 0 and no
    // session.
    if (std::holds_alternative<MistoNaDisku::Nespoustet>(rozhodnuti)) {
        vypis(QStringLiteral("VYSLEDEK nespusteno"));
        return 0;
    }

    // The session starts two hours back and the loop covers one hour at most, so its simulated end
    // is never in the future.
    std::optional<Seance> nova = novaSeance(QStringLiteral("Zoom"), QStringLiteral("us.zoom.xos"),
                                            Hodiny::tedUtc().addSecs(-7200));
    if (!nova) {
        return 1;
    }
    Seance& seance = *nova;
    seance.uloz();
    Sberac sberac;
    const auto mic =
        NahravacStopa::create(Stopa::mic, seance.slozka(), seance.zacatek, sberac.zpetna());
    const auto system =
        NahravacStopa::create(Stopa::system, seance.slozka(), seance.zacatek, sberac.zpetna());

    const auto prevod = NahravacMicBuffer::vytvor(48'000, {3});
    std::optional<Vstupy> vstup = vstupy();
    if (!prevod || !vstup) {
        vypis(QStringLiteral("formáty nejdou vytvořit"));
        return 1;
    }
    vypis(QStringLiteral("mikrofon má 3 kanály, zapisuje se jako ") +
          QString::number(prevod->format().kanaly) + QStringLiteral(" kanál"));

    // Made only after the first measurement and the set-up, and held in an optional so that it can
    // be removed before the function ends.
    std::optional<Balast> balast(std::in_place);

    // Puts the first block two hours before now on the host clock too, in step with the session's
    // start.
    const HostCas zaklad = NahravacCas::ted() - NahravacCas::host(7200);
    HlidacMista hlidac(false);
    bool zastaveno = false;
    int t = 0;
    for (int j = 0; j < 3600; ++j) {
        const HostCas h = NahravacCas::host(j) + zaklad;
        const auto prevedeny = prevod->prevezmi(std::span(&vstup->micBlok, 1));
        // When the conversion yields no buffer, the microphone misses this second, while the
        // computer's sound still gets its own.
        if (prevedeny.druh == NahravacMicBuffer::Vysledek::Druh::buffer && prevedeny.buffer) {
            mic->prijmi(*prevedeny.buffer, h);
        }
        system->prijmi(vstup->system, h);
        // Counts the seconds delivered so far, so after the first pass, with j at 0, it is 1.
        t = j + 1;
        if (!hlidac.maMerit(t)) {
            continue;
        }
        const Bajtu volno = zmer();
        const HlidacMista::Akce akce = hlidac.vyhodnot(volno);
        if (const auto* v = std::get_if<HlidacMista::Varovat>(&akce)) {
            vypis(Format::casovaZnacka(t) + QStringLiteral(" VAROVANI ") +
                  MistoNaDisku::vetaVarovani(v->volno));
        } else if (const auto* z = std::get_if<HlidacMista::Zastavit>(&akce)) {
            vypis(Format::casovaZnacka(t) + QStringLiteral(" ZASTAVENI ") +
                  MistoNaDisku::vetaZastaveni(z->volno));
            zastaveno = true;
            break;
        } else {
            vypis(Format::casovaZnacka(t) + QStringLiteral(" volno ") + textVolna(volno));
        }
        // Reached after a warning as well as after a plain measurement; only a stop leaves the
        // loop before it.
        balast->pridej(balastMB);
    }

    // Both tracks are closed before the collector is read, since they report segments and errors
    // from their own queues.
    mic->zavri();
    system->zavri();
    QList<Segment> segmenty;
    QStringList chyby;
    {
        const Zamek z(sberac.zamek);
        segmenty = sberac.segmenty;
        chyby = sberac.chyby;
    }
    // Sorted by file name, so the order doesn't depend on which track reported first.
    std::sort(segmenty.begin(), segmenty.end(),
              [](const Segment& a, const Segment& b) { return a.soubor < b.soubor; });
    // The end comes from the simulated seconds, not the clock: a stop at t = 900 gives a session
    // of 15 minutes.
    seance.konec = seance.zacatek.addSecs(t);
    seance.segmenty = segmenty;
    seance.stav = StavSeance::ceka;
    seance.uloz();

    vypis(QStringLiteral("po uložení: volno ") + textVolna(zmer()) + QStringLiteral(", segmentů ") +
          QString::number(segmenty.size()) + QStringLiteral(", chyb zápisu ") +
          QString::number(chyby.size()));
    // Read back from disk, so the verdict rests on what was saved and not on the object in memory.
    // A loop that ran its full hour without a stop fails here too.
    const auto nactena = Seance::nacti(seance.id);
    bool ok = zastaveno && chyby.isEmpty() && nactena && nactena->stav == StavSeance::ceka;
    for (const Segment& segment : segmenty) {
        // The check stands first, so each segment still prints its line after an earlier one has
        // failed.
        ok = overSegment(seance, segment, t) && ok;
    }

    // Gives the filler's space back now; the segments were checked while it was still taken.
    balast.reset();
    logVyprazdni();
    vypis(QStringLiteral("SEANCE ") + seance.id);
    // Two segments mean one unbroken file for each track.
    if (ok && segmenty.size() == 2) {
        vypis(QStringLiteral("VYSLEDEK ok: nahrávka se při ") +
              MistoNaDisku::text(MistoNaDisku::prahZastaveni) +
              QStringLiteral(" zastavila a je celá na disku"));
        return 0;
    }
    vypis(QStringLiteral("VYSLEDEK chyba"));
    return 1;
}

}  // namespace kvelo::Simulace
