#pragma once

#include "aiconnect/PAKlientID.h"
#include "aiconnect/PAProstredi.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kvelo {

// The machine as a scenario of the AI connection builds it: a fresh home
// folder in the temporary folder and tables in memory for everything else,
// so that any situation (installed clients, configuration files of any
// shape, a claude program that answers as scripted) can be set up without
// touching the real home, and what the manager did can be looked at
// afterwards. One per scenario, used from one thread; every scenario ends
// with uklid(). The clipboard and the file manager are the panel model's
// services (PANahradniSluzby records them) and a client's icon comes from the
// icon theme in the view, so neither has a table here.
class PANahradniProstredi : public PAProstredi {
public:
    struct Prikaz {
        QString cesta;
        QStringList argumenty;
    };

    explicit PANahradniProstredi(QString binarka = QStringLiteral("/opt/kvelo/kvelo"));

    QString domov() const override { return domov_; }
    QString binarka() const override { return binarka_; }
    QString slozkaZaloh() const override { return slozkaZaloh_; }
    std::optional<QString> promenna(const QString& nazev) const override;
    std::optional<QString> aplikace(const QStringList& desktopID) const override;
    std::optional<QDateTime> spustenoOd(const QStringList& programy) const override;
    bool jeSpustitelny(const QString& cesta) const override;
    // Logs the run in `prikazy` and answers what `priSpusteni` answers, or
    // 127 "příkaz v testu není" without it; the limit plays no part.
    PAVystupProcesu spust(const QString& program, const QStringList& argumenty,
                          double limit) override;
    QDateTime ted() const override { return hodiny; }

    // Replaces the executable (and makes the new path executable).
    void nastavBinarku(const QString& binarka);

    // The tables a scenario fills and reads.
    QMap<QString, QString> promenne;
    // Desktop entries by desktop-file id.
    QMap<QString, QString> aplikaceDle;
    // Running programs by executable name, with their start.
    QMap<QString, QDateTime> bezi;
    QSet<QString> spustitelne;
    // 2026-11-18 11:06:40 UTC.
    QDateTime hodiny;
    std::vector<Prikaz> prikazy;
    std::function<PAVystupProcesu(const QString&, const QStringList&)> priSpusteni;

    // The path under the fake home.
    QString cesta(const QString& relativni) const;
    // Writes the text under the fake home, creating the folders; replaces a
    // file there. Errors are ignored: a check notices them by the content.
    void zapis(const QString& text, const QString& relativni) const;
    // The file's text, links followed, invalid UTF-8 replaced; nothing when
    // it cannot be read.
    std::optional<QString> cti(const QString& relativni) const;
    // Registers the client's first desktop-file id as installed (no file is
    // made); a client without one (Claude Code) is left as it is.
    void nainstaluj(PAKlientID klient);
    // Puts an imitation of the claude program in ~/.local/bin: it adds and
    // removes servers in ~/.claude.json as the real one does and refuses
    // what the real one refuses.
    void napodobClaudeCLI();
    // Removes the fake home with everything in it.
    void uklid() const;

private:
    QString domov_;
    QString binarka_;
    QString slozkaZaloh_;
};

}  // namespace kvelo
