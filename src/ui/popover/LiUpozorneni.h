#pragma once

#include "app/popover/PopoverVyber.h"

#include <QWidget>

#include <functional>

namespace kvelo {

class LiIkonoveTlacitko;
class LiText;
class LiTlacitko;
class PodrobnostiChyby;

// A notice card: the warning sign, the notice wrapped over as many lines as
// it needs, and the one action that helps. Yellow cards can be hidden; red
// ones, the serious, stay until their cause is gone.
class LiUpozorneni : public QWidget {
    Q_OBJECT

public:
    struct Akce {
        // The card's own action (its title is the card's).
        std::function<void()> proved;
        std::function<void()> skryt;
        std::function<void()> zkusitZnovu;
        std::function<void(const QString& popis)> nahlasit;
        // Opens a settings address after the popover closed.
        std::function<void(const QString& adresa)> otevriNastaveni;
    };

    LiUpozorneni(const PopoverVyber::Karta& karta, Akce akce, QWidget* rodic = nullptr);

    const PopoverVyber::Karta& karta() const { return karta_; }
    LiText& text() { return *text_; }
    // The buttons the card shows, in their order (without the dismiss one).
    QList<LiTlacitko*> tlacitka() const { return tlacitka_; }
    LiIkonoveTlacitko* skryt() { return skryt_; }
    PodrobnostiChyby* podrobnosti() { return podrobnosti_; }

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void resizeEvent(QResizeEvent* udalost) override;

private:
    LiTlacitko* tlacitko(const QString& text, std::function<void()> akce);

    PopoverVyber::Karta karta_;
    Akce akce_;
    LiText* text_;
    QList<LiTlacitko*> tlacitka_;
    LiIkonoveTlacitko* skryt_ = nullptr;
    PodrobnostiChyby* podrobnosti_ = nullptr;
};

}  // namespace kvelo
