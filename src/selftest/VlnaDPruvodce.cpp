/*
 * Checks the parts of the setup guide that need no user: reading browser tabs, cleaning project
 * names, judging the test meeting's sound levels, and the guide's texts. Levels come from prubeh,
 * which builds an artificial series around a sample playing from 1.5 to 8.5 s; the evaluation gets
 * the same sample, so the two agree on time. startAProjekty and zkusebniSchuzka run the groups in
 * order, and the second also runs the model checks. The bundled clips can be checked separately
 * through samotestUkazekSchuzky, which returns its failures as a list.
 */
#include "app/OknaAplikace.h"
#include "app/pruvodce/PruvodceModel.h"
#include "app/pruvodce/UkazkaSchuzky.h"
#include "core/Cesty.h"
#include "core/Samotest.h"
#include "detection/CteniKaret.h"
#include "detection/DetekceKatalog.h"
#include "detection/Prohlizece.h"
#include "permissions/KontrolaPovoleni.h"
#include "selftest/SamotestVlnyD.h"
#include "selftest/VlnaDSekce.h"
#include "wizard/PruvodceKrok.h"
#include "wizard/PruvodceProjekty.h"
#include "wizard/PruvodceText.h"
#include "wizard/ZkusebniSchuzka.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kvelo::VlnaD {

namespace {

using Nalez = ZkusebniSchuzka::Nalez;
using FazeSchuzky = PruvodceModel::FazeSchuzky;

// Browsers whose running and readable tabs the case decides.
class ProhlizecePripadu final : public Prohlizece {
public:
    // The two flags are independent, so a case can describe a stopped browser whose tabs would
    // still answer.
    ProhlizecePripadu(bool bezi, bool karty) : bezi_(bezi), karty_(karty) {}
    bool maKarty(const DetekceAplikace&) const override { return true; }
    bool nainstalovan(const QString&) const override { return true; }
    bool bezi(const QString&) const override { return bezi_; }
    // An empty optional stands for tabs that cannot be read, which differs from a browser with no
    // tabs open.
    std::optional<QString> karty(const DetekceAplikace&) override {
        return karty_ ? std::optional(s("A\tGoogle Meet\thttps://meet.google.com/abc"))
                      : std::nullopt;
    }

private:
    bool bezi_;
    bool karty_;
};

}  // namespace

// Takes the browsers as a parameter, so a caller can pass the real ones or substitutes.
void kartyFirefoxu(Kontroly& k, const Prohlizece& prohlizece) {
    const auto katalog = DetekceKatalog::aplikace();
    // The iterator points into the local `katalog`, which therefore has to stay alive until the
    // check below.
    const auto firefox = std::find_if(katalog.begin(), katalog.end(), [](const DetekceAplikace& a) {
        return a.bundleID == QStringLiteral("org.mozilla.firefox");
    });
    // The comparison with end() must come first, as it keeps a missing entry from being
    // dereferenced.
    k.over(firefox != katalog.end() && prohlizece.maKarty(*firefox),
           "Firefox je mezi prohlížeči, jejichž karty jdou číst");
}

