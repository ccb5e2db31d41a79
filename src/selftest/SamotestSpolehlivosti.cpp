/*
 * Feeds fixed byte counts and a simulated clock through the free-space rules of MistoNaDisku and
 * the watcher HlidacMista, then runs further groups of checks on the same Kontroly.
 * samotestSpolehlivosti owns that collector and passes it from group to group, so failures gather
 * in call order and come back as one list. The space rules are checked as plain functions of a
 * number, while the watcher keeps state between calls and has to be driven in time order. An
 * absent count means unknown space, which must not be mistaken for a full disk.
 */
#include "selftest/SamotestSpolehlivosti.h"

#include "core/Cesty.h"
#include "core/Identita.h"
#include "core/Samotest.h"
#include "recorder/MistoNaDisku.h"
#include "selftest/SpolehlivostSekce.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <variant>

namespace kvelo {

namespace {

using Bajtu = std::optional<std::int64_t>;

// Stops at the first value in another state, so a failure says that one of the listed values is
// wrong, not which. An empty list gives true.
bool vsechnyVeStavu(std::initializer_list<Bajtu> hodnoty, MistoNaDisku::Stav stav) {
    for (const Bajtu& h : hodnoty) {
        if (MistoNaDisku::stav(h) != stav) {
            return false;
        }
    }
    return true;
}

// The space states, size texts and the decision before a start.
void mistoPredStartem(Kontroly& k) {
    using MistoNaDisku::Stav;
    // The values sit right on the limits: 1 000 000 000 bytes is still enough and one byte less is
    // low, 300 000 000 is still low and one byte less is critical. Unknown space goes with enough,
    // so nothing is reported without a reading.
    k.over(vsechnyVeStavu({std::nullopt, 5'000'000'000, 1'000'000'000}, Stav::dost),
           QStringLiteral("místo: dost místa a neznámé místo nesmí nic hlásit"));
    k.over(vsechnyVeStavu({999'999'999, 300'000'000}, Stav::malo),
           QStringLiteral("místo: pod 1 GB má být málo"));
    k.over(vsechnyVeStavu({299'999'999, 0}, Stav::kriticky),
           QStringLiteral("místo: pod 300 MB má být kritické"));

    const auto text = MistoNaDisku::text;
    // Units are decimal, GB carries one digit after a comma, and a no-break space ties the number
    // to its unit, so an ordinary space would not match. 299 999 999 has to read 299 MB: rounded
    // up to 300 it would name the limit it is already below.
    k.over(text(850'000'000) == QStringLiteral("850\u00A0MB") &&
               text(1'400'000'000) == QStringLiteral("1,4\u00A0GB") &&
               text(299'999'999) == QStringLiteral("299\u00A0MB") &&
               text(2'000'000'000) == QStringLiteral("2,0\u00A0GB"),
           [&] {
               return QStringLiteral("místo: text ") + text(850'000'000) + QStringLiteral(", ") +
                      text(1'400'000'000) + QStringLiteral(", ") + text(299'999'999);
           });

    const auto vPoradku = [](Bajtu volno) {
        return std::holds_alternative<MistoNaDisku::VPoradku>(MistoNaDisku::predStartem(volno));
    };
    k.over(vPoradku(std::nullopt) && vPoradku(2'000'000'000),
           QStringLiteral("místo: 2 GB a víc před startem v pořádku"));

    // By the states above 1.5 GB is enough, yet before a start it already warns. The result stays
    // in a named variable because get_if returns a pointer into it.
    const MistoNaDisku::PredStartem varovani = MistoNaDisku::predStartem(1'500'000'000);
    const auto* varovat = std::get_if<MistoNaDisku::Varovat>(&varovani);
    k.over(varovat != nullptr, QStringLiteral("místo: 1,5 GB před startem má varovat"));
    // A failed check leaves its text and the code goes on, so the pointer needs a guard of its own
    // before it is read.
    if (varovat) {
        k.over(
            varovat->veta.contains(QStringLiteral("1,5\u00A0GB")) &&
                varovat->veta.contains(QStringLiteral("300\u00A0MB")),
            QStringLiteral("místo: varování před startem má říct, kolik zbývá: ") + varovat->veta);
    }

    const MistoNaDisku::PredStartem odmitnuti = MistoNaDisku::predStartem(120'000'000);
    const auto* nespoustet = std::get_if<MistoNaDisku::Nespoustet>(&odmitnuti);
    k.over(nespoustet != nullptr,
           QStringLiteral("místo: 120 MB před startem nemá nahrávání spustit"));
    if (nespoustet) {
        k.over(nespoustet->veta.contains(QStringLiteral("120\u00A0MB")),
               QStringLiteral("místo: odmítnutí startu má říct, kolik zbývá: ") + nespoustet->veta);
    }
}

QString popisAkce(const HlidacMista::Akce& akce) {
    using H = HlidacMista;
    if (const auto* v = std::get_if<H::Varovat>(&akce)) {
        return QStringLiteral("varovat(") + QString::number(v->volno) + u')';
    }
    if (const auto* z = std::get_if<H::Zastavit>(&akce)) {
        return QStringLiteral("zastavit(") + QString::number(z->volno) + u')';
    }
    return QStringLiteral("nic");
}

struct UdalostHlidace {
    // Seconds since the simulated recording began, without the 1000 that is added to the clock
    // handed to the watcher.
    double cas;
    HlidacMista::Akce akce;

    QString popis() const {
        return u'(' + SamotestHodnota::cislo(cas) + QStringLiteral(", ") + popisAkce(akce) + u')';
    }
};

// The watcher during a recording: a quarter of an hour in tenths of a
// second while the disk loses 100 MB a minute from 1.6 GB.
void hlidacMista(Kontroly& k) {
    using H = HlidacMista;
    // With false the watcher still owes a warning; the last watcher in this function gets true and
    // has to skip it.
    H hlidac(false);
    QList<UdalostHlidace> udalosti;
    int mereni = 0;
    for (int i = 0; i <= 9000; ++i) {
        const double t = i / 10.0;
        // The clock starts at 1000, so the first measurement has to come due without the time
        // being near zero.
        if (!hlidac.maMerit(1000 + t)) {
            continue;
        }
        ++mereni;
        // The floor makes the space fall in whole steps: 1.6 GB for the first minute, 900 MB from
        // 420 s after seven steps, 200 MB from 840 s after fourteen.
        const std::int64_t volno =
            1'600'000'000 - static_cast<std::int64_t>(std::floor(t / 60)) * 100'000'000;
        const H::Akce akce = hlidac.vyhodnot(volno);
        // Quiet results are dropped. 1 GB at 360 s and 300 MB at 780 s lie exactly on a limit and
        // must stay quiet, and 800 MB at 480 s must not repeat the warning.
        if (!std::holds_alternative<H::Nic>(akce)) {
            udalosti.append({t, akce});
        }
    }
    k.over(udalosti.size() == 2, [&] {
        QStringList casti;
        for (const UdalostHlidace& u : udalosti) {
            casti.append(u.popis());
        }
        return QStringLiteral("hlídač místa: čekal jsem varování a zastavení, přišlo [") +
               casti.join(QStringLiteral(", ")) + u']';
    });
    if (udalosti.size() == 2) {
        const UdalostHlidace& varovani = udalosti[0];
        const UdalostHlidace& zastaveni = udalosti[1];
        // The kind of action and its byte count must match exactly; the time has a second of slack
        // for a measurement that comes a few tenths late.
        k.over(
            varovani.akce == H::Akce{H::Varovat{900'000'000}} && std::abs(varovani.cas - 420) <= 1,
            [&] { return QStringLiteral("hlídač místa: varování v ") + varovani.popis(); });
        k.over(zastaveni.akce == H::Akce{H::Zastavit{200'000'000}} &&
                   std::abs(zastaveni.cas - 840) <= 1,
               [&] { return QStringLiteral("hlídač místa: zastavení v ") + zastaveni.popis(); });
    }
    // Minutes 0 to 14 make 15 measurements. The loop runs on to 900 s, so a watcher that kept
    // measuring after the stop would reach 16.
    k.over(mereni == 15, [&] {
        return QStringLiteral("hlídač místa: do zastavení měřil ") + QString::number(mereni) +
               QStringLiteral("× (čekal jsem 15×, jednou za minutu a po zastavení už ne)");
    });

    H novy(false);
    // The order of these calls matters, since maMerit remembers when it last agreed: 5 is the
    // first and due, 30 is too early, and 65 is a full minute after 5. The refused call at 30 must
    // not restart the interval.
    const bool hned = novy.maMerit(5);
    const bool zaPulMinuty = novy.maMerit(30);
    k.over(hned && !zaPulMinuty && novy.maMerit(65),
           QStringLiteral("hlídač místa: interval měření"));
    k.over(novy.vyhodnot(std::nullopt) == H::Akce{H::Nic{}},
           QStringLiteral("hlídač místa: neznámé místo nesmí nahrávku zastavit"));
    H poVarovani(true);
    const bool nevaruje = poVarovani.vyhodnot(900'000'000) == H::Akce{H::Nic{}};
    k.over(nevaruje && poVarovani.vyhodnot(200'000'000) == H::Akce{H::Zastavit{200'000'000}},
           QStringLiteral("hlídač místa: po varování před startem už nevaruje, zastavit ale musí"));
}

// The usable space, the insistent warning, the room processing needs, the
// stop sentence and the measurement of a folder with its test overrides.
void mistoZaBehu(Kontroly& k) {
    using MistoNaDisku::pouzitelne;
    // The result is one of the two numbers, not their sum: 250 MB free with 30 GB releasable gives
    // 30 GB.
    k.over(pouzitelne(250'000'000, 30'000'000'000) == 30'000'000'000,
           QStringLiteral("místo: 250 MB volných bloků a 30 GB k uvolnění není plný disk"));
    const Bajtu obojiMalo = pouzitelne(250'000'000, 260'000'000);
    k.over(
        obojiMalo == 260'000'000 && MistoNaDisku::stav(obojiMalo) == MistoNaDisku::Stav::kriticky,
        QStringLiteral("místo: když je pod hranicí obojí, je to kritické"));
    k.over(pouzitelne(80'000'000, 30'000'000'000) == 80'000'000,
           QStringLiteral("místo: pod nouzovou hranicí platí jen skutečně volné bloky"));
    k.over(pouzitelne(5'000'000'000, std::nullopt) == 5'000'000'000 &&
               pouzitelne(5'000'000'000, 0) == 5'000'000'000 &&
               !pouzitelne(std::nullopt, std::nullopt),
           QStringLiteral("místo: bez údaje o uvolnitelném místě platí volné bloky"));

    const auto hlasite = MistoNaDisku::varovaniPredStartemHlasite;
    // 1.5 GB does get a warning from predStartem, but not the insistent one.
    k.over(hlasite(900'000'000) && !hlasite(1'500'000'000) && !hlasite(std::nullopt),
           QStringLiteral("místo: varování před startem je hlasité až pod 1 GB"));

    const std::int64_t hodina = MistoNaDisku::potrebaZpracovani(3600, 2);
    // An hour is held between bounds, which leaves room to tune the estimate. Zero length still
    // needs exactly 200 MB, so the need has a fixed base.
    k.over(hodina > 500'000'000 && hodina < 900'000'000 &&
               MistoNaDisku::potrebaZpracovani(10800, 2) > 1'500'000'000 &&
               MistoNaDisku::potrebaZpracovani(0, 0) == 200'000'000,
           [&] { return QStringLiteral("místo: potřeba zpracování ") + QString::number(hodina); });

    k.over(MistoNaDisku::vetaZastaveni(185'000'000).contains(QStringLiteral("185\u00A0MB")) &&
               MistoNaDisku::vetaZastaveni(1).contains(QStringLiteral("je uložené")),
           QStringLiteral("místo: věta o zastavení"));

    // Built empty, it carries none of the process's own variables, so the two readings below are
    // made without overrides.
    const QProcessEnvironment prazdne;
    const QString podpora = Cesty::podpora();
    k.over(MistoNaDisku::volno(podpora, prazdne).value_or(0) > 0,
           QStringLiteral("místo: statfs složky podpory má vrátit kladné číslo"));
    // A missing path has to give no value rather than 0, because 0 counts as critical.
    k.over(!MistoNaDisku::volno(QStringLiteral("/neexistuje/nikde"), prazdne),
           QStringLiteral("místo: neexistující cesta má vrátit nil"));
    // The overrides work only outside the production build.
    if (Identita::jeOstra()) {
        // Checks placed below this return do not run in the production build; those that must hold
        // there belong above it.
        return;
    }
    QProcessEnvironment megabajty;
    megabajty.insert(QStringLiteral("KVELO_TEST_VOLNO_MB"), QStringLiteral("250"));
    k.over(MistoNaDisku::volno(podpora, megabajty) == 250'000'000,
           QStringLiteral("místo: KVELO_TEST_VOLNO_MB"));

    const QString soubor = QDir::tempPath() + QStringLiteral("/kvelo-volno-") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces) +
                           QStringLiteral(".txt");
    // QSaveFile puts the content under its final name at commit, so the reading below does not
    // meet a half-written file.
    QSaveFile zapis(soubor);
    if (zapis.open(QIODevice::WriteOnly)) {
        zapis.write("1234\n");
        zapis.commit();
    }
    QProcessEnvironment zeSouboru;
    zeSouboru.insert(QStringLiteral("KVELO_TEST_VOLNO_SOUBOR"), soubor);
    const Bajtu zeSouboruVolno = MistoNaDisku::volno(podpora, zeSouboru);
    // The reading is already held as a number, so the file can go before the check. 1234 with its
    // line end has to come out as 1 234 000 000 bytes.
    QFile::remove(soubor);
    k.over(zeSouboruVolno == 1'234'000'000, QStringLiteral("místo: KVELO_TEST_VOLNO_SOUBOR"));
}

}  // namespace

QStringList samotestSpolehlivosti() {
    Kontroly k;
    mistoPredStartem(k);
    hlidacMista(k);
    mistoZaBehu(k);
    samotestZapomenute(k);
    samotestKonceSchuzky(k);
    samotestPrepisuPriNahravani(k);
    samotestOsirelychAOsobnich(k);
    samotestUctenky(k);
    samotestOrezuAMereni(k);
    samotestPripravenosti(k);
    samotestVerzi(k);
    return k.selhani();
}

}  // namespace kvelo
