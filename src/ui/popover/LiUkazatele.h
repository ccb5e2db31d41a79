#pragma once

#include "ui/popover/LiHistorie.h"
#include "ui/spolecne/LiVzhled.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;

namespace kvelo {

class ZverejnenyStav;

// One row of level bars, painted in one widget: thirty slots across the
// width, the newest entry at the right, older bars fading to the left.
class LiSloupce : public QWidget {
    Q_OBJECT

public:
    struct Sloupec {
        QRectF obdelnik;
        qreal pruhlednost;
    };

    LiSloupce(const LiHistorie::Urovne& hodnoty, LiBarva barva, QWidget* rodic = nullptr);

    // The scroll offset in slots, 0 to 1.
    void nastavPosun(double posun);
    double posun() const { return posun_; }
    // A new sample came into the values: the row glides one slot from
    // where it rested to it (klouzat), or stands at rest at once. A row
    // whose picture the sample left as it was does neither and paints
    // nothing.
    void novyVzorek(bool klouzat);
    bool klouze() const { return posun_ < 1; }

    // Where each visible bar lies in a W × H row and how opaque it is.
    static std::vector<Sloupec> sloupce(const LiHistorie::Urovne& hodnoty, QSizeF velikost,
                                        double posun);
    // Whether every entry gives a bar of one height in a W × H row, as
    // finely as the painting resolves it: then the row looks the same
    // before and after a sample, and a glide would only move identical
    // bars.
    static bool jednotvarne(const LiHistorie::Urovne& hodnoty, QSizeF velikost);

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    const LiHistorie::Urovne& hodnoty_;
    LiBarva barva_;
    double posun_ = 1;
};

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

// The application's own icon at 32 × 32.
class LiZnakDvaHlasy : public QWidget {
    Q_OBJECT

public:
    explicit LiZnakDvaHlasy(QWidget* rodic = nullptr);

protected:
    void paintEvent(QPaintEvent* udalost) override;
};

}  // namespace kvelo
