#include "main/Aplikace.h"

#include "brand/Znacka.h"
#include "core/Balicek.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/PromennaKvelo.h"
#include "main/AppDelegate.h"
#include "main/OddelenaData.h"
#include "main/UkonceniVlaken.h"
#include "main/Vstup.h"
#include "main/Vypis.h"
#include "platform/instance/JedinaInstance.h"
#include "platform/okna/Displej.h"
#include "platform/plocha/PlochaQt.h"
#include "platform/sezeni/SpravceSezeni.h"
#include "startup/StarsiInstance.h"
#include "ui/DialogyQt.h"
#include "ui/IkonaAplikace.h"
#include "ui/PrekladyQt.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace kvelo {

namespace {

// How long a start waits for the other copy to go, and how long apart it
// looks again.
constexpr int cekaniNaJedinouMs = 10'000;
constexpr unsigned long odstupPokusuMs = 500;

// A second start with this option asks the running copy for its library
// window rather than its popover.
const QString volbaKnihovna = QStringLiteral("--knihovna");
const QString zadostKnihovna = QStringLiteral("knihovna");

bool presmerovano() {
    for (const char* promenna : {"KVELO_NASTAVENI", "KVELO_PODPORA", "KVELO_KNIHOVNA"}) {
        if (!promennaKvelo(promenna)) {
            return false;
        }
    }
    return true;
}

enum class Jedina { drzim, ukazana, bezi };

// Blocks, as a start does before anything is on screen, until this process
// holds the claim or the running copy has shown itself; a copy that does
// not answer may be starting or ending, and is asked again until it goes or
// the time is up.
Jedina pockejNaJedinou(JedinaInstance& instance, const QString& zadost) {
    QDeadlineTimer konec(cekaniNaJedinouMs);
    while (!instance.zaber()) {
        if (instance.ukazDrzitele(zadost)) {
            return Jedina::ukazana;
        }
        if (konec.hasExpired()) {
            return Jedina::bezi;
        }
        QThread::msleep(odstupPokusuMs);
    }
    return Jedina::drzim;
}

}  // namespace

int spustAplikaci(int& argc, char** argv) {
    if (!Identita::jeOstra() && !presmerovano()) {
        vypisChybu(QStringLiteral("Tohle je testovací sestavení Kvela (") +
                   Balicek::identifikator().value_or(QStringLiteral("bez balíčku")) +
                   QStringLiteral("). Jako aplikace se spustí jen s KVELO_NASTAVENI, "
                                  "KVELO_PODPORA a KVELO_KNIHOVNA, ať nesahá na skutečná data."));
        return 2;
    }
    // The guard every mode goes through: a test build whose settings name
    // the real domain, or whose folders lie in the real data, would rewrite
    // what the user's installation keeps.
    vyzadujOddelenaData(QString(), false);
    Displej::zvolPlatformu();
    // The application answers the X11 session manager itself, not Qt.
    SpravceSezeni::prevezmiAdresu();
    // The session bus, through which the copies find each other, wants the
    // application object first.
    QApplication aplikace(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The tray item's title is the application's name: the product's, not
    // the program file's.
    QApplication::setApplicationName(Znacka::nazev());
    // Every window carries the application's icon, and the desktop matches
    // them to the menu entry of the same name.
    QApplication::setWindowIcon(ikonaAplikace());
    QGuiApplication::setDesktopFileName(QStringLiteral("kvelo"));
    // The windows' logic asks its dialogs and the desktop through interfaces
    // of its own: the real ones for the run.
    DialogyQt dialogy;
    const Dialogy::Nahrada skutecneDialogy(dialogy);
    PlochaQt plocha;
    const Plocha::Nahrada skutecnaPlocha(plocha);
    if (!nactiPrekladyQt()) {
        log(QStringLiteral("Start: Qt nemá české překlady v ") + slozkaPrekladuQt() +
            QStringLiteral(", jeho vlastní texty budou anglicky"));
    }
    std::unique_ptr<JedinaInstance> instance;
    if (const std::optional<QString> identifikator = Balicek::identifikator()) {
        instance = otevriJedinouInstanci(*identifikator);
        const Jedina jedina = pockejNaJedinou(
            *instance, argumenty().contains(volbaKnihovna) ? zadostKnihovna : QString());
        if (jedina != Jedina::drzim) {
            log(jedina == Jedina::ukazana
                    ? QStringLiteral("Start: Kvelo už běží (") + instance->popis() +
                          QStringLiteral("), ukázal se a tenhle start končí")
                    : QStringLiteral("Start: Kvelo už běží a ani po 10 s neskončilo (") +
                          instance->popis() + QStringLiteral("), tenhle start končí"));
            vypis(QStringLiteral("Kvelo už běží"));
            return 0;
        }
    }
    // A copy of the earlier edition still running would record the same
    // calls: it is ended here, or waited for while it records one.
    StarsiInstance::pockejAUkonci();
    int kod = 0;
    {
        AppDelegate delegat;
        delegat.spust();
        if (instance) {
            instance->prijimejZadosti(
                [&delegat](const QString& co) { delegat.znovuOtevreno(co == zadostKnihovna); });
        }
        kod = QApplication::exec();
        delegat.priUkonceni();
    }
    // The tray item and the windows went with the delegate: no view reaches
    // a worker any more when they end.
    ukonciVlakna();
    return kod;
}

}  // namespace kvelo
