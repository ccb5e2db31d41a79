#include "core/PodrizeneProcesy.h"
#include "core/PodrizenyProces.h"
#include "core/Samotest.h"
#include "core/Spust.h"
#include "processing/OsobniSchuzka.h"
#include "processing/PrioritaPrepisu.h"
#include "selftest/SpolehlivostSekce.h"
#include "store/Odstavec.h"

#include <csignal>
#include <memory>
#include <optional>
#include <thread>

namespace kvelo {

namespace {

// Asks up to 40 times, 25 ms apart, until the process is (or is not)
// stopped; whether that state was seen.
bool stoji(pid_t pid, bool ocekavano) {
    for (int i = 0; i < 40; ++i) {
        if (PrioritaPrepisu::stoji(pid) == ocekavano) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

void osirele(Kontroly& k) {
    // Started as every runner starts its children, so that the priority
    // registry may signal it.
    std::shared_ptr<PodrizenyProces> sleep;
    try {
        sleep = zacniDite(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, std::nullopt,
                          std::nullopt, PodrizenyProces::Skupina::vlastni);
    } catch (const ChybaSpusteni&) {
        return;
    }
    const pid_t pid = sleep->pid();
    PrioritaPrepisu::zastav(pid);
    k.over(stoji(pid, true), QStringLiteral("úklid osiřelých: testovací proces má stát"));
    // A stopped process in the helpers' folder, but with a living parent and
    // another name than the recogniser's.
    const int ukonceno = PrioritaPrepisu::uklidOsirelych(QStringLiteral("/bin/"));
    k.over(ukonceno == 0 && sleep->bezi(),
           QStringLiteral("úklid osiřelých: proces s rodičem a jiným jménem se nesmí ukončit"));
    PrioritaPrepisu::pokracuj(pid);
    ukonciSkupinu(*sleep, PodrizenyProces::poTerminaci);
    PodrizeneProcesy::odeber(sleep);
}

QList<Odstavec> odstavce(const QStringList& mluvci) {
    QList<Odstavec> seznam;
    for (const QString& m : mluvci) {
        seznam.append(Odstavec{0, 0, m, QStringLiteral("text")});
    }
    return seznam;
}

QStringList mluvci(const QList<Odstavec>& odstavce) {
    QStringList seznam;
    for (const Odstavec& o : odstavce) {
        seznam.append(o.mluvci);
    }
    return seznam;
}

void osobni(Kontroly& k) {
    const QString ja = QStringLiteral("Já");
    const QString ostatni = QStringLiteral("Ostatní");
    const QString mluvci1 = QStringLiteral("Mluvčí");
    const QString mac = QStringLiteral("mac");
    const auto uprav = [](const QStringList& m, const QString& zdroj, bool navazana) {
        return mluvci(OsobniSchuzka::uprav(odstavce(m), zdroj, navazana));
    };
    k.over(uprav({ja, ja}, mac, false) == QStringList{mluvci1, mluvci1},
           QStringLiteral("osobní schůzka: ruční nahrávka bez Ostatních má mít Mluvčí"));
    k.over(uprav({ja, ja}, mac, true) == QStringList{ja, ja},
           QStringLiteral("osobní schůzka: nahrávka navázaná na schůzku zůstává Já"));
    k.over(uprav({ja, ostatni}, mac, false) == QStringList{ja, ostatni},
           QStringLiteral("osobní schůzka: když Ostatní mluví (video, hovor mimo detekci), "
                          "zůstává Já a Ostatní"));
    k.over(uprav({mluvci1}, QStringLiteral("import"), false) == QStringList{mluvci1} &&
               uprav({}, mac, false).isEmpty(),
           QStringLiteral("osobní schůzka: import a prázdný přepis beze změny"));
    k.over(!OsobniSchuzka::jeOsobni(QStringLiteral("iphone"), false, odstavce({ja, ja})),
           QStringLiteral("osobní schůzka: jen nahrávky z Macu"));
}

}  // namespace

void samotestOsirelychAOsobnich(Kontroly& k) {
    osirele(k);
    osobni(k);
}

}  // namespace kvelo
