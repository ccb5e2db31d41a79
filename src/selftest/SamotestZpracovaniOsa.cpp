/*
 * Checks the arguments built for mixing two recordings and the timeline that lays recorded pieces
 * one after another. The timeline takes pairs of offset and length and returns rows of pieces,
 * each with its input index, length and final time. A table compares exact layouts, and a closing
 * check adds up a longer run to show that nothing is lost or overlaps. The mix arguments are also
 * returned to the caller.
 */
#include "core/Samotest.h"
#include "processing/ZpMix.h"
#include "processing/ZpPrevod.h"
#include "selftest/SamotestPomoc.h"
#include "selftest/SamotestZpracovani.h"

#include <cmath>
#include <limits>

namespace kvelo::SamotestZpracovani {

namespace {

using Kusy = QList<QList<ZpKus>>;

// The second argument stays at 30 for every case, so the expected layouts below hold only for that
// value.
Kusy osa(const QList<QPair<double, double>>& kusy) {
    return zpCasovaOsa(kusy, 30);
}

QString popisKusu(const QList<ZpKus>& kusy) {
    QStringList casti;
    for (const ZpKus& kus : kusy) {
        casti.append(QString::asprintf("%d:%.3f@%.3f", kus.index, kus.delka, kus.cas));
    }
    return casti.join(u' ');
}

// Row and piece counts are compared before any indexing. Lengths and times get a tolerance of
// 1e-9, because sums of decimal fractions are rarely exact in a double.
bool sedi(const Kusy& radky, const QList<QList<ZpKus>>& ocekavane) {
    if (radky.size() != ocekavane.size()) {
        return false;
    }
    for (qsizetype i = 0; i < radky.size(); ++i) {
        if (radky[i].size() != ocekavane[i].size()) {
            return false;
        }
        for (qsizetype j = 0; j < radky[i].size(); ++j) {
            const ZpKus& a = radky[i][j];
            const ZpKus& b = ocekavane[i][j];
            if (a.index != b.index || std::abs(a.delka - b.delka) > 1e-9 ||
                std::abs(a.cas - b.cas) > 1e-9) {
                return false;
            }
        }
    }
    return true;
}

QStringList mixCelychSegmentu(Kontroly& k) {
    const QStringList argumenty =
        zpArgumentyMixu({{QStringLiteral("a.caf"), 0, 0}, {QStringLiteral("b.caf"), 2.5, 0}},
                        QStringLiteral("m.m4a"));
    const auto obsahuje = [&](const QStringList& casti) {
        return SamotestPomoc::maArgument(argumenty, casti);
    };
    // The second file starts 2.5 s later, which the filter expresses as a delay of 2500 ms.
    k.over(obsahuje({QStringLiteral("adelay=delays=2500:all=1"),
                     QStringLiteral("amix=inputs=2:normalize=0")}),
           [&] { return QStringLiteral("mix: filtr ") + SamotestHodnota::seznam(argumenty); });
    // Whole segments are mixed, so a trimming filter must not appear at all.
    k.over(!obsahuje({QStringLiteral("atrim")}), [&] {
        return QStringLiteral("mix celých segmentů nemá ořezávat: ") +
               SamotestHodnota::seznam(argumenty);
    });
    return argumenty;
}

void casovaOsa(Kontroly& k) {
    struct Pripad {
        QList<QPair<double, double>> vstup;
        QList<QList<ZpKus>> ocekavane;
        const char* text;
    };
    // Each expected piece reads index, length, time. A piece that would start too early moves to
    // the end of the previous one: 10 + 5 = 15, so the offset 14.6 becomes 15. Pieces are ordered
    // by offset, ties keep the input order, and the index still points to the input. A gap of 0.2
    // s stays within the row, while the one from 8.2 to 60 starts a new row.
    const Pripad pripady[] = {
        {{{10, 5}, {15, 3}}, {{{0, 5, 10}, {1, 3, 15}}}, "osa navazující: "},
        {{{10, 5}, {14.6, 3}},
         {{{0, 5, 10}, {1, 3, 15}}},
         "osa překryv 0,4 s: novější se posune, nic se neořízne: "},
        {{{0, 10}, {4, 2}},
         {{{0, 10, 0}, {1, 2, 10}}},
         "osa novější uvnitř staršího: oba celé za sebou: "},
        {{{60, 2}, {0, 5}, {5.2, 3}},
         {{{1, 5, 0}, {2, 3, 5.2}}, {{0, 2, 60}}},
         "osa mezery 0,2 s a 52 s: "},
        {{{2, 1}, {2, 5}},
         {{{0, 1, 2}, {1, 5, 3}}},
         "osa: stejný offset, oba celé v pořadí souborů: "},
        {{{0, 40}, {0, 9}, {0, 600}},
         {{{0, 40, 0}, {1, 9, 40}, {2, 600, 49}}},
         "osa: obnovené offsety 0 nesmí ztratit žádný úsek: "},
        {{{3, 1}, {2, 5}},
         {{{1, 5, 2}, {0, 1, 7}}},
         "osa: podle offsetu, překrývající za konec předchozího: "},
    };
    for (const Pripad& p : pripady) {
        const Kusy radky = osa(p.vstup);
        k.over(sedi(radky, p.ocekavane), [&] {
            QStringList casti;
            for (const auto& radek : radky) {
                casti.append(popisKusu(radek));
            }
            return QString::fromUtf8(p.text) + casti.join(QStringLiteral(" | "));
        });
    }

    // A zero length and a NaN length both drop out, leaving no row at all.
    k.over(osa({{1, 0}, {2, std::numeric_limits<double>::quiet_NaN()}}).isEmpty(),
           QStringLiteral("osa: prázdné a neplatné segmenty"));

    // The rows are flattened so that neighbours can be compared across them.
    QList<ZpKus> rada;
    for (const auto& radek : osa({{0, 3.3}, {3.1, 2}, {5.1, 0.05}, {5.12, 4}})) {
        rada += radek;
    }
    double soucet = 0;
    for (const ZpKus& kus : rada) {
        soucet += kus.delka;
    }
    // 3.3 + 2 + 0.05 + 4 = 9.35, so the sum shows that no length was cut. An empty result fails
    // here too, with a sum of 0.
    bool navazuji = std::abs(soucet - 9.35) <= 1e-9;
    for (qsizetype i = 1; navazuji && i < rada.size(); ++i) {
        // Each piece must start exactly where the previous one ends: 0, 3.3, 5.3 and 5.35.
        navazuji = std::abs(rada[i].cas - (rada[i - 1].cas + rada[i - 1].delka)) <= 1e-9;
    }
    k.over(navazuji, [&] {
        return QStringLiteral("osa: úseky mají navazovat bez překryvu a nic nevynechat: ") +
               popisKusu(rada);
    });
}

}  // namespace

QStringList mixAOsa(Kontroly& k) {
    const QStringList bezZisku = mixCelychSegmentu(k);
    casovaOsa(k);
    return bezZisku;
}

}  // namespace kvelo::SamotestZpracovani
