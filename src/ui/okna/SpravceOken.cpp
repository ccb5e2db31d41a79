/*
 * Opens the application's windows and ties them to the main menu and the application's mode. The
 * library and settings windows carry the menus in their own bar and are watched, so that the mode
 * follows whether either is visible. The guide, the problem report and the permission window get
 * just the menu's keys. The main menu and the models are obtained on demand, while the two panels
 * under the tray item are wired up in the constructor.
 */
#include "ui/okna/SpravceOken.h"

#include "app/ZverejnenyStav.h"
#include "app/knihovna/KnihovnaModel.h"
#include "core/Log.h"
#include "ui/hlaseni/OknoHlaseni.h"
#include "ui/library/KnihovnaOkno.h"
#include "ui/nastaveni/OknoNastaveni.h"
#include "ui/okna/HlavniMenu.h"
#include "ui/panely/LiDotazPanel.h"
#include "ui/panely/LiNabidkaPanel.h"
#include "ui/povoleni/OknoPovoleni.h"

#include <QDialog>
#include <QEvent>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

namespace kvelo {

SpravceOken::SpravceOken(ModelyOken modely, KnihovnaModelu knihovna, Lista lista,
                         NastaveniModelu nastaveni)
    : modely_(modely),
      knihovna_(std::move(knihovna)),
      lista_(std::move(lista)),
      nastaveni_(std::move(nastaveni)) {
    // lista has been moved from by now, so the member is read instead.
    LiNabidkaRizeni::zapoj(modely_.nabidka, lista_.ramecekIkony);
    LiDotazRizeni::zapoj(modely_.dotaz, lista_.ramecekIkony);
}

namespace {

// Hands a window's show and hide events to `zmena`.
class Hlidac final : public QObject {
public:
    Hlidac(std::function<void()> zmena, QObject* rodic)
        : QObject(rodic), zmena_(std::move(zmena)) {}

