/*
 * Feeds made-up calls, sessions and flags to the decision functions in Rizeni and compares the
 * answers with expected values. It covers what follows when another call becomes active during a
 * recording, when a trial recording turns into a real one, which state the icon shows, and which
 * quit reasons come from the system. Most cases sit in tables whose rows carry their own message,
 * so a new case is usually one more row. The groups share only constant sample calls and can run
 * in any order.
 */
#include "app/Rizeni.h"
#include "core/Hodiny.h"
#include "core/Samotest.h"
#include "selftest/SamotestyJadra.h"

#include <QUuid>

namespace kvelo {

namespace {

using Rizeni::Navazani;
using Rizeni::StavIkony;

// The last three fields get the same values for every sample call, because no case here varies
// them.
ZjistenyHovor hovor(const QString& bundleID, const QString& aplikace, qint32 pid,
                    const QString& popis) {
    return {bundleID, aplikace, pid, popis, true, std::nullopt, std::nullopt};
}

const ZjistenyHovor hovorZoom = hovor(QStringLiteral("us.zoom.xos"), QStringLiteral("Zoom"), 200,
                                      QStringLiteral("Hovor v Zoomu"));
const ZjistenyHovor hovorMeet =
    hovor(QStringLiteral("com.google.Chrome"), QStringLiteral("Google Chrome"), 100,
          QStringLiteral("Google Meet v Chrome"));
// Shares its bundle id with hovorZoom but has another pid and description.
const ZjistenyHovor zkusebni =
    hovor(QStringLiteral("us.zoom.xos"), QStringLiteral("Zoom"), 1, QStringLiteral("Zoom"));

// The id is random and the start is the current time, so neither can be relied on in an expected
// value. The cases depend on the state and the progress alone.
Seance seance(StavSeance stav, std::optional<double> postup = std::nullopt) {
    Seance s;
    s.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    s.zacatek = Hodiny::tedUtc();
    s.zdroj = QStringLiteral("mac");
    s.stav = stav;
    s.postup = postup;
    return s;
}

// Leaves the last three flags of stavIkony false. Cases about a model that could not be
// downloaded, about not being ready to record or about a minor problem need one of them and call
// stavIkony directly.
StavIkony ikona(bool nahrava, bool nabidka, bool upozorneni, const QList<Seance>& seance) {
    return Rizeni::stavIkony(nahrava, nabidka, upozorneni, seance, false, false, false);
}

// Zoom is the call being recorded in every row, and aktivni is the call found now. The rows show
// an order of rules: a call on the never list or already refused gives nothing even in countdown
// mode, and a call on the always list is recorded even when the mode would only offer it.
void navazani(Kontroly& k) {
    // The same bundle id as in hovorMeet, since the always and never lists name applications and
    // not single calls.
    const QStringList chrome{QStringLiteral("com.google.Chrome")};
    const struct {
        ZjistenyHovor aktivni;
        RezimDetekce rezim;
        QStringList vzdy;
        QStringList nikdy;
        QSet<QString> odmitnuto;
        Navazani ocekavano;
        QString zprava;
    } pripady[] = {
        {hovorMeet,
         RezimDetekce::odpocet,
         {},
         {},
         {},
         Navazani::nahrat(hovorMeet),
         QStringLiteral("Zoom→Meet (odpočet): má rovnou nahrávat Meet")},
        {hovorMeet,
         RezimDetekce::automaticky,
         {},
         {},
         {},
         Navazani::nahrat(hovorMeet),
         QStringLiteral("Zoom→Meet (automaticky): má nahrávat Meet")},
        {hovorMeet,
         RezimDetekce::zeptat,
         {},
         {},
         {},
         Navazani::nabidnout(hovorMeet),
         QStringLiteral("Zoom→Meet (jen nabídnout): má Meet nabídnout")},
        {hovorMeet,
         RezimDetekce::zeptat,
         chrome,
         {},
         {},
         Navazani::nahrat(hovorMeet),
         QStringLiteral("Zoom→Meet (vždy nahrávat Chrome): má nahrávat")},
        {hovorMeet,
         RezimDetekce::odpocet,
         {},
         chrome,
         {},
         Navazani::nic(),
         QStringLiteral("Zoom→Meet: Chrome je v „nikdy nenabízet“")},
        {hovorMeet,
         RezimDetekce::odpocet,
         {},
         {},
         {QStringLiteral("com.google.Chrome")},
         Navazani::nic(),
         QStringLiteral("Zoom→Meet: Meet byl odmítnut")},
        {hovorMeet,
         RezimDetekce::vypnuto,
         {},
         {},
         {},
         Navazani::nic(),
         QStringLiteral("Zoom→Meet: detekce vypnutá")},
        {hovorZoom,
         RezimDetekce::automaticky,
         {},
         {},
         {},
         Navazani::nic(),
         QStringLiteral("aktivní je pořád týž hovor")},
    };
    // For example, Meet in mode zeptat with empty lists gives nabidnout, and with Chrome in vzdy
    // it gives nahrat. The last row passes Zoom as the active call too, so nothing may happen
    // although the mode is automatic.
    for (const auto& p : pripady) {
        k.over(Rizeni::navazani(hovorZoom, p.aktivni, p.rezim, p.vzdy, p.nikdy, p.odmitnuto) ==
                   p.ocekavano,
               p.zprava);
    }
}

void zkusebniNahravka(Kontroly& k) {
    const QStringList zoomId{zkusebni.bundleID};
    // Empty defaults let each case name only the mode and the list it is about.
    const auto prevezme = [](RezimDetekce rezim, const QStringList& vzdy = {},
                             const QStringList& nikdy = {}, const QSet<QString>& odmitnuto = {}) {
        return Rizeni::zkusebniPokracujeJakoHovor(zkusebni, rezim, vzdy, nikdy, odmitnuto);
    };
    // The trial recording is taken over exactly where a call would start recording without a
    // question: in countdown mode, in automatic mode, or when merely offering but with the
    // application on the always list.
    k.over(prevezme(RezimDetekce::odpocet) && prevezme(RezimDetekce::automaticky) &&
               prevezme(RezimDetekce::zeptat, zoomId),
           QStringLiteral("zkušební nahrávka: hovor, který se nahrává sám, ji převezme"));
    // Offering alone is not enough, because the user has not agreed yet. The never list and an
    // earlier refusal win over modes that would otherwise record.
    k.over(!prevezme(RezimDetekce::zeptat) && !prevezme(RezimDetekce::vypnuto) &&
               !prevezme(RezimDetekce::automaticky, {}, zoomId) &&
               !prevezme(RezimDetekce::odpocet, {}, {}, {zkusebni.bundleID}),
           QStringLiteral("zkušební nahrávka: jen nabídnout, vypnuto, nikdy a odmítnutý hovor ji "
                          "nepřevezmou"));
}

void prednostIkony(Kontroly& k) {
    // One session in progress at 0.3, used to see whether a given state hides the progress or
    // gives way to it.
    const QList<Seance> p{seance(StavSeance::zpracovava, 0.3)};
    const StavIkony nepripraveno{StavIkony::Druh::nepripraveno, false, std::nullopt};
    const StavIkony nabidka{StavIkony::Druh::nabidka, false, std::nullopt};
    const StavIkony upozorneni{StavIkony::Druh::upozorneni, false, std::nullopt};
    // The warning flag and a running session are both present, and not being ready to record must
    // still win over them.
    k.over(
        Rizeni::stavIkony(false, false, true, p, false, true, false) == nepripraveno,
        QStringLiteral("ikona: nepřipraveno nahrávat má přednost před upozorněním i zpracováním"));
    // An offer hides the not-ready state completely. A recording keeps its own icon but carries
    // the problem mark, hence nahravani(true) and not nahravani(false).
    k.over(Rizeni::stavIkony(false, true, false, {}, false, true, false) == nabidka &&
               Rizeni::stavIkony(true, false, false, {}, false, true, false) ==
                   StavIkony::nahravani(true),
           QStringLiteral("ikona: nabídka a nahrávání mají před nepřipraveností přednost, "
                          "nahrávání ji ukáže jako problém"));
    // The last flag is the weakest. It shows the warning icon only when nothing else is going on,
    // gives way to progress at 0.3, and does not mark a recording as having a problem.
    k.over(Rizeni::stavIkony(false, false, false, {}, false, false, true) == upozorneni &&
               Rizeni::stavIkony(false, false, false, p, false, false, true) ==
                   StavIkony::zpracovani(0.3) &&
               Rizeni::stavIkony(true, false, false, {}, false, false, true) ==
                   StavIkony::nahravani(false),
           QStringLiteral("ikona: drobnost (dochází místo, chybí mikrofon) je žlutá a neschová "
                          "průběh přepisu"));
}

// Together the rows fix the order recording, offer, warning flag, processing, failed session. The
// warning flag hides progress, unlike the minor problem in prednostIkony, and during a recording
// it turns into the problem mark.
void stavyIkony(Kontroly& k) {
    const StavIkony nabidka{StavIkony::Druh::nabidka, false, std::nullopt};
    const StavIkony upozorneni{StavIkony::Druh::upozorneni, false, std::nullopt};
    const struct {
        bool nahrava;
        bool nabidka;
        bool upozorneni;
        QList<Seance> seance;
        StavIkony ocekavano;
        QString zprava;
    } pripady[] = {
        {true, false, false, {}, StavIkony::nahravani(false), QStringLiteral("ikona: nahrávání")},
        {true,
         false,
         true,
         {},
         StavIkony::nahravani(true),
         QStringLiteral("ikona: problém během nahrávání není vidět")},
        {false, true, true, {}, nabidka, QStringLiteral("ikona: nabídka má přednost")},
        {false,
         false,
         true,
         {seance(StavSeance::zpracovava, 0.3)},
         upozorneni,
         QStringLiteral("ikona: upozornění po nahrávání")},
        {false,
         false,
         false,
         {seance(StavSeance::chyba)},
         upozorneni,
         QStringLiteral("ikona: selhaná seance ukazuje „zpracovává se“")},
        {false,
         false,
         false,
         {seance(StavSeance::chyba), seance(StavSeance::ceka)},
         StavIkony::zpracovani(std::nullopt),
         QStringLiteral("ikona: čekající seance vedle chyby")},
        {false,
         false,
         false,
         {seance(StavSeance::ceka), seance(StavSeance::zpracovava, 0.42),
          seance(StavSeance::chyba)},
         StavIkony::zpracovani(0.42),
         QStringLiteral("ikona: průběh zpracování")},
    };
    // For example, a failed session alone gives the warning icon, a waiting one beside it gives
    // processing without a number, and one running at 0.42 among waiting and failed ones gives
    // 0.42.
    for (const auto& p : pripady) {
        k.over(ikona(p.nahrava, p.nabidka, p.upozorneni, p.seance) == p.ocekavano, p.zprava);
    }
}

}  // namespace

QStringList samotestRizeni() {
    Kontroly k;
    navazani(k);
    // A default StavIkony is the idle icon, so changing the defaults of that type would change
    // what this check expects.
    k.over(ikona(false, false, false, {}) == StavIkony{}, QStringLiteral("ikona: nečinná"));
    // A waiting session normally shows as processing. With the fifth argument true it cannot move
    // on, so the icon has to warn and must not promise progress.
    k.over(Rizeni::stavIkony(false, false, false, {seance(StavSeance::ceka)}, true, false, false) ==
               StavIkony{StavIkony::Druh::upozorneni, false, std::nullopt},
           QStringLiteral("ikona: čekání na model, který se nepodařilo stáhnout, je problém, ne "
                          "zpracování"));
    zkusebniNahravka(k);
    prednostIkony(k);
    stavyIkony(k);
    // Rizeni::kod turns each four-letter text into the number that ukonceniSystemem takes. The
    // "quit" row stands for a reason outside the known ones, which must not pass as a quit by the
    // system.
    const struct {
        std::uint32_t duvod;
        bool systemem;
        QString zprava;
    } duvody[] = {
        {Rizeni::kod("logo"), true, QStringLiteral("ukončení: odhlášení")},
        {Rizeni::kod("shut"), true, QStringLiteral("ukončení: vypnutí")},
        {Rizeni::kod("rrst"), true, QStringLiteral("ukončení: restart")},
        {Rizeni::kod("quit"), false, QStringLiteral("ukončení: neznámý důvod")},
    };
    for (const auto& d : duvody) {
        k.over(Rizeni::ukonceniSystemem(d.duvod) == d.systemem, d.zprava);
    }
    return k.selhani();
}

}  // namespace kvelo
