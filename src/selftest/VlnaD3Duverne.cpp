/*
 * Checks that content of a confidential project stays out of the cloud text, INDEX.md and the AI
 * clients' view, and that the AI journal loses no line under parallel writes. duverne() runs the
 * groups one after another: the journal and the index work with files below the given folder, the
 * cloud test with plain strings. The project named by `tajny` is the confidential one throughout,
 * and WEB is its ordinary counterpart.
 */
#include "mcp/DenikAI.h"
#include "mcp/MCPServer.h"
#include "naming/ZpPojmenuj.h"
#include "selftest/JakoCteny.h"
#include "selftest/SamotestVlnyD3.h"
#include "selftest/VlnySoubory.h"
#include "store/Index.h"
#include "store/KontrolaAI.h"
#include "store/KontrolaAITexty.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <thread>
#include <vector>

// Confidential projects on every road out of the computer: the AI journal
// under concurrent writers, the text test of cloud naming, INDEX.md, and the
// library split that AI clients get, links to a confidential file included.
namespace kvelo::VlnaD3 {

namespace {

const QString tajny = QStringLiteral("KLIENT NDA");

// The initialisation is positional, so the values have to follow the order of the members in
// Projekt; the confidential flag comes last.
Projekt projekt(const QString& nazev, const QStringList& slova, bool duverny) {
    return {nazev, QString(), slova, QStringLiteral("#000000"), std::nullopt, false, duverny};
}

void soubezneZapisy(Kontroly& k, const QString& slozka) {
    const QString denik = slozka + QStringLiteral("/rotace/ai-pristupy.jsonl");
    const ZaznamPristupu zaznam =
        DenikAI::zaznam(QStringLiteral("test"), QStringLiteral("list_transcripts"), {},
                        QStringLiteral("ok"), QDateTime::currentDateTimeUtc());
    {
        // The inner block is what waits for the writers: destroying the vector joins every
        // jthread, so the 40 writes are over before the journal is read. It also keeps the
        // references captured by the threads valid.
        std::vector<std::jthread> pisari;
        for (int i = 0; i < 40; ++i) {
            pisari.emplace_back([&] { DenikAI::zapis(zaznam, denik, 1000000); });
        }
    }
    // A journal that cannot be read counts as 0 lines and fails the check. A lost record, or two
    // records run together on one line, makes the count lower than 40.
    const qsizetype radku =
        VlnySoubory::precti(denik).value_or(QString()).split(u'\n', Qt::SkipEmptyParts).size();
    k.over(radku == 40,
           [&] { return QStringLiteral("souběžné zápisy do deníku: %1 řádků ze 40").arg(radku); });
}

void textDoCloudu(Kontroly& k, const QList<Projekt>& projekty) {
    // `projekt` is the project already assigned to the transcript, if any. `zadrzet` says whether
    // the text has to be held back, which the tested function expresses by returning a value.
    struct Pripad {
        const char* text;
        std::optional<QString> projekt;
        bool zadrzet;
        const char* selhani;
    };
    // The confidential project has the keywords "kryptonit" and "ab". The inflected "kryptonitu"
    // has to match the long one, while "abeceda" must not match the short one although it starts
    // with it; "ab" as a separate word must.
    const Pripad pripady[] = {
        {"Kryptonit . Kryptonit . Já: Dobrý den. Ostatní: Začneme.", std::nullopt, true,
         "název schůzky s klíčovým slovem důvěrného projektu: text do cloudu nejde"},
        {"Já: Volal KLIENT NDA kvůli faktuře.", std::nullopt, true,
         "jedna zmínka názvu důvěrného projektu stačí"},
        {"Já: Cena kryptonitu je tajná.", std::nullopt, true, "vyskloňované klíčové slovo"},
        {"Já: Redesign webu a abeceda.", QStringLiteral("WEB"), false,
         "běžný přepis smí do cloudu, krátké slovo se pozná jen celé"},
        {"Já: Máme ab test.", std::nullopt, true, "krátké klíčové slovo jako celé slovo"},
    };
    for (const Pripad& p : pripady) {
        k.over(zpDuvernyProCloud(QString::fromUtf8(p.text), projekty, p.projekt).has_value() ==
                   p.zadrzet,
               p.selhani);
    }
}

// Writes the transcript and returns the same values in memory, so the index and the split can be
// tested without reading the library. The title doubles as the file name, and day 20261110 gives
// the id 20261110-100000.
Prepis soubor(const QString& koren, const QString& projekt, const QString& den,
              const QString& nazev) {
    Prepis p;
    p.id = den + QStringLiteral("-100000");
    p.nazev = nazev;
    p.projekt = projekt;
    p.datum = QDateTime::fromSecsSinceEpoch(1795000000, Qt::UTC);
    p.zdroj = QStringLiteral("mac");
    p.delka = 60;
    p.telo = QStringLiteral("**[00:00:01] Já:** Text.");
    p.url = koren + u'/' + projekt + u'/' + nazev + QStringLiteral(".md");
    VlnySoubory::zapis(p.url, p.markdown().toUtf8());
    return p;
}

QStringList jmenaSouboru(const QList<Prepis>& prepisy) {
    QStringList jmena;
    for (const Prepis& p : prepisy) {
        jmena.append(QFileInfo(p.url).fileName());
    }
    return jmena;
}

void indexAOdkazy(Kontroly& k, const QString& slozka) {
    const QString koren = slozka + QStringLiteral("/in");
    QDir().mkpath(koren + QStringLiteral("/WEB"));
    QDir().mkpath(koren + u'/' + tajny);
    const Prepis p1 = soubor(koren, QStringLiteral("WEB"), QStringLiteral("20261110"),
                             QStringLiteral("Porada o webu"));
    const Prepis p2 =
        soubor(koren, tajny, QStringLiteral("20261115"), QStringLiteral("Kryptonit smlouva"));
    // The set holds keys made by KontrolaAI::klic(), not the project names as written.
    const QSet<QString> d{KontrolaAI::klic(tajny)};
    using KontrolaAI::Stav;

    // The hidden transcript must be missing from the total too: two go in and the index reports
    // one, so the count does not reveal that another exists.
    const QString index = Sklad::indexText({p1, p2}, Stav::ok(d), koren);
    k.over(index.contains(QStringLiteral("Porada o webu")) &&
               !index.contains(QStringLiteral("Kryptonit")) && !index.contains(tajny) &&
               index.contains(QStringLiteral("Celkem 1 přepis")),
           [&] { return QStringLiteral("INDEX.md důvěrné projekty nevypisuje: ") + index; });
    // An unreadable project list is not the same as an empty one. When it is unknown what is
    // confidential, even the ordinary transcript is left out; with a known empty set, the check
    // below expects the confidential title to appear.
    k.over(!Sklad::indexText({p1, p2}, Stav::necitelneStav(), koren)
                .contains(QStringLiteral("Porada")),
           "nečitelný seznam projektů: INDEX.md je prázdný");
    k.over(Sklad::indexText({p1, p2}, Stav::ok({}), koren)
               .contains(QStringLiteral("Kryptonit smlouva")),
           "bez důvěrných projektů je v indexu všechno");

    // p3 and p4 claim the project WEB and a path in its folder, so neither field gives them away.
    // Just the file on disk ties them to the confidential p2.
    Prepis p3 = p2;
    p3.projekt = QStringLiteral("WEB");
    p3.url = koren + QStringLiteral("/WEB/odkaz.md");
    Prepis p4 = p3;
    p4.url = koren + QStringLiteral("/WEB/kopie.md");
    // p3 becomes a symbolic link and p4 a hard link. Neither call replaces an existing file, so
    // the folder must not hold links from an earlier run.
    const bool symlink = QFile::link(p2.url, p3.url);
    const bool hardlink =
        ::link(QFile::encodeName(p2.url).constData(), QFile::encodeName(p4.url).constData()) == 0;
    k.over(symlink && hardlink, "odkazy pro zkoušku se podařilo vytvořit");

    // Of the four transcripts one stays visible and three are hidden: p2 for its project, p3 and
    // p4 for the file they lead to.
    const MCPData::Rozdeleni sOdkazy = MCPServer::rozdelKnihovnu({p1, p2, p3, p4}, d, koren);
    k.over(jmenaSouboru(sOdkazy.viditelne) == QStringList{QStringLiteral("Porada o webu.md")} &&
               sOdkazy.skryte.size() == 3,
           [&] {
               return QStringLiteral("symlink i hardlink na důvěrný přepis AI nevidí: ") +
                      SamotestHodnota::seznam(jmenaSouboru(sOdkazy.viditelne));
           });
    // The same split without the links guards against a rule that hides too much.
    k.over(MCPServer::rozdelKnihovnu({p1, p2}, d, koren).viditelne.size() == 1,
           "běžné rozdělení beze změny");
}

}  // namespace

void duverne(Kontroly& k, const QString& slozka) {
    soubezneZapisy(k, slozka);
    textDoCloudu(k, {projekt(tajny, {QStringLiteral("kryptonit"), QStringLiteral("ab")}, true),
                     projekt(QStringLiteral("WEB"), {QStringLiteral("redesign")}, false)});
    indexAOdkazy(k, slozka);
    k.over(jakoCteny(KontrolaAITexty::popis).contains(QStringLiteral("jen v tomhle počítači")),
           "popis přepínače říká, že označení platí jen v tomhle Macu");
}

}  // namespace kvelo::VlnaD3
