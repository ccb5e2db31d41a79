#include "processing/ZpUctenka.h"

#include "store/DoLogu.h"

#include <QRegularExpression>

#include <algorithm>

namespace kvelo {

qint64 zpPocetSlov(const QList<Odstavec>& odstavce) {
    // Spaces and every line break; a CR LF pair is two breaks with an empty
    // part between them, which is not counted.
    static const QRegularExpression oddelovac(
        QStringLiteral("[ \\x{000A}-\\x{000D}\\x{0085}\\x{2028}\\x{2029}]"));
    qint64 slov = 0;
    for (const Odstavec& o : odstavce) {
        slov += o.text.split(oddelovac, Qt::SkipEmptyParts).size();
    }
    return slov;
}

Uctenka zpVyplnUctenku(const Seance& seance, const ZpPodkladyUctenky& p, const QDateTime& ted) {
    Uctenka u;
    u.delka = seance.delkaObsahu(ted);
    if (p.mic) {
        u.zvukJa = p.mic->sekundSeZvukem;
    }
    if (p.system) {
        u.zvukOstatni = p.system->sekundSeZvukem;
    }
    const bool navazana = seance.bundleID.has_value();
    if (navazana && p.system && *u.zvukOstatni >= Uctenka::minZvuk) {
        if (const auto ticho = MereniStopy::nejdelsiTicho(*p.system, u.delka);
            ticho && ticho->konec - ticho->od >= Uctenka::dlouheTicho) {
            u.tichoOstatniOd = ticho->od;
            u.tichoOstatniDo = ticho->konec;
        }
    }
    u.slov = zpPocetSlov(p.odstavce);
    if (seance.zpracovatDo) {
        const double zbytek = std::max(seance.delka(ted) - *seance.zpracovatDo, 0.0);
        if (zbytek >= 1.0) {
            u.nezpracovano = zbytek;
        }
    }
    u.projekt = p.projekt;
    u.osobni = p.osobni;
    const bool dveStopy = seance.zdroj == QLatin1String("mac") && (p.mic || p.system);
    u.problemy = Uctenka::problemyPro(
        u.delka, dveStopy, navazana, u.zvukJa, u.zvukOstatni, u.slov, !p.mic || p.mic->bezSignalu(),
        p.oriznutoJa, p.oriznutoOstatni, seance.zkusebni.value_or(false), p.neprepsaneStopy);
    return u;
}

QString zpRadekUctenky(const QString& id, const Uctenka& u) {
    // The log never names a project: the summary's sentence about it is
    // replaced by the phrase that only says whether there is one.
    QString souhrn = u.souhrn();
    souhrn.replace(QStringLiteral("Uloženo do projektu ") + u.projekt + QLatin1Char('.'),
                   QLatin1Char('[') + DoLogu::projekt(u.projekt) + QLatin1Char(']'));
    QString radek = QStringLiteral("Účtenka ") + id + QStringLiteral(": ") + souhrn;
    if (!u.problemy.isEmpty()) {
        radek += QStringLiteral(" PROBLÉM: ") + u.problemy.join(QStringLiteral(" | "));
    }
    return radek;
}

}  // namespace kvelo