namespace {

void startAKarty(Kontroly& k) {
    // The start asks no notification permission, for a new installation or
    // an old one: a desktop posts notifications without asking the user, so
    // there is no question whose timing could be checked.
    k.over(otevritKnihovnuZnovu(false) && !otevritKnihovnuZnovu(true),
           "nové otevření aplikace otevře knihovnu, průvodce nepřekrývá");
    k.over(
        KontrolaPovoleni::zTextu(s("oznameni=zamitnuto")).oznameni == PruvodcePovoleni::zamitnuto,
        "zakázaná oznámení v testovacím stavu");

    // Without a permission question on this system, the state follows from
    // whether the browser runs and whether its tabs answer.
    using Stav = PruvodceProhlizec::Stav;
    const QString chrome = s("com.google.Chrome");
    const auto stav = [&](bool bezi, bool karty) {
        ProhlizecePripadu p(bezi, karty);
        return CteniKaret::stav(chrome, false, p);
    };
    // A stopped browser wins over readable tabs: (false, true) gives nebezi. A running one whose
    // tabs do not answer stays nezjisteno, not refused.
    k.over(stav(true, true) == Stav::povoleno && stav(false, true) == Stav::nebezi &&
               stav(true, false) == Stav::nezjisteno,
           "stav povolení čtení karet podle kódu macOS");
    CteniKaret::vezmiPovolene(chrome);
    kartyFirefoxu(k, prohlizece());
}

void projekty(Kontroly& k) {
    using namespace PruvodceProjekty;
    const QStringList existujici = {s("ÚČETNICTVÍ")};
    // Seven inputs leave three names in their original order. Outer spaces are trimmed, "nový WEB"
    // repeats the first name in another letter case, and the empty string is dropped. The slash
    // and the colon give way to single spaces, the leading dot disappears, and the reserved name
    // is refused with or without accents.
    const QStringList r =
        kZalozeni({s("  Nový web "), s("nový WEB"), QString(), s("Klient/Dvořáková: jaro"),
                   s(".skryty"), s("Nezařazeno"), s("nezarazeno")},
                  existujici);
    k.over(r == QStringList{s("Nový web"), s("Klient Dvořáková jaro"), s("skryty")},
           [&] { return s("názvy projektů: ") + SamotestHodnota::seznam(r); });
    // "ucetnictvi" has to match "ÚČETNICTVÍ", so the comparison with existing projects ignores
    // both letter case and accents.
    k.over(kZalozeni({s("ucetnictvi"), s("Nábor")}, existujici) == QStringList{s("Nábor")},
           "existující projekt se nezakládá podruhé");
    // The nine names are all different and valid, so only the limit on their number can shorten
    // the result.
    QStringList devet;
    for (int i = 1; i <= 9; ++i) {
        devet.append(s("P") + QString::number(i));
    }
    k.over(kZalozeni(devet, {}).size() == pocetPoli, "nejvýš pět projektů");
    // The isEmpty test guards first(), which must not be called on an empty list.
    const QStringList dlouhy = kZalozeni({QString(200, u'a')}, {});
    k.over(!dlouhy.isEmpty() && dlouhy.first().size() == maxDelka, "dlouhý název se zkrátí");
}

// The sample of the checks: the voice from 1.5 s for 7 s, as the guide's
// own sample plays it.
const PruvodceUkazkaSchuzky ukazka{s("x"), 1.5, 7.0};

void vyhodnoceni(Kontroly& k) {
    // The four numbers are in the order of prubeh's parameters, and `text` is the message of the
    // check.
    struct Pripad {
        double ostatni, ja, jaPotom, konec;
        QList<Nalez> nalezy;
        const char* text;
    };
    // Speech by the user counts only after the sample. With the end at 9.5 s the series stops
    // before `jaPotom` begins, so a zero there yields no finding; with the end at 1.0 s the sample
    // has not started and nothing is judged. A microphone at 0.5 during the sample means leaking
    // speakers, while 0.05 does not.
    const QList<Pripad> pripady = {
        {0.6, 0.05, 0.7, 20, {}, "sluchátka: obě stopy v pořádku"},
        {0, 0.05, 0.7, 20, {Nalez::ostatniMlci}, "chybějící zvuk počítače"},
        {0.6, 0.5, 0.7, 20, {Nalez::prosakovani}, "prosakování z reproduktorů"},
        {0.6, 0.05, 0.03, 20, {Nalez::jaMlci}, "mlčící mikrofon"},
        {0, 0, 0, 20, {Nalez::ostatniMlci, Nalez::jaMlci}, "nic není slyšet"},
        {0.6, 0.05, 0, 9.5, {}, "zastaveno hned po ukázce: mikrofon se nehodnotí"},
        {0.6, 0.5, 0.7, 1.0, {}, "zastaveno před ukázkou: nic se nehodnotí"},
    };
    for (const Pripad& p : pripady) {
        k.over(ZkusebniSchuzka::vyhodnot(prubeh(p.ostatni, p.ja, p.jaPotom, p.konec), ukazka) ==
                   p.nalezy,
               p.text);
    }
    // Without a sample there is no moment when the computer must be heard, so its zero level is no
    // finding. The microphone is still judged, 0.02 being silence and 0.6 speech, and an empty
    // series gives no findings.
    k.over(ZkusebniSchuzka::vyhodnot(prubeh(0, 0.02, 0.02, 20), std::nullopt) ==
                   QList<Nalez>{Nalez::jaMlci} &&
               ZkusebniSchuzka::vyhodnot(prubeh(0, 0.6, 0.6, 20), std::nullopt).isEmpty() &&
               ZkusebniSchuzka::vyhodnot({}, std::nullopt).isEmpty(),
           "bez ukázky jen mikrofon");
}

void ukazkaAFaze(Kontroly& k) {
    const auto jazyk = PruvodceUkazkaSchuzky::jazyk;
    // A fixed language is used as it is, even when the list names another. With "auto" the first
    // listed language decides, and an empty list falls back to English.
    k.over(jazyk(s("cs"), {s("en")}) == s("cs") && jazyk(s("sk"), {s("en")}) == s("sk") &&
               jazyk(s("de"), {s("cs")}) == s("de") &&
               jazyk(s("auto"), {s("cs"), s("en")}) == s("cs") &&
               jazyk(s("auto"), {s("en"), s("cs")}) == s("en") && jazyk(s("auto"), {}) == s("en"),
           "jazyk ukázky");
    const QString cesky = PruvodceUkazkaSchuzky::textJazyka(s("cs"));
    const QString anglicky = PruvodceUkazkaSchuzky::textJazyka(s("en"));
    k.over(cesky == PruvodceUkazkaSchuzky::textCesky &&
               anglicky == PruvodceUkazkaSchuzky::textAnglicky && cesky != anglicky,
           "text ukázky");
    // The sample ends at 1.5 + 7.0 = 8.5 s, so 9.0 s is already the user's turn. Without a sample
    // that turn comes straight away.
    k.over(PruvodceModel::fazeSchuzky(0.5, ukazka) == FazeSchuzky::predUkazkou &&
               PruvodceModel::fazeSchuzky(4.0, ukazka) == FazeSchuzky::ukazkaHraje &&
               PruvodceModel::fazeSchuzky(9.0, ukazka) == FazeSchuzky::tedTy &&
               PruvodceModel::fazeSchuzky(1.0, std::nullopt) == FazeSchuzky::tedTy,
           "fáze zkušební schůzky");
    // Here 8.5 + 10 = 18.5 s must fit in the longest test recording.
    k.over(ukazka.konec() + 10 <= PruvodceModel::maxDelkaZkusebni,
           "po ukázce zbývá aspoň 10 s na odpověď");
}

void ukazkySchuzky(Kontroly& k, const QString& slozkaProgramu) {
    const QString slozka = UkazkaSchuzky::slozka(slozkaProgramu);
    for (const QString& jazyk : PruvodceUkazkaSchuzky::jazyky()) {
        const std::optional<SouborUkazky> r = UkazkaSchuzky::soubor(slozka, jazyk, {});
        // Comparing the language rejects a clip in another language offered in place of a missing
        // one. `r` is tested before its fields are read, and the message copes with an empty one
        // too.
        k.over(r && r->jazyk == jazyk && r->delka > 3 && r->delka < 15, [&] {
            return s("přibalená ukázka zkušební schůzky (") + jazyk + s("): ") +
                   (r ? SamotestHodnota::cislo(r->delka) + s(" s") : s("chybí v Resources"));
        });
    }
}

void textyPruvodce(Kontroly& k) {
    const auto kroky = vsechnyKroky;
    k.over(kroky.size() == 8 && dalsi(PruvodceKrok::pojmenovani) == PruvodceKrok::projekty &&
               dalsi(PruvodceKrok::projekty) == PruvodceKrok::zkusebniNahravka,
           "pořadí kroků průvodce");
    for (const QString& t :
         {PruvodceText::nalezOstatniMlci(), PruvodceText::nalezProsakovani(),
          PruvodceText::nalezJaMlci(), PruvodceText::hotovoIkona(), PruvodceText::projektyPopis(),
          PruvodceText::zkusebniPopis(), PruvodceText::hotovoKartyPopis(),
          PruvodceText::hotovoOznameniPopis()}) {
        // The search respects letter case, and the space after the last word lets longer forms of
        // it pass.
        const bool cisty = !t.contains(s("→")) && !t.contains(s("Terminál")) &&
                           !t.contains(s("claude")) && !t.contains(s("neslyšel "));
        k.over(cisty, [&] { return s("text průvodce: ") + t; });
    }
    // The icon lives in the panel by the clock; starting Kvelo again, the
    // way it was started (an application menu knows it only once it is
    // installed), shows its menu when the panel shows no icon.
    const QString ikona = PruvodceText::hotovoIkona();
    k.over(ikona.contains(s("panelu")) && ikona.contains(s("spusť Kvelo znovu")) &&
               ikona.contains(s("nabídka")),
           "Hotovo říká, kde ikonu hledat a co dělat, když zmizí");
}

// Only the program itself carries the clips beside it; a test binary
// elsewhere in the build tree does not.
bool jeProgramKvelo() {
    // The name must match exactly, so a renamed program skips the clip checks as well.
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName() == s("kvelo");
}

}  // namespace

