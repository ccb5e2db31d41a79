#pragma once

#include "core/SeriovaFronta.h"
#include "core/SouborZvenku.h"
#include "store/HlidacKnihovny.h"
#include "store/Kos.h"
#include "store/Prepis.h"
#include "store/Projekt.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kvelo {

// The application's view of every transcript and project. Views bind to its
// three published values; their operations change the files first (through
// the store and the project list) and then reload from disk, so what is
// published always matches the disk. Called on the main thread only, where
// the published values change. The file work of every operation, and every
// read, runs on the serial queue "com.kvelo.mac.knihovna", one after
// another in the order asked; each result comes back to the main thread, so
// a window never waits for the disk. The MCP server process does not use
// it: it reads through the store.
class Knihovna final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<Prepis> prepisy READ prepisy NOTIFY prepisyChanged)
    Q_PROPERTY(QList<Projekt> projekty READ projekty NOTIFY projektyChanged)
    // Empty when there is no failure to show.
    Q_PROPERTY(QString posledniChyba READ posledniChyba WRITE nastavPosledniChybu NOTIFY
                   posledniChybaChanged)

public:
    // Called on the main thread when an operation is over and the published
    // values show its outcome.
    using Hotovo = std::function<void()>;
    // With the transcript as saved, or nothing after a failure, which
    // posledniChyba then describes.
    using PoUlozeni = std::function<void(const std::optional<Prepis>&)>;
    // With what went to the Trash (empty after a failure).
    using PoSmazani = std::function<void(const QList<Sklad::Vyhozeno>&)>;

    // Created on first use, on the main thread, and kept for the process.
    static Knihovna& shared();
    // A library of its own over the same folders, apart from the process's:
    // a test's, which shows that an operation works on the library it was
    // handed. Main thread.
    Knihovna();

    // The application's quit: runs the reads and writes already queued,
    // then ends the reading queue; nothing runs on it afterwards.
    void ukonci();

    // Newest first, as the store lists them, without their bodies, which
    // stay in the files (Prepis::sTelem reads one).
    const QList<Prepis>& prepisy() const { return prepisy_; }
    // Those of projekty.json sorted by name, then those made for transcript
    // folders that the list does not name.
    const QList<Projekt>& projekty() const { return projekty_; }
    const QString& posledniChyba() const { return posledniChyba_; }
    // How posledniChyba begins when it tells of files that share an id: a
    // notice of the library's state, not a failed action of the user's.
    static QString zacatekDuplicit() { return QStringLiteral("Stejné id má víc souborů: "); }
    void nastavPosledniChybu(const QString& text);

    // Reloads at once: waits for the operations asked before it, then for
    // the read.
    void obnov();
    // Reloads in the background; requests made during a read collapse into
    // one further read. `potom` runs on the main thread once a read that
    // started after the request has been published, or found the library
    // unchanged.
    void obnovNaPozadiVzdy(std::function<void()> potom = {});

    // With its body, read from the file; nothing when the file is gone.
    std::optional<Prepis> prepis(const QString& id) const;
    // Whether several files carry the id.
    bool duplicitni(const QString& id) const { return duplicitni_.contains(id); }
    // What names one transcript's file in a selection: its id, or its
    // file's path where several files carry the id.
    QString klic(const Prepis& prepis) const;
    // The transcript a key names, with its body; a bare id names its first
    // file.
    std::optional<Prepis> podleKlice(const QString& klic) const;
    // The transcript files that could not be read (not UTF-8, no front
    // matter, no acceptable id), by path.
    const QStringList& necitelne() const { return necitelne_; }
    int pocet(const QString& projekt) const;
    std::optional<Projekt> projekt(const QString& nazev) const;
    // Pinned projects first, each group in the order of projekty().
    QList<Projekt> projektySerazene() const;

    // Each saves a changed copy of the transcript. They return at once.
    void uloz(const Prepis& prepis, PoUlozeni hotovo = {});
    void prejmenuj(const Prepis& prepis, const QString& nazev, PoUlozeni hotovo = {});
    void presun(const Prepis& prepis, const QString& projekt, PoUlozeni hotovo = {});
    void ulozTelo(const Prepis& prepis, const QString& telo, PoUlozeni hotovo = {});
    // The new name loses line breaks and other control characters (to
    // spaces) and every "**", so that it cannot end the paragraph's marker
    // or the paragraph. When it is then blank or the old one, nothing is
    // saved and `hotovo` gets the transcript unchanged.
    void prejmenujMluvciho(const Prepis& prepis, const QString& z, const QString& na,
                           PoUlozeni hotovo = {});

    void smaz(const Prepis& prepis, PoSmazani hotovo = {});
    void vratZKose(const QList<Sklad::Vyhozeno>& polozky, Hotovo hotovo = {});

    // Writes the projects, keeping those another process added to the file
    // since the last read and the confidential flags it set there; a flag is
    // cleared only where the last read showed it set. The project changes
    // start from the projects as the operations asked before them left
    // them, not from what the main thread shows at the time of the call.
    void ulozProjekty(const QList<Projekt>& projekty, Hotovo hotovo = {});
    void pripni(const QString& nazev, bool pripnuty, Hotovo hotovo = {});
    void nastavDuverny(const QString& nazev, bool duverny, Hotovo hotovo = {});
    void nastavBarvu(const QString& nazev, const QString& barva, Hotovo hotovo = {});
    void smazProjekt(const QString& nazev, bool sPrepisy, Hotovo hotovo = {});
    // Renames a project with its folder and transcripts, keeping its data
    // and flags. The new name has been checked by the caller. A confidential
    // project stays hidden from AI clients all the way: the list names both
    // names as confidential while the transcripts move, the old entry goes
    // only after them, and INDEX.md is written last, all under the store's
    // lock. A case-only rename whose folder cannot be renamed changes
    // nothing. Failures go to posledniChyba.
    void prejmenujProjekt(const QString& stary, const QString& novy, Hotovo hotovo = {});
    void pridejProjekt(const Projekt& projekt, Hotovo hotovo = {});

