// Every table of user texts, read as the user reads it on Linux: no "Mac"
// for the computer, no macOS key glyphs, no Finder and no setting that only
// macOS has.

#include "app/OvladacUpozorneni.h"
#include "app/knihovna/KNAkce.h"
#include "app/knihovna/KNAkceDetailu.h"
#include "app/modely/TextyStahovani.h"
#include "app/popover/LiTextyZpracovani.h"
#include "core/ChyboveHlasky.h"
#include "core/VychoziSlozka.h"
#include "models/ChybaModelu.h"
#include "naming/Pojmenovani.h"
#include "permissions/HlaskyPovoleni.h"
#include "permissions/KontrolaPovoleni.h"
#include "permissions/VyzvaPovoleni.h"
#include "processing/Zpracovani.h"
#include "recorder/NahravacChyba.h"
#include "recorder/Pripravenost.h"
#include "store/KontrolaAITexty.h"
#include "store/OdlozeneSoubory.h"
#include "store/SkladChyba.h"
#include "store/Uctenka.h"
#include "ui/LiTexty.h"
#include "ui/VetaProUcastniky.h"
#include "ui/library/KNTexty.h"
#include "ui/maskot/KveloMaskot.h"
#include "ui/popover/LiPaticka.h"
#include "ui/popover/LiRadekPrepisu.h"
#include "ui/popover/LiSekcePosledni.h"

