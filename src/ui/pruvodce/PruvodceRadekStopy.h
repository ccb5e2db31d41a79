#pragma once

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceSazba.h"
#include "ui/pruvodce/PruvodceStopaUkazatel.h"
#include "ui/pruvodce/PruvodceVzhled.h"

#include <QString>
#include <QWidget>

namespace kvelo {

// The level row of a card: the track's name in a 64-wide column, then its
// live meter; `nastavAktivni` colours the name and wakes the meter.
class PruvodceRadekStopy : public QWidget {
    Q_OBJECT

public:
    static constexpr int vyska = PruvodceMiry::vyskaStopy;
    static constexpr int sirkaNazvu = PruvodceMiry::sirkaNazvuStopy;

    PruvodceRadekStopy(const PruvodceUrovne& urovne, PruvodceMluvci mluvci,
                       QWidget* rodic = nullptr);

    // `proc`: why an inactive track hears nothing (PruvodceStopaUkazatel).
    void nastavAktivni(bool aktivni, const QString& proc = {});
    PruvodceSazba& nazev() const { return *nazev_; }
    PruvodceStopaUkazatel& meridlo() const { return *meridlo_; }

private:
    PruvodceMluvci mluvci_;
    PruvodceSazba* nazev_;
    PruvodceStopaUkazatel* meridlo_;
};

}  // namespace kvelo
