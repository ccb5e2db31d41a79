/*
 * Builds the paragraphs of a transcript from the timed segments of its tracks and carries a
 * speaker's earlier name over to a new transcription. Segments are put in time order and tidied,
 * and each then either extends the last paragraph or opens a new one, depending on speaker, pause
 * and length. The name takeover works on finished paragraphs and their speaker list, and changes
 * both together so that they keep agreeing.
 */
#include "transcription/ZpOdstavce.h"

#include "core/Unicode.h"
#include "transcription/ZpText.h"
#include "transcription/ZpVety.h"

#include <algorithm>
#include <limits>

namespace kvelo {

namespace {

const double kratkaPauza = 2.5;
// Checked before the next segment is appended, so a paragraph may end up longer than this by that
// whole segment.
const qsizetype maxZnakuPriKratkePauze = 699;
const double pauzaVeVete = 8.0;
const qsizetype znakuDoKonceVety = 1200;

// Names are compared in composed form: a name typed by the user may come in
// either.
bool obsahuje(const QStringList& jmena, const QString& jmeno) {
    return std::any_of(jmena.begin(), jmena.end(),
                       [&](const QString& j) { return Unicode::stejne(j, jmeno); });
}

// Repeated names are taken once, so the size of the result counts distinct names.
QStringList chybejiciV(const QStringList& jmena, const QStringList& jine) {
    QStringList vysledek;
    for (const QString& jmeno : jmena) {
        if (!obsahuje(jine, jmeno) && !obsahuje(vysledek, jmeno)) {
            vysledek.append(jmeno);
        }
    }
    return vysledek;
}

// A negative `mezera`, from overlapping segments, counts as a short pause. After a 4 s pause, 800
// characters without a sentence end go on, while a finished sentence of any length does not.
bool pokracuje(const Odstavec& odstavec, double mezera) {
    const qsizetype znaku = Unicode::pocetZnaku(odstavec.text);
    if (mezera < kratkaPauza && znaku <= maxZnakuPriKratkePauze) {
        return true;
    }
    return !zpKonciVetu(odstavec.text) && mezera < pauzaVeVete && znaku < znakuDoKonceVety;
}

}  // namespace

QString zpMluvci(Stopa stopa) {
    switch (stopa) {
        case Stopa::mic:
            return QString::fromUtf8("Já");
        case Stopa::system:
            return QString::fromUtf8("Ostatní");
        case Stopa::mono:
            break;
    }
    return QString::fromUtf8("Mluvčí");
}

std::vector<Odstavec> zpSlozOdstavce(const std::vector<ZpUsek>& useky) {
    std::vector<ZpUsek> serazene = useky;
    std::stable_sort(serazene.begin(), serazene.end(), [](const ZpUsek& a, const ZpUsek& b) {
        if (a.od != b.od) {
            return a.od < b.od;
        }
        return a.stopa < b.stopa;
    });

    std::vector<Odstavec> odstavce;
    double posledniKonec = -std::numeric_limits<double>::infinity();
    for (const ZpUsek& u : serazene) {
        const QString text = zpUhladText(u.text);
        if (text.isEmpty()) {
            continue;
        }
        const QString mluvci = zpMluvci(u.stopa);
        if (!odstavce.empty() && odstavce.back().mluvci == mluvci &&
            pokracuje(odstavce.back(), u.od - posledniKonec)) {
            odstavce.back().text += QLatin1Char(' ') + text;
            // A segment may lie inside an earlier one: after 0–10 s and 2–4 s, one starting at 11
            // s follows a pause of 1 s, not 7 s.
            posledniKonec = std::max(posledniKonec, u.konec);
            continue;
        }
        odstavce.push_back({static_cast<int>(odstavce.size()), std::max(0.0, u.od), mluvci, text});
        // Set without the maximum, so that a longer segment of the previous speaker does not
        // shorten this speaker's next pause.
        posledniKonec = u.konec;
    }
    return odstavce;
}

QStringList zpPoradiMluvcich(const std::vector<Odstavec>& odstavce) {
    QStringList mluvci;
    for (const Odstavec& o : odstavce) {
        if (!o.mluvci.isEmpty() && !mluvci.contains(o.mluvci)) {
            mluvci.append(o.mluvci);
        }
    }
    return mluvci;
}

ZpOdstavceSMluvcimi zpPrevezmiJmenaMluvcich(std::vector<Odstavec> odstavce, QStringList mluvci,
                                            const QStringList& puvodni) {
    const QStringList jenDrive = chybejiciV(puvodni, mluvci);
    const QStringList jenNove = chybejiciV(mluvci, puvodni);
    // With {Já, Host} before and {Já, Ostatní} now, Ostatní becomes Host. With two names on either
    // side the pairing would be a guess, so nothing changes.
    if (jenDrive.size() == 1 && jenNove.size() == 1) {
        for (Odstavec& o : odstavce) {
            if (Unicode::stejne(o.mluvci, jenNove.front())) {
                o.mluvci = jenDrive.front();
            }
        }
        for (QString& jmeno : mluvci) {
            if (Unicode::stejne(jmeno, jenNove.front())) {
                jmeno = jenDrive.front();
            }
        }
    }
    return {std::move(odstavce), std::move(mluvci)};
}

}  // namespace kvelo
