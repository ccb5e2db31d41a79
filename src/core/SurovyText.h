#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kvelo {

// The value among `vsechny` whose raw text, as `surovyText` spells it, is
// exactly `text`. A stored choice is read back only in the spelling it was
// written in: another case or surrounding spaces give no value, and the
// caller falls back to its default.
template <typename T>
std::optional<T> zeSurovehoTextu(const QString& text, const QList<T>& vsechny,
                                 QString (*surovyText)(T)) {
    for (const T hodnota : vsechny) {
        if (text == surovyText(hodnota)) {
            return hodnota;
        }
    }
    return std::nullopt;
}

}  // namespace kvelo
