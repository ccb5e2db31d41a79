#pragma once

#include <QWidget>

namespace kvelo {

class PruvodceModel;
class PruvodceObsah;
class PruvodcePanel;

// The guide's whole content, 640 × 480: the window's colour, the side panel
// inset 8 from the edges and the current step in the 432-wide column from
// x = 208. It passes the desktop's wish for less motion to the model and to
// its parts; nothing else of it writes into the model.
class PruvodceView : public QWidget {
    Q_OBJECT

public:
    explicit PruvodceView(PruvodceModel& model, QWidget* rodic = nullptr);

    void nastavOmezitPohyb(bool omezit);
    bool omezitPohyb() const { return omezitPohyb_; }

    PruvodcePanel& panel() { return *panel_; }
    PruvodceObsah& obsah() { return *obsah_; }

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    PruvodceModel& model_;
    PruvodcePanel* panel_;
    PruvodceObsah* obsah_;
    bool omezitPohyb_ = false;
};

}  // namespace kvelo
