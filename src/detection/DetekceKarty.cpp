/*
 * Finds a meeting among browser tabs given as text. The text is split into tabs, each address is
 * matched to a known service and rated strong or weak, and the title is stripped down to the
 * meeting's own name. The active tab wins with either rating; background tabs need a strong one.
 * The functions keep no state besides constant tables and compiled expressions, built on first
 * use.
 */
#include "detection/DetekceKarty.h"

#include "core/Unicode.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QUrl>

namespace kvelo::DetekceKarty {

namespace {

// Texts of titles that name a service, a browser, an overview page or an
// action rather than a meeting.
const QSet<QString>& obecne() {
    // Compared with whole title pieces after lower-casing, so an entry must be written in lower
    // case to match.
    static const QSet<QString> s = {
        QStringLiteral("meet"),
        QStringLiteral("google meet"),
        QStringLiteral("zoom"),
        QStringLiteral("zoom meeting"),
        QStringLiteral("zoom workplace"),
        QStringLiteral("schůzka zoom"),
        QStringLiteral("microsoft teams"),
        QStringLiteral("teams"),
        QStringLiteral("jitsi meet"),
        QStringLiteral("whereby"),
        QStringLiteral("slack"),
        QStringLiteral("huddle"),
        QStringLiteral("webex"),
        QStringLiteral("cisco webex"),
        QStringLiteral("discord"),
        QStringLiteral("whatsapp"),
        QStringLiteral("facetime"),
        QStringLiteral("messenger"),
        QStringLiteral("telegram"),
        QStringLiteral("chat"),
        QStringLiteral("calendar"),
        QStringLiteral("kalendář"),
        QStringLiteral("activity"),
        QStringLiteral("aktivita"),
        QStringLiteral("calls"),
        QStringLiteral("hovory"),
        QStringLiteral("meeting"),
        QStringLiteral("schůzka"),
        QStringLiteral("google chrome"),
        QStringLiteral("safari"),
        QStringLiteral("untitled"),
        QStringLiteral("bez názvu"),
        QStringLiteral("new tab"),
        QStringLiteral("nová karta"),
        QStringLiteral("telegram web"),
        QStringLiteral("whatsapp web"),
        QStringLiteral("facebook"),
        QStringLiteral("messenger call"),
        QStringLiteral("cisco webex meetings"),
        QStringLiteral("webex meetings"),
        QStringLiteral("webex meeting"),
        QStringLiteral("join meeting"),
        QStringLiteral("join a meeting"),
        QStringLiteral("join the meeting"),
        QStringLiteral("join conversation"),
        QStringLiteral("launch meeting"),
        QStringLiteral("připojit se ke schůzce"),
        QStringLiteral("připojení ke schůzce"),
        QStringLiteral("meeting is in progress"),
        QStringLiteral("post attendee"),
        QStringLiteral("zoom web client"),
        QStringLiteral("google calendar"),
        QStringLiteral("kalendář google"),
        QStringLiteral("microsoft teams (work or school)"),
        QStringLiteral("video call"),
        QStringLiteral("videohovor"),
        QStringLiteral("home"),
        QStringLiteral("domů"),
    };
    return s;
}

// Titles of calendar overviews: such a tab is not a meeting.
const QSet<QString>& prehledy() {
    // These also stand among the generic texts, but there a match drops one piece of the title,
    // while here it rejects the whole title.
    static const QSet<QString> s = {QStringLiteral("calendar"), QStringLiteral("kalendář"),
                                    QStringLiteral("google calendar"),
                                    QStringLiteral("kalendář google")};
    return s;
}

const QStringList& oddelovace() {
    // The spaces belong to the separators: "Follow-up" stays in one piece, "Porada - Zoom" is cut.
    static const QStringList s = {QStringLiteral(" - "), QStringLiteral(" – "),
                                  QStringLiteral(" — "), QStringLiteral(" | "),
                                  QStringLiteral(" · "), QStringLiteral(" :: ")};
    return s;
}

// A Google Meet meeting code standing alone.
const QRegularExpression& reKodMeet() {
    // The guards on both sides refuse a code inside a longer word: "abc-defg-hij" matches,
    // "abc-defg-hijk" does not.
    static const QRegularExpression re(
        QStringLiteral("(?<![A-Za-z0-9-])[a-z]{3,4}-[a-z]{4}-[a-z]{3}(?![A-Za-z0-9-])"));
    return re;
}

bool domenaNeboPoddomena(const QString& host, const QString& domena) {
    // The added dot keeps the match on a label boundary: "us02web.zoom.us" belongs to "zoom.us",
    // "notzoom.us" does not.
    return host == domena || host.endsWith(u'.' + domena);
}

// The text without the given characters (and white space) at either end.
QString orizni(const QString& text, std::initializer_list<char32_t> znaky) {
    // Works on whole code points, since the red circle lies outside the BMP and takes two QChars.
    const std::vector<char32_t> s = Unicode::skalary(text);
    auto zbytecny = [&](char32_t c) {
        if (QChar::isSpace(c)) {
            return true;
        }
        for (char32_t z : znaky) {
            if (c == z) {
                return true;
            }
        }
        return false;
    };
    // The two ends close in on each other; a text made up of removable characters leaves them
    // equal and gives an empty result.
    size_t od = 0;
    size_t do_ = s.size();
    while (od < do_ && zbytecny(s[od])) {
        ++od;
    }
    while (do_ > od && zbytecny(s[do_ - 1])) {
        --do_;
    }
    return Unicode::zeSkalaru(std::vector<char32_t>(s.begin() + od, s.begin() + do_));
}

bool maPismeno(const QString& text) {
    for (char32_t c : Unicode::skalary(text)) {
        if (QChar::isLetter(c)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<Karta> rozparsuj(const QString& text) {
    // Covers the Unicode line breaks as well. A CR LF pair yields an empty row between the two,
    // which the field check below skips.
    static const QRegularExpression novyRadek(
        QStringLiteral("[\\n\\r\\x{0B}\\x{0C}\\x{85}\\x{2028}\\x{2029}]"));
    std::vector<Karta> karty;
    for (const QString& radek : text.split(novyRadek)) {
        const QStringList pole = radek.split(u'\t');
        // A row is "A" (active) or "K", a tab, the address, and optionally a tab and the title.
        // Rows of another shape are skipped without spoiling the rest.
        if (pole.size() < 2 || (pole[0] != QLatin1String("A") && pole[0] != QLatin1String("K")) ||
            pole[1].isEmpty()) {
            continue;
        }
        // Tabs inside the title become spaces: the fields A, address, "Porada", "Q3" give an
        // active tab titled "Porada Q3".
        karty.push_back({pole[1], pole.mid(2).join(u' '), pole[0] == QLatin1String("A")});
    }
    return karty;
}

// `silna` is true when the address itself points to a meeting, and false when it shows just the
// service. The distinction matters in schuzka(), which ignores weak matches in background tabs.
std::optional<Sluzba> sluzba(const QString& adresa) {
    const QUrl url(adresa);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    const QString host = url.host().toLower();
    const QString cesta = url.path().toLower();
    // The whole address, for markers that may stand in the query or the fragment rather than in
    // the path.
    const QString cela = adresa.toLower();
    auto silna = [](const char* nazev, bool s) { return Sluzba{QString::fromUtf8(nazev), s}; };

    if (host == QLatin1String("meet.google.com")) {
        static const QRegularExpression kod(QStringLiteral("^/[a-z]{3,4}-[a-z]{4}-[a-z]{3}(/|$)"));
        // "/abc-defg-hij" is a meeting. The home and landing pages are no match at all, and other
        // paths are a weak one.
        if (kod.match(cesta).hasMatch()) {
            return silna("Google Meet", true);
        }
        if (cesta.isEmpty() || cesta == QLatin1String("/") ||
            cesta.startsWith(QLatin1String("/landing"))) {
            return std::nullopt;
        }
        return silna("Google Meet", false);
    }
    if (domenaNeboPoddomena(host, QStringLiteral("zoom.us")) ||
        domenaNeboPoddomena(host, QStringLiteral("zoom.com"))) {
        // Other pages of these domains, such as the home page, are not even a weak match.
        if (cesta.contains(QLatin1String("/wc/")) || cesta.startsWith(QLatin1String("/j/")) ||
            cesta.startsWith(QLatin1String("/s/"))) {
            return silna("Zoom", true);
        }
        return std::nullopt;
    }
    if (host == QLatin1String("teams.microsoft.com") || host == QLatin1String("teams.live.com") ||
        host == QLatin1String("teams.cloud.microsoft")) {
        return silna("Microsoft Teams", cela.contains(QLatin1String("meetup-join")) ||
                                            cela.contains(QLatin1String("meetingjoin")));
    }
    if (host == QLatin1String("meet.jit.si")) {
        // A bare "/" has length 1, so the service's home page is excluded and a room name is
        // required.
        return cesta.size() > 1 ? std::optional(silna("Jitsi Meet", true)) : std::nullopt;
    }
    if (domenaNeboPoddomena(host, QStringLiteral("whereby.com"))) {
        return cesta.size() > 1 ? std::optional(silna("Whereby", true)) : std::nullopt;
    }
    if (host == QLatin1String("app.slack.com")) {
        return cela.contains(QLatin1String("huddle")) ? std::optional(silna("Slack", true))
                                                      : std::nullopt;
    }
    if (domenaNeboPoddomena(host, QStringLiteral("webex.com"))) {
        return silna("Webex", cesta.contains(QLatin1String("/meet")) ||
                                  cesta.contains(QLatin1String("/join")) ||
                                  cesta.contains(QLatin1String("/wbxmjs")));
    }
    if (host == QLatin1String("discord.com")) {
        // A channel's address looks the same whether one talks or reads there, so the match stays
        // weak.
        return cesta.startsWith(QLatin1String("/channels/"))
                   ? std::optional(silna("Discord", false))
                   : std::nullopt;
    }
    if (host == QLatin1String("web.whatsapp.com")) {
        return silna("WhatsApp", false);
    }
    if (host == QLatin1String("facetime.apple.com")) {
        return silna("FaceTime", true);
    }
    if (domenaNeboPoddomena(host, QStringLiteral("messenger.com"))) {
        return silna("Messenger", cesta.contains(QLatin1String("call")));
    }
    if (host == QLatin1String("web.telegram.org")) {
        return silna("Telegram", false);
    }
    return std::nullopt;
}

std::optional<QString> nazevSchuzky(const QString& titulek) {
    // A leading counter of unread items, as in "(3) Porada"; other brackets in the title stay.
    static const QRegularExpression pocet(QStringLiteral("^\\(\\d+\\)\\s*"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    // Trimmed before the counter is removed, because its pattern is anchored to the very start.
    QString text = Unicode::bezRidicichZnaku(titulek).trimmed();
    text.remove(pocet);

    QStringList kusy{text};
    // Each separator cuts the pieces left by the previous ones, so "Porada - Q3 | Zoom" ends as
    // "Porada", "Q3" and "Zoom".
    for (const QString& oddelovac : oddelovace()) {
        QStringList dalsi;
        for (const QString& kus : kusy) {
            dalsi += kus.split(oddelovac);
        }
        kusy = dalsi;
    }

    QStringList nazev;
    QStringList ciste;
    for (QString kus : kusy) {
        const qsizetype pred = kus.size();
        kus.remove(reKodMeet());
        // A removed code can leave its colon behind: "Meet: abc-defg-hij" becomes "Meet: " and
        // then "Meet", which is recognised as generic. In a piece without a code, a colon at the
        // end is part of the name and stays.
        ciste.append(kus.size() == pred ? orizni(kus, {U'•', U'●', U'\U0001F534'})
                                        : orizni(kus, {U'•', U'●', U'\U0001F534', U':'}));
    }
    // A separate pass over all the pieces, since one overview name cancels the title wherever it
    // stands: "Porada - Google Calendar" gives no name.
    for (const QString& kus : ciste) {
        if (prehledy().contains(kus.toLower())) {
            return std::nullopt;
        }
    }
    for (const QString& kus : ciste) {
        // Generic pieces fall out and the rest keeps its order: "Porada - Q3 | Zoom" gives "Porada
        // – Q3".
        if (!kus.isEmpty() && !obecne().contains(kus.toLower())) {
            nazev.append(kus);
        }
    }
    QString vysledek = nazev.join(QStringLiteral(" – "));
    const qsizetype znaku = Unicode::pocetZnaku(vysledek);
    // A single character, or digits and signs without a letter such as "2024", is not taken for a
    // name.
    if (znaku <= 1 || !maPismeno(vysledek)) {
        return std::nullopt;
    }
    // 59 characters and the ellipsis make 60 at most; a space left at the cut is trimmed, so the
    // ellipsis follows a word directly.
    if (znaku > 60) {
        vysledek = Unicode::orizniMezery(Unicode::prvniZnaky(vysledek, 59)) + QStringLiteral("…");
    }
    return vysledek;
}

std::optional<DetekceSchuzka> schuzka(const QString& text) {
    const std::vector<Karta> karty = rozparsuj(text);
    for (const Karta& k : karty) {
        if (!k.aktivni) {
            continue;
        }
        if (const auto s = sluzba(k.url)) {
            return DetekceSchuzka{s->nazev, nazevSchuzky(k.titulek)};
        }
        // Only the first tab marked active is judged. If it belongs to no known service, the
        // search moves on to the background tabs.
        break;
    }
    for (const Karta& k : karty) {
        if (k.aktivni) {
            continue;
        }
        // A service merely left open in the background is no evidence of a meeting, so the address
        // must be a strong match. The first such tab in the given order wins.
        if (const auto s = sluzba(k.url); s && s->silna) {
            return DetekceSchuzka{s->nazev, nazevSchuzky(k.titulek)};
        }
    }
    return std::nullopt;
}

QString popis(const DetekceSchuzka& schuzka, const DetekceAplikace& aplikace) {
    // The application's own phrase for "in it" is used when the catalogue has one; otherwise "v "
    // is put before its name. A meeting without a name ends there, with no colon.
    QString text =
        schuzka.sluzba + u' ' + aplikace.vCem.value_or(QStringLiteral("v ") + aplikace.nazev);
    if (schuzka.nazev) {
        text += QStringLiteral(": ") + *schuzka.nazev;
    }
    return text;
}

}  // namespace kvelo::DetekceKarty
