/*
 * Feeds made-up log lines to the log scrubber and compares what comes back with what may stay in a
 * log. Old-format lines must lose their private tail and end in the omission marker, while lines
 * in today's format must come back unchanged. Paths are checked against a home folder and a
 * transcripts folder, both taken from the shared fixtures unless a case brings its own. Results go
 * into the Kontroly object the caller passes in, with the scrubbed text in most failure messages.
 */
#include "core/LogCisteni.h"
#include "selftest/VlnaDSekce.h"
#include "store/DoLogu.h"
#include "store/Projekt.h"

#include <algorithm>

namespace kvelo::VlnaD {

namespace {

// Fixes the home and transcripts folder to the shared fixtures. A case with another transcripts
// folder has to call the three-argument function itself, as the last loop of cisteniLogu does.
QString ocisti(const QString& text) {
    return LogCisteni::ocisti(text, domov, knihovna);
}

// Goes in front of the old lines only; the new ones are scrubbed without a time.
const QString predpona = QStringLiteral("2026-11-18 14:30:00 ");

// Lines of older log formats that carried titles, projects, tab titles and
// queries right after their head.
QStringList stareRadky() {
    // Each line must contain "tajn" in some letter case, because the check searches for that stem.
    // A line without it would pass that half of the check whatever the scrubber did.
    return {
        s("Pojmenování (server): ") + klient + s(" / Tajná porada (4 s)"),
        s("Claude (haiku): KLIENT / Tajná porada (5 s)"),
        s("Claude (haiku): nečitelná odpověď za 3 s: Tady je tajný text"),
        s("Hovor začal: com.google.Chrome (Google Meet v Chrome: Tajná porada)"),
        s("Nahrávání začalo: 20261118-143000 Google Meet v Chrome: Tajná porada"),
        s("Detekce: podle karty prohlížeče „Google Meet v Chrome: Tajná porada“"),
        s("Projekt přejmenován: Tajný → Tajnější"),
        s("Import: Tajná porada.m4a → seance 1 (5 min)"),
        s("MCP: search_transcripts chyba nástroje: dotaz tajná"),
    };
}

// Lines written today: their details are neutral facts in brackets.
QStringList noveRadky() {
    // The describers get the real project, title and file name here, so one that let its input
    // through would fail the search for "tajn" or "KLIENT".
    return {
        s("Pojmenování (server): [") + DoLogu::projekt(s("KLIENT")) + s(", ") +
            DoLogu::nazev(s("Tajná porada")) + s(", 4 s]"),
        s("Nahrávání začalo: 20261118-143000 [Google Meet, název schůzky znám]"),
        s("Zpracování 20261118-143000: hotovo za 12 s [zařazeno do projektu, název 12 znaků]"),
        s("Import: [") + DoLogu::soubor(s("/x/Tajná porada.M4A")) + s(", seance 1, 5 min]"),
    };
}

struct LinuxovaCesta {
    QString radek;
    // The transcripts folder of the case, when it is not the shared one.
    QString knihovna;
    // Exactly this, or when empty: none of `nesmi`.
    QString ocekavano;
    // Matched with letter case. With `ocekavano` empty too, the case would pass on any result,
    // since none_of is true for an empty list.
    QStringList nesmi;
};

// Personal paths in the forms this system gives them: other users' homes
// under /home, the root user's home, folders of the XDG layout, removable
// media and a transcripts folder outside every home.
QList<LinuxovaCesta> linuxoveCesty() {
    // "Tajn" is a stem, so it also finds a title that was only partly removed.
    const QStringList tajne = {s("jana"), s("KLIENT"), s("Tajn")};
    return {
        {s("soubor /home/jana/Schůzky/KLIENT/Tajná porada.md (12 kB)"), knihovna, {}, tajne},
        {s("soubor /root/Schůzky/KLIENT/Tajná porada.md (12 kB)"), knihovna, {}, tajne},
        {s("nastavení /home/jana/.config/kvelo/kvelo.conf nejde číst"),
         knihovna,
         s("nastavení ~/.config/kvelo/kvelo.conf nejde číst"),
         {}},
        {s("Sklad: zápis ") + knihovna + s("/") + klient + s("/Tajná porada.md selhal: plný disk"),
         knihovna,
         s("Sklad: zápis ‹knihovna› selhal: plný disk"),
         {}},
        {s("Sklad: zápis /srv/porady jany/KLIENT/Tajná porada.md selhal: plný disk"),
         s("/srv/porady jany"),
         s("Sklad: zápis ‹knihovna› selhal: plný disk"),
         {}},
        {s("kopie /media/jana/USB DISK/KLIENT/Tajná porada.md nejde"), knihovna, {}, tajne},
        {s("Zvuk /run/media/jana/USB/KLIENT/Tajná porada.m4a: nejde číst"), knihovna, {}, tajne},
    };
}

}  // namespace

void cisteniLogu(Kontroly& k) {
    const QString& vynechano = LogCisteni::vynechano;
    // The arrow has to go together with the path: the marker follows directly after "12 s ".
    const QString zpracovani = s("Zpracování 1: hotovo za 12 s → ") + knihovna + u'/' + klient +
                               s("/2026-11-18 Tajná porada.md");
    k.over(ocisti(zpracovani) == s("Zpracování 1: hotovo za 12 s ") + vynechano,
           [&] { return s("starý řádek s cestou k přepisu: ") + ocisti(zpracovani); });
    // The project folder and the file name both contain spaces, so the path cannot be taken to end
    // at the first one, yet the reason after it must survive.
    const QString zapis =
        s("Sklad: zápis ") + knihovna + u'/' + klient + s("/Tajná porada.md selhal: plný disk");
    k.over(ocisti(zapis) == s("Sklad: zápis ‹knihovna› selhal: plný disk"),
           [&] { return s("cesta do knihovny s mezerami: ") + ocisti(zapis); });
    k.over(ocisti(s("Model v ") + domov + s("/.local/share/Kvelo/modely")) ==
               s("Model v ~/.local/share/Kvelo/modely"),
           "domovská složka na ~");
    // A file directly in a foreign home keeps its name; deeper paths in the same home, in
    // linuxoveCesty, must also lose their folder names.
    k.over(ocisti(s("soubor /home/jana/x.wav")) == s("soubor ~/x.wav"),
           "cizí domovská složka na ~");
    // The surname is inflected here, so the check looks for the stem shared by its forms.
    const QString iCloud = s("kopie ") + domov +
                           s("/Library/Mobile Documents/iCloud~com~kvelo/Documents/Klient/Porada s "
                             "Vrbatovou.md nejde");
    k.over(!ocisti(iCloud).contains(s("Vrbatov")),
           [&] { return s("cesta do iCloudu bez názvu: ") + ocisti(iCloud); });

    for (const QString& radek : stareRadky()) {
        const QString vysledek = ocisti(predpona + radek);
        // Lowering the result first lets one stem catch both "Tajná" and "tajná".
        k.over(!vysledek.toLower().contains(s("tajn")) && vysledek.endsWith(vynechano),
               [&] { return s("starý řádek logu prozrazuje obsah: ") + vysledek; });
    }
    for (const QString& radek : noveRadky()) {
        // Equality with the input makes the two searches in `radek` hold for the scrubbed line as
        // well.
        k.over(ocisti(radek) == radek && !radek.toLower().contains(s("tajn")) &&
                   !radek.contains(s("KLIENT")),
               [&] { return s("nový řádek logu: ") + ocisti(radek); });
    }
    k.over(DoLogu::nazev(std::nullopt) == s("bez názvu") &&
               DoLogu::projekt(Projekt::nezarazeno) == s("nezařazeno") &&
               DoLogu::text(s("abc")) == s("3 B"),
           "DoLogu");

    for (const LinuxovaCesta& c : linuxoveCesty()) {
        const QString vysledek = LogCisteni::ocisti(c.radek, domov, c.knihovna);
        // An expected text demands an exact match; without one, it is enough that no forbidden
        // word is left.
        const bool dobre =
            c.ocekavano.isEmpty()
                ? std::none_of(c.nesmi.begin(), c.nesmi.end(),
                               [&](const QString& n) { return vysledek.contains(n); })
                : vysledek == c.ocekavano;
        k.over(dobre, [&] { return s("osobní cesta v Linuxu: ") + vysledek; });
    }
}

}  // namespace kvelo::VlnaD
