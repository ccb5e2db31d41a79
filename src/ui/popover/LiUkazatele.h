#pragma once

#include "ui/popover/LiHistorie.h"
#include "ui/spolecne/LiVzhled.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;

namespace kvelo {

class LiSloupce;
class ZverejnenyStav;

// The level as the meters' accessible value: a whole per cent and " %".
QString liProcentaUrovne(float uroven);

// The two labelled meters of a recording, "Já" and "Ostatní". While shown
// during a recording, a sample that changed a row glides it one slot to the
// left in LiMiry::snimkuKlouzani frames over the 0.1 s until the next
// sample, which paints the last; between glides no frames come. With
// reduced motion nothing moves.
class LiUkazatele : public QWidget {
    Q_OBJECT

public:
    // `nazevZarizeni`: the recording's device names for the tooltips (see
    // AkcePopoveru::nazevZarizeni).
    LiUkazatele(const ZverejnenyStav& stav, std::function<QString(bool vstup)> nazevZarizeni,
                const LiHistorie& historie, QWidget* rodic = nullptr);

    void nastavOmezitPohyb(bool omezit);
    // Whether the rows glide to their samples: shown, recording and motion
    // allowed.
    bool animuje() const;
    // Whether a glide's frames are coming.
    bool klouze() const { return snimky_.isActive(); }
    // One frame at the clock's present (the timer calls it; tests too).
    void snimek();
    // How long after a sample that came `uplynulo` seconds ago the glide's
    // next frame is due: at its next third of the step, and after the
    // second, half a frame past the step, for a next sample that does not
    // come.
    static double doDalsihoSnimku(double uplynulo);

    // A row's tooltip: its label, and the recorder's device while
    // recording.
    QString napoveda(bool ja) const;

    LiSloupce& mic() { return *mic_; }
signals:
    // After every frame and every sample: what else moves in the card moves
    // with it, and, while klouze(), waits for the next frame to move again.
    void snimkovano();

public:
    LiSloupce& system() { return *system_; }

protected:
    void showEvent(QShowEvent* udalost) override;
    void hideEvent(QHideEvent* udalost) override;

private:
    QWidget* radek(const QString& stitek, LiBarva barvaStitku, const LiHistorie::Urovne& hodnoty,
                   LiBarva barva, const QString& popis, LiSloupce*& sloupce);
    void obnovPopisy();
    // The tick's sample, when the history took one.
    void vzorek();
    // The glide's next frame awaited, or none once both rows rest.
    void naplanujSnimek();

    const ZverejnenyStav& stav_;
    std::function<QString(bool vstup)> nazevZarizeni_;
    const LiHistorie& historie_;
    LiSloupce* mic_ = nullptr;
    LiSloupce* system_ = nullptr;
    QWidget* radekJa_ = nullptr;
    QWidget* radekOstatni_ = nullptr;
    QTimer snimky_;
    bool omezitPohyb_ = false;
    quint64 videnyVzorek_;
};

}  // namespace kvelo
