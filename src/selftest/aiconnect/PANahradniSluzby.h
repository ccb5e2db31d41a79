#pragma once

#include "app/ai/PASluzby.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// The desktop services of the panel model as a scenario of the AI
// connection sees them: the clipboard, the file manager and the screen
// reader, each only recorded.
class PANahradniSluzby final : public PASluzby {
public:
    void doSchranky(const QString& text) override { schranka = text; }
    void ukazVeSpravci(const QString& cesta) override { spravce.append(cesta); }
    void ohlas(const QString& text) override { ohlasy.append(text); }

    std::optional<QString> schranka;
    QStringList spravce;
    QStringList ohlasy;
};

}  // namespace kvelo
