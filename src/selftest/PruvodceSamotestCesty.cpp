/*
 * Each function opens a model in a chosen permission state, drives it through footer actions or
 * direct calls, and compares the model with what the substitutes recorded. `Cesta` assembles the
 * services, and the permission substitute stays reachable so that a walk can change a permission
 * behind the model's back. No state passes from one function to the next, so their order decides
 * only the order of the failure texts.
 */
#include "selftest/PruvodceSamotestSekce.h"
#include "wizard/PruvodceText.h"

#include <utility>

// Short walks, each on a fresh model over fresh substitutes: resuming a guide
// closed half-way, a denied microphone granted in the settings, the sound
// step opened with both permissions and without the microphone, skipped
// steps, and the done step's description of the modes the guide does not
// offer by default.
namespace kvelo::PruvodceSamotest {

namespace {

using Druh = PruvodceAkce::Druh;
using PruvodceOpravneni::mikrofon;
using P = PruvodcePovoleni;

// One walk's services: the permissions as given, a test recording and launch
// at login that simulate nothing, and no settings service.
struct Cesta {
    // The default store is created anew for every call, so walks that pass none do not share one.
    // A walk passes its own when it has to prepare stored values before the model is built.
    Cesta(P mikrofon, P zvukSystemu,
          std::shared_ptr<UlozistePruvodce> uloziste = UlozistePruvodceKV::pamet())
        : opravneni(std::make_shared<NahradniOpravneni>(mikrofon, zvukSystemu)),
          sluzby{opravneni,
                 std::make_shared<NahradniZkusebniNahravka>(),
                 std::make_shared<NahradniSpousteni>(false),
                 std::move(uloziste),
                 std::make_shared<NastaveniPruvodceZadne>(),
                 std::make_shared<ModelPrepisuPripraven>(),
                 true,
                 {}} {}

    // An empty `zacatek` leaves the choice of step to the model, which is how the resuming walks
    // test the stored step. Without `zacit` the model is only constructed, enough for checks of
    // its initial state. Some callers use a temporary `Cesta` and keep only the model, which
    // relies on the model holding the services itself.
    std::unique_ptr<PruvodceModel> otevri(std::optional<PruvodceKrok> zacatek, bool zacit) const {
        auto m = std::make_unique<PruvodceModel>(sluzby, zacatek);
        if (zacit) {
            m->zacni();
        }
        return m;
    }

