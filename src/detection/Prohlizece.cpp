/*
 * Answers questions about catalogue browsers by looking up their identifier in DetekceLinux and
 * then checking the file system, the process table or the browser's own tab source. One shared
 * object serves the whole program and keeps no state between calls, so each answer is worked out
 * anew.
 */
#include "detection/Prohlizece.h"

#include "core/Cesty.h"
#include "detection/DetekceLinux.h"
#include "platform/karty/KartyChromia.h"
#include "platform/karty/KartyFirefoxu.h"
#include "platform/procesy/ProcesyJadra.h"

#include <QFileInfo>

namespace kvelo {

namespace {

// The DevTools endpoint answers at once when it answers at all; what is left
// of the caller's 2 s is headroom.
constexpr int limitDevToolsMs = 1500;

class ProhlizeceLinux final : public Prohlizece {
public:
    bool maKarty(const DetekceAplikace& a) const override {
        return DetekceLinux::karty(a.bundleID) != DetekceLinux::Karty::zadne;
    }

    bool nainstalovan(const QString& bundleID) const override {
        // One existing profile folder is enough; the search for the program itself follows only
        // when there is none.
        for (const QString& slozka : DetekceLinux::slozkyProfilu(bundleID, Cesty::home())) {
            if (QFileInfo(slozka).isDir()) {
                return true;
            }
        }
        return DetekceLinux::nainstalovano(bundleID);
    }

    bool bezi(const QString& bundleID) const override {
        return aplikaceBezi(bundleID, procesyJadra());
    }

    // The kind of browser picks the reader, and both readers get the same profile folders. A
    // browser without readable tabs gives nothing.
    std::optional<QString> karty(const DetekceAplikace& a) override {
        const QStringList slozky = DetekceLinux::slozkyProfilu(a.bundleID, Cesty::home());
        switch (DetekceLinux::karty(a.bundleID)) {
            case DetekceLinux::Karty::firefox:
                return kartyFirefoxu(slozky);
            case DetekceLinux::Karty::chromium:
                return kartyChromia(slozky, limitDevToolsMs);
            case DetekceLinux::Karty::zadne:
                break;
        }
        return std::nullopt;
    }
};

}  // namespace

Prohlizece& prohlizece() {
    static ProhlizeceLinux p;
    return p;
}

bool aplikaceBezi(const QString& bundleID, const ProcesyJadra& jadro) {
    for (qint32 pid : jadro.vsechny()) {
        if (const std::optional<QString> cesta = jadro.cesta(pid)) {
            if (DetekceLinux::zCesty(*cesta) == bundleID) {
                return true;
            }
        }
        // Also tried when the executable's path cannot be read or leads to another identifier.
        const QString flatpak = jadro.flatpak(pid);
        if (!flatpak.isEmpty() && DetekceLinux::identifikator(flatpak) == bundleID) {
            return true;
        }
    }
    return false;
}

}  // namespace kvelo
