#pragma once

#include "store/Prepis.h"
#include "store/Projekt.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The one rule that keeps transcripts of confidential projects from AI:
// how a project name becomes a comparison key, which projects are
// confidential according to projekty.json, and the filters over transcripts,
// paths and projects. The MCP server, the naming, INDEX.md and the AI
// connection window all apply it. Functions of their arguments, except
// stav(), which reads the project list afresh at every call; any thread or
// process may call them.
namespace kvelo::KontrolaAI {

struct Stav {
    enum class Druh {
        ok,         // the list was read whole (or does not exist)
        necitelne,  // a list exists but was not read whole: AI gets nothing
    };
    Druh druh = Druh::ok;
    QSet<QString> duverne;  // the keys of the confidential projects, when ok

    static Stav ok(QSet<QString> duverne) { return {Druh::ok, std::move(duverne)}; }
    static Stav necitelneStav() { return {Druh::necitelne, {}}; }

    friend bool operator==(const Stav&, const Stav&) = default;
};

// The comparison key of a project name: its safe folder name, folded for
// letter case, diacritics and character width, trimmed, composed.
QString klic(const QString& nazev);

// The state according to projekty.json.
Stav stav();
Stav stav(const QList<Projekt>& projekty, bool uplne);

bool jeDuverny(const QString& projekt, const QSet<QString>& duverne);

// The transcripts outside confidential projects, in their order.
QList<Prepis> viditelne(const QList<Prepis>& prepisy, const QSet<QString>& duverne);

struct Rozdeleni {
    QList<Prepis> viditelne;
    QList<Prepis> skryte;
    // How many of the hidden ones are files of visible projects hidden for
    // their link into a confidential one.
    qsizetype odkazu = 0;
};

// What a caller that has just read the status of a transcript's file knows
// of it: whether its name is a symbolic link, and the device and inode of
// the file it leads to.
struct ZnamySoubor {
    bool odkaz = false;
    quint64 zarizeni = 0;
    quint64 inode = 0;
};
using ZnameSoubory = std::function<std::optional<ZnamySoubor>(const QString& url)>;

// Splits the transcripts by the confidential keys. Besides the transcripts
// of confidential projects, the files of visible projects that reach a
// confidential file through a symbolic link or a hard link are hidden.
// `koren` is the resolved path of the transcripts folder. The status of a
// file that `znameSoubory` does not know is read from the file system now.
Rozdeleni rozdel(QList<Prepis> prepisy, const QSet<QString>& duverne, const QString& koren,
                 const ZnameSoubory& znameSoubory = {});

// What `rozdel` hides, by position, for a caller whose transcripts stay
// where they are (a list of ten thousand records is megabytes to copy):
// `prepis(i)` gives the i-th of `pocet`. The positions are in ascending order.
struct Skryte {
    // The transcripts of confidential projects.
    std::vector<qsizetype> vDuvernych;
    // The files of visible projects that lead into a confidential one.
    std::vector<qsizetype> odkazy;

    bool zadne() const { return vDuvernych.empty() && odkazy.empty(); }
    // Whether each of `pocet` positions is hidden.
    std::vector<bool> maska(qsizetype pocet) const;
};
Skryte skryte(qsizetype pocet, const std::function<const Prepis&(qsizetype)>& prepis,
              const QSet<QString>& duverne, const QString& koren,
              const ZnameSoubory& znameSoubory = {});

// The transcripts without the files that a walk of the transcripts folder
// `koren` met but whose symbolic link leads outside it. `jeOdkaz` tells
// whether a path is a symbolic link, by default from the file system now.
QList<Prepis> jenZKnihovny(QList<Prepis> prepisy, const QString& koren,
                           const std::function<bool(const QString&)>& jeOdkaz = {});
// Whether `jenZKnihovny` leaves out the file.
bool vedeMimo(const QString& url, const QString& koren,
              const std::function<bool(const QString&)>& jeOdkaz = {});

// What AI clients may see of `pocet` transcripts of the folder `koren`, the
// i-th of which `prepis(i)` gives: those of visible projects, without links
// out of the folder or into a confidential project. Nothing when the project
// list was not read whole. The files are judged as `rozdel` judges them.
// Their positions, in order: the caller reads them where they are.
std::vector<qsizetype> proAI(qsizetype pocet, const std::function<const Prepis&(qsizetype)>& prepis,
                             const Stav& stav, const QString& koren,
                             const ZnameSoubory& znameSoubory = {});

// The absolute path with "." and ".." removed and the symbolic links of its
// existing part resolved; a part that does not exist yet is kept as written.
QString vyresenaCesta(const QString& cesta);

// Whether the file lies in the folder of a confidential project directly
// under `koren`, whatever its front matter says.
bool jeVDuvernem(const QString& cesta, const QString& koren, const QSet<QString>& duverne);

// The projects that are neither confidential nor named like a confidential
// one (by their keys), in their order: the only project catalogue the cloud
// naming ever receives.
QList<Projekt> katalogProCloud(const QList<Projekt>& projekty);

// The names of the confidential projects, sorted for the user's language.
QStringList nazvyDuvernych(const QList<Projekt>& projekty);

}  // namespace kvelo::KontrolaAI