#include "TextyLinuxu.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kvelo {
namespace {

using Texty = std::vector<std::pair<const char*, QString>>;

// Checks a table of labelled texts: a row fails when its text is empty or when test::nelinuxove
// finds something in it that doesn't belong on Linux. The larger tests each gather their rows from
// constants, from functions called with sample arguments and from loops over states and error
// kinds, then pass them here in one go. The expectations don't stop the run, so one bad row leaves
// the rest checked, and the label in the trace tells which row it was. Two smaller tests compare
// exact wording instead and don't use the table.
void zkontroluj(const Texty& texty) {
    for (const auto& [nazev, text] : texty) {
        SCOPED_TRACE(nazev);
        EXPECT_FALSE(text.isEmpty());
        const std::optional<QString> spatne = test::nelinuxove(text);
        EXPECT_FALSE(spatne) << spatne.value_or(QString()).toStdString();
    }
}

// The empty library's sentence speaks of Kvelo as of the neuter it is.
TEST(TextyProLinux, PrazdnaKnihovnaMluviOKveluVeStrednimRodu) {
    // Looks for the sentences within the text, so what surrounds them may change. The neuter is in
    // "samo".
    EXPECT_TRUE(KNTexty::prazdnaPopis.contains(
        QStringLiteral("Kvelo samo nabídne nahrávání. Zvukový soubor stačí přetáhnout do okna.")))
        << KNTexty::prazdnaPopis.toStdString();
}

// A recording in processing is named by where it came from; the guide's test
// recording says it is one, also while it waits for the model.
TEST(TextyProLinux, RadekZpracovaniJmenujeZkusebniNahravku) {
    // The same session is asked twice and only zkusebni changes in between, so the different title
    // comes from that flag and not from the state or the step. The expected title has a
    // non-breaking space after "z"; an ordinary one would not match.
    Seance s;
    s.stav = StavSeance::ceka;
    s.krok = Zpracovani::krokCekaNaModel;
    EXPECT_EQ(LiTextyZpracovani::titulek(s), QStringLiteral("Nahrávka"));
    s.zkusebni = true;
    EXPECT_EQ(LiTextyZpracovani::titulek(s), QStringLiteral("Zkušební schůzka z\u00A0průvodce"));
}

TEST(TextyProLinux, Popover) {
    Texty t{
        {"copy", LiRadekPrepisu::popisKopirovani},
        {"row hint", LiRadekPrepisu::napoveda},
        {"menu open", LiRadekPrepisu::menuOtevrit},
        {"menu reveal", LiRadekPrepisu::menuZobrazit},
        {"no transcripts", LiSekcePosledni::prazdna},
        {"notify participants", VetaProUcastniky::nazevTlacitka},
        {"sentence copied", VetaProUcastniky::poZkopirovani},
        {"processing", LiTextyZpracovani::zpracovavaSe},
        {"attention", LiTextyZpracovani::potrebujePozornost},
        {"waiting", LiTextyZpracovani::cekaNaPrepis},
        {"after recording", LiTextyZpracovani::pockaNaKonec},
    };
    // Goes through all four combinations of the two flags, with an update on offer in each. An
    // item that appears in several of them is simply checked again.
    for (const bool dokoncit : {false, true}) {
        for (const bool nahrava : {false, true}) {
            LiPaticka::Vstup v;
            v.dokoncitNastaveni = dokoncit;
            v.aktualizace = true;
            v.nahrava = nahrava;
            for (const LiPaticka::Polozka& p : LiPaticka::polozky(v)) {
                t.emplace_back("footer item", p.titulek);
                // An item may have no shortcut, and an empty text would fail in zkontroluj, so
                // only real shortcuts become rows.
                if (!p.zkratka.isEmpty()) {
                    t.emplace_back("footer shortcut", p.zkratka);
                }
            }
        }
    }
    // Five steps with the flag off and on give ten rows.
    for (int krok = 1; krok <= 5; ++krok) {
        t.emplace_back("mascot", KveloMaskot::veta(krok, false));
        t.emplace_back("mascot", KveloMaskot::veta(krok, true));
    }
    // Only the kind of phase is set, the rest of the summary keeps its defaults; six phases with a
    // title and a text each give twelve rows.
    for (const auto druh :
         {SouhrnModelu::Faze::Druh::zjistuje, SouhrnModelu::Faze::Druh::chybi,
          SouhrnModelu::Faze::Druh::stahuje, SouhrnModelu::Faze::Druh::overuje,
          SouhrnModelu::Faze::Druh::pozastaveno, SouhrnModelu::Faze::Druh::pripraven}) {
        SouhrnModelu s;
        s.faze.druh = druh;
        t.emplace_back("download title", TextyStahovani::titulek(s));
        t.emplace_back("download text", TextyStahovani::popis(s));
    }
    zkontroluj(t);
}

TEST(TextyProLinux, LibraryWindow) {
    // Sentences built by a function are called with sample values, such as a folder under /home,
    // so that the finished sentence is checked and not just its pattern.
    zkontroluj({
        {"projects", KNTexty::projektyPrazdne},
        {"empty title", KNTexty::prazdnaNadpis},
        {"empty text", KNTexty::prazdnaPopis},
        {"reveal", KNTexty::zobrazitVeSpravci},
        {"source", KNTexty::zdrojPocitac},
        {"record", KNTexty::napovedaNahrat},
        {"stop", KNTexty::napovedaZastavit},
        {"undo", KNTexty::napovedaVratit},
        {"copy", KNTexty::napovedaKopirovat},
        {"save", KNTexty::napovedaUlozit},
        {"previous", KNTexty::napovedaPredchozi},
        {"next", KNTexty::napovedaDalsi},
        {"share", KNTexty::napovedaSdilet},
        {"not recognised, claude", KNAkce::nerozpoznano(false, UrovenPojmenovani::claude)},
        {"not recognised, server", KNAkce::nerozpoznano(false, UrovenPojmenovani::server)},
        {"confidential", KontrolaAITexty::popis},
        {"confidential truth", KontrolaAITexty::pravda},
        {"journal footer", KontrolaAITexty::denikPaticka},
        {"journal reveal", KontrolaAITexty::denikVeSpravci},
        {"storage footer", VychoziSlozka::patickaUloziste(QStringLiteral("/home/eva/Kvelo"))},
    });
}

TEST(TextyProLinux, Failures) {
    // The naming row takes the reason straight out of its optional, so the arguments must describe
    // a case that has one.
    Texty t{
        {"placeholder", Sklad::zastupnyText},
        {"system sound", zpravaPovoleniSystemu()},
        {"silence", OvladacUpozorneni::zpravaTicho},
        {"no microphone", HlaskyPovoleni::mikrofonNepovolen()},
        {"no computer sound", HlaskyPovoleni::zvukNepovolen()},
        {"folder", HlaskyPovoleni::slozkaNepristupna(QStringLiteral("Dokumenty"))},
        {"notifications", HlaskyPovoleni::oznameniVypnuta(false)},
        {"naming", *Pojmenovani::duvodNedostupnosti(UrovenPojmenovani::claude, false)},
        {"processing", ChyboveHlasky::prepis(std::nullopt, std::nullopt).veta},
    };
    for (const auto druh :
         {SkladChyba::Druh::nenalezeno, SkladChyba::Druh::zapis, SkladChyba::Druh::konflikt,
          SkladChyba::Druh::odlozeny, SkladChyba::Druh::pristup}) {
        // Each kind is read in both its forms, popis and bezNazvu, which makes ten rows from five
        // kinds.
        const SkladChyba e(druh, QStringLiteral("Porada"));
        t.emplace_back("store", e.popis());
        t.emplace_back("store, no name", e.bezNazvu());
    }
    using N = NahravacChyba;
    for (const N& e : {N::mikrofon(QStringLiteral("d")), N::soubor(QStringLiteral("d")),
                       N::zadnyMikrofon(), N::zadnyVystup()}) {
        t.emplace_back("recorder", e.popis());
    }
    // These kinds share the factory sKodem, which takes the kind and a code; -1 is just a sample.
    for (const auto druh : {N::Druh::tap, N::Druh::zalozeniTapu, N::Druh::agregat,
                            N::Druh::formatTapu, N::Druh::ioProc, N::Druh::startSystemu}) {
        t.emplace_back("recorder", N::sKodem(druh, -1).popis());
    }
    // Nine errors, each with a title and a hint, so eighteen rows; the arguments only fill in the
    // sentences.
    for (const ChybaModelu& c :
         {ChybaModelu::bezPripojeni(), ChybaModelu::spojeniPreruseno(), ChybaModelu::casovyLimit(),
          ChybaModelu::poskozeny(), ChybaModelu::server(500),
          ChybaModelu::maloMista(2'000'000'000, 1'000'000), ChybaModelu::zapis(QStringLiteral("x")),
          ChybaModelu::neznama(QStringLiteral("x")),
          ChybaModelu::necekanaOdpoved(QStringLiteral("x"))}) {
        t.emplace_back("model title", c.titulek());
        t.emplace_back("model hint", c.napoveda());
    }
    // The starting point that every round copies, so a field switched off in one round is back in
    // the next.
    const Pripravenost::Vstup dobre;
    for (auto spatne : {&Pripravenost::Vstup::zapis, &Pripravenost::Vstup::maMikrofon,
                        &Pripravenost::Vstup::maModel, &Pripravenost::Vstup::maWhisper}) {
        Pripravenost::Vstup v = dobre;
        // Goes through a pointer to member, so each round turns off exactly one of the four fields
        // and the problem returned belongs to that field.
        v.*spatne = false;
        const auto problem = Pripravenost::vyhodnot(v, std::nullopt);
        // Guards the dereference below. A failed ASSERT leaves the whole test, so the rows
        // gathered so far are then not checked.
        ASSERT_TRUE(problem);
        t.emplace_back("readiness", problem->veta);
    }
    for (const QString& problem :
         Uctenka::problemyPro(600, true, true, 0.5, 0.0, 0, true, 0, 0, false, {})) {
        t.emplace_back("receipt", problem);
    }
    // Differs from the call above in its fifth and seventh arguments, 0.5 for 0.0 and false for
    // true. On an empty list value(0) gives an empty string, which zkontroluj rejects, so a
    // missing problem fails here, while the loop above would just add no rows.
    t.emplace_back(
        "receipt, no speech",
        Uctenka::problemyPro(600, true, true, 0.5, 0.5, 0, false, 0, 0, false, {}).value(0));
    using P = PruvodcePovoleni;
    // Two cases with something still awaited: both permissions, then the sound alone after the
    // microphone was granted. The sentence is dereferenced directly, so a pair with nothing
    // awaited doesn't belong here.
    for (const auto& [mikrofon, zvuk] : {std::pair{P::ceka, P::ceka}, {P::povoleno, P::ceka}}) {
        KontrolaPovoleni::Stav s;
        s.mikrofon = mikrofon;
        s.zvuk = zvuk;
        t.emplace_back("waiting for access", *OvladacUpozorneni::vetaCekaNaPovoleni(s));
    }
    for (const bool poMigraci : {false, true}) {
        // Both permissions are read as denied from their text form, and the prompt is taken with
        // poMigraci off and on, in its full and its short wording.
        const auto v = KontrolaPovoleni::vyhodnot(
            KontrolaPovoleni::zTextu(QStringLiteral("mikrofon=zamitnuto,zvuk=zamitnuto")), true,
            true, poMigraci);
        ASSERT_TRUE(v);
        t.emplace_back("prompt", v->text);
        t.emplace_back("prompt, short", v->kratce);
    }
    zkontroluj(t);
}

}  // namespace
}  // namespace kvelo
