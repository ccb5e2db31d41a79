/*
 * Feeds a real PruvodceModel events by hand and reads back its phase, findings, footer buttons and
 * announcements. The local Pruvodce owns one set of substitute services and one model over them,
 * so a scenario that needs a fresh state builds another. User actions enter through proved,
 * recorder events through nahravka().posli, and sound levels are sent between the start and the
 * stop. Announcements gather in the caller's ohlasy list, which scenarios share and therefore
 * clear just before the event under test. The attempt counter is tested directly, without a model.
 */
#include "app/pruvodce/PruvodceModel.h"
#include "nahrady/PruvodceNahradniSluzby.h"
#include "nahrady/PruvodceUkazka.h"
#include "selftest/PruvodceSamotestSekce.h"
#include "selftest/SamotestVlnyD3.h"
#include "wizard/PruvodceText.h"
#include "wizard/ZkusebniPokus.h"

#include <memory>

// The guide's test recording and its browser step driven through its real
// model over services that do nothing by themselves: findings after a test,
// their remedies, a fresh start after a permission step, the attempt
// counter, waiting for the system's permission question, and a refused tab
// reading that is not asked again.
namespace kvelo::VlnaD3 {

namespace {

using Akce = PruvodceAkce::Druh;
using Nalez = ZkusebniSchuzka::Nalez;
using Faze = PruvodceFazeNahravky::Druh;

// The guide on its test step over the program's substitutes, which report
// only what the wave sends them: the computer's sound allowed, the
// microphone as the case needs, the transcription model ready.
struct Pruvodce {
    // Declared before the model because members are built in this order and destroyed in reverse:
    // the model is constructed from these services and is gone before they are.
    NahradniPruvodce sluzby;
    std::unique_ptr<PruvodceModel> model;

    explicit Pruvodce(PruvodcePovoleni mikrofon)
        : sluzby(nahradniSluzby(mikrofon, PruvodcePovoleni::povoleno)),
          model(std::make_unique<PruvodceModel>(sluzby.sluzby, PruvodceKrok::zkusebniNahravka)) {
        // The model is created directly on the test step and started here, so a scenario can send
        // its first action at once without walking the earlier steps.
        model->zacni();
    }

    // The const of this struct does not reach the objects behind the pointers, which lets a const
    // guide still send events and prepare answers.
    NahradniZkusebniNahravka& nahravka() const { return *sluzby.nahravka; }
    NahradniNastaveniPruvodce& nastaveni() const { return *sluzby.nastaveni; }

    void proved(Akce akce) const { model->proved(PruvodceAkce::prosta(akce)); }

    void uroven(double cas, double ja, double ostatni) const {
        nahravka().posli({UdalostZkusebniNahravky::Uroven{cas, ja, ostatni}});
    }

    // Others heard only while the sample plays, the user only after it.
    void nahraj(double ostatni, double ja) const {
        const PruvodceUkazkaSchuzky u = PruvodceUkazka::ukazka();
        proved(Akce::nahrat);
        // The 65 readings, a quarter of a second apart, cover 0 to 16 s. The user's level rises
        // once more than half a second has passed since the sample's end: with an end at 10 s, the
        // reading at 10.5 s still gives 0.02 and the one at 10.75 s gives ja. The gap keeps both
        // voices from being loud in the same reading. The sample has to end before 15.5 s, or the
        // user would not be heard at all.
        for (int i = 0; i <= 64; ++i) {
            const double t = i * 0.25;
            uroven(t, u.konec() + 0.5 < t ? ja : 0.02,
                   u.zacatek <= t && t <= u.konec() ? ostatni : 0);
        }
        proved(Akce::zastavitAPrepsat);
    }

    // A whole test: recording, stop, and the finished transcript.
    void zkouska(double ostatni, double ja, QStringList& ohlasy) const {
        nahraj(ostatni, ja);
        // Emptied between the stop and the result, so that the list afterwards holds what the
        // finished transcript made the model announce, without the start and the stop.
        ohlasy.clear();
        nahravka().posli({UdalostZkusebniNahravky::Hotovo{PruvodceUkazka::vysledek()}});
    }

