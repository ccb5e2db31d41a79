/*
 * Checks the trimming of a recording's length and the measuring of sound and silence in a track.
 * The measuring checks generate 16-bit samples in memory, run them through MereniStopy and compare
 * the segments and longest gaps it finds with times worked out by hand. The popis overloads serve
 * only the failure texts.
 */
#include "core/Samotest.h"
#include "processing/MereniStopy.h"
#include "selftest/SpolehlivostSekce.h"
#include "store/Seance.h"

#include <QTimeZone>

#include <cmath>
#include <functional>
#include <numbers>

namespace kvelo {

namespace {

using MereniStopy::Usek;
using MereniStopy::Vysledek;
using SamotestHodnota::cislo;

// 16-bit little-endian samples of a track of `pocet` samples.
QByteArray stopa(int pocet, const std::function<qint16(int)>& vzorek) {
    QByteArray bajty;
    bajty.reserve(pocet * 2);
    for (int i = 0; i < pocet; ++i) {
        // The low byte goes first: 8000 is 0x1F40 and is stored as 0x40, 0x1F. The masks keep the
        // two's complement bytes of negative samples.
        const qint16 v = vzorek(i);
        bajty.append(static_cast<char>(v & 0xff));
        bajty.append(static_cast<char>((v >> 8) & 0xff));
    }
    return bajty;
}

// pridej adds to the result it is given, so each track starts from an empty one. The offset places
// the track on the recording's time axis.
Vysledek zmer(const QByteArray& bajty, double offset) {
    Vysledek v;
    MereniStopy::pridej(v, bajty, offset);
    return v;
}

QString popis(const Usek& u) {
    return QStringLiteral("(od: ") + cislo(u.od) + QStringLiteral(", konec: ") + cislo(u.konec) +
           u')';
}
QString popis(const std::optional<Usek>& u) {
    return u ? QStringLiteral("Optional(") + popis(*u) + u')' : QStringLiteral("nil");
}
QString popis(const QList<Usek>& useky) {
    QStringList casti;
    for (const Usek& u : useky) {
        casti.append(popis(u));
    }
    return u'[' + casti.join(QStringLiteral(", ")) + u']';
}

bool blizko(double a, double b, double tolerance = 0.01) {
    return std::abs(a - b) <= tolerance;
}

void orez(Kontroly& k) {
    Seance t;
    t.id = QStringLiteral("20200101-000001");
    t.zacatek = QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc());
    t.zdroj = QStringLiteral("mac");
    t.stav = StavSeance::nahrava;
    t.konec = QDateTime::fromSecsSinceEpoch(1000, QTimeZone::utc());
    // A processing limit of 400 s shortens the content but not the recording's own length of 1000
    // s. A limit beyond the end, 5000 s, must give 1000 again.
    t.zpracovatDo = 400;
    if (t.delka() != 1000 || t.delkaObsahu() != 400) {
        k.pridej(QStringLiteral("ořez: délka obsahu"));
    }
    t.zpracovatDo = 5000;
    if (t.delkaObsahu() != 1000) {
        k.pridej(QStringLiteral("ořez: konec obsahu za koncem nahrávky"));
    }
}

void mereni(Kontroly& k) {
    const auto ton = [](int i) {
        return static_cast<qint16>(8000 * std::sin(2 * std::numbers::pi * 440 * i / 16000));
    };
    // 2 s of tone, 3 s of silence, 1 s of tone.
    const Vysledek v = zmer(
        stopa(96000, [&](int i) { return i < 32000 || i >= 80000 ? ton(i) : qint16{0}; }), 100);
    // At 16000 samples a second the tone fills 0 to 2 s and 5 to 6 s, which the offset moves to
    // 100 to 102 and 105 to 106. The total gets a wider tolerance than the edges.
    k.over(blizko(v.sekundSeZvukem, 3, 0.11) && v.useky.size() == 2 &&
               blizko(v.useky.first().od, 100) && blizko(v.useky.last().konec, 106),
           [&] {
               return QStringLiteral("měření stopy: ") + cislo(v.sekundSeZvukem) +
                      QStringLiteral(" s zvuku v ") + popis(v.useky);
           });
    // Up to 200 s the silences are 0 to 100, 102 to 105 and 106 to 200, so the one before the
    // first sound wins with 100 s.
    const auto predZvukem = MereniStopy::nejdelsiTicho(v, 200);
    if (!predZvukem || !blizko(predZvukem->od, 0) || !blizko(predZvukem->konec, 100)) {
        k.pridej(QStringLiteral("měření stopy: nejdelší ticho ") + popis(predZvukem));
    }
    // Extending the end to 500 s makes the last silence the longest, 394 s. Its end must equal the
    // given bound exactly.
    const auto naKonci = MereniStopy::nejdelsiTicho(v, 500);
    if (!naKonci || !blizko(naKonci->od, 106) || naKonci->konec != 500) {
        k.pridej(QStringLiteral("měření stopy: ticho na konci ") + popis(naKonci));
    }

    // A constant 3 stays below the sound threshold, and a track without any sound is expected to
    // give no longest silence.
    const Vysledek w = zmer(stopa(32000, [](int) { return qint16{3}; }), 0);
    if (w.sekundSeZvukem != 0 || MereniStopy::nejdelsiTicho(w, 2)) {
        k.pridej(QStringLiteral("měření stopy: šum pod prahem není zvuk"));
    }
    // The remainder gives varying samples from -20 to 20: too quiet to count as sound, yet a
    // signal. The constant 3, exact zeros and an empty result all count as having none.
    const Vysledek x =
        zmer(stopa(32000, [](int i) { return static_cast<qint16>((i * 7919) % 41 - 20); }), 0);
    const Vysledek z = zmer(stopa(32000, [](int) { return qint16{0}; }), 0);
    k.over(w.bezSignalu() && z.bezSignalu() && Vysledek().bezSignalu() && !x.bezSignalu() &&
               x.sekundSeZvukem == 0 && !v.bezSignalu(),
           [&] {
               return QStringLiteral("měření stopy: bez signálu jen přesná nula (špička ") +
                      QString::number(x.spicka) + u')';
           });
}

}  // namespace

void samotestOrezuAMereni(Kontroly& k) {
    orez(k);
    mereni(k);
}

}  // namespace kvelo
