#pragma once

#include "core/Samotest.h"
#include "detection/DetekceAutomat.h"
#include "detection/DetekceSamotest.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// What the detection suite's scenarios share: the processes they put into
// samples, the script that replays samples through a state machine, and the
// forms in which the failure texts show calls and events.
namespace kvelo::DetekceScenar {

using Procesy = std::vector<DetekceProces>;
using WebRTC = std::optional<Procesy>;
// (time of the event, the call it carries)
using Hovory = std::vector<std::pair<double, DetekceHovor>>;

struct Zaznam {
    double cas = 0;
    DetekceUdalost udalost;
};

// A process without an application path and without a name.
DetekceProces proces(qint32 pid, const char* id, std::optional<qint32> odpovednyPID,
                     std::optional<QString> odpovednyID, bool mikrofon, bool vystup);

extern const QString chromeID;
extern const QString zoomID;
extern const QString safariID;

extern const DetekceProces chromeHovor;
extern const DetekceProces chromeMikrofon;
// Chrome's helper process playing sound for the browser (pid 100).
extern const DetekceProces chromePomocnik;
// Holds the WebRTC lock; only ever in a sample's `webrtc` list.
extern const DetekceProces chromeDrzitel;
extern const DetekceProces zoomHovor;
extern const DetekceProces zoomHraje;
extern const DetekceProces safariHovor;
extern const DetekceProces safariHraje;
extern const DetekceProces safariMikrofon;
extern const DetekceProces whatsapp;
extern const DetekceProces telegram;
// A music player outside the catalogue.
extern const DetekceProces prehravac;

// The three states of the WebRTC locks: unreadable, none held, Chrome's.
WebRTC nic(double);
WebRTC nikdo(double);
WebRTC drzitel(double);

// Samples every `krok` seconds from 0 to `konec` (the last whole step
// included) and logs what the automaton answers; reports of unknown
// applications only when `vsechny`.
std::vector<Zaznam> prehraj(DetekceSamotestAutomat& automat, double konec,
                            const std::function<Procesy(double)>& procesy,
                            const std::function<WebRTC(double)>& webrtc, double krok = 1.5,
                            bool vsechny = false);
Hovory zacatky(const std::vector<Zaznam>& log);
Hovory konce(const std::vector<Zaznam>& log);
std::vector<DetekceUdalost> udalosti(const std::vector<Zaznam>& log);

// The times of the calls, or of every logged event, as a list of numbers.
QString casy(const Hovory& hovory);
QString casyZaznamu(const std::vector<Zaznam>& log);
// "true" or "false".
QString ano(bool b);
// The debugging forms of a call and of a list of events.
QString ladici(const DetekceHovor& h);
QString ladici(const std::vector<DetekceUdalost>& udalosti);
// Each start as its time and certainty, and with `povyseni` its promotion.
QString zacatkySJistotou(const Hovory& z, bool povyseni = false);

// Both limits included.
bool mezi(double cas, double od, double do_);

using Podminka = std::function<bool(double, const DetekceHovor&)>;
bool vzdy(double, const DetekceHovor&);
bool jisty(double, const DetekceHovor& h);
bool nejisty(double, const DetekceHovor& h);
bool sWebRTC(double, const DetekceHovor& h);
Podminka doCasu(double do_, const Podminka& dalsi = vzdy);
Podminka vCase(double od, double do_, const Podminka& dalsi = vzdy);
// Later than `po`, at most `do_`.
Podminka poCase(double po, double do_, const Podminka& dalsi = vzdy);

// Exactly one call of the list, and it passes `podminka`; otherwise the
// prefix and the times of the list.
void jediny(Kontroly& k, const Hovory& h, const Podminka& podminka, const char* predpona);

// The suite's sections, in running order.
void zakladniScenare(Kontroly& k, const DetekceSamotestZdroje& zdroje);
void normalizace(Kontroly& k);
void scenareWebRTC(Kontroly& k, const DetekceSamotestZdroje& zdroje);
void kratkaPouziti(Kontroly& k, const DetekceSamotestZdroje& zdroje);

}  // namespace kvelo::DetekceScenar
