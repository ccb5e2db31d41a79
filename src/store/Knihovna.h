#pragma once

#include "core/SeriovaFronta.h"
#include "store/Kos.h"
#include "store/Prepis.h"
#include "store/Projekt.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace kvelo {

// The application's view of every transcript and project. Views bind to its
// three published values; their operations change the files first (through
// the store and the project list) and then reload from disk, so what is
// published always matches the disk. Used on the main thread only; the one
// background activity is a read on the serial queue "com.kvelo.mac.knihovna",
// whose result comes back to the main thread. The MCP server process does
// not use it: it reads through the store.
class Knihovna final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<Prepis> prepisy READ prepisy NOTIFY prepisyChanged)
    Q_PROPERTY(QList<Projekt> projekty READ projekty NOTIFY projektyChanged)
    // Empty when there is no failure to show.
    Q_PROPERTY(QString posledniChyba READ posledniChyba WRITE nastavPosledniChybu NOTIFY
                   posledniChybaChanged)

public:
    // Created on first use, on the main thread, and kept for the process.
    static Knihovna& shared();

    // Newest first, as the store lists them.
    const QList<Prepis>& prepisy() const { return prepisy_; }
    // Those of projekty.json sorted by name, then those made for transcript
    // folders that the list does not name.
    const QList<Projekt>& projekty() const { return projekty_; }
    const QString& posledniChyba() const { return posledniChyba_; }
    void nastavPosledniChybu(const QString& text);

    // Reloads at once on the calling thread.
    void obnov();
    // Reloads in the background when the transcripts folder is synchronised,
    // else at once.
    void obnovBezCekani();
    // Reloads in the background; requests made during a read collapse into
    // one further read.
    void obnovNaPozadiVzdy();

    std::optional<Prepis> prepis(const QString& id) const;
    int pocet(const QString& projekt) const;
    std::optional<Projekt> projekt(const QString& nazev) const;
    // Pinned projects first, each group in the order of projekty().
    QList<Projekt> projektySerazene() const;

    // Each saves a changed copy and returns it as saved, or nothing after a
    // failure, which posledniChyba then describes.
    std::optional<Prepis> uloz(const Prepis& prepis);
    std::optional<Prepis> prejmenuj(const Prepis& prepis, const QString& nazev);
    std::optional<Prepis> presun(const Prepis& prepis, const QString& projekt);
    std::optional<Prepis> ulozTelo(const Prepis& prepis, const QString& telo);
    std::optional<Prepis> prejmenujMluvciho(const Prepis& prepis, const QString& z,
                                            const QString& na);

    QList<Sklad::Vyhozeno> smaz(const Prepis& prepis);
    void vratZKose(const QList<Sklad::Vyhozeno>& polozky);

    // Writes the projects, keeping those another process added to the file
    // since the last read and the confidential flags it set there; a flag is
    // cleared only where the last read showed it set.
    void ulozProjekty(const QList<Projekt>& projekty);
    void pripni(const QString& nazev, bool pripnuty);
    void nastavDuverny(const QString& nazev, bool duverny);
    void nastavBarvu(const QString& nazev, const QString& barva);
    void smazProjekt(const QString& nazev, bool sPrepisy);
    void pridejProjekt(const Projekt& projekt);

signals:
    void prepisyChanged();
    void projektyChanged();
    void posledniChybaChanged();

private:
    Knihovna();

    void pouzij(const QList<Prepis>& prepisy);
    void nactiNaPozadi();
    // Why the list was not written, or nothing when it was.
    std::optional<QString> zapisProjekty(const QList<Projekt>& projekty);
    void nastavProjekty(QList<Projekt> projekty);

    QList<Prepis> prepisy_;
    QList<Projekt> projekty_;
    QString posledniChyba_;

    QSet<QString> nahlaseneDuplicity_;
    SeriovaFronta frontaCteni_;
    bool cteSe_ = false;
    bool cistZnovu_ = false;
};

}  // namespace kvelo
