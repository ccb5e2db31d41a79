/*
 * Measures what a change of the default audio device does to a recording. testPrepnuti() has a
 * second copy of the program play a known noise through prehrajTestovaciSum(), records it and
 * causes two device changes, real or simulated. It then checks the recorded segments for gaps on
 * the timeline, for runs of zeros and for content that differs from the same noise generated
 * again. The result is 0 for a pass, 1 for an error or interruption, 2 when the test could not be
 * run and 3 when some content could not be measured.
 */
#include "devicetest/TestPrepnuti.h"

#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/PodrizeneProcesy.h"
#include "core/PodrizenyProces.h"
#include "core/Spust.h"
#include "devicetest/TestPrepnutiMereni.h"
#include "devicetest/TestPrepnutiTexty.h"
#include "devicetest/TestovaciSum.h"
#include "platform/zvuk/ZvukoveOvladani.h"
#include "recorder/CafCteni.h"
#include "recorder/Nahravac.h"
#include "recorder/NahravacCA.h"
#include "recorder/NahravacChyba.h"
#include "recorder/NahravacPovoleni.h"
#include "store/Seance.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QThread>

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace kvelo {

namespace {

// Set by SIGINT and SIGTERM: the switch test then puts the devices back
// before it ends.
volatile std::sig_atomic_t prerusen = 0;

// Does nothing but set the flag, because very little is allowed inside a signal handler; the
// waiting loop in testPrepnuti() notices it and cleans up.
void naPreruseni(int) {
    prerusen = 1;
}

// Flushed after every line, so the progress shows at once even when the output goes to a pipe or a
// file.
void radek(const QString& text) {
    const QByteArray b = text.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, static_cast<std::size_t>(b.size()), stdout);
    std::fflush(stdout);
}

// Rank for choosing a second device, lower is better: built-in 0, other hardware 1, virtual 2.
int poradi(const ZvukovyPristroj& p) {
    if (p.prenos == PrenosZvuku::vestaveny) {
        return 0;
    }
    return p.prenos == PrenosZvuku::virtualni ? 2 : 1;
}

// A segment file of the recording as the analysis reads it.
struct Soubor {
    Stopa stopa = Stopa::mic;
    QString nazev;
    // Seconds on the timeline shared by all segments; offset + delka() is where the segment ends.
    double offset = 0;
    QString url;
    double frekvence = 0;
    std::int64_t snimku = 0;
    // 480000 frames at 48000 Hz give 10 s. The rate must not be zero, which testPrepnuti() checks
    // before it makes a record.
    double delka() const { return static_cast<double>(snimku) / frekvence; }
};

// The devices that were default when the test started and whether the test
// may have changed them; puts them back once.
class VraceniZarizeni {
public:
    VraceniZarizeni(ZvukovySystem& zvuk, std::function<void(const QString&)> pis)
        : zvuk_(zvuk), pis_(std::move(pis)) {}
    // Covers the returns that do not call vrat() themselves.
    ~VraceniZarizeni() { vrat(); }

    // Remembers the original device of one direction. A direction that is not registered here is
    // left alone.
    void hlidej(bool vystup, quint32 puvodni) { (vystup ? vystup_ : vstup_) = puvodni; }

    void vrat() {
        vrat(true, vystup_);
        vrat(false, vstup_);
    }

private:
    // Puts one direction back and falls through to the message when the device has no identifier
    // any more or refuses to become the default.
    void vrat(bool vystup, std::optional<quint32>& puvodni) {
        if (!puvodni) {
            return;
        }
        const quint32 id = *puvodni;
        // Emptied before the attempt, so a later call, also the one from the destructor, neither
        // tries again nor repeats the warning.
        puvodni.reset();
        const auto ted =
            vystup ? NahravacCA::vychoziVystup(zvuk_) : NahravacCA::vychoziVstup(zvuk_);
        // Already the default, as after a successful second change; nothing needs setting.
        if (ted == id) {
            return;
        }
        const auto uid = NahravacCA::uid(zvuk_, id);
        if (uid && ZvukoveOvladani::nastavVychozi(*uid, vystup)) {
            return;
        }
        pis_((vystup ? QStringLiteral("POZOR: výchozí výstup se nepodařilo vrátit na „")
                     : QStringLiteral("POZOR: výchozí vstup se nepodařilo vrátit na „")) +
             NahravacCA::nazev(zvuk_, id).value_or(QStringLiteral("?")) +
             QStringLiteral("“, nastav ho v Nastavení systému › Zvuk."));
    }

    ZvukovySystem& zvuk_;
    std::function<void(const QString&)> pis_;
    std::optional<quint32> vystup_;
    std::optional<quint32> vstup_;
};

// The reference player, a second copy of this program, on the child runner,
// which bounds what it writes and ends it with this program however that
// ends, also when it is killed, so the noise never plays on for the rest of
// its length; ended when this goes.
class Prehravac {
public:
    // Throws ChybaSpusteni when the program cannot be started.
    Prehravac(const QString& program, const QStringList& argumenty)
        : proces_(zacniDite(program, argumenty, std::nullopt, std::nullopt)) {}
    // The player is ended before it is taken off the runner's list, so it is not left running
    // without anyone watching over it.
    ~Prehravac() {
        ukonci();
        PodrizeneProcesy::odeber(proces_);
    }

    Prehravac(const Prehravac&) = delete;
    Prehravac& operator=(const Prehravac&) = delete;

    // Reads what the player writes for `sekund`, or until it ends; whether
    // it still runs.
    bool bezi(double sekund) { return !proces_->cekejDo(Hodiny::monotonni() + sekund); }
    // After bezi() said it ended: its exit status.
    int kod() const { return proces_->kod(); }

    // Asks politely first and gives the player up to 3 s, then kills it and waits up to 3 s more.
    // For a player that has already ended it returns at once, so it may be called repeatedly.
    void ukonci() {
        if (bezi(0)) {
            proces_->posliSignal(SIGTERM);
            if (bezi(3)) {
                proces_->posliSignal(SIGKILL);
                bezi(3);
            }
        }
    }

private:
    std::shared_ptr<PodrizenyProces> proces_;
};

// Falls back to the first command-line argument when Qt does not know the path; the result is
// empty when neither is available.
QString program() {
    const QString cesta = QCoreApplication::applicationFilePath();
    if (!cesta.isEmpty()) {
        return cesta;
    }
    const QStringList a = QCoreApplication::arguments();
    return a.isEmpty() ? QString() : a.first();
}

}  // namespace

