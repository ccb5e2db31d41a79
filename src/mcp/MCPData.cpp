#include "mcp/MCPData.h"

#include "core/Cesty.h"
#include "core/Log.h"
#include "core/Unicode.h"
#include "mcp/MCPIndex.h"
#include "store/KontrolaAI.h"
#include "store/Projekt.h"
#include "store/Projekty.h"
#include "store/Sklad.h"
#include "store/SkladNazvy.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <functional>
#include <vector>

namespace kvelo::MCPData {

namespace {

const QString neniSeznamProjektu = QStringLiteral(
    "Kvelo cannot read its project list right now, so it cannot tell which projects are "
    "confidential. No transcripts are available to AI until that is fixed. Tell the user to "
    "open Kvelo › Nastavení › Projekty.");

const QString duvernyPrepisText = QStringLiteral(
    "This transcript is in a project the user marked as confidential (\"Důvěrný\") in Kvelo, "
    "so it is not available to AI. Tell the user; they can change it in Kvelo › Nastavení › "
    "Projekty. Do not read the file from disk instead.");

QString nazevSouboru(const QString& cesta) {
    return cesta.mid(cesta.lastIndexOf(QLatin1Char('/')) + 1);
}

QString slozenaSlozka(const MCPProjekt& projekt) {
    return slozeny(nazevSouboru(projekt.slozka));
}

bool jeNezarazeno(const QString& nazev) {
    return Unicode::stejne(nazev, Projekt::nezarazeno);
}

// The order of names for people. A server that an AI client starts has no
// locale in its environment, and the C locale would put "Banka" before
// "archiv": then the application's own language orders them.
QCollator razeni() {
    const QLocale jazyk;
    return QCollator(jazyk.language() == QLocale::C ? Unicode::cesky() : jazyk);
}

// Files that a walk of the transcripts folder met but whose link leads
// outside it are not the library's: AI gets nothing of them.
MCPPrepisy jenZKnihovny(MCPPrepisy prepisy) {
    const QString koren = Cesty::prepisy();
    const auto mimo = [&](const Prepis& p) {
        return KontrolaAI::vedeMimo(p.url, koren, MCPIndex::jeOdkaz);
    };
    if (std::none_of(prepisy.cbegin(), prepisy.cend(), mimo)) {
        return prepisy;
    }
    MCPPrepisy vysledek;
    for (qsizetype i = 0; i < prepisy.size(); ++i) {
        if (!mimo(prepisy[i])) {
            vysledek.append(prepisy.ukazatel(i));
        }
    }
    log(QStringLiteral("MCP: ") + QString::number(prepisy.size() - vysledek.size()) +
        QStringLiteral(" odkazů vede mimo složku přepisů, AI je nevidí"));
    return vysledek;
}

void logujOdkazy(qsizetype odkazu) {
    if (odkazu > 0) {
        log(QStringLiteral("MCP: ") + QString::number(odkazu) +
            QStringLiteral(" odkazů z viditelných projektů vede do důvěrného projektu, AI je "
                           "nevidí"));
    }
}

QList<Prepis> shoda(const MCPPrepisy& prepisy, const std::function<bool(const Prepis&)>& test) {
    QList<Prepis> vysledek;
    std::copy_if(prepisy.cbegin(), prepisy.cend(), std::back_inserter(vysledek), test);
    return vysledek;
}

// One, several or no transcript for a stage of the lookup.
std::optional<Prepis> jediny(const QString& co, const QList<Prepis>& nalezene) {
    if (nalezene.size() == 1) {
        return nalezene.first();
    }
    if (nalezene.size() > 1) {
        throw nejednoznacne(co, nalezene);
    }
    return std::nullopt;
}

Prepis podleCesty(const QString& z, const MCPKnihovna& knihovna, MCPSber& sber) {
    const QStringList kusy = z.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (kusy.contains(QStringLiteral(".."))) {
        throw MCPChybaNastroje(QStringLiteral("The path must not contain \"..\"."));
    }
    QString cesta = z;
    if (cesta == QStringLiteral("~") || cesta.startsWith(QStringLiteral("~/"))) {
        cesta = Cesty::home() + cesta.mid(1);
    }
    if (!cesta.startsWith(QLatin1Char('/'))) {
        cesta = Cesty::prepisy() + QLatin1Char('/') + cesta;
    }
    const QString vyresena = vyresenaCesta(cesta);
    const QString koren = vyresenaCesta(Cesty::prepisy());
    if (!vyresena.startsWith(koren + QLatin1Char('/'))) {
        throw MCPChybaNastroje(QStringLiteral("The path is outside the transcript library (") +
                               Cesty::prepisy() + QStringLiteral(")."));
    }
    const QString nenalezeno = QStringLiteral("No transcript at ") + cesta +
                               QStringLiteral(". Use list_transcripts to see the files.");
    const bool skryty =
        KontrolaAI::jeVDuvernem(vyresena, koren, knihovna.duverne) ||
        std::any_of(knihovna.skryte.cbegin(), knihovna.skryte.cend(),
                    [&](const Prepis& p) { return vyresenaCesta(p.url) == vyresena; });
    // A confidential path gets the answer of a missing one, whether a file
    // is there or not: a refusal would let a client confirm a guessed title
    // and date. The journal still records the attempt.
    if (skryty) {
        sber.duverny = true;
        throw MCPChybaNastroje(nenalezeno);
    }
    for (const Prepis& p : knihovna.viditelne) {
        if (vyresenaCesta(p.url) == vyresena) {
            return p;
        }
    }
    throw MCPChybaNastroje(nenalezeno);
}

// The library that `nacti` reads, split for AI. The confidential list is read
// before and after the transcripts, and a project confidential in either
// read stays hidden: the application changes the list and moves the files as
// separate steps (a rename, a removal, its undo), and a read that fell
// between them would otherwise pair files of one moment with the list of
// another.
MCPKnihovna nactiKnihovnu(const std::function<MCPPrepisy()>& nacti) {
    QSet<QString> duverne = duverneTed();
    MCPPrepisy vse = jenZKnihovny(nacti());
    duverne.unite(duverneTed());
    if (duverne.isEmpty()) {
        return {std::move(vse), {}, {}};
    }
    // The records stay where the index keeps them; the split passes on
    // pointers to them.
    const KontrolaAI::Skryte s = KontrolaAI::skryte(
        vse.size(), [&](qsizetype i) -> const Prepis& { return vse[i]; }, duverne,
        vyresenaCesta(Cesty::prepisy()), MCPIndex::znamySoubor);
    logujOdkazy(static_cast<qsizetype>(s.odkazy.size()));
    MCPKnihovna k{{}, {}, std::move(duverne)};
    for (const std::vector<qsizetype>* pozice : {&s.vDuvernych, &s.odkazy}) {
        for (const qsizetype i : *pozice) {
            k.skryte.append(vse.ukazatel(i));
        }
    }
    const std::vector<bool> skryt = s.maska(vse.size());
    k.viditelne.reserve(vse.size() - k.skryte.size());
    for (qsizetype i = 0; i < vse.size(); ++i) {
        if (!skryt[static_cast<size_t>(i)]) {
            k.viditelne.append(vse.ukazatel(i));
        }
    }
    return k;
}

}  // namespace

QSet<QString> duverneTed() {
    KontrolaAI::Stav stav = KontrolaAI::stav();
    if (stav.druh == KontrolaAI::Stav::Druh::necitelne) {
        log(
            QStringLiteral("MCP: projekty.json nejde celý přečíst, důvěrné projekty nejsou známé, "
                           "přepisy se AI nevydávají"));
        throw MCPChybaNastroje(neniSeznamProjektu);
    }
    return std::move(stav.duverne);
}

MCPChybaNastroje duvernyPrepis() {
    return MCPChybaNastroje(duvernyPrepisText, QStringLiteral("duverny"));
}

MCPKnihovna knihovna() {
    return nactiKnihovnu([] { return MCPIndex::sdilene(); });
}

Prepis cely(const Prepis& prepis) {
    if (prepis.odlozeny) {
        return prepis;
    }
    if (std::optional<Prepis> cely = Prepis::nacti(prepis.url); cely && cely->id == prepis.id) {
        return std::move(*cely);
    }
    // Moved or deleted since the library was listed a moment ago.
    throw MCPChybaNastroje(QStringLiteral("No transcript at ") + prepis.url +
                           QStringLiteral(". Use list_transcripts to see the files."));
}

Rozdeleni rozdel(QList<Prepis> prepisy, const QSet<QString>& duverne, const QString& koren) {
    Rozdeleni r = KontrolaAI::rozdel(std::move(prepisy), duverne, koren, MCPIndex::znamySoubor);
    logujOdkazy(r.odkazu);
    return r;
}

bool jeSouborProjektu(const QString& cesta) {
    const QString koren = vyresenaCesta(Cesty::prepisy());
    const QString cista = QDir::cleanPath(cesta);
    const QString slozka =
        vyresenaCesta(cista.left(std::max<qsizetype>(cista.lastIndexOf(QLatin1Char('/')), 1)));
    return vyresenaCesta(cista).startsWith(koren + QLatin1Char('/')) &&
           QDir::cleanPath(slozka + QStringLiteral("/..")) == koren &&
           QFileInfo(cista).suffix() == QStringLiteral("md");
}

QList<MCPProjekt> projekty(const MCPKnihovna& knihovna) {
    const QString koren = Cesty::prepisy();
    QList<MCPProjekt> vysledek;
    QSet<QString> klice;
    // A project found as a folder keeps that folder even where its name has
    // no safe form of the same spelling (a line break in it): its transcripts
    // are counted and filtered by the folder they are in.
    const auto pridej = [&](const QString& nazev, const QString& popis,
                            const QStringList& klicovaSlova,
                            const std::optional<QString>& slozka = std::nullopt) {
        const QString klic = KontrolaAI::klic(nazev);
        if (KontrolaAI::jeDuverny(nazev, knihovna.duverne) || klice.contains(klic)) {
            return;
        }
        klice.insert(klic);
        vysledek.append(
            {nazev, popis, klicovaSlova, slozka.value_or(Sklad::slozkaProjektu(koren, nazev)), 0});
    };

    // First, so that its description is kept when a folder of that name
    // exists, as it normally does.
    pridej(Projekt::nezarazeno, QStringLiteral("Unassigned transcripts (Nezařazeno)."), {});
    for (const Projekt& p : Projekty::nacti()) {
        pridej(p.nazev, p.popis, p.klicovaSlova);
    }

    const QCollator poradi = razeni();
    QStringList slozky;
    for (const QFileInfo& info :
         QDir(koren).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        slozky.append(info.fileName());
    }
    std::sort(slozky.begin(), slozky.end(),
              [&](const QString& a, const QString& b) { return poradi.compare(a, b) < 0; });
    for (const QString& s : slozky) {
        pridej(s, {}, {}, koren + QLatin1Char('/') + s);
    }

    QSet<QString> videne;
    std::vector<std::vector<char32_t>> zPrepisu;
    for (const Prepis& p : knihovna.viditelne) {
        if (!videne.contains(p.projekt)) {
            videne.insert(p.projekt);
            zPrepisu.push_back(Unicode::skalary(p.projekt));
        }
    }
    std::sort(zPrepisu.begin(), zPrepisu.end());
    for (const auto& nazev : zPrepisu) {
        pridej(Unicode::zeSkalaru(nazev), {}, {});
    }

    // Counted by name first: a library has a few dozen names and thousands
    // of transcripts, and each name is folded once.
    QHash<QString, int> podleNazvu;
    for (const Prepis& p : knihovna.viditelne) {
        ++podleNazvu[p.projekt];
    }
    QHash<QString, int> pocty;
    for (auto it = podleNazvu.cbegin(); it != podleNazvu.cend(); ++it) {
        pocty[slozeny(it.key())] += it.value();
    }
    for (MCPProjekt& p : vysledek) {
        p.pocet = pocty.value(slozenaSlozka(p));
    }

    std::stable_sort(vysledek.begin(), vysledek.end(),
                     [&](const MCPProjekt& a, const MCPProjekt& b) {
                         const bool aPosledni = jeNezarazeno(a.nazev);
                         const bool bPosledni = jeNezarazeno(b.nazev);
                         if (aPosledni != bPosledni) {
                             return bPosledni;
                         }
                         return !aPosledni && poradi.compare(a.nazev, b.nazev) < 0;
                     });
    return vysledek;
}

NalezProjektu najdiProjekt(const QString& nazev, const QList<MCPProjekt>& projekty) {
    const QString klic = slozeny(nazev);
    for (const MCPProjekt& p : projekty) {
        if (slozeny(p.nazev) == klic || slozenaSlozka(p) == klic) {
            return {p, {}};
        }
    }
    NalezProjektu nalez;
    const bool delsi = Unicode::pocetZnaku(klic) > 2;
    for (const MCPProjekt& p : projekty) {
        const QString jeho = slozeny(p.nazev);
        if (jeho.contains(klic) || (delsi && klic.contains(jeho))) {
            nalez.podobne.append(p);
        }
    }
    return nalez;
}

FiltrProjektu filtrProjektu(const std::optional<QString>& nazev, const MCPKnihovna& knihovna,
                            MCPSber& sber) {
    if (!nazev) {
        return {};
    }
    if (KontrolaAI::jeDuverny(*nazev, knihovna.duverne)) {
        sber.duverny = true;
    }
    const QList<MCPProjekt> vsechny = projekty(knihovna);
    const NalezProjektu nalez = najdiProjekt(*nazev, vsechny);
    if (nalez.presny) {
        return {nalez.presny, std::nullopt};
    }
    if (nalez.podobne.size() == 1) {
        const MCPProjekt& p = nalez.podobne.first();
        return {p, QStringLiteral("Project \"") + *nazev + QStringLiteral("\" interpreted as \"") +
                       naRadek(p.nazev) + QStringLiteral("\".")};
    }
    if (nalez.podobne.isEmpty()) {
        throw MCPChybaNastroje(QStringLiteral("Unknown project \"") + *nazev +
                               QStringLiteral("\". Existing projects: ") + seznamNazvu(vsechny) +
                               QLatin1Char('.'));
    }
    throw MCPChybaNastroje(QStringLiteral("Project \"") + *nazev +
                           QStringLiteral("\" is ambiguous: ") + seznamNazvu(nalez.podobne) +
                           QStringLiteral(". Use the exact name."));
}

bool patri(const Prepis& prepis, const MCPProjekt& projekt) {
    return slozeny(prepis.projekt) == slozenaSlozka(projekt);
}

Prepis najdiPrepisBezZaznamu(const QString& co, const MCPKnihovna& knihovna, MCPSber& sber) {
    const QString z = co.trimmed();
    if (z.isEmpty()) {
        throw MCPChybaNastroje(QStringLiteral("Missing transcript id."));
    }
    if (std::any_of(knihovna.skryte.cbegin(), knihovna.skryte.cend(),
                    [&](const Prepis& p) { return p.id == z; })) {
        sber.duverny = true;
    }

    const QList<Prepis> sId = shoda(knihovna.viditelne, [&](const Prepis& p) { return p.id == z; });
    if (sId.size() == 1) {
        return sId.first();
    }
    if (sId.size() > 1) {
        QStringList radky{QStringLiteral("Several files share the id ") + z +
                          QStringLiteral("; pass the file path instead:")};
        for (const Prepis& p : sId) {
            radky.append(QStringLiteral("- ") + naRadek(p.url));
        }
        throw MCPChybaNastroje(radky.join(QLatin1Char('\n')));
    }

    if (z.contains(QLatin1Char('/')) || z.startsWith(QLatin1Char('~'))) {
        return podleCesty(z, knihovna, sber);
    }

    if (z.endsWith(QStringLiteral(".md"), Qt::CaseInsensitive)) {
        if (auto p = jediny(z, shoda(knihovna.viditelne, [&](const Prepis& k) {
                                return Unicode::stejne(nazevSouboru(k.url), z);
                            }))) {
            return *p;
        }
    }

    const QString slozenyZ = slozeny(z);
    if (auto p = jediny(z, shoda(knihovna.viditelne,
                                 [&](const Prepis& k) { return slozeny(k.nazev) == slozenyZ; }))) {
        return *p;
    }

    if (auto p = jediny(z, shoda(knihovna.viditelne, [&](const Prepis& k) {
                            return obsahuje(k.nazev, z) || k.id.startsWith(z) ||
                                   obsahuje(QFileInfo(k.url).completeBaseName(), z);
                        }))) {
        return *p;
    }
    throw MCPChybaNastroje(QStringLiteral("No transcript matches \"") + z +
                           QStringLiteral("\". Use list_transcripts or search_transcripts to "
                                          "find the id."));
}

Prepis najdiPrepis(const QString& co, MCPSber& sber) {
    // The project list is read before and after, as for the whole library.
    QSet<QString> duverne = duverneTed();
    if (std::optional<Prepis> prepis = MCPIndex::jedinyPodleId(co.trimmed())) {
        duverne.unite(duverneTed());
        const QString koren = Cesty::prepisy();
        // Both filters judge each file on its own, except for a file that
        // has another name in the library, which the index has ruled out.
        QList<Prepis> vybrany =
            KontrolaAI::jenZKnihovny({std::move(*prepis)}, koren, MCPIndex::jeOdkaz);
        if (!vybrany.isEmpty() && !duverne.isEmpty()) {
            vybrany = KontrolaAI::rozdel(std::move(vybrany), duverne, vyresenaCesta(koren),
                                         MCPIndex::znamySoubor)
                          .viditelne;
        }
        if (!vybrany.isEmpty()) {
            return vybrany.first();
        }
    }
    return najdiPrepisBezZaznamu(co, knihovna(), sber);
}

MCPChybaNastroje nejednoznacne(const QString& co, const QList<Prepis>& prepisy) {
    constexpr qsizetype nejvys = 10;
    QStringList radky{QStringLiteral("\"") + co + QStringLiteral("\" matches ") +
                      QString::number(prepisy.size()) +
                      QStringLiteral(" transcripts; pass one of these ids:")};
    for (const Prepis& p : prepisy.mid(0, nejvys)) {
        radky.append(radek(p));
    }
    if (prepisy.size() > nejvys) {
        radky.append(QStringLiteral("… and ") + QString::number(prepisy.size() - nejvys) +
                     QStringLiteral(" more."));
    }
    return MCPChybaNastroje(radky.join(QLatin1Char('\n')));
}

QString seznamNazvu(const QList<MCPProjekt>& projekty) {
    QStringList nazvy;
    for (const MCPProjekt& p : projekty) {
        nazvy.append(naRadek(p.nazev));
    }
    return nazvy.join(QStringLiteral(", "));
}

}  // namespace kvelo::MCPData
