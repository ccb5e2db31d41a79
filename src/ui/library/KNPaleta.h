#pragma once

#include <QString>
#include <QWidget>

namespace kvelo {

// The colour picker of projects: twelve painted swatches in a row, wrapped
// into more rows where the column is narrower. It is one stop of Tab, as a
// group of choices is: the arrows, Home and End choose the swatch beside,
// the first or the last, Space the one with the ring while none is chosen.
class KNPaleta final : public QWidget {
    Q_OBJECT

public:
    explicit KNPaleta(QWidget* rodic = nullptr);

    // The Czech name of a colour value.
    static QString nazev(const QString& barva);

    const QString& vybrana() const { return vybrana_; }
    void nastavVybranou(const QString& barva);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int sirka) const override;
    // Where swatch `i` of the palette lies at the present width.
    QRect vzorek(int i) const;

signals:
    void vybranaChanged();

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void mousePressEvent(QMouseEvent* udalost) override;
    void keyPressEvent(QKeyEvent* udalost) override;

private:
    static int vRadku(int sirka);
    // The chosen swatch, or -1.
    int zvoleny() const;

    QString vybrana_;
};

}  // namespace kvelo