// Picks the device with the lowest poradi(), other than `nez`. Of a virtual device, a USB one and
// the built-in one, listed in this order, the built-in one wins. Nothing is returned when no
// device fits or the list cannot be read.
std::optional<quint32> testJineZarizeni(ZvukovySystem& zvuk, bool vstup,
                                        std::optional<quint32> nez) {
    const auto pristroje = zvuk.pristroje();
    if (!pristroje) {
        return std::nullopt;
    }
    const ZvukovyPristroj* volba = nullptr;
    for (const ZvukovyPristroj& p : *pristroje) {
        // p.vystup == vstup rejects the wrong direction: looking for an input (vstup true) skips
        // the outputs, and the other way round. Combined devices are not considered.
        if (p.vystup == vstup || (nez && p.id == *nez) || p.prenos == PrenosZvuku::kombinovany) {
            continue;
        }
        // The strict comparison keeps the first listed among devices of equal rank.
        if (!volba || poradi(p) < poradi(*volba)) {
            volba = &p;
        }
    }
    return volba ? std::optional<quint32>(volba->id) : std::nullopt;
}

// The player's side of the test: plays the noise on the given device and blocks until it is over.
// Returns 0 then, and 2 when it cannot play, which testPrepnuti() sees as the exit status.
std::int32_t prehrajTestovaciSum(const QString& uid) {
    const auto zvuk = sdilenyZvukovySystem();
    std::optional<ZvukovyPristroj> zarizeni;
    if (const auto pristroje = zvuk->pristroje()) {
        for (const ZvukovyPristroj& p : *pristroje) {
            // An output with this identifier replaces an entry found earlier. An input is kept
            // only so that "has no output" can be told from "not found" below.
            if (p.uid == uid && (!zarizeni || p.vystup)) {
                zarizeni = p;
            }
        }
    }
    if (!zarizeni) {
        radek(QStringLiteral("Zařízení ") + uid + QStringLiteral(" nenalezeno"));
        return 2;
    }
    if (!zarizeni->vystup) {
        radek(QStringLiteral("Zařízení nemá výstup"));
        return 2;
    }
    // The server converts the stream's 32-bit floats to whatever the device
    // takes, so there is no device format to refuse here.
    const double frekvence = zarizeni->frekvence > 0 ? zarizeni->frekvence : 48000.0;
    // On the default output the noise plays as a call application plays:
    // it moves with a change of the default output, so the switch test hears
    // the handover it measures.
    const bool vychozi = NahravacCA::vychoziVystup(*zvuk) == zarizeni->id;
    auto start =
        ZvukoveOvladani::prehraj(uid, frekvence, std::max(zarizeni->kanaly, 1),
                                 TestovaciSum::vzorky(frekvence, TestovaciSum::sekund), vychozi);
    if (!start.vytvoreno) {
        radek(QStringLiteral("Přehrávání nejde vytvořit (") + QString::number(start.stav) +
              QStringLiteral(")"));
        return 2;
    }
    if (!start.spusteno) {
        radek(QStringLiteral("Zařízení nejde spustit"));
        return 2;
    }
    // Playback goes on in the background while this thread sleeps; the extra half second lets the
    // end of the noise through before the stream is released.
    QThread::msleep(static_cast<unsigned long>((TestovaciSum::sekund + 0.5) * 1000));
    start.prehravani.reset();
    return 0;
}

