#pragma once

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodcePristupnost.h"
#include "ui/pruvodce/PruvodceUkazatel.h"
#include "ui/pruvodce/PruvodceVzhled.h"

#include <QList>
#include <QPointer>
#include <QString>

namespace kvelo {

class PruvodceUrovne;

// A building block of the guide's steps, in the guide's palette: the meter
// over a live track, with its accessible name and value ("Ticho", …).
class PruvodceStopaUkazatel : public PruvodceUkazatel, public PruvodcePristupny {
    Q_OBJECT

public:
    static constexpr double prahZvuku = 0.08;

    PruvodceStopaUkazatel(const PruvodceUrovne& urovne, PruvodceMluvci mluvci, bool aktivni,
                          int vyska = PruvodceMiry::vyskaMeridla, QWidget* rodic = nullptr);

    // `proc`: why an inactive track hears nothing, where it is not a missing
    // permission (the sound server that does not run).
    void nastavAktivniStopu(bool aktivni, const QString& proc = {});
    PruvodceMluvci mluvci() const { return mluvci_; }
    // `proc` (or "Bez povolení" without one) when inactive, else "Zvuk
    // přichází" when the loudest of the last eight levels is above 0.08,
    // else "Ticho".
    static QString hodnota(const QList<double>& hodnoty, bool aktivni, const QString& proc = {});

    QAccessible::Role rolePristupnosti() const override { return QAccessible::Indicator; }
    QString hodnotaPristupnosti() const override;

private:
    void obnov();

    QPointer<const PruvodceUrovne> urovne_;
    PruvodceMluvci mluvci_;
    QString proc_;
};

}  // namespace kvelo
