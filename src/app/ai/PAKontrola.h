#pragma once

#include "mcp/ZaznamPristupu.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvelo {

class Knihovna;

// What AI clients get through Kvelo's MCP server, as the panel shows it:
// the confidential projects hidden from them and the newest records of the
// AI access journal. A value: it never changes once built.
struct PAKontrola {
    struct Radek {
        // The position, 0 for the newest record.
        int id = 0;
        QString veta;
        // "d. M. H:mm", empty when the record's time does not parse.
        QString kdy;
        // Refused because the transcript lies in a confidential project.
        bool odmitnuto = false;

        friend bool operator==(const Radek&, const Radek&) = default;
    };

    QStringList duverne;
    // The project list was not read whole, so AI gets no transcript at all.
    bool necitelne = false;
    QList<Radek> radky;
    // A fixed sample: never rebuilt, and it offers no journal to show.
    bool nahled = false;

    friend bool operator==(const PAKontrola&, const PAKontrola&) = default;

    static constexpr int pocetRadku = 8;

    // What AI sees: the warning of an unreadable project list, else the
    // hidden projects, else that every project is seen.
    QString veta() const;

    // The fixed texts of the check's two sections.
    struct Texty {
        QString sekce;
        QString pravda;
        QString sekceDenik;
        QString denikPrazdny;
        QString denikPaticka;
        QString denikVeSpravci;
    };
    static Texty texty();

    using Nazev = std::function<std::optional<QString>(const QString& id)>;
    // One row per record, in their order.
    static QList<Radek> zZaznamu(const QList<ZaznamPristupu>& zaznamy, const Nazev& nazev);

    // Reads the journal (with its rotated file) and the project file: any
    // thread but the main one. `nazvy` maps transcript ids to titles,
    // `duverne` are the confidential projects' names in their order.
    static PAKontrola precti(const QHash<QString, QString>& nazvy, const QStringList& duverne,
                             const QString& denik);

    // How a host keeps the check fresh: called on the main thread, it takes
    // what it needs from the library and returns the reading of the files,
    // which then runs off the main thread.
    using Priprava = std::function<std::function<PAKontrola()>()>;
    // The library's transcripts (the first of an id keeps its title) and
    // confidential projects, with the journal in the support folder.
    static Priprava zKnihovny(const Knihovna& knihovna);

    // The fixed sample: a read, a search, a refused request and a prompt,
    // the oldest one 25 hours before 2026-11-20 13:06:40 UTC, over the
    // sample library's transcripts ("20261118-143000" read, it and two more
    // searched) and its confidential project, "STUDIO CVIČENÍ"; `nazev`
    // gives their titles, as the sample library has them.
    static PAKontrola ukazka(const Nazev& nazev);
};

}  // namespace kvelo