std::int32_t testPrepnuti(const QString& slozkaArg, bool prepinatVystup, bool prepinatVstup) {
    // 1–3: the folder, and every well-known folder redirected into it.
    const QString slozka = testKanonickaCesta(slozkaArg);
    // Checked before the folder is created, so a refused path leaves nothing behind.
    if (const auto odmitnuti = testSkutecnaData(slozka)) {
        radek(*odmitnuti);
        return 2;
    }
    if (!QDir().mkpath(slozka)) {
        radek(QStringLiteral("Test přepnutí nespuštěn: složku ") + slozka +
              QStringLiteral(" nejde založit (") + QString::fromLocal8Bit(std::strerror(errno)) +
              QStringLiteral(")."));
        return 2;
    }
    // Has to come before the code below asks Cesty for its folders, or the test recording would
    // land among the user's own.
    qputenv("KVELO_PODPORA", (slozka + QStringLiteral("/podpora")).toLocal8Bit());
    qputenv("KVELO_KNIHOVNA", (slozka + QStringLiteral("/knihovna")).toLocal8Bit());
    qunsetenv("KVELO_LOG");

    QStringList radky;
    const QString vysledek = slozka + QStringLiteral("/vysledek-test-prepnuti.txt");
    // Rewrites the whole report with each line, so the file holds everything up to the last
    // message even when the test ends abruptly.
    const auto pis = [&](const QString& text) {
        radek(text);
        radky.append(text);
        try {
            zapisAtomicky(vysledek, (radky.join(u'\n') + u'\n').toUtf8());
        } catch (const std::exception&) {
            // The terminal still has every line.
        }
    };

    // 4: the heading.
    const bool prepinani = prepinatVystup || prepinatVstup;
    QStringList druhy;
    if (prepinatVystup) {
        druhy.append(QStringLiteral("výstupu"));
    }
    if (prepinatVstup) {
        druhy.append(QStringLiteral("vstupu"));
    }
    pis(QStringLiteral("Test přepnutí bez mezer — ") +
        Hodiny::tedUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000")) +
        QStringLiteral(" — ") +
        (prepinani ? QStringLiteral("skutečné přepnutí ") + druhy.join(QStringLiteral(" a "))
                   : QStringLiteral("simulace (restart obou stop, zařízení se nemění)")));

    // 5: the permissions; on Linux the microphone counts as allowed when the
    // sound server answers.
    const auto zvuk = sdilenyZvukovySystem();
    const bool mikrofon = zvuk->pristroje().has_value();
    const auto system = NahravacPovoleni::systemovyZvuk(*zvuk);
    // Both are required: with either missing, one of the two tracks could not be judged.
    if (!mikrofon || system != PovoleniZachytu::povoleno) {
        pis(QStringLiteral("Nespuštěno: chybí oprávnění (mikrofon: ") +
            (mikrofon ? QStringLiteral("povolen") : QStringLiteral("nepovolen")) +
            QStringLiteral(", nahrávání systémového zvuku: ") +
            (system ? NahravacPovoleni::text(*system) : QStringLiteral("nejde zjistit")) +
            QStringLiteral(")."));
        pis(QStringLiteral("Zvukový server neodpovídá: spusť PulseAudio nebo PipeWire "
                           "(„pactl info“ musí odpovědět, třeba po „systemctl --user start "
                           "pipewire-pulse“ nebo „pulseaudio --start“) a test spusť znovu "
                           "v přihlášeném sezení: kvelo --test-prepnuti ") +
            slozka);
        return 2;
    }

    // 6: the devices.
    const auto vystup = NahravacCA::vychoziVystup(*zvuk);
    const auto uidVystupu = vystup ? NahravacCA::uid(*zvuk, *vystup) : std::nullopt;
    if (!uidVystupu) {
        pis(QStringLiteral("Nespuštěno: není výchozí výstup."));
        return 2;
    }
    // The player uses the same 48000 Hz when the rate is unknown, so the reference generated later
    // matches what was played.
    const double rRef = NahravacCA::frekvence(*zvuk, *vystup).value_or(48000.0);
    std::optional<quint32> jinyVystup;
    // The second device is looked for before anything is recorded or switched, so a refusal here
    // changes nothing.
    if (prepinatVystup) {
        jinyVystup = testJineZarizeni(*zvuk, false, vystup);
        if (!jinyVystup) {
            pis(
                QStringLiteral("Nespuštěno: není druhé výstupní zařízení, na které by šlo "
                               "přepnout."));
            return 2;
        }
    }
    const auto vstup = NahravacCA::vychoziVstup(*zvuk);
    std::optional<quint32> jinyVstup;
    if (prepinatVstup) {
        // Without a default input there is nothing to switch from or to return to, so the test is
        // refused in that case too.
        jinyVstup = vstup ? testJineZarizeni(*zvuk, true, vstup) : std::nullopt;
        if (!jinyVstup) {
            pis(
                QStringLiteral("Nespuštěno: není druhé vstupní zařízení, na které by šlo "
                               "přepnout."));
            return 2;
        }
    }
    const auto nazev = [&](std::optional<quint32> id) {
        return id ? NahravacCA::nazev(*zvuk, *id).value_or(QStringLiteral("?"))
                  : QStringLiteral("?");
    };

    // 7
    if (prepinani) {
        QStringList casti;
        if (prepinatVystup) {
            casti.append(QStringLiteral("výstup „") + nazev(vystup) + QStringLiteral("“ ↔ „") +
                         nazev(jinyVystup) + QStringLiteral("“"));
        }
        if (prepinatVstup) {
            casti.append(QStringLiteral("vstup „") + nazev(vstup) + QStringLiteral("“ ↔ „") +
                         nazev(jinyVstup) + QStringLiteral("“"));
        }
        pis(QStringLiteral("Přepínám ") + casti.join(QStringLiteral(", ")) +
            QStringLiteral(". Kdybys test přerušil, vrať zařízení v Nastavení systému › Zvuk."));
    }

    // 8: the recording's record and the recorder.
    QDir().mkpath(Cesty::podpora());
    QDir().mkpath(Cesty::prepisy());
    // Optional because creating the record can throw, while the record is needed long after the
    // try block.
    std::optional<Seance> zalozena;
    try {
        zalozena = Seance::nova(QStringLiteral("test-prepnuti"), std::nullopt, std::nullopt,
                                Hodiny::tedUtc());
    } catch (const std::exception& e) {
        // No folder for the recording: nothing could be recorded.
        pis(QStringLiteral("CHYBA: nahrávání se nespustilo: ") + popisChyby(e));
        return 1;
    }
    Seance& seance = *zalozena;
    seance.uloz();
    QStringList hlaseni;
    // Guards predani, which the handover callback fills and the report at the end reads.
    std::mutex zamekPredani;
    std::vector<NahravacPredani> predani;
    Nahravac nahravac(zvuk);
    // Saved after each segment, so the record on disk lists what has been recorded so far if the
    // test dies.
    nahravac.onSegment = [&](const Segment& s) {
        seance.segmenty.append(s);
        seance.uloz();
    };
    nahravac.onChyba = [&](const QString& text) { hlaseni.append(text); };
    nahravac.onPredani = [&](const NahravacPredani& p) {
        const std::lock_guard z(zamekPredani);
        predani.push_back(p);
    };

    // From here on every way out puts the devices back, also an
    // interruption from the terminal.
    VraceniZarizeni vraceni(*zvuk, pis);
    if (prepinatVystup) {
        vraceni.hlidej(true, *vystup);
    }
    // The default input is known here: the test has already ended if it was to be switched and was
    // missing.
    if (prepinatVstup) {
        vraceni.hlidej(false, *vstup);
    }
    // Cleared before the handlers are installed, so a signal that arrives right afterwards is not
    // wiped out.
    prerusen = 0;
    std::signal(SIGINT, naPreruseni);
    std::signal(SIGTERM, naPreruseni);

    // 9: the player; its launch is time 0.
    std::optional<Prehravac> prehravac;
    try {
        // Built in place, because a Prehravac can be neither copied nor moved.
        prehravac.emplace(program(), QStringList{QStringLiteral("--prehraj-sum"), *uidVystupu});
    } catch (const ChybaSpusteni& e) {
        pis(QStringLiteral("Nespuštěno: referenční šum nejde přehrát (") +
            QString::fromLocal8Bit(e.what()) + QStringLiteral(")."));
        vraceni.vrat();
        return 2;
    }
    const double t0 = Hodiny::monotonni();
    // The wall-clock twin of t0: the recording's start is a wall-clock time too, and their
    // difference places the noise on the recording's timeline.
    const QDateTime spustenPrehravac = Hodiny::tedUtc();
    // Waits until a moment counted from t0, not for a length of time, so delays between the steps
    // do not add up. Meanwhile it serves the event loop. Returns false when a signal has come, and
    // at once when the moment has passed.
    const auto cekej = [&](double sekund) {
        while (Hodiny::monotonni() - t0 < sekund && !prerusen) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            // Keeps reading the player's output and, while the player runs, slows the loop down by
            // 10 ms a round.
            prehravac->bezi(0.01);
        }
        return !prerusen;
    };
    // The throw-away recording is finished as at a normal end, so that
    // processing never picks it up, and the report says why it stops here.
    const auto preruseno = [&] {
        nahravac.stop();
        prehravac->ukonci();
        seance.konec = Hodiny::tedUtc();
        seance.stav = StavSeance::hotovo;
        seance.uloz();
        vraceni.vrat();
        pis(QStringLiteral("PŘERUŠENO: test byl přerušen (SIGINT nebo SIGTERM) po ") +
            QString::asprintf("%.1f s", Hodiny::monotonni() - t0) +
            QStringLiteral(", nahrávka je ukončená a předěly se neměří."));
        return 1;
    };
    // Half a second is enough to notice a player that gives up at once, for instance with status 2
    // for a device it cannot find. An interruption during this wait is picked up by the first wait
    // in the loop of changes.
    cekej(0.5);
    if (!prehravac->bezi(0)) {
        pis(QStringLiteral("Nespuštěno: přehrávání referenčního šumu skončilo hned (kód ") +
            QString::number(prehravac->kod()) + QStringLiteral(")."));
        vraceni.vrat();
        return 2;
    }

    // 10–11
    try {
        nahravac.start(seance.slozka(), seance.zacatek);
    } catch (const std::exception& e) {
        pis(QStringLiteral("CHYBA: nahrávání se nespustilo: ") + popisChyby(e));
        prehravac->ukonci();
        vraceni.vrat();
        return 1;
    }
    pis(QStringLiteral("Vstup „") + nahravac.nazevVstupu() + QStringLiteral("“, výstup „") +
        nahravac.nazevVystupu() + QStringLiteral("“, referenční šum na „") + nazev(vystup) +
        QStringLiteral("“ (") + QString::number(static_cast<std::int64_t>(rRef)) +
        QStringLiteral(" Hz)"));
    pis(QStringLiteral("Seance ") + seance.slozka());

    // 12: the two changes.
    for (const double kdy : {6.0, 12.0}) {
        if (!cekej(kdy)) {
            return preruseno();
        }
        // Taken once per change, so the lines for output and input carry the same time.
        const QString cas = QString::asprintf("%5.1f s: ", Hodiny::monotonni() - t0);
        if (!prepinani) {
            pis(cas + QStringLiteral("změna zařízení (simulace: restart obou stop)"));
            nahravac.simulujZmenuZarizeni();
            continue;
        }
        // A failed switch is only written down and the test goes on; the track that then has too
        // few segments turns it into an error in the analysis.
        const auto prepni = [&](bool naVystup, std::optional<quint32> cil) {
            const auto uid = cil ? NahravacCA::uid(*zvuk, *cil) : std::nullopt;
            const bool ok = uid && ZvukoveOvladani::nastavVychozi(*uid, naVystup);
            pis(cas +
                (naVystup ? QStringLiteral("výchozí výstup → „")
                          : QStringLiteral("výchozí vstup → „")) +
                nazev(cil) + QStringLiteral("“") +
                (ok ? QString() : QStringLiteral(" NEPODAŘILO SE")));
        };
        if (prepinatVystup) {
            // The exact comparison works because kdy holds the very same literal from the loop's
            // list.
            prepni(true, kdy == 6.0 ? jinyVystup : vystup);
        }
        if (prepinatVstup) {
            prepni(false, kdy == 6.0 ? jinyVstup : vstup);
        }
    }

    // 13
    if (!cekej(20.0)) {
        return preruseno();
    }
    nahravac.stop();
    prehravac->ukonci();
    // One more second of event loop after the stop, so that messages the recorder has still queued
    // for this thread arrive before the record is closed.
    if (!cekej(21.0)) {
        return preruseno();
    }
    seance.konec = Hodiny::tedUtc();
    seance.stav = StavSeance::hotovo;
    seance.uloz();

    // 14: the analysis.
    const std::vector<float> reference = TestovaciSum::vzorky(rRef, TestovaciSum::sekund);
    const std::vector<double> energie = testEnergie(reference);
    // Seconds from the start of the recording to the launch of the player: a start at 12:00:00.000
    // and a launch at 12:00:00.250 give 0.25.
    const double posunReference = seance.zacatek.msecsTo(spustenPrehravac) / 1000.0;
    bool chyba = false;
    bool neovereno = false;
    pis(QString());
    for (const Stopa stopa : {Stopa::mic, Stopa::system}) {
        QList<Segment> segmenty;
        for (const Segment& s : seance.segmenty) {
            if (s.stopa == stopa) {
                segmenty.append(s);
            }
        }
        // Segments are listed in the order they were reported; the boundaries below need
        // neighbours in time.
        std::stable_sort(segmenty.begin(), segmenty.end(),
                         [](const Segment& a, const Segment& b) { return a.offset < b.offset; });
        std::vector<Soubor> soubory;
        for (const Segment& s : segmenty) {
            const QString url = seance.slozka() + u'/' + s.soubor;
            const auto caf = CafCteni::otevri(url);
            // A rate of zero would make delka() divide by zero, so such a file counts as
            // unreadable. It makes the verdict an error, but the other files are still measured.
            if (!caf || !(caf->frekvence() > 0)) {
                pis(QStringLiteral("  ") + s.soubor + QStringLiteral(": nejde přečíst"));
                chyba = true;
                continue;
            }
            soubory.push_back({stopa, s.soubor, s.offset, url, caf->frekvence(), caf->snimku()});
        }
        // The simulation restarts both tracks, so both must show it. In a real switch the
        // microphone track answers for the input and the system track for the output.
        const bool zmeneno =
            prepinani ? (stopa == Stopa::mic ? prepinatVstup : prepinatVystup) : true;
        pis(QStringLiteral("Stopa ") + textStopy(stopa) + QStringLiteral(": ") +
            QString::number(soubory.size()) + QStringLiteral(" segmentů"));
        for (const Soubor& s : soubory) {
            pis(QString::asprintf("  %s: offset %.3f s, délka %.3f s, konec %.3f s, %.0f Hz",
                                  s.nazev.toUtf8().constData(), s.offset, s.delka(),
                                  s.offset + s.delka(), s.frekvence));
            const auto behy = testBehyNul(s.url, 0.02);
            // The report lists at most the first six runs, while the count and the longest one
            // cover them all.
            if (!behy.empty()) {
                double nejdelsi = 0;
                QStringList prvni;
                for (const BehNul& b : behy) {
                    nejdelsi = std::max(nejdelsi, b.delka);
                    if (prvni.size() < 6) {
                        prvni.append(QString::asprintf("%.2f s/%.0f ms", b.od, b.delka * 1000));
                    }
                }
                pis(QString::asprintf("    bitové nuly ≥ 20 ms: %d× (nejdelší %.0f ms): ",
                                      static_cast<int>(behy.size()), nejdelsi * 1000) +
                    prvni.join(QStringLiteral(", ")));
            }
        }
        if (!zmeneno) {
            // More than one segment is not an error for a track whose device stayed the same; its
            // boundaries are measured like the others.
            pis(soubory.size() == 1
                    ? QStringLiteral(
                          "    ✓ změna druhého zařízení se stopy nedotkla (bez restartu)")
                    : QStringLiteral("    i stopa se restartovala i bez změny svého zařízení (") +
                          QString::number(soubory.size()) +
                          QStringLiteral(" segmentů), rozhodují předěly"));
        } else if (soubory.size() <= 2) {
            // Two changes split a track into three parts, roughly up to 6 s, 6 to 12 s and 12 to
            // 20 s; fewer mean that a restart did not happen or nothing was recorded.
            pis(
                QStringLiteral("    ✗ čekány aspoň 3 segmenty (dvě změny zařízení): restart "
                               "neproběhl nebo stopa nenahrávala"));
            chyba = true;
        }
        for (std::size_t i = 1; i < soubory.size(); ++i) {
            const Soubor& p = soubory[i - 1];
            const Soubor& n = soubory[i];
            pis(QStringLiteral("  předěl ") + p.nazev + QStringLiteral(" → ") + n.nazev +
                QStringLiteral(":"));
            // Positive is a gap, negative an overlap: a segment at 0 s lasting 5.90 s, followed by
            // one at 5.93 s, gives +30 ms.
            const RadekTestu osa = testRadekOsy((n.offset - (p.offset + p.delka())) * 1000.0);
            pis(osa.text);
            chyba = chyba || osa.chyba;
            // Stays negative when no run lies near the boundary, and no line about zeros is
            // written then.
            double nejdelsi = -1;
            for (const BehNul& b : testBehyNul(p.url, 0.02)) {
                // Counts runs that reach into the last second of the earlier file: in a 6 s file,
                // one from 4.9 s lasting 0.2 s ends at 5.1 s and counts.
                if (b.od + b.delka >= p.delka() - 1.0) {
                    nejdelsi = std::max(nejdelsi, b.delka);
                }
            }
            for (const BehNul& b : testBehyNul(n.url, 0.02)) {
                // In the later file a run has to begin within the first second.
                if (b.od <= 1.0) {
                    nejdelsi = std::max(nejdelsi, b.delka);
                }
            }
            if (nejdelsi >= 0) {
                const RadekTestu nuly = testRadekNul(nejdelsi * 1000.0);
                pis(nuly.text);
                chyba = chyba || nuly.chyba;
            }
            // Compares the recorded sound around the boundary with the reference. neovereno is
            // passed along for testRadekObsahu() to set; nothing else in this function changes it.
            const RadekTestu obsah =
                testRadekObsahu(testObsahPredelu(p.url, p.offset, n.url, n.offset, reference,
                                                 energie, rRef, posunReference),
                                stopa == Stopa::mic, neovereno);
            pis(obsah.text);
            chyba = chyba || obsah.chyba;
        }
    }

    // 15
    pis(QString());
    {
        const std::lock_guard z(zamekPredani);
        pis(QStringLiteral("Předání mezi zdroji: ") + QString::number(predani.size()));
        for (const NahravacPredani& p : predani) {
            // A dash stands for a handover without an earlier source. Without a clock difference
            // the report says that the offset was taken from the clock.
            pis(QStringLiteral("  ") + textStopy(p.stopa) + QStringLiteral(": ") +
                p.stary.value_or(QStringLiteral("—")) + QStringLiteral(" → ") + p.novy +
                QStringLiteral(", ") + QString::asprintf("předchozímu chybělo %.1f ms", p.chybiMs) +
                (p.podleVzorku ? QStringLiteral(" (ověřeno shodou vzorků)") : QString()) +
                (p.rozdilHodinMs
                     ? QString::asprintf(", offset %+.1f ms proti hodinám", *p.rozdilHodinMs)
                     : QStringLiteral(", offset podle hodin")));
        }
    }
    if (!hlaseni.isEmpty()) {
        pis(QStringLiteral("Hlášení nahrávače: ") + hlaseni.join(QStringLiteral(" | ")));
    }
    pis(QStringLiteral("Podrobný log: ") + Cesty::logSoubor());
    pis(QString());

    // 16
    prehravac->ukonci();
    // Put back before the verdict, so a warning about a device stands above it and the verdict
    // stays the last line.
    vraceni.vrat();
    // An error outranks content that could not be measured: with both, the result is 1 and not 3.
    if (chyba) {
        pis(QStringLiteral("VERDIKT: CHYBA"));
        return 1;
    }
    if (neovereno) {
        pis(
            QStringLiteral("VERDIKT: NEOVĚŘENO (časová osa bez chyb, ale obsah u některého "
                           "předělu nešel změřit)"));
        return 3;
    }
    pis(
        QStringLiteral("VERDIKT: OK (u každého předělu mezera i překryv ≤ 50 ms na ose i v "
                       "obsahu, bez dorovnání tichem)"));
    return 0;
}

}  // namespace kvelo
