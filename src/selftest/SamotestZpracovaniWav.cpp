/*
 * Checks the WAV side of the processing on synthetic files whose samples, levels and lengths are
 * known in advance. Constant-valued files show where each piece lands when recordings are joined
 * or cut into an echo reference, and 300 Hz tones of a set amplitude test gains, voice level,
 * shortening and sound measurement. The two public functions at the end run the groups in a shared
 * folder given by the caller. Within the first one order matters, because the reference checks
 * read files that the joining check wrote.
 */
#include "core/Samotest.h"
#include "processing/MereniStopy.h"
#include "processing/ZpHlasitostMic.h"
#include "processing/ZpMereniHlasu.h"
#include "processing/ZpMix.h"
#include "processing/ZpPrevod.h"
#include "processing/ZpReference.h"
#include "processing/Zvuk.h"
#include "selftest/SamotestPomoc.h"
#include "selftest/SamotestZpracovani.h"

#include <QFile>

#include <cmath>
#include <numbers>

namespace kvelo::SamotestZpracovani {

namespace {

using SamotestHodnota::cislo;

// A file that can't be opened is skipped silently; the failure then shows up in the check that
// reads the file. The header is built from the data size, so both always agree.
void zapis(const QString& cesta, const QByteArray& data) {
    QFile f(cesta);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(Zvuk::hlavickaWav(static_cast<quint32>(data.size())) + data);
    }
}

// A work WAV of `vzorku` samples that all equal `hodnota`.
void testWav(const QDir& d, const QString& nazev, int vzorku, qint16 hodnota) {
    QByteArray data;
    for (int i = 0; i < vzorku; ++i) {
        SamotestPomoc::pridejVzorek(data, hodnota);
    }
    zapis(d.filePath(nazev), data);
}

// One continuous 300 Hz tone whose amplitude changes between parts of
// (seconds, amplitude).
QString wavTon(const QDir& d, const QString& nazev, const QList<QPair<double, double>>& casti) {
    QByteArray data;
    // The counter runs on across the parts, so the sine keeps its phase and the amplitude changes
    // without a restart of the wave. Amplitude 1 is the full 16-bit range; a larger one would not
    // fit the sample.
    qint64 k = 0;
    for (const auto& [sekund, amplituda] : casti) {
        const auto pocet = static_cast<qint64>(sekund * 16000);
        for (qint64 i = 0; i < pocet; ++i, ++k) {
            SamotestPomoc::pridejVzorek(
                data,
                static_cast<qint16>(std::trunc(
                    amplituda * 32767 * std::sin(2 * std::numbers::pi * 300 * double(k) / 16000))));
        }
    }
    zapis(d.filePath(nazev), data);
    return d.filePath(nazev);
}

// Expects the plain 44-byte header that zapis writes and does not parse it. No value means the
// file could not be opened; a file with nothing after the header gives an empty list, and an odd
// last byte is dropped.
std::optional<QVector<qint16>> vzorky(const QString& cesta) {
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray b = f.readAll();
    QVector<qint16> v;
    for (qsizetype i = 44; i + 1 < b.size(); i += 2) {
        // The casts to uchar stop a low byte from 0x80 up being sign-extended over the high byte:
        // E8 03 must give 0x03E8, which is 1000.
        v.append(static_cast<qint16>(uchar(b[i]) | (uchar(b[i + 1]) << 8)));
    }
    return v;
}

// The samples at `indexy`, -1 past the end.
QString hranice(const QVector<qint16>& v, std::initializer_list<qsizetype> indexy) {
    QStringList casti;
    for (qsizetype i : indexy) {
        casti.append(QString::number(i < v.size() ? v[i] : -1));
    }
    return u'[' + casti.join(QStringLiteral(", ")) + u']';
}

// The range is not checked, so `konec` must not exceed the size. The callers test the size first
// in the same && chain, which keeps the iterators valid.
bool vsechny(const QVector<qint16>& v, qsizetype od, qsizetype konec, qint16 hodnota) {
    return std::all_of(v.begin() + od, v.begin() + konec, [&](qint16 s) { return s == hodnota; });
}

QString popisVstupu(const QList<ZpVstupMixu>& vstupy) {
    QStringList casti;
    for (const ZpVstupMixu& v : vstupy) {
        casti.append(QStringLiteral("ZpVstupMixu(cesta: \"") + v.cesta +
                     QStringLiteral("\", offset: ") + cislo(v.offset) +
                     QStringLiteral(", ziskDb: ") + cislo(v.ziskDb) + u')');
    }
    return u'[' + casti.join(QStringLiteral(", ")) + u']';
}

void slozenyWav(Kontroly& k, const QDir& d) {
    testWav(d, QStringLiteral("a.wav"), 16000, 1000);
    testWav(d, QStringLiteral("b.wav"), 16000, 2000);
    testWav(d, QStringLiteral("c.wav"), 4000, 3000);
    // The second piece asks for 10.5 s while the first lasts until 11 s. It is expected right
    // after the first, at 11–12 s, and not mixed into it. The third keeps its time of 12.25 s,
    // which leaves a gap of 0.25 s.
    const auto radky = zpCasovaOsa({{10, 1}, {10.5, 1}, {12.25, 0.25}}, 30);
    const QString cil = d.filePath(QStringLiteral("osa.wav"));
    // The check needs the three pieces in a single row. Any other split leaves `delka` empty, and
    // the chain below then ends in the message that lists the rows.
    const auto delka =
        radky.size() == 1
            ? zpSlozWav(radky.front(),
                        {d.filePath(QStringLiteral("a.wav")), d.filePath(QStringLiteral("b.wav")),
                         d.filePath(QStringLiteral("c.wav"))},
                        cil)
            : std::nullopt;
    const auto v = delka ? vzorky(cil) : std::nullopt;
    const auto blok = v ? ZpHlasitostMic::blokDat(cil) : std::nullopt;
    if (!blok) {
        QStringList casti;
        for (const auto& radek : radky) {
            for (const ZpKus& kus : radek) {
                casti.append(QString::asprintf("%d:%.3f@%.3f", kus.index, kus.delka, kus.cas));
            }
        }
        k.pridej(QStringLiteral("složený WAV nevznikl (") + casti.join(u' ') + u')');
        return;
    }
    // From 10 s to 12.5 s there are 2.5 s, which is 40,000 samples or 80,000 bytes, placed right
    // behind the 44-byte header.
    k.over(std::abs(*delka - 2.5) <= 1e-9 && blok->first == 44 && blok->second == 80000, [&] {
        return QStringLiteral("složený WAV: ") + cislo(*delka) + QStringLiteral(" s, blok dat (") +
               QString::number(blok->first) + QStringLiteral(", ") + QString::number(blok->second) +
               u')';
    });
    // The borders follow from the times at 16,000 samples per second: 1 s of each long file, 4,000
    // zero samples for the gap and 4,000 samples of the short file.
    k.over(v->size() == 40000 && vsechny(*v, 0, 16000, 1000) && vsechny(*v, 16000, 32000, 2000) &&
               vsechny(*v, 32000, 36000, 0) && vsechny(*v, 36000, 40000, 3000),
           [&] {
               return QStringLiteral("složený WAV: obsah nesedí (") + QString::number(v->size()) +
                      QStringLiteral(" vzorků, hranice ") +
                      hranice(*v, {0, 15999, 16000, 31999, 32000, 36000}) + u')';
           });
}

void otiskAVstupy(Kontroly& k) {
    const QString slozeni = QStringLiteral("mic-001|1.000|10.000");
    // The value must be repeatable, differ for the two different inputs and have its full eight
    // characters even for an empty string.
    k.over(zpOtisk(slozeni) == zpOtisk(slozeni) &&
               zpOtisk(QStringLiteral("a")) != zpOtisk(QStringLiteral("b")) &&
               zpOtisk(QString()).size() == 8,
           QStringLiteral("otisk složení skupiny"));

    // Stands in for reading the lengths from files, so no audio is needed here; an unknown name
    // has no length.
    const auto delky = [](const QString& nazev) -> std::optional<double> {
        if (nazev == QStringLiteral("m1"))
            return 5.0;
        if (nazev == QStringLiteral("m2"))
            return 3.0;
        if (nazev == QStringLiteral("s1"))
            return 8.0;
        return std::nullopt;
    };
    const auto vstup = [](const char* nazev, Stopa stopa, double offset) {
        return ZpVstupMixu{QString::fromUtf8(nazev), offset, 0, stopa};
    };
    // m1 lasts 5 s, so m2 can't start at 4.5 on the same track and moves to 5. s1 overlaps both
    // but is on the other track and stays at 0. The result lists the microphone inputs before the
    // system one.
    const auto naOse = zpVstupyMixu(
        {vstup("m1", Stopa::mic, 0), vstup("s1", Stopa::system, 0), vstup("m2", Stopa::mic, 4.5)},
        delky);
    k.over(naOse == QList<ZpVstupMixu>{vstup("m1", Stopa::mic, 0), vstup("m2", Stopa::mic, 5),
                                       vstup("s1", Stopa::system, 0)},
           [&] { return QStringLiteral("mix po časové ose: ") + popisVstupu(naOse); });
    // Without a length there is no known end of m1, so nothing can be pushed and 4.5 has to stay.
    const auto bezDelek = zpVstupyMixu({vstup("m1", Stopa::mic, 0), vstup("m2", Stopa::mic, 4.5)},
                                       [](const QString&) { return std::optional<double>(); });
    k.over(bezDelek == QList<ZpVstupMixu>{vstup("m1", Stopa::mic, 0), vstup("m2", Stopa::mic, 4.5)},
           [&] {
               return QStringLiteral("mix bez známých délek: původní offsety ") +
                      popisVstupu(bezDelek);
           });

    // The inputs are numbered in the order of naOse, so [1:a] is m2, and its offset of 5 s appears
    // as a delay of 5,000 ms.
    const QStringList argumenty = zpArgumentyMixu(naOse, QStringLiteral("m.m4a"));
    k.over(
        SamotestPomoc::maArgument(
            argumenty,
            {QStringLiteral(
                 "[1:a]aformat=sample_rates=48000:channel_layouts=mono,adelay=delays=5000:all=1"),
             QStringLiteral("amix=inputs=3")},
            QStringLiteral("atrim")),
        [&] {
            return QStringLiteral("mix s posunem: filtr ") + SamotestHodnota::seznam(argumenty);
        });
}

QList<double> zisky(const QList<ZpVstupMixu>& vstupy) {
    QList<double> z;
    for (const ZpVstupMixu& v : vstupy) {
        z.append(v.ziskDb);
    }
    return z;
}

// The microphone's level is the own voice measured around echo removal; the
// other side's is measured from its files, here tones of a known level. The
// speech meter reports the middle of a 1 dB band, so the tone of -17.3 dBFS
// reads -17.5 and takes a gain of -2.5 dB.
void vyrovnaniStop(Kontroly& k, const QDir& d) {
    // The RMS of a sine is its peak divided by √2, hence the factor. For −17.3 dBFS the RMS is
    // about 0.136 and the peak amplitude about 0.193.
    const auto ton = [&](const char* nazev, double db) {
        return wavTon(d, QString::fromUtf8(nazev), {{3, std::sqrt(2.0) * std::pow(10.0, db / 20)}});
    };
    const QString s17 = ton("z-s17.wav", -17.3);
    const QString s44 = ton("z-s44.wav", -44.3);
    // The inputs are taken by value because zpZiskyMixu writes the gains into the list; m1 and m2
    // can thus be reused with zero gain. A missing description becomes an empty string.
    const auto vyrovnej = [](QList<ZpVstupMixu> vstupy, const ZpUrovenJa& ja) {
        const auto popis = zpZiskyMixu(vstupy, ja);
        return std::make_pair(vstupy, popis.value_or(QString()));
    };
    const auto dvojice = [](const std::pair<QList<ZpVstupMixu>, QString>& v) {
        return u'(' + SamotestHodnota::seznamCisel(zisky(v.first)) + QStringLiteral(", \"") +
               v.second + QStringLiteral("\")");
    };
    // No such files are created: the gain of a microphone input has to come from the passed level,
    // not from its path.
    const ZpVstupMixu m1{QStringLiteral("m1"), 0, 0, Stopa::mic};
    const ZpVstupMixu m2{QStringLiteral("m2"), 0, 0, Stopa::mic};

    // Both sides aim at −20 dBFS: −32 needs +12 and the reading of −17.5 needs −2.5. The two
    // microphone inputs share one gain although the system input stands between them.
    const auto prvni = vyrovnej({m1, {s17, 0, 0, Stopa::system}, m2}, ZpUrovenJa::zmerena(-32));
    k.over(zisky(prvni.first) == QList<double>{12, -2.5, 12} &&
               prvni.second.contains(QStringLiteral("Já -32.0 dBFS → zisk +12.0 dB")),
           [&] { return QStringLiteral("zisky mixu: ") + dvojice(prvni); });
    // Levelling needs two sides. A lone mono input and two inputs of the same microphone track
    // keep a gain of 0, even though −40 is far from the target.
    k.over(zisky(vyrovnej({{s17, 0, 0, Stopa::mono}}, ZpUrovenJa::zmerena(-40)).first) ==
                   QList<double>{0} &&
               zisky(vyrovnej({m1, m2}, ZpUrovenJa::zmerena(-40)).first) == QList<double>{0, 0},
           QStringLiteral("jediná stopa se nevyrovnává"));
    // Both sides would need more than they may get: −44 lacks 24 dB and is held at 12, while −44.3
    // reads −44.5, lacks 24.5 dB and is held at 20.
    const auto ticha = vyrovnej({m1, {s44, 0, 0, Stopa::system}}, ZpUrovenJa::zmerena(-44));
    k.over(zisky(ticha.first) == QList<double>{12, 20}, [&] {
        return QStringLiteral("tichá stopa Já se zesílí nejvýš o 12 dB, Ostatní o 20: ") +
               SamotestHodnota::seznamCisel(zisky(ticha.first));
    });
    // A microphone track with no measured speech gives nothing to compute a gain from, so it stays
    // at 0, but the other side is still brought to the target.
    const auto bezReci = vyrovnej({m1, {s17, 0, 0, Stopa::system}}, ZpUrovenJa::nezmerena());
    k.over(
        zisky(bezReci.first) == QList<double>{0, -2.5} &&
            bezReci.second.contains(QStringLiteral("Já bez změny")),
        [&] { return QStringLiteral("stopa bez řeči zůstává beze změny: ") + dvojice(bezReci); });
}

void ziskyAReference(Kontroly& k, const QDir& d, const QStringList& mixBezZisku) {
    vyrovnaniStop(k, d);
    // The numbers must reach the filter in its own units and format: an offset of 1 s becomes 1000
    // ms and a gain of 12 becomes "12.0dB".
    const QStringList argumenty =
        zpArgumentyMixu({{QStringLiteral("m.wav"), 0, 12}, {QStringLiteral("s.m4a"), 1, -3}},
                        QStringLiteral("m.m4a"));
    k.over(SamotestPomoc::maArgument(argumenty,
                                     {QStringLiteral("adelay=delays=0:all=1,volume=12.0dB[a0]"),
                                      QStringLiteral("adelay=delays=1000:all=1,volume=-3.0dB[a1]"),
                                      QStringLiteral("alimiter=limit=0.7:")}),
           [&] {
               return QStringLiteral("mix se zisky: filtr ") + SamotestHodnota::seznam(argumenty);
           });
    k.over(!SamotestPomoc::maArgument(mixBezZisku, {QStringLiteral("volume=")}), [&] {
        return QStringLiteral("mix bez zisků nemá filtr volume: ") +
               SamotestHodnota::seznam(mixBezZisku);
    });

    // a.wav, b.wav and c.wav come from slozenyWav, which must have run in the same folder. They
    // hold 1000, 2000 and 3000, so a sample value tells its source.
    const QList<ZpZdrojReference> zdroje = {{10, 1, d.filePath(QStringLiteral("a.wav"))},
                                            {12.25, 0.25, d.filePath(QStringLiteral("c.wav"))},
                                            {20, 1, d.filePath(QStringLiteral("b.wav"))}};
    const QString ref = d.filePath(QStringLiteral("ref.wav"));
    // The window covers 9.5–12.5 s. The source at 10 s begins 0.5 s in, at sample 8,000, and the
    // one at 12.25 s begins 2.75 s in, at sample 44,000. The source at 20 s lies outside and must
    // leave no trace.
    const bool zapsana =
        std::holds_alternative<ZpReference::Ok>(zpReferencniWav(9.5, 3, zdroje, ref).stav);
    const auto v = zapsana ? vzorky(ref) : std::nullopt;
    if (!v) {
        k.pridej(QStringLiteral("reference pro potlačení ozvěny nevznikla"));
    } else {
        k.over(v->size() == 48000 && vsechny(*v, 0, 8000, 0) && vsechny(*v, 8000, 24000, 1000) &&
                   vsechny(*v, 24000, 44000, 0) && vsechny(*v, 44000, 48000, 3000),
               [&] {
                   return QStringLiteral("reference: obsah nesedí (") + QString::number(v->size()) +
                          QStringLiteral(" vzorků, ") +
                          hranice(*v, {0, 7999, 8000, 23999, 24000, 44000, 47999}) + u')';
               });
    }
    // The window now starts in the middle of the source at 10–11 s, so its first half must be
    // skipped: 8,000 samples of 1000 remain, followed by silence. The same output path is used
    // again, so the old, longer content must be replaced.
    const bool odPulky =
        std::holds_alternative<ZpReference::Ok>(zpReferencniWav(10.5, 1, zdroje, ref).stav);
    const auto pulka = odPulky ? vzorky(ref) : std::nullopt;
    if (!pulka) {
        k.pridej(QStringLiteral("reference od půlky zdroje nevznikla"));
    } else {
        k.over(pulka->size() == 16000 && vsechny(*pulka, 0, 8000, 1000) &&
                   vsechny(*pulka, 8000, 16000, 0),
               QStringLiteral("reference od půlky zdroje nesedí"));
    }
    // The last source ends at 21 s, so the window at 30–32 s meets none. The file left by the
    // calls above must also be gone, or a stale reference could be taken for the current one.
    k.over(std::holds_alternative<ZpReference::Ticho>(zpReferencniWav(30, 2, zdroje, ref).stav) &&
               !QFile::exists(ref),
           QStringLiteral("výřez mimo stopu Ostatní nemá referenci"));
    // The folder "neni" is not created here, so the file can't be opened for writing. The error
    // has to stay distinct from Ticho and name just the file, without its path.
    const auto nejde = zpReferencniWav(9.5, 3, zdroje, d.filePath(QStringLiteral("neni/ref.wav")));
    k.over(
        nejde == ZpReference{ZpReference::Chyba{QStringLiteral("soubor ref.wav nejde vytvořit")}},
        QStringLiteral("reference, kterou nejde zapsat, hlásí chybu, ne „nekryje se“"));
}

QString popisHlasu(const std::optional<ZpUrovenHlasu>& u) {
    return u ? QStringLiteral("Optional((db: ") + cislo(u->db) + QStringLiteral(", sekund: ") +
                   cislo(u->sekund) + QStringLiteral("))")
             : QStringLiteral("nil");
}

void vlastniHlas(Kontroly& k, const QDir& d) {
    const auto ton = [&](const char* nazev, const QList<QPair<double, double>>& casti) {
        return wavTon(d, QString::fromUtf8(nazev), casti);
    };
    // Each tone's level is 20·log10(amplitude) − 3 dB: 0.5 gives about −9 dBFS, 0.1 about −23,
    // 0.05 about −29, 0.02 about −37 and 0.0005 about −69. The reference plays for 10 s and is
    // then silent for 8 s.
    const QString ref = ton("u-ref.wav", {{10, 0.3}, {8, 0}});
    const QString mic = ton("u-mic.wav", {{10, 0.5}, {8, 0.05}});
    const QString mic2 = ton("u-mic2.wav", {{10, 0.5}, {8, 0.0005}});
    const QString mic3 = ton("u-mic3.wav", {{10, 0.5}, {3, 0.05}});
    const QString ref3 = ton("u-ref3.wav", {{10, 0.3}, {3, 0}});
    const QString mic4 = ton("u-mic4.wav", {{18, 0.1}});
    const QString ref5 = ton("u-ref5.wav", {{18, 0.3}});
    const QString sur5 = ton("u-sur5.wav", {{10, 0.5}, {8, 0.1}});
    const QString cis5 = ton("u-cis5.wav", {{10, 0.02}, {8, 0.1}});

    const auto hlas = [](const QString& m, std::optional<QString> r, std::optional<QString> s) {
        return zpUrovenHlasu({ZpMereniHlasu{m, r, s}});
    };
    // The loud first 10 s at −9 dBFS coincide with the reference and must not count. What is left
    // is the tone at −29 dBFS, for somewhat less than its 8 s.
    const auto u1 = hlas(mic, ref, std::nullopt);
    k.over(u1 && std::abs(u1->db + 29) <= 0.7 && u1->sekund > 6 && u1->sekund < 8, [&] {
        return QStringLiteral("úroveň hlasu se měří jen tam, kde reference mlčí: ") +
               popisHlasu(u1);
    });
    k.over(!hlas(mic2, ref, std::nullopt), QStringLiteral("šum pod −45 dBFS není hlas"));
    // The tone is as loud as in the first check, but just 3 s of it lie where the reference is
    // silent.
    k.over(!hlas(mic3, ref3, std::nullopt),
           QStringLiteral("méně než 5 s řeči mimo referenci → úroveň se neurčuje"));
    // With no reference nothing is excluded, so nearly the whole 18 s count.
    const auto u4 = hlas(mic4, std::nullopt, std::nullopt);
    k.over(u4 && std::abs(u4->db + 23) <= 0.7 && u4->sekund > 17,
           [&] { return QStringLiteral("stopa bez ozvěny se měří celá: ") + popisHlasu(u4); });
    // The reference plays throughout, so silence can't pick out the voice. The comparison with the
    // raw track does: the first 10 s fell from 0.5 to 0.02, about 28 dB, while the last 8 s are
    // 0.1 in both files.
    const auto u5 = hlas(cis5, ref5, sur5);
    k.over(u5 && std::abs(u5->db + 23) <= 0.7 && u5->sekund > 7 && u5->sekund < 8.5, [&] {
        return QStringLiteral(
                   "můj hlas při hrající referenci se pozná podle toho, že z něj potlačení nic "
                   "neubralo: ") +
               popisHlasu(u5);
    });
    k.over(!hlas(cis5, ref5, std::nullopt),
           QStringLiteral("bez surové stopy se při hrající referenci neměří nic"));

    // The same comparison without a reference: about 8 s are unchanged between the two files. In
    // the second pair the whole length dropped by 28 dB, so the result must be exactly zero.
    const double moje = zpSekundMehoHlasu(cis5, sur5);
    const double zbytek =
        zpSekundMehoHlasu(ton("u-cis6.wav", {{18, 0.02}}), ton("u-sur6.wav", {{18, 0.5}}));
    k.over(moje > 7.5 && moje < 8.5 && zbytek == 0, [&] {
        return QStringLiteral("sekundy mého hlasu v očištěné stopě: ") + cislo(moje) +
               QStringLiteral(", jen zbytek ozvěny: ") + cislo(zbytek);
    });

    const std::optional<ZpUrovenHlasu> pred = ZpUrovenHlasu{-29.0, 10};
    k.over(!zpPoskozenyHlas(pred, {ZpUrovenHlasu{-29.5, 7}, ZpUrovenHlasu{-30, 7}}),
           QStringLiteral("hlas po potlačení v pořádku"));
    // One bad part is enough: −29.5 is fine against −29, but −34 is 5 dB lower. A part with no
    // measurable voice counts as damage too, and not as an absent reading to be skipped.
    k.over(zpPoskozenyHlas(pred, {ZpUrovenHlasu{-29.5, 7}, ZpUrovenHlasu{-34, 7}}) &&
               zpPoskozenyHlas(pred, {std::nullopt}),
           QStringLiteral("zeslabený nebo zmizelý hlas → výstup potlačení se nepoužije"));
}

void zkraceniAMereni(Kontroly& k, const QDir& d) {
    const QString b = wavTon(d, QStringLiteral("b-wavB.wav"), {{4, 0.3}, {6, 0}});
    // 5.5 s are 88,000 samples or 176,000 bytes, and the header adds 44. The cut falls in the
    // silent part, so the 4 s of tone stay whole for the measurement further down.
    const auto delka = zpZkratWav(b, 5.5);
    k.over(delka == 5.5 && zpVelikost(b) == 176044, [&] {
        return QStringLiteral("zkrácení WAV: délka ") +
               (delka ? QStringLiteral("Optional(") + cislo(*delka) + u')'
                      : QStringLiteral("nil")) +
               QStringLiteral(", velikost ") + QString::number(zpVelikost(b).value_or(-1));
    });
    // The file is closed right after reading, since the calls below work on the same path again.
    QFile f(b);
    const QByteArray obsah = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.close();
    if (obsah.size() != 176044) {
        k.pridej(QStringLiteral("zkrácený WAV nejde přečíst"));
    } else {
        // Cutting the bytes is not enough: the sizes in the header must be rewritten as well, or
        // readers would expect the old 10 s.
        k.over(obsah.left(44) == Zvuk::hlavickaWav(176000),
               QStringLiteral("zkrácení WAV: hlavička má odpovídat nové délce"));
        const auto blok = ZpHlasitostMic::blokDat(b);
        k.over(blok && blok->second + 44 == 176044,
               QStringLiteral("zkrácení WAV: blok dat po zkrácení"));
    }
    // A limit beyond the present 5.5 s and a limit of zero both give no result, and the size
    // proves that the file was left alone.
    k.over(!zpZkratWav(b, 60) && !zpZkratWav(b, 0) && zpVelikost(b) == 176044,
           QStringLiteral("zkrácení WAV: delší limit ani nula soubor nemění"));
    const QString neexistuje = d.filePath(QStringLiteral("neexistuje.wav"));
    k.over(!zpZkratWav(neexistuje, 1), QStringLiteral("zkrácení WAV: neexistující soubor"));

    const QString ticho = wavTon(d, QStringLiteral("b-ticho.wav"), {{3, 0}});
    // The tone must be reported at 100 s, which shows that the file's start time is added. The
    // silence at its end and the silent second file add neither seconds nor sections.
    const auto mereni = zpZmerStopu({{100, b}, {0, ticho}});
    k.over(std::abs(mereni.sekundSeZvukem - 4) <= 0.11 && mereni.useky.size() == 1 &&
               std::abs(mereni.useky.front().od - 100) <= 0.01,
           [&] {
               QStringList useky;
               for (const auto& u : mereni.useky) {
                   useky.append(QStringLiteral("(od: ") + cislo(u.od) +
                                QStringLiteral(", konec: ") + cislo(u.konec) + u')');
               }
               return QStringLiteral("měření stopy z WAV: ") + cislo(mereni.sekundSeZvukem) +
                      QStringLiteral(" s v [") + useky.join(QStringLiteral(", ")) + u']';
           });
    k.over(zpZmerStopu({{0, neexistuje}}).sekundSeZvukem == 0,
           QStringLiteral("měření stopy: chybějící soubor"));
    // The tone is long enough to be read in several blocks. It must still come out as one section,
    // with no time lost or counted twice where the blocks meet.
    const auto dlouha =
        zpZmerStopu({{0, wavTon(d, QStringLiteral("b-dve-minuty.wav"), {{125, 0.2}})}});
    k.over(std::abs(dlouha.sekundSeZvukem - 125) <= 0.11 && dlouha.useky.size() == 1, [&] {
        return QStringLiteral("měření stopy přes hranici bloku: ") + cislo(dlouha.sekundSeZvukem) +
               QStringLiteral(" s, úseků ") + QString::number(dlouha.useky.size());
    });
}

}  // namespace

// slozenyWav has to stay ahead of ziskyAReference, which reads the a.wav, b.wav and c.wav it
// leaves in the folder.
void slozeniAHlas(Kontroly& k, const QDir& slozka, const QStringList& mixBezZisku) {
    slozenyWav(k, slozka);
    otiskAVstupy(k);
    ziskyAReference(k, slozka, mixBezZisku);
}

// Both groups make their own files, so this function doesn't depend on slozeniAHlas having run.
void hlasAZkraceni(Kontroly& k, const QDir& slozka) {
    vlastniHlas(k, slozka);
    zkraceniAMereni(k, slozka);
}

}  // namespace kvelo::SamotestZpracovani
