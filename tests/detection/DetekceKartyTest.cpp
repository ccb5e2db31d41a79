/*
 * Checks how a raw listing of browser tabs becomes the name of a meeting. The steps are tested
 * apart first: splitting the listing into cards, recognising a service by its address and cleaning
 * a tab title. The last test then gives whole listings to schuzka and words the result with popis,
 * so a failure there alone points at the choice between tabs or at the wording. The inputs are
 * plain strings and no state passes from one test to another.
 */
#include "detection/DetekceKarty.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using namespace DetekceKarty;

std::optional<QString> text(const char* t) {
    return t ? std::optional(QString::fromUtf8(t)) : std::nullopt;
}

TEST(DetekceKarty, Rozparsuj) {
    // Seven lines give three cards. A line is dropped when its kind is neither A nor K, when its
    // address is empty or when it has no address field. A missing title becomes an empty one, a
    // further tab inside the title turns into a space and the carriage return is cut off. A sets
    // the card's last field to true, K to false.
    const QString vstup = QStringLiteral(
        "A\thttps://a.example/\tPřední\n"
        "K\t\tBez adresy\n"
        "X\thttps://x.example/\tJiný druh\n"
        "K\thttps://b.example/\n"
        "K\thttps://c.example/\tNázev\ts tabulátorem\r\n"
        "\n"
        "A\n");
    const std::vector<Karta> ocekavano = {
        {"https://a.example/", "Přední", true},
        {"https://b.example/", "", false},
        {"https://c.example/", "Název s tabulátorem", false},
    };
    EXPECT_EQ(rozparsuj(vstup), ocekavano);
    EXPECT_TRUE(rozparsuj(QString()).empty());
}

TEST(DetekceKarty, SluzbaPodleAdresy) {
    // A strong match needs an address that points at a call, a weak one only at the service: a
    // Meet address with a meeting code is strong, /new is weak and the bare host gives nothing.
    // Hosts match by whole labels, so us02web.zoom.us belongs to Zoom but notzoom.us does not.
    // Subdomains are not accepted everywhere, as ptb.discord.com shows.
    const struct {
        const char* url;
        const char* sluzba;
        bool silna;
    } pripady[] = {
        {"https://meet.google.com/abc-defg-hij", "Google Meet", true},
        {"https://meet.google.com/abcd-defg-hij/?authuser=0", "Google Meet", true},
        {"https://meet.google.com/", nullptr, false},
        {"https://meet.google.com/landing?pli=1", nullptr, false},
        {"https://meet.google.com/new", "Google Meet", false},
        {"https://us02web.zoom.us/wc/123/join", "Zoom", true},
        {"https://zoom.us/j/123456", "Zoom", true},
        {"https://app.zoom.us/s/1", "Zoom", true},
        {"https://zoom.us/pricing", nullptr, false},
        {"https://notzoom.us/j/1", nullptr, false},
        {"https://teams.microsoft.com/l/meetup-join/19%3ameeting", "Microsoft Teams", true},
        {"https://teams.live.com/_#/conversations", "Microsoft Teams", false},
        {"https://meet.jit.si/Porada", "Jitsi Meet", true},
        {"https://meet.jit.si/", nullptr, false},
        {"https://firma.whereby.com/pokoj", "Whereby", true},
        {"https://app.slack.com/huddle/T1/C1", "Slack", true},
        {"https://app.slack.com/client/T1", nullptr, false},
        {"https://firma.webex.com/meet/jan", "Webex", true},
        {"https://firma.webex.com/webappng/sites", "Webex", false},
        {"https://discord.com/channels/1/2", "Discord", false},
        {"https://ptb.discord.com/channels/1/2", nullptr, false},
        {"https://web.whatsapp.com/", "WhatsApp", false},
        {"https://facetime.apple.com/join#v=1", "FaceTime", true},
        {"https://www.messenger.com/groupcall/ROOM", "Messenger", true},
        {"https://www.messenger.com/t/1", "Messenger", false},
        {"https://web.telegram.org/k/", "Telegram", false},
        {"https://example.com/meet", nullptr, false},
        {"bez hostitele", nullptr, false},
        {"", nullptr, false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.url);
        const std::optional<Sluzba> s = sluzba(QString::fromUtf8(p.url));
        // A null sluzba in the row means that no service may be found; its silna is then not
        // compared.
        ASSERT_EQ(s.has_value(), p.sluzba != nullptr);
        if (s) {
            EXPECT_EQ(s->nazev, QString::fromUtf8(p.sluzba));
            EXPECT_EQ(s->silna, p.silna);
        }
    }
}

