#pragma once

#include "platform/plocha/Plocha.h"

namespace kvelo {

// The real desktop: addresses and folders open in their default
// applications, files show in the file manager, text goes on the system
// clipboard.
class PlochaQt final : public Plocha {
public:
    void otevriAdresu(const QString& adresa) override;
    void zobrazSoubory(const QStringList& cesty) override;
    void otevriSlozku(const QString& cesta) override;
    void doSchranky(const QString& text) override;
};

}  // namespace kvelo
