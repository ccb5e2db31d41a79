/*
 * Edits one server's table in a TOML configuration while keeping the other bytes of the file. The
 * block finder locates the byte range of the table with its subtables, and the lookup builds on it
 * to tell an absent server, a readable entry and a layout that is not edited apart. Setting and
 * removing an entry both ask the lookup first, then splice a copy of the original bytes, so the
 * document itself does not change. The final check parses an edited copy again and compares
 * everything outside the server's block with the original.
 */
#include "aiconnect/PAToml.h"
#include "aiconnect/PATomlHodnoty.h"

#include "core/Unicode.h"

namespace kvelo {

namespace {

const QString mcpServers = QStringLiteral("mcp_servers");

// Why a layout is not edited: the texts of the finder's answer `nejasne`.
namespace Nejasne {
QString podtabulkaBezTabulky(const QString& jmeno) {
    return QStringLiteral("Podtabulka bez tabulky ") + jmeno;
}
QString vickrat(const QString& jmeno) {
    return QStringLiteral("Tabulka %1 je v souboru víckrát").arg(jmeno);
}
QString rozhazene(const QString& jmeno) {
    return QStringLiteral("Části tabulky %1 jsou rozházené po souboru").arg(jmeno);
}
const char* const teckovyKlic = "kvelo je zapsaný tečkovým klíčem";
const char* const hodnota = "mcp_servers je zapsané jako hodnota, ne tabulka";
const char* const teckoveKlice = "mcp_servers je zapsané tečkovými klíči";
const char* const poleTabulek = "mcp_servers je pole tabulek";
}  // namespace Nejasne

// Whether the path names the server's table or something inside it.
bool zacinaCilem(const QStringList& cesta, const QString& jmeno) {
    return cesta.size() >= 2 && Unicode::stejne(cesta[0], mcpServers) &&
           Unicode::stejne(cesta[1], jmeno);
}

bool stejnePole(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype k = 0; k < a.size(); ++k) {
        if (!Unicode::stejne(a[k], b[k])) {
            return false;
        }
    }
    return true;
}

// The server as the file states it is the wanted one and switched on.
bool odpovida(const PATomlServer& server, const QString& command, const QStringList& args) {
    // A missing command or args does not match, even when the wanted args are empty, while a
    // missing enabled counts as on. The order of args matters, since they are compared position by
    // position.
    return server.command && Unicode::stejne(*server.command, command) && server.args &&
           stejnePole(*server.args, args) && server.enabled.value_or(true);
}

QString konecRadku(const QByteArray& bajty) {
    // A single CRLF anywhere decides for all the lines written; an empty file gets a plain line
    // feed.
    return bajty.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

bool jenBileZnaky(QByteArrayView bajty) {
    for (const char c : bajty) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            return false;
        }
    }
    return true;
}

}  // namespace

// Gives nothing when the file has no table of the server, and throws PATomlChyba when its tables
// do not form one continuous range. najdi turns that exception into the answer nejasne.
std::optional<PATomlDokument::Blok> PATomlDokument::blok(const QString& jmeno) const {
    const auto jeCil = [&](const PATomlTabulka& t) {
        return t.cesta.size() == 2 && zacinaCilem(t.cesta, jmeno);
    };
    std::vector<int> hlavicky;
    for (size_t k = 0; k < m_tabulky.size(); ++k) {
        if (jeCil(m_tabulky[k])) {
            hlavicky.push_back(int(k));
        }
    }
    if (hlavicky.empty()) {
        for (const PATomlTabulka& t : m_tabulky) {
            // A lone [mcp_servers.kvelo.env] has no header to start a block from, yet the server
            // is not absent either, so it must not be reported as nothing found.
            if (t.cesta.size() > 2 && zacinaCilem(t.cesta, jmeno)) {
                throw PATomlChyba(Nejasne::podtabulkaBezTabulky(jmeno), 0);
            }
        }
        return std::nullopt;
    }
    // [[mcp_servers.kvelo]] is refused here even when it occurs once, with the same text as a
    // repeated table.
    if (hlavicky.size() > 1 || m_tabulky[hlavicky.front()].jePole) {
        throw PATomlChyba(Nejasne::vickrat(jmeno), m_tabulky[hlavicky.front()].radekStart);
    }
    Blok blok;
    blok.hlavicka = hlavicky.front();
    blok.tabulky.assign(m_tabulky.size(), false);
    blok.tabulky[blok.hlavicka] = true;
    // Only subtables that directly follow the header join the block; the first other table ends
    // it.
    for (size_t k = blok.hlavicka + 1; k < m_tabulky.size(); ++k) {
        if (m_tabulky[k].cesta.size() < 3 || !zacinaCilem(m_tabulky[k].cesta, jmeno)) {
            break;
        }
        blok.tabulky[k] = true;
    }
    blok.start = m_tabulky[blok.hlavicka].radekStart;
    for (size_t k = 0; k < m_tabulky.size(); ++k) {
        if (blok.tabulky[k]) {
            blok.konec = std::max(blok.konec, m_tabulky[k].radekKonec);
        } else if (zacinaCilem(m_tabulky[k].cesta, jmeno)) {
            // A part outside that run would be left behind by a cut. With [mcp_servers.kvelo],
            // [other], [mcp_servers.kvelo.env] the run stops at [other], so the third table ends
            // up here; a subtable placed before the header does too.
            throw PATomlChyba(Nejasne::rozhazene(jmeno), 0);
        }
    }
    // The headers alone would end the range too early, so it is stretched to the furthest end of
    // an item in the block. Text after that point is not part of the block and survives both
    // edits.
    for (const PATomlPolozka& polozka : m_polozky) {
        if (blok.obsahuje(polozka.tabulka)) {
            blok.konec = std::max(blok.konec, polozka.konec);
        }
    }
    return blok;
}

