#pragma once

#include "platform/plocha/Plocha.h"

#include <QString>
#include <QStringList>

namespace kvelo::test {

// Takes the windows' requests to the desktop and remembers them: the
// addresses and folders opened, the files shown and the clipboard's text.
class ZaznamPlochy final : public Plocha {
public:
    void otevriAdresu(const QString& adresa) override { adresy.append(adresa); }
    void zobrazSoubory(const QStringList& cesty) override { soubory.append(cesty); }
    void otevriSlozku(const QString& cesta) override { slozky.append(cesta); }
    void doSchranky(const QString& text) override { schranka = text; }

    QStringList adresy;
    QStringList soubory;
    QStringList slozky;
    QString schranka;
};

}  // namespace kvelo::test
