// Connecting and disconnecting: every edit reads the file, computes the new
// bytes as splices, verifies them by reading them back, backs up the old
// bytes and writes atomically, in that order, and an entry "kvelo" that
// starts another program is never replaced or removed.
#include "aiconnect/PAJsonDokument.h"
#include "aiconnect/PASoubory.h"
#include "aiconnect/PASpravce.h"
#include "aiconnect/PATexty.h"
#include "aiconnect/PAToml.h"
#include "core/Unicode.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace kvelo {

namespace {

// Seconds that a run of claude may take before it is stopped. Adding gets twice the time of
// removing, and replacing another copy's entry runs both in turn, so one connect can wait up to 90
// seconds on the program.
constexpr double limitOdebrani = 30;
constexpr double limitPridani = 60;
constexpr qsizetype nejdelsiDuvod = 200;

PAVysledek chybaSouboru(const QString& cesta) {
    return PAVysledek::selhani(PATexty::chybaSoubor(QFileInfo(cesta).fileName()));
}

// Shared by disconnecting and by replacing another copy's entry. The scope has to be the one that
// pripojClaudeCode passes to "mcp add", or the removal would look for the entry in a different
// place from where it was added.
QStringList argumentyOdebrani() {
    return {QStringLiteral("mcp"), QStringLiteral("remove"), QStringLiteral("--scope"),
            QStringLiteral("user"), PAKatalog::jmenoServeru()};
}

// The edit's new bytes once they are verified; no bytes mean that nothing
// needs to change.
PASpravce::Uprava overene(const std::optional<QByteArray>& nove,
                          const std::function<bool(const QByteArray&)>& over) {
    // The absence of a value is tested, not emptiness: an edit that leaves an empty file still
    // holds a QByteArray, so it is verified and written like any other. uspech(false) reports a
    // success that changed nothing, uspech(true) one that did.
    if (!nove) {
        return PAVysledek::uspech(false);
    }
    if (!over(*nove)) {
        return PAVysledek::selhani(PATexty::chybaOvereni());
    }
    return *nove;
}

}  // namespace

// Connecting records the path of this executable in the client's configuration, so a path that may
// vanish after this run is refused before anything is read. odpoj has no such check because it
// records no path.
PAVysledek PASpravce::pripoj(const PAKlient& klient) {
    if (!binarkaJeTrvala()) {
        return PAVysledek::selhani(PATexty::chybaPresun());
    }
    return klient.zpusob.druh == PAZpusob::Druh::claudeCLI
               ? pripojClaudeCode(klient)
               : vSouboru(klient, &PASpravce::pripojJson, &PASpravce::pripojCodex);
}

PAVysledek PASpravce::odpoj(const PAKlient& klient) {
    return klient.zpusob.druh == PAZpusob::Druh::claudeCLI
               ? odpojClaudeCode(klient)
               : vSouboru(klient, &PASpravce::odpojJson, &PASpravce::odpojCodex);
}

// Any kind other than json takes the codex branch, so clients handled by the claude program must
// be sorted out earlier, as pripoj and odpoj do. The path is computed once here and passed on, so
// that reading, backup and writing all concern the same file.
PAVysledek PASpravce::vSouboru(const PAKlient& klient, UpravaSouboru json, UpravaSouboru codex) {
    return (this->*(klient.zpusob.druh == PAZpusob::Druh::json ? json : codex))(klient,
                                                                                soubor(klient));
}

