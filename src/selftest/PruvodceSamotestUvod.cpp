/*
 * Takes the freshly started model from the welcome step to a successful sound check and leaves it
 * standing on the third step, where `volbyAProjekty` picks it up. After each action the checks
 * compare the model's step, footer and mascot with what the permission substitute recorded:
 * questions asked, metering and the number of sound checks. The substitute's `kontrolaSlysi`
 * decides how a sound check ends, so it is set before the action that starts one. The order of the
 * blocks matters, as later counts include earlier checks.
 */
#include "selftest/PruvodceSamotestSekce.h"
#include "wizard/PruvodceText.h"

// The first walk through the welcome, microphone and others' sound steps:
// nothing is asked before the user presses the button, metering follows the
// microphone step, and the sound check runs when the permission is granted,
// when the user retries and when the user comes back from the settings.
namespace kvelo::PruvodceSamotest {

namespace {

using Druh = PruvodceAkce::Druh;
using Maskot = KveloZnacka::KveloMaskotStav;
using PruvodceOpravneni::mikrofon;
using PruvodceOpravneni::zvukSystemu;

// Presses the main button when there is one; its absence has failed a check
// already, and the walk goes on to report what follows from it.
void stiskniHlavni(PruvodceModel& m) {
    // Performs whatever action the footer offers at that moment, so a wrong button leads the walk
    // astray just as it would a user. The button is copied first, because the action may change
    // the footer.
    if (const auto t = m.paticka().hlavni) {
        m.proved(t->akce);
    }
}

}  // namespace

void prvniKroky(PrvniCesta& c, Kontroly& k) {
    PruvodceModel& m = *c.model;
    NahradniOpravneni& o = *c.opravneni;

    k.over(PruvodceModel::maSeUkazat(*c.uloziste), "nový uživatel má průvodce vidět");
    k.over(m.krok() == PruvodceKrok::vitej,
           [&] { return QStringLiteral("začíná se krokem Vítej, ne ") + hodnota(m.krok()); });
    k.over(!m.paticka().zpet, "Vítej nemá Zpět (Esc nic nedělá)");
    k.over(hlavni(m, akce(Druh::pokracovat)), "Vítej: hlavní tlačítko Pokračovat");
    k.over(
        m.maskot().druh == Maskot::Druh::vita && m.maskotJaPovoleno() && m.maskotOstatniPovoleno(),
        "Vítej: kočka vítá v barvách značky");
    // Going back is tried although the footer does not offer it: on the first step it must leave
    // the guide in place.
    m.zpet();
    k.over(m.krok() == PruvodceKrok::vitej, "Esc na Vítej nesmí nikam vést");

    m.proved(akce(Druh::pokracovat));
    k.over(m.krok() == PruvodceKrok::mikrofon, "po Pokračovat má být Mikrofon");
    k.over(o.dotazy.isEmpty(), "vstup do kroku nesmí sám vyvolat systémový dotaz");
    k.over(!o.meri, "bez povolení se mikrofon neměří");
    k.over(hlavni(m, PruvodceAkce::pozadat(mikrofon)), "Mikrofon před povolením: Povolit mikrofon");
    k.over(m.maskot().druh == Maskot::Druh::klid && !m.maskotJaPovoleno(),
           "před povolením kočka v klidu, kobaltové ucho šedé");
    stiskniHlavni(m);
    // Comparing the whole list catches a repeated question as well as one for another permission.
    k.over(o.dotazy == QList{mikrofon}, "Povolit mikrofon se zeptá právě jednou");
    k.over(m.mikrofon() == PruvodcePovoleni::povoleno && o.meri, "po povolení se měří mikrofon");
    k.over(hlavni(m, akce(Druh::pokracovat)), "po povolení Pokračovat");
    k.over(m.maskot().druh == Maskot::Druh::naslouchaJa && m.maskotJaPovoleno() &&
               !m.maskotOstatniPovoleno(),
           "po povolení kobaltové ucho svítí, nefritové ne");

    m.proved(akce(Druh::pokracovat));
    k.over(!o.meri, "odchod z kroku Mikrofon měření zastaví");
    k.over(m.krok() == PruvodceKrok::zvukOstatnich, "třetí krok Zvuk ostatních");
    k.over(o.pocetKontrol == 0, "bez povolení se kontrola ticha nespouští");
    // Set before the button is pressed, because granting the system sound starts the first check
    // straight away and its result is read right after.
    o.kontrolaSlysi = false;
    stiskniHlavni(m);
    // The emptiness test comes first because `last` must not be called on an empty list. The same
    // guard protects the announcements below.
    k.over(!o.dotazy.isEmpty() && o.dotazy.last() == zvukSystemu,
           "Povolit zvuk Macu se zeptá na zvuk systému");
    k.over(m.kontrola() == PruvodceKontrolaTicha::ticho,
           [&] { return QStringLiteral("tón neprošel → ticho, je ") + hodnota(m.kontrola()); });
    k.over(!c.ohlasy.isEmpty() && c.ohlasy.last() == PruvodceText::a11yKontrolaTicho(),
           "VoiceOver se dozví, že stopa Ostatní tón neslyšela");
    k.over(m.paticka().preskocit && hlavni(m, PruvodceAkce::otevritNastaveni(zvukSystemu)) &&
               !m.paticka().vedlejsi,
           "ticho: Otevřít Nastavení a Přeskočit (Zkusit znovu je odkaz v obsahu)");
    m.proved(akce(Druh::zkontrolovatZnovu));
    // Two checks in all: one started by the grant, one by this retry. Entering the step added
    // none.
    k.over(o.pocetKontrol == 2 && m.kontrola() == PruvodceKontrolaTicha::ticho,
           "Zkusit znovu spustí kontrolu ticha znovu");
    // The trip to the settings has to come before `obnovPovoleni`: the repeated check depends on
    // the user having been sent there. The substitute is switched to hearing the tone in between,
    // so `zvukDorazil` can only come from a new check.
    m.proved(PruvodceAkce::otevritNastaveni(zvukSystemu));
    k.over(o.otevrenaNastaveni == QList{zvukSystemu}, "otevře se přesně Nastavení zvuku systému");
    o.kontrolaSlysi = true;
    m.obnovPovoleni();
    k.over(m.kontrola() == PruvodceKontrolaTicha::zvukDorazil, [&] {
        return QStringLiteral("po návratu z Nastavení se kontrola zopakuje, je ") +
               hodnota(m.kontrola());
    });
    k.over(!c.ohlasy.isEmpty() && c.ohlasy.last() == PruvodceText::stavZvukDorazil(),
           "VoiceOver se dozví, že zvuk dorazil");
    k.over(m.maskot().druh == Maskot::Druh::naslouchaOstatni && m.maskotOstatniPovoleno(),
           "zvuk dorazil → nefritové ucho svítí");
}

}  // namespace kvelo::PruvodceSamotest
