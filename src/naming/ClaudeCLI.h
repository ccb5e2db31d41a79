#pragma once

#include "naming/VysledekPojmenovani.h"
#include "naming/ZpClaude.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace kvelo {

// The naming provider through the claude program on this computer: the
// instructions and the transcript go to its standard input, its model's
// answer comes back as JSON on its standard output.
class ClaudeCLI final : public ModelPojmenovani {
public:
    VysledekPojmenovani pojmenuj(const PozadavekPojmenovani& pozadavek,
                                 std::optional<double> limit = {}) override;
};

// A name, or the Czech reason why none came.
using ZpClaudeVysledek = std::variant<ZpPojmenovani, QString>;

// One run of the claude program. Blocks until it ends or its time limit
// passes: the caller's limit, else 45 s after a failed run and 120 s
// otherwise.
ZpClaudeVysledek zpZeptejSeClauda(const QString& text, const QList<Projekt>& projekty,
                                  const std::optional<QString>& aplikace, const QString& zdroj,
                                  const QDateTime& datum, double delka,
                                  std::optional<double> limit = {});

}  // namespace kvelo
