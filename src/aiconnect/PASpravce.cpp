/*
 * Finds out whether a client is installed and whether its configuration names this very program as
 * a server. Control goes from zjisti through instalace to stavKonfigurace, which picks the reader
 * for the client's kind of file; an entry found there is judged by vyhodnot, so the three readers
 * share one rule. Nothing is written or remembered here: answers come from the files and from
 * prostredi_ as they are at the moment of the call. A configuration file that cannot be read or
 * understood becomes the state nezname instead of an exception. Separately, binarkaJeTrvala judges
 * whether this program's own path will last.
 */
#include "aiconnect/PASpravce.h"

#include "aiconnect/PAJsonDokument.h"
#include "aiconnect/PASoubory.h"
#include "aiconnect/PAToml.h"
#include "core/HledaniClaude.h"
#include "core/Identita.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kvelo {

namespace {

// Claude Code's file holds its whole history and may be large.
constexpr qint64 limitClaudeJson = 64 * 1024 * 1024;
// A larger manifest makes cti throw, and maRozsireniClaude then skips that extension.
constexpr qint64 limitManifestu = 1024 * 1024;

PAStav stav(PAStav::Druh druh, QString text = {}) {
    return {druh, std::move(text)};
}

QString nazevSouboru(const QString& cesta) {
    return QFileInfo(cesta).fileName();
}

bool existuje(const QString& cesta) {
    return QFileInfo::exists(cesta);
}

// Another program's file read as strict JSON.
struct JsonSouboru {
    // Tells a missing file (false) from one that is there but holds no object (true, with `objekt`
    // empty); stavClaudeCode answers nepripojeno to the first and nezname to the second.
    bool existuje = false;
    // Nothing when the file is not a JSON object.
    std::optional<QJsonObject> objekt;
};

// Throws PASouborChyba.
JsonSouboru ctiJson(const QString& cesta, qint64 limit) {
    const std::optional<QByteArray> data = PASoubory::cti(cesta, limit);
    if (!data) {
        return {};
    }
    QJsonParseError chyba{};
    const QJsonDocument dokument = QJsonDocument::fromJson(*data, &chyba);
    // An empty file or a top-level array ends here too, as a file that exists without an object.
    if (chyba.error != QJsonParseError::NoError || !dokument.isObject()) {
        return {true, std::nullopt};
    }
    return {true, dokument.object()};
}

// All or nothing: one element that is not a string voids the list, so ["a", 1] cannot pass for
// ["a"]. An empty array gives an empty list, which is not the same as nothing.
std::optional<QStringList> retezce(const QJsonValue& hodnota) {
    if (!hodnota.isArray()) {
        return std::nullopt;
    }
    QStringList vysledek;
    for (const QJsonValue& prvek : hodnota.toArray()) {
        if (!prvek.isString()) {
            return std::nullopt;
        }
        vysledek << prvek.toString();
    }
    return vysledek;
}

}  // namespace

// PAProstredi is abstract and is not copied, so the caller's object must outlive this one.
PASpravce::PASpravce(PAProstredi& prostredi) : prostredi_(prostredi) {}

QString PASpravce::misto(const PAMisto& m) const {
    QString zaklad = prostredi_.domov();
    if (m.zaklad == PAMisto::Zaklad::konfigurace) {
        // A relative XDG_CONFIG_HOME is invalid and ignored, as the base
        // directory rules say.
        const std::optional<QString> xdg = prostredi_.promenna(QStringLiteral("XDG_CONFIG_HOME"));
        // With the home /home/u and no usable XDG_CONFIG_HOME, the place a/b.json becomes
        // /home/u/.config/a/b.json; with XDG_CONFIG_HOME=/x it becomes /x/a/b.json.
        zaklad = xdg && QDir::isAbsolutePath(*xdg)
                     ? *xdg
                     : prostredi_.domov() + QStringLiteral("/.config");
    }
    return QDir(zaklad).filePath(m.cesta);
}

QString PASpravce::codexSlozka() const {
    const std::optional<QString> codexHome = prostredi_.promenna(QStringLiteral("CODEX_HOME"));
    if (!codexHome) {
        return QDir(prostredi_.domov()).filePath(QStringLiteral(".codex"));
    }
    // No shell expands the tilde in a variable read this way, so it is done here: ~/cx under the
    // home /home/u gives /home/u/cx. Just the "~/" form is handled; "~name" counts as a relative
    // path.
    if (codexHome->startsWith(QLatin1String("~/"))) {
        return QDir(prostredi_.domov()).filePath(codexHome->mid(2));
    }
    // A relative value is resolved against this process's current folder, so the result changes
    // with that folder.
    return QDir::isAbsolutePath(*codexHome) ? *codexHome
                                            : QDir::current().absoluteFilePath(*codexHome);
}

