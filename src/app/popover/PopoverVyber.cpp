/*
 * Works out what the popover shows from plain values passed in, keeping no state between calls.
 * The list functions feed one another: failures picked by chybneZaTyden suit the second argument
 * of zpracovani, and the states of a processing list count towards the height in pocetPoslednich.
 * The notice card is chosen in two stages, first its kind and action, then a settings panel for a
 * card that got neither action nor details. Text about the sound server and permissions comes from
 * HlaskyPovoleni, and one of its sentences is also compared against to decide on the action.
 */
#include "app/popover/PopoverVyber.h"

#include "permissions/HlaskyPovoleni.h"

#include <QSet>

#include <algorithm>

namespace kvelo::PopoverVyber {

// Subtracts everything else from a 560 pixel budget and divides the rest by 42 per row. Idle with
// nothing extra gives 200 + 52 = 252, so 308 / 42 = 7, capped to 6. Recording alone gives 306 + 52
// + 24 = 382, so 178 / 42 = 4.
int pocetPoslednich(const VstupRozpoctu& v) {
    // Heights in pixels of what shows besides the recent list.
    int h = v.nahrava ? 306 : 200;
    // The readiness problem takes room only while not recording, the same condition under which
    // kartaBezPanelu makes a card of it; the two must change together.
    if (v.upozorneni || (v.nepripraveno && !v.nahrava)) {
        h += 113;
    }
    if (v.nahrava && v.dotaz) {
        h += 132;
    }
    int t = h + 52 + (v.nahrava ? 24 : 0);
    if (v.aktualizace) {
        t += 26;
    }
    if (v.radekModelu) {
        t += 70;
    }
    if (!v.zpracovani.isEmpty()) {
        t += 38;
        for (StavSeance s : v.zpracovani) {
            t += s == StavSeance::chyba ? 100 : 52;
        }
    }
    const int n = (560 - t) / 42;
    // A crowded popover can make n zero or negative; every result below 3 becomes 2, so the list
    // never disappears.
    return n < 3 ? 2 : std::min(n, 6);
}

QString podtitulNahrat(RezimDetekce rezim, int odpocetSekund, bool serverNebezi) {
    if (serverNebezi) {
        return HlaskyPovoleni::serverNebeziKratce();
    }
    switch (rezim) {
        case RezimDetekce::odpocet:
            return QStringLiteral("Nahrávání se nabídne a\u00A0po ") +
                   QString::number(std::max(odpocetSekund, 3)) +
                   QStringLiteral("\u00A0s\u00A0spustí");
        case RezimDetekce::zeptat:
            return QStringLiteral("Při hovoru se nabídne nahrávání");
        case RezimDetekce::automaticky:
            return QStringLiteral("Hovory se nahrávají automaticky");
        case RezimDetekce::vypnuto:
            break;
    }
    return QStringLiteral("Hledání hovorů je vypnuté");
}

QList<Seance> zpracovani(const QList<Seance>& zpracovavane, const QList<Seance>& chybne) {
    QSet<QString> ids;
    for (const Seance& s : zpracovavane) {
        ids.insert(s.id);
    }
    QList<Seance> vysledek = zpracovavane;
    for (const Seance& s : chybne) {
        // When both lists hold the same id, the queue's entry wins and the one from disk is
        // dropped.
        if (!ids.contains(s.id)) {
            vysledek.append(s);
        }
    }
    return vysledek;
}

QList<Seance> chybneZaTyden(const QList<Seance>& vsechny, const QDateTime& ted) {
    // 604800 seconds is 7 × 24 hours. The comparison below is strict, so a recording that began
    // exactly at this moment is left out.
    const QDateTime od = ted.addSecs(-604800);
    QList<Seance> vysledek;
    for (const Seance& s : vsechny) {
        if (s.stav == StavSeance::chyba && s.zacatek > od) {
            vysledek.append(s);
        }
    }
    return vysledek;
}

namespace {

std::optional<Karta> kartaBezPanelu(const std::optional<QString>& upozorneni,
                                    const std::optional<QString>& chybiPovoleni,
                                    const std::optional<LidskaChyba>& chybaStartu,
                                    const std::optional<Pripravenost::Problem>& nepripraveno,
                                    bool nahrava,
                                    const std::optional<Pripravenost::Nastaveni>& nastaveni) {
    if (upozorneni) {
        Karta k{Karta::Druh::obecne, *upozorneni};
        // The details belong to the start failure, so they are attached only when the notice shows
        // that failure's own sentence; another notice must not carry them.
        if (chybaStartu && chybaStartu->veta == *upozorneni) {
            k.podrobnosti = chybaStartu->podrobnosti;
        }
        return k;
    }
    if (chybiPovoleni) {
        Karta k{Karta::Druh::povoleni, *chybiPovoleni, true};
        // Without a sound server nothing was refused: the sentence says
        // what to start, and there is nothing to allow.
        if (*chybiPovoleni != HlaskyPovoleni::serverNebezi()) {
            k.nazevAkce = povolit;
        }
        return k;
    }
    if (nepripraveno && !nahrava) {
        Karta k{Karta::Druh::nepripraveno, nepripraveno->veta, nepripraveno->vazny};
        if (nastaveni) {
            k.nazevAkce = nastaveni->nazev;
            k.nastaveni = nastaveni;
        }
        return k;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Karta> vyberKartu(const std::optional<QString>& upozorneni,
                                const std::optional<QString>& chybiPovoleni,
                                const std::optional<LidskaChyba>& chybaStartu,
                                const std::optional<Pripravenost::Problem>& nepripraveno,
                                bool nahrava,
                                const std::optional<Pripravenost::Nastaveni>& nastaveni) {
    std::optional<Karta> karta =
        kartaBezPanelu(upozorneni, chybiPovoleni, chybaStartu, nepripraveno, nahrava, nastaveni);
    // A permission card for a stopped sound server has no action, so it reaches this lookup too,
    // as does a readiness card without a settings opener.
    if (karta && !karta->podrobnosti && !karta->nazevAkce) {
        karta->panel = HlaskyPovoleni::panel(karta->text);
    }
    return karta;
}

}  // namespace kvelo::PopoverVyber
