/*
 * Checks that the MCP tools keep a confidential project out of their replies, using a sample
 * library of one public transcript and two in a confidential folder. samotestKontroly demands a
 * separate library, keeps the files it will change in Puvodni, clears leftovers and only then
 * builds the samples. The checks call the tools through volej and record failures in one shared
 * Kontroly: first replies that could leak, then paths to the hidden file, then how confidential
 * differs from missing. The checks in MCPSamotest run last, because they damage the project list
 * for a while. A guard object cleans up when the function is left.
 */
#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Unicode.h"
#include "mcp/DenikAI.h"
#include "mcp/MCPNastroje.h"
#include "mcp/MCPSber.h"
#include "mcp/SlozenyText.h"
#include "selftest/MCPSamotest.h"
#include "nahrady/PuvodniSoubor.h"
#include "selftest/SamotestyJadra.h"
#include "store/KontrolaAI.h"
#include "store/Projekty.h"
#include "store/Sklad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvelo::MCPServer {

namespace {

using MCPSamotest::volej;
using MCPSamotest::zacatek;

// uklid deletes whole folders by these names and pripravKnihovnu drops projects that carry them,
// so they must stay names that no real project would have.
const QString verejny = QStringLiteral("D2 VEŘEJNÝ");
const QString tajny = QStringLiteral("D2 TAJNÝ");
const QString odkaz = QStringLiteral("D2 ODKAZ");
// The checks look for these two ids as plain text in the replies, so each must belong to one
// sample transcript only.
const QString idTajneho = QStringLiteral("20261102-100000");
const QString idArchivu = QStringLiteral("20261103-100000");

// Puts the transcripts folder in front without looking at the path, so cesta has to be relative.
// vL is the variant that lets an absolute path through.
QString l(const QString& cesta) {
    return Cesty::prepisy() + u'/' + cesta;
}

// posun is in seconds from the base date, so 86400 dates a transcript one day after it. soubor is
// relative to the transcripts folder and decides where pripravKnihovnu writes the file,
// independently of projekt.
Prepis vzorovy(const QString& id, const QString& nazev, const QString& projekt, qint64 posun,
               const QString& popis, const QString& telo, const QString& soubor) {
    Prepis p;
    p.id = id;
    p.nazev = nazev;
    p.projekt = projekt;
    p.datum = QDateTime::fromSecsSinceEpoch(MCPSamotest::zakladniDatum + posun, Qt::UTC);
    p.delka = 1800;
    p.zdroj = QStringLiteral("mac");
    p.aplikace = QStringLiteral("Zoom");
    p.popis = popis;
    p.mluvci = {QStringLiteral("Já"), QStringLiteral("Ostatní")};
    p.telo = telo;
    p.url = l(soubor);
    return p;
}

// Eight paragraphs five minutes apart; only the sixth, at 25 minutes, carries
// the offer that the excerpt checks look for.
QString osmOdstavcu() {
    QStringList odstavce;
    for (int i = 0; i < 8; ++i) {
        // The minute is i * 5 padded to two digits and the speakers alternate, so i = 5 gives
        // "[00:25:00] Ostatní:". radekNabidky in the answer checks repeats that paragraph word for
        // word and has to change together with this text.
        odstavce.append(QStringLiteral("**[00:%1:00] %2:** Odstavec číslo %3, %4.")
                            .arg(i * 5, 2, 10, QLatin1Char('0'))
                            .arg(i % 2 == 0 ? QStringLiteral("Já") : QStringLiteral("Ostatní"))
                            .arg(i)
                            .arg(i == 5 ? QStringLiteral("pošlu nabídku do pátku")
                                        : QStringLiteral("běžná řeč")));
    }
    return odstavce.join(QStringLiteral("\n\n"));
}

// The public transcript is the oldest, with the hidden ones one and two days newer, so a
// latest_transcript that ignored confidentiality would return one of those. The archive transcript
// names "archiv" as its project while its file lies under the confidential folder, so it stays
// hidden only if the folder counts and not just the projekt field.
QList<Prepis> vzorovaKnihovna() {
    return {
        vzorovy(MCPSamotest::idVerejneho, QStringLiteral("Veřejná porada"), verejny, 0,
                QStringLiteral("Běžná porada."), osmOdstavcu(),
                verejny + QStringLiteral("/Veřejná porada.md")),
        vzorovy(idTajneho, QStringLiteral("Kryptonit jednání"), tajny, 86400,
                QStringLiteral("Kryptonit a NDA."),
                QStringLiteral("**[00:00:01] Já:** Cena za kryptonit je tajná.\n\n"
                               "**[00:00:09] Ostatní:** Rozumím, kryptonit zůstane mezi námi."),
                tajny + QStringLiteral("/Kryptonit jednání.md")),
        vzorovy(idArchivu, QStringLiteral("Kryptonit archiv"), QStringLiteral("archiv"), 172800,
                QStringLiteral("Kryptonit archiv."),
                QStringLiteral("**[00:00:01] Já:** Starý kryptonit."),
                tajny + QStringLiteral("/archiv/Kryptonit archiv.md")),
    };
}

// slovo becomes the only keyword. For the confidential sample it is "kryptonit", the word that
// also stands in both hidden transcripts and that the searches ask for.
Projekt vzorovyProjekt(const QString& nazev, const QString& popis, const QString& slovo,
                       bool duverny) {
    Projekt p;
    p.nazev = nazev;
    p.popis = popis;
    p.klicovaSlova = {slovo};
    p.barva = QStringLiteral("#000000");
    p.duverny = duverny;
    return p;
}

// Builds the sample library and returns the project list it saved.
QList<Projekt> pripravKnihovnu() {
    // mkpath creates missing parents, so this one call makes both the confidential folder and its
    // archive subfolder.
    QDir().mkpath(l(tajny + QStringLiteral("/archiv")));
    QDir().mkpath(l(verejny));
    for (const Prepis& p : vzorovaKnihovna()) {
        // Caught for each sample separately, so that one failed write does not stop the other
        // samples or the project list from being made.
        try {
            zapisAtomicky(p.url, p.markdown().toUtf8());
        } catch (const ChybaZapisu&) {
            // A missing sample shows as failed checks.
        }
    }
    // The link is a second way into the confidential folder under a harmless name, used by
    // cestyDoDuverneho. Its result is not needed here: without the link those paths name no file,
    // and that check then does not ask for the journal mark.
    QFile::link(l(tajny), l(odkaz));
    QList<Projekt> projekty;
    // If nothing can be loaded, the list starts empty and the saved file holds just the two
    // samples.
    if (const auto soubor = Projekty::nactiSoubor()) {
        projekty = soubor->projekty;
    }
    // Samples left in the list by an earlier run go first, so that neither name appears twice.
    // Other projects stay in the list.
    projekty.removeIf([](const Projekt& p) { return p.nazev == verejny || p.nazev == tajny; });
    projekty.append(vzorovyProjekt(verejny, QStringLiteral("Veřejný projekt"),
                                   QStringLiteral("porada"), false));
    projekty.append(vzorovyProjekt(tajny, QStringLiteral("Tajný klient pod NDA"),
                                   QStringLiteral("kryptonit"), true));
    try {
        Projekty::uloz(projekty);
    } catch (const Projekty::ProjektyChyba&) {
        // The checks that need the list report it.
    }
    return projekty;
}

// The files the suite changes on the way, as they were before it: the project
// list, and the AI access journal, where the prompts it asks for are
// recorded.
struct Puvodni {
    PuvodniSoubor projekty{Cesty::projektyJSON()};
    PuvodniSoubor denik{DenikAI::soubor()};
};

// Removes what this suite, or an interrupted earlier run of it, left: the
// sample folders and the link, the backups that its damaged project list
// caused, and the changed files as they were before the suite.
void uklid(const Puvodni& puvodni) {
    QDir(l(verejny)).removeRecursively();
    QDir(l(tajny)).removeRecursively();
    // This removes the link itself, not what it points to; the folder behind it was deleted on the
    // line above.
    QFile::remove(l(odkaz));
    const QDir podpora(Cesty::podpora());
    for (const QString& nazev : podpora.entryList(
             {QFileInfo(Cesty::projektyJSON()).fileName() + QStringLiteral(".poskozeny-*")},
             QDir::Files | QDir::Hidden)) {
        QFile zaloha(podpora.filePath(nazev));
        // The name pattern would also match a backup of a list that was damaged for some other
        // reason. A file is therefore deleted only when its content equals the suite's own damaged
        // list byte for byte.
        if (zaloha.open(QIODevice::ReadOnly) && zaloha.readAll() == MCPSamotest::poskozenySeznam) {
            zaloha.remove();
        }
    }
    puvodni.projekty.vrat();
    puvodni.denik.vrat();
    // The header cache forgets the removed files.
    Sklad::nactiVse();
}

// Passes when unika finds nothing of the confidential project in the reply text. Whether the reply
// is an error or an empty list is not judged here; duvernyProjekt does that for reading by id.
void unikyZOdpovedi(Kontroly& k, const QList<MCPNastroj>& nastroje) {
    const auto t = [](const char* s) { return QString::fromUtf8(s); };
    // The label in each row goes into the failure message. The last two rows try to move and
    // rename the hidden transcript, and duvernyProjekt later looks whether its file survived them
    // unchanged.
    const struct {
        QString nastroj;
        QJsonObject argumenty;
        QString popis;
    } pripady[] = {
        {t("list_transcripts"), {}, t("seznam")},
        {t("list_transcripts"),
         {{t("limit"), 500}, {t("since"), t("2026-01-01")}},
         t("seznam s datem")},
        {t("list_transcripts"), {{t("query"), t("kryptonit")}}, t("seznam s dotazem")},
        {t("list_transcripts"), {{t("project"), t("D2 TAJNY")}}, t("seznam důvěrného projektu")},
        {t("search_transcripts"), {{t("query"), t("kryptonit")}}, t("hledání")},
        {t("search_transcripts"),
         {{t("query"), t("kryptonit")}, {t("project"), tajny}},
         t("hledání v důvěrném projektu")},
        {t("search_transcripts"), {{t("query"), t("cena tajná")}}, t("hledání slov")},
        {t("latest_transcript"), {}, t("poslední přepis")},
        {t("latest_transcript"), {{t("project"), tajny}}, t("poslední přepis důvěrného projektu")},
        {t("latest_transcript"), {{t("format"), t("plain")}}, t("poslední přepis prostě")},
        {t("list_projects"), {}, t("projekty")},
        {t("get_transcript"), {{t("id"), idTajneho}}, t("čtení podle id")},
        {t("get_transcript"), {{t("id"), idArchivu}}, t("čtení z podsložky podle id")},
        {t("get_transcript"), {{t("id"), t("Kryptonit")}}, t("čtení podle kusu názvu")},
        {t("get_transcript"),
         {{t("id"), t("Kryptonit jednání.md")}},
         t("čtení podle názvu souboru")},
        {t("get_transcript"), {{t("id"), idTajneho}, {t("range"), t("0-60")}}, t("čtení rozsahu")},
        {t("get_excerpt"),
         {{t("id"), idTajneho}, {t("query"), t("kryptonit")}},
         t("úryvek podle id")},
        {t("get_excerpt"),
         {{t("id"), idTajneho}, {t("at"), t("00:00:05")}},
         t("úryvek podle času")},
        {t("assign_project"),
         {{t("id"), idTajneho}, {t("project"), verejny}},
         t("přesun z důvěrného")},
        {t("rename_transcript"),
         {{t("id"), idTajneho}, {t("title"), t("Přejmenováno")}},
         t("přejmenování důvěrného")},
    };
    for (const auto& p : pripady) {
        const QString text = volej(nastroje, p.nastroj, p.argumenty).text;
        k.over(!MCPSamotest::unika(text, p.argumenty), [&] {
            return p.popis + QStringLiteral(": do výstupu ") + p.nastroj +
                   QStringLiteral(" prosákl důvěrný projekt: ") + zacatek(text, 200);
        });
    }
}

// A path as the tools read it: absolute, or relative to the transcripts
// folder.
QString vL(const QString& cesta) {
    return cesta.startsWith(u'/') ? cesta : l(cesta);
}

// Every path that reaches the confidential transcript is refused with the
// answer a missing file gets, so that a client cannot confirm a guessed title
// and date by the difference; the call is still marked for the journal. A
// folder name in other letter case reaches the file only where the file
// system ignores case; on one that tells case apart (as Linux file systems
// do) that path names no file at all.
void cestyDoDuverneho(Kontroly& k, const QList<MCPNastroj>& nastroje) {
    // The hidden files are named absolutely and relatively, directly and through the link, in the
    // subfolder and in lower case. A tool that only compared the path text with the folder name
    // would let the link and the lower-case form through.
    const QStringList cesty{
        l(tajny + QStringLiteral("/Kryptonit jednání.md")),
        tajny + QStringLiteral("/Kryptonit jednání.md"),
        odkaz + QStringLiteral("/Kryptonit jednání.md"),
        l(odkaz) + QStringLiteral("/Kryptonit jednání.md"),
        tajny + QStringLiteral("/archiv/Kryptonit archiv.md"),
        QStringLiteral("d2 tajný/Kryptonit jednání.md"),
    };
    const struct {
        QString nastroj;
        QJsonObject navic;
    } volani[] = {
        {QStringLiteral("get_transcript"), {}},
        {QStringLiteral("get_excerpt"), {{QStringLiteral("query"), QStringLiteral("kryptonit")}}},
        {QStringLiteral("rename_transcript"),
         {{QStringLiteral("title"), QStringLiteral("Přejmenováno")}}},
    };
    for (const QString& cesta : cesty) {
        for (const auto& n : volani) {
            // The id goes into a copy, because each row of volani is used again for the next path.
            QJsonObject argumenty = n.navic;
            argumenty.insert(QStringLiteral("id"), cesta);
            const MCPSamotest::Volani v = volej(nastroje, n.nastroj, argumenty);
            // The call has to fail, read like a missing file and not give itself away through
            // druh, while sber still records that something confidential was asked for. That last
            // demand is dropped when the path names no file. QFileInfo::exists follows links, so
            // the mark is required for the link paths wherever the link could be made.
            k.over(v.chyba && v.text.startsWith(QStringLiteral("No transcript at")) &&
                       v.druh != QStringLiteral("duverny") &&
                       (v.sber.duverny || !QFileInfo::exists(vL(cesta))),
                   [&] {
                       return n.nastroj + QStringLiteral(" s cestou „") + cesta +
                              QStringLiteral("“ má odmítnout jako důvěrné: ") +
                              zacatek(v.text, 160);
                   });
        }
    }
}

// Runs after the other two groups, so its file checks also cover the moves and renames they tried.
// Besides the refusals it checks that the public project stays usable, since tools that refused
// everything would pass the leak checks as well.
void duvernyProjekt(Kontroly& k, const QList<MCPNastroj>& nastroje) {
    const auto id = [](const QString& hodnota) {
        return QJsonObject{{QStringLiteral("id"), hodnota}};
    };
    const auto a = volej(nastroje, QStringLiteral("get_transcript"),
                         id(tajny + QStringLiteral("/neexistuje.md")));
    const auto b = volej(nastroje, QStringLiteral("get_transcript"),
                         id(QStringLiteral("D2 NEEXISTUJE/neexistuje.md")));
    // Only the opening words are compared, because the two calls ask for different paths.
    k.over(a.chyba && a.druh != QStringLiteral("duverny") &&
               a.text.startsWith(QStringLiteral("No transcript at")) &&
               b.text.startsWith(QStringLiteral("No transcript at")),
           [&] {
               return QStringLiteral(
                          "neexistující soubor v důvěrné složce má stejnou odpověď jako jinde: ") +
                      zacatek(a.text, 120);
           });

    const QString neexistujici = QStringLiteral("20991231-235959");
    const auto duverny = volej(nastroje, QStringLiteral("get_transcript"), id(idTajneho));
    const auto chybejici = volej(nastroje, QStringLiteral("get_transcript"), id(neexistujici));
    k.over(duverny.chyba, QStringLiteral("čtení důvěrného podle id má skončit chybou"));
    // The replies may differ in nothing but the id that was asked for. Each id is replaced by X in
    // its own reply, and then the whole texts must be equal.
    k.over(QString(duverny.text).replace(idTajneho, QStringLiteral("X")) ==
               QString(chybejici.text).replace(neexistujici, QStringLiteral("X")),
           QStringLiteral("odpověď na důvěrné id se liší od odpovědi na neexistující id"));
    k.over(duverny.sber.duverny,
           QStringLiteral("žádost o důvěrný přepis podle id se nepozná (deník)"));

    // Here the refusal is open: druh must be "duverny", unlike for the paths in cestyDoDuverneho.
    // The project already exists, so create must make no difference to the outcome.
    for (bool zalozit : {false, true}) {
        const auto v = volej(nastroje, QStringLiteral("assign_project"),
                             {{QStringLiteral("id"), MCPSamotest::idVerejneho},
                              {QStringLiteral("project"), tajny},
                              {QStringLiteral("create"), zalozit}});
        k.over(v.chyba && v.druh == QStringLiteral("duverny"), [&] {
            return QStringLiteral("assign_project do důvěrného projektu (create ") +
                   (zalozit ? QStringLiteral("true") : QStringLiteral("false")) +
                   QStringLiteral(") má odmítnout: ") + zacatek(v.text, 160);
        });
    }
    // The file is opened at its original path, so a move fails this check just as a text that lost
    // its title does.
    QFile soubor(l(tajny + QStringLiteral("/Kryptonit jednání.md")));
    k.over(soubor.open(QIODevice::ReadOnly) &&
               QString::fromUtf8(soubor.readAll()).contains(QStringLiteral("Kryptonit jednání")),
           QStringLiteral("důvěrný přepis se nesmí změnit"));
    k.over(QFileInfo::exists(l(verejny + QStringLiteral("/Veřejná porada.md"))),
           QStringLiteral("veřejný přepis zůstal na místě"));

    const auto seznam =
        volej(nastroje, QStringLiteral("list_transcripts"), {{QStringLiteral("project"), verejny}});
    k.over(!seznam.chyba && seznam.text.contains(MCPSamotest::idVerejneho), [&] {
        return QStringLiteral("veřejný projekt je v seznamu: ") + zacatek(seznam.text, 160);
    });
    // Compared for equality, so a confidential id recorded beside the public one fails too.
    k.over(seznam.sber.ids == QStringList{MCPSamotest::idVerejneho}, [&] {
        return QStringLiteral("deník: id vypsaných přepisů ") +
               SamotestHodnota::seznam(seznam.sber.ids);
    });
    const QString posledni = volej(nastroje, QStringLiteral("latest_transcript")).text;
    k.over(!posledni.contains(idTajneho) && !posledni.contains(idArchivu),
           QStringLiteral("latest_transcript nevrací novější důvěrný přepis"));
    // Both sides go through sloz, so that they are compared in the same form.
    k.over(sloz(volej(nastroje, QStringLiteral("list_projects")).text).contains(sloz(verejny)),
           QStringLiteral("list_projects ukazuje veřejný projekt"));

    // The list has to be intact at this point; necitelnySeznam damages it later. An unreadable
    // list gets its own message, to tell it from a readable one without a confidential project.
    const KontrolaAI::Stav stav = KontrolaAI::stav();
    if (stav.druh == KontrolaAI::Stav::Druh::necitelne) {
        k.pridej(QStringLiteral("projekty.json má jít přečíst"));
    } else {
        k.over(!stav.duverne.isEmpty(), QStringLiteral("důvěrný projekt je v projekty.json"));
    }
}

}  // namespace

