#pragma once

#include "aiconnect/PAPohledNaProcesy.h"
#include "aiconnect/PAProstredi.h"

#include <memory>

namespace kvelo {

// The machine itself. Any thread; it holds its three paths and what it
// learned of the processes it looked at, which its copies share.
class PASystemoveProstredi final : public PAProstredi {
public:
    // Without arguments: the user's home, the running executable (a caller
    // that runs from an AppImage passes the image's file instead, which is
    // what clients must start), and "zalohy-ai" in the support folder.
    explicit PASystemoveProstredi(std::optional<QString> slozkaZaloh = std::nullopt,
                                  std::optional<QString> binarka = std::nullopt,
                                  std::optional<QString> domov = std::nullopt);

    // Seconds between SIGTERM and SIGKILL for a program that ran out of time.
    static constexpr double poTerminaci = 2;

    QString domov() const override { return domov_; }
    QString binarka() const override { return binarka_; }
    QString slozkaZaloh() const override { return slozkaZaloh_; }
    std::optional<QString> promenna(const QString& nazev) const override;
    std::optional<QString> aplikace(const QStringList& desktopID) const override;
    std::optional<QDateTime> spustenoOd(const QStringList& programy) const override;
    // One pass over /proc for all the lists, reading only the processes
    // that an earlier look has not seen.
    std::vector<std::optional<QDateTime>> spustenoOdVse(
        const std::vector<QStringList>& skupiny) const override;
    bool jeSpustitelny(const QString& cesta) const override;
    // In a process group of its own, killed with all it started when it
    // outlives the limit; with the environment of prostrediProgramu.
    PAVystupProcesu spust(const QString& program, const QStringList& argumenty,
                          double limit) override;
    QDateTime ted() const override;

    // This process's environment without the variables of a calling AI
    // agent (a `claude` started from inside Claude Code would take them for
    // its own session), with a fixed PATH: the program's folder first, then
    // the system's folders and ~/.local/bin, where helpers of the program lie.
    QStringList prostrediProgramu(const QString& program) const;

private:
    QString domov_;
    QString binarka_;
    QString slozkaZaloh_;
    std::shared_ptr<PAPohledNaProcesy> procesy_ = std::make_shared<PAPohledNaProcesy>();
};

}  // namespace kvelo