    bool eventFilter(QObject* objekt, QEvent* udalost) override {
        if (udalost->type() == QEvent::Show || udalost->type() == QEvent::Hide) {
            zmena_();
        }
        return QObject::eventFilter(objekt, udalost);
    }

private:
    std::function<void()> zmena_;
};

bool jeVidet(const QWidget* okno) {
    return okno != nullptr && okno->isVisible();
}

}  // namespace

void SpravceOken::hlidej(QWidget* okno) {
    // The mark goes with the window: opening the same one again adds no second filter, and a newly
    // made one gets its own.
    if (okno->property("kveloHlidane").toBool()) {
        return;
    }
    okno->setProperty("kveloHlidane", true);
    // A close counts once the window is gone: a turn of the event loop later.
    okno->installEventFilter(new Hlidac(
        [this] {
            // Both windows are looked at, so closing the library while the settings show keeps the
            // mode regular. hlidac_ is the timer's context: a call still waiting is dropped once
            // this object is gone.
            QTimer::singleShot(0, &hlidac_, [this] {
                rezim_.nastavBeznou(jeVidet(KnihovnaOkno::existujici()) ||
                                    jeVidet(OknoNastaveni::okno()));
            });
        },
        okno));
}

// Defined here, where HlavniMenu is a complete type, as the unique_ptr to it needs for deletion.
SpravceOken::~SpravceOken() = default;

void SpravceOken::dejZkratky(QWidget* okno) {
    if (okno != nullptr) {
        menu().pridejZkratkyDo(okno);
    }
}

HlavniMenu& SpravceOken::menu() {
    if (!menu_) {
        // The callbacks read ukoncit_ and the update members when they run, so these may be set
        // after the menu is made. nastaveni_ is tested just once, and without it the menu has no
        // appearance part.
        HlavniMenu::Akce akce;
        akce.otevriNastaveni = [this] { otevriNastaveni(); };
        akce.otevriKnihovnu = [this] { otevriKnihovnu(std::nullopt); };
        akce.importuj = [this] { knihovna_().importuj(std::nullopt); };
        akce.ukoncit = [this] {
            if (ukoncit_) {
                ukoncit_();
            }
        };
        akce.nahrava = [this] { return modely_.stav.nahrava(); };
        akce.zkontrolujAktualizace = [this] {
            if (zkontrolujAktualizace_) {
                zkontrolujAktualizace_();
            }
        };
        akce.lzeZkontrolovat = [this] { return lzeZkontrolovat_ && lzeZkontrolovat_(); };
        akce.nahlasProblem = [this] { otevriHlaseni(QString()); };
        std::function<Nastaveni*()> nastaveni;
        if (nastaveni_) {
            nastaveni = [this] { return &nastaveni_().nastaveni(); };
        }
        menu_ = std::make_unique<HlavniMenu>(std::move(nastaveni), std::move(akce));
    }
    return *menu_;
}

void SpravceOken::otevriKnihovnu(const std::optional<QString>& vybrat) {
    KnihovnaOkno::otevri(knihovna_(), *this, vybrat);
    // otevri must come first, since these calls use the window it leaves behind. The filter may
    // come too late for the first show, so the mode is also set directly.
    menu().pridejDo(KnihovnaOkno::existujici());
    hlidej(KnihovnaOkno::existujici());
    rezim_.nastavBeznou(true);
}

void SpravceOken::otevriNastaveni() {
    if (!nastaveni_) {
        log(QStringLiteral("Okno nastavení v tomto sestavení není"));
        return;
    }
    OknoNastaveni::otevri(nastaveni_());
    NastaveniOkno* okno = OknoNastaveni::okno();
    // Read before pridejDo fills the bar: empty means the window has not had the menus yet.
    const bool nove = okno->menuBar()->actions().isEmpty();
    menu().pridejDo(okno);
    if (nove) {
        // The menu bar takes height the window must make room for.
        okno->ukaz(okno->zalozka());
    }
    hlidej(okno);
    rezim_.nastavBeznou(true);
}

PruvodceOkno::Napojeni SpravceOken::napojeniPruvodce() {
    return {lista_.ramecekIkony, [this](const VysledekZkusebniNahravky& vysledek) {
                otevriKnihovnu(vysledek.idPrepisu);
            }};
}

void SpravceOken::otevriPruvodce(bool odZacatku) {
    if (!sluzbyPruvodce_) {
        log(QStringLiteral("Průvodce v tomto běhu není"));
        return;
    }
    // Without odZacatku no step is given and the choice is left to PruvodceOkno.
    PruvodceOkno::otevri(sluzbyPruvodce_(),
                         odZacatku ? std::optional(PruvodceKrok::vitej) : std::nullopt,
                         napojeniPruvodce());
    dejZkratky(PruvodceOkno::okno());
}

bool SpravceOken::otevriPruvodcePokudJeTreba() {
    // With no services the call is skipped and the result is false. If there is no guide window,
    // okno() gives null, which dejZkratky accepts.
    const bool otevren =
        sluzbyPruvodce_ && PruvodceOkno::otevriPokudJeTreba(sluzbyPruvodce_(), napojeniPruvodce());
    dejZkratky(PruvodceOkno::okno());
    return otevren;
}

void SpravceOken::otevriHlaseni(const QString& popis) {
    OknoHlaseni::otevri(popis);
    dejZkratky(OknoHlaseni::okno());
}

void SpravceOken::otevriPovoleni(bool poMigraci) {
    OknoPovoleni::otevri(poMigraci);
    dejZkratky(OknoPovoleni::okno());
}

bool SpravceOken::smiUkoncit(std::function<void()> pak) {
    return KnihovnaOkno::smiUkoncit(std::move(pak));
}

bool SpravceOken::popoverJeVidet() const {
    return lista_.popoverOtevreny && lista_.popoverOtevreny();
}

bool SpravceOken::pruvodceJeOtevreny() const {
    // Asks whether the window exists, not whether it is visible.
    return PruvodceOkno::okno() != nullptr;
}

void SpravceOken::ukazNabidku() {
    LiNabidkaRizeni::ukaz();
}

void SpravceOken::skryjNabidku() {
    LiNabidkaRizeni::skryj();
}

void SpravceOken::ukazDotaz() {
    LiDotazRizeni::ukaz();
}

void SpravceOken::skryjDotaz() {
    LiDotazRizeni::skryj();
}

}  // namespace kvelo
