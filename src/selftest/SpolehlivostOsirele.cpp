/*
 * Checks two separate rules: which leftover processes the clean-up may end, and when the speakers
 * of a transcript are relabelled as in a meeting held in person. The first works on a real sleep
 * process, the second on paragraphs built in memory and compared by their speaker names alone.
 */
#include "core/Samotest.h"
#include "processing/OsobniSchuzka.h"
#include "processing/PrioritaPrepisu.h"
#include "selftest/SpolehlivostProcesy.h"
#include "selftest/SpolehlivostSekce.h"
#include "store/Odstavec.h"

namespace kvelo {

namespace {

void osirele(Kontroly& k) {
    SpolehlivostProcesy::Sleep sleep;
    if (!sleep) {
        return;
    }
    const pid_t pid = sleep.pid();
    // The process must be seen standing first, so that the clean-up below meets a stopped process
    // and spares it for its parent and name, not because it runs.
    PrioritaPrepisu::zastav(pid);
    k.over(SpolehlivostProcesy::stoji(pid, true),
           QStringLiteral("úklid osiřelých: testovací proces má stát"));
    // A stopped process in the helpers' folder, but with a living parent and
    // another name than the recogniser's.
    const int ukonceno = PrioritaPrepisu::uklidOsirelych(QStringLiteral("/bin/"));
    k.over(ukonceno == 0 && sleep.bezi(),
           QStringLiteral("úklid osiřelých: proces s rodičem a jiným jménem se nesmí ukončit"));
}

// The paragraphs differ only in their speaker, since times and text play no part in the
// comparisons.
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
    // Builds paragraphs from the names, applies the rule and reads the names back, so {Já, Já} in
    // and {Mluvčí, Mluvčí} out can be compared as plain lists.
    const auto uprav = [](const QStringList& m, const QString& zdroj, bool navazana) {
        return mluvci(OsobniSchuzka::uprav(odstavce(m), zdroj, navazana));
    };
    k.over(uprav({ja, ja}, mac, false) == QStringList{mluvci1, mluvci1},
           QStringLiteral("osobní schůzka: ruční nahrávka bez Ostatních má mít Mluvčí"));
    k.over(uprav({ja, ja}, mac, true) == QStringList{ja, ja},
           QStringLiteral("osobní schůzka: nahrávka navázaná na schůzku zůstává Já"));
    // One paragraph by Ostatní is enough to keep both labels.
    k.over(uprav({ja, ostatni}, mac, false) == QStringList{ja, ostatni},
           QStringLiteral("osobní schůzka: když Ostatní mluví (video, hovor mimo detekci), "
                          "zůstává Já a Ostatní"));
    k.over(uprav({mluvci1}, QStringLiteral("import"), false) == QStringList{mluvci1} &&
               uprav({}, mac, false).isEmpty(),
           QStringLiteral("osobní schůzka: import a prázdný přepis beze změny"));
    // Asks the decision directly: the same two Já paragraphs that are relabelled for a mac source
    // do not count as personal for an iphone one.
    k.over(!OsobniSchuzka::jeOsobni(QStringLiteral("iphone"), false, odstavce({ja, ja})),
           QStringLiteral("osobní schůzka: jen nahrávky z Macu"));
}

}  // namespace

void samotestOsirelychAOsobnich(Kontroly& k) {
    osirele(k);
    osobni(k);
}

}  // namespace kvelo
