#pragma once

#include "app/pruvodce/PruvodceModel.h"

#include <QWidget>

class QVariantAnimation;

namespace kvelo {

// The eight steps in the side panel, 176 wide, rows of 21 two apart: each
// with its state's mark (a dot for the current step, a check mark for a done
// one, an orange exclamation mark for a skipped one, a ring for one still to
// come) and its name, the current one on a rounded highlight that slides to
// the next current row. One accessible list whose rows read their name,
// their state and their place ("Krok 5 ze 8").
class SeznamKrokuPruvodce : public QWidget {
    Q_OBJECT

public:
    static constexpr int sirkaRadku = 176;
    static constexpr int vyskaRadku = 21;
    static constexpr int mezera = 2;

    SeznamKrokuPruvodce(PruvodceModel& model, QWidget* rodic);

    // Reads the model's states; the highlight moves to the current row.
    void obnov();
    void nastavOmezitPohyb(bool omezit) { omezitPohyb_ = omezit; }

    // The highlight's top edge as drawn now.
    double polohaPilulky() const { return pilulka_; }
    QWidget* radek(PruvodceKrok krok) const;

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    static double horniOkraj(PruvodceKrok krok);

    PruvodceModel& model_;
    QList<QWidget*> radky_;
    QVariantAnimation* posun_;
    double pilulka_;
    PruvodceKrok aktualni_;
    bool omezitPohyb_ = false;
};

}  // namespace kvelo
