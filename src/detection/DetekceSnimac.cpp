/*
 * Turns the sound server's streams and the held sleep locks into processes attributed to
 * applications. A sample may first pass a cheap look at the capture devices; the full walk then
 * merges streams by process and asks the process table who each one belongs to. Lock holders go
 * through the same attribution. Its results are cached by pid and shared by both paths, so calls
 * must not overlap.
 */
#include "detection/DetekceSnimac.h"

#include "detection/DetekceLinux.h"
#include "platform/energie/ZamkySpanku.h"
#include "platform/procesy/ProcesyJadra.h"
#include "platform/zvuk/ZvukovySystem.h"

#include <QSet>

#include <unordered_map>

namespace kvelo {

namespace {

// More cached processes than this means many short-lived ones came and went;
// starting afresh is cheaper than tracking which are gone.
constexpr size_t nejvicInfo = 300;

// How far up the process tree the application's main process is looked for.
constexpr int nejvicPredku = 32;

// Folders that hold programs of many unrelated packages: sharing one of them
// does not make two processes one application.
bool jeSpolecnaSlozka(const QString& slozka) {
    static const QSet<QString> spolecne = {
        QStringLiteral("/usr/bin"),       QStringLiteral("/bin"),
        QStringLiteral("/usr/sbin"),      QStringLiteral("/sbin"),
        QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/local/sbin"),
        QStringLiteral("/usr/libexec"),   QStringLiteral("/usr/lib"),
        QStringLiteral("/app/bin"),       QString(),
    };
    return spolecne.contains(slozka);
}

// "/opt/x/a" gives "/opt/x"; a path whose only slash is the first, or that has none, gives an
// empty text.
QString slozka(const QString& cesta) {
    return cesta.left(std::max<qsizetype>(cesta.lastIndexOf(u'/'), 0));
}

}  // namespace

DetekceSnimac::DetekceSnimac()
    : DetekceSnimac(otevriZvukovySystem(), procesyJadra(), otevriZamkySpanku()) {}

// The sound system and the locks are owned, but the process table is only referenced and must
// outlive this object.
DetekceSnimac::DetekceSnimac(std::unique_ptr<ZvukovySystem> zvuk, const ProcesyJadra& jadro,
                             std::unique_ptr<ZamkySpanku> zamky)
    : zvuk_(std::move(zvuk)), jadro_(jadro), zamky_(std::move(zamky)) {}

// Defined here because the header only declares the owned types, and destroying them needs their
// full definitions.
DetekceSnimac::~DetekceSnimac() = default;

std::vector<DetekceProces> DetekceSnimac::procesy(bool vse, bool vystupJakoMikrofon,
                                                  bool predkontrola) {
    // The shortcut applies only to plain samples, since the other two modes want processes whether
    // or not anything records. The device query stands last, so it is not made when an earlier
    // condition already decides.
    if (predkontrola && !vse && !vystupJakoMikrofon && !predkontrolaVypnuta && !bezivstup()) {
        // Nine samples are answered with an empty list and the tenth walks. The count is kept
        // while a device runs, so the ten need not follow one another.
        if (++vzorkuBezOvereni_ < overitPredkontroluKazdych) {
            return {};
        }
        vzorkuBezOvereni_ = 0;
        std::vector<DetekceProces> vysledek = projdi(false, false);
        // A microphone in use while the devices report none shows that they cannot be relied on
        // here, so the shortcut is switched off and nothing in this class turns it on again.
        for (const DetekceProces& p : vysledek) {
            if (p.mikrofon) {
                predkontrolaVypnuta = true;
                break;
            }
        }
        return vysledek;
    }
    return projdi(vse, vystupJakoMikrofon);
}

bool DetekceSnimac::bezivstup() {
    const std::optional<std::vector<ZvukoveZarizeni>> zarizeni = zvuk_->zarizeni();
    // An unreadable or empty device list proves nothing, so it counts as running and leads to the
    // full walk.
    if (!zarizeni || zarizeni->empty()) {
        return true;
    }
    for (const ZvukoveZarizeni& z : *zarizeni) {
        if (z.bezi) {
            return true;
        }
    }
    return false;
}

std::vector<DetekceProces> DetekceSnimac::projdi(bool vse, bool vystupJakoMikrofon) {
    const std::optional<std::vector<ZvukovyProud>> proudy = zvuk_->proudy();
    // Unreadable streams give the same empty list as no streams; the caller cannot tell them
    // apart.
    if (!proudy) {
        return {};
    }
    // One process may hold several streams; it is listed once, in the order
    // of its first stream.
    struct Souhrn {
        bool vstup = false;
        bool vystup = false;
        QString aplikaceId;
    };
    std::vector<qint32> poradi;
    std::unordered_map<qint32, Souhrn> souhrny;
    for (const ZvukovyProud& s : *proudy) {
        if (s.pid < 1) {
            continue;
        }
        // The map has no order of its own, so a pid is noted in the list only when it is first
        // inserted.
        auto [it, novy] = souhrny.try_emplace(s.pid);
        if (novy) {
            poradi.push_back(s.pid);
        }
        // One running stream is enough for its direction: an idle recording beside a running
        // playback gives output without a microphone.
        Souhrn& h = it->second;
        (s.vstup ? h.vstup : h.vystup) |= s.bezi;
        if (h.aplikaceId.isEmpty()) {
            h.aplikaceId = s.aplikaceId;
        }
    }
    std::vector<DetekceProces> vysledek;
    for (qint32 pid : poradi) {
        const Souhrn& h = souhrny[pid];
        const bool mikrofon = h.vstup || (vystupJakoMikrofon && h.vystup);
        if (!mikrofon && !h.vystup && !vse) {
            continue;
        }
        const Info& info = zjistiInfo(pid);
        // The id the stream itself carries goes before the sandbox's; if both are empty, the
        // path's identification still travels in its own field.
        const QString linuxId = !h.aplikaceId.isEmpty() ? h.aplikaceId : info.flatpak;
        vysledek.push_back({pid, DetekceLinux::identifikator(linuxId), info.aplikaceZCesty,
                            info.odpovednyPID, info.odpovednyBundleID, info.jmeno, mikrofon,
                            h.vystup});
    }
    return vysledek;
}

std::optional<std::vector<DetekceProces>> DetekceSnimac::webrtcVlastnici() {
    // Unlike the stream walk, this keeps "cannot be read" apart from "nobody holds one", because
    // the two mean different things to the detector.
    const std::optional<std::vector<ZamekSpanku>> zamky = zamky_->seznam();
    if (!zamky) {
        return std::nullopt;
    }
    std::vector<DetekceProces> vysledek;
    QSet<qint32> videne;
    for (const ZamekSpanku& z : *zamky) {
        // Only matching locks mark a pid as seen, so a process whose first lock is unrelated is
        // still found by a later one.
        if (z.pid < 1 || videne.contains(z.pid) ||
            !(z.kdo.contains(QLatin1String("webrtc"), Qt::CaseInsensitive) ||
              z.proc.contains(QLatin1String("webrtc"), Qt::CaseInsensitive))) {
            continue;
        }
        videne.insert(z.pid);
        const Info& info = zjistiInfo(z.pid);
        // A lock says nothing about sound, so both flags are false.
        vysledek.push_back({z.pid, info.aplikaceZCesty.value_or(QString()), info.aplikaceZCesty,
                            info.odpovednyPID, info.odpovednyBundleID, info.jmeno, false, false});
    }
    return vysledek;
}

DetekceSnimac::Puvod DetekceSnimac::puvod(qint32 pid) const {
    return {jadro_.cesta(pid), jadro_.flatpak(pid), jadro_.jednotkaAplikace(pid)};
}

std::optional<QString> DetekceSnimac::aplikace(const Puvod& p) const {
    if (p.cesta) {
        if (auto id = DetekceLinux::zCesty(*p.cesta)) {
            return id;
        }
    }
    // Inside a sandbox the executable's path tells nothing; the sandbox's
    // application id names the application.
    if (!p.flatpak.isEmpty()) {
        return DetekceLinux::identifikator(p.flatpak);
    }
    return std::nullopt;
}

bool DetekceSnimac::stejnaAplikace(const Puvod& a, const Puvod& b) const {
    // Sandboxes decide alone: two different ids, or one process inside and the other outside, mean
    // different applications whatever their paths.
    if (!a.flatpak.isEmpty() || !b.flatpak.isEmpty()) {
        return a.flatpak == b.flatpak;
    }
    // A shared unit proves one application, but different or missing units prove nothing and the
    // paths are compared next.
    if (!a.jednotka.isEmpty() && a.jednotka == b.jednotka) {
        return true;
    }
    if (!a.cesta || !b.cesta) {
        return false;
    }
    const std::optional<QString> appA = DetekceLinux::zCesty(*a.cesta);
    if (appA && appA == DetekceLinux::zCesty(*b.cesta)) {
        return true;
    }
    // The weakest evidence comes last: "/opt/x/a" and "/opt/x/b" belong together, "/usr/bin/a" and
    // "/usr/bin/b" do not.
    const QString slozkaA = slozka(*a.cesta);
    return slozkaA == slozka(*b.cesta) && !jeSpolecnaSlozka(slozkaA);
}

// The returned reference points into the cache and may become invalid with the next call, which
// can clear it; use it before asking about another pid.
const DetekceSnimac::Info& DetekceSnimac::zjistiInfo(qint32 pid) {
    const std::optional<QString> cesta = jadro_.cesta(pid);
    const auto nalezeno = info_.find(pid);
    // The system reuses pids, so an entry counts only while the executable's path is the same as
    // when it was stored.
    if (nalezeno != info_.end() && nalezeno->second.cesta == cesta) {
        return nalezeno->second;
    }
    const Puvod vlastni{cesta, jadro_.flatpak(pid), jadro_.jednotkaAplikace(pid)};
    Info info;
    info.cesta = cesta;
    info.flatpak = vlastni.flatpak;
    info.aplikaceZCesty = aplikace(vlastni);
    info.jmeno = jadro_.jmeno(pid);
    // The application's main process: the outermost of the unbroken line of
    // ancestors that belong to the same application (a browser's audio
    // helper, its zygote, the browser). A process started by another program
    // is its own main process.
    if (cesta || !vlastni.flatpak.isEmpty()) {
        qint32 hlavni = pid;
        Puvod puvodHlavniho = vlastni;
        // Each ancestor is compared with the process asked about, not with the previous ancestor,
        // so the likeness cannot drift up the tree. For 300, its parent 200 of the same
        // application and a shell 100 above, the result is 200.
        for (int i = 0; i < nejvicPredku; ++i) {
            const std::optional<qint32> rodic = jadro_.rodic(hlavni);
            if (!rodic || *rodic <= 1) {
                break;
            }
            const Puvod p = puvod(*rodic);
            if (!stejnaAplikace(vlastni, p)) {
                break;
            }
            hlavni = *rodic;
            puvodHlavniho = p;
        }
        info.odpovednyPID = hlavni;
        info.odpovednyBundleID = hlavni == pid ? info.aplikaceZCesty : aplikace(puvodHlavniho);
    }
    // Cleared before the insertion below, so the new entry and the reference to it survive.
    if (info_.size() > nejvicInfo) {
        info_.clear();
    }
    return info_[pid] = std::move(info);
}

}  // namespace kvelo
