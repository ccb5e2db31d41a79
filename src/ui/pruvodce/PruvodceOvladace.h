#pragma once

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceSazba.h"

#include <QCheckBox>
#include <QList>
#include <QPushButton>
#include <QRadioButton>
#include <QVariantAnimation>

#include <optional>

// The guide's own controls; each is an ordinary Qt button read by assistive
// technology as what it is, painted in the guide's look in every state
// (pressed, disabled at 0.45, keyboard focus with a 3-pixel ring):
//
// - PruvodceTlacitkoView(titulek, styl): a capsule push button, 28 high and
//   at least 92 wide; primary (cobalt, white label), secondary (white or
//   translucent with a border) or stop (secondary with a red square).
// - PruvodceOdkaz(titulek, akcent): a text-only link button; plain (13, `t2`,
//   28 high) or accented (12 medium, `ja`, 22 high); `nastavAkcent` switches.
// - PruvodceVolba: a selectable choice card; lay its content out in a layout
//   of its own (`new QVBoxLayout(volba)`), set `nastavVybrano`; clicks on
//   the content reach the card.
// - PruvodceZaskrtavatko(text): a check box row (a square mark and a label);
//   use `isChecked`, `setChecked` and `toggled` as with any QCheckBox.
// - PruvodcePrepinac(titulek, moznosti): a group of radio rows over options
//   identified by position, each with a styled label (main text and a
//   remark); `nastavVyber(i)` shows the choice, `vybrano(i)` reports a click.
//   The title is not drawn; it names the group for screen readers.
namespace kvelo {

class PruvodceTlacitkoView : public QPushButton {
    Q_OBJECT

public:
    static constexpr int vyska = PruvodceMiry::vyskaTlacitka;
    static constexpr int minSirka = PruvodceMiry::nejmensiTlacitko;

    PruvodceTlacitkoView(const QString& titulek, PruvodceTlacitko::Styl styl,
                         QWidget* rodic = nullptr);

    void nastavStyl(PruvodceTlacitko::Styl styl);
    PruvodceTlacitko::Styl styl() const { return styl_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    PruvodceTlacitko::Styl styl_;
};

class PruvodceOdkaz : public QPushButton {
    Q_OBJECT

public:
    PruvodceOdkaz(const QString& titulek, bool akcent = false, QWidget* rodic = nullptr);

    void nastavAkcent(bool akcent);
    bool akcent() const { return akcent_; }
    QFont pismoOdkazu() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    bool akcent_;
};

class PruvodceVolba : public QPushButton {
    Q_OBJECT

public:
    static constexpr qreal polomer = PruvodceMiry::polomerVolby;

    explicit PruvodceVolba(QWidget* rodic = nullptr);

    void nastavVybrano(bool vybrano);
    bool vybrano() const { return vybrano_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void childEvent(QChildEvent* udalost) override;
    // The owner decides what is selected: a click only reports.
    void nextCheckState() override {}

private:
    bool vybrano_ = false;
};

// The square check box or round radio mark, 14 × 14, and what both rows
// share: the label after it, the pressed veil, the 0.12 s change of the mark.
class PruvodceZnacka {
public:
    static constexpr qreal velikost = PruvodceMiry::znacka;
    static constexpr qreal mezera = PruvodceMiry::zaZnackou;

    // Paints the mark into `ctverec`; `zapnuti` runs from 0 (off) to 1 (on).
    static void kresli(QPainter& malir, const QRectF& ctverec, bool kulata, qreal zapnuti,
                       bool stisknuto, bool tmavy);
};

class PruvodceZaskrtavatko : public QCheckBox {
    Q_OBJECT

public:
    explicit PruvodceZaskrtavatko(const QString& text, QWidget* rodic = nullptr);

    PruvodceSazba& popisek() const { return *popisek_; }
    // How far the mark is on, 0 to 1, while it changes.
    qreal zapnuti() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int sirka) const override;

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void resizeEvent(QResizeEvent* udalost) override;
    void changeEvent(QEvent* udalost) override;
    bool hitButton(const QPoint& bod) const override { return rect().contains(bod); }

private:
    PruvodceSazba* popisek_;
    QVariantAnimation zmena_;
};

class PruvodceRadioVolba : public QRadioButton {
    Q_OBJECT

public:
    explicit PruvodceRadioVolba(const QList<PruvodceBeh>& behy, QWidget* rodic = nullptr);

    PruvodceSazba& popisek() const { return *popisek_; }
    void nastavZapnuto(bool zapnuto);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void resizeEvent(QResizeEvent* udalost) override;
    void changeEvent(QEvent* udalost) override;
    bool hitButton(const QPoint& bod) const override { return rect().contains(bod); }
    // The owner decides what is chosen: a click only reports.
    void nextCheckState() override {}

private:
    PruvodceSazba* popisek_;
    QVariantAnimation zmena_;
};

class PruvodcePrepinac : public QWidget, public PruvodcePristupny {
    Q_OBJECT

public:
    static constexpr int mezera = PruvodceMiry::mezeraMoznosti;

    PruvodcePrepinac(const QString& titulek, const QList<QList<PruvodceBeh>>& moznosti,
                     QWidget* rodic = nullptr);

    // The option shown chosen; none, or one out of range: no mark is on.
    void nastavVyber(std::optional<int> vyber);
    std::optional<int> vyber() const { return vyber_; }
    const QList<PruvodceRadioVolba*>& volby() const { return volby_; }

    QAccessible::Role rolePristupnosti() const override { return QAccessible::Grouping; }
    bool skrytDeti() const override { return false; }

signals:
    void vybrano(int moznost);

private:
    QList<PruvodceRadioVolba*> volby_;
    std::optional<int> vyber_;
};

}  // namespace kvelo
