#pragma once

#include "app/nastaveni/ModelNastaveni.h"

#include <QWidget>

class QButtonGroup;
class QSpinBox;

namespace kvelo {

class SekceAplikaci;

// The General tab: appearance, what a detected call does, the countdown,
// the global shortcut and the two application lists. Every control writes
// its setting at once.
class NastaveniObecne : public QWidget {
    Q_OBJECT

public:
    explicit NastaveniObecne(ModelNastaveni& model, QWidget* rodic = nullptr);

    SekceAplikaci* sekce(SeznamAplikaci seznam) const;
    // The detection mode's radio buttons, by the modes' order.
    QButtonGroup* rezim() const { return rezim_; }
    // The countdown's row, shown only in countdown mode.
    QWidget* radekOdpoctu() const { return radekOdpoctu_; }
    QSpinBox* odpocet() const { return odpocet_; }

private:
    QButtonGroup* rezim_ = nullptr;
    QWidget* radekOdpoctu_ = nullptr;
    QSpinBox* odpocet_ = nullptr;
    SekceAplikaci* vzdy_ = nullptr;
    SekceAplikaci* nikdy_ = nullptr;
};

}  // namespace kvelo