QString PASpravce::soubor(const PAKlient& klient) const {
    switch (klient.zpusob.druh) {
        case PAZpusob::Druh::json:
            return misto(klient.zpusob.soubor);
        case PAZpusob::Druh::codexToml:
            return QDir(codexSlozka()).filePath(QStringLiteral("config.toml"));
        case PAZpusob::Druh::claudeCLI:
            // Leaves the switch for the return below it, which names Claude Code's own file in the
            // home folder.
            break;
    }
    return QDir(prostredi_.domov()).filePath(QStringLiteral(".claude.json"));
}

std::optional<QString> PASpravce::claudeCLI() const {
    return HledaniClaude::najdi(prostredi_.domov(), prostredi_.promenna(QStringLiteral("PATH")),
                                [this](const QString& c) { return prostredi_.jeSpustitelny(c); });
}

// An installed desktop entry decides first and is the one source of `aplikace`. Without it the
// client may still be found by what it leaves on the disk, and then no desktop entry is returned.
PASpravce::Instalace PASpravce::instalace(const PAKlient& klient) const {
    if (std::optional<QString> aplikace = prostredi_.aplikace(klient.desktopID)) {
        return {true, std::move(aplikace)};
    }
    switch (klient.id) {
        case PAKlientID::chatgpt:
            return {existuje(codexSlozka()), std::nullopt};
        case PAKlientID::claudeCode:
            // Either sign is enough. With the file alone the client counts as installed, but
            // zjisti then does not offer the automatic way.
            return {claudeCLI() || existuje(soubor(klient)), std::nullopt};
        default:
            // One existing trace suffices; a client with no traces listed counts as not installed.
            for (const PAMisto& stopa : klient.stopy) {
                if (existuje(misto(stopa))) {
                    return {true, std::nullopt};
                }
            }
            return {false, std::nullopt};
    }
}

PAZjisteni PASpravce::zjisti(const PAKlient& klient) const {
    const Instalace i = instalace(klient);
    if (!i.nainstalovano) {
        // Returns before any configuration is read, so an entry left behind by a removed client is
        // not reported.
        return {stav(PAStav::Druh::nenainstalovano), false, std::nullopt, std::nullopt};
    }
    const PAStav s = stavKonfigurace(klient);
    // These are the states in which the file was understood and the server's name is free or held
    // by a copy of this program. With obsazeno, nezname and rozsireni the flag stays false.
    bool automaticky = s.druh == PAStav::Druh::jinaKopie || s.druh == PAStav::Druh::nepripojeno ||
                       s.druh == PAStav::Druh::pripojeno;
    if (klient.id == PAKlientID::claudeCode) {
        // Claude Code also needs its command-line program: nepripojeno with just .claude.json
        // present still gives false.
        automaticky = automaticky && claudeCLI();
    }
    return {s, automaticky, soubor(klient), i.aplikace};
}

bool PASpravce::binarkaJeTrvala() const {
    const QString binarka = prostredi_.binarka();
    // Besides the temporary places of this desktop, those of a copy that
    // came from a Mac's translocation or disk image, should such a path be
    // handed over.
    if (!QDir::isAbsolutePath(binarka) || binarka.contains(QLatin1String("/.mount_")) ||
        binarka.contains(QLatin1String("/AppTranslocation/")) ||
        binarka.startsWith(QLatin1String("/Volumes/"))) {
        return false;
    }
    // Tests run the program from wherever its build lies, a checkout in a
    // temporary folder included; outside production they may say that it
    // stands for an installed one.
    if (!Identita::jeOstra() && prostredi_.promenna(QStringLiteral("KVELO_TEST_PROGRAM_TRVALY"))) {
        return prostredi_.jeSpustitelny(binarka);
    }
    QStringList docasne{QStringLiteral("/tmp"), QStringLiteral("/var/tmp"),
                        QStringLiteral("/media"), QStringLiteral("/run/media")};
    for (const char* promenna : {"TMPDIR", "XDG_RUNTIME_DIR"}) {
        if (const auto slozka = prostredi_.promenna(QString::fromLatin1(promenna))) {
            // Cleaning drops a trailing slash, so TMPDIR=/var/x/ is compared as /var/x; otherwise
            // the slash added below would be doubled and nothing would match.
            docasne << QDir::cleanPath(*slozka);
        }
    }
    // Cleaned as well, so that /opt/../tmp/app is seen as /tmp/app.
    const QString cista = QDir::cleanPath(binarka);
    for (const QString& slozka : docasne) {
        // The added slash keeps the match to whole folder names: /tmp/app is refused, /tmpdata/app
        // is not. A variable set to the root is left out, since the root holds every path.
        if (slozka != QLatin1String("/") && cista.startsWith(slozka + u'/')) {
            return false;
        }
    }
    return prostredi_.jeSpustitelny(binarka);
}

