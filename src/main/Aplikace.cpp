#include "main/Aplikace.h"

#include "app/ZapojOvladac.h"
#include "brand/Znacka.h"
#include "core/Balicek.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/PromennaKvelo.h"
#include "main/AppDelegate.h"
#include "main/Vypis.h"
#include "platform/instance/JedinaInstance.h"
#include "platform/sezeni/SpravceSezeni.h"

#include <QApplication>
#include <QThread>

namespace kvelo {

namespace {

// How often, and how long apart, a start looks again whether the other copy
// has gone: 10 s in all.
constexpr int pokusuOJedinou = 20;
constexpr unsigned long odstupPokusuMs = 500;

bool presmerovano() {
    for (const char* promenna : {"KVELO_NASTAVENI", "KVELO_PODPORA", "KVELO_KNIHOVNA"}) {
        if (!promennaKvelo(promenna)) {
            return false;
        }
    }
    return true;
}

// Blocks, as a start does before anything is on screen, until this process
// holds the claim; false when the other copy still runs after the last try.
bool pockejNaJedinou(JedinaInstance& instance) {
    for (int pokus = 0; !instance.zaber(); ++pokus) {
        if (pokus == pokusuOJedinou) {
            return false;
        }
        QThread::msleep(odstupPokusuMs);
    }
    return true;
}

}  // namespace

int spustAplikaci(int& argc, char** argv) {
    if (!Identita::jeOstra() && !presmerovano()) {
        vypisChybu(QStringLiteral("Tohle je testovací sestavení Kvelou (") +
                   Balicek::identifikator().value_or(QStringLiteral("bez balíčku")) +
                   QStringLiteral("). Jako aplikace se spustí jen s KVELO_NASTAVENI, "
                                  "KVELO_PODPORA a KVELO_KNIHOVNA, ať nesahá na skutečná data."));
        return 2;
    }
    // Under a Wayland session the tray application runs on XWayland: Wayland
    // lets no window place itself or stay above, and grabs no keys.
    if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    // The application answers the X11 session manager itself, not Qt.
    SpravceSezeni::prevezmiAdresu();
    // The session bus, through which the copies find each other, wants the
    // application object first.
    QApplication aplikace(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The tray item's title is the application's name: the product's, not
    // the program file's.
    QApplication::setApplicationName(Znacka::nazev());
    std::unique_ptr<JedinaInstance> instance;
    if (const std::optional<QString> identifikator = Balicek::identifikator()) {
        instance = otevriJedinouInstanci(*identifikator);
        if (!pockejNaJedinou(*instance)) {
            log(QStringLiteral("Start: Kvelo už běží a ani po 10 s neskončilo (") +
                instance->popis() + QStringLiteral("), tenhle start končí"));
            return 0;
        }
    }
    zapojOvladac();
    AppDelegate delegat;
    delegat.spust();
    const int kod = QApplication::exec();
    delegat.priUkonceni();
    return kod;
}

}  // namespace kvelo