PATomlNalez PATomlDokument::najdi(const QString& jmeno) const {
    const auto nejasne = [](QString text) {
        PATomlNalez nalez;
        nalez.druh = PATomlNalez::Druh::nejasne;
        nalez.text = std::move(text);
        return nalez;
    };
    std::optional<Blok> b;
    try {
        b = blok(jmeno);
    } catch (const PATomlChyba& chyba) {
        return nejasne(chyba.popis());
    }
    // Items outside the block may still define the server in another notation. The order of the
    // tests picks the text: at the top level, mcp_servers.kvelo.command = "x" meets the first,
    // mcp_servers = {} the second and mcp_servers.other.command = "x" the third.
    for (const PATomlPolozka& polozka : m_polozky) {
        if (b && b->obsahuje(polozka.tabulka)) {
            continue;
        }
        const QStringList cesta = celaCesta(polozka);
        if (zacinaCilem(cesta, jmeno)) {
            return nejasne(QString::fromUtf8(Nejasne::teckovyKlic));
        }
        if (cesta.size() == 1 && Unicode::stejne(cesta[0], mcpServers)) {
            return nejasne(QString::fromUtf8(Nejasne::hodnota));
        }
        if (!polozka.tabulka && polozka.klic.size() >= 2 &&
            Unicode::stejne(polozka.klic[0], mcpServers)) {
            return nejasne(QString::fromUtf8(Nejasne::teckoveKlice));
        }
    }
    for (const PATomlTabulka& t : m_tabulky) {
        if (t.jePole && t.cesta.size() == 1 && Unicode::stejne(t.cesta[0], mcpServers)) {
            return nejasne(QString::fromUtf8(Nejasne::poleTabulek));
        }
    }
    PATomlNalez nalez;
    if (!b) {
        return nalez;
    }
    nalez.druh = PATomlNalez::Druh::zaznam;
    for (const PATomlPolozka& polozka : m_polozky) {
        // Only single keys of the header's own table are read. A command inside
        // [mcp_servers.kvelo.env] belongs to another table and is passed over, as is a dotted key
        // such as env.HOME.
        if (polozka.tabulka != b->hlavicka || polozka.klic.size() != 1) {
            continue;
        }
        const QString& klic = polozka.klic.front();
        if (klic == u"command") {
            nalez.server.command = PATomlHodnoty::retezec(polozka.hodnota);
        } else if (klic == u"args") {
            nalez.server.args = PATomlHodnoty::poleRetezcu(polozka.hodnota);
        } else if (klic == u"enabled") {
            // Any other value leaves enabled unset, which odpovida and overUpravu take as on.
            nalez.server.enabled = polozka.hodnota == u"true"    ? std::optional(true)
                                   : polozka.hodnota == u"false" ? std::optional(false)
                                                                 : std::nullopt;
        }
    }
    return nalez;
}

QString PATomlDokument::textBloku(const QString& jmeno, const QString& command,
                                  const QStringList& args) const {
    const QString nl = konecRadku(m_bajty);
    // A bare TOML key allows only ASCII letters, digits, underscore and hyphen; isLetterOrNumber
    // alone would also accept á, hence the 0x80 limit. So kvelo is written bare, while "my app" or
    // an empty name goes through zakladni.
    const bool holy = !jmeno.isEmpty() && std::all_of(jmeno.begin(), jmeno.end(), [](QChar c) {
        return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'_' || c == u'-');
    });
    QStringList prvky;
    for (const QString& arg : args) {
        prvky << PATomlHodnoty::zakladni(arg);
    }
    return QStringLiteral("[mcp_servers.") + (holy ? jmeno : PATomlHodnoty::zakladni(jmeno)) +
           u']' + nl + QStringLiteral("command = ") + PATomlHodnoty::zakladni(command) + nl +
           QStringLiteral("args = [") + prvky.join(QStringLiteral(", ")) + u']' + nl;
}

