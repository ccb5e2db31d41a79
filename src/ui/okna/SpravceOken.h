#pragma once

#include "app/ModelyOken.h"
#include "app/OknaAplikace.h"
#include "app/RezimAplikace.h"
#include "ui/pruvodceokno/OknoPruvodce.h"

#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace kvelo {

class HlavniMenu;
class KnihovnaModel;
class ModelNastaveni;

// The application's windows as Qt Widgets: the library window, the settings
// window, the first-run guide, the permission window, the problem report,
// the call-offer and question panels under the tray item, and the popover's
// visibility as the tray reports it. Main thread.
class SpravceOken final : public OknaAplikace {
public:
    // What the windows read of the tray item: its place on screen (none when
    // the panel does not say) and whether its popover is on screen.
    struct Lista {
        std::function<std::optional<QRect>()> ramecekIkony;
        std::function<bool()> popoverOtevreny;
    };

    // The library window's model, made when the window first opens or the
    // main menu first imports.
    using KnihovnaModelu = std::function<KnihovnaModel&()>;

    // The settings window's model, made when the window first opens; none:
    // this run has no settings window.
    using NastaveniModelu = std::function<ModelNastaveni&()>;

    // The guide's real services, made anew for each opening; none: this run
    // has no guide.
    using SluzbyPruvodce = std::function<PruvodceSluzby()>;

    SpravceOken(ModelyOken modely, KnihovnaModelu knihovna, Lista lista,
                NastaveniModelu nastaveni = {});
    ~SpravceOken() override;

    void otevriKnihovnu(const std::optional<QString>& vybrat) override;
    void otevriNastaveni() override;
    void otevriPruvodce(bool odZacatku) override;
    void otevriHlaseni(const QString& popis) override;
    void otevriPovoleni(bool poMigraci) override;
    bool popoverJeVidet() const override;
    bool pruvodceJeOtevreny() const override;
    bool smiUkoncit(std::function<void()> pak) override;
    void ukazNabidku() override;
    void skryjNabidku() override;
    void ukazDotaz() override;
    void skryjDotaz() override;

    // Regular while the library or the settings window is on screen.
    RezimAplikace& rezim() { return rezim_; }
    // What the main menu's quit item does.
    void nastavUkonceni(std::function<void()> ukoncit) { ukoncit_ = std::move(ukoncit); }
    // What the main menu's update check does, and whether it may start now.
    void nastavAktualizace(std::function<void()> zkontroluj, std::function<bool()> lze) {
        zkontrolujAktualizace_ = std::move(zkontroluj);
        lzeZkontrolovat_ = std::move(lze);
    }
    // The main menu both windows carry; made with the first of them.
    HlavniMenu& menu();

    void nastavSluzbyPruvodce(SluzbyPruvodce sluzby) { sluzbyPruvodce_ = std::move(sluzby); }
    // The guide's opening by itself at start, while it is due.
    bool otevriPruvodcePokudJeTreba();

private:
    // Follows a window's showing and hiding into the mode.
    void hlidej(QWidget* okno);
    // The main menu's keys for a window without its menu bar.
    void dejZkratky(QWidget* okno);
    PruvodceOkno::Napojeni napojeniPruvodce();

    ModelyOken modely_;
    KnihovnaModelu knihovna_;
    Lista lista_;
    NastaveniModelu nastaveni_;
    SluzbyPruvodce sluzbyPruvodce_;
    RezimAplikace rezim_;
    QObject hlidac_;
    std::function<void()> ukoncit_;
    std::function<void()> zkontrolujAktualizace_;
    std::function<bool()> lzeZkontrolovat_;
    std::unique_ptr<HlavniMenu> menu_;
};

}  // namespace kvelo
