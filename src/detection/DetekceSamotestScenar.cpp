/*
 * Holds what the scenarios share: ready-made processes, WebRTC answers, the replay loop, and the
 * filters, conditions and texts used to judge a log. prehraj turns functions of time into a log of
 * timed events, zacatky and konce reduce it to calls, and jediny applies a condition to the single
 * call it expects. Conditions can be chained, so a time window may carry a further demand on the
 * call.
 */
#include "detection/DetekceSamotestScenar.h"

namespace kvelo::DetekceScenar {

namespace {

// Druh must have a hovor member, which is copied out together with the time; events of other kinds
// are skipped and the order of the log is kept.
template <typename Druh>
Hovory vyber(const std::vector<Zaznam>& log) {
    Hovory h;
    for (const Zaznam& z : log) {
        if (const auto* u = std::get_if<Druh>(&z.udalost)) {
            h.emplace_back(z.cas, u->hovor);
        }
    }
    return h;
}

}  // namespace

DetekceProces proces(qint32 pid, const char* id, std::optional<qint32> odpovednyPID,
                     std::optional<QString> odpovednyID, bool mikrofon, bool vystup) {
    // The values go in by position, so this list must follow the member order of DetekceProces.
    // The last two are both bool, and swapping them would go unnoticed by the compiler.
    return {pid,
            QString::fromUtf8(id),
            std::nullopt,
            odpovednyPID,
            std::move(odpovednyID),
            QString(),
            mikrofon,
            vystup};
}

// Constants in one source file are initialised from top to bottom, so these ids must stay above
// the processes that copy them.
const QString chromeID = QStringLiteral("com.google.Chrome");
const QString zoomID = QStringLiteral("us.zoom.xos");
const QString safariID = QStringLiteral("com.apple.Safari");

const DetekceProces chromeHovor = proces(100, "com.google.Chrome", 100, chromeID, true, true);
const DetekceProces chromeMikrofon = proces(100, "com.google.Chrome", 100, chromeID, true, false);
// Names 100 as its responsible process, the id used by the Chrome fixtures above, so its output
// can be credited to the same application.
const DetekceProces chromePomocnik =
    proces(102, "com.google.Chrome.helper", 100, chromeID, false, true);
// Has neither microphone nor output: it serves as an entry in the WebRTC answer, matched to the
// Chrome fixtures by process id 100.
const DetekceProces chromeDrzitel =
    proces(100, "com.google.Chrome", std::nullopt, std::nullopt, false, false);
const DetekceProces zoomHovor = proces(200, "us.zoom.xos", 200, zoomID, true, true);
const DetekceProces zoomHraje = proces(200, "us.zoom.xos", 200, zoomID, false, true);
const DetekceProces safariHovor = proces(301, "com.apple.WebKit.GPU", 300, safariID, true, true);
const DetekceProces safariHraje = proces(301, "com.apple.WebKit.GPU", 300, safariID, false, true);
const DetekceProces safariMikrofon =
    proces(301, "com.apple.WebKit.GPU", 300, safariID, true, false);
const DetekceProces whatsapp =
    proces(400, "net.whatsapp.WhatsApp", 400, QStringLiteral("net.whatsapp.WhatsApp"), true, false);
const DetekceProces telegram =
    proces(410, "ru.keepcoder.Telegram", 410, QStringLiteral("ru.keepcoder.Telegram"), true, false);
const DetekceProces prehravac =
    proces(600, "com.apple.Music", std::nullopt, std::nullopt, false, true);

// An empty optional means that there is no WebRTC information, whereas nikdo returns a present but
// empty list, meaning that no process holds it.
WebRTC nic(double) {
    return std::nullopt;
}
WebRTC nikdo(double) {
    return Procesy{};
}
WebRTC drzitel(double) {
    return Procesy{chromeDrzitel};
}

// Does not reset the automaton before or after, so a caller can go on feeding it from the state
// the replay left.
std::vector<Zaznam> prehraj(DetekceSamotestAutomat& automat, double konec,
                            const std::function<Procesy(double)>& procesy,
                            const std::function<WebRTC(double)>& webrtc, double krok,
                            bool vsechny) {
    std::vector<Zaznam> log;
    // The small allowance keeps the last sample when repeated addition overshoots konec slightly.
    // With a step of 1.5 and konec 60 there are 41 samples, the last at 60 s.
    for (double t = 0; t <= konec + 0.0001; t += krok) {
        for (DetekceUdalost& u : automat.zpracuj({t, procesy(t), webrtc(t)})) {
            // Without vsechny, events about unknown applications are left out, so an empty log
            // then means no call events and not silence from the automaton.
            if (vsechny || !std::holds_alternative<DetekceNeznamy>(u)) {
                log.push_back({t, std::move(u)});
            }
        }
    }
    return log;
}

Hovory zacatky(const std::vector<Zaznam>& log) {
    return vyber<DetekceZacatek>(log);
}

Hovory konce(const std::vector<Zaznam>& log) {
    return vyber<DetekceKonec>(log);
}

QString casy(const Hovory& hovory) {
    QList<double> c;
    for (const auto& [cas, hovor] : hovory) {
        c.append(cas);
    }
    return SamotestHodnota::seznamCisel(c);
}

QString casyZaznamu(const std::vector<Zaznam>& log) {
    QList<double> c;
    for (const Zaznam& z : log) {
        c.append(z.cas);
    }
    return SamotestHodnota::seznamCisel(c);
}

QString ano(bool b) {
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

QString ladici(const DetekceHovor& h) {
    return QStringLiteral("DetekceHovor(aplikace: \"") + h.aplikace.bundleID +
           QStringLiteral("\", popis: \"") + h.aplikace.popis + QStringLiteral("\", pid: ") +
           QString::number(h.pid) + QStringLiteral(", webrtc: ") + ano(h.webrtc) +
           QStringLiteral(", jisty: ") + ano(h.jisty) + QStringLiteral(", povyseni: ") +
           ano(h.povyseni) + u')';
}

QString ladici(const std::vector<DetekceUdalost>& udalosti) {
    QStringList casti;
    for (const DetekceUdalost& u : udalosti) {
        if (const auto* z = std::get_if<DetekceZacatek>(&u)) {
            casti.append(QStringLiteral("zacatek(") + ladici(z->hovor) + u')');
        } else if (const auto* k = std::get_if<DetekceKonec>(&u)) {
            casti.append(QStringLiteral("konec(") + ladici(k->hovor) + u')');
        } else {
            // Reached for the third kind of event; std::get would throw if the variant held yet
            // another.
            const auto& n = std::get<DetekceNeznamy>(u);
            casti.append(QStringLiteral("neznamy(pid: ") + QString::number(n.pid) +
                         QStringLiteral(", bundleID: \"") + n.bundleID + QStringLiteral("\")"));
        }
    }
    return u'[' + casti.join(QStringLiteral(", ")) + u']';
}

std::vector<DetekceUdalost> udalosti(const std::vector<Zaznam>& log) {
    std::vector<DetekceUdalost> u;
    for (const Zaznam& z : log) {
        u.push_back(z.udalost);
    }
    return u;
}

bool mezi(double cas, double od, double do_) {
    // Both bounds belong to the window, so 80 passes for 80 to 81.5.
    return cas >= od && cas <= do_;
}

QString zacatkySJistotou(const Hovory& z, bool povyseni) {
    QStringList casti;
    for (const auto& [cas, h] : z) {
        QString text = SamotestHodnota::cislo(cas) + QStringLiteral(" jistý ") + ano(h.jisty);
        if (povyseni) {
            text += QStringLiteral(" povýšení ") + ano(h.povyseni);
        }
        casti.append(text);
    }
    return SamotestHodnota::seznam(casti);
}

bool vzdy(double, const DetekceHovor&) {
    return true;
}

void jediny(Kontroly& k, const Hovory& h, const Podminka& podminka, const char* predpona) {
    // The size check comes first because front() needs an element; on failure the text lists the
    // times of the events found.
    k.over(h.size() == 1 && podminka(h.front().first, h.front().second),
           [&] { return QString::fromUtf8(predpona) + casy(h); });
}

Podminka doCasu(double do_, const Podminka& dalsi) {
    // Copies dalsi into the result, so a temporary condition may be passed in. With 6.5 and jisty,
    // a certain call at 6 s passes and an uncertain one fails.
    return [=](double cas, const DetekceHovor& h) { return cas <= do_ && dalsi(cas, h); };
}

Podminka vCase(double od, double do_, const Podminka& dalsi) {
    return [=](double cas, const DetekceHovor& h) { return mezi(cas, od, do_) && dalsi(cas, h); };
}

Podminka poCase(double po, double do_, const Podminka& dalsi) {
    return
        [=](double cas, const DetekceHovor& h) { return cas > po && cas <= do_ && dalsi(cas, h); };
}

bool jisty(double, const DetekceHovor& h) {
    return h.jisty;
}

bool nejisty(double, const DetekceHovor& h) {
    return !h.jisty;
}

bool sWebRTC(double, const DetekceHovor& h) {
    return h.webrtc;
}

}  // namespace kvelo::DetekceScenar
