#pragma once

#include "app/Rizeni.h"

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace kvelo {

class ZverejnenyStav;

// The application's item in the panel's tray and the popover that opens
// from it. The item's picture, title and tooltip follow the state object,
// refreshed at most five times a second however often it changes, and on
// the recording's tick only when its clock shows a new second; a click on
// the item opens the popover or closes an open one.
class PolozkaListy : public QObject {
    Q_OBJECT

public:
    // The popover's content is made by `popover` (the popover view in the
    // application); the item's menu opens the settings through
    // `otevriNastaveni` and quits through `ukoncit`.
    PolozkaListy(const ZverejnenyStav& stav, std::function<QWidget*()> popover,
                 std::function<void()> otevriNastaveni, std::function<void()> ukoncit,
                 QObject* rodic = nullptr);
    ~PolozkaListy() override;

    // Opens the popover, or closes it when it is open.
    void klik();
    // Opens the popover, or brings an open one to the front; without
    // `aktivovat` it shows without taking the keyboard from the window that
    // has it.
    void ukaz(bool aktivovat = true);
    // Puts the state object's current state on the item.
    void aktualizujIkonu();
    // Where the item is on screen: its rectangle, else the point of the
    // last click as a 1 × 1 rectangle when the panel told only that; none
    // when the panel does not say.
    std::optional<QRect> ramecekIkony() const;

    // Whether the desktop shows the item: a StatusNotifierItem host or an
    // XEmbed tray. Without one the popover opens as a normal window.
    bool listaDostupna() const;
    bool popoverOtevreny() const;
    QWidget* popover() const { return popover_; }
    const QSystemTrayIcon& ikona() const { return ikona_; }

    // Where the popover of `velikost` goes: under the item when its place is
    // known (kept inside the screen's area), else at the top right of the
    // available area of the screen under the cursor.
    static QPoint umisteniPopoveru(const std::optional<QRect>& ikona, const QRect& dostupna,
                                   const QSize& velikost);

    // The shortest time between two refreshes.
    static constexpr int odstupObnoveniMs = 200;

signals:
    // After every refresh, with the state shown.
    void obnoveno(const kvelo::Rizeni::StavIkony& stav, const QString& popisek);

protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    void otevri(bool aktivovat);
    void zmena();
    // The tick moved the time.
    void zmenaCasu();
    // The whole seconds of the recording, as its clock shows them.
    qint64 sekundaNahravani() const;
    // Moves the popover to its place for its size now.
    void umisti();

    const ZverejnenyStav& stav_;
    std::function<QWidget*()> vytvorPopover_;
    QSystemTrayIcon ikona_;
    std::unique_ptr<QMenu> menu_;
    QPointer<QWidget> popover_;
    // Where the panel said the item was last clicked.
    std::optional<QPoint> bodKliku_;
    // The pictures the item shows now, and what they were drawn for: a
    // refresh of the same state (the recording's clock, once a second)
    // leaves them alone.
    QList<QImage> obrazky_;
    struct Nakreslene {
        Rizeni::StavIkony::Druh druh;
        bool problem;
        std::optional<double> postup;
        QRgb barvaTextu;
        friend bool operator==(const Nakreslene&, const Nakreslene&) = default;
    };
    std::optional<Nakreslene> nakreslene_;
    // The second the item's clock showed at the last refresh.
    qint64 ukazanaSekunda_ = 0;
    QTimer odlozene_;
    QElapsedTimer odPosledniho_;
    bool naplanovano_ = false;
};

// The popover until its own view replaces it: an empty frameless popup.
QWidget* docasnyPopover();

}  // namespace kvelo
