#pragma once

#include "core/Spust.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kvelo {

// The outcome of one run of a program: -1 when it did not start (the reason
// in `chyby`), -2 when it ran out of time.
using PAVystupProcesu = VysledekSpusteni;

// Everything the AI connection needs of the machine, so that all of its
// logic can be driven by a substitute: a temporary home, a fixed clock and
// imitated programs. Paths are absolute.
class PAProstredi {
public:
    virtual ~PAProstredi() = default;

    virtual QString domov() const = 0;
    // This program's executable, as it is written into clients' configurations.
    virtual QString binarka() const = 0;
    // Where the clients' configuration backups go.
    virtual QString slozkaZaloh() const = 0;
    // The variable of this process's environment; nothing when unset or empty.
    virtual std::optional<QString> promenna(const QString& nazev) const = 0;
    // The desktop entry of the first of these desktop-file ids that is
    // installed.
    virtual std::optional<QString> aplikace(const QStringList& desktopID) const = 0;
    // When the running application with one of these executable names
    // started; nothing when none runs.
    virtual std::optional<QDateTime> spustenoOd(const QStringList& programy) const = 0;
    // The same for several lists at once, in their order: a machine reads
    // its process table once for all of them.
    virtual std::vector<std::optional<QDateTime>> spustenoOdVse(
        const std::vector<QStringList>& skupiny) const {
        std::vector<std::optional<QDateTime>> vysledek;
        for (const QStringList& programy : skupiny) {
            vysledek.push_back(spustenoOd(programy));
        }
        return vysledek;
    }
    // A file this user may execute.
    virtual bool jeSpustitelny(const QString& cesta) const = 0;
    // Runs the program to its end or for at most `limit` seconds, blocking
    // the caller.
    virtual PAVystupProcesu spust(const QString& program, const QStringList& argumenty,
                                  double limit) = 0;
    virtual QDateTime ted() const = 0;
};

}  // namespace kvelo
