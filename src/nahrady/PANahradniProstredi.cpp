/*
 * Stands in for the machine: queries are answered from tables in memory, while files are real ones
 * under a fresh temporary folder that plays the home. A program run goes through `spust`, which
 * logs it and passes it to a replaceable handler; `napodobClaudeCLI` installs one that edits a
 * JSON file in that home. A scenario fills the tables and writes files, lets the code under test
 * run, then reads the files and the log back. It has to call `uklid` at the end, since destroying
 * the object does not remove the folder.
 */
#include "nahrady/PANahradniProstredi.h"

#include "aiconnect/PAKatalog.h"
#include "core/Unicode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace kvelo {

namespace {

// A failed run: code 1 and the text in the last field, which a successful run leaves empty.
PAVystupProcesu odmitnuti(const QString& text) {
    return {1, {}, text};
}

}  // namespace

PANahradniProstredi::PANahradniProstredi(QString binarka)
    : hodiny(QDateTime::fromSecsSinceEpoch(1'795'000'000, Qt::UTC)), binarka_(std::move(binarka)) {
    const QString slozka = QDir::tempPath() + QStringLiteral("/kvelo-pripojit-ai-") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(slozka);
    // Links in the temporary path are resolved, so the home compares equal to paths made canonical
    // elsewhere. The result is empty when the folder could not be made; the plain path then stays.
    const QString skutecna = QFileInfo(slozka).canonicalFilePath();
    domov_ = skutecna.isEmpty() ? slozka : skutecna;
    slozkaZaloh_ = cesta(QStringLiteral(".local/share/kvelo/zalohy-ai"));
    spustitelne.insert(binarka_);
}

void PANahradniProstredi::nastavBinarku(const QString& binarka) {
    binarka_ = binarka;
    // The former path stays in the set and remains executable.
    spustitelne.insert(binarka);
}

std::optional<QString> PANahradniProstredi::promenna(const QString& nazev) const {
    const auto i = promenne.constFind(nazev);
    return i == promenne.cend() ? std::nullopt : std::optional<QString>(*i);
}

std::optional<QString> PANahradniProstredi::aplikace(const QStringList& desktopID) const {
    // The order of the ids decides, not that of the table.
    for (const QString& id : desktopID) {
        if (const auto i = aplikaceDle.constFind(id); i != aplikaceDle.cend()) {
            return *i;
        }
    }
    return std::nullopt;
}

std::optional<QDateTime> PANahradniProstredi::spustenoOd(const QStringList& programy) const {
    for (const QString& program : programy) {
        if (const auto i = bezi.constFind(program); i != bezi.cend()) {
            return *i;
        }
    }
    return std::nullopt;
}

bool PANahradniProstredi::jeSpustitelny(const QString& cesta) const {
    return spustitelne.contains(cesta);
}

PAVystupProcesu PANahradniProstredi::spust(const QString& program, const QStringList& argumenty,
                                           double) {
    // Logged before the handler is asked, so refused runs appear too.
    prikazy.push_back({program, argumenty});
    if (priSpusteni) {
        return priSpusteni(program, argumenty);
    }
    return {127, {}, QStringLiteral("příkaz v testu není")};
}

QString PANahradniProstredi::cesta(const QString& relativni) const {
    return QDir(domov_).filePath(relativni);
}

void PANahradniProstredi::zapis(const QString& text, const QString& relativni) const {
    const QString c = cesta(relativni);
    QDir().mkpath(QFileInfo(c).absolutePath());
    QFile f(c);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(text.toUtf8());
    }
}

std::optional<QString> PANahradniProstredi::cti(const QString& relativni) const {
    // For a missing file or a dangling link the canonical path is empty, and the check below then
    // gives nothing.
    QFile f(QFileInfo(cesta(relativni)).canonicalFilePath());
    if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return Unicode::zUtf8(f.readAll());
}

void PANahradniProstredi::nainstaluj(PAKlientID klient) {
    const PAKlient& k = PAKatalog::klient(klient);
    if (!k.desktopID.isEmpty()) {
        aplikaceDle.insert(k.desktopID.first(), cesta(QStringLiteral(".local/share/applications/") +
                                                      k.desktopID.first()));
    }
}

void PANahradniProstredi::napodobClaudeCLI() {
    const QString program = cesta(QStringLiteral(".local/bin/claude"));
    const QString konfigurace = cesta(QStringLiteral(".claude.json"));
    spustitelne.insert(program);
    // Captures the two paths by value, not the object. Its only state is the JSON file, read anew
    // on each call, so what a scenario writes there between calls counts.
    priSpusteni = [program, konfigurace](const QString& c, const QStringList& a) {
        const PAVystupProcesu neznamy = odmitnuti(QStringLiteral("neznámý příkaz"));
        if (c != program || a.size() < 2 || a[0] != QLatin1String("mcp")) {
            return neznamy;
        }
        QJsonObject koren;
        QFile f(konfigurace);
        // A missing or unparsable file counts as an empty object.
        if (f.open(QIODevice::ReadOnly)) {
            koren = QJsonDocument::fromJson(f.readAll()).object();
            f.close();
        }
        QJsonObject servery = koren.value(QStringLiteral("mcpServers")).toObject();
        const qsizetype oddelovac = a.indexOf(QStringLiteral("--"));
        // For "mcp add x -- /p a" the separator is at index 3: the item before it, x, is the name,
        // the one after it, /p, the command, and the rest, a, the arguments.
        if (a[1] == QLatin1String("add") && oddelovac >= 1 && oddelovac + 1 < a.size()) {
            const QString jmeno = a[oddelovac - 1];
            if (servery.contains(jmeno)) {
                return odmitnuti(QStringLiteral("MCP server ") + jmeno +
                                 QStringLiteral(" already exists in user config"));
            }
            servery.insert(jmeno, QJsonObject{{QStringLiteral("type"), QStringLiteral("stdio")},
                                              {QStringLiteral("command"), a[oddelovac + 1]},
                                              {QStringLiteral("args"),
                                               QJsonArray::fromStringList(a.mid(oddelovac + 2))},
                                              {QStringLiteral("env"), QJsonObject()}});
        } else if (a[1] == QLatin1String("remove")) {
            const QString jmeno = a.last();
            if (!servery.contains(jmeno)) {
                return odmitnuti(QStringLiteral("No MCP server found with name: ") + jmeno);
            }
            servery.remove(jmeno);
        } else {
            return neznamy;
        }
        // Only this key is replaced; the other top-level keys read above are written back.
        koren.insert(QStringLiteral("mcpServers"), servery);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            f.write(QJsonDocument(koren).toJson(QJsonDocument::Indented));
        }
        return PAVystupProcesu{0, QStringLiteral("Added stdio MCP server"), {}};
    };
}

void PANahradniProstredi::uklid() const {
    QDir(domov_).removeRecursively();
}

}  // namespace kvelo
