#pragma once

#include <QWidget>

namespace kvelo {

class PruvodceNadpis;

// The first step's content: the heading and three rows that tell what the
// application does, each behind a small icon tile. No controls and no state:
// the footer and the mascot belong to the frame.
class PruvodceKrokVitej : public QWidget {
    Q_OBJECT

public:
    explicit PruvodceKrokVitej(QWidget* rodic = nullptr);

    PruvodceNadpis& nadpis() const { return *nadpis_; }

private:
    PruvodceNadpis* nadpis_;
};

}  // namespace kvelo
