#include "mcp/MCPNastroje.h"

#include "core/Cesty.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/PromennaKvelo.h"
#include "core/Unicode.h"
#include "mcp/MCPChybaNastroje.h"
#include "mcp/MCPData.h"
#include "mcp/MCPIndex.h"
#include "store/DoLogu.h"
#include "store/Index.h"
#include "store/KontrolaAI.h"
#include "store/Projekty.h"
#include "store/Sklad.h"
#include "store/SkladChyba.h"
#include "store/SkladNazvy.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

// The two tools that change the library, assign_project and
// rename_transcript. Every change goes through the transcript store, which
// writes atomically, merges with or refuses a file changed meanwhile, keeps
// the previous version and updates the index.

namespace kvelo::MCPNastroje {

namespace {

constexpr qsizetype nejdelsiProjekt = 80;
constexpr qsizetype nejdelsiNazev = 200;

bool maRidiciZnak(const QString& text) {
    const std::vector<char32_t> znaky = Unicode::skalary(text);
    return std::any_of(znaky.cbegin(), znaky.cend(), Unicode::jeRidiciZnak);
}

// Refuses a change whose file would land outside the library.
void overCil(const Prepis& prepis, const QString& nastroj) {
    if (!MCPData::jeSouborProjektu(Sklad::cilovaCesta(prepis))) {
        log(QStringLiteral("MCP: ") + nastroj + QStringLiteral(" odmítnut zápis mimo knihovnu"));
        throw MCPChybaNastroje(QStringLiteral("Refusing to write outside the transcript library."));
    }
}

// Saves through the store; a refusal of the store reaches the client with the
// store's own text. INDEX.md is written from the server's index, which reads
// only the files that changed and has just checked the others' status.
Prepis uloz(const Prepis& prepis) {
    const Sklad::ZdrojIndexu zdroj([] { return MCPIndex::sdilene().ukazatele(); },
                                   MCPIndex::znamySoubor);
    try {
        return Sklad::uloz(prepis);
    } catch (const SkladChyba& chyba) {
        throw MCPChybaNastroje(chyba.popis());
    }
}

// A test build pauses here while the file that KVELO_TEST_MCP_PRED_ZAPISEM
// names exists: it creates the file, and a test changes the project list
// before it removes it again.
void pauzaPredZapisem() {
    if (Identita::jeOstra()) {
        return;
    }
    const std::optional<QString> znacka = promennaKvelo("KVELO_TEST_MCP_PRED_ZAPISEM");
    if (!znacka) {
        return;
    }
    QFile soubor(*znacka);
    if (!soubor.open(QIODevice::WriteOnly)) {
        return;
    }
    soubor.close();
    QDeadlineTimer limit(std::chrono::seconds(30));
    while (QFileInfo::exists(*znacka) && !limit.hasExpired()) {
        QThread::msleep(10);
    }
}

// Called under the projects lock right before a write: whether the project,
// or the project folder that the path lies in, has become confidential since
// the call read the list. The lock is held until the write is done, so that
// the application cannot mark it between this check and the write.
bool duvernyTed(const QString& projekt, const QString& cesta) {
    const QSet<QString> duverne = MCPData::duverneTed();
    return KontrolaAI::jeDuverny(projekt, duverne) ||
           KontrolaAI::jeVDuvernem(MCPData::vyresenaCesta(cesta),
                                   MCPData::vyresenaCesta(Cesty::prepisy()), duverne);
}

// Adds a project of that name to the project list unless it holds one
// already. A list that cannot be written is the call's failure: the answer
// must not tell of a project that Kvelo does not know.
void zapisDoSeznamu(const QString& nazev) {
    // Read and written under the list's lock, so that a change the
    // application makes meanwhile (a confidential flag) is not put back.
    const Projekty::Zamek zamek;
    QList<Projekt> projekty = Projekty::nacti();
    const QString klic = MCPData::slozeny(nazev);
    if (std::any_of(projekty.cbegin(), projekty.cend(),
                    [&](const Projekt& p) { return MCPData::slozeny(p.nazev) == klic; })) {
        return;
    }
    const QStringList& paleta = Projekty::paleta();
    Projekt novy;
    novy.nazev = nazev;
    novy.barva = paleta[projekty.size() % paleta.size()];
    projekty.append(novy);
    try {
        Projekty::uloz(projekty);
    } catch (const Projekty::ProjektyChyba&) {
        // Projekty::uloz has logged why.
        throw MCPChybaNastroje(
            QStringLiteral("Kvelo could not write its project list, so project \"") +
            MCPData::naRadek(nazev) +
            QStringLiteral("\" was not created and nothing was moved. Tell "
                           "the user; Kvelo's log says why."));
    }
}

}  // namespace

QString novyNazevProjektu(const QString& nazev) {
    const QString jmeno = nazev.trimmed();
    if (jmeno.isEmpty()) {
        throw MCPChybaNastroje(QStringLiteral("The project name is empty."));
    }
    if (jmeno.contains(QLatin1Char('/')) || jmeno.contains(QLatin1Char('\\')) ||
        jmeno.contains(QStringLiteral("..")) || jmeno.startsWith(QLatin1Char('.')) ||
        maRidiciZnak(jmeno)) {
        throw MCPChybaNastroje(QStringLiteral("Invalid project name \"") + jmeno +
                               QStringLiteral("\": it must not contain '/', '\\', '..', control "
                                              "characters or start with '.'."));
    }
    if (Unicode::pocetZnaku(jmeno) > nejdelsiProjekt) {
        throw MCPChybaNastroje(QStringLiteral("The project name is too long (max 80 characters)."));
    }
    return Sklad::bezpecnyNazev(jmeno);
}

QString assignProject(const MCPArgumenty& a, MCPSber& sber) {
    const QString id = a.povinnyText(QStringLiteral("id"));
    const QString nazev = a.povinnyText(QStringLiteral("project"));
    const bool vytvorit = a.ano(QStringLiteral("create"));
    const MCPKnihovna knihovna = MCPData::knihovna();
    const auto duverny = [&nazev] {
        return MCPChybaNastroje(
            QStringLiteral("Project \"") + nazev +
                QStringLiteral("\" is marked as confidential (\"Důvěrný\") in Kvelo and is not "
                               "available to AI. The user can move the transcript there in the "
                               "Kvelo library."),
            QStringLiteral("duverny"));
    };
    if (KontrolaAI::jeDuverny(nazev, knihovna.duverne)) {
        throw duverny();
    }
    const Prepis prepis = MCPData::cely(MCPData::najdiPrepisBezZaznamu(id, knihovna, sber));
    sber.ids.append(prepis.id);

    const QList<MCPProjekt> projekty = MCPData::projekty(knihovna);
    const MCPData::NalezProjektu nalez = MCPData::najdiProjekt(nazev, projekty);
    QString cil;
    if (nalez.presny) {
        cil = nalez.presny->nazev;
    } else if (!vytvorit) {
        QString text = QStringLiteral("Project \"") + nazev + QStringLiteral("\" does not exist.");
        if (!nalez.podobne.isEmpty()) {
            text += QStringLiteral(" Did you mean: ") + MCPData::seznamNazvu(nalez.podobne) +
                    QLatin1Char('?');
        }
        throw MCPChybaNastroje(text + QStringLiteral(" Existing projects: ") +
                               MCPData::seznamNazvu(projekty) +
                               QStringLiteral(". To create a new project, call assign_project "
                                              "again with create: true."));
    } else {
        cil = novyNazevProjektu(nazev);
    }

    if (MCPData::slozeny(prepis.projekt) == MCPData::slozeny(Sklad::bezpecnyNazev(cil))) {
        return QLatin1Char('"') + MCPData::naRadek(prepis.nazev) + QStringLiteral("\" (") +
               MCPData::naRadek(prepis.id) + QStringLiteral(") is already in project ") +
               MCPData::naRadek(prepis.projekt) + QStringLiteral(". Nothing changed.\nFile: ") +
               MCPData::naRadek(prepis.url);
    }

    Prepis presunuty = prepis;
    presunuty.projekt = cil;
    // A name that no project matched exactly may still lead to an existing
    // folder (its safe form is another project's folder name): the answer
    // tells of a new project only when its folder appears with this move.
    const QString slozka = QFileInfo(Sklad::cilovaCesta(presunuty)).absolutePath();
    // A folder link under another name may lead into a confidential
    // project's folder: where the file would land decides, not the name.
    if (KontrolaAI::jeVDuvernem(MCPData::vyresenaCesta(slozka),
                                MCPData::vyresenaCesta(Cesty::prepisy()), knihovna.duverne)) {
        throw duverny();
    }
    overCil(presunuty, QStringLiteral("assign_project"));
    pauzaPredZapisem();
    const Projekty::Zamek zamek;
    if (duvernyTed(cil, slozka)) {
        throw duverny();
    }
    const bool novaSlozka = !nalez.presny && !QFileInfo::exists(slozka);
    // The list gains the project only when the answer tells of a new one: a
    // folder that existed already is listed by its own name. It is written
    // first, so that a list that cannot be written leaves the transcript
    // where it was.
    if (novaSlozka) {
        zapisDoSeznamu(cil);
    }
    const Prepis ulozeny = uloz(presunuty);

    QString text = QStringLiteral("Moved \"") + MCPData::naRadek(prepis.nazev) +
                   QStringLiteral("\" (") + MCPData::naRadek(prepis.id) +
                   QStringLiteral(") from ") + MCPData::naRadek(prepis.projekt) +
                   QStringLiteral(" to ") + MCPData::naRadek(cil) + QStringLiteral(".\n");
    if (novaSlozka) {
        text += QStringLiteral("Created new project \"") + cil + QStringLiteral("\" (folder ") +
                MCPData::naRadek(QFileInfo(ulozeny.url).absolutePath()) + QStringLiteral(").\n");
    }
    log(QStringLiteral("MCP: ") + prepis.id + QStringLiteral(" přesunut do projektu [") +
        DoLogu::nazev(cil) + QLatin1Char(']'));
    return text + QStringLiteral("File: ") + MCPData::naRadek(ulozeny.url);
}

QString renameTranscript(const MCPArgumenty& a, MCPSber& sber) {
    const QString id = a.povinnyText(QStringLiteral("id"));
    // A lone half of a surrogate pair (a JSON escape can send one) is read as
    // the file will hold it, U+FFFD, so that the answer names the title that
    // was written, not a "?" of the UTF-8 encoder.
    const QString nazev = Unicode::celeZnaky(
        MCPData::slova(a.povinnyText(QStringLiteral("title"))).join(QLatin1Char(' ')));
    if (Unicode::pocetZnaku(nazev) > nejdelsiNazev) {
        throw MCPChybaNastroje(QStringLiteral("The title is too long (max 200 characters)."));
    }
    if (maRidiciZnak(nazev)) {
        throw MCPChybaNastroje(QStringLiteral("The title must not contain control characters."));
    }
    const Prepis prepis = MCPData::cely(MCPData::najdiPrepis(id, sber));
    sber.ids.append(prepis.id);
    if (Unicode::stejne(prepis.nazev, nazev)) {
        return QStringLiteral("The title is already \"") + nazev +
               QStringLiteral("\". Nothing changed.\nFile: ") + MCPData::naRadek(prepis.url);
    }
    Prepis prejmenovany = prepis;
    prejmenovany.nazev = nazev;
    overCil(prejmenovany, QStringLiteral("rename_transcript"));
    pauzaPredZapisem();
    const Projekty::Zamek zamek;
    if (duvernyTed(prepis.projekt, prepis.url)) {
        throw MCPData::duvernyPrepis();
    }
    const Prepis ulozeny = uloz(prejmenovany);
    log(QStringLiteral("MCP: ") + prepis.id + QStringLiteral(" přejmenován"));
    return QStringLiteral("Renamed ") + MCPData::naRadek(prepis.id) + QStringLiteral(" from \"") +
           MCPData::naRadek(prepis.nazev) + QStringLiteral("\" to \"") + nazev +
           QStringLiteral("\".\nFile: ") + MCPData::naRadek(ulozeny.url);
}

}  // namespace kvelo::MCPNastroje
