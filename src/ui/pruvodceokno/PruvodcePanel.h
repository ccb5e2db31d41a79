#pragma once

#include <QWidget>

class QLabel;
class QVariantAnimation;

namespace kvelo {

class KveloMaskot;
class PruvodceModel;
class SeznamKrokuPruvodce;

// The guide's side panel, 192 × 464: the mascot with the model's pose and
// ears, its speech sentence fading from one to the next, the eight steps with
// their states and the highlight sliding to the current one, and the
// wordmark at the foot. It follows the model's changes and writes nothing.
class PruvodcePanel : public QWidget {
    Q_OBJECT

public:
    PruvodcePanel(PruvodceModel& model, QWidget* rodic);

    // Less motion: the highlight jumps instead of sliding, the mascot's
    // changes jump to their end.
    void nastavOmezitPohyb(bool omezit);

    SeznamKrokuPruvodce& seznam() { return *seznam_; }
    const QLabel& veta() const { return *veta_; }

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void changeEvent(QEvent* udalost) override;

private:
    void obnov();
    void ukazVetu(const QString& text);
    void umistiVetu();
    // The sentence in the palette's t2, light or dark.
    void obarviVetu();

    PruvodceModel& model_;
    KveloMaskot* maskot_;
    QLabel* veta_;
    QVariantAnimation* prolinaniVety_;
    QString novaVeta_;
    SeznamKrokuPruvodce* seznam_;
};

}  // namespace kvelo
