#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace kvelo {

// A floating panel of the tray: a frameless tool window above the others
// and on every workspace that shows without taking the focus, its content
// on a card painted with rounded corners and a soft shadow around it. It
// takes the keyboard once the user clicks it, or at once while a screen
// reader runs (nastavKlavesnici), so that Return and Esc reach it; when it
// goes with the keyboard, the window that had it before gets it back.
class LiPanel : public QWidget {
    Q_OBJECT

public:
    LiPanel(QWidget* obsah, const QString& titulek, qreal polomer, QWidget* rodic = nullptr);

    QWidget& obsah() { return *obsah_; }
    void setVisible(bool videt) override;

    // What Esc and Return do while the panel has the focus.
    void nastavKlavesy(std::function<void()> zrusit, std::function<void()> potvrdit);

    // The card's rectangle on screen; the window is larger by the shadow.
    QRect karta() const;
    void nastavKartu(const QRect& karta);

    // Shows the panel without activating it and asks the window manager to
    // keep it above and on every workspace.
    void ukazBezAktivace();
    // With `prijimat` the panel takes the focus now (a screen reader runs);
    // without, it waits for a click.
    void nastavKlavesnici(bool prijimat);

    // Fades the window's opacity to `cil` in `ms` (with `posun`, its card
    // glides from where it is to `karta`), then runs `potom`. A new fade
    // stops the running one without its `potom`.
    void prolni(qreal cil, int ms, std::optional<QRect> karta = std::nullopt,
                std::function<void()> potom = {});

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void keyPressEvent(QKeyEvent* udalost) override;
    void changeEvent(QEvent* udalost) override;

private:
    QWidget* obsah_;
    qreal polomer_;
    std::function<void()> zrusit_;
    std::function<void()> potvrdit_;
    QPointer<QVariantAnimation> prolnuti_;
    // The window that had the keyboard when the panel came up.
    std::optional<quint32> predtim_;
};

}  // namespace kvelo