// Returns the new content of the whole file, or nothing when the entry already matches and no
// write is needed. An unclear layout throws with the text from najdi.
std::optional<QByteArray> PATomlDokument::sNastavenym(const QString& jmeno, const QString& command,
                                                      const QStringList& args) const {
    const PATomlNalez nalez = najdi(jmeno);
    const QByteArray blokText = textBloku(jmeno, command, args).toUtf8();
    switch (nalez.druh) {
        case PATomlNalez::Druh::nejasne:
            throw PATomlChyba(nalez.text, 0);
        case PATomlNalez::Druh::zaznam: {
            if (odpovida(nalez.server, command, args)) {
                return std::nullopt;
            }
            // najdi has already obtained this block from the same unchanged tables, so the call
            // neither throws nor comes back empty.
            const Blok b = *blok(jmeno);
            // The whole range is replaced, so subtables and other keys of the server go too,
            // including an enabled = false that would keep it switched off.
            return QByteArray(m_bajty).replace(b.start, b.konec - b.start, blokText);
        }
        case PATomlNalez::Druh::bezZaznamu:
            break;
    }
    if (jenBileZnaky(m_bajty)) {
        return blokText;
    }
    const QByteArray nl = konecRadku(m_bajty).toUtf8();
    QByteArray vysledek = m_bajty;
    // Without this, the new header would be glued to an unfinished last line.
    if (!vysledek.endsWith('\n')) {
        vysledek += nl;
    }
    // One blank line between the old content and the server's table.
    const qsizetype zacatekPoslednihoRadku = vysledek.lastIndexOf('\n', vysledek.size() - 2) + 1;
    // The last line is looked at without its own line feed. Content of "a" and one line feed has
    // "a" there and gains a blank line; with two line feeds the last line is already blank and
    // nothing is added.
    if (!QByteArrayView(vysledek).sliced(zacatekPoslednihoRadku).trimmed().isEmpty()) {
        vysledek += nl;
    }
    return vysledek + blokText;
}

std::optional<QByteArray> PATomlDokument::bezZaznamu(const QString& jmeno) const {
    const PATomlNalez nalez = najdi(jmeno);
    if (nalez.druh == PATomlNalez::Druh::nejasne) {
        throw PATomlChyba(nalez.text, 0);
    }
    if (nalez.druh == PATomlNalez::Druh::bezZaznamu) {
        return std::nullopt;
    }
    const Blok b = *blok(jmeno);
    qint64 start = b.start;
    if (start > 0) {
        // The blank line that separated the table from the content above
        // goes with it; a comment there stays.
        const qint64 zacatekRadkuNad = start >= 2 ? m_bajty.lastIndexOf('\n', start - 2) + 1 : 0;
        // The slice leaves out the line feed just before the table. For "a" and two line feeds the
        // table starts at 3, the line above starts at 2 and has length 0, so the cut begins at 2.
        // With start at 1 the search is skipped, because a position of -1 would mean the end of
        // the array.
        const QByteArrayView radekNad =
            QByteArrayView(m_bajty).sliced(zacatekRadkuNad, start - 1 - zacatekRadkuNad);
        if (std::all_of(radekNad.begin(), radekNad.end(),
                        [](char c) { return c == ' ' || c == '\t' || c == '\r'; })) {
            start = zacatekRadkuNad;
        }
    }
    return QByteArray(m_bajty).remove(start, b.konec - start);
}

std::pair<QStringList, QStringList> PATomlDokument::ostatni(const QString& jmeno) const {
    const std::optional<Blok> b = blok(jmeno);
    // Joining with a dot would make the paths "a.b", "c" and "a", "b.c" look the same; this
    // control character keeps them apart.
    const QChar oddelovac(0x1F);
    std::pair<QStringList, QStringList> obsah;
    for (size_t k = 0; k < m_tabulky.size(); ++k) {
        if (!b || !b->tabulky[k]) {
            obsah.first << (m_tabulky[k].jePole ? QStringLiteral("[[") : QStringLiteral("[")) +
                               m_tabulky[k].cesta.join(oddelovac);
        }
    }
    for (const PATomlPolozka& polozka : m_polozky) {
        if (!b || !b->obsahuje(polozka.tabulka)) {
            obsah.second << celaCesta(polozka).join(oddelovac) + u'=' + polozka.hodnota;
        }
    }
    return obsah;
}

// An empty `ocekavany` means the server should be gone. A parse error or an unclear block in
// either document counts as failure, not as an exception.
bool PATomlDokument::overUpravu(const QByteArray& nove, const QString& jmeno,
                                const std::optional<PATomlServer>& ocekavany) const {
    try {
        const PATomlDokument novy = nacti(nove);
        const PATomlNalez nalez = novy.najdi(jmeno);
        if (ocekavany) {
            if (nalez.druh != PATomlNalez::Druh::zaznam ||
                nalez.server.command != ocekavany->command ||
                nalez.server.args != ocekavany->args || !nalez.server.enabled.value_or(true)) {
                return false;
            }
        } else if (nalez.druh != PATomlNalez::Druh::bezZaznamu) {
            return false;
        }
        // Both lists keep file order and the values as stored, so a moved or altered foreign item
        // fails the check. Blank lines are not listed, which lets the separator removed by
        // bezZaznamu pass.
        return ostatni(jmeno) == novy.ostatni(jmeno);
    } catch (const PATomlChyba&) {
        return false;
    }
}

}  // namespace kvelo
