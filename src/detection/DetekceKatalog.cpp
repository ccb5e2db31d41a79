/*
 * Attributes an audio process to one application of a fixed list. najdi is the core: it compares
 * an identifier, in lower case, with an index built once from the catalogue and alias tables, and
 * returns a copy of the matching row. normalizuj hands it the process's own identifier, then the
 * one from its path, then the responsible process's, and stops at the first hit.
 * surovyIdentifikator gives a printable label without needing a catalogue row, and hlavniPID picks
 * the process id that stands for the application.
 */
#include "detection/DetekceKatalog.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace kvelo::DetekceKatalog {

namespace {

using S = DetekceSkript;

// A null vCem becomes an absent value rather than an empty string; the rows that are not browsers
// use this.
DetekceAplikace radek(const char* id, const char* nazev, const char* popis, const char* vCem,
                      bool prohlizec, bool chromium, S skript) {
    return {QString::fromUtf8(id),
            QString::fromUtf8(nazev),
            QString::fromUtf8(popis),
            vCem ? std::optional<QString>(QString::fromUtf8(vCem)) : std::nullopt,
            prohlizec,
            chromium,
            skript};
}

// The index keeps pointers into this vector, so its rows must not move or change once built.
const std::vector<DetekceAplikace>& tabulka() {
    static const std::vector<DetekceAplikace> t = {
        radek("com.google.Chrome", "Google Chrome", "Hovor v Google Chrome", "v Chrome", true, true,
              S::chromium),
        radek("com.apple.Safari", "Safari", "Hovor v Safari", "v Safari", true, false, S::safari),
        radek("company.thebrowser.Browser", "Arc", "Hovor v Arcu", "v Arcu", true, true,
              S::chromium),
        radek("company.thebrowser.dia", "Dia", "Hovor v prohlížeči Dia", "v Dia", true, true,
              S::zadny),
        radek("com.microsoft.edgemac", "Microsoft Edge", "Hovor v Microsoft Edge", "v Edge", true,
              true, S::chromium),
        radek("com.brave.Browser", "Brave", "Hovor v prohlížeči Brave", "v Brave", true, true,
              S::chromium),
        radek("org.mozilla.firefox", "Firefox", "Hovor ve Firefoxu", "ve Firefoxu", true, false,
              S::zadny),
        radek("com.operasoftware.Opera", "Opera", "Hovor v Opeře", "v Opeře", true, true, S::zadny),
        radek("com.vivaldi.Vivaldi", "Vivaldi", "Hovor v prohlížeči Vivaldi", "ve Vivaldi", true,
              true, S::chromium),
        radek("com.openai.atlas", "ChatGPT Atlas", "Hovor v ChatGPT Atlas", "v Atlasu", true, false,
              S::zadny),
        // Linux's own browser of the family, last of the browsers.
        radek("org.chromium.Chromium", "Chromium", "Hovor v prohlížeči Chromium", "v Chromiu", true,
              true, S::chromium),
        radek("us.zoom.xos", "Zoom", "Hovor v Zoomu", nullptr, false, false, S::zadny),
        radek("com.microsoft.teams2", "Microsoft Teams", "Hovor v Microsoft Teams", nullptr, false,
              false, S::zadny),
        radek("com.apple.FaceTime", "FaceTime", "Hovor přes FaceTime", nullptr, false, false,
              S::zadny),
        radek("com.apple.mobilephone", "Telefon", "Telefonní hovor", nullptr, false, false,
              S::zadny),
        radek("net.whatsapp.WhatsApp", "WhatsApp", "Hovor ve WhatsAppu", nullptr, false, false,
              S::zadny),
        radek("com.tinyspeck.slackmacgap", "Slack", "Hovor ve Slacku", nullptr, false, false,
              S::zadny),
        radek("com.hnc.Discord", "Discord", "Hovor v Discordu", nullptr, false, false, S::zadny),
        radek("Cisco-Systems.Spark", "Webex", "Hovor ve Webexu", nullptr, false, false, S::zadny),
        radek("ru.keepcoder.Telegram", "Telegram", "Hovor v Telegramu", nullptr, false, false,
              S::zadny),
        radek("org.whispersystems.signal-desktop", "Signal", "Hovor v Signalu", nullptr, false,
              false, S::zadny),
        radek("com.facebook.archon", "Messenger", "Hovor v Messengeru", nullptr, false, false,
              S::zadny),
        radek("com.skype.skype", "Skype", "Hovor ve Skypu", nullptr, false, false, S::zadny),
    };
    return t;
}

// Prefixes are compared without regard to case, but bundleID must repeat the catalogue's spelling
// exactly, because it is looked up in a case-sensitive hash.
constexpr Alias tabulkaAliasu[] = {
    {"com.apple.SafariTechnologyPreview", "com.apple.Safari"},
    {"com.apple.avconferenced", "com.apple.FaceTime"},
    {"com.microsoft.teams", "com.microsoft.teams2"},
    {"com.operasoftware.OperaGX", "com.operasoftware.Opera"},
    {"us.zoom", "us.zoom.xos"},
    {"desktop.WhatsApp", "net.whatsapp.WhatsApp"},
    {"org.telegram.desktop", "ru.keepcoder.Telegram"},
    {"com.webex.meetingmanager", "Cisco-Systems.Spark"},
    {"org.mozilla.nightly", "org.mozilla.firefox"},
    {"org.mozilla.firefoxdeveloperedition", "org.mozilla.firefox"},
    {"org.mozilla.plugincontainer", "org.mozilla.firefox"},
    {"com.hnc.DiscordPTB", "com.hnc.Discord"},
    {"com.hnc.DiscordCanary", "com.hnc.Discord"},
};

// These name a web engine that several applications can embed, so alone they do not tell whose
// call it is.
constexpr const char* tabulkaGenerickych[] = {"com.apple.WebKit"};

struct Vyhledavani {
    QHash<QString, const DetekceAplikace*> podleID;
    // (lower-case prefix, catalogue identifier), longest prefix first.
    std::vector<std::pair<QString, QString>> mapa;
};

// The initialiser calls tabulka(), so that static is complete first and is destroyed after this
// one; the pointers never outlive the rows.
const Vyhledavani& vyhledavani() {
    static const Vyhledavani v = [] {
        Vyhledavani n;
        for (const DetekceAplikace& a : tabulka()) {
            n.podleID.insert(a.bundleID, &a);
            n.mapa.emplace_back(a.bundleID.toLower(), a.bundleID);
        }
        for (const Alias& a : tabulkaAliasu) {
            n.mapa.emplace_back(QString::fromUtf8(a.prefix).toLower(),
                                QString::fromUtf8(a.bundleID));
        }
        // Longer prefixes come first so that the most specific entry wins: us.zoom.xos (11
        // characters) is tried before the alias us.zoom (7). Equal lengths keep their insertion
        // order, which puts catalogue rows ahead of aliases.
        std::stable_sort(n.mapa.begin(), n.mapa.end(), [](const auto& a, const auto& b) {
            return a.first.size() > b.first.size();
        });
        return n;
    }();
    return v;
}

// The dot makes a match end at a whole name part: com.google.chrome.helper belongs to
// com.google.chrome, but com.microsoft.teams2 does not fall under com.microsoft.teams. Both texts
// must already be in lower case, and the size check keeps the index inside the text.
bool zacinaSTeckou(const QString& text, const QString& prefix) {
    return text.size() > prefix.size() && text.startsWith(prefix) && text[prefix.size()] == u'.';
}

}  // namespace

