/*
 * Checks wording and language tables by calling the functions that supply them, with no model or
 * window involved. Each text is compared with fragments it must or must not contain, and the
 * language lists are compared as sets, so that a language added in one place and forgotten in
 * another is noticed. The three sections share no state and can run in any order.
 */
#include "app/VetaProUcastniky.h"
#include "core/Nastaveni.h"
#include "selftest/HlaskyOPovoleni.h"
#include "selftest/SamotestVlnyD3.h"
#include "store/SkladChyba.h"
#include "transcription/JazykPrepisu.h"
#include "wizard/PruvodceText.h"
#include "wizard/ZkusebniSchuzka.h"

#include <QSet>

#include <algorithm>

// What the guide and the participant sentence must tell the user: settings
// paths written with "›", the sound check's card, the project placeholders,
// the language of the sample meeting and the sentence's languages.
namespace kvelo::VlnaD3 {

namespace {

void cestyVNastaveni(Kontroly& k) {
    namespace T = PruvodceText;
    QStringList texty{
        T::mikrofonPoznamkaOdebrat(),
        T::mikrofonPoznamkaZamitnuto(),
        T::zvukPoznamkaTicho(),
        T::nalezJaMlci(),
        T::hotovoKartyZamitnuto(QStringLiteral("Firefox")),
        T::projektyPoznamka(),
        T::zvukPopis(),
        SkladChyba(SkladChyba::Druh::pristup, QStringLiteral("Dokumenty")).popis(),
    };
    // Adds the permission messages from the shared list, so a message added there is checked for
    // its path style too.
    texty += hlaskyOPovoleni();
    // These are rival ways of writing a settings path. The check looks for their absence, so a
    // text that mentions no path passes as well.
    static const QStringList zakazane{QStringLiteral(", v části"), QStringLiteral("→"),
                                      QStringLiteral("Nastavení systému otevři")};
    for (const QString& text : texty) {
        k.over(std::none_of(zakazane.cbegin(), zakazane.cend(),
                            [&text](const QString& z) { return text.contains(z); }),
               [&] { return QStringLiteral("cesta v Nastavení se píše se znakem ›: ") + text; });
    }
    k.over(T::zvukKarta() == QStringLiteral("Kontrola zvuku") &&
               T::stavTicho() == QStringLiteral("Neslyším nic"),
           "karta kontroly zvuku ostatních");
    k.over(!T::hotovoOznameniPopis().contains(QStringLiteral("Řeknu jimi")), "popis oznámení");
    const QStringList& priklady = T::projektyPriklady();
    k.over(std::all_of(priklady.cbegin(), priklady.cend(),
                       [](const QString& p) { return p.startsWith(QStringLiteral("např. ")); }),
           "zástupné texty projektů jsou psané jako příklad");
}

void jazykUkazky(Kontroly& k) {
    struct Pripad {
        const char* prepis;
        QStringList system;
        const char* vysledek;
    };
    // The columns are the transcription language, the system's languages and the expected sample.
    // A supported choice wins over the system, so "de" with a Czech system stays "de". With "auto"
    // the system decides: "de" before "en" gives "de", and "fr" alone falls back to "en". The
    // unknown "xx" gives "en" although the system offers "cs", so the system is consulted for
    // "auto" and not for a bad code.
    const Pripad pripady[] = {
        {"de", {QStringLiteral("cs")}, "de"},
        {"pl", {}, "pl"},
        {"sk", {QStringLiteral("en")}, "sk"},
        {"auto", {QStringLiteral("de"), QStringLiteral("en")}, "de"},
        {"auto", {QStringLiteral("fr")}, "en"},
        {"xx", {QStringLiteral("cs")}, "en"},
    };
    k.over(std::all_of(std::begin(pripady), std::end(pripady),
                       [](const Pripad& p) {
                           return PruvodceUkazkaSchuzky::jazyk(QString::fromLatin1(p.prepis),
                                                               p.system) ==
                                  QString::fromLatin1(p.vysledek);
                       }),
           "ukázka je v jazyce přepisu");

    const QStringList& jazyky = PruvodceUkazkaSchuzky::jazyky();
    const QMap<QString, QString>& texty = PruvodceUkazkaSchuzky::texty();
    const QStringList& prepisu = podporovaneJazyky();
    // Collects the texts without duplicates: if two languages shared one text, the set would be
    // smaller than the list of languages and the check below would fail.
    QSet<QString> ruzneTexty;
    for (const QString& jazyk : jazyky) {
        ruzneTexty.insert(texty.value(jazyk));
    }
    // Compared as sets because the two lists may be ordered differently. Equality works both ways,
    // so neither a sample without a transcription language nor the reverse gets through.
    k.over(QSet<QString>(jazyky.cbegin(), jazyky.cend()) ==
                   QSet<QString>(prepisu.cbegin(), prepisu.cend()) &&
               std::all_of(jazyky.cbegin(), jazyky.cend(),
                           [&texty](const QString& j) { return !texty.value(j).isEmpty(); }) &&
               ruzneTexty.size() == jazyky.size(),
           "každý jazyk přepisu má vlastní text ukázky");
}

void vetaProUcastniky(Kontroly& k) {
    const QString polska = VetaProUcastniky::text(QStringLiteral("pl"));
    k.over(
        polska.contains(QStringLiteral("Państwo")) && !polska.contains(QStringLiteral("zgadzacie")),
        "polská věta vyká");
    // The hint and the current sentence are both taken from the live settings, so the check holds
    // whichever language the user has chosen.
    k.over(VetaProUcastniky::poZkopirovani.startsWith(QStringLiteral("Věta zkopírována")) &&
               VetaProUcastniky::napoveda(Nastaveni::shared())
                   .contains(VetaProUcastniky::aktualni(Nastaveni::shared())),
           "po zkopírování je jasné, co se zkopírovalo, a nápověda větu ukazuje");
    QSet<QString> nazvy;
    // A separate flag is needed because one empty name would still count as a distinct member of
    // the set and leave its size right. The size then catches two languages with the same name,
    // which a menu could not tell apart.
    bool vsechnyMajiNazev = true;
    for (const QString& kod : VetaProUcastniky::podporovane()) {
        const QString nazev = VetaProUcastniky::nazevJazyka(kod);
        vsechnyMajiNazev = vsechnyMajiNazev && !nazev.isEmpty();
        nazvy.insert(nazev);
    }
    k.over(vsechnyMajiNazev && nazvy.size() == VetaProUcastniky::podporovane().size(),
           "nabídka jazyků věty");
}

}  // namespace

void texty(Kontroly& k) {
    cestyVNastaveni(k);
    jazykUkazky(k);
    vetaProUcastniky(k);
}

}  // namespace kvelo::VlnaD3
