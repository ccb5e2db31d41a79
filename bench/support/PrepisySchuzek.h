#pragma once

#include "store/Prepis.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

// Generated meeting transcripts for benchmarks that need a realistic library.
namespace kvelo::bench {

inline const QStringList vety = {
    QStringLiteral("Dobrý den, slyšíme se dobře?"),
    QStringLiteral("Projdeme si rozpočet na příští čtvrtletí a termíny dodávek."),
    QStringLiteral("Zařízení do skladu dorazí nejdřív v březnu, spíš v dubnu."),
    QStringLiteral("Cena se od minula nezměnila, jen doprava je dražší."),
    QStringLiteral("Potřebujeme ještě podklady od účetní a podpis smlouvy."),
    QStringLiteral("Web spustíme až po testech, ne dřív než v pátek."),
    QStringLiteral("Kdo za to bude odpovídat, až tu nebudu?"),
    QStringLiteral("Dobře, tak to uzavřeme a ozvu se e-mailem."),
};

// A transcript of about 1,000 words: 40 paragraphs of three sentences by two
// speakers; one in a hundred holds the phrase the benchmark looks for. The
// i-th is dated `odstup` seconds after the one before.
inline QByteArray prepisSchuzky(int i, qint64 odstup = 3600) {
    Prepis p;
    const QDateTime datum = QDateTime(QDate(2024, 1, 1), QTime(9, 0)).addSecs(i * odstup);
    p.id = datum.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    p.nazev = QStringLiteral("Porada %1 o rozpočtu").arg(i);
    p.datum = datum;
    p.delka = 1800;
    p.zdroj = QStringLiteral("mac");
    p.popis = QStringLiteral("Rozpočet, termíny dodávek a podpis smlouvy.");
    p.mluvci = {QStringLiteral("Já"), QStringLiteral("Ostatní")};
    QList<Odstavec> odstavce;
    for (int j = 0; j < 40; ++j) {
        QString text = vety[(i + j) % vety.size()] + QLatin1Char(' ') +
                       vety[(i * 7 + j) % vety.size()] + QLatin1Char(' ') +
                       vety[(i * 3 + 2 * j + 1) % vety.size()];
        if (j == 12 && i % 100 == 0) {
            text += QStringLiteral(" Zítra vám pošlu nabídku.");
        }
        odstavce.append(
            {j, j * 75.0, j % 2 == 0 ? QStringLiteral("Já") : QStringLiteral("Ostatní"), text});
    }
    p.telo = telo(odstavce);
    return p.markdown().toUtf8();
}

}  // namespace kvelo::bench
