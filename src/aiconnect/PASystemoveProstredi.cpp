/*
 * Answers the questions of the AI connection code from the real machine: where files lie, which
 * applications are installed, what is running and what time it is. The constructor settles the
 * home folder, the executable and the backup folder, and the lookups build on those paths.
 * Programs are started with an environment put together by prostrediProgramu, so that what a
 * user's session has in PATH does not decide how they behave. Questions about running processes go
 * to one shared object that remembers earlier looks.
 */
#include "aiconnect/PASystemoveProstredi.h"

#include "core/Cesty.h"
#include "core/Hodiny.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace kvelo {

PASystemoveProstredi::PASystemoveProstredi(std::optional<QString> slozkaZaloh,
                                           std::optional<QString> binarka,
                                           std::optional<QString> domov)
    : domov_(domov.value_or(Cesty::home())),
      binarka_(binarka.value_or(QCoreApplication::applicationFilePath())),
      slozkaZaloh_(slozkaZaloh.value_or(Cesty::podpora() + QStringLiteral("/zalohy-ai"))) {
    // Covers an empty path passed by the caller as well as an empty applicationFilePath(), which
    // Qt returns when no application object exists yet.
    if (binarka_.isEmpty()) {
        binarka_ = Cesty::slozkaProgramu() + QStringLiteral("/kvelo");
    }
}

// A variable set to an empty string counts as unset, so the value_or defaults in aplikace also
// apply to an empty XDG_DATA_HOME.
std::optional<QString> PASystemoveProstredi::promenna(const QString& nazev) const {
    const QString hodnota = qEnvironmentVariable(nazev.toUtf8().constData());
    return hodnota.isEmpty() ? std::nullopt : std::optional<QString>(hodnota);
}

std::optional<QString> PASystemoveProstredi::aplikace(const QStringList& desktopID) const {
    // The folders where desktop entries are installed: the user's and the
    // system's data folders, and those of Flatpak and Snap, which a session
    // usually but not always lists among them.
    QStringList slozky{promenna(QStringLiteral("XDG_DATA_HOME"))
                           .value_or(domov_ + QStringLiteral("/.local/share"))};
    // Empty parts are dropped because "/usr/share::/opt" would otherwise yield an empty folder,
    // and the search would look into /applications at the root of the file system.
    slozky += promenna(QStringLiteral("XDG_DATA_DIRS"))
                  .value_or(QStringLiteral("/usr/local/share:/usr/share"))
                  .split(u':', Qt::SkipEmptyParts);
    slozky << domov_ + QStringLiteral("/.local/share/flatpak/exports/share")
           << QStringLiteral("/var/lib/flatpak/exports/share")
           << QStringLiteral("/var/lib/snapd/desktop");
    // The order of desktopID decides before the order of folders: the first ID found in the last
    // folder wins over the second ID in the first folder.
    for (const QString& id : desktopID) {
        for (const QString& slozka : slozky) {
            const QString cesta = slozka + QStringLiteral("/applications/") + id;
            if (QFileInfo(cesta).isFile()) {
                return cesta;
            }
        }
    }
    return std::nullopt;
}

// front() relies on the answer holding one element for each group asked about; here that is
// exactly one.
std::optional<QDateTime> PASystemoveProstredi::spustenoOd(const QStringList& programy) const {
    return spustenoOdVse({programy}).front();
}

std::vector<std::optional<QDateTime>> PASystemoveProstredi::spustenoOdVse(
    const std::vector<QStringList>& skupiny) const {
    return procesy_->spustenoOd(skupiny);
}

bool PASystemoveProstredi::jeSpustitelny(const QString& cesta) const {
    // The isFile test keeps folders out, since they usually carry the execute permission too and
    // access alone would accept them.
    return QFileInfo(cesta).isFile() && ::access(QFile::encodeName(cesta).constData(), X_OK) == 0;
}

QStringList PASystemoveProstredi::prostrediProgramu(const QString& program) const {
    const QString cesta = QStringList{QFileInfo(program).absolutePath(),
                                      QStringLiteral("/usr/local/bin"),
                                      QStringLiteral("/usr/bin"),
                                      QStringLiteral("/bin"),
                                      QStringLiteral("/usr/sbin"),
                                      QStringLiteral("/sbin"),
                                      domov_ + QStringLiteral("/.local/bin")}
                              .join(u':');
    QStringList prostredi;
    // Only the variables that would make claude think it runs inside
    // another claude; the user's access key stays, for a user signed in to
    // claude through it.
    static const PromenneAgenta odebrat{{QStringLiteral("CLAUDECODE")}, true};
    for (const QString& promenna : cisteProstredi(odebrat)) {
        // The inherited PATH is left out so that the list holds a single one, the fixed PATH
        // appended after the loop.
        if (!promenna.startsWith(QLatin1String("PATH="))) {
            prostredi << promenna;
        }
    }
    prostredi << QStringLiteral("PATH=") + cesta;
    return prostredi;
}

PAVystupProcesu PASystemoveProstredi::spust(const QString& program, const QStringList& argumenty,
                                            double limit) {
    // A program that ignores SIGTERM can hold the caller for the limit plus poTerminaci: with a
    // limit of 60 about 62 seconds.
    return spustSkupinu(program, argumenty, prostrediProgramu(program), limit, poTerminaci);
}

QDateTime PASystemoveProstredi::ted() const {
    return Hodiny::ted();
}

}  // namespace kvelo
