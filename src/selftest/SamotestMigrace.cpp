/*
 * Checks the rules that decide how the application starts and where its data lives: which ID is
 * production, which old settings are carried over, when a crashed run is restarted, and how
 * folders are chosen, described and classified. Nearly all inputs are made-up paths, times and
 * states passed as arguments, so the results hardly depend on the machine. The groups share the
 * sample constants and one Kontroly, which samotestMigrace hands to them in turn and whose
 * failures it returns; no group needs another to have run before it.
 */
#include "core/Cesty.h"
#include "core/Identita.h"
#include "core/MigraceNastaveni.h"
#include "core/Samotest.h"
#include "core/VychoziSlozka.h"
#include "processing/Zpracovani.h"
#include "selftest/SamotestyJadra.h"
#include "startup/Hlidac.h"
#include "startup/Spousteni.h"
#include "startup/Umisteni.h"
#include "store/Projekty.h"
#include "store/Sklad.h"

#include <QJsonObject>

#include <cerrno>

namespace kvelo {

namespace {

const QString dokumenty = domovVzorku + QStringLiteral("/Documents/Kvelo");
const QString kontejner =
    domovVzorku + QStringLiteral("/Library/Mobile Documents/iCloud~com~kvelo");
// The choice of folder is given the container itself and must answer with this subfolder, so the
// two are kept apart.
const QString kontejnerDokumenty = kontejner + QStringLiteral("/Documents");
// The fixed "now" of the time rules below, so that their results don't change with the clock.
const QDateTime T = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);

// Turns ages in seconds into times before T and keeps their order: {500, 200, 10} gives T-500,
// T-200 and T-10, oldest first.
QList<QDateTime> pred(std::initializer_list<int> sekundy) {
    QList<QDateTime> casy;
    for (int s : sekundy) {
        casy.append(T.addSecs(-s));
    }
    return casy;
}

void identita(Kontroly& k) {
    const QString ostra = QStringLiteral("com.kvelo.mac");
    k.over(Identita::jeOstra(ostra, ostra), QStringLiteral("produkční ID je ostrá aplikace"));
    // A missing ID has to be refused just like a wrong one, and the test ID shows that merely
    // beginning with the production ID is not enough.
    k.over(!Identita::jeOstra(QStringLiteral("com.kvelo.mac.test"), ostra) &&
               !Identita::jeOstra(std::nullopt, ostra) &&
               !Identita::jeOstra(Identita::stareID(), ostra),
           QStringLiteral("testovací, staré ani žádné ID není ostrá aplikace"));
    k.over(Identita::vychoziProdukcniID() == ostra &&
               Identita::stareID() == QStringLiteral("cz.dilna.kvelo"),
           QStringLiteral("konstanty ID"));
}

void migrace(Kontroly& k) {
    const QJsonObject stara{{QStringLiteral("rezim"), QStringLiteral("odpocet")},
                            {QStringLiteral("slovnik"), QStringLiteral("Alfa, Beta")},
                            {QStringLiteral("pruvodceStavajiciInstalace"), true}};
    // The predicate answers which keys the new domain already has. Here that is only "rezim", so
    // two of the three old keys remain to be taken over.
    const auto plan = MigraceNastaveni::plan(
        stara, [](const QString& klic) { return klic == QStringLiteral("rezim"); }, false,
        domovVzorku);
    // A missing plan becomes nullopt, which equals no list, so the check below fails with a
    // message instead of reading through an empty optional.
    const std::optional<QStringList> prevzato =
        plan ? std::optional(plan->vysledek.prevzato) : std::nullopt;
    // The comparison depends on order: the keys are expected alphabetically, not as they were
    // written above.
    k.over(prevzato ==
               QStringList{QStringLiteral("pruvodceStavajiciInstalace"), QStringLiteral("slovnik")},
           [&] {
               return QStringLiteral("migrace: převzít jen klíče, které nová doména nemá (") +
                      SamotestHodnota::volitelnySeznam(prevzato) + u')';
           });
    // Finds the folder among the planned writes and compares its value with the earlier default
    // under the sample home; no such key counts as failure. It dereferences the plan, so it may be
    // called only once the plan is known to exist, which the && below ensures.
    const auto zapisujeSlozku = [&] {
        for (const auto& [klic, hodnota] : plan->zapis) {
            if (klic == QStringLiteral("slozkaPrepisu")) {
                return hodnota == QJsonValue(domovVzorku + QStringLiteral("/ZORV/KVELO"));
            }
        }
        return false;
    };
    k.over(plan && plan->vysledek.doplneno == QStringList{QStringLiteral("slozkaPrepisu")} &&
               zapisujeSlozku(),
           QStringLiteral("migrace: dřívější výchozí složka se musí zapsat výslovně"));

    // Stands for a new domain that holds no keys yet, so nothing blocks taking a key over.
    const auto nic = [](const QString&) { return false; };
    // With a folder stored in the old domain the default must not be added as well, or it would
    // compete with the stored choice.
    const auto ulozena = MigraceNastaveni::plan(
        QJsonObject{{QStringLiteral("slozkaPrepisu"), QStringLiteral("/x/y")}}, nic, false,
        domovVzorku);
    k.over(ulozena && ulozena->vysledek.doplneno.isEmpty() &&
               ulozena->vysledek.prevzato == QStringList{QStringLiteral("slozkaPrepisu")},
           QStringLiteral("migrace: uložená složka se jen převezme"));
    // An empty old domain must give no plan at all, not a plan with empty lists.
    k.over(!MigraceNastaveni::plan(QJsonObject{}, nic, false, domovVzorku),
           QStringLiteral("migrace: bez staré domény nic (čistá instalace)"));
}

void spousteniAUmisteni(Kontroly& k) {
    // The system reports the login item as off and the two paths differ; together these must lead
    // to switching it on.
    k.over(Spousteni::krokPriStartu(
               true, StavSpousteni::vypnuto, QStringLiteral("/Volumes/Kvelo/Kvelo.app"),
               QStringLiteral("/Applications/Kvelo.app")) == Spousteni::Krok::zapnout,
           QStringLiteral("spouštění: aplikace se přesunula → zaregistrovat z nové cesty"));
    // A mounted disk image and the random path from which macOS runs a translocated app both go
    // away later. The Applications folders, the shared one and the one in a user's home, are
    // lasting places.
    k.over(Umisteni::jeDocasne(QStringLiteral("/Volumes/Kvelo/Kvelo.app")) &&
               Umisteni::jeDocasne(QStringLiteral(
                   "/private/var/folders/ab/x/T/AppTranslocation/1234/d/Kvelo.app")) &&
               !Umisteni::jeDocasne(QStringLiteral("/Applications/Kvelo.app")) &&
               !Umisteni::jeDocasne(QStringLiteral("/Users/nekdo/Applications/Kvelo.app")),
           QStringLiteral("dočasné umístění (DMG, translokace)"));
}

void hlidac(Kontroly& k) {
    const Hlidac::Beh spadly{100, T, false, std::nullopt, std::nullopt};
    // Differs from the crashed run in this one flag, so the first two rows of the table show that
    // the flag alone changes the decision.
    Hlidac::Beh cisty = spadly;
    cisty.cisteUkonceni = true;
    const QList<QDateTime> zadne;
    // Both lists hold three restarts, so their ages and not their number must make the difference:
    // 500, 200 and 10 seconds ago stop the restarting, 5000, 700 and 10 don't.
    const QList<QDateTime> nedavne = pred({500, 200, 10});
    const QList<QDateTime> stare = pred({5000, 700, 10});
    // Reduces the decision to whether it is a restart. The reasons for not restarting all become
    // false here, which is why giving up is checked separately after the table.
    const auto spusti = [&](const std::optional<Hlidac::Beh>& beh, qint32 pid,
                            const QList<QDateTime>& restarty) {
        return std::holds_alternative<Hlidac::Spustit>(Hlidac::rozhodni(beh, pid, restarty, T));
    };
    const struct {
        std::optional<Hlidac::Beh> beh;
        qint32 pid;
        QList<QDateTime> restarty;
        bool spustit;
        QString zprava;
    } pripady[] = {
        {spadly, 100, zadne, true, QStringLiteral("hlídač: pád spouští znovu")},
        {cisty, 100, zadne, false, QStringLiteral("hlídač: řádné ukončení nespouštět")},
        {spadly, 101, zadne, false, QStringLiteral("hlídač: cizí běh nespouštět")},
        {std::nullopt, 100, zadne, false, QStringLiteral("hlídač: bez souboru běhu nespouštět")},
        {spadly, 100, nedavne, false, QStringLiteral("hlídač: smyčka pádů se musí zastavit")},
        {spadly, 100, stare, true, QStringLiteral("hlídač: staré restarty se nepočítají")},
    };
    for (const auto& p : pripady) {
        k.over(spusti(p.beh, p.pid, p.restarty) == p.spustit, p.zprava);
    }
    // Giving up and a clean end both leave the application stopped, so only the kind can tell a
    // crash loop from a normal quit.
    k.over(Hlidac::druh(spadly, 100, nedavne, T) == Hlidac::Druh::vzdat &&
               Hlidac::druh(spadly, 100, zadne, T) == Hlidac::Druh::spustit,
           QStringLiteral("hlídač: vzdání se musí odlišit od řádného konce"));
}

void vychoziSlozka(Kontroly& k) {
    using VychoziSlozka::Synchronizace;
    k.over(VychoziSlozka::rozhodni(std::nullopt, dokumenty) ==
               VychoziSlozka::Volba{VychoziSlozka::Volba::Druh::dokumenty, dokumenty},
           QStringLiteral("bez iCloudu Dokumenty/Kvelo"));
    k.over(VychoziSlozka::rozhodni(kontejner, dokumenty).url == kontejnerDokumenty,
           QStringLiteral("s iCloudem podsložka Documents kontejneru"));
    // Known places get a readable name instead of their path, and another folder below the home is
    // shortened with "~", as the checks that follow show.
    const QString popisKontejneru = VychoziSlozka::popis(kontejnerDokumenty, domovVzorku);
    k.over(popisKontejneru == QStringLiteral("iCloud Drive › Kvelo"),
           [&] { return QStringLiteral("popis iCloud složky: ") + popisKontejneru; });
    const QString popisDokumentu = VychoziSlozka::popis(dokumenty, domovVzorku);
    k.over(popisDokumentu == QStringLiteral("Dokumenty › Kvelo"),
           [&] { return QStringLiteral("popis Dokumenty: ") + popisDokumentu; });
    k.over(VychoziSlozka::popis(domovVzorku + QStringLiteral("/Prace/Kvelo"), domovVzorku) ==
               QStringLiteral("~/Prace/Kvelo"),
           QStringLiteral("popis jiné složky"));
    k.over(
        VychoziSlozka::jeSynchronizovana(kontejnerDokumenty, domovVzorku) &&
            !VychoziSlozka::jeSynchronizovana(domovVzorku + QStringLiteral("/Prace"), domovVzorku),
        QStringLiteral("synchronizovaná složka"));
    // The documents folder is the desktop's (XDG), whatever its name.
    const QString vychozi = Cesty::vychoziPrepisy();
    k.over(!vychozi.contains(QStringLiteral("ZORV")) && vychozi.endsWith(QStringLiteral("/Kvelo")),
           QStringLiteral("výchozí složka nesmí být v ZORV"));
    k.over(Projekty::vychozi().isEmpty(),
           QStringLiteral("čistá instalace nesmí dostat žádné výchozí projekty"));

    // Holds both flags at false and the documents folder fixed, so the calls below vary only the
    // stored folder and its source.
    const auto ceka = [&](const QString& ulozena, const QString& zdroj) {
        return VychoziSlozka::cekaNaPrvniZapis(false, ulozena, zdroj, false, dokumenty);
    };
    k.over(ceka(dokumenty, QStringLiteral("dokumenty")),
           QStringLiteral("Dokumenty › Kvelo se před prvním zápisem nečtou"));
    k.over(!ceka(kontejnerDokumenty, QStringLiteral("icloud")),
           QStringLiteral("kontejner iCloud chráněný není"));
    // The same folder as in the first call with another source: the answer depends on who chose
    // the folder, not on the path alone.
    k.over(!ceka(dokumenty, QStringLiteral("uzivatel")),
           QStringLiteral("složka zvolená uživatelem se čte hned"));
    // The sentence is due only when the stored folder lies in the container and the container
    // can't be found; with the container present there must be none.
    k.over(!VychoziSlozka::vetaOKontejneru(kontejner, kontejnerDokumenty) &&
               VychoziSlozka::vetaOKontejneru(std::nullopt, kontejnerDokumenty),
           QStringLiteral("ztracený kontejner iCloud se musí ohlásit"));
    // The first two paths share "Library/Mobile Documents", so the next part of the path has to
    // decide between the application's own container and the general iCloud Drive.
    k.over(
        VychoziSlozka::synchronizace(kontejner + QStringLiteral("/Documents/Projekt"),
                                     domovVzorku) == Synchronizace::kontejnerKvelo &&
            VychoziSlozka::synchronizace(
                domovVzorku + QStringLiteral("/Library/Mobile Documents/com~apple~CloudDocs/Kvelo"),
                domovVzorku) == Synchronizace::icloudDrive &&
            VychoziSlozka::synchronizace(
                domovVzorku + QStringLiteral("/Library/CloudStorage/Dropbox/Kvelo"), domovVzorku) ==
                Synchronizace::jinyPoskytovatel &&
            VychoziSlozka::synchronizace(dokumenty, domovVzorku) == Synchronizace::mistni,
        QStringLiteral("druh synchronizace složky"));
    // "iPhon" is a stem, so the search also finds Czech inflected forms such as "iPhonu".
    k.over(!VychoziSlozka::patickaUloziste(
                domovVzorku + QStringLiteral("/Library/CloudStorage/Dropbox/Kvelo"), domovVzorku)
                   .contains(QStringLiteral("iCloud")) &&
               !VychoziSlozka::patickaUloziste(kontejnerDokumenty, domovVzorku)
                    .contains(QStringLiteral("iPhon")),
           QStringLiteral("patička úložiště neslibuje iCloud ani iPhone tam, kde to neplatí"));
}

void skladAObnova(Kontroly& k) {
    // The system's error numbers: "operation not permitted" and "permission
    // denied" are a denied folder, a full disk is not.
    k.over(Sklad::jeOdepreniPristupu(EPERM) && Sklad::jeOdepreniPristupu(EACCES) &&
               !Sklad::jeOdepreniPristupu(ENOSPC),
           QStringLiteral("odepřený přístup do složky se pozná"));
    // A recording written 3 seconds before now waits, one written 60 seconds before doesn't, and
    // an unknown time must not hold recovery up.
    k.over(Zpracovani::obnovuPockat(T.addSecs(-3), T) &&
               !Zpracovani::obnovuPockat(T.addSecs(-60), T) &&
               !Zpracovani::obnovuPockat(std::nullopt, T),
           QStringLiteral("obnova: čerstvě zapsaná nahrávka čeká na druhý pohled"));
    // Compares the times from two looks: 5 seconds newer at the second means the sound is still
    // growing, while an equal or missing time doesn't.
    k.over(Zpracovani::stalaSeZapisuje(T, T.addSecs(5)) && !Zpracovani::stalaSeZapisuje(T, T) &&
               !Zpracovani::stalaSeZapisuje(T, std::nullopt),
           QStringLiteral("obnova: přibývající zvuk = nahrává jiný proces"));
}

}  // namespace

QStringList samotestMigrace() {
    Kontroly k;
    identita(k);
    migrace(k);
    spousteniAUmisteni(k);
    hlidac(k);
    vychoziSlozka(k);
    skladAObnova(k);
    return k.selhani();
}

}  // namespace kvelo
