#pragma once

#include "ui/pruvodce/PruvodceSazba.h"

#include <QString>
#include <QWidget>

namespace kvelo {

// A building block of the guide's steps, in the guide's palette: the step's
// title (22 bold, a heading for screen readers) over its description;
// `zamer()` moves the keyboard and screen-reader focus to the title, as the
// step container asks.
class PruvodceNadpis : public QWidget {
    Q_OBJECT

public:
    PruvodceNadpis(const QString& titulek, const QString& popis, QWidget* rodic = nullptr);

    PruvodceSazba& titulek() const { return *titulek_; }
    PruvodceSazba& popis() const { return *popis_; }
    // Keyboard focus on the title, which a screen reader then reads.
    void zamer();

private:
    PruvodceSazba* titulek_;
    PruvodceSazba* popis_;
};

}  // namespace kvelo