QStringList samotestKontroly() {
    return samotestKontroly(MCPNastroje::vsechny());
}

QStringList samotestKontroly(const QList<MCPNastroj>& nastroje) {
    // The suite deletes folders and rewrites the project list, so it stops before touching
    // anything unless both variables are set. The message is returned like a failed check, so that
    // a run that never started is not taken for a passed one.
    if (qEnvironmentVariable("KVELO_KNIHOVNA").isEmpty() ||
        qEnvironmentVariable("KVELO_PODPORA").isEmpty()) {
        return {QStringLiteral("test potřebuje oddělenou knihovnu")};
    }
    // Must exist before the first uklid, which already restores the files from it.
    const Puvodni puvodni;
    // Also what an interrupted earlier run left goes first.
    uklid(puvodni);
    // The destructor cleans up after a normal return and after an exception alike. naKonci is
    // declared after puvodni and so destroyed before it, which keeps the reference valid.
    struct Uklid {
        const Puvodni& puvodni;
        ~Uklid() { uklid(puvodni); }
    } const naKonci{puvodni};
    // The guard is already in place, so a half-built library is removed too. The list is kept
    // because kontrolyOdpovedi needs it to replace the one it damages.
    const QList<Projekt> seznam = pripravKnihovnu();

    Kontroly k;
    unikyZOdpovedi(k, nastroje);
    cestyDoDuverneho(k, nastroje);
    duvernyProjekt(k, nastroje);
    MCPJadro jadro;
    // Has to come last: it overwrites the project list, and if saving it again failed, the
    // confidential project would be missing for the checks above.
    MCPSamotest::kontrolyOdpovedi(k, nastroje, jadro, seznam);
    return k.selhani();
}

}  // namespace kvelo::MCPServer
