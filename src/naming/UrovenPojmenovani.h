#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kvelo {

// The naming provider: the naming web service or the local claude program.
// The setting urovenPojmenovani stores the raw value.
enum class UrovenPojmenovani {
    server,
    claude,
};

QList<UrovenPojmenovani> vsechnyUrovnePojmenovani();
QString textUrovne(UrovenPojmenovani uroven);
// Exactly one of the raw values; any other text is no provider.
std::optional<UrovenPojmenovani> urovenZTextu(const QString& text);

// claude exactly when the stored consent is present and true and the claude
// program is on this computer; the web service otherwise.
UrovenPojmenovani vychoziUroven(std::optional<bool> ulozenyPrepinac, bool claudeVMacu);

}  // namespace kvelo