// Adds the entry or brings an existing one up to date. With the Claude Desktop extension present
// the client already has the server, so the call ends as a success without a change and the file
// is not even read.
PAVysledek PASpravce::pripojJson(const PAKlient& klient, const QString& cesta) {
    if (klient.id == PAKlientID::claudeDesktop && maRozsireniClaude()) {
        return PAVysledek::uspech(false);
    }
    const PAZpusob& z = klient.zpusob;
    const QString jmeno = PAKatalog::jmenoServeru();
    return upravSoubor(klient, cesta, [&](const std::optional<QByteArray>& puvodni) -> Uprava {
        const PAJsonDokument dokument =
            PAJsonDokument::nacti(puvodni.value_or(QByteArray()), z.jsonc);
        const PAJsonNalez nalez = dokument.najdi(z.sekce, jmeno);
        // Only an entry that starts another program stops the edit. One that starts another copy
        // of this program goes on to sNastavenym, which sets it to the current executable.
        if (nalez.druh == PAJsonNalez::Druh::zaznam &&
            vyhodnotJson(*nalez.uzel).druh == PAStav::Druh::obsazeno) {
            return PAVysledek::selhani(PATexty::chybaObsazeno());
        }
        const PAJsonNova zaznam = PAKatalog::jsonZaznam(prostredi_.binarka(), z.sTypem);
        // The lambda borrows dokument and zaznam by reference. That holds because overene calls it
        // before returning, while both are still alive in this frame.
        return overene(dokument.sNastavenym(z.sekce, jmeno, zaznam), [&](const QByteArray& nove) {
            return dokument.overUpravu(nove, z.sekce, jmeno, zaznam);
        });
    });
}

// Removes the entry even when it starts another copy of this program; only an entry of a different
// program is refused. A missing file is parsed as empty bytes, the same way as in pripojJson.
PAVysledek PASpravce::odpojJson(const PAKlient& klient, const QString& cesta) {
    const PAZpusob& z = klient.zpusob;
    const QString jmeno = PAKatalog::jmenoServeru();
    return upravSoubor(klient, cesta, [&](const std::optional<QByteArray>& puvodni) -> Uprava {
        const PAJsonDokument dokument =
            PAJsonDokument::nacti(puvodni.value_or(QByteArray()), z.jsonc);
        const PAJsonNalez nalez = dokument.najdi(z.sekce, jmeno);
        // The file's entry goes before the extension. When Claude Desktop has both, the first
        // disconnect removes the entry, and a second one finds no entry and reports the extension.
        if (nalez.druh != PAJsonNalez::Druh::zaznam) {
            // The extension is removed inside Claude Desktop, not here.
            if (klient.id == PAKlientID::claudeDesktop && maRozsireniClaude()) {
                return PAVysledek::selhani(PATexty::chybaRozsireni());
            }
            // An ambiguous find must not pass for "not connected": that would tell the user that
            // nothing is there while the file may well hold an entry.
            if (nalez.druh == PAJsonNalez::Druh::dvojznacne) {
                return chybaSouboru(cesta);
            }
            return PAVysledek::uspech(false);
        }
        if (vyhodnotJson(*nalez.uzel).druh == PAStav::Druh::obsazeno) {
            return PAVysledek::selhani(PATexty::chybaObsazeno());
        }
        // std::nullopt as the expected entry asks overUpravu to confirm that the name is gone from
        // the new bytes, where pripojJson passes the entry that has to be there.
        return overene(dokument.bezZaznamu(z.sekce, jmeno), [&](const QByteArray& nove) {
            return dokument.overUpravu(nove, z.sekce, jmeno, std::nullopt);
        });
    });
}

// The TOML counterpart of pripojJson. The command and arguments of an existing entry are judged by
// vyhodnot, and an entry of another program ends the edit before any new bytes are computed.
PAVysledek PASpravce::pripojCodex(const PAKlient& klient, const QString& cesta) {
    const QString jmeno = PAKatalog::jmenoServeru();
    return upravSoubor(klient, cesta, [&](const std::optional<QByteArray>& puvodni) -> Uprava {
        const PATomlDokument dokument = PATomlDokument::nacti(puvodni.value_or(QByteArray()));
        const PATomlNalez nalez = dokument.najdi(jmeno);
        if (nalez.druh == PATomlNalez::Druh::zaznam &&
            vyhodnot(nalez.server.command, nalez.server.args).druh == PAStav::Druh::obsazeno) {
            return PAVysledek::selhani(PATexty::chybaObsazeno());
        }
        // What the new bytes must yield for this name when they are checked. It is built from the
        // same executable and arguments as the edit below; if the two ever differed, overUpravu
        // would have the wrong thing to compare with.
        const PATomlServer ocekavany{prostredi_.binarka(), PAKatalog::argumenty(), std::nullopt};
        return overene(
            dokument.sNastavenym(jmeno, prostredi_.binarka(), PAKatalog::argumenty()),
            [&](const QByteArray& nove) { return dokument.overUpravu(nove, jmeno, ocekavany); });
    });
}

