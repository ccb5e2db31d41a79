#pragma once

#include <QTimer>
#include <QWidget>

namespace kvelo {

// The red recording dot, 10 × 10, pulsing from full opacity down to 0.45 in
// 0.9 s and back, easing in and out of each end; still with reduced motion.
// Its opacity goes in even steps each way, and the dot is painted only when
// it reaches another step: its own timer tells when (stupenNaRade), and
// whoever shows it paints the step with snimek(), at once or with a frame
// of its own that comes soon. While such frames come, the timer waits: each
// of them paints the step it finds.
class LiPulzujiciTecka : public QWidget {
    Q_OBJECT

public:
    // The steps each way between full opacity and the faintest, 0.05 each:
    // the dot is painted about twelve times a second rather than at every
    // frame, and on a dot this size the pulse still reads as smooth.
    static constexpr int stupnu = 11;

    explicit LiPulzujiciTecka(QWidget* rodic = nullptr);
    void nastavOmezitPohyb(bool omezit);
    qreal pruhlednost() const;
    bool pulzuje() const { return pulzuje_; }
    // At the clock's present: painted when its step changed, and the next
    // step awaited by its own timer unless a frame that comes soon
    // (`snimekPrijde`) will look again.
    void snimek(bool snimekPrijde = false);

    // The pulse `uplynulo` seconds after it began: the step it stands on
    // (`stupnu` at full opacity, 0 at the faintest), that
    // step's opacity, and the seconds until the next step.
    static int stupen(double uplynulo);
    static qreal pruhlednostStupne(int stupen);
    static double doDalsihoStupne(double uplynulo);

signals:
    // The pulse reached its next step.
    void stupenNaRade();

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void showEvent(QShowEvent* udalost) override;
    void hideEvent(QHideEvent* udalost) override;

private:
    void obnovPulz();
    double uplynulo() const;
    int aktualniStupen() const;

    QTimer dalsiStupen_;
    bool omezitPohyb_ = false;
    bool pulzuje_ = false;
    double zacatekPulzu_ = 0;
    int namalovanyStupen_ = -1;
};

}  // namespace kvelo
