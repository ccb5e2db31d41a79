#pragma once

#include "core/Format.h"
#include "store/Seance.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtEndian>

namespace kvelo::bench {

// `pocet` recordings that the last run left waiting for processing, a minute
// apart, each with a second of silent mono audio, written into the
// recordings folder `slozka` as the program stores them.
inline void zapisNedokoncene(int pocet, const QString& slozka) {
    // A WAV header for 16,000 frames of 16-bit mono at 16 kHz, then the
    // frames.
    constexpr quint32 snimku = 16000;
    QByteArray wav("RIFF", 4);
    const auto cislo = [&wav](auto hodnota) {
        decltype(hodnota) le = qToLittleEndian(hodnota);
        wav.append(reinterpret_cast<const char*>(&le), sizeof le);
    };
    cislo(quint32{36 + snimku * 2});
    wav.append("WAVEfmt ", 8);
    cislo(quint32{16});
    cislo(quint16{1});
    cislo(quint16{1});
    cislo(quint32{16000});
    cislo(quint32{32000});
    cislo(quint16{2});
    cislo(quint16{16});
    wav.append("data", 4);
    cislo(quint32{snimku * 2});
    wav.append(QByteArray(snimku * 2, '\0'));

    const QDateTime prvni(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
    for (int i = 0; i < pocet; ++i) {
        Seance s;
        s.zacatek = prvni.addSecs(60LL * i);
        s.konec = s.zacatek.addSecs(1);
        s.id = Format::idSeance(s.zacatek);
        s.zdroj = QStringLiteral("mac");
        s.stav = StavSeance::ceka;
        s.segmenty.append({Stopa::mono, QStringLiteral("mono-001.wav"), 0});
        const QString slozkaSeance = slozka + QLatin1Char('/') + s.id;
        QDir().mkpath(slozkaSeance);
        QFile zvuk(slozkaSeance + QStringLiteral("/mono-001.wav"));
        QFile meta(slozkaSeance + QStringLiteral("/meta.json"));
        if (zvuk.open(QIODevice::WriteOnly) && meta.open(QIODevice::WriteOnly)) {
            zvuk.write(wav);
            meta.write(s.json());
        }
    }
}

}  // namespace kvelo::bench