std::span<const DetekceAplikace> aplikace() {
    return tabulka();
}

std::span<const Alias> aliasy() {
    return tabulkaAliasu;
}

// An empty identifier finds nothing. The first matching entry decides, so the order of the index
// matters.
std::optional<DetekceAplikace> najdi(const QString& identifikator) {
    const QString male = identifikator.toLower();
    if (male.isEmpty()) {
        return std::nullopt;
    }
    const Vyhledavani& v = vyhledavani();
    for (const auto& [prefix, cil] : v.mapa) {
        if (male == prefix || zacinaSTeckou(male, prefix)) {
            // An alias whose target the catalogue lacks finds nothing rather
            // than an application that is not there.
            const DetekceAplikace* a = v.podleID.value(cil);
            return a ? std::optional(*a) : std::nullopt;
        }
    }
    return std::nullopt;
}

bool jeGenericky(const QString& identifikator) {
    const QString male = identifikator.toLower();
    for (const char* g : tabulkaGenerickych) {
        const QString genericky = QString::fromUtf8(g).toLower();
        if (male == genericky || zacinaSTeckou(male, genericky)) {
            return true;
        }
    }
    return false;
}

// An identifier that the catalogue lacks does not end the search; the path and the responsible
// process are still tried.
std::optional<DetekceAplikace> normalizuj(const DetekceProces& p) {
    const bool genericky = jeGenericky(p.bundleID);
    if (!p.bundleID.isEmpty() && !genericky) {
        if (auto a = najdi(p.bundleID)) {
            return a;
        }
    }
    if (p.aplikaceZCesty) {
        if (auto a = najdi(*p.aplikaceZCesty)) {
            return a;
        }
    }
    if (p.odpovednyBundleID) {
        if (auto a = najdi(*p.odpovednyBundleID)) {
            return a;
        }
    }
    // An engine process with no known owner is taken for Safari. When the owner's process id is
    // known but its application was not found, the result stays empty, so another program that
    // embeds the engine is not reported as Safari.
    if (genericky && !p.odpovednyPID) {
        return najdi(QStringLiteral("com.apple.Safari"));
    }
    return std::nullopt;
}