QList<ZkusebniSchuzka::Vzorek> prubeh(double ostatniPriUkazce, double jaPriUkazce, double jaPotom,
                                      double konec) {
    QList<ZkusebniSchuzka::Vzorek> vzorky;
    // Time is computed from the index, not summed up, so rounding errors do not accumulate. An end
    // at 20 s gives 400 samples, the last at 19.95 s; an end of zero gives none.
    for (int i = 0; i * 0.05 < konec; ++i) {
        const double t = i * 0.05;
        // The start belongs to the sample and the end does not: 1.5 s is inside, 8.5 s outside.
        if (t >= ukazka.zacatek && t < ukazka.konec()) {
            // A sample holds time, microphone, computer, so the two levels go in the opposite
            // order to the parameters.
            vzorky.append({t, jaPriUkazce, ostatniPriUkazce});
        } else {
            // Until 9.5 s the microphone stays at a quiet 0.02, the pause before the user answers;
            // the computer is at 0.01 throughout.
            vzorky.append({t, t > ukazka.konec() + 1.0 ? jaPotom : 0.02, 0.01});
        }
    }
    return vzorky;
}

void startAProjekty(Kontroly& k) {
    startAKarty(k);
    projekty(k);
}

void zkusebniSchuzka(Kontroly& k) {
    vyhodnoceni(k);
    ukazkaAFaze(k);
    // Any other binary would report missing clips as failures.
    if (jeProgramKvelo()) {
        ukazkySchuzky(k, Cesty::slozkaProgramu());
    }
    modelPruvodce(k);
    textyPruvodce(k);
}

}  // namespace kvelo::VlnaD

namespace kvelo {

// Does not ask for the program's name as zkusebniSchuzka does, because the caller says which
// program folder to search. An empty list means that no check failed.
QStringList samotestUkazekSchuzky(const QString& slozkaProgramu) {
    Kontroly k;
    VlnaD::ukazkySchuzky(k, slozkaProgramu);
    return k.selhani();
}

}  // namespace kvelo
