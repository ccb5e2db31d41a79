#pragma once

#include "ui/popover/LiRadekZpracovani.h"

namespace kvelo {

// The processing section: its heading and one row per recording.
class LiSekceZpracovani : public QWidget {
    Q_OBJECT

public:
    LiSekceZpracovani(const QList<Seance>& seance, bool pozastaveno, const QDateTime& ted,
                      const LiRadekZpracovani::Akce& akce, QWidget* rodic = nullptr);

    LiText& nadpis() { return *nadpis_; }
    QList<LiRadekZpracovani*> radky() const { return radky_; }

private:
    LiText* nadpis_;
    QList<LiRadekZpracovani*> radky_;
};

}  // namespace kvelo
