#pragma once

#include <QVariantAnimation>
#include <QWidget>

class QLabel;

namespace kvelo {

class LiPruh;
class LiText;

// The countdown row of an offer that records on its own: a bar that drains
// to empty as the recording starts, and "Nahrávání za N s". With reduced
// motion the bar steps once a second; otherwise it glides, within each
// second, to where it will stand one second later.
class LiOdpocet : public QWidget {
    Q_OBJECT

public:
    explicit LiOdpocet(QWidget* rodic = nullptr);

    // `prvni`: the row has just appeared, so the bar starts full at once.
    void nastav(int zbyva, int celkem, bool omezitPohyb, bool prvni);
    // With reduced motion a gliding bar jumps to where it stands now.
    void nastavOmezitPohyb(bool omezit);

    int zbyva() const { return zbyva_; }
    int celkem() const { return celkem_; }
    LiPruh& pruh() { return *pruh_; }
    QLabel& text();

private:
    void posun();

    LiPruh* pruh_;
    LiText* text_;
    int zbyva_ = 0;
    int celkem_ = 1;
    bool omezitPohyb_ = false;
    QVariantAnimation animace_;
};

}  // namespace kvelo