    std::optional<Akce> akce(bool hlavni) const {
        // The local copy keeps the footer alive while t refers into it. A missing button gives
        // nullopt, which compares unequal to any action, so the check fails instead of reading an
        // absent button.
        const PruvodcePaticka p = model->paticka();
        const auto& t = hlavni ? p.hlavni : p.vedlejsi;
        return t ? std::optional(t->akce.druh) : std::nullopt;
    }
};

QString popis(const std::optional<PruvodceTlacitko>& t) {
    return t ? QStringLiteral("Optional(PruvodceTlacitko(titulek: \"%1\", akce: %2))")
                   .arg(t->titulek)
                   .arg(static_cast<int>(t->akce.druh))
             : QStringLiteral("nil");
}

QString popis(Faze faze) {
    // The names stand in the numeric order of the phases, because the phase's number is the index;
    // a phase inserted in the middle has to be inserted here too. A number past the end gives an
    // empty text.
    static const QStringList nazvy{QStringLiteral("pripraveno"), QStringLiteral("nahrava"),
                                   QStringLiteral("prepisuje"), QStringLiteral("hotovo"),
                                   QStringLiteral("chyba")};
    return nazvy.value(static_cast<int>(faze));
}

bool obsahuje(const QStringList& ohlasy, const QStringList& casti) {
    // One announcement must hold all the parts: a heading in one and the finding in another do not
    // count. With no announcements the answer is false.
    return std::any_of(ohlasy.cbegin(), ohlasy.cend(), [&](const QString& o) {
        return std::all_of(casti.cbegin(), casti.cend(),
                           [&o](const QString& c) { return o.contains(c); });
    });
}

void nalezy(Kontroly& k, QStringList& ohlasy) {
    namespace T = PruvodceText;
    const Pruvodce w1(PruvodcePovoleni::povoleno);
    PruvodceModel& m = *w1.model;
    // The others stay at 0 through the whole sample and the user reaches 0.7 after it, so exactly
    // one finding is expected.
    w1.zkouska(0, 0.7, ohlasy);
    k.over(m.faze().druh == Faze::hotovo && m.nalezy() == QList<Nalez>{Nalez::ostatniMlci}, [&] {
        return QStringLiteral("zkouška bez zvuku ostatních skončí nálezem: ") +
               PruvodceSamotest::hodnota(m.nalezy());
    });
    const PruvodcePaticka p = m.paticka();
    k.over(p.vedlejsi && p.vedlejsi->akce.druh == Akce::nahrat &&
               p.vedlejsi->titulek == T::zkusitZnovu() && p.hlavni &&
               p.hlavni->akce.druh == Akce::pokracovat,
           [&] {
               return QStringLiteral(
                          "hotová zkouška s nálezem nabízí Zkusit znovu vedle "
                          "Pokračovat: ") +
                      popis(p.vedlejsi);
           });
    k.over(obsahuje(ohlasy, {T::hotovoNadpisPrepis(), T::nalezOstatniMlci()}), [&] {
        return QStringLiteral("VoiceOver po zkoušce slyší i nález: ") +
               SamotestHodnota::seznam(ohlasy);
    });
    // With the microphone allowed, this finding has a remedy and the other two asked about have
    // none. The mikrofon section shows that jaMlci gains one when the permission is denied.
    const auto oprava = m.opravaNalezu(Nalez::ostatniMlci);
    k.over(oprava && !oprava->titulek.isEmpty() && oprava->krok == PruvodceKrok::zvukOstatnich &&
               !m.opravaNalezu(Nalez::prosakovani) && !m.opravaNalezu(Nalez::jaMlci),
           "nález bez zvuku ostatních vede na krok Zvuk ostatních");
    // Passing through the step with the sound permission must discard the phase, the findings and
    // the result, because they were measured before the permission could change. The trip to the
    // projects step below is the counterpart and keeps the finished test.
    m.prejdi(PruvodceKrok::zvukOstatnich);
    m.prejdi(PruvodceKrok::zkusebniNahravka);
    k.over(m.faze().druh == Faze::pripraveno && m.nalezy().isEmpty() && !m.vysledek() &&
               w1.akce(true) == Akce::nahrat,
           [&] {
               return QStringLiteral("po návratu z kroku s povolením začíná zkouška načisto: ") +
                      popis(m.faze().druh);
           });

    // The same model runs a second test, so this also shows that the first one's finding does not
    // stick.
    w1.zkouska(0.6, 0.7, ohlasy);
    k.over(m.nalezy().isEmpty() && m.vetaVPoradku() == T::nalezVPoradku() &&
               w1.akce(false) == Akce::otevritPrepis,
           "zkouška bez nálezu chválí obě stopy a nabízí Otevřít přepis");
    k.over(obsahuje(ohlasy, {T::nalezVPoradku()}), "VoiceOver slyší, že jsou obě stopy v pořádku");
    m.prejdi(PruvodceKrok::projekty);
    m.prejdi(PruvodceKrok::zkusebniNahravka);
    k.over(m.faze().druh == Faze::hotovo && m.vysledek().has_value(),
           "zkouška bez nálezu po návratu zůstává hotová");
}

void mikrofon(Kontroly& k) {
    namespace T = PruvodceText;
    {
        const Pruvodce w2(PruvodcePovoleni::zamitnuto);
        // No transcript is sent here: the findings come from the levels and can be read as soon as
        // the recording is stopped.
        w2.nahraj(0.6, 0);
        const PruvodceModel& m = *w2.model;
        const auto oprava = m.opravaNalezu(Nalez::jaMlci);
        k.over(m.nalezy() == QList<Nalez>{Nalez::jaMlci} &&
                   m.textNalezu(Nalez::jaMlci) == T::nalezJaMlciBezPovoleni() && oprava &&
                   !oprava->titulek.isEmpty() && oprava->krok == PruvodceKrok::mikrofon,
               "mlčící mikrofon bez povolení: rada vede na povolení mikrofonu, ne na výběr "
               "zařízení");
    }
    {
        const Pruvodce w3(PruvodcePovoleni::povoleno);
        // Nothing is recorded, since the wording of the advice depends on the permission and not
        // on measured levels. The path inside it is joined by non-breaking spaces, which a search
        // with plain ones would miss.
        const QString text = w3.model->textNalezu(Nalez::jaMlci);
        k.over(text == T::nalezJaMlci() &&
                   text.contains(QStringLiteral("Nastavení systému\u00A0›\u00A0Zvuk")),
               "mlčící mikrofon s povolením: zkontrolovat vybraný mikrofon");
    }
    const Pruvodce w4(PruvodcePovoleni::povoleno);
    // Removed before the start, so there is no sample the others could have been heard in. The 33
    // readings from 0 to 8 s then give no finding despite the silent second track, and the praise
    // covers the user's voice alone.
    w4.nahravka().ukazkaSchuzky.reset();
    w4.proved(Akce::nahrat);
    for (int i = 0; i <= 32; ++i) {
        w4.uroven(i * 0.25, 0.7, 0);
    }
    w4.proved(Akce::zastavitAPrepsat);
    const auto veta = w4.model->vetaVPoradku();
    k.over(w4.model->nalezy().isEmpty() && veta == T::nalezVPoradkuJenJa(), [&] {
        return QStringLiteral("bez ukázky zkouška chválí jen hlas uživatele: ") +
               veta.value_or(QStringLiteral("nil"));
    });
}

void overeniAPokusy(Kontroly& k) {
    using ZkusebniSchuzka::Overeno;
    using ZkusebniSchuzka::overeno;
    const PruvodceUkazkaSchuzky u = PruvodceUkazka::ukazka();
    // The first two readings carry the same levels and differ in time, 3 s against 0.5 s, yet the
    // second flag turns false: the others' level counts by when it was heard, not just by how loud
    // it was.
    k.over(overeno({{3, 0.5, 0.6}}, u) == Overeno{true, true} &&
               overeno({{0.5, 0.5, 0.6}}, u) == Overeno{true, false} &&
               overeno({}, u) == Overeno{false, false},
           "co zkouška ověřila");

    ZkusebniPokus pokus;
    k.over(!pokus.ceka(), "bez pokusu se nečeká");
    const int p = pokus.novy();
    // Read before dokonci, which ends the waiting and would make the answer false either way.
    const bool cekal = pokus.ceka();
    const bool dokoncen = pokus.dokonci(p);
    k.over(cekal && dokoncen && !pokus.ceka(), "odpověď na povolení platný pokus dokončí");
    const int vzdany = pokus.novy();
    // Cancelling makes the number already handed out worthless, so a permission granted late
    // cannot start a recording the guide has left.
    pokus.zrus();
    k.over(!pokus.dokonci(vzdany), "pokus, který průvodce vzdal, se po pozdní odpovědi nerozběhne");
    const int a = pokus.novy();
    const int b = pokus.novy();
    // Finishing the older attempt must fail and also leave the newer one pending; otherwise a late
    // answer to a would use up the attempt that is still awaited.
    const bool starsi = pokus.dokonci(a);
    const bool stale = pokus.ceka();
    k.over(!starsi && stale && pokus.dokonci(b), "starší pokus neplatí, novější ano");

    using Krok = ZkusebniPokus::Krok;
    // The second argument tells whether the system's question is still open. While it is, even 30
    // s is waiting and not a failure; without it 3 s is still tolerated and 4.5 s is a failed
    // start, so the limit lies between those two.
    k.over(ZkusebniPokus::predStartem(0.5, true) == Krok::cekat &&
               ZkusebniPokus::predStartem(30, true) == Krok::cekaNaPovoleni &&
               ZkusebniPokus::predStartem(3, false) == Krok::cekat &&
               ZkusebniPokus::predStartem(4.5, false) == Krok::nespustiloSe,
           "dokud start čeká na dotaz macOS, průvodce nehlásí chybu");
    // Five seconds past the guide's own maximum is still under the ceiling, so the guide gets to
    // stop first, while the ceiling's exact value already counts as exceeded.
    k.over(!ZkusebniPokus::prekrocenStrop(PruvodceModel::maxDelkaZkusebni + 5) &&
               ZkusebniPokus::prekrocenStrop(ZkusebniPokus::stropSeance),
           "strop zkušební nahrávky je nad limitem průvodce a konečný");
}

void cekaniNaPovoleni(Kontroly& k, QStringList& ohlasy) {
    {
        const Pruvodce w5(PruvodcePovoleni::povoleno);
        const PruvodceModel& m = *w5.model;
        w5.proved(Akce::nahrat);
        // Cleared after the start, because the comparison below expects a list of exactly one
        // announcement.
        ohlasy.clear();
        w5.nahravka().posli({UdalostZkusebniNahravky::CekaNaPovoleni{}});
        const PruvodcePaticka p = m.paticka();
        // The phase is already nahrava while the system asks, so the waiting flag is what tells
        // this state from a running recording. The main button stays in place but disabled.
        k.over(m.faze().druh == Faze::nahrava && m.startCekaNaPovoleni() && p.hlavni &&
                   !p.hlavni->povoleno && p.preskocit,
               "čekání na povolení: nic k zastavení, jde přeskočit");
        k.over(ohlasy == QStringList{PruvodceText::zkusebniCekaNaPovoleni()}, [&] {
            return QStringLiteral("čekání na povolení se ohlásí jednou: ") +
                   SamotestHodnota::seznam(ohlasy);
        });
        w5.nahravka().posli({UdalostZkusebniNahravky::CekaNaPovoleni{}});
        k.over(ohlasy.size() == 1, "opakovaná událost se neohlašuje znovu");
        // A first level reading is enough to end the waiting; no separate event reports the
        // permission.
        w5.uroven(0.1, 0.1, 0);
        const PruvodcePaticka po = m.paticka();
        k.over(!m.startCekaNaPovoleni() && po.hlavni &&
                   po.hlavni->akce.druh == Akce::zastavitAPrepsat && po.hlavni->povoleno,
               "po povolení nahrávání běží");
    }
    const Pruvodce w6(PruvodcePovoleni::povoleno);
    w6.proved(Akce::nahrat);
    w6.nahravka().posli({UdalostZkusebniNahravky::CekaNaPovoleni{}});
    // Leaving the step must cancel the pending start as well as reset the phase, or a recording
    // could begin behind another step once permission came.
    w6.model->prejdi(PruvodceKrok::projekty);
    k.over(w6.nahravka().zruseno && !w6.model->startCekaNaPovoleni() &&
               w6.model->faze().druh == Faze::pripraveno,
           "Zpět během čekání na povolení start zruší");
}

QString popis(const QList<PruvodceProhlizec>& prohlizece) {
    static const QStringList stavy{QStringLiteral("nezjisteno"), QStringLiteral("povoleno"),
                                   QStringLiteral("zamitnuto"), QStringLiteral("nebezi")};
    QStringList texty;
    for (const PruvodceProhlizec& p : prohlizece) {
        texty.append(p.id + QStringLiteral(": ") + stavy.value(static_cast<int>(p.stav)));
    }
    return SamotestHodnota::seznam(texty);
}

}  // namespace

void cteniKaret(Kontroly& k) {
    const Pruvodce w7(PruvodcePovoleni::povoleno);
    PruvodceModel& m = *w7.model;
    m.prejdi(PruvodceKrok::hotovo);
    // The refusal is prepared before the request, since the checks read the outcome right after
    // the call.
    w7.nastaveni().odpovedKaret.insert(QStringLiteral("chromium"),
                                       PruvodceProhlizec::Stav::zamitnuto);
    m.povolCteniKaret();
    k.over(w7.nastaveni().dotazuNaKarty == 1 && m.cteniKaretZamitnuto() && m.cteniKaretZbyva(),
           [&] { return QStringLiteral("odmítnutý dotaz u Chromu: ") + popis(m.prohlizece()); });
    // The remembered refusal sends the second call down another path: the question count stays at
    // 1 and the settings are opened instead.
    m.povolCteniKaret();
    k.over(w7.nastaveni().dotazuNaKarty == 1 && w7.nastaveni().otevrenaNastaveniAutomatizace == 1,
           "po zamítnutí se macOS podruhé neptá, otevře se Automatizace");
    // Reading a browser's tabs asks nobody on this system, and the real
    // reader never answers with a refusal: the description has no question
    // to announce beyond reading addresses only, and a refusal has no
    // settings pane that its sentence could name.
    k.over(PruvodceText::hotovoKartyPopis().contains(QStringLiteral("jen adresy")),
           "popis čtení karet předem vysvětlí dotaz macOS");
}

void zkusebniNahravka(Kontroly& k, QStringList& ohlasy) {
    // Each section builds its own guides, so their order does not matter; ohlasy goes to the two
    // that read announcements.
    nalezy(k, ohlasy);
    mikrofon(k);
    overeniAPokusy(k);
    cekaniNaPovoleni(k, ohlasy);
}

}  // namespace kvelo::VlnaD3
