/*
 * Checks the decisions made at start-up by feeding them plain values and comparing the answers.
 * Most cases sit in tables: a row holds the inputs, the expected answer and the Czech sentence
 * that is reported when the two differ. The wizard window is judged on stores that live in memory,
 * and the model checks compare names and paths without opening a file. The groups share nothing
 * but the `Kontroly` collector, so no group depends on what another one did.
 */
#include "selftest/SamotestZapojeni.h"

#include "app/pruvodce/PruvodceModel.h"
#include "app/pruvodce/PruvodceOkno.h"
#include "core/Cesty.h"
#include "core/Samotest.h"
#include "models/ModelWhisper.h"
#include "processing/Zpracovani.h"
#include "wizard/PruvodceInstalace.h"
#include "wizard/PruvodceSouhlas.h"
#include "wizard/UlozistePruvodceKV.h"

#include <optional>

namespace kvelo {

namespace {

using PruvodceInstalace::Rozhodnuti;
using Krok = PruvodceSouhlasCloud::Krok;

// A value that was never stored. It must stay distinct from a stored false: on an existing
// installation a stored no switches naming off, while a missing answer lets the default be taken
// over.
constexpr std::optional<bool> zadny = std::nullopt;

// The first member says whether the answer was already stored. In the table of `instalace` it is
// true exactly in the rows where `ulozeno` holds a value.
Rozhodnuti zname(bool stavajici) {
    return {true, stavajici};
}

Rozhodnuti nove(bool stavajici) {
    return {false, stavajici};
}

// The first table sets one trace at a time, so a rule that forgot settings, recordings or
// transcripts would fail the row of that trace.
void instalace(Kontroly& k) {
    const struct {
        bool nastaveni, seance, prepisy, ocekavano;
        const char* zprava;
    } stopy[] = {
        {false, false, false, false, "prázdný Mac má být čistá instalace"},
        {true, false, false, true, "uložené nastavení = stávající instalace"},
        {false, true, false, true, "nahrávky = stávající instalace"},
        {false, false, true, true, "přepisy = stávající instalace"},
    };
    for (const auto& p : stopy) {
        k.over(PruvodceInstalace::jeStavajici(p.nastaveni, p.seance, p.prepisy) == p.ocekavano,
               p.zprava);
    }

    // A stored answer beats the traces both ways: the third row has all of them and still stays
    // clean, since using the app leaves traces by the second start. Without a stored answer the
    // traces decide, except in the last row, where the wizard has already run and the settings may
    // be its own work.
    const struct {
        std::optional<bool> ulozeno;
        bool bezel, nastaveni, seance, prepisy;
        Rozhodnuti ocekavano;
        const char* zprava;
    } rozhodnuti[] = {
        {zadny, false, true, true, true, nove(true), "první start u majitele: stávající"},
        {zadny, false, false, false, false, nove(false), "první start po čisté instalaci: čistá"},
        {false, true, true, true, true, zname(false),
         "čistá instalace nesmí při druhém startu zestárnout"},
        {true, false, false, false, false, zname(true), "stávající instalace zůstává stávající"},
        {zadny, true, true, false, false, nove(false),
         "průvodce už běžel bez klíče: stopy mohou být jeho, nepřevádět"},
    };
    for (const auto& p : rozhodnuti) {
        k.over(PruvodceInstalace::rozhodni(p.ulozeno, p.bezel, p.nastaveni, p.seance, p.prepisy) ==
                   p.ocekavano,
               p.zprava);
    }
}

// A stored no wins whatever the switch says. Without a stored consent a switch set by hand
// decides: on becomes consent, off stays off. With neither stored, the kind of installation
// decides. The last row shows that a start after the migration changes nothing more.
void souhlas(Kontroly& k) {
    const struct {
        std::optional<bool> souhlas, prepinac;
        bool stavajici;
        Krok ocekavano;
        const char* zprava;
    } pripady[] = {
        {zadny, zadny, false, Krok::vypnoutPojmenovani,
         "čistá instalace: bez souhlasu se nic neposílá"},
        {zadny, zadny, true, Krok::prevzitVychozi,
         "stávající instalace s výchozím (zapnutým) pojmenováním musí fungovat dál"},
        {zadny, true, true, Krok::prevzitSouhlas, "ručně zapnuto: migrace"},
        {zadny, true, false, Krok::prevzitSouhlas, "ručně zapnuto: migrace (i bez příznaku)"},
        {zadny, false, true, Krok::nic, "ručně vypnuto zůstává vypnuto"},
        {false, zadny, true, Krok::vypnoutPojmenovani, "výslovné ne platí i u stávající instalace"},
        {false, true, true, Krok::vypnoutPojmenovani, "ne + zapnutý přepínač: vypnout"},
        {true, true, true, Krok::nic, "po migraci se už nic nemění"},
    };
    for (const auto& p : pripady) {
        k.over(PruvodceSouhlasCloud::priStartu(p.souhlas, p.prepinac, p.stavajici) == p.ocekavano,
               p.zprava);
    }

    using PruvodceSouhlasCloud::smiPoslat;
    // Both conditions are needed, and a consent that was never given counts as a no even when the
    // switch is on.
    k.over(!smiPoslat(zadny, true) && !smiPoslat(false, true) && !smiPoslat(true, false) &&
               smiPoslat(true, true),
           "do cloudu jen se souhlasem a zapnutým přepínačem");

    // The default may be taken over only when three things hold together: an existing
    // installation, settings from before the wizard and no marker of an earlier start. The last
    // three rows each break one of them.
    const struct {
        bool stavajici, drivejsi, znacka, ocekavano;
        const char* zprava;
    } migrace[] = {
        {true, true, false, true,
         "majitel (nastavení z doby před průvodcem, první start nové verze): převzít"},
        {true, false, false, false, "data bez nastavení nesmí znamenat souhlas"},
        {true, true, true, false, "verze s průvodcem tu už startovala: nikdy nepřevádět"},
        {false, true, false, false, "čistá instalace: nikdy nepřevádět"},
    };
    for (const auto& p : migrace) {
        k.over(PruvodceSouhlasCloud::smiMigrovatVychozi(p.stavajici, p.drivejsi, p.znacka) ==
                   p.ocekavano,
               p.zprava);
    }
}

void oknoPruvodce(Kontroly& k) {
    // Start-up counts an existing installation's automatic openings as used.
    const auto stavajici = UlozistePruvodceKV::pamet();
    // Using up the count stops the automatic opening without marking the wizard as finished, so
    // the offer to finish the setup must remain.
    stavajici->nastavAutomatickychOtevreni(PruvodceOkno::maxAutomatickych);
    k.over(!PruvodceOkno::maSeOtevritSam(*stavajici),
           "stávající instalace: průvodce se nesmí otevřít sám");
    k.over(PruvodceOkno::nabidnoutDokonceni(*stavajici),
           "stávající instalace: nabídnout „Dokončit nastavení“");

    const auto cista = UlozistePruvodceKV::pamet();
    k.over(PruvodceOkno::maSeOtevritSam(*cista) && !PruvodceOkno::nabidnoutDokonceni(*cista),
           "čistá instalace: průvodce se otevře sám");
    // Finishing ends both the automatic opening and the offer; the count of openings is not
    // touched here.
    cista->oznacDokonceno(PruvodceOkno::verze);
    k.over(!PruvodceOkno::maSeOtevritSam(*cista) && !PruvodceOkno::nabidnoutDokonceni(*cista),
           "dokončený průvodce se nenabízí");
}

void modely(Kontroly& k) {
    const QString prepis = ModelWhisper::prepis().soubor;
    const QString vad = ModelWhisper::vad().soubor;
    // The names are spelled out here because files from an earlier cache are taken over by name; a
    // renamed catalogue entry would miss them.
    k.over(prepis == QStringLiteral("ggml-large-v3-turbo-q5_0.bin") &&
               vad == QStringLiteral("ggml-silero-v5.1.2.bin"),
           "názvy modelů se liší od dřívějších v ~/.cache/whisper (převzetí by nefungovalo)");
    // The leading slash makes the whole last part of the path match, not just the end of a longer
    // file name.
    k.over(Cesty::whisperModel().endsWith(u'/' + prepis) && Cesty::vadModel().endsWith(u'/' + vad),
           "Cesty.whisperModel a vadModel neukazují na soubory z katalogu");
    k.over(Zpracovani::krokCekaNaModel == QStringLiteral("Čeká na model pro přepis"),
           "text čekání na model");
}

}  // namespace

QStringList samotestZapojeni() {
    Kontroly k;
    instalace(k);
    souhlas(k);
    oknoPruvodce(k);
    modely(k);
    return k.selhani();
}

}  // namespace kvelo
