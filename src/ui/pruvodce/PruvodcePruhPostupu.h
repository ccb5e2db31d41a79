#pragma once

#include "ui/pruvodce/PruvodcePristupnost.h"
#include "ui/pruvodce/PruvodceVzhled.h"

#include <QVariantAnimation>
#include <QWidget>

// PruvodcePruhPostupu(postup, sirka, popisek): a thin progress bar, `sirka`
// × 5, a cobalt fill over a faint track; the fill is at least a 5-wide dot
// and slides to a new value over 0.25 s. Screen readers read `popisek` and
// the whole percentage ("13 %").
namespace kvelo {

class PruvodcePruhPostupu : public QWidget, public PruvodcePristupny {
    Q_OBJECT

public:
    static constexpr int vyska = PruvodceMiry::vyskaPostupu;

    explicit PruvodcePruhPostupu(double postup, int sirka = PruvodceMiry::sirkaPostupu,
                                 const QString& popisek = {}, QWidget* rodic = nullptr);

    void nastavPostup(double postup);
    // Limited to 0…1.
    double postup() const { return postup_; }
    // The percentage as read aloud: the nearest whole number, halves up.
    static QString procenta(double postup);
    // The fill's width at `postup` in a bar `sirka` wide.
    static double vyplneno(double postup, double sirka);

    QAccessible::Role rolePristupnosti() const override { return QAccessible::ProgressBar; }
    QString hodnotaPristupnosti() const override { return procenta(postup_); }

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    double postup_;
    QVariantAnimation posun_;
};

}  // namespace kvelo
