/*
 * Keeps launch at login in step with three things: the user's stored choice, the state the login
 * item reports and the program path stored at the last registration. priStartu() reads them, lets
 * krokPriStartu() decide and registers through nastav(), which is also the way to switch the
 * feature on or off. The login item is reached through system(), which creates it on first use and
 * holds it for the whole process. The stored path is what tells a moved program from a login item
 * that was switched off outside the application.
 */
#include "startup/Spousteni.h"

#include "core/Identita.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/PromennaKvelo.h"
#include "platform/procesy/ProcesyJadra.h"
#include "startup/KonfiguraceUzivatele.h"

#include <QFileInfo>
#include <QMutex>

#include <unistd.h>

namespace kvelo {

namespace {

std::unique_ptr<SpousteniSystemu> vychoziSystem() {
    if (Identita::ostryProvoz()) {
        // ~/.config/autostart/kvelo.desktop: the name users and their
        // desktops' start-up settings show.
        return spousteniAutostart(KonfiguraceUzivatele::slozka(), QStringLiteral("kvelo"),
                                  Spousteni::cestaProgramu());
    }
    return std::make_unique<SpousteniNahradni>();
}

// The one holder that system() and nahradSystem() share; an empty pointer means that the default
// is still to be created.
std::unique_ptr<SpousteniSystemu>& drzeny() {
    static std::unique_ptr<SpousteniSystemu> s;
    return s;
}

}  // namespace

StavSpousteni SpousteniNahradni::stav() const {
    // The variable wins over the stored setting, so a test can show the waiting state, which the
    // Boolean cannot express.
    if (promennaKvelo("KVELO_TEST_SPOUSTENI") == QStringLiteral("ceka")) {
        return StavSpousteni::cekaNaSchvaleni;
    }
    return Nastaveni::ulozene().cti(PolozkyNastaveni::testSpousteniZapnuto).value_or(false)
               ? StavSpousteni::zapnuto
               : StavSpousteni::vypnuto;
}

void SpousteniNahradni::zapni() {
    Nastaveni::ulozene().zapis(PolozkyNastaveni::testSpousteniZapnuto, true);
}

void SpousteniNahradni::vypni() {
    Nastaveni::ulozene().zapis(PolozkyNastaveni::testSpousteniZapnuto, false);
}

namespace Spousteni {

SpousteniSystemu& system() {
    if (!drzeny()) {
        drzeny() = vychoziSystem();
    }
    return *drzeny();
}

void nahradSystem(std::unique_ptr<SpousteniSystemu> s) {
    // Destroys the previous service, so a reference obtained from system() earlier must not be
    // used after this.
    drzeny() = std::move(s);
}

std::optional<QString> appImage() {
    const auto obraz = promennaKvelo("APPIMAGE");
    const auto slozka = promennaKvelo("APPDIR");
    const auto program = procesyJadra().cesta(static_cast<qint32>(::getpid()));
    if (!obraz || !slozka || !program) {
        return std::nullopt;
    }
    // The canonical path is empty when the folder does not exist. The added slash keeps "/tmp/a"
    // from matching a program in "/tmp/ab".
    const QString koren = QFileInfo(*slozka).canonicalFilePath();
    if (koren.isEmpty() || !program->startsWith(koren + QLatin1Char('/'))) {
        return std::nullopt;
    }
    return obraz;
}

QString cestaProgramu() {
    if (const auto obraz = appImage()) {
        return *obraz;
    }
    return procesyJadra().cesta(static_cast<qint32>(::getpid())).value_or(QString());
}

std::optional<bool> volba() {
    return Nastaveni::ulozene().cti(PolozkyNastaveni::spoustetPoPrihlaseni);
}

std::optional<QString> registrovanaCesta() {
    return Nastaveni::ulozene().cti(PolozkyNastaveni::spoustetPoPrihlaseniCesta);
}

bool zapnuto(std::optional<bool> v, StavSpousteni stav) {
    // An empty choice differs from false, so before the first choice the service's state alone
    // decides. Waiting for approval counts as on.
    return stav != StavSpousteni::vypnuto && v != false;
}

bool zapnuto() {
    return zapnuto(volba(), system().stav());
}

Krok krokPriStartu(std::optional<bool> v, StavSpousteni stav,
                   const std::optional<QString>& registrovana, const QString& cesta) {
    // No choice stored yet means a first start, which turns the feature on.
    if (!v) {
        return Krok::zapnout;
    }
    // Registers again only when the path changed or none is stored. Stored "/a/kvelo" and running
    // "/b/kvelo" with the item off gives zapnout; with equal paths the off state is respected.
    if (*v && stav == StavSpousteni::vypnuto && registrovana != cesta) {
        return Krok::zapnout;
    }
    return Krok::nic;
}

std::optional<QString> nastav(bool zapnout) {
    UlozeneNastaveni u = Nastaveni::ulozene();
    // Stored before the attempt, so the choice survives a failure of the service.
    u.zapis(PolozkyNastaveni::spoustetPoPrihlaseni, zapnout);
    try {
        if (zapnout) {
            system().zapni();
            // Written only after zapni() went through, so a stored path stands for a registration
            // that succeeded.
            u.zapis(PolozkyNastaveni::spoustetPoPrihlaseniCesta, cestaProgramu());
        } else {
            system().vypni();
            u.odeber(PolozkyNastaveni::spoustetPoPrihlaseniCesta);
        }
        return std::nullopt;
    } catch (const ChybaSpousteniPoPrihlaseni& e) {
        // Without a stored path the next start finds the choice on and the paths unequal, and
        // tries again if the item is off. After a failed switch-off the path stays, but the choice
        // is already false and krokPriStartu() does nothing.
        if (zapnout) {
            u.odeber(PolozkyNastaveni::spoustetPoPrihlaseniCesta);
        }
        const QString text = QString::fromStdString(e.what());
        log(QStringLiteral("Spouštění: ") +
            (zapnout ? QStringLiteral("zapnutí") : QStringLiteral("vypnutí")) +
            QStringLiteral(" selhalo: ") + text);
        return text;
    }
}

QString priStartu() {
    const auto v = volba();
    const StavSpousteni stav = system().stav();
    // The result nic implies a stored choice, since an empty one gives zapnout; the sentence below
    // relies on that when it reads *v.
    if (krokPriStartu(v, stav, registrovanaCesta(), cestaProgramu()) == Krok::nic) {
        return QStringLiteral("spouštění po přihlášení: beze změny (volba ") +
               (*v ? QStringLiteral("zapnuto") : QStringLiteral("vypnuto")) +
               QStringLiteral(", stav ") + nazevStavu(stav) + QLatin1Char(')');
    }
    QString text;
    if (const auto chyba = nastav(true)) {
        text = QStringLiteral("spouštění po přihlášení se nepodařilo zapnout: ") + *chyba;
    } else {
        // The state is asked again, because the value read above dates from before the
        // registration.
        text = (v ? QStringLiteral("spouštění po přihlášení zaregistrováno znovu (stav ")
                  : QStringLiteral("spouštění po přihlášení zapnuto při prvním startu (stav ")) +
               nazevStavu(system().stav()) + QLatin1Char(')');
    }
    log(QStringLiteral("Spouštění: ") + text);
    return text;
}

}  // namespace Spousteni
}  // namespace kvelo
