#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

// Process-wide hooks through which the wizard's texts and its done step reach
// settings that the service bundle does not cover. All are empty until the
// real bundle's factory sets them; tests replace them. A reader that finds a
// hook empty falls back on its own.
namespace kvelo::PruvodceFunkce {

// True when naming runs through the local claude program.
inline std::function<bool()> pojmenovaniPresClaudeCode;
// Why naming at the current level cannot run now, or none.
inline std::function<std::optional<QString>()> duvodNedostupnostiPojmenovani;

struct JazykPrepisu {
    QList<QPair<QString, QString>> moznosti;  // code and name of every language
    std::function<QString()> cti;
    std::function<void(const QString&)> zapis;
};
inline std::optional<JazykPrepisu> jazykPrepisu;

// The crash-report option is not offered.
inline constexpr bool hlaseniOPadech = false;

}  // namespace kvelo::PruvodceFunkce