signals:
    void prepisyChanged();
    void projektyChanged();
    void posledniChybaChanged();

private:
    // One read of the library, made on the queue, numbered in the order of
    // the reads.
    struct Nacteni {
        quint64 poradi = 0;
        QList<Prepis> prepisy;
        QList<Projekt> projekty;
        // The file names of every id that several files carry, in the
        // order of `prepisy`, by id in ascending order.
        std::map<QString, QStringList> duplicity;
        QStringList necitelne;
    };

    // On the queue: the projects for the transcripts read (adding those for
    // unlisted folders to the file); remembered as the queue's state.
    // `zeSouboru`: projekty.json as already read, else read here.
    Nacteni nacti(QList<Prepis> prepisy, std::optional<QList<Projekt>> zeSouboru = std::nullopt);
    // On the queue: every transcript, without its body, each read from its
    // file's header. A file whose status shows it unchanged since the last
    // read keeps the record that read made, so a change costs the files it
    // changed, not the whole library. With it, whether anything differs
    // from the last read.
    struct Cteni {
        QList<Prepis> prepisy;
        bool zmena = true;
    };
    Cteni nactiSeZmenou();
    // On the queue: whether a walk of the folder, which reads no file, finds
    // the files of the last read, each with its status then, and no other.
    bool souboryBezZmeny();
    QList<Prepis> nactiBezTel() { return nactiSeZmenou().prepisy; }
    // On the main thread: publishes a read, unless a later one is already
    // shown.
    void pouzij(const Nacteni& nacteni);
    // From the queue: runs `ukol` on the main thread.
    void predej(std::function<void()> ukol);
    // From the queue, for an operation that changed nothing.
    void predejBezZmeny(Hotovo hotovo);
    void nactiNaPozadi();
    // On the queue: saves and reads the library again; the outcome for the
    // main thread.
    std::function<void()> ulozNaFronte(const Prepis& prepis, PoUlozeni hotovo);
    // On the queue: why the list was not written, or nothing when it was.
    std::optional<QString> zapisProjekty(const QList<Projekt>& projekty);
    // On the queue: ulozProjekty's work; the outcome for the main thread.
    std::function<void()> ulozProjektyNaFronte(const QList<Projekt>& projekty, Hotovo hotovo);
    // On the queue: changes the first project of that name in the queue's
    // list and saves the list; when there is none, nothing changes.
    void zmenProjekt(const QString& nazev, std::function<void(Projekt&)> zmena, Hotovo hotovo);
    void nastavProjekty(QList<Projekt> projekty);

    // Main thread only.
    QList<Prepis> prepisy_;
    QList<Projekt> projekty_;
    QString posledniChyba_;
    QSet<QString> nahlaseneDuplicity_;
    QSet<QString> duplicitni_;
    QStringList necitelne_;
    quint64 pouzitePoradi_ = 0;
    bool cteSe_ = false;
    bool cistZnovu_ = false;
    // What waits for the next read to start, and then for its end.
    std::vector<std::function<void()>> poDalsimCteni_;

    // The queue's tasks only: what the last read on the queue found. An
    // operation starts from it, so that it sees the change of the operation
    // queued before it even when the main thread does not show it yet.
    QList<Prepis> prepisyFronty_;
    QList<Projekt> projektyFronty_;
    // The projects as the last read found them in projekty.json, before
    // those of unlisted folders were added.
    QList<Projekt> projektyZeSouboru_;
    // What a file held at the last read: its status, and its record's place
    // in prepisyFronty_.
    struct Precteny {
        SouborZvenku::Stav stav;
        qsizetype poradi = 0;
    };
    // By path, the files of the last read that gave a record; the record
    // itself is held once, in prepisyFronty_.
    QHash<QString, Precteny> precteneFronty_;
    // The files of the last read that gave none, with their status.
    QHash<QString, std::optional<SouborZvenku::Stav>> neprecteneFronty_;
    quint64 poradiFronty_ = 0;
    // Armed before every walk of the folder: while it has seen nothing,
    // the files are as that walk found them, and a reload asks none of
    // them.
    HlidacKnihovny hlidacFronty_;

    // Last, so that it ends, running what is queued, before the state its
    // tasks use goes.
    SeriovaFronta frontaCteni_;
};

}  // namespace kvelo