QString surovyIdentifikator(const DetekceProces& p) {
    const bool genericky = jeGenericky(p.bundleID);
    if (!p.bundleID.isEmpty() && !genericky) {
        return p.bundleID;
    }
    // A process that is its own main process skips this step; an absent process id does not. The
    // generic identifier is kept in brackets, as in org.example.App (com.apple.WebKit.GPU).
    if (p.odpovednyBundleID && !p.odpovednyBundleID->isEmpty() &&
        (!p.odpovednyPID || *p.odpovednyPID != p.pid)) {
        return p.bundleID.isEmpty()
                   ? *p.odpovednyBundleID
                   : *p.odpovednyBundleID + QStringLiteral(" (") + p.bundleID + QStringLiteral(")");
    }
    if (p.aplikaceZCesty && !p.aplikaceZCesty->isEmpty()) {
        return *p.aplikaceZCesty;
    }
    // With no identifier at all, the label is the process name or, failing that, text such as pid
    // 4321, so the result is never empty.
    if (p.bundleID.isEmpty()) {
        return !p.jmeno.isEmpty() ? p.jmeno : QStringLiteral("pid ") + QString::number(p.pid);
    }
    return p.bundleID;
}

// The responsible process is used only when it resolves to the same catalogue row. If pid 4200 has
// the responsible pid 4100 from com.google.Chrome, the answer is 4100 for Chrome and 4200 for
// another application.
qint32 hlavniPID(const DetekceProces& p, const DetekceAplikace& aplikace) {
    if (p.odpovednyPID && *p.odpovednyPID > 0 && p.odpovednyBundleID) {
        const std::optional<DetekceAplikace> a = najdi(*p.odpovednyBundleID);
        if (a && a->bundleID == aplikace.bundleID) {
            return *p.odpovednyPID;
        }
    }
    return p.pid;
}

}  // namespace kvelo::DetekceKatalog
