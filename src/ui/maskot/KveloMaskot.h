#pragma once

#include "brand/Maskot.h"
#include "ui/maskot/MaskotAnimace.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace kvelo {

// The mascot at a given height in a given state: its ears coloured by
// whether the user's and the others' sound are available, every change of
// state sprung over the pose, and in `hotovo` one slow, contented blink.
// Decorative: it takes no focus and says nothing to a screen reader.
//
// Time comes from the one clock (Hodiny::monotonni): a 60 Hz timer runs
// while anything moves, and tests step it with `krok` after moving a test
// clock.
class KveloMaskot : public QWidget {
    Q_OBJECT

public:
    KveloMaskot(KveloZnacka::KveloMaskotStav stav, double velikost, bool jaPovoleno,
                bool ostatniPovoleno, QWidget* rodic = nullptr);

    // The mascot's caption for a step of the first-run guide.
    static QString veta(int krok, bool povoleno);

    void nastavStav(const KveloZnacka::KveloMaskotStav& stav);
    void nastavPovoleni(bool jaPovoleno, bool ostatniPovoleno);
    // The desktop's wish for less motion: every change then jumps to its end
    // and the eyes do not blink.
    void nastavOmezitPohyb(bool omezit);

    KveloZnacka::KveloMaskotStav stav() const { return stav_; }
    // What is drawn now, at the clock's present.
    KveloZnacka::MaskotPoza poza() const { return pruzina_.poza(); }
    double zavreni() const;
    double jaAktivni() const;
    double ostatniAktivni() const;
    bool animuje() const { return casovac_.isActive(); }

    // Advances the motion to the clock's present.
    void krok();

    QSize sizeHint() const override;
    // Where the figure's frame lies in the widget: centred, the mascot's
    // height high.
    QRectF ramec() const;
    // The margin around the frame in the size hint, per side, as a fraction
    // of the height.
    static constexpr double okrajKVelikosti = 0.1;

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void changeEvent(QEvent* udalost) override;

private:
    struct Odlozene {
        double kdy;
        int id;
        std::function<void()> akce;
    };

    bool tmave() const;
    KveloZnacka::MaskotPoza cilovaPoza(double ted) const;
    void zacniMrknuti(double ted);
    void odloz(double ted, double za, std::function<void()> akce);
    void rozbehni();

    KveloZnacka::KveloMaskotStav stav_;
    double velikost_;
    bool jaPovoleno_, ostatniPovoleno_;
    bool omezitPohyb_ = false;
    PruzinaPozy pruzina_;
    Prechod zavreni_;
    Prechod jaAktivni_, ostatniAktivni_;
    // A blink's steps, each carrying the id of the state entry it was
    // planned for; a newer entry makes the older steps stale.
    std::vector<Odlozene> odlozene_;
    int idMrknuti_ = 0;
    double posledniKrok_;
    QTimer casovac_;
};

}  // namespace kvelo
