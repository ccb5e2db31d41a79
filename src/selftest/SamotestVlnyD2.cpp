/*
 * Checks how a project's confidential flag is read and stored, and how it decides which
 * transcripts and paths an AI may see. Small fixtures in VlnaD2 supply one confidential and one
 * open project; pravidloAI turns project names into keys and tests the filter, the path rule and
 * the user texts against them. Names are compared by key, not by spelling, so the fixtures
 * deliberately write the same name in several ways. samotestVlnyD2 adds the results of the MCP
 * server's own check and the remaining sections to one collector.
 */
#include "selftest/SamotestVlnyD2.h"

#include "selftest/SamotestyJadra.h"
#include "selftest/VlnySoubory.h"
#include "store/KontrolaAI.h"
#include "store/KontrolaAITexty.h"
#include "store/Projekty.h"
#include "store/SkladNazvy.h"
#include "selftest/JakoCteny.h"

#include <algorithm>

namespace kvelo {

namespace VlnaD2 {

// A fixed moment, so the fixtures do not depend on the day of the run.
QDateTime datum() {
    return QDateTime::fromSecsSinceEpoch(1795000000, Qt::UTC);
}

// The confidential project. Values are matched to Projekt by position, and the last two are both
// bool, so swapping those members there would go unnoticed by the compiler here.
Projekt klient() {
    return {QStringLiteral("KLIENT"),
            QStringLiteral("p"),
            {QStringLiteral("k")},
            QStringLiteral("#000000"),
            std::nullopt,
            true,
            true};
}

// The open counterpart, which must not appear among the confidential keys or names.
Projekt web() {
    return {QStringLiteral("WEB"),
            QString(),
            {QStringLiteral("redesign")},
            QStringLiteral("#000000"),
            std::nullopt,
            false,
            false};
}

// Date and length are the same for each transcript; tests tell them apart by id.
Prepis prepis(const QString& id, const QString& projekt, const QString& cesta) {
    Prepis p;
    p.id = id;
    p.nazev = QStringLiteral("N ") + id;
    p.projekt = projekt;
    p.datum = datum();
    p.delka = 60;
    p.zdroj = QStringLiteral("mac");
    p.url = cesta;
    return p;
}

}  // namespace VlnaD2

namespace {

using namespace VlnaD2;

// A six-letter surname that starts with a letter carrying a caron.
const QString prijmeni = QStringLiteral("ŠuSTek");
// Written separately rather than derived, so the key test does not depend on a case conversion.
const QString prijmeniVelkymi = QStringLiteral("ŠUSTEK");

// Hands on the projects alone; whether the file was unreadable is dropped, so callers check that
// the list is not empty.
QList<Projekt> projekty(const char* json) {
    return Projekty::zJson(QByteArray(json)).projekty;
}

// An empty list gives false, so a failed parse can't pass as a confidential project.
bool duverny(const QList<Projekt>& p) {
    return !p.isEmpty() && p.first().duverny;
}

void priznakDuvernosti(Kontroly& k) {
    const QList<Projekt> stary =
        projekty(R"([{"nazev":"A","popis":"","klicovaSlova":[],"barva":"#000000"}])");
    k.over(stary.size() == 1 && !stary.first().duverny,
           "starší projekty.json bez klíče: projekt není důvěrný");
    k.over(duverny(projekty(R"([{"nazev":"A","duverny":true}])")), "duverny: true");
    const QList<Projekt> ne = projekty(R"([{"nazev":"A","duverny":false}])");
    // The helper is not used here: its false would also cover an empty list, and a failed parse
    // would pass the check.
    k.over(!ne.isEmpty() && !ne.first().duverny, "duverny: false");
    // A missing key means open, as above, but a key with a value that is not a bool means
    // confidential: damage to the flag must hide the project, not reveal it.
    k.over(duverny(projekty(R"([{"nazev":"A","duverny":"ano"}])")) &&
               duverny(projekty(R"([{"nazev":"A","duverny":null}])")),
           "nečitelný příznak se bere jako důvěrný");
    const Projekty::NactenySoubor zpet = Projekty::zJson(Projekty::json({klient()}));
    // Asked first, so an unreadable result gets its own message instead of a failed comparison.
    if (zpet.necitelny) {
        k.pridej(QStringLiteral("projekt nejde uložit"));
    } else {
        k.over(zpet.projekty == QList<Projekt>{klient()},
               "důvěrný projekt přežije uložení a načtení");
    }
}

// Two entries belong to confidential projects but are spelled unlike their keys: one in lower
// case, one with its accent as a separate combining character. The other two are an open project
// and the unassigned one.
QList<Prepis> filtrovane() {
    const QString cesta = QStringLiteral("/k/x.md");
    return {
        prepis(QStringLiteral("20261101-100000"), QStringLiteral("WEB"), cesta),
        prepis(QStringLiteral("20261101-110000"), QStringLiteral("klient"), cesta),
        prepis(QStringLiteral("20261101-120000"), prijmeni.normalized(QString::NormalizationForm_D),
               cesta),
        prepis(QStringLiteral("20261101-130000"), Projekt::nezarazeno, cesta),
    };
}

// Order is kept, so comparing the ids also checks that filtering does not reorder the transcripts.
QStringList ids(const QList<Prepis>& prepisy) {
    QStringList vysledek;
    for (const Prepis& p : prepisy) {
        vysledek.append(p.id);
    }
    return vysledek;
}

void pravidloAI(Kontroly& k) {
    using namespace KontrolaAI;
    const QString slozeny = QStringLiteral("Klient: A/B");
    // The project name and the safe name made from it must share a key, otherwise a name with
    // characters such as a colon or slash would not be recognised in its safe form.
    k.over(klic(prijmeniVelkymi) == klic(prijmeni.normalized(QString::NormalizationForm_D)) &&
               klic(slozeny) == klic(Sklad::bezpecnyNazev(slozeny)),
           "klíč projektu nehledí na velikost, diakritiku ani rozklad");

    // No confidential project is a valid state with an empty set. It must stay distinct from the
    // unreadable state, which is expected when the second argument is false even though a project
    // is passed.
    k.over(stav({klient(), web()}, true) == Stav::ok({klic(QStringLiteral("KLIENT"))}) &&
               stav({web()}, true) == Stav::ok({}) &&
               stav({klient()}, false) == Stav::necitelneStav(),
           "stav důvěrných projektů");

    const QSet<QString> duverne{klic(QStringLiteral("KLIENT")), klic(prijmeni)};
    // Both confidential entries drop out despite their spelling, leaving the first and the last;
    // with no keys all four stay.
    k.over(
        ids(viditelne(filtrovane(), duverne)) ==
                QStringList{QStringLiteral("20261101-100000"), QStringLiteral("20261101-130000")} &&
            viditelne(filtrovane(), {}).size() == 4,
        "filtr přepisů podle důvěrných projektů");

    const QString koren = QStringLiteral("/k");
    const auto vDuvernem = [&](const char* cesta, const QSet<QString>& klice) {
        return jeVDuvernem(QString::fromUtf8(cesta), koren, klice);
    };
    // Case and deeper folders make no difference. The match must be a folder directly under the
    // root: the same name under another root, or a file KLIENT.md lying in the root itself, does
    // not count.
    k.over(vDuvernem("/k/KLIENT/a.md", duverne) && vDuvernem("/k/klient/archiv/a.md", duverne) &&
               !vDuvernem("/k/WEB/a.md", duverne) && !vDuvernem("/jinde/KLIENT/a.md", duverne) &&
               !vDuvernem("/k/KLIENT.md", duverne) && !vDuvernem("/k/KLIENT/a.md", {}),
           "cesta do důvěrného projektu");

    k.over(
        nazvyDuvernych({klient(), web()}) == QStringList{QStringLiteral("KLIENT")} &&
            jakoCteny(KontrolaAITexty::duverne({QStringLiteral("A")}))
                .contains(QStringLiteral("projekt A")) &&
            jakoCteny(KontrolaAITexty::duverne(
                          {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}))
                .contains(QStringLiteral("A, B a C")),
        "výčet důvěrných projektů");

    for (const QString& text : {KontrolaAITexty::popis, KontrolaAITexty::pravda,
                                KontrolaAITexty::zadnyDuverny, KontrolaAITexty::denikPrazdny,
                                KontrolaAITexty::denikPaticka, KontrolaAITexty::necitelne}) {
        static const QStringList zakazane{QStringLiteral("→"), QStringLiteral("MCP"),
                                          QStringLiteral("Terminál"), QStringLiteral(";")};
        // One forbidden piece is enough to fail the text, and the message carries the whole text
        // so that it can be found.
        k.over(std::none_of(zakazane.cbegin(), zakazane.cend(),
                            [&text](const QString& s) { return text.contains(s); }),
               [&] { return QStringLiteral("text kontroly AI: ") + text; });
    }
    k.over(jakoCteny(KontrolaAITexty::pravda).contains(QStringLiteral("Claude Code")) &&
               jakoCteny(KontrolaAITexty::pravda).contains(QStringLiteral("i bez Kvela")),
           "pravdivá věta o přístupu k souborům mimo Kvelo");
}

}  // namespace

QStringList samotestVlnyD2() {
    Kontroly k;
    // These failures arrive as finished texts, so they are added directly, with a prefix that
    // tells their origin.
    for (const QString& text : MCPServer::samotestKontroly()) {
        k.pridej(QStringLiteral("MCP: ") + text);
    }
    // Lives until the function returns, because denik and iphone are given its path.
    const VlnySoubory::SlozkaVlny slozka(QStringLiteral("samotest-vlna-d2-"));
    priznakDuvernosti(k);
    pravidloAI(k);
    cloud(k);
    denik(k, slozka.cesta);
    iphone(k, slozka.cesta);
    return k.selhani();
}

}  // namespace kvelo