PAStav PASpravce::vyhodnot(const std::optional<QString>& command,
                           const std::optional<QStringList>& args) const {
    // The server's name is taken by an entry without a usable command, so there is no command to
    // pass on as the text.
    if (!command || command->isEmpty()) {
        return stav(PAStav::Druh::obsazeno);
    }
    // Exactly, letter for letter: a path in other Unicode forms names
    // another file on Linux, whose file names are bytes.
    if (*command == prostredi_.binarka() && args == PAKatalog::argumenty()) {
        return stav(PAStav::Druh::pripojeno);
    }
    // The right command with other arguments ends here too. The command goes along as the state's
    // text.
    return stav(
        PAKatalog::vypadaJakoKvelo(*command) ? PAStav::Druh::jinaKopie : PAStav::Druh::obsazeno,
        *command);
}

// Applies the rule of retezce to the nodes of PAJsonDokument: `args` that are not an array, or
// hold one element without text, count as nothing, while an empty array stays an empty list.
PAStav PASpravce::vyhodnotJson(const PAJsonUzel& zaznam) const {
    std::optional<QStringList> args;
    if (const PAJsonUzel* a = zaznam.clen(QStringLiteral("args"));
        a != nullptr && a->druh == PAJsonDruh::pole) {
        args = QStringList();
        for (const PAJsonUzel& prvek : a->prvkyPole) {
            if (!prvek.text()) {
                args.reset();
                break;
            }
            args->append(*prvek.text());
        }
    }
    const PAJsonUzel* command = zaznam.clen(QStringLiteral("command"));
    return vyhodnot(command != nullptr ? command->text() : std::nullopt, args);
}

bool PASpravce::maRozsireniClaude() const {
    const QDir slozka(misto(PAKatalog::claudeRozsireni()));
    if (!slozka.exists()) {
        return false;
    }
    // Entries are not sorted out beforehand: a plain file or a folder without a manifest yields no
    // object and is passed over.
    for (const QString& nazev :
         slozka.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::NoSort)) {
        QJsonObject manifest;
        try {
            const JsonSouboru json =
                ctiJson(slozka.filePath(nazev + QStringLiteral("/manifest.json")), limitManifestu);
            if (!json.objekt) {
                continue;
            }
            manifest = *json.objekt;
        } catch (const PASouborChyba&) {
            // One unreadable manifest must not hide a matching extension that comes later.
            continue;
        }
        const QJsonValue jmeno = manifest.value(QStringLiteral("name"));
        // Just the manifest's side is lowered, so the catalogue's name has to be in lower case for
        // this to match.
        if (jmeno.isString() && jmeno.toString().toLower() == PAKatalog::jmenoServeru()) {
            return true;
        }
        // A missing or wrongly typed level turns into an empty object, so the chain needs no
        // checks in between and ends in a value that is not a string.
        const QJsonValue command = manifest.value(QStringLiteral("server"))
                                       .toObject()
                                       .value(QStringLiteral("mcp_config"))
                                       .toObject()
                                       .value(QStringLiteral("command"));
        if (command.isString() && PAKatalog::vypadaJakoKvelo(command.toString())) {
            return true;
        }
    }
    return false;
}

PAStav PASpravce::stavKonfigurace(const PAKlient& klient) const {
    const QString cesta = soubor(klient);
    switch (klient.zpusob.druh) {
        case PAZpusob::Druh::json:
            return stavJson(klient, cesta);
        case PAZpusob::Druh::codexToml:
            return stavCodex(cesta);
        case PAZpusob::Druh::claudeCLI:
            break;
    }
    return stavClaudeCode(cesta);
}

