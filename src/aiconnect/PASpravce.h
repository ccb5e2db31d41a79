#pragma once

#include "aiconnect/PAJson.h"
#include "aiconnect/PAKatalog.h"
#include "aiconnect/PAProstredi.h"
#include "aiconnect/PAZjisteni.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace kvelo {

// Finds out, connects and disconnects the AI clients of the catalogue, all
// through its environment. Keeps no state between calls; each call reads the
// files afresh. Blocks (file access, runs of the claude program of up to a
// minute): call it off the main thread, one operation at a time. Never
// throws: every problem is a state or a failure's text.
class PASpravce {
public:
    // The new bytes of an edit, or the result that ends it before anything
    // is written.
    using Uprava = std::variant<PAVysledek, QByteArray>;

    explicit PASpravce(PAProstredi& prostredi);

    PAProstredi& prostredi() const { return prostredi_; }
    const std::vector<PAKlient>& klienti() const { return PAKatalog::vse(); }

    PAZjisteni zjisti(const PAKlient& klient) const;

    // The client's configuration file.
    QString soubor(const PAKlient& klient) const;
    // CODEX_HOME, else ~/.codex. "~/" counts from the home folder; any other
    // relative value, a lone "~" included, from the working folder, as
    // Codex itself reads it.
    QString codexSlozka() const;
    // The first executable claude among the catalogue's candidates; the
    // search path is not used.
    std::optional<QString> claudeCLI() const;

    struct Instalace {
        bool nainstalovano = false;
        std::optional<QString> aplikace;
    };
    // A desktop entry, or the client's configuration folder.
    Instalace instalace(const PAKlient& klient) const;

    // The executable lies in a place that outlives this run (not a temporary
    // folder, a removable disk or an AppImage's mount) and may be written
    // into configurations.
    bool binarkaJeTrvala() const;

    PAStav vyhodnot(const std::optional<QString>& command,
                    const std::optional<QStringList>& args) const;
    bool maRozsireniClaude() const;

    PAVysledek pripoj(const PAKlient& klient);
    PAVysledek odpoj(const PAKlient& klient);

    // The one line of a refusal of the claude program that the user sees.
    static QString zkrat(const PAVystupProcesu& vystup);

private:
    PAStav stavKonfigurace(const PAKlient& klient) const;
    PAStav stavJson(const PAKlient& klient, const QString& cesta) const;
    PAStav stavCodex(const QString& cesta) const;
    PAStav stavClaudeCode(const QString& cesta) const;
    PAStav vyhodnotJson(const PAJsonUzel& zaznam) const;
    QString misto(const PAMisto& misto) const;

    using UpravaSouboru = PAVysledek (PASpravce::*)(const PAKlient&, const QString&);
    // The edit of a client whose configuration is a file, JSON or Codex's
    // TOML as its catalogue entry says.
    PAVysledek vSouboru(const PAKlient& klient, UpravaSouboru json, UpravaSouboru codex);
    PAVysledek pripojJson(const PAKlient& klient, const QString& cesta);
    PAVysledek odpojJson(const PAKlient& klient, const QString& cesta);
    PAVysledek pripojCodex(const PAKlient& klient, const QString& cesta);
    PAVysledek odpojCodex(const PAKlient& klient, const QString& cesta);
    PAVysledek pripojClaudeCode(const PAKlient& klient);
    PAVysledek odpojClaudeCode(const PAKlient& klient);
    // Reads the file and has `uprav` compute its new bytes from what was
    // read (nothing when the file does not exist), or the result that ends
    // the operation. The bytes as read are then backed up, when there were
    // any, and the new ones written only if the file still holds the old.
    PAVysledek upravSoubor(
        const PAKlient& klient, const QString& cesta,
        const std::function<Uprava(const std::optional<QByteArray>& puvodni)>& uprav);

    PAProstredi& prostredi_;
};

}  // namespace kvelo