TEST(DetekceKarty, NazevSchuzkyZTitulku) {
    // The cut falls on the gap. The first 59 characters are 58 times x and a space; the space is
    // trimmed before the ellipsis, so the result is 59 characters long and not 60.
    const QString dlouhy = QString(58, u'x') + QStringLiteral("  yyyyyyyy");
    // A title is split at its separators, parts that name only the service, a meeting code or a
    // generic page are left out, and the rest is joined with a dash. Nothing usable gives
    // std::nullopt, as does a single character or a title without letters. The limit is 60
    // characters: 60 stay whole, 61 become 59 and an ellipsis. U+202E, which would reverse the
    // text shown after it, becomes a space.
    const struct {
        QString titulek;
        std::optional<QString> nazev;
    } pripady[] = {
        {"Join meeting - Zoom", std::nullopt},
        {"Calendar - Week of November 16, 2026", std::nullopt},
        {"Chat", std::nullopt},
        {"Messenger", std::nullopt},
        {"Facebook", std::nullopt},
        {"Cisco Webex Meetings", std::nullopt},
        {"Microsoft Teams", std::nullopt},
        {"Meet: abc-defg-hij", std::nullopt},
        {"Meet – abc-defg-hij", std::nullopt},
        {"Meet - abc-defg-hij", std::nullopt},
        {"Porada: rozpočet – Meet", "Porada: rozpočet"},
        {"Týdenní porada", "Týdenní porada"},
        {"(2) Meet – Konzultace: pronájem vozu", "Konzultace: pronájem vozu"},
        {QStringLiteral("Meet – Porada") + QChar(0x202E) + QStringLiteral("gnp.exe\tvelká"),
         "Porada gnp.exe velká"},
        {"Plán | Microsoft Teams", "Plán"},
        {"🔴 Porada • ", "Porada"},
        {"Porada · Projekt :: Zoom", "Porada – Projekt"},
        {"A", std::nullopt},
        {"12:30 – 2026", std::nullopt},
        {"", std::nullopt},
        {QString(60, u'n'), QString(60, u'n')},
        {QString(61, u'n'), QString(59, u'n') + QStringLiteral("…")},
        {dlouhy, QString(58, u'x') + QStringLiteral("…")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.titulek.toStdString());
        EXPECT_EQ(nazevSchuzky(p.titulek), p.nazev);
    }
}

TEST(DetekceKarty, VyberSchuzkyAPopis) {
    const DetekceAplikace chrome = *DetekceKatalog::najdi(QStringLiteral("com.google.Chrome"));
    const DetekceAplikace safari = *DetekceKatalog::najdi(QStringLiteral("com.apple.Safari"));
    const DetekceAplikace zoom = *DetekceKatalog::najdi(QStringLiteral("us.zoom.xos"));
    // The choice depends on place and strength. A weak service counts in the front tab, as Teams
    // does, but not in the background, so WhatsApp is passed over for the strong Meet listed after
    // it. If only weak ones are in the background, there is no meeting.
    const struct {
        const char* popis;
        const char* odpoved;
        // A reference to one of the three copies above, which therefore have to outlive the table.
        const DetekceAplikace& aplikace;
        std::optional<DetekceSchuzka> schuzka;
        const char* text;
    } pripady[] = {
        {"přední Meet bez názvu", "A\thttps://meet.google.com/abc-defg-hij\tMeet - abc-defg-hij\n",
         chrome, DetekceSchuzka{"Google Meet", std::nullopt}, "Google Meet v Chrome"},
        {"Meet na pozadí vyhraje",
         "A\thttps://mail.example.com/\tPošta\n"
         "K\thttps://web.whatsapp.com/\tWhatsApp\n"
         "K\thttps://meet.google.com/abc-defg-hij\t(2) Meet – Konzultace: pronájem vozu\n",
         safari, DetekceSchuzka{"Google Meet", text("Konzultace: pronájem vozu")},
         "Google Meet v Safari: Konzultace: pronájem vozu"},
        {"slabé služby na pozadí se nepočítají",
         "A\thttps://mail.example.com/\tPošta\n"
         "K\thttps://web.whatsapp.com/\tWhatsApp\n"
         "K\thttps://meet.google.com/\tMeet\n",
         chrome, std::nullopt, nullptr},
        {"přední Teams slabě", "A\thttps://teams.microsoft.com/v2/\tPlánování | Microsoft Teams\n",
         chrome, DetekceSchuzka{"Microsoft Teams", text("Plánování")},
         "Microsoft Teams v Chrome: Plánování"},
        {"Zoom ve webovém klientu", "A\thttps://app.zoom.us/wc/123/join\tZoom\n", chrome,
         DetekceSchuzka{"Zoom", std::nullopt}, "Zoom v Chrome"},
        {"prázdná odpověď", "", chrome, std::nullopt, nullptr},
        {"aplikace bez vCem", "A\thttps://meet.jit.si/Porada\tPorada\n", zoom,
         DetekceSchuzka{"Jitsi Meet", text("Porada")}, "Jitsi Meet v Zoom: Porada"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        const std::optional<DetekceSchuzka> s = schuzka(QString::fromUtf8(p.odpoved));
        EXPECT_EQ(s, p.schuzka);
        if (s && p.text) {
            EXPECT_EQ(popis(*s, p.aplikace), QString::fromUtf8(p.text));
        }
    }
}

}  // namespace
}  // namespace kvelo
