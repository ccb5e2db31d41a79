/*
 * Checks two cases that are not settled by an ordinary edit of a settings file. claudeCode is one
 * long run on a single substitute home, and each step starts from the state the last one left: no
 * program, an imitated one, connected, disconnected, another copy, a failing program, a foreign
 * entry. Its checks compare the commands recorded in p.prikazy as well as the resulting state.
 * rozsireniClaude shows that an installed extension takes precedence over the settings file.
 */
#include "aiconnect/PATexty.h"
#include "selftest/aiconnect/PASamotestPomoc.h"
#include "selftest/JakoCteny.h"

// Claude Code, connected only through its claude program, and Claude
// Desktop with this program installed as its extension.
namespace kvelo::PASamotest {

namespace {

// Prints the arguments of each recorded command in the order they were run, without the program's
// path.
QString prikazy(const PANahradniProstredi& p) {
    QStringList seznamy;
    for (const PANahradniProstredi::Prikaz& prikaz : p.prikazy) {
        seznamy.append(SamotestHodnota::seznam(prikaz.argumenty));
    }
    return u'[' + seznamy.join(QStringLiteral(", ")) + u']';
}

}  // namespace

void claudeCode(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    const PAKlient& klient = PAKatalog::klient(PAKlientID::claudeCode);
    const QString konfigurace = QStringLiteral(".claude.json");

    // This has to come before the settings file is written, because that file alone makes the
    // client count as installed.
    k.over(svet.spravce.zjisti(klient).stav.druh == PAStav::Druh::nenainstalovano,
           "claude code: bez CLI i souboru nenainstalováno");
    // mcpServers stands under a project here, not at the root, so the client is still not
    // connected. numStartups is looked up again after connecting to show that other content
    // survived.
    p.zapis(QStringLiteral(R"({"numStartups": 3, "projects": {"/x": {"mcpServers": {}}}})"),
            konfigurace);
    const PAZjisteni bezCLI = svet.spravce.zjisti(klient);
    k.over(bezCLI.stav.druh == PAStav::Druh::nepripojeno && !bezCLI.automaticky, [&] {
        return s("claude code bez CLI: nepřipojeno, jen ručně (") + popis(bezCLI) + u')';
    });
    k.over(svet.spravce.pripoj(klient) == PAVysledek::selhani(PATexty::chybaCLI()),
           "claude code bez CLI: připojení řekne proč");
    k.over(p.prikazy.empty(), "claude code bez CLI: nic se nespustilo");

    // From here on the home has a claude program, and the same client switches from manual to
    // automatic.
    p.napodobClaudeCLI();
    const QString claude = p.cesta(QStringLiteral(".local/bin/claude"));
    k.over(svet.spravce.zjisti(klient).automaticky, "claude code s CLI: automaticky");
    k.over(svet.spravce.pripoj(klient) == hotovo(true), "claude code: připojení");
    // The bare -- ends the options of claude itself, so --mcp is passed on to binarka instead of
    // being taken as an option of mcp add.
    const QStringList add{
        QStringLiteral("mcp"),   QStringLiteral("add"),         QStringLiteral("--scope"),
        QStringLiteral("user"),  QStringLiteral("--transport"), QStringLiteral("stdio"),
        QStringLiteral("kvelo"), QStringLiteral("--"),          binarka,
        QStringLiteral("--mcp")};
    // The test for an empty list comes first because back() on one is undefined.
    k.over(
        !p.prikazy.empty() && p.prikazy.back().cesta == claude && p.prikazy.back().argumenty == add,
        [&] { return s("claude code: příkaz add ") + prikazy(p); });
    k.over(svet.spravce.zjisti(klient).stav.druh == PAStav::Druh::pripojeno,
           "claude code: stav po připojení");
    const std::optional<QJsonObject> soubor = json(p.cti(konfigurace));
    k.over(soubor && soubor->value(QStringLiteral("numStartups")) == QJsonValue(3),
           "claude code: ostatní obsah ~/.claude.json zůstal");
    // The count taken before the second connection proves that nothing was started; the result
    // alone would not show a needless command.
    const size_t spusteno = p.prikazy.size();
    const PAVysledek znovu = svet.spravce.pripoj(klient);
    k.over(znovu == hotovo(false) && p.prikazy.size() == spusteno,
           "claude code: připojeno = nic se nespouští");
    k.over(svet.spravce.odpoj(klient) == hotovo(true), "claude code: odpojení");
    k.over(!p.prikazy.empty() && p.prikazy.back().argumenty ==
                                     QStringList{QStringLiteral("mcp"), QStringLiteral("remove"),
                                                 QStringLiteral("--scope"), QStringLiteral("user"),
                                                 QStringLiteral("kvelo")},
           "claude code: příkaz remove");
    k.over(svet.spravce.zjisti(klient).stav.druh == PAStav::Druh::nepripojeno,
           "claude code: stav po odpojení");

    // Registers the other binary by calling the imitated program directly, past svet.spravce, so
    // that the entry exists under the right name but points elsewhere.
    p.spust(claude,
            {QStringLiteral("mcp"), QStringLiteral("add"), QStringLiteral("--scope"),
             QStringLiteral("user"), QStringLiteral("kvelo"), QStringLiteral("--"), jinaBinarka,
             QStringLiteral("--mcp")},
            1);
    k.over(svet.spravce.zjisti(klient).stav.druh == PAStav::Druh::jinaKopie,
           "claude code: jiná kopie");
    const PAVysledek oprava = svet.spravce.pripoj(klient);
    k.over(
        oprava == hotovo(true) && svet.spravce.zjisti(klient).stav.druh == PAStav::Druh::pripojeno,
        "claude code: oprava jiné kopie");
    // The last two commands are read from the end, whatever was recorded before them. The test n
    // >= 2 keeps the unsigned n - 2 from wrapping round, and value(1) picks the word after mcp, or
    // an empty string if the list is too short.
    const size_t n = p.prikazy.size();
    k.over(n >= 2 && p.prikazy[n - 2].argumenty.value(1) == QLatin1String("remove") &&
               p.prikazy[n - 1].argumenty.value(1) == QLatin1String("add"),
           "claude code: remove a pak add");

    // Replaces the imitated behaviour with a program that fails with code 1 and leaves the
    // settings file alone. The expected message has no line break at its end, so the output must
    // be trimmed before it is shown.
    p.priSpusteni = [](const QString&, const QStringList&) {
        return PAVystupProcesu{1, {}, QStringLiteral("Error: config locked\n")};
    };
    k.over(svet.spravce.odpoj(klient) ==
               PAVysledek::selhani(PATexty::chybaCLIVystup(QStringLiteral("Error: config locked"))),
           "claude code: chyba CLI s důvodem");
    // The entry is still in the file after the failed removal, so the state must not claim
    // otherwise.
    k.over(svet.spravce.zjisti(klient).stav.druh == PAStav::Druh::pripojeno,
           "claude code: po chybě pořád připojeno");
    // An entry with the right name that runs a foreign program. The failing program is still in
    // place, so getting chybaObsazeno rather than its message shows that the entry itself caused
    // the refusal.
    p.zapis(
        QStringLiteral(R"({"mcpServers": {"kvelo": {"command": "python3", "args": ["x.py"]}}})"),
        konfigurace);
    k.over(svet.spravce.odpoj(klient) == PAVysledek::selhani(PATexty::chybaObsazeno()),
           "claude code: cizí kvelo se neodstraní");
}

void rozsireniClaude(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    const PAKlient& klient = svet.nainstaluj(PAKlientID::claudeDesktop);
    // The manifest in the extension folder is all that marks the extension as installed; no
    // settings file is written in this scenario.
    p.zapis(QStringLiteral(
                R"({"manifest_version": "0.3", "name": "kvelo", "server": {"type": "binary"}})"),
            QStringLiteral(".config/Claude/Claude Extensions/local.mcpb.kvelo/manifest.json"));
    k.over(svet.spravce.zjisti(klient).stav.druh == PAStav::Druh::rozsireni, "rozšíření: stav");
    const PAVysledek pripojeni = svet.spravce.pripoj(klient);
    // hotovo(false) reports success without a change, and the settings file must not have come
    // into being.
    k.over(pripojeni == hotovo(false) && !p.cti(souborClaude), "rozšíření: připojení nic nezapíše");
    // The wording is compared as well as the kind of error, so a change to this message has to be
    // made here too.
    k.over(svet.spravce.odpoj(klient) == PAVysledek::selhani(PATexty::chybaRozsireni()) &&
               jakoCteny(PATexty::chybaRozsireni()) ==
                   QStringLiteral("Kvelo je v Claude nainstalované jako rozšíření. Odinstaluješ "
                                  "ho v Claude v Settings > Extensions."),
           "rozšíření: odpojení navede do Claude");
}

}  // namespace kvelo::PASamotest
