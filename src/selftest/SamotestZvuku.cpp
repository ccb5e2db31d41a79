/*
 * Tests the audio conversion, mixing, speech level and limiter end to end on tones generated in a
 * temporary folder. The entry point at the bottom writes the source files, runs the steps in turn
 * and returns the list of failed checks. Compressed mixes can't be compared byte by byte, so they
 * are converted back to 16 kHz WAV and judged by length, RMS in chosen windows, speech level or
 * peak. The levels measured in one step are handed on to the levelling step, which therefore has
 * to come later.
 */
#include "core/Samotest.h"
#include "processing/Zvuk.h"
#include "selftest/SamotestPomoc.h"
#include "selftest/SamotestyJadra.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QUuid>

#include <cmath>
#include <numbers>

namespace kvelo {

namespace {

using SamotestHodnota::cislo;

// Size of the plain WAV header in bytes; vzorek and vzorku assume that the samples start right
// behind it.
constexpr int hlavicka = 44;

QString uroven(std::optional<double> db) {
    return db ? cislo(*db) : QStringLiteral("nan");
}

std::optional<QByteArray> precti(const QString& cesta) {
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return f.readAll();
}

// Failure to open is not reported here; the checks that use the file fail instead.
void zapis(const QString& cesta, const QByteArray& obsah) {
    QFile f(cesta);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(obsah);
    }
}

// `i` is not checked and must be below vzorku(wav). The low byte comes first, and the cast to
// qint16 restores the sign.
qint16 vzorek(const QByteArray& wav, qsizetype i) {
    const auto* b = reinterpret_cast<const uchar*>(wav.constData()) + hlavicka + 2 * i;
    return static_cast<qint16>(b[0] | (b[1] << 8));
}

// The lower bound matters for a file shorter than the header: 10 bytes would otherwise give −17
// samples.
qsizetype vzorku(const QByteArray& wav) {
    return std::max<qsizetype>(0, (wav.size() - hlavicka) / 2);
}

// The RMS of the samples from `a` to `b` seconds against full scale; -1 for
// a window that holds no sample.
double rms(const QByteArray& wav, double a, double b) {
    const auto prvni = static_cast<qsizetype>(a * 16000);
    // The end is cut to the samples present, so a window that runs past the file is averaged over
    // what exists and not read beyond the buffer.
    const qsizetype konec = std::min(static_cast<qsizetype>(b * 16000), vzorku(wav));
    if (prvni >= konec) {
        return -1;
    }
    double soucet = 0;
    for (qsizetype i = prvni; i < konec; ++i) {
        const double x = vzorek(wav, i) / 32768.0;
        soucet += x * x;
    }
    return std::sqrt(soucet / double(konec - prvni));
}

// 16 kHz mono 16-bit samples of one tone per part: (seconds, frequency,
// amplitude); frequency 0 is silence.
QByteArray wav16k(const QList<std::tuple<double, double, double>>& casti) {
    QByteArray data;
    for (const auto& [sekund, frekvence, amplituda] : casti) {
        const auto pocet = static_cast<int>(sekund * 16000);
        // The phase starts from zero in each part because the frequency may change between parts.
        for (int j = 0; j < pocet; ++j) {
            const auto s = static_cast<qint16>(std::lround(
                std::sin(2 * std::numbers::pi * frekvence * j / 16000) * amplituda * 32767));
            SamotestPomoc::pridejVzorek(data, s);
        }
    }
    return Zvuk::hlavickaWav(static_cast<quint32>(data.size())) + data;
}

// 2 s of a 440 Hz tone at half scale, 44.1 kHz, two channels: a file of
// another rate and layout than the pipeline's own.
QByteArray tonStereo() {
    constexpr quint32 frekvence = 44100;
    constexpr quint32 snimku = 88200;
    QByteArray b("RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 44 − 8 = 36, plus 4 bytes for each
    // frame.
    SamotestPomoc::pridejLE(b, 36 + snimku * 4, 4);
    b += "WAVEfmt ";
    // The fields that follow depend on each other: 2 channels of 16 bits make 4 bytes per frame,
    // and 44,100 frames make 176,400 bytes per second. A change to the layout has to change them
    // all, as well as the two size fields.
    SamotestPomoc::pridejLE(b, 16, 4);
    SamotestPomoc::pridejLE(b, 1, 2);
    SamotestPomoc::pridejLE(b, 2, 2);
    SamotestPomoc::pridejLE(b, frekvence, 4);
    SamotestPomoc::pridejLE(b, frekvence * 4, 4);
    SamotestPomoc::pridejLE(b, 4, 2);
    SamotestPomoc::pridejLE(b, 16, 2);
    b += "data";
    SamotestPomoc::pridejLE(b, snimku * 4, 4);
    for (quint32 i = 0; i < snimku; ++i) {
        const auto s = static_cast<qint16>(
            std::lround(0.5 * std::sin(2 * std::numbers::pi * 440 * i / frekvence) * 32767));
        // Both channels get the same sample, so a downmix to mono by averaging keeps the level and
        // the RMS expected after conversion holds.
        SamotestPomoc::pridejLE(b, static_cast<quint16>(s), 2);
        SamotestPomoc::pridejLE(b, static_cast<quint16>(s), 2);
    }
    return b;
}

void prevod(Kontroly& k, const QDir& d) {
    k.over(Zvuk::maZvukovouStopu(d.filePath(QStringLiteral("ton.wav"))) == true,
           QStringLiteral("WAV má mít zvukovou stopu"));
    const auto delka = Zvuk::delka(d.filePath(QStringLiteral("ton.wav")));
    k.over(delka && std::abs(*delka - 2) <= 0.05, [&] {
        return QStringLiteral("délka zkušebního tónu má být 2 s, je ") + cislo(delka.value_or(-1));
    });
    k.over(Zvuk::maZvukovouStopu(d.filePath(QStringLiteral("neni-zvuk.wav"))) != true,
           QStringLiteral("textový soubor nesmí mít zvukovou stopu"));

    // The returned value is an error text, so an empty result means success. The same holds for
    // mixDoM4a.
    const auto chyba = Zvuk::naWav16k(d.filePath(QStringLiteral("ton.wav")),
                                      d.filePath(QStringLiteral("prevod.wav")));
    k.over(!chyba, [&] {
        return QStringLiteral("převod na 16 kHz WAV selhal: ") + chyba.value_or(QString());
    });
    const auto wav = precti(d.filePath(QStringLiteral("prevod.wav")));
    if (!wav) {
        k.pridej(QStringLiteral("převedený WAV neexistuje"));
    } else {
        // 2 s at 16,000 samples of 2 bytes are 64,000 bytes plus the header. The tolerance of 640
        // bytes is 20 ms, room for resampling at the edges.
        k.over(std::abs(wav->size() - 64044) <= 640, [&] {
            return QStringLiteral("WAV má mít 44 + 64 000 bajtů (2 s), má ") +
                   QString::number(wav->size());
        });
        k.over(wav->size() >= hlavicka &&
                   wav->left(hlavicka) ==
                       Zvuk::hlavickaWav(static_cast<quint32>(wav->size() - hlavicka)),
               QStringLiteral("hlavička WAV má odpovídat 16 kHz mono 16 bit a délce dat"));
        // 46 bytes are the header and one sample; anything shorter counts as RMS 0 and fails the
        // check. The expected value is 0.5 / √2 = 0.3536.
        const double r = wav->size() < 46 ? 0 : rms(*wav, 0, double(vzorku(*wav)) / 16000);
        k.over(std::abs(r - 0.3536) <= 0.03, [&] {
            return QStringLiteral("hlasitost po převodu má zůstat (RMS ≈ 0,354), je ") + cislo(r);
        });
    }
    k.over(Zvuk::naWav16k(d.filePath(QStringLiteral("neni-zvuk.wav")),
                          d.filePath(QStringLiteral("x.wav")))
               .has_value(),
           QStringLiteral("převod textového souboru má selhat"));
}

void mix(Kontroly& k, const QDir& d) {
    const QString ton = d.filePath(QStringLiteral("ton.wav"));
    // The same 2 s tone is placed at 0 and at 3 s, so the mix lasts 5 s with a silent second
    // between 2 s and 3 s.
    const auto chyba =
        Zvuk::mixDoM4a({{ton, 0, 0}, {ton, 3, 0}}, d.filePath(QStringLiteral("mix.m4a")));
    k.over(!chyba, [&] { return QStringLiteral("mix selhal: ") + chyba.value_or(QString()); });
    const auto delka = Zvuk::delka(d.filePath(QStringLiteral("mix.m4a")));
    k.over(delka && std::abs(*delka - 5) <= 0.15,
           [&] { return QStringLiteral("mix má mít 5 s, má ") + cislo(delka.value_or(-1)); });
    // The file is read back just when the conversion reported no error.
    const auto zpet = Zvuk::naWav16k(d.filePath(QStringLiteral("mix.m4a")),
                                     d.filePath(QStringLiteral("zpet.wav")))
                          ? std::nullopt
                          : precti(d.filePath(QStringLiteral("zpet.wav")));
    if (!zpet) {
        k.pridej(QStringLiteral("mix nejde přečíst zpět"));
        return;
    }
    // The windows stay away from the edges of the tones at 0–2 s and 3–5 s, where encoding may
    // shift or smear the sound a little.
    const double prvni = rms(*zpet, 0.5, 1.5);
    k.over(prvni > 0.2,
           [&] { return QStringLiteral("v mixu má být první tón, RMS ") + cislo(prvni); });
    const double mezi = rms(*zpet, 2.3, 2.7);
    // The lower bound rejects the −1 that rms gives for a window without samples; a mix that is
    // too short must not pass as silence.
    k.over(mezi >= 0 && mezi < 0.02,
           [&] { return QStringLiteral("mezi tóny má být ticho, RMS ") + cislo(mezi); });
    const double druhy = rms(*zpet, 3.5, 4.5);
    k.over(druhy > 0.2, [&] {
        return QStringLiteral("v mixu má být druhý tón na svém offsetu, RMS ") + cislo(druhy);
    });
}

// Levels of the quiet and the loud tone as measured by urovneReci. vyrovnani derives its gains
// from them, so it tests the measurement and the gain together.
struct Urovne {
    std::optional<double> tichy;
    std::optional<double> hlasity;
};

Urovne urovneReci(Kontroly& k, const QDir& d) {
    const auto urovenSouboru = [&](const char* nazev) {
        return Zvuk::urovenReci({d.filePath(QString::fromUtf8(nazev))});
    };
    // A sine's RMS lies 3 dB below its peak: amplitude 0.02 gives −34 − 3 = −37 dBFS, and 0.4
    // gives −8 − 3 = −11 dBFS.
    const Urovne u{urovenSouboru("tichy.wav"), urovenSouboru("hlasity.wav")};
    k.over(u.tichy && std::abs(*u.tichy + 37) <= 1, [&] {
        return QStringLiteral("úroveň tichého tónu má být ≈ −37 dBFS, je ") + uroven(u.tichy);
    });
    k.over(u.hlasity && std::abs(*u.hlasity + 11) <= 1, [&] {
        return QStringLiteral("úroveň hlasitého tónu má být ≈ −11 dBFS, je ") + uroven(u.hlasity);
    });
    const auto pauza = urovenSouboru("pauza.wav");
    // The file holds 2 s of tone and 6 s of silence, so a plain average would read 6 dB too low.
    // The fallbacks 0 and −99 lie far apart so that two missing levels don't pass as equal.
    k.over(std::abs(pauza.value_or(0) - u.hlasity.value_or(-99)) <= 1, [&] {
        return QStringLiteral("ticho nesmí úroveň řeči snížit: ") + uroven(pauza) +
               QStringLiteral(" × ") + uroven(u.hlasity);
    });
    k.over(!urovenSouboru("nic.wav") && !urovenSouboru("neni-zvuk.wav"),
           QStringLiteral("tichá a nečitelná stopa nemají úroveň"));
    return u;
}

void omezovac(Kontroly& k) {
    const float vysledky[] = {Zvuk::omez(0.5f), Zvuk::omez(0.8f), Zvuk::omez(40.0f)};
    // The curve bends gently towards a ceiling of 0.7: 0.5 hardly changes, 0.8 drops to about
    // 0.671, and 40 ends at the ceiling. The last condition is separate because the tolerance
    // alone would admit 0.7005.
    k.over(std::abs(vysledky[0] - 0.4993f) <= 0.0005f &&
               std::abs(vysledky[1] - 0.6713f) <= 0.0005f &&
               std::abs(vysledky[2] - 0.7f) <= 0.0005f && vysledky[2] <= 0.7f,
           [&] {
               return QStringLiteral("měkký omezovač: ") + cislo(vysledky[0]) + u' ' +
                      cislo(vysledky[1]) + u' ' + cislo(vysledky[2]);
           });
}

// Cuts out 64,000 bytes, which are 2 s. `od` is a byte position in the file including the header,
// so it must be 44 plus an even number, and the data must reach `od` + 64,000 to match the header
// written here.
QByteArray vyrez(const QByteArray& wav, qsizetype od) {
    return Zvuk::hlavickaWav(64000) + wav.mid(od, 64000);
}

void vyrovnani(Kontroly& k, const QDir& d, const Urovne& u) {
    // To meet at −20 dBFS the quiet tone needs about +17 dB and the loud one about −9 dB. They
    // play one after the other, at 0–3 s and 4–7 s, so each can be measured alone.
    const auto chyba = Zvuk::mixDoM4a(
        {{d.filePath(QStringLiteral("tichy.wav")), 0, Zvuk::ziskMixu(u.tichy, 20)},
         {d.filePath(QStringLiteral("hlasity.wav")), 4, Zvuk::ziskMixu(u.hlasity, 20)}},
        d.filePath(QStringLiteral("vyrovnany.m4a")));
    k.over(!chyba,
           [&] { return QStringLiteral("vyrovnaný mix selhal: ") + chyba.value_or(QString()); });
    const QString zpet2 = d.filePath(QStringLiteral("zpet2.wav"));
    if (Zvuk::naWav16k(d.filePath(QStringLiteral("vyrovnany.m4a")), zpet2)) {
        k.pridej(QStringLiteral("vyrovnaný mix nejde přečíst zpět"));
        return;
    }
    const auto wav = precti(zpet2);
    const auto celkova = Zvuk::urovenReci({zpet2});
    k.over(wav && wav->size() > 211243, [&] {
        return QStringLiteral("vyrovnaný mix je krátký (celková úroveň ") + uroven(celkova) + u')';
    });
    const QByteArray obsah = wav.value_or(QByteArray());
    // 16,044 is 0.5 s behind the header and 144,044 is 4.5 s, so the slices cover 0.5–2.5 s and
    // 4.5–6.5 s, each well inside one tone. The second one needs 208,044 bytes, less than the
    // length checked above.
    zapis(d.filePath(QStringLiteral("cast-hlas.wav")), vyrez(obsah, 16044));
    zapis(d.filePath(QStringLiteral("cast-ost.wav")), vyrez(obsah, 144044));
    const auto hlas = Zvuk::urovenReci({d.filePath(QStringLiteral("cast-hlas.wav"))});
    const auto ostatni = Zvuk::urovenReci({d.filePath(QStringLiteral("cast-ost.wav"))});
    k.over(hlas && ostatni && std::abs(*hlas - *ostatni) <= 1.5 && std::abs(*hlas + 20) <= 2, [&] {
        return QStringLiteral("po vyrovnání mají být hlas i ostatní u −20 dBFS: ") + uroven(hlas) +
               QStringLiteral(" × ") + uroven(ostatni);
    });
}

void spicky(Kontroly& k, const QDir& d) {
    const QString hlasity = d.filePath(QStringLiteral("hlasity.wav"));
    const QString zpet3 = d.filePath(QStringLiteral("zpet3.wav"));
    // Two equal tones add up in phase: 0.4 raised by 6 dB is about 0.8, and the sum of about 1.6
    // is far over full scale, so the limiter has to act. The conversion runs just when the mix
    // succeeded.
    const bool hotovo = !Zvuk::mixDoM4a({{hlasity, 0, 6}, {hlasity, 0, 6}},
                                        d.filePath(QStringLiteral("soucet.m4a"))) &&
                        !Zvuk::naWav16k(d.filePath(QStringLiteral("soucet.m4a")), zpet3);
    const auto wav = hotovo ? precti(zpet3) : std::nullopt;
    if (!wav) {
        k.pridej(QStringLiteral("mix dvou hlasitých stop selhal"));
        return;
    }
    int spicka = 0;
    for (qsizetype i = 0; i < vzorku(*wav); ++i) {
        spicka = std::max(spicka, std::abs(int(vzorek(*wav, i))));
    }
    // The upper bound shows that nothing reached full scale. The lower one makes sure the mix was
    // not simply turned down or left silent.
    k.over(spicka > 20000 && spicka < 32767, [&] {
        return QStringLiteral("omezovač má držet špičky pod plným rozsahem, špička ") +
               QString::number(spicka);
    });
}

}  // namespace

QStringList samotestZvuku() {
    // The random part of the name keeps runs at the same time out of each other's folder.
    QDir d(QDir::temp().filePath(QStringLiteral("kvelo-zvuk-test-") +
                                 QUuid::createUuid().toString(QUuid::WithoutBraces)));
    d.mkpath(QStringLiteral("."));
    // The folder goes on every way out of the suite, also when a step throws.
    const auto uklid = qScopeGuard([&] { d.removeRecursively(); });

    // Declared after the cleanup guard and so destroyed before it: on the early return the file is
    // closed by the time the folder is removed.
    QFile ton(d.filePath(QStringLiteral("ton.wav")));
    // Writing is buffered, so a full disk may show up only at the flush. Without this tone the
    // conversion and mixing checks mean nothing, hence the return with a single message.
    if (!ton.open(QIODevice::WriteOnly) || ton.write(tonStereo()) < 0 || !ton.flush()) {
        return {QStringLiteral("zkušební tón nejde vyrobit: ") + ton.errorString()};
    }
    ton.close();
    zapis(d.filePath(QStringLiteral("neni-zvuk.wav")), QStringLiteral("tohle není zvuk").toUtf8());
    zapis(d.filePath(QStringLiteral("tichy.wav")), wav16k({{3, 300, 0.02}}));
    zapis(d.filePath(QStringLiteral("hlasity.wav")), wav16k({{3, 900, 0.4}}));
    zapis(d.filePath(QStringLiteral("pauza.wav")), wav16k({{2, 900, 0.4}, {6, 0, 0}}));
    zapis(d.filePath(QStringLiteral("nic.wav")), wav16k({{3, 0, 0}}));

    Kontroly k;
    prevod(k, d);
    mix(k, d);
    // Must come before vyrovnani, which takes its gains from these levels.
    const Urovne u = urovneReci(k, d);
    omezovac(k);
    vyrovnani(k, d, u);
    spicky(k, d);
    return k.selhani();
}

}  // namespace kvelo