PAVysledek PASpravce::odpojCodex(const PAKlient& klient, const QString& cesta) {
    const QString jmeno = PAKatalog::jmenoServeru();
    return upravSoubor(klient, cesta, [&](const std::optional<QByteArray>& puvodni) -> Uprava {
        // Without a file there is nothing to disconnect, so the parser is not started and no file
        // is created.
        if (!puvodni) {
            return PAVysledek::uspech(false);
        }
        const PATomlDokument dokument = PATomlDokument::nacti(*puvodni);
        const PATomlNalez nalez = dokument.najdi(jmeno);
        switch (nalez.druh) {
            case PATomlNalez::Druh::bezZaznamu:
                return PAVysledek::uspech(false);
            // An unclear find is a failure here, since removing it would mean guessing which lines
            // belong to the entry.
            case PATomlNalez::Druh::nejasne:
                return chybaSouboru(cesta);
            case PATomlNalez::Druh::zaznam:
                if (vyhodnot(nalez.server.command, nalez.server.args).druh ==
                    PAStav::Druh::obsazeno) {
                    return PAVysledek::selhani(PATexty::chybaObsazeno());
                }
                break;
        }
        return overene(dokument.bezZaznamu(jmeno), [&](const QByteArray& nove) {
            return dokument.overUpravu(nove, jmeno, std::nullopt);
        });
    });
}

// Lets the claude program do the edit, but judges the state before and after from the
// configuration file. The program is looked up first, because without it neither the removal nor
// the addition can run.
PAVysledek PASpravce::pripojClaudeCode(const PAKlient& klient) {
    const std::optional<QString> cli = claudeCLI();
    if (!cli) {
        return PAVysledek::selhani(PATexty::chybaCLI());
    }
    // An entry that already fits ends here without starting claude. For an unreadable
    // configuration s.text supplies the file name that the message shows.
    const PAStav s = stavKonfigurace(klient);
    switch (s.druh) {
        case PAStav::Druh::nezname:
            return PAVysledek::selhani(PATexty::chybaSoubor(s.text));
        case PAStav::Druh::obsazeno:
            return PAVysledek::selhani(PATexty::chybaObsazeno());
        case PAStav::Druh::pripojeno:
            return PAVysledek::uspech(false);
        case PAStav::Druh::jinaKopie: {
            // claude refuses to add a name it already has.
            const PAVystupProcesu odebrani =
                prostredi_.spust(*cli, argumentyOdebrani(), limitOdebrani);
            // A failed removal ends the connect: the old entry would still hold the name, and the
            // addition after it would be refused.
            if (odebrani.kod != 0) {
                return PAVysledek::selhani(PATexty::chybaCLIVystup(zkrat(odebrani)));
            }
            break;
        }
        default:
            break;
    }
    // The "--" ends claude's own options. What follows, the executable and its arguments, is the
    // server's command, so an argument there that starts with a dash is not taken for an option of
    // claude.
    const PAVystupProcesu pridani = prostredi_.spust(
        *cli,
        QStringList{QStringLiteral("mcp"), QStringLiteral("add"), QStringLiteral("--scope"),
                    QStringLiteral("user"), QStringLiteral("--transport"), QStringLiteral("stdio"),
                    PAKatalog::jmenoServeru(), QStringLiteral("--"), prostredi_.binarka()} +
            PAKatalog::argumenty(),
        limitPridani);
    // Only the exit status and the file read back count, never the words of
    // the program's answer.
    if (pridani.kod == 0 && stavKonfigurace(klient).druh == PAStav::Druh::pripojeno) {
        return PAVysledek::uspech(true);
    }
    return PAVysledek::selhani(PATexty::chybaCLIVystup(zkrat(pridani)));
}

