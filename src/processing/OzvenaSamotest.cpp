/*
 * Tests the echo module in three stages that collect their failures in one Kontroly. rozhodnuti
 * feeds posud hand-made statistics, hledani checks the lookup around a planted script, and
 * programy runs potlac against shell scripts and then against the real program when it can be
 * found. The order counts: hledani expects an empty folder before it plants its script, and
 * programy then overwrites that script for each scenario. The audio is synthetic, so its known
 * delay, levels and tone supply the bounds for the measured results.
 */
#include "core/Hodiny.h"
#include "core/Identita.h"
#include "core/Samotest.h"
#include "processing/Ozvena.h"
#include "processing/Zvuk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

namespace kvelo::Ozvena {

namespace {

// 60 s at 16 kHz, in step with sekund in zakladni().
constexpr std::int64_t vzorkuMinuty = 960000;
// The synthetic recording: 12 s at 16 kHz.
constexpr int vzorkuNahravky = 192000;

// An ordinary minute of a call with echo: the program cleaned it well and
// the voice kept its level.
Statistika zakladni() {
    Statistika s;
    s.verze = QStringLiteral("1.1");
    s.vzorku = vzorkuMinuty;
    s.sekund = 60;
    s.ref_aktivni_s = 30;
    s.ref_mlci_s = 30;
    s.mic_db_ref_hraje = -20;
    s.utlum_db_ref_hraje = 8;
    s.mic_db_ref_mlci = -30;
    s.utlum_db_ref_mlci = 0.2;
    s.podil_utlumenych = 0.6;
    s.okno_utlum_db = 8;
    s.okno_podil = 0.6;
    s.hlas_db = -24;
    s.ozvena_db = -22;
    s.zp_odhadu = 12;
    s.zp_skoku = 0;
    s.zp_ms_zacatek = 45;
    s.zp_ms_konec = 45;
    s.zp_ppm = 0;
    s.orezano = 0;
    return s;
}

// Each change is applied to a fresh ordinary minute, which posud accepts, so the verdict follows
// from that change alone.
Statistika zmenena(const std::function<void(Statistika&)>& zmena) {
    Statistika s = zakladni();
    zmena(s);
    return s;
}

std::optional<QString> posudMinutu(const Statistika& s) {
    return posud(s, vzorkuMinuty, {vzorkuMinuty});
}

// 0.2 s of active reference is under the one second that posud asks for.
void tichaReference(Statistika& s) {
    s.ref_aktivni_s = 0.2;
    s.ref_mlci_s = 59.8;
}
// Keeps every sign of suppression under its limit: 0.4 dB against 1.5, 3 % against 8 %, and a best
// window under 3 dB. If one of them passed, posud would go on to the later checks.
void sluchatka(Statistika& s) {
    s.utlum_db_ref_hraje = 0.4;
    s.podil_utlumenych = 0.03;
    s.okno_utlum_db = 0.4;
    s.okno_podil = 0.03;
}
// Puts the echo 19 dB under the voice, past the 15 dB that posud allows, with the voice well above
// -50 dB so that the check applies.
void slabaOzvena(Statistika& s) {
    s.hlas_db = -23;
    s.ozvena_db = -42;
}
// The ordinary minute has the microphone at -30 dB outside the echo, above the -50 limit, so these
// 9 dB count as a loss of voice.
void zeslablyHlas(Statistika& s) {
    s.utlum_db_ref_mlci = 9;
}

using Ocekavani = std::function<bool(const std::optional<QString>&)>;
const Ocekavani pouzije = [](const std::optional<QString>& d) { return !d; };
const Ocekavani odmitne = [](const std::optional<QString>& d) { return d.has_value(); };
Ocekavani zacina(const QString& zacatek) {
    // The text is captured by value because the returned function outlives this call.
    return [zacatek](const std::optional<QString>& d) { return d && d->startsWith(zacatek); };
}

// One judgement of the statistics: the change against the ordinary minute,
// the lengths the outputs came back with (every variant must give the same
// verdict) and the microphone's length on disk.
struct Pripad {
    std::function<void(Statistika&)> zmena;
    Ocekavani ocekavani;
    QString text;
    // Each inner list holds the output lengths for one call of posud, the cleaned track and
    // optionally the mix.
    QList<QList<std::int64_t>> vystupy = {{vzorkuMinuty}};
    std::int64_t vzorkuMic = vzorkuMinuty;
};

void over(Kontroly& k, const QList<Pripad>& pripady) {
    for (const Pripad& p : pripady) {
        const Statistika s = zmenena(p.zmena);
        bool plati = true;
        for (const QList<std::int64_t>& vystupy : p.vystupy) {
            // One wrong verdict fails the whole case, and the variants after it are no longer
            // judged.
            plati = plati && p.ocekavani(posud(s, p.vzorkuMic, vystupy));
        }
        k.over(plati, p.text);
    }
}

void rozhodnuti(Kontroly& k) {
    // Comes first because the other cases are changes of this minute: if it were refused, their
    // verdicts would say nothing about the change.
    if (const auto duvod = posudMinutu(zakladni())) {
        k.pridej(QStringLiteral("běžná ozvěna (útlum 8 dB, hlas beze změny) se má použít: ") +
                 *duvod);
    }
    over(k, {
                {tichaReference,
                 [](const std::optional<QString>& d) { return d == duvodReferenceMlci; },
                 QStringLiteral("tichá reference → surová stopa")},
                {sluchatka, zacina(duvodBezOzveny),
                 QStringLiteral("sluchátka (útlum 0,4 dB) → surová stopa")},
                {[](Statistika& s) {
                     // 0.7 dB is under the limit of 1.5, but 20 % of suppressed frames is over 8
                     // %, and that alone gets past the no-echo check.
                     s.utlum_db_ref_hraje = 0.7;
                     s.podil_utlumenych = 0.2;
                     s.okno_utlum_db = 0.7;
                     s.okno_podil = 0.2;
                 },
                 pouzije,
                 QStringLiteral("hlasitá řeč přes ozvěnu (malý útlum, ale ozvěna v pauzách "
                                "mizí) se má použít")},
                {[](Statistika& s) {
                     // Both figures for the whole piece miss their limits, so acceptance hangs on
                     // the single window with 11 dB and 70 %.
                     s.utlum_db_ref_hraje = 0.7;
                     s.podil_utlumenych = 0.046;
                     s.okno_utlum_db = 11;
                     s.okno_podil = 0.7;
                 },
                 pouzije,
                 QStringLiteral("ozvěna jen v části nahrávky (sluchátka se vybila): stačí "
                                "jedno okno, kde potlačení zabralo")},
                {[](Statistika& s) {
                     // Half of the frames suppressed gets past the no-echo check, so the refusal
                     // has to come from the comparison of echo and voice levels.
                     s.utlum_db_ref_hraje = 0.8;
                     s.podil_utlumenych = 0.5;
                     s.okno_utlum_db = 16;
                     s.okno_podil = 0.9;
                     slabaOzvena(s);
                 },
                 zacina(duvodSlabaOzvena),
                 QStringLiteral("prosakování sluchátek (ozvěna 19 dB pod hlasem) → surová stopa")},
                {[](Statistika& s) {
                     s.hlas_db = -120;
                     s.ozvena_db = -42;
                 },
                 pouzije, QStringLiteral("bez známé úrovně hlasu se slabá ozvěna neposuzuje")},
            });

    // Which reasons mean a track without echo, where the raw track is the
    // right result and no failure.
    const struct {
        // Most of these come from posud itself, so the check also covers reasons with measured
        // numbers appended.
        std::optional<QString> duvod;
        bool bezOzveny;
    } duvody[] = {
        {posudMinutu(zmenena(tichaReference)), true},
        {posudMinutu(zmenena(sluchatka)), true},
        {posudMinutu(zmenena(slabaOzvena)), false},
        {QStringLiteral("kvelo-aec skončil s kódem 3: x"), false},
        {posudMinutu(zmenena(zeslablyHlas)), false},
    };
    const bool spravne = std::all_of(std::begin(duvody), std::end(duvody), [](const auto& d) {
        return znamenaBezOzveny(d.duvod.value_or(QString())) == d.bezOzveny;
    });
    k.over(spravne, QStringLiteral("které důvody znamenají stopu bez ozvěny"));

    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // The two length cases leave the statistics alone and change only what posud gets beside them:
    // first an output that is far too short or a mix that lacks one sample, then a microphone with
    // 160 samples (10 ms) more than the program and the output report. In the clipping case, 5000
    // samples exceed the bound of 960.
    over(k, {
                {[](Statistika& s) { s.utlum_db_ref_mlci = -3; }, odmitne,
                 QStringLiteral("výstup hlasitější než mikrofon → surová stopa")},
                {zeslablyHlas, odmitne,
                 QStringLiteral("hlas mimo ozvěnu zeslábl o 9 dB → surová stopa")},
                {[](Statistika& s) {
                     // -70 dB is under the -50 limit, so the same 9 dB loss is ignored here.
                     s.mic_db_ref_mlci = -70;
                     zeslablyHlas(s);
                 },
                 pouzije, QStringLiteral("úbytek v šumu (−70 dBFS) nevadí")},
                {[](Statistika& s) { s.orezano = 5000; }, odmitne,
                 QStringLiteral("ořezaný výstup → surová stopa")},
                {[](Statistika&) {},
                 odmitne,
                 QStringLiteral("kratší výstup (i jen o vzorek, i jen pro mix) → surová stopa"),
                 {{950000}, {vzorkuMinuty, vzorkuMinuty - 1}}},
                {[](Statistika&) {},
                 odmitne,
                 QStringLiteral("helper přečetl kratší mikrofonní stopu, než jaká je na disku → "
                                "surová stopa"),
                 {{vzorkuMinuty}},
                 vzorkuMinuty + 160},
                {[](Statistika& s) {
                     // NaN is neither under nor over any limit, so only the test for finite values
                     // can refuse this one.
                     s.utlum_db_ref_hraje = nan;
                     s.okno_utlum_db = nan;
                 },
                 odmitne, QStringLiteral("neplatná statistika → surová stopa")},
                {[](Statistika& s) { s.verze = QStringLiteral("1.0"); },
                 [](const std::optional<QString>& d) {
                     // Looks for the wording of the version check, so a refusal for some other
                     // reason does not count.
                     return d && d->contains(QStringLiteral("verzi 1."));
                 },
                 QStringLiteral("statistika jiné verze helperu se nepoužije")},
            });
}

// The suite's temporary folder, removed on every way out of the suite.
struct DocasnaSlozka {
    // The UUID keeps runs at the same time out of each other's folder.
    QString cesta = QDir::tempPath() + QStringLiteral("/kvelo-aec-test-") +
                    QUuid::createUuid().toString(QUuid::WithoutBraces);
    DocasnaSlozka() { QDir().mkpath(cesta); }
    ~DocasnaSlozka() { QDir(cesta).removeRecursively(); }
};

void hledani(Kontroly& k, const QString& balicek, const QString& program) {
    const bool vyvoj = !Identita::jeOstra();
    // The lookups below get explicit environments, so a KVELO_AEC or KVELO_BEZ_AEC set in the
    // developer's shell cannot change the results.
    QProcessEnvironment sAec;
    sAec.insert(QStringLiteral("KVELO_AEC"), QStringLiteral("/x/aec"));
    k.over(kandidati(balicek, sAec, true) == QStringList{program, QStringLiteral("/x/aec")},
           QStringLiteral("pořadí kandidátů: helper, KVELO_AEC"));
    k.over(kandidati(balicek, sAec, false) == QStringList{program},
           QStringLiteral("ostrá aplikace KVELO_AEC nečte"));
    // Has to run before samotestSkript puts a program in the folder.
    k.over(!cesta(balicek, QProcessEnvironment(), vyvoj),
           QStringLiteral("bez helperu není čím potlačovat"));
    samotestSkript(program, QStringLiteral("exit 0"));
    k.over(cesta(balicek, QProcessEnvironment(), vyvoj) == program,
           QStringLiteral("přibalený helper se má najít"));
    QProcessEnvironment bezAec;
    bezAec.insert(QStringLiteral("KVELO_BEZ_AEC"), QStringLiteral("1"));
    // The script from the previous check is still in place, so only the variable can make the
    // lookup come back empty.
    k.over(!cesta(balicek, bezAec, vyvoj), QStringLiteral("KVELO_BEZ_AEC potlačení vypíná"));
}

// A 16 kHz mono 16-bit WAV of the samples.
void zapis(const QString& cesta, const std::vector<float>& vzorky) {
    QByteArray data = Zvuk::hlavickaWav(static_cast<quint32>(vzorky.size() * 2));
    data.reserve(data.size() + static_cast<qsizetype>(vzorky.size() * 2));
    for (const float x : vzorky) {
        // Clamped before narrowing, because a value out of range would otherwise wrap: 1.5 scales
        // to 49151 and is stored as 32767.
        const auto v = static_cast<qint16>(std::clamp(std::lround(x * 32767.0), -32768L, 32767L));
        // Low byte first, as WAV requires, whatever the byte order of the machine.
        data.append(static_cast<char>(v & 0xff));
        data.append(static_cast<char>((v >> 8) & 0xff));
    }
    QFile soubor(cesta);
    if (soubor.open(QIODevice::WriteOnly)) {
        soubor.write(data);
    }
}

// The root mean square of a 16-bit WAV between two times; -1 when the file
// cannot be read or the window is empty.
double rms(const QString& cesta, double od, double doKonce) {
    QFile soubor(cesta);
    if (!soubor.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray data = soubor.readAll();
    // The samples are taken to start at byte 44; the header is not parsed.
    if (data.size() <= 44) {
        return -1;
    }
    // The window is half open and cut to the end of the file: 3 to 5.5 s covers samples 48000 to
    // 87999.
    const auto prvni = static_cast<qsizetype>(od * Zvuk::frekvenceWav);
    const qsizetype posledni =
        std::min(static_cast<qsizetype>(doKonce * Zvuk::frekvenceWav), (data.size() - 44) / 2);
    if (posledni <= prvni) {
        return -1;
    }
    double soucet = 0;
    for (qsizetype i = prvni; i < posledni; ++i) {
        // Read as unsigned, because a negative char would be sign-extended and overwrite the high
        // byte in the OR below.
        const auto nizsi = static_cast<unsigned char>(data[44 + i * 2]);
        const auto vyssi = static_cast<unsigned char>(data[44 + i * 2 + 1]);
        const double x = static_cast<qint16>(nizsi | (vyssi << 8)) / 32768.0;
        soucet += x * x;
    }
    return std::sqrt(soucet / static_cast<double>(posledni - prvni));
}

// The statistics line of a fake program, escaped for a double-quoted echo.
QString statistika(double utlum, std::int64_t vzorku) {
    // Fills both the attenuation of the whole piece and that of the best window. Half of the
    // frames count as suppressed and the voice level is unknown, so with matching lengths utlum
    // alone decides the verdict: 8 is accepted, -9 refused as louder.
    const QString u = SamotestHodnota::cislo(utlum);
    const QString json =
        QStringLiteral(R"({"verze":"1.1","vzorku":%1,"sekund":12,"ref_aktivni_s":12,)"
                       R"("ref_mlci_s":0,"mic_db_ref_hraje":-20,"utlum_db_ref_hraje":%2,)"
                       R"("mic_db_ref_mlci":-30,"utlum_db_ref_mlci":0,"podil_utlumenych":0.5,)"
                       R"("okno_utlum_db":%2,"okno_podil":0.5,"hlas_db":-120,"ozvena_db":-20,)"
                       R"("zp_odhadu":3,"zp_skoku":0,"zp_ms_zacatek":40,"zp_ms_konec":40,)"
                       R"("zp_ppm":0,"orezano":0})")
            .arg(vzorku)
            .arg(u);
    return QString(json).replace(u'"', QStringLiteral("\\\""));
}

QString popis(const Vysledek& v) {
    if (const auto* s = std::get_if<Surova>(&v)) {
        return QStringLiteral("surova(duvod: \"") + s->duvod + QStringLiteral("\")");
    }
    const Statistika& s = std::get<Pouzit>(v).statistika;
    return QStringLiteral("pouzit(statistika: utlum_db_ref_hraje ") +
           SamotestHodnota::cislo(s.utlum_db_ref_hraje) + u')';
}

bool jeSurova(const Vysledek& v) {
    return std::holds_alternative<Surova>(v);
}

// The synthetic signals: noise as the computer's sound, and a microphone
// that hears it 40 ms late with an inverted reflection, with a 440 Hz
// "voice" from the second half on.
std::vector<float> reference() {
    std::vector<float> ref(vzorkuNahravky);
    // A fixed start gives the same noise on every run; the unsigned arithmetic below wraps by
    // definition.
    std::uint32_t stav = 12345;
    for (float& x : ref) {
        stav = stav * 1664525U + 1013904223U;
        // The upper 24 bits fit a float exactly and divide to a value from 0 to just under 1, so
        // the samples lie between -0.15 and 0.15.
        x = (static_cast<float>(stav >> 8) / 16777216.0F - 0.5F) * 0.3F;
    }
    return ref;
}

float ton(int n) {
    // The factor is 2π · 440, the angular frequency of the tone. An amplitude of 0.05 gives a root
    // mean square of about 0.035, the value that skutecnyProgram looks for.
    return 0.05F * static_cast<float>(std::sin(n * 2764.6016F / Zvuk::frekvenceWav));
}

std::vector<float> mikrofonSOzvenou(const std::vector<float>& ref) {
    std::vector<float> mic(vzorkuNahravky, 0.0F);
    // Starting at 700 keeps both delayed reads inside ref; the longer delay of 677 begins at index
    // 23.
    for (int n = 700; n < vzorkuNahravky; ++n) {
        // 640 samples are the 40 ms that the real program is expected to measure; the reflection
        // follows about 2.3 ms later.
        mic[n] = 0.8F * ref[n - 640] - 0.3F * ref[n - 677];
        // The tone starts at 6 s, so the window 3–5.5 s holds echo alone and 8–11.5 s holds echo
        // and tone.
        if (n >= vzorkuNahravky / 2) {
            mic[n] += ton(n);
        }
    }
    return mic;
}

struct Soubory {
    QString mic;
    QString ref;
    QString out;
    QString mix;

    Vysledek potlac(const QString& nastroj, std::optional<double> limit = std::nullopt) const {
        // The qualification is needed: a plain potlac would find this member function and not the
        // one under test.
        return Ozvena::potlac(mic, ref, out, mix, vzorkuNahravky, nastroj, limit);
    }
    bool zadnyVystup() const { return !QFile::exists(out) && !QFile::exists(mix); }
};

void falesneProgramy(Kontroly& k, const Soubory& f, const QString& program) {
    // In the argument order of potlac, $2 is the microphone, $6 the output and $8 the mix, so this
    // fake returns the microphone track unchanged in both outputs.
    const QString kopie = QStringLiteral(R"(cp "$2" "$6"; cp "$2" "$8"; echo)");
    const auto sStatistikou = [](const QString& prikazy, double utlum, std::int64_t vzorku) {
        return prikazy + QStringLiteral(" \"") + statistika(utlum, vzorku) + u'"';
    };

    samotestSkript(program, QStringLiteral("echo spadl >&2; exit 3"));
    Vysledek v = f.potlac(program);
    k.over(jeSurova(v) && f.zadnyVystup(), [&] {
        return QStringLiteral("padající helper → surová stopa bez výstupu (") + popis(v) + u')';
    });

    // Both outputs exist with the right length and only the statistics are missing, so this shows
    // that potlac deletes them on refusal.
    samotestSkript(program, kopie + QStringLiteral(" hotovo"));
    v = f.potlac(program);
    k.over(jeSurova(v) && f.zadnyVystup(), [&] {
        return QStringLiteral("helper bez statistiky → surová stopa bez výstupu (") + popis(v) +
               u')';
    });

    // Lengths and suppressed frames are in order here, so the refusal comes from the -9 dB alone.
    samotestSkript(program, sStatistikou(kopie, -9, vzorkuNahravky));
    v = f.potlac(program);
    k.over(jeSurova(v) && !QFile::exists(f.out), [&] {
        return QStringLiteral("nesmyslný výstup (hlasitější) → surová stopa (") + popis(v) + u')';
    });

    // Differs from the script before it only in the attenuation, which shows that the fake itself
    // is acceptable.
    samotestSkript(program, sStatistikou(kopie, 8, vzorkuNahravky));
    v = f.potlac(program);
    k.over(!jeSurova(v) && QFile::exists(f.out) && QFile::exists(f.mix),
           [&] { return QStringLiteral("věrohodný výstup se přijme (") + popis(v) + u')'; });

    // 383724 bytes are the header and 191840 samples, 160 short. The statistics report the same
    // short length, so only the comparison with the microphone's count can refuse.
    samotestSkript(program,
                   sStatistikou(QStringLiteral(R"(head -c 383724 "$2" > "$6"; cp "$6" "$8"; echo)"),
                                8, vzorkuNahravky - 160));
    v = f.potlac(program);
    k.over(jeSurova(v) && !QFile::exists(f.out), [&] {
        return QStringLiteral("o 10 ms kratší výstup → surová stopa (") + popis(v) + u')';
    });

    samotestSkript(program, QStringLiteral("sleep 30"));
    const double zacatek = Hodiny::monotonni();
    // A limit of 1 s against a sleep of 30 s; finishing in under 10 s leaves time to stop the
    // program and still proves that its end was not awaited.
    v = f.potlac(program, 1);
    const double trvalo = Hodiny::monotonni() - zacatek;
    k.over(jeSurova(v) && trvalo < 10, [&] {
        return QStringLiteral("visící helper → surová stopa po limitu (") + popis(v) +
               QStringLiteral(", ") + SamotestHodnota::cislo(trvalo) + QStringLiteral(" s)");
    });
}

void skutecnyProgram(Kontroly& k, const Soubory& f, const QString& nastroj) {
    const Vysledek v = f.potlac(nastroj);
    if (const auto* surova = std::get_if<Surova>(&v)) {
        k.pridej(QStringLiteral("skutečný helper syntetickou ozvěnu nepotlačil: ") + surova->duvod);
        // Without a cleaned track there is nothing for the measurements below to read.
        return;
    }
    const Statistika& s = std::get<Pouzit>(v).statistika;
    const auto c = SamotestHodnota::cislo;
    k.over(s.utlum_db_ref_hraje > 3, [&] {
        return QStringLiteral("skutečný helper: útlum ozvěny jen ") + c(s.utlum_db_ref_hraje) +
               QStringLiteral(" dB");
    });
    const double a = rms(f.mic, 3, 5.5);
    const double b = rms(f.out, 3, 5.5);
    // 15 dB is a factor of about 0.178 in amplitude. The test for b >= 0 matters because rms
    // returns -1 for an unreadable file, which would otherwise pass as very quiet.
    k.over(b >= 0 && b < 0.18 * a, [&] {
        return QStringLiteral("ozvěna (bez hlasu) má zeslábnout aspoň o 15 dB: ") + c(a) +
               QStringLiteral(" → ") + c(b);
    });
    const double t = rms(f.out, 8, 11.5);
    // The bounds lie about 3 dB to either side of the tone's 0.035.
    k.over(t > 0.025 && t < 0.05, [&] {
        return QStringLiteral("hlas (tón) má po potlačení zůstat: RMS ") + c(t) +
               QStringLiteral(", čekám ≈ 0,035");
    });
    constexpr qint64 velikost = 44 + 2 * qint64{vzorkuNahravky};
    k.over(QFileInfo(f.out).size() == velikost && QFileInfo(f.mix).size() == velikost,
           QStringLiteral("očištěné stopy mají mít délku mikrofonní"));
    const double h = rms(f.mix, 8, 11.5);
    const double e = rms(f.mix, 3, 5.5);
    // The listening track may keep more echo than the cleaned one: 0.4 is a drop of about 8 dB.
    k.over(h > 0.028 && h < 0.05 && e < 0.4 * a, [&] {
        return QStringLiteral("stopa pro poslech: hlas ") + c(h) + QStringLiteral(", ozvěna ") +
               c(a) + QStringLiteral(" → ") + c(e);
    });
    // Requires at least one estimate besides the value itself, which must be within 3 ms of the
    // built-in delay.
    k.over(s.zp_odhadu > 0 && std::abs(s.zp_ms_zacatek - 40) < 3, [&] {
        return QStringLiteral("zpoždění ozvěny 40 ms má helper změřit: ") + c(s.zp_ms_zacatek) +
               QStringLiteral(" ms z ") + QString::number(s.zp_odhadu) + QStringLiteral(" odhadů");
    });
}

void programy(Kontroly& k, const QString& slozka, const QString& program) {
    const Soubory f{slozka + QStringLiteral("/mic.wav"), slozka + QStringLiteral("/ref.wav"),
                    slozka + QStringLiteral("/out.wav"), slozka + QStringLiteral("/out-mix.wav")};
    const std::vector<float> ref = reference();
    zapis(f.mic, mikrofonSOzvenou(ref));
    zapis(f.ref, ref);
    QFile::remove(f.out);

    falesneProgramy(k, f, program);

    const auto nastroj = cesta(std::nullopt, std::nullopt, !Identita::jeOstra());
    // Finding the fake counts as finding nothing: its last script only sleeps and would be judged
    // as the real program.
    if (!nastroj || *nastroj == program) {
        std::fputs(
            "POZOR: kvelo-aec nenalezen (Contents/Helpers ani KVELO_AEC), skutečné "
            "potlačení ozvěny se netestovalo.\n",
            stderr);
        return;
    }
    skutecnyProgram(k, f, *nastroj);

    // The reference goes on playing noise while the microphone holds only the tone, as with
    // headphones. This overwrites f.mic, so it must follow skutecnyProgram, which measures the
    // echo in that file.
    std::vector<float> jenHlas(vzorkuNahravky);
    for (int n = 0; n < vzorkuNahravky; ++n) {
        jenHlas[n] = ton(n);
    }
    zapis(f.mic, jenHlas);
    const Vysledek sluchatka = f.potlac(*nastroj);
    k.over(jeSurova(sluchatka), [&] {
        return QStringLiteral("sluchátka (ozvěna v mikrofonu není) → surová stopa, je ") +
               popis(sluchatka);
    });

    zapis(f.ref, std::vector<float>(vzorkuNahravky, 0.0F));
    // The whole result can be compared because this reason carries no measured numbers.
    k.over(f.potlac(*nastroj) == Vysledek{Surova{duvodReferenceMlci}},
           QStringLiteral("tichá reference → surová stopa"));
}

}  // namespace

QStringList samotest() {
    Kontroly k;
    // Has to live through all three stages, which keep their scripts and WAV files inside it.
    const DocasnaSlozka slozka;
    // A fake installation's program folder, where the carried program sits
    // beside kvelo.
    const QString balicek = slozka.cesta + QStringLiteral("/A/bin");
    const QString program = balicek + QStringLiteral("/kvelo-aec");
    rozhodnuti(k);
    hledani(k, balicek, program);
    programy(k, slozka.cesta, program);
    return k.selhani();
}

}  // namespace kvelo::Ozvena
