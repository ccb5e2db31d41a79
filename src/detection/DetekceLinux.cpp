/*
 * Translates between the names applications have on a Linux desktop and the catalogue's
 * identifiers. A constant table describes the applications, and on first use it is turned into an
 * index of program names, desktop ids, install folders and catalogue identifiers. zCesty and
 * identifikator lead from a path or a desktop id to the catalogue identifier, which is the key the
 * remaining functions take. Only nainstalovano looks at the file system; the others answer from
 * the tables.
 */
#include "detection/DetekceLinux.h"

#include <QFileInfo>
#include <QHash>

#include <initializer_list>
#include <vector>

namespace kvelo::DetekceLinux {

namespace {

// A program name or desktop id must not stand in two rows, because the later row would replace the
// earlier one in the index.
struct Identita {
    const char* bundleID;
    // File names of the executables (launchers and the programs they start).
    std::vector<const char*> programy;
    // Install folders: an executable inside one belongs to the application.
    std::vector<const char*> slozky;
    // Desktop-file ids and Flatpak ids.
    std::vector<const char*> id;
    // Rows with zadne leave profily empty; the other two values come with the folders to read
    // from.
    Karty karty;
    // Profile folders relative to the home folder.
    std::vector<const char*> profily;
};

// The detector's threads have ended before the process exits (the
// application ends them first at its quit), so the tables go with the other
// statics.
const std::vector<Identita>& identity() {
    // Lookups in these names respect case, which is why both Zoom and zoom are listed. The first
    // field must be spelt exactly as in the catalogue, or the two tables no longer meet.
    static const std::vector<Identita> t{
        {"com.google.Chrome",
         {"google-chrome", "google-chrome-stable", "google-chrome-beta", "google-chrome-unstable"},
         {"/opt/google/chrome"},
         {"google-chrome", "com.google.Chrome"},
         Karty::chromium,
         {".config/google-chrome", ".config/google-chrome-beta", ".config/google-chrome-unstable",
          ".var/app/com.google.Chrome/config/google-chrome"}},
        {"com.microsoft.edgemac",
         {"microsoft-edge", "microsoft-edge-stable", "microsoft-edge-beta", "microsoft-edge-dev",
          "msedge"},
         {"/opt/microsoft/msedge"},
         {"microsoft-edge", "com.microsoft.Edge"},
         Karty::chromium,
         {".config/microsoft-edge", ".config/microsoft-edge-beta", ".config/microsoft-edge-dev",
          ".var/app/com.microsoft.Edge/config/microsoft-edge"}},
        {"com.brave.Browser",
         {"brave", "brave-browser", "brave-browser-stable"},
         {"/opt/brave.com/brave"},
         {"brave-browser", "com.brave.Browser"},
         Karty::chromium,
         {".config/BraveSoftware/Brave-Browser",
          ".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser"}},
        {"com.vivaldi.Vivaldi",
         {"vivaldi", "vivaldi-bin", "vivaldi-stable"},
         {"/opt/vivaldi"},
         {"vivaldi-stable", "com.vivaldi.Vivaldi"},
         Karty::chromium,
         {".config/vivaldi", ".var/app/com.vivaldi.Vivaldi/config/vivaldi"}},
        // The browser most distributions ship: a package (Debian's and
        // Arch's folder, Fedora's and older Ubuntu's), a Flatpak or a Snap.
        {"org.chromium.Chromium",
         {"chromium", "chromium-browser"},
         {"/usr/lib/chromium", "/usr/lib/chromium-browser", "/usr/lib64/chromium-browser",
          "/snap/chromium"},
         {"chromium", "chromium-browser", "chromium_chromium", "org.chromium.Chromium"},
         Karty::chromium,
         {".config/chromium", ".var/app/org.chromium.Chromium/config/chromium",
          "snap/chromium/common/chromium"}},
        {"com.operasoftware.Opera",
         {"opera"},
         {"/usr/lib/x86_64-linux-gnu/opera", "/usr/lib/opera"},
         {"opera", "com.opera.Opera"},
         Karty::zadne,
         {}},
        {"org.mozilla.firefox",
         {"firefox", "firefox-esr", "firefox-bin"},
         {"/usr/lib/firefox", "/usr/lib/firefox-esr", "/opt/firefox", "/snap/firefox"},
         {"firefox", "firefox-esr", "firefox_firefox", "org.mozilla.firefox"},
         Karty::firefox,
         {".mozilla/firefox", ".var/app/org.mozilla.firefox/.mozilla/firefox",
          "snap/firefox/common/.mozilla/firefox"}},
        {"us.zoom.xos",
         {"zoom", "ZoomLauncher", "ZoomWebviewHost", "zoom.real"},
         {"/opt/zoom", "/usr/lib/zoom"},
         {"Zoom", "zoom", "us.zoom.Zoom"},
         Karty::zadne,
         {}},
        {"com.microsoft.teams2",
         {"teams-for-linux", "teams"},
         {"/opt/teams-for-linux", "/usr/share/teams"},
         {"teams-for-linux", "com.github.IsmaelMartinez.teams_for_linux"},
         Karty::zadne,
         {}},
        {"net.whatsapp.WhatsApp",
         {"whatsapp-for-linux", "whatsapp-desktop-linux", "zapzap"},
         {},
         {"com.github.eneshecan.WhatsAppForLinux", "com.rtosta.zapzap"},
         Karty::zadne,
         {}},
        {"com.tinyspeck.slackmacgap",
         {"slack"},
         {"/usr/lib/slack"},
         {"slack", "com.slack.Slack"},
         Karty::zadne,
         {}},
        {"com.hnc.Discord",
         {"Discord", "discord", "DiscordPTB", "DiscordCanary"},
         {"/usr/share/discord", "/opt/discord", "/usr/lib/discord"},
         {"discord", "com.discordapp.Discord"},
         Karty::zadne,
         {}},
        {"Cisco-Systems.Spark",
         {"webex", "CiscoCollabHost"},
         {"/opt/Webex"},
         {"webex", "com.cisco.Webex"},
         Karty::zadne,
         {}},
        {"ru.keepcoder.Telegram",
         {"telegram-desktop", "Telegram"},
         {"/opt/telegram"},
         {"telegramdesktop", "org.telegram.desktop"},
         Karty::zadne,
         {}},
        {"org.whispersystems.signal-desktop",
         {"signal-desktop"},
         {"/opt/Signal"},
         {"signal-desktop", "org.signal.Signal"},
         Karty::zadne,
         {}},
        {"com.skype.skype",
         {"skypeforlinux"},
         {"/usr/share/skypeforlinux", "/opt/skypeforlinux"},
         {"skypeforlinux", "com.skype.Client"},
         Karty::zadne,
         {}},
    };
    return t;
}

struct Rejstrik {
    QHash<QString, QString> podleProgramu;
    QHash<QString, QString> podleId;
    // Install folder with a closing slash, and the catalogue identifier, in table order.
    std::vector<std::pair<QString, QString>> slozky;
    // Points into the vector of identity(), which must therefore stay unchanged.
    QHash<QString, const Identita*> podleBundleID;
};

const Rejstrik& rejstrik() {
    static const Rejstrik r = [] {
        Rejstrik n;
        for (const Identita& i : identity()) {
            const QString id = QString::fromUtf8(i.bundleID);
            n.podleBundleID.insert(id, &i);
            for (const char* p : i.programy) {
                n.podleProgramu.insert(QString::fromUtf8(p), id);
            }
            for (const char* s : i.slozky) {
                // The added slash makes the prefix test end at a whole folder name: a program in
                // /usr/lib/firefox-esr does not match /usr/lib/firefox.
                n.slozky.emplace_back(QString::fromUtf8(s) + u'/', id);
            }
            for (const char* d : i.id) {
                n.podleId.insert(QString::fromUtf8(d), id);
            }
        }
        return n;
    }();
    return r;
}

}  // namespace

// Folders are tried before file names, so programs with unlisted names are recognised too:
// /opt/google/chrome/chrome gives com.google.Chrome although chrome is not among its programs. The
// path is compared as given, without resolving symbolic links.
std::optional<QString> zCesty(const QString& cesta) {
    const Rejstrik& r = rejstrik();
    for (const auto& [slozka, id] : r.slozky) {
        if (cesta.startsWith(slozka)) {
            return id;
        }
    }
    // Without a slash lastIndexOf gives -1, so the whole text is taken as the file name. An empty
    // path gives an empty name, which is not in the table.
    const QString soubor = cesta.mid(cesta.lastIndexOf(u'/') + 1);
    const auto i = r.podleProgramu.constFind(soubor);
    if (i != r.podleProgramu.cend()) {
        return *i;
    }
    return std::nullopt;
}

QString identifikator(const QString& linuxId) {
    // The second argument is the default for ids the index lacks. For example, firefox_firefox
    // becomes org.mozilla.firefox.
    return rejstrik().podleId.value(linuxId, linuxId);
}

// A name that is both an id and a program appears twice: com.tinyspeck.slackmacgap gives slack,
// com.slack.Slack, slack.
QStringList jmenaNaPlose(const QString& bundleID) {
    QStringList jmena;
    if (const Identita* i = rejstrik().podleBundleID.value(bundleID)) {
        // The order of this pair puts the ids ahead of the programs; pointers avoid copying the
        // vectors.
        for (const auto* seznam : {&i->id, &i->programy}) {
            for (const char* j : *seznam) {
                jmena.append(QString::fromUtf8(j));
            }
        }
    }
    return jmena;
}

// The disk is asked on each call and nothing is remembered, so the answer follows applications
// being installed or removed.
bool nainstalovano(const QString& bundleID) {
    const Identita* i = rejstrik().podleBundleID.value(bundleID);
    if (!i) {
        return false;
    }
    for (const char* s : i->slozky) {
        if (QFileInfo(QString::fromUtf8(s)).isDir()) {
            return true;
        }
    }
    // This also covers rows without an install folder, such as net.whatsapp.WhatsApp. A file that
    // exists but may not be executed does not count.
    for (const char* p : i->programy) {
        for (const char* slozka : {"/usr/bin/", "/usr/local/bin/", "/snap/bin/"}) {
            if (QFileInfo(QString::fromUtf8(slozka) + QString::fromUtf8(p)).isExecutable()) {
                return true;
            }
        }
    }
    return false;
}

// zadne stands both for an application whose tabs are not read and for an identifier this table
// lacks.
Karty karty(const QString& bundleID) {
    const Identita* i = rejstrik().podleBundleID.value(bundleID);
    return i ? i->karty : Karty::zadne;
}

// The paths are only put together, not checked, so a returned folder may not exist. With the home
// /home/u, org.chromium.Chromium starts with /home/u/.config/chromium. The slash is added here, so
// domov comes without a closing one. The list is empty for an unknown identifier or a row without
// profiles.
QStringList slozkyProfilu(const QString& bundleID, const QString& domov) {
    QStringList vysledek;
    if (const Identita* i = rejstrik().podleBundleID.value(bundleID)) {
        for (const char* p : i->profily) {
            vysledek.append(domov + u'/' + QString::fromUtf8(p));
        }
    }
    return vysledek;
}

}  // namespace kvelo::DetekceLinux
