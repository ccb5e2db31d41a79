/*
 * Checks the readiness rules by building an input, passing it through vyhodnot and comparing the
 * key, sentence and seriousness of the problem that comes back. Inputs start from a default Vstup,
 * which has to count as fully ready, so each case states just what is wrong with it. Where
 * hysteresis matters, the previous key is passed in as well; elsewhere it is empty. Notices are
 * checked against a simulated clock, while the write check at the end uses a real temporary
 * folder.
 */
#include "core/Cesty.h"
#include "core/NastaveniSystemu.h"
#include "core/Samotest.h"
#include "recorder/Pripravenost.h"
#include "selftest/SpolehlivostSekce.h"

#include <QDir>
#include <QTimeZone>
#include <QUuid>

#include <functional>

namespace kvelo {

namespace {

using Pripravenost::Problem;
using Pripravenost::Vstup;
using Pripravenost::vyhodnot;

// The default input with one change.
Vstup zmenena(const std::function<void(Vstup&)>& zmena) {
    Vstup v;
    zmena(v);
    return v;
}

void bezMikrofonu(Vstup& v) {
    v.maMikrofon = false;
}
void bezModelu(Vstup& v) {
    v.maModel = false;
}
void nezapisuje(Vstup& v) {
    v.zapis = false;
}
// The returned change keeps its own copy of the byte count, so it can be stored in a table and
// applied after this call has returned.
std::function<void(Vstup&)> volno(std::int64_t bajtu) {
    return [bajtu](Vstup& v) { v.volno = bajtu; };
}

// Reduces a verdict to its key so that it can be compared directly; empty means no problem. The
// key returned here is also what the next call takes as `predchozi`.
std::optional<QString> klic(const Vstup& vstup, const std::optional<QString>& predchozi = {}) {
    const auto p = vyhodnot(vstup, predchozi);
    return p ? std::optional<QString>(p->klic) : std::nullopt;
}

void vyhodnoceni(Kontroly& k) {
    k.over(!vyhodnot(Vstup(), std::nullopt) && !vyhodnot(zmenena(volno(50'000'000'000)), {}),
           QStringLiteral("připravenost: vše v pořádku"));
    k.over(klic(zmenena(bezMikrofonu)) == QStringLiteral("mikrofon"),
           QStringLiteral("připravenost: chybí mikrofon"));
    // 1 200 000 000 bytes must read as 1,2 GB: decimal units, a decimal comma and a no-break space
    // before the unit.
    const Vstup malo = zmenena(volno(1'200'000'000));
    const auto prvni = vyhodnot(malo, std::nullopt);
    const auto druhy = vyhodnot(malo, std::nullopt);
    k.over(prvni && prvni->klic == QStringLiteral("misto") && druhy &&
               druhy->veta.contains(QStringLiteral("1,2\u00A0GB")),
           QStringLiteral("připravenost: málo místa"));
    // Two problems at once: 100 MB free and no microphone. Just one is reported, so the key shows
    // which of them ranks higher.
    k.over(klic(zmenena([](Vstup& v) {
               bezMikrofonu(v);
               v.volno = 100'000'000;
           })) == QStringLiteral("misto-kriticke"),
           QStringLiteral("připravenost: kritické místo má přednost před mikrofonem"));
    k.over(klic(zmenena([](Vstup& v) {
               nezapisuje(v);
               bezMikrofonu(v);
               v.volno = 1;
           })) == QStringLiteral("zapis"),
           QStringLiteral("připravenost: zápis má přednost"));
    // The same missing model gives a problem in the first half and none in the second, where
    // `modelSeChysta` is set.
    k.over(klic(zmenena(bezModelu)) == QStringLiteral("model") && !klic(zmenena([](Vstup& v) {
               bezModelu(v);
               v.modelSeChysta = true;
           })),
           QStringLiteral("připravenost: chybějící model je problém, jen když se nestahuje"));
    k.over(klic(zmenena([](Vstup& v) {
               bezModelu(v);
               v.maWhisper = false;
           })) == QStringLiteral("whisper"),
           QStringLiteral("připravenost: chybí whisper-cli"));
    // The microphone is not a serious problem and the model is, so the model has to win when both
    // are missing.
    k.over(klic(zmenena([](Vstup& v) {
               bezMikrofonu(v);
               bezModelu(v);
           })) == QStringLiteral("model"),
           QStringLiteral("připravenost: vážný problém má přednost před drobností"));

    // Pairs an input having one fault with the seriousness expected of it. Low space appears
    // twice: 1.2 GB is not serious, 100 MB is.
    const struct {
        Vstup vstup;
        bool vazny;
    } vaznost[] = {
        {zmenena(bezMikrofonu), false},      {zmenena(volno(1'200'000'000)), false},
        {zmenena(volno(100'000'000)), true}, {zmenena(bezModelu), true},
        {zmenena(nezapisuje), true},
    };
    bool vaznostSedi = true;
    for (const auto& v : vaznost) {
        const auto p = vyhodnot(v.vstup, std::nullopt);
        // An input that raises no problem counts as a mismatch too. The loop stops at the first
        // mismatch because the next row would overwrite the result.
        vaznostSedi = p && p->vazny == v.vazny;
        if (!vaznostSedi) {
            break;
        }
    }
    k.over(vaznostSedi,
           QStringLiteral("připravenost: chybějící mikrofon a docházející místo nejsou vážné"));
}

// Feeds each verdict into the next call, as a running program would. 2100 MB gives no problem,
// 1980 raises one (first change), and the values from 2030 to 2400 must keep it although several
// lie above 2000. 2600 clears it (second change), and the final 2100 must not bring it back, which
// leaves `predchozi` empty.
void hystereze(Kontroly& k) {
    std::optional<QString> predchozi;
    int zmen = 0;
    for (const std::int64_t mb :
         {2100, 1980, 2030, 1990, 2010, 1970, 2050, 1995, 2400, 2600, 2100}) {
        const auto ted = klic(zmenena(volno(mb * 1'000'000)), predchozi);
        // The comparison has to come before `predchozi` is overwritten, or no change would be
        // counted.
        zmen += ted != predchozi ? 1 : 0;
        predchozi = ted;
    }
    k.over(zmen == 2 && !predchozi, [&] {
        return QStringLiteral(
                   "připravenost: místo kolem 2 GB má stav změnit dvakrát (dolů a nad 2,5 GB "
                   "zpět), změnil ") +
               QString::number(zmen) + QStringLiteral("×");
    });
    const QString kriticke = QStringLiteral("misto-kriticke");
    const QString misto = QStringLiteral("misto");
    // 350 MB keeps whichever state came before, critical or merely low, so it lies between the two
    // limits. 450 MB is enough to step down from critical, but only as far as low space.
    k.over(klic(zmenena(volno(350'000'000)), kriticke) == kriticke &&
               klic(zmenena(volno(350'000'000)), misto) == misto &&
               klic(zmenena(volno(450'000'000)), kriticke) == misto,
           QStringLiteral("připravenost: hystereze kritického místa"));
}

void oznameni(Kontroly& k) {
    const auto kriticke = vyhodnot(zmenena(volno(100'000'000)), std::nullopt);
    const auto malo = vyhodnot(zmenena(volno(1'200'000'000)), std::nullopt);
    const auto mikrofon = vyhodnot(zmenena(bezMikrofonu), std::nullopt);
    // The verdicts are dereferenced below, so an empty one is reported here and ends the section.
    if (!kriticke || !malo || !mikrofon) {
        k.pridej(QStringLiteral("připravenost: testovací problémy"));
        return;
    }
    const QDateTime ted = QDateTime::fromSecsSinceEpoch(1'000'000, QTimeZone::utc());
    const std::map<QString, QDateTime> nic;
    const bool kritickeAno = Pripravenost::maOznamit(*kriticke, nic, ted);
    const bool maloNe = !Pripravenost::maOznamit(*malo, nic, ted);
    k.over(kritickeAno && maloNe && !Pripravenost::maOznamit(*mikrofon, nic, ted),
           QStringLiteral("připravenost: oznamuje se jen vážný problém"));
    // The map holds the time of the last notice under each problem's key. One hour (3600 s) after
    // a notice the same problem stays silent, and after 90 000 s, which is 25 hours, it may be
    // announced again. A notice about another key does not hold this one back, even a minute
    // later.
    const std::map<QString, QDateTime> stejny{{QStringLiteral("misto-kriticke"), ted}};
    const std::map<QString, QDateTime> jiny{{QStringLiteral("model"), ted}};
    k.over(!Pripravenost::maOznamit(*kriticke, stejny, ted.addSecs(3600)) &&
               Pripravenost::maOznamit(*kriticke, stejny, ted.addSecs(90'000)) &&
               Pripravenost::maOznamit(*kriticke, jiny, ted.addSecs(60)),
           QStringLiteral("připravenost: stejný problém nejvýš jednou za den"));
}

void vety(Kontroly& k) {
    const auto model = vyhodnot(zmenena(bezModelu), std::nullopt);
    k.over(
        model && !model->veta.contains(QStringLiteral("Pokračovat")),
        QStringLiteral(
            "připravenost: věta o modelu nesmí odkazovat na tlačítko, které v liště nemusí být"));
    // A settings program is offered for space and the microphone wherever the
    // desktop has one to open, and never for the model.
    const bool uloziste =
        NastaveniSystemu::prikaz(NastaveniSystemu::uloziste, Cesty::podpora()).has_value();
    const bool zvuk = NastaveniSystemu::prikaz(NastaveniSystemu::zvuk).has_value();
    // The expected answer is taken from the current desktop, so the check also holds on one that
    // has no such settings program.
    k.over(Pripravenost::nastaveni(QStringLiteral("misto")).has_value() == uloziste &&
               Pripravenost::nastaveni(QStringLiteral("mikrofon")).has_value() == zvuk &&
               !Pripravenost::nastaveni(QStringLiteral("model")),
           QStringLiteral("připravenost: tlačítko do Nastavení systému"));

    // One input for each problem key, so that each sentence is checked for its form. A new key
    // needs a row here to have its sentence covered.
    const struct {
        QString klic;
        std::function<void(Vstup&)> zmena;
    } pripady[] = {
        {QStringLiteral("zapis"), nezapisuje},
        {QStringLiteral("misto"), volno(1'500'000'000)},
        {QStringLiteral("misto-kriticke"), volno(1'000'000)},
        {QStringLiteral("mikrofon"), bezMikrofonu},
        {QStringLiteral("whisper"), [](Vstup& v) { v.maWhisper = false; }},
        {QStringLiteral("model"), bezModelu},
    };
    for (const auto& p : pripady) {
        const Vstup vstup = zmenena(p.zmena);
        const auto problem = vyhodnot(vstup, std::nullopt);
        // A missing problem becomes an empty sentence, which fails the full-stop test below and so
        // is reported instead of being dereferenced.
        const QString veta = problem ? problem->veta : QString();
        // The recordings folder that a sentence names is as long as the
        // user's home makes it; the limit holds the wording.
        const qsizetype delka =
            QString(veta).replace(Cesty::nahravky(), QStringLiteral("~/nahravky")).size();
        // The length is measured after the folder path was shortened, while the other tests see
        // the sentence as the user would.
        k.over(klic(vstup) == p.klic && veta.endsWith(u'.') && !veta.contains(u'→') &&
                   !veta.contains(u'·') && delka < 190,
               [&] {
                   return QStringLiteral("připravenost: věta pro ") + p.klic +
                          QStringLiteral(" „") + veta + QStringLiteral("“");
               });
    }
}

// The random name means the folder does not exist beforehand, so jdeZapsat has to create it and
// leave it there, empty, after its trial write.
void zapis(Kontroly& k) {
    const QString slozka = QDir::tempPath() + QStringLiteral("/kvelo-zapis-") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces);
    const bool zapsal = Pripravenost::jdeZapsat(slozka);
    const QDir dir(slozka);
    // Hidden and system entries are listed as well, because a leftover trial file could be a dot
    // file that a plain listing misses.
    const bool prazdna = dir.exists() && dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                       QDir::Hidden | QDir::System)
                                             .isEmpty();
    QDir(slozka).removeRecursively();
    k.over(zapsal && prazdna, QStringLiteral("připravenost: zápis do složky a úklid po zkoušce"));
    // /dev/null is a device and not a directory, so no folder can be created beneath it, whatever
    // rights the user has.
    k.over(!Pripravenost::jdeZapsat(QStringLiteral("/dev/null/kvelo")),
           QStringLiteral("připravenost: nezapisovatelná složka"));
}

}  // namespace

void samotestPripravenosti(Kontroly& k) {
    vyhodnoceni(k);
    hystereze(k);
    oznameni(k);
    vety(k);
    zapis(k);
}

}  // namespace kvelo
