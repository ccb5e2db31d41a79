#pragma once

#include <QTimer>
#include <QWidget>

namespace kvelo {

// A small indeterminate progress indicator: twelve spokes around a centre,
// the brightest one turning round once a second while it is on screen. It
// stands for work whose length nobody knows (a file on its way). With less
// motion asked for it stands still on its first frame.
class LiCekani : public QWidget {
    Q_OBJECT

public:
    explicit LiCekani(int velikost = 16, QWidget* rodic = nullptr);

    QSize sizeHint() const override { return {velikost_, velikost_}; }
    void nastavOmezitPohyb(bool omezit);
    // The spoke that is brightest now, 0 to 11.
    int krok() const { return krok_; }

    static constexpr int paprsku = 12;

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void showEvent(QShowEvent* udalost) override;
    void hideEvent(QHideEvent* udalost) override;

private:
    int velikost_;
    int krok_ = 0;
    bool omezitPohyb_ = false;
    QTimer otacka_;
};

}  // namespace kvelo