PAStav PASpravce::stavJson(const PAKlient& klient, const QString& cesta) const {
    const PAStav nezname = stav(PAStav::Druh::nezname, nazevSouboru(cesta));
    // The answer for a missing file, and for a file in which the entry is not found.
    PAStav vysledek = stav(PAStav::Druh::nepripojeno);
    try {
        if (const std::optional<QByteArray> data = PASoubory::cti(cesta)) {
            const PAJsonDokument dokument = PAJsonDokument::nacti(*data, klient.zpusob.jsonc);
            const PAJsonNalez nalez =
                dokument.najdi(klient.zpusob.sekce, PAKatalog::jmenoServeru());
            switch (nalez.druh) {
                case PAJsonNalez::Druh::zaznam:
                    vysledek = vyhodnotJson(*nalez.uzel);
                    break;
                case PAJsonNalez::Druh::prazdny:
                case PAJsonNalez::Druh::chybiSekce:
                case PAJsonNalez::Druh::bezZaznamu:
                    break;
                default:
                    // Any other finding leaves the place of the entry unclear, so it is not taken
                    // for a free one.
                    return nezname;
            }
        }
    } catch (const PASouborChyba&) {
        return nezname;
    } catch (const PAJsonChyba&) {
        return nezname;
    }
    // The extensions are searched last, when the configuration has no entry: an entry found there,
    // even another copy's, takes precedence, and an unreadable file has already returned nezname.
    if (klient.id == PAKlientID::claudeDesktop && vysledek.druh == PAStav::Druh::nepripojeno &&
        maRozsireniClaude()) {
        return stav(PAStav::Druh::rozsireni);
    }
    return vysledek;
}

PAStav PASpravce::stavCodex(const QString& cesta) const {
    const PAStav nezname = stav(PAStav::Druh::nezname, nazevSouboru(cesta));
    try {
        const std::optional<QByteArray> data = PASoubory::cti(cesta);
        if (!data) {
            return stav(PAStav::Druh::nepripojeno);
        }
        const PATomlNalez nalez = PATomlDokument::nacti(*data).najdi(PAKatalog::jmenoServeru());
        switch (nalez.druh) {
            case PATomlNalez::Druh::bezZaznamu:
                return stav(PAStav::Druh::nepripojeno);
            case PATomlNalez::Druh::nejasne:
                return nezname;
            case PATomlNalez::Druh::zaznam:
                break;
        }
        const PAStav s = vyhodnot(nalez.server.command, nalez.server.args);
        // A server switched off is not connected, and connecting repairs it.
        if (s.druh == PAStav::Druh::pripojeno && !nalez.server.enabled.value_or(true)) {
            return stav(PAStav::Druh::nepripojeno);
        }
        return s;
    } catch (const PASouborChyba&) {
        return nezname;
    } catch (const PATomlChyba&) {
        return nezname;
    }
}

PAStav PASpravce::stavClaudeCode(const QString& cesta) const {
    const PAStav nezname = stav(PAStav::Druh::nezname, nazevSouboru(cesta));
    JsonSouboru json;
    try {
        json = ctiJson(cesta, limitClaudeJson);
    } catch (const PASouborChyba&) {
        return nezname;
    }
    if (!json.existuje) {
        return stav(PAStav::Druh::nepripojeno);
    }
    if (!json.objekt) {
        return nezname;
    }
    // Only the user's own list; the lists of single projects are theirs.
    const QJsonValue servery = json.objekt->value(QStringLiteral("mcpServers"));
    // Undefined means the key is absent. A key present with null is a different value and falls to
    // the next check, giving nezname.
    if (servery.isUndefined()) {
        return stav(PAStav::Druh::nepripojeno);
    }
    if (!servery.isObject()) {
        return nezname;
    }
    const QJsonValue zaznam = servery.toObject().value(PAKatalog::jmenoServeru());
    if (zaznam.isUndefined()) {
        return stav(PAStav::Druh::nepripojeno);
    }
    // An entry that is null or a plain string still occupies the name.
    if (!zaznam.isObject()) {
        return stav(PAStav::Druh::obsazeno);
    }
    const QJsonObject z = zaznam.toObject();
    const QJsonValue command = z.value(QStringLiteral("command"));
    // A command that is not a string is passed as nothing, which vyhodnot answers with obsazeno.
    return vyhodnot(command.isString() ? std::optional<QString>(command.toString()) : std::nullopt,
                    retezce(z.value(QStringLiteral("args"))));
}

}  // namespace kvelo
