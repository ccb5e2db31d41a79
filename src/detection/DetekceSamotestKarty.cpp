/*
 * Checks the text side of detection: the meeting description made from a list of tabs, the name
 * taken from a title, the tab source chosen for a browser, and the consistency of the catalogue.
 * Tables of input and expected text run through DetekceKarty, while the DevTools list and the
 * Firefox session file are built in memory, so no browser has to run. The name function and the
 * alias list come from zdroje and can be replaced; the other checks call the program's code
 * directly.
 */
#include "detection/DetekceLinux.h"
#include "detection/DetekceSamotest.h"
#include "detection/DetektorHovoru.h"
#include "platform/karty/KartyChromia.h"
#include "platform/karty/KartyFirefoxu.h"

#include <QSet>

namespace kvelo {

namespace {

DetekceAplikace zKatalogu(const char* id) {
    // The catalogue is part of the program and holds these browsers; one
    // gone missing throws, and the runner reports the suite as failed.
    return DetekceKatalog::najdi(QString::fromUtf8(id)).value();
}

// The call description for a tab text, as the detector words it.
std::optional<QString> popis(const QString& vystup, const DetekceAplikace& aplikace) {
    // Works in two steps: schuzka picks the meeting out of the tab text, and popis words it for
    // the given browser. Without a meeting there is nothing to word, so the result stays empty.
    const std::optional<DetekceSchuzka> schuzka = DetekceKarty::schuzka(vystup);
    if (!schuzka) {
        return std::nullopt;
    }
    return DetekceKarty::popis(*schuzka, aplikace);
}

// Builds one line of tab text: a mark, the address and the title, parted by tabs and closed by a
// newline. The mark A stands for the front tab and K for another one.
QString radek(char druh, const char* adresa, const QString& titulek) {
    return QChar::fromLatin1(druh) + u'\t' + QString::fromUtf8(adresa) + u'\t' + titulek + u'\n';
}

void vystupyKaret(Kontroly& k) {
    const DetekceAplikace chrome = zKatalogu("com.google.Chrome");
    const DetekceAplikace safari = zKatalogu("com.apple.Safari");
    const DetekceAplikace arc = zKatalogu("company.thebrowser.Browser");
    const QString jmeno = QStringLiteral("Alenou");
    struct Pripad {
        const char* stitek;
        QString vystup;
        // Refers to one of the locals above, which must therefore outlive the table.
        const DetekceAplikace& aplikace;
        std::optional<QString> ocekavano;
    };
    // Case 2 has a title that merely repeats the meeting code, so no name follows the browser. In
    // case 3 a meeting in a background tab is found behind a mail tab, the counter (2) is dropped
    // and the colon inside the name is kept. Case 4 has a Meet address without a code, which is no
    // meeting. Case 5 loses the service name at the end of the title.
    const Pripad pripady[] = {
        {"karty 1: ",
         radek('A', "https://meet.google.com/abc-defg-hij?authuser=0",
               QStringLiteral("Meet – Týdenní porada")) +
             radek('K', "https://mail.google.com/", QStringLiteral("Gmail")),
         chrome, QStringLiteral("Google Meet v Chrome: Týdenní porada")},
        {"karty 2: ",
         radek('A', "https://meet.google.com/abc-defg-hij", QStringLiteral("Meet - abc-defg-hij")),
         chrome, QStringLiteral("Google Meet v Chrome")},
        {"karty 3: ",
         radek('A', "https://mail.google.com/mail/u/0/", QStringLiteral("Doručená pošta")) +
             radek('K', "https://web.whatsapp.com/", QStringLiteral("WhatsApp")) +
             radek('K', "https://meet.google.com/xyz-abcd-efg",
                   QStringLiteral("(2) Meet – Konzultace: pronájem vozu")),
         safari, QStringLiteral("Google Meet v Safari: Konzultace: pronájem vozu")},
        {"karty 4 (žádná schůzka): ",
         radek('A', "https://mail.google.com/", QStringLiteral("Gmail")) +
             radek('K', "https://web.whatsapp.com/", QStringLiteral("WhatsApp")) +
             radek('K', "https://meet.google.com/", QStringLiteral("Google Meet")),
         chrome, std::nullopt},
        {"karty 5: ",
         radek('A', "https://teams.microsoft.com/v2/",
               QStringLiteral("Schůzka s ") + jmeno + QStringLiteral(" | Microsoft Teams")),
         chrome, QStringLiteral("Microsoft Teams v Chrome: Schůzka s ") + jmeno},
        {"karty 6: ", radek('A', "https://app.zoom.us/wc/123456789/join", QStringLiteral("Zoom")),
         arc, QStringLiteral("Zoom v Arcu")},
    };
    for (const Pripad& p : pripady) {
        const std::optional<QString> vysledek = popis(p.vystup, p.aplikace);
        if (!p.ocekavano) {
            // No meeting expected: only a description found is worth a line.
            k.over(!vysledek, [&] { return QString::fromUtf8(p.stitek) + *vysledek; });
            continue;
        }
        k.over(vysledek == p.ocekavano, [&] {
            return QString::fromUtf8(p.stitek) + vysledek.value_or(QStringLiteral("nil"));
        });
    }
    // Text without a single line must give no description either.
    k.over(!popis(QString(), chrome), "karty: prázdný výstup");
}

void nazvySchuzek(Kontroly& k, const DetekceSamotestZdroje& zdroje) {
    {
        // The phrase has 13 characters, so ten repeats make 130. The name must be cut to between
        // 50 and 60 characters, the closing ellipsis included; a missing name becomes an empty
        // string and fails on its length.
        const QString dlouhy = QStringLiteral("Dlouhý název ").repeated(10);
        const QString nazev = zdroje.nazevSchuzky(dlouhy).value_or(QString());
        k.over(nazev.size() >= 50 && nazev.size() <= 60 && nazev.endsWith(u'…'), [&] {
            return QStringLiteral("karty: zkrácení dlouhého názvu „") + nazev + QStringLiteral("“");
        });
    }
    const QString osoba = QStringLiteral("Jana Nováková");
    // Titles that hold just a service name, a calendar view, a join page or a meeting code must
    // give no name. The service name is dropped at either end of a title, and a chat title is
    // reduced to the person. In the last row the direction mark and the tab both come out as a
    // space.
    const std::pair<QString, std::optional<QString>> titulky[] = {
        {QStringLiteral("Telegram Web"), std::nullopt},
        {QStringLiteral("Messenger | Facebook"), std::nullopt},
        {QStringLiteral("Cisco Webex Meetings"), std::nullopt},
        {QStringLiteral("Join meeting - Zoom"), std::nullopt},
        {QStringLiteral("Calendar - Week of November 16, 2026 | Microsoft Teams"), std::nullopt},
        {QStringLiteral("Meet: abc-defg-hij"), std::nullopt},
        {QStringLiteral("Meet – abc-defg-hij"), std::nullopt},
        {QStringLiteral("Porada: rozpočet – Meet"), QStringLiteral("Porada: rozpočet")},
        {QStringLiteral("Chat | ") + osoba + QStringLiteral(" | Microsoft Teams"), osoba},
        // A title can carry characters that turn text around or break it
        // up; the name shown to the user must not.
        {QStringLiteral("Meet – Porada\u202Egnp.exe\tvelká"),
         QStringLiteral("Porada gnp.exe velká")},
    };
    for (const auto& radekTabulky : titulky) {
        const QString& titulek = radekTabulky.first;
        const std::optional<QString>& ocekavano = radekTabulky.second;
        const std::optional<QString> vysledek = zdroje.nazevSchuzky(titulek);
        k.over(vysledek == ocekavano, [&] {
            return QStringLiteral("karty: titulek „") + titulek + QStringLiteral("“ → ") +
                   vysledek.value_or(QStringLiteral("nil")) + QStringLiteral(", čekám ") +
                   ocekavano.value_or(QStringLiteral("nil"));
        });
    }
}

// A session file as Firefox writes it, its block made only of literals:
// the reader takes any valid block, so the suite needs no compressor.
QByteArray relaceFirefoxu(const QByteArray& json) {
    // The explicit length 8 keeps the closing zero byte, which is part of the signature and would
    // be lost if the text were measured as a C string.
    QByteArray soubor("mozLz40\0", 8);
    const auto delka = static_cast<quint32>(json.size());
    // Writes the unpacked size in four bytes, lowest first: 300 becomes 2C 01 00 00.
    for (int bajt = 0; bajt < 4; ++bajt) {
        soubor.append(static_cast<char>((delka >> (8 * bajt)) & 0xFF));
    }
    // The upper half of an LZ4 token holds the number of literals. Up to 14 it fits there; 15
    // announces that further bytes are to be added. For 300 the token is F0 and 285 remain,
    // written as FF and then 1E, since 255 + 30 = 285.
    if (delka < 15) {
        soubor.append(static_cast<char>(delka << 4));
    } else {
        soubor.append(static_cast<char>(0xF0));
        quint32 zbytek = delka - 15;
        for (; zbytek >= 255; zbytek -= 255) {
            soubor.append(static_cast<char>(0xFF));
        }
        // This byte is written even when it is zero, because a reader goes on adding until it
        // meets a byte below 255. A size of 270 leaves 255 and needs FF 00.
        soubor.append(static_cast<char>(zbytek));
    }
    // An LZ4 block ends with literals, so no match offset follows the JSON.
    return soubor + json;
}

bool zacinaPredniKartou(const std::optional<QString>& text, const QString& url,
                        const QString& titulek) {
    // The newline at the end makes the title match in full and not just as a prefix. Lines after
    // the first are not looked at, and an empty optional gives false.
    return text && text->startsWith(QStringLiteral("A\t") + url + u'\t' + titulek + u'\n');
}

// Which source reads a browser's tabs here, and that it names the front tab:
// Chromium-family browsers through DevTools, whose list starts with the
// front tab; Firefox through its session file, the selected tab of the
// selected window; an application that is no browser through none.
bool zdrojeKaret() {
    using DetekceLinux::Karty;
    // The service worker comes first in the list and has a Meet address too, so it must be skipped
    // by its type for the first page to become the front tab.
    if (DetekceLinux::karty(QStringLiteral("com.google.Chrome")) != Karty::chromium ||
        !zacinaPredniKartou(
            kartyZSeznamuDevTools(
                R"([{"type":"service_worker","url":"https://meet.google.com/sw.js","title":"sw"},)"
                R"({"type":"page","url":"https://meet.google.com/abc-defg-hij","title":"Meet"},)"
                R"({"type":"page","url":"https://mail.google.com/","title":"Gmail"}])"),
            QStringLiteral("https://meet.google.com/abc-defg-hij"), QStringLiteral("Meet"))) {
        return false;
    }
    // The session counts windows, tabs and history entries from one. Window 2, tab 2 and entry 2
    // lead to the address with the meeting code and the title Porada; a reader counting from zero
    // would miss them. The other window and the earlier history entry are there to be passed over.
    if (DetekceLinux::karty(QStringLiteral("org.mozilla.firefox")) != Karty::firefox ||
        !zacinaPredniKartou(
            kartyZRelaceFirefoxu(relaceFirefoxu(
                R"({"windows":[{"tabs":[{"entries":[{"url":"https://mail.google.com/",)"
                R"("title":"Gmail"}],"index":1}],"selected":1},{"tabs":[{"entries":[)"
                R"({"url":"https://web.whatsapp.com/","title":"WhatsApp"}],"index":1},)"
                R"({"entries":[{"url":"https://meet.google.com/","title":"Meet"},)"
                R"({"url":"https://meet.google.com/abc-defg-hij","title":"Porada"}],)"
                R"("index":2}],"selected":2}],"selectedWindow":2})")),
            QStringLiteral("https://meet.google.com/abc-defg-hij"), QStringLiteral("Porada"))) {
        return false;
    }
    return DetekceLinux::karty(QStringLiteral("us.zoom.xos")) == Karty::zadne;
}

void katalog(Kontroly& k, const DetekceSamotestZdroje& zdroje) {
    const auto& zname = DetektorHovoru::zname();
    QSet<QString> ruzne;
    for (const auto& [id, nazev] : zname) {
        ruzne.insert(id);
    }
    // The set drops repeated ids, so its size falls below that of the list as soon as one occurs
    // twice.
    k.over(ruzne.size() == static_cast<qsizetype>(zname.size()), "katalog: duplicitní prefixy");
    for (const auto& znama : zname) {
        const QString& id = znama.first;
        const std::optional<DetekceAplikace> a = DetekceKatalog::najdi(id);
        // Looking up a listed id must lead back to that same id; if another entry catches it
        // first, the call would be credited to the wrong application.
        k.over(a && a->bundleID == id, [&] {
            return QStringLiteral("katalog: ") + id +
                   QStringLiteral(" se nenormalizuje sám na sebe");
        });
    }
    for (const DetekceAplikace& a : DetekceKatalog::aplikace()) {
        k.over(!a.popis.isEmpty() && !a.nazev.isEmpty(), [&] {
            return QStringLiteral("katalog: ") + a.bundleID + QStringLiteral(" bez popisu");
        });
        // Reads as an implication: a browser must have vCem, while another application may go
        // without it.
        k.over(!a.prohlizec || a.vCem, [&] {
            return QStringLiteral("katalog: prohlížeč ") + a.bundleID +
                   QStringLiteral(" bez „v čem“");
        });
    }
    // The span does not own its entries, so whoever supplies a list must keep it alive during the
    // run. A target that resolves to a different catalogue id fails just like an unknown one.
    for (const DetekceKatalog::Alias& alias : zdroje.aliasy) {
        const QString cil = QString::fromUtf8(alias.bundleID);
        const std::optional<DetekceAplikace> a = DetekceKatalog::najdi(cil);
        k.over(a && a->bundleID == cil, [&] {
            return QStringLiteral("katalog: alias ") + QString::fromUtf8(alias.prefix) +
                   QStringLiteral(" míří na neznámé ") + cil;
        });
    }
}

}  // namespace

void samotestKaretAKatalogu(Kontroly& k, const DetekceSamotestZdroje& zdroje) {
    vystupyKaret(k);
    nazvySchuzek(k, zdroje);
    // One failure text covers the three browser and application checks in zdrojeKaret, which stops
    // at the first that does not hold.
    k.over(zdrojeKaret(), "karty: zdroj AppleScriptu");
    katalog(k, zdroje);
}

}  // namespace kvelo
