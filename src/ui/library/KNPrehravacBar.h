#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QSlider;
class QToolButton;

namespace kvelo {

class KNPrehravac;

// The bar at the bottom of the detail while the transcript can be played:
// play and pause, the position slider, the time and the rate. It follows the
// player; dragging the slider moves only the shown position until the
// slider is let go.
class KNPrehravacBar final : public QWidget {
    Q_OBJECT

public:
    explicit KNPrehravacBar(KNPrehravac& prehravac, QWidget* rodic = nullptr);

    // "1×", "2×", every other rate "1,5×".
    static QString textRychlosti(float rychlost);
    // The slider's upper end in milliseconds: the length, at least a second.
    static int rozsahMs(double delka);

    // The position shown: the slider's while dragged, else the player's.
    double zobrazenyCas() const;
    QString textCasu() const;
    const std::optional<double>& tazeno() const { return tazeno_; }

    QToolButton* prepinac() const { return prepinac_; }
    QSlider* posuvnik() const { return posuvnik_; }
    QLabel* cas() const { return cas_; }
    QToolButton* rychlost() const { return rychlost_; }

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    void obnov();
    void obnovRychlost();

    KNPrehravac& p_;
    std::optional<double> tazeno_;
    QToolButton* prepinac_ = nullptr;
    QSlider* posuvnik_ = nullptr;
    QLabel* cas_ = nullptr;
    QToolButton* rychlost_ = nullptr;
};

}  // namespace kvelo
