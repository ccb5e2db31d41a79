#pragma once

#include "ui/pruvodce/PruvodcePristupnost.h"
#include "ui/pruvodce/PruvodceSazba.h"

#include <QString>
#include <QWidget>

namespace kvelo {

// A building block of the guide's steps, in the guide's palette: a symbol and
// a wrapping text; the warning variant is orange and `t1`.
class PruvodcePoznamka : public QWidget, public PruvodcePristupny {
    Q_OBJECT

public:
    PruvodcePoznamka(const QString& ikona, const QString& text, bool varovani = false,
                     QWidget* rodic = nullptr);

    const QString& ikona() const { return ikona_; }
    bool varovani() const { return varovani_; }
    PruvodceSazba& text() const { return *text_; }

    QAccessible::Role rolePristupnosti() const override { return QAccessible::StaticText; }

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    QString ikona_;
    bool varovani_;
    PruvodceSazba* text_;
};

}  // namespace kvelo