    // Has to stay declared before `sluzby`: members are initialised in declaration order, and
    // `sluzby` is built from this pointer.
    std::shared_ptr<NahradniOpravneni> opravneni;
    PruvodceSluzby sluzby;
};

void obnoveni(Kontroly& k) {
    const auto uloziste = UlozistePruvodceKV::pamet();
    // Stored before the model exists, since the model is given no starting step and has to find
    // this one.
    uloziste->ulozPosledniKrok(PruvodceKrok::pravidla);
    const auto m = Cesta(P::nezjisteno, P::nezjisteno, uloziste).otevri(std::nullopt, false);
    k.over(m->krok() == PruvodceKrok::pravidla, "po zavření uprostřed pokračuje tam, kde skončil");
    k.over(PruvodceModel::maSeUkazat(*uloziste), "nedokončený průvodce se ukáže znovu");
}

void zamitnutyMikrofon(Kontroly& k) {
    const Cesta c(P::zamitnuto, P::nezjisteno);
    const auto m = c.otevri(PruvodceKrok::mikrofon, true);
    k.over(hlavni(*m, PruvodceAkce::otevritNastaveni(mikrofon)) && m->paticka().preskocit,
           "zamítnutý mikrofon: Otevřít Nastavení a Přeskočit");
    m->proved(PruvodceAkce::otevritNastaveni(mikrofon));
    // Plays the user flipping the switch in the system settings. The model is told nothing until
    // `obnovPovoleni`, which has to pick up the grant, start the metering and clear the list of
    // permissions awaited from the settings.
    c.opravneni->stavy.insert(mikrofon, P::povoleno);
    m->obnovPovoleni();
    k.over(m->mikrofon() == P::povoleno && c.opravneni->meri && m->cekaNaNastaveni().isEmpty(),
           "po povolení v Nastavení se mikrofon rozsvítí a měří");
    // The microphone is granted by now, so the footer no longer offers skipping, and a direct call
    // must leave the step unchanged.
    m->preskocit();
    k.over(m->krok() == PruvodceKrok::mikrofon, "Přeskočit jen tam, kde ho patička nabízí");
}

void zvukSPovolenim(Kontroly& k) {
    const auto uloziste = UlozistePruvodceKV::pamet();
    uloziste->ulozPosledniKrok(PruvodceKrok::zvukOstatnich);
    const Cesta c(P::povoleno, P::povoleno, uloziste);
    const auto m = c.otevri(std::nullopt, true);
    // Refreshing permissions without a preceding trip to the settings must not start a check, even
    // with both granted. In the first walk the same call follows `otevritNastaveni` and does
    // repeat the check.
    m->obnovPovoleni();
    k.over(m->krok() == PruvodceKrok::zvukOstatnich && c.opravneni->pocetKontrol == 0,
           "otevření okna v kroku 3 kontrolu ticha nespustí");
    k.over(hlavni(*m, akce(Druh::zkontrolovatZnovu)) && m->paticka().preskocit,
           "povoleno bez kontroly: Zkontrolovat a Přeskočit");
    // Has to be set before the action: with the result held back, the check can be seen in
    // `probiha`. The interruption then ends it with no verdict, and the state must return to
    // `neprobehla` with the same button offered again.
    c.opravneni->odlozitVysledek = true;
    m->proved(akce(Druh::zkontrolovatZnovu));
    k.over(m->kontrola() == PruvodceKontrolaTicha::probiha, "kontrola běží po kliknutí");
    c.opravneni->prerusKontrolu();
    k.over(m->kontrola() == PruvodceKontrolaTicha::neprobehla &&
               hlavni(*m, akce(Druh::zkontrolovatZnovu)),
           "přerušená kontrola se nehodnotí jako ticho");
}

void zvukBezMikrofonu(Kontroly& k) {
    const Cesta c(P::nezjisteno, P::povoleno);
    const auto m = c.otevri(PruvodceKrok::zvukOstatnich, true);
    // Called directly, past the footer, to show that the model itself refuses the check and not
    // merely that no button leads to it.
    m->spustKontrolu();
    k.over(c.opravneni->pocetKontrol == 0 && m->kontrola() == PruvodceKontrolaTicha::neprobehla,
           "bez mikrofonu se kontrola nespustí (dotaz by nikdo neohlásil)");
    k.over(hlavni(*m, akce(Druh::pokracovat)) && vedlejsi(*m, PruvodceAkce::pozadat(mikrofon)),
           "bez mikrofonu: Pokračovat a Povolit mikrofon");
    // The grant only changes what the footer offers: the main button turns from continuing to
    // checking, while the count of checks stays at 0 until the user presses it.
    m->proved(PruvodceAkce::pozadat(mikrofon));
    k.over(c.opravneni->dotazy == QList{mikrofon} && c.opravneni->pocetKontrol == 0,
           "povolení mikrofonu kontrolu samo nespustí");
    k.over(hlavni(*m, akce(Druh::zkontrolovatZnovu)), "s mikrofonem se nabídne Zkontrolovat");
}

void preskakovani(Kontroly& k) {
    const auto m = Cesta(P::zamitnuto, P::nezjisteno).otevri(PruvodceKrok::mikrofon, true);
    m->preskocit();
    k.over(m->stavKroku(PruvodceKrok::mikrofon) == PruvodceStavKroku::preskoceno,
           "přeskočený mikrofon je v seznamu jako přeskočený, ne hotový");
    // Jumps straight to the test step, so steps 3 to 6 are not walked through. The sound step is
    // still expected among the missing ones below.
    m->nastavNahled(PruvodceKrok::zkusebniNahravka, PruvodceKrok::zkusebniNahravka, {});
    m->preskocit();
    k.over(m->krok() == PruvodceKrok::hotovo &&
               m->stavKroku(PruvodceKrok::zkusebniNahravka) == PruvodceStavKroku::preskoceno,
           "přeskočená zkušební nahrávka není hotová");
    // The two steps whose permissions are lacking, in guide order. The test recording was skipped
    // as well but does not belong in this list.
    const QList<PruvodceKrok> chybi{PruvodceKrok::mikrofon, PruvodceKrok::zvukOstatnich};
    k.over(m->chybejici() == chybi, [&] {
        return QStringLiteral("Hotovo vyjmenuje chybějící mikrofon i zvuk Macu, je ") +
               hodnota(m->chybejici());
    });
}

// A mode stored elsewhere, read through a store that writes nothing.
void rezimyVHotovo(Kontroly& k) {
    struct Pripad {
        QString rezim;
        QString popis;
    };
    const Pripad pripady[] = {
        {QStringLiteral("automaticky"), PruvodceText::hotovoPopisAutomaticky()},
        {QStringLiteral("vypnuto"), PruvodceText::hotovoPopisVypnuto()},
    };
    for (const Pripad& p : pripady) {
        const QString& rezim = p.rezim;
        const auto zaklad = UlozistePruvodceKV::pamet();
        // Gives the other keys stored defaults, so the two cases differ in the mode alone.
        zaklad->uloz(VolbyPruvodce());
        // Only the mode's key is answered from the case; every other key falls through to
        // `zaklad`. With "vypnuto", reading the mode gives "vypnuto" whatever the base holds. Both
        // captures are copies, so the store does not depend on the loop's variables.
        const auto uloziste = std::make_shared<UlozistePruvodceKV>(
            [zaklad, rezim](const QString& klic) {
                return klic == PolozkyNastaveni::rezim.klic ? QVariant(rezim)
                                                            : zaklad->cteni()(klic);
            },
            [](const QString&, const QVariant&) {});
        const auto m =
            Cesta(P::nezjisteno, P::nezjisteno, uloziste).otevri(PruvodceKrok::pravidla, false);
        // The rules step shows the stored mode among its offers, selected.
        k.over(
            textRezimu(m->volby().rezim) == rezim && m->nabizeneRezimy().contains(m->volby().rezim),
            [&] {
                return QStringLiteral("režim ") + rezim +
                       QStringLiteral(" se v kroku 4 ukáže jako vybraný");
            });
        // Asked while the model is still open on the rules step: the description has to follow
        // from the stored mode, not from having reached the end.
        k.over(m->popisHotovo() == p.popis, [&] {
            return QStringLiteral("Hotovo u režimu ") + rezim +
                   QStringLiteral(" netvrdí, že se zeptá");
        });
    }
}

}  // namespace

void dalsiCesty(Kontroly& k) {
    obnoveni(k);
    zamitnutyMikrofon(k);
    zvukSPovolenim(k);
    zvukBezMikrofonu(k);
    preskakovani(k);
    rezimyVHotovo(k);
}

}  // namespace kvelo::PruvodceSamotest
