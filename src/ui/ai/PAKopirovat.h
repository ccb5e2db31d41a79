#pragma once

#include "app/ai/PAModel.h"
#include "ui/spolecne/LiIkonoveTlacitko.h"

#include <optional>

namespace kvelo {

// A copy button: its symbol, or a checkmark while the model marks its text
// as just copied; the tooltip then says so.
class PAKopirovat : public LiIkonoveTlacitko {
    Q_OBJECT

public:
    PAKopirovat(const QString& text, const QString& popis, PAModel& model, const QString& symbol,
                QWidget* rodic = nullptr);

    const QString& text() const { return text_; }
    bool zkopirovano() const { return symbolIkony() == QStringLiteral("checkmark"); }

private:
    void ukaz(const std::optional<QString>& zkopirovano);

    QString text_;
    QString popis_;
    QString symbol_;
};

}  // namespace kvelo
