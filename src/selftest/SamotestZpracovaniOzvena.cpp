/*
 * Checks the removal of echo, where the microphone track repeats what the system track says at the
 * same time, and the loudness meter for microphone recordings. The echo cases work on segment
 * lists: first by text and time alone, then with a level function that can tell a quiet echo from
 * a real voice. The meter is checked on a generated WAV file, written to the temporary folder and
 * deleted afterwards.
 */
#include "core/Samotest.h"
#include "processing/ZpHlasitostMic.h"
#include "selftest/SamotestPomoc.h"
#include "selftest/SamotestZpracovani.h"
#include "transcription/ZpOzvena.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <cmath>
#include <numbers>

namespace kvelo::SamotestZpracovani {

namespace {

using SamotestHodnota::cislo;
using SamotestHodnota::seznam;
using SamotestPomoc::pridejLE;
using SamotestPomoc::pridejVzorek;
using SamotestPomoc::texty;

// The exact comparison works because untouched segments keep the start they were given; a
// shortened segment would not be found by its old start.
bool maZacatek(const std::vector<ZpUsek>& useky, double od) {
    return std::any_of(useky.begin(), useky.end(),
                       [&](const ZpUsek& u) { return u.stopa == Stopa::mic && u.od == od; });
}

void pripadA(Kontroly& k) {
    const auto zbyva = zpOdstranOzvenu({
        {Stopa::system, 4.8, 8.2, QStringLiteral("Dobrý den, tak jak jsme se bavili minule.")},
        {Stopa::mic, 5.0, 8.0, QStringLiteral("Dobrý den, tak jak jsme se bavili.")},
        {Stopa::system, 9.5, 13.0, QStringLiteral("Posílám to zítra ráno.")},
        {Stopa::mic, 10.0, 12.0, QStringLiteral("Jo, rozumím, díky.")},
        {Stopa::mic, 20.0, 22.0, QStringLiteral("Dobrý den, tak jak jsme se bavili minule.")},
        {Stopa::system, 30.0, 40.0,
         QStringLiteral("Takže zítra v deset dorazí technik a podívá se na tu kameru.")},
        {Stopa::mic, 34.0, 36.0, QStringLiteral("dorazí technik a podívá se")},
    });
    k.over(zbyva.size() == 5, [&] {
        return QStringLiteral("ozvěna: čekám 5 úseků, mám ") + QString::number(zbyva.size()) +
               QStringLiteral(": ") + seznam(texty(zbyva));
    });
    k.over(!maZacatek(zbyva, 5.0), QStringLiteral("ozvěna: úsek mikrofonu 5.0 měl zmizet"));
    k.over(!maZacatek(zbyva, 34.0), QStringLiteral("ozvěna: úsek mikrofonu 34.0 měl zmizet"));
    k.over(maZacatek(zbyva, 10.0), QStringLiteral("ozvěna: úsek mikrofonu 10.0 měl zůstat"));
    k.over(maZacatek(zbyva, 20.0), QStringLiteral("ozvěna: úsek mikrofonu 20.0 měl zůstat"));
}

// Guards real replies that resemble the system track. Short ones such as Dobrý den. stay despite
// matching words, and so does a reply whose words are merely scattered through a long sentence.
// Where an echo runs into a reply, only the echoed beginning is cut off.
void pripadB(Kontroly& k) {
    const auto zbyva = zpOdstranOzvenu({
        {Stopa::system, 50, 56,
         QStringLiteral("No to je jasný, že to uděláme do pátku a pošleme fakturu.")},
        {Stopa::mic, 50.2, 51.6, QStringLiteral("No to je jasný.")},
        {Stopa::system, 60, 84,
         QStringLiteral(
             "Takže jsme to prošli s klientem a on chce, aby to bylo hotové do konce "
             "měsíce, no a já jsem mu říkal, že to půjde, jasný, ale potřebujeme od nich "
             "podklady, fotky a texty, jinak to nestihneme, a taky jsme řešili rozpočet.")},
        {Stopa::mic, 70, 71.5, QStringLiteral("No jasný, to půjde.")},
        {Stopa::system, 90, 94, QStringLiteral("Tak to prosím pošli ještě dneska.")},
        {Stopa::mic, 91.2, 95, QStringLiteral("to prosím pošli ještě dneska jasně pošlu")},
        {Stopa::system, 100, 101, QStringLiteral("Dobrý den.")},
        {Stopa::mic, 100.1, 101, QStringLiteral("Dobrý den.")},
    });
    const QStringList mic = texty(zbyva, Stopa::mic);
    // The cut reply also gets a capital first letter, as it now opens a segment.
    k.over(
        mic == QStringList{QStringLiteral("No to je jasný."), QStringLiteral("No jasný, to půjde."),
                           QStringLiteral("Jasně pošlu"), QStringLiteral("Dobrý den.")},
        [&] {
            return QStringLiteral("ozvěna: skutečné repliky Já zmizely nebo se nezkrátily: ") +
                   seznam(mic);
        });
    // If the cut segment is missing, this loop checks nothing; the comparison above has already
    // reported it.
    for (const ZpUsek& u : zbyva) {
        if (u.stopa == Stopa::mic && u.text == QStringLiteral("Jasně pošlu")) {
            // Five of the seven words are echo, so an even split puts the new start near 91.2 +
            // 3.8 × 5 / 7 = 93.9. The range allows for other ways of dividing the time; the end
            // must stay at 95.
            k.over(u.od > 93 && u.od < 94.5 && u.konec == 95, [&] {
                return QStringLiteral("ozvěna: zkrácený úsek má začít za ozvěnou: ") + cislo(u.od) +
                       u'–' + cislo(u.konec);
            });
        }
    }
}

void pripadyCD(Kontroly& k) {
    // Everything before 200 s measures -20 dB and everything from there on -42 dB.
    const ZpUroven stupnovita = [](double od, double) -> std::optional<double> {
        return od >= 200 ? -42.0 : -20.0;
    };
    // The segments at 150 and 160 have no system speech beside them and show how loud the speaker
    // is. The one at 170.2 matches the system text but is just as loud, so it stays. Those at
    // 200.1 and 210.5 are 22 dB weaker and go, even the short greeting that is kept when no level
    // is known.
    const auto zbyva = zpOdstranOzvenu(
        {
            {Stopa::mic, 150, 152, QStringLiteral("Já jsem dneska dorazil pozdě.")},
            {Stopa::mic, 160, 162, QStringLiteral("Tak jo, uvidíme.")},
            {Stopa::system, 170, 174, QStringLiteral("Dobrý den, tak jak jsme se bavili minule.")},
            {Stopa::mic, 170.2, 173.8, QStringLiteral("Dobrý den, tak jak jsme se bavili.")},
            {Stopa::system, 200, 201, QStringLiteral("Dobrý den.")},
            {Stopa::mic, 200.1, 201, QStringLiteral("Dobrý den.")},
            {Stopa::system, 210, 214, QStringLiteral("Tak to prosím pošli ještě dneska.")},
            {Stopa::mic, 210.5, 213.5, QStringLiteral("Tak to prosím pošli ještě dneska.")},
        },
        stupnovita);
    QStringList zacatky;
    for (const ZpUsek& u : zbyva) {
        if (u.stopa == Stopa::mic) {
            zacatky.append(cislo(u.od));
        }
    }
    const QStringList ocekavane = {QStringLiteral("150.0"), QStringLiteral("160.0"),
                                   QStringLiteral("170.2")};
    k.over(zacatky == ocekavane, [&] {
        return QStringLiteral("ozvěna s hlasitostí: zbylé úseky Já [") +
               zacatky.join(QStringLiteral(", ")) + u']';
    });

    // No microphone segment stands alone here, so there is no level to compare with and the strong
    // text match decides: only the system segment remains.
    const ZpUroven plocha = [](double, double) -> std::optional<double> { return -20.0; };
    const auto silna = zpOdstranOzvenu(
        {
            {Stopa::system, 0, 4, QStringLiteral("Dobrý den, tak jak jsme se bavili minule.")},
            {Stopa::mic, 0.2, 3.8, QStringLiteral("Dobrý den, tak jak jsme se bavili.")},
        },
        plocha);
    k.over(silna.size() == 1, [&] {
        return QStringLiteral("ozvěna bez reference hlasitosti: silná shoda se má smazat ") +
               seznam(texty(silna));
    });
}

// A tone of 1 s and the same tone 20 dB weaker, with an extra chunk before
// the samples: the meter has to look for the data chunk.
QByteArray wavSeSeznamem() {
    QByteArray b("RIFF");
    // The size counts everything after the first 8 bytes: 64066 - 8 = 64058.
    pridejLE(b, 64058, 4);
    b += "WAVEfmt ";
    pridejLE(b, 16, 4);
    // The format fields describe uncompressed mono audio: 16000 samples per second at 2 bytes each
    // make 32000 bytes per second.
    pridejLE(b, 1, 2);
    pridejLE(b, 1, 2);
    pridejLE(b, 16000, 4);
    pridejLE(b, 32000, 4);
    pridejLE(b, 2, 2);
    pridejLE(b, 16, 2);
    b += "LIST";
    pridejLE(b, 14, 4);
    b += "INFOISFT";
    pridejLE(b, 2, 4);
    // The length is given explicitly because a plain C string would end at the zero byte and leave
    // the chunk one byte short.
    b += QByteArray("x\0", 2);
    b += "data";
    // 32000 samples of 2 bytes, which is 2 s of sound.
    pridejLE(b, 64000, 4);
    for (int n = 0; n < 32000; ++n) {
        // A tenth of the amplitude is 20 dB less.
        const double a = n < 16000 ? 16000 : 1600;
        const auto vzorek =
            static_cast<qint16>(std::trunc(a * std::sin(n * 2 * std::numbers::pi * 440 / 16000)));
        pridejVzorek(b, vzorek);
    }
    return b;
}

QString popisUrovne(std::optional<double> db) {
    return db ? QStringLiteral("Optional(") + cislo(*db) + u')' : QStringLiteral("nil");
}

void hlasitost(Kontroly& k) {
    // The random part of the name keeps runs at the same time from sharing one file.
    const QString cesta = QDir::temp().filePath(QStringLiteral("kvelo-samotest-") +
                                                QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                                QStringLiteral(".wav"));
    QFile soubor(cesta);
    // The exact byte count also catches a partial write. On failure the file is removed and the
    // check ends, since the meter would have nothing valid to read.
    if (!soubor.open(QIODevice::WriteOnly) || soubor.write(wavSeSeznamem()) != 64066) {
        soubor.remove();
        k.pridej(QStringLiteral("WAV hlasitost: nejde zapsat testovací soubor"));
        return;
    }
    // Closing flushes the buffered data before the meter opens the file by its path.
    soubor.close();
    // The recording is placed at 10 s, so the window 10 to 11 covers the loud second and 11 to 12
    // the weak one.
    const ZpHlasitostMic mer({{10.0, cesta}});
    const auto l1 = mer.uroven(10, 11);
    const auto l2 = mer.uroven(11, 12);
    // A sine of amplitude 16000 against a full scale of 32768 peaks at about -6.2 dB, and its RMS
    // level lies 3 dB lower, at -9.2 dB.
    k.over(mer.soubory().size() == 1 && l1 && std::abs(*l1 + 9.2) <= 0.5, [&] {
        return QStringLiteral("WAV hlasitost: hlasitá část ") + popisUrovne(l1) +
               QStringLiteral(" dB");
    });
    k.over(l1 && l2 && std::abs(*l1 - *l2 - 20) <= 1, [&] {
        return QStringLiteral("WAV hlasitost: rozdíl ") + popisUrovne(l1) + QStringLiteral(" / ") +
               popisUrovne(l2);
    });
    // The window ends before the recording begins, so the meter has to return no value instead of
    // a very low level.
    k.over(!mer.uroven(0, 5), QStringLiteral("WAV hlasitost: okno před segmentem má být nil"));
    QFile::remove(cesta);
}

}  // namespace

void ozvenaAHlasitost(Kontroly& k) {
    pripadA(k);
    pripadB(k);
    pripadyCD(k);
    hlasitost(k);
}

}  // namespace kvelo::SamotestZpracovani