// The state is read before the program is looked up, so that a client without an entry gets its
// answer even when claude is not installed. The default branch lets through entries of this and of
// another copy.
PAVysledek PASpravce::odpojClaudeCode(const PAKlient& klient) {
    const PAStav s = stavKonfigurace(klient);
    switch (s.druh) {
        case PAStav::Druh::obsazeno:
            return PAVysledek::selhani(PATexty::chybaObsazeno());
        case PAStav::Druh::nezname:
            return PAVysledek::selhani(PATexty::chybaSoubor(s.text));
        case PAStav::Druh::nepripojeno:
            return PAVysledek::uspech(false);
        default:
            break;
    }
    const std::optional<QString> cli = claudeCLI();
    if (!cli) {
        return PAVysledek::selhani(PATexty::chybaCLI());
    }
    const PAVystupProcesu odebrani = prostredi_.spust(*cli, argumentyOdebrani(), limitOdebrani);
    // An exit code of 0 is not enough: the file is read again and must no longer show the entry.
    // Otherwise the user gets the program's last line, or "kód 0" if it printed nothing.
    if (odebrani.kod == 0 && stavKonfigurace(klient).druh == PAStav::Druh::nepripojeno) {
        return PAVysledek::uspech(true);
    }
    return PAVysledek::selhani(PATexty::chybaCLIVystup(zkrat(odebrani)));
}

// Everything that uprav does runs inside this try block, so parsers and edits may throw freely and
// their exceptions still end up as a failure's text. The exceptions caught are PAChyba and
// PASouborChyba.
PAVysledek PASpravce::upravSoubor(
    const PAKlient& klient, const QString& cesta,
    const std::function<Uprava(const std::optional<QByteArray>& puvodni)>& uprav) {
    try {
        const std::optional<QByteArray> puvodni = PASoubory::cti(cesta);
        const Uprava uprava = uprav(puvodni);
        // A result in place of bytes means that the edit has ended, either refused or with nothing
        // to change. Returning here leaves the file untouched and makes no backup.
        if (const PAVysledek* konec = std::get_if<PAVysledek>(&uprava)) {
            return *konec;
        }
        // A file that may not be written is refused before its backup.
        PASoubory::cilZapisu(cesta);
        if (puvodni) {
            PASoubory::zalohuj(cesta, *puvodni, textKlienta(klient.id), prostredi_.slozkaZaloh(),
                               prostredi_.ted());
        }
        // puvodni goes along so that the write can notice a change made since the read; it then
        // throws zmenenoMezitim, which is reported below as a request to try again.
        PASoubory::zapisAtomicky(std::get<QByteArray>(uprava), cesta, puvodni);
        return PAVysledek::uspech(true);
    } catch (const PAChyba&) {
        // The JSON or TOML reader, or an edit that would have to guess.
        return chybaSouboru(cesta);
    } catch (const PASouborChyba& chyba) {
        switch (chyba.druh) {
            case PASouborChyba::Druh::zmenenoMezitim:
                return PAVysledek::selhani(PATexty::chybaZmenenoMezitim());
            // A file that may not be written was read well: what failed is
            // the write, and the user is told why.
            case PASouborChyba::Druh::zapis:
            case PASouborChyba::Druh::nejdeZapsat:
                return PAVysledek::selhani(PATexty::chybaZapis(chyba.text));
            case PASouborChyba::Druh::nejdePrecist:
            case PASouborChyba::Druh::prilisVelky:
                break;
        }
        return chybaSouboru(cesta);
    }
}

// Takes the last line that is not blank, from the error output if there is any, else from the
// standard output. For "Warning\nNo such server\n" the result is "No such server".
QString PASpravce::zkrat(const PAVystupProcesu& vystup) {
    const QString text = vystup.chyby.isEmpty() ? vystup.vystup : vystup.chyby;
    // The pair \r\n stands first in the pattern so that it counts as one line end rather than two.
    static const QRegularExpression konecRadku(QStringLiteral("\r\n|\r|\n"));
    const QStringList radky = text.trimmed().split(konecRadku);
    for (auto i = radky.crbegin(); i != radky.crend(); ++i) {
        if (Unicode::orizniMezery(*i).isEmpty()) {
            continue;
        }
        if (Unicode::pocetZnaku(*i) <= nejdelsiDuvod) {
            return *i;
        }
        // The ellipsis is added to the 200 characters kept, so a shortened line is 201 characters
        // long. A line of exactly 200 is returned whole by the test above.
        return Unicode::prvniZnaky(*i, nejdelsiDuvod) + u'…';
    }
    // Reached when the chosen output has no line with visible text, so that the message still
    // carries something: exit code 1 gives "kód 1".
    return QStringLiteral("kód ") + QString::number(vystup.kod);
}

}  // namespace kvelo
