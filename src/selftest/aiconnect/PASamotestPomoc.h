#pragma once

#include "aiconnect/PAKatalog.h"
#include "aiconnect/PASpravce.h"
#include "core/Samotest.h"
#include "nahrady/PANahradniProstredi.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// What the scenarios of the AI-connection self-test share: the world each
// one builds, the values their failure texts show and the checks' readers.
namespace kvelo::PASamotest {

inline QString s(const char* text) {
    return QString::fromUtf8(text);
}

// The executable the substitute reports as this program's own.
inline const QString binarka = QStringLiteral("/opt/kvelo/kvelo");
// Another copy of this program, in a user's own folder.
inline const QString jinaBinarka = QStringLiteral("/home/bohumila/.local/opt/kvelo/kvelo");

// Where the substitute keeps a client's configuration, under its fake home.
inline const QString souborClaude = QStringLiteral(".config/Claude/claude_desktop_config.json");
inline const QString souborVSCode = QStringLiteral(".config/Code/User/mcp.json");
inline const QString souborLMStudio = QStringLiteral(".lmstudio/mcp.json");

// One scenario's substitute and manager; the fake home goes with it, on
// every path out of the scenario.
struct Svet {
    explicit Svet(const QString& program = binarka) : prostredi(program), spravce(prostredi) {}
    ~Svet() { prostredi.uklid(); }
    Svet(const Svet&) = delete;
    Svet& operator=(const Svet&) = delete;

    // Registers the client's application; its catalogue entry.
    const PAKlient& nainstaluj(PAKlientID id) {
        prostredi.nainstaluj(id);
        return PAKatalog::klient(id);
    }

    PANahradniProstredi prostredi;
    PASpravce spravce;
};

// The text's top-level object as the JSON reader of Qt sees it; nothing for
// no text, invalid JSON or another top-level value.
std::optional<QJsonObject> json(const std::optional<QString>& text);
// The object member `klic` of `objekt`, an empty object when it is not one.
QJsonObject objekt(const std::optional<QJsonObject>& objekt, const QString& klic);

// The names in the client's backup folder, sorted; empty when there is none.
QStringList zalohy(const PANahradniProstredi& prostredi, PAKlientID klient);

QString popis(const PAStav& stav);
QString popis(const PAZjisteni& zjisteni);
QString popis(const PAVysledek& vysledek);
QString popis(const QJsonObject& objekt);

inline PAVysledek hotovo(bool zmeneno) {
    return PAVysledek::uspech(zmeneno);
}
inline bool jeChyba(const PAVysledek& v) {
    return !v.hotovo;
}

// The fixtures several scenarios share.
extern const QString claudeOriginal;
extern const QString vscodeOriginal;
extern const QString codexOriginal;

// The scenarios, in the order the suite runs them.
void claudeDesktop(Kontroly& k);
void claudeDesktopBezSouboru(Kontroly& k);
void poskozenyJson(Kontroly& k);
void ciziServer(Kontroly& k);
void jinaKopie(Kontroly& k);
void vscodeJsonc(Kontroly& k);
void komentarZaZaznamem(Kontroly& k);
void cursorSKomentarem(Kontroly& k);
void symlink(Kontroly& k);
void konceRadkuAJedenRadek(Kontroly& k);
void prazdnySoubor(Kontroly& k);
void duplicitniKlic(Kontroly& k);
void codex(Kontroly& k);
void codexStaryBlok(Kontroly& k);
void codexNejasne(Kontroly& k);
void codexBezSouboru(Kontroly& k);
void claudeCode(Kontroly& k);
void docasneUmisteni(Kontroly& k);
void rozsireniClaude(Kontroly& k);
void zalohyARotace(Kontroly& k);
void zmenaMezitim(Kontroly& k);
void model(Kontroly& k);
void sledovaniAplikaci(Kontroly& k);
void rychlyProces(Kontroly& k);

}  // namespace kvelo::PASamotest
