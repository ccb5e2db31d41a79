/*
 * Turns the table of texts from the header into functions and adds the texts that need arguments
 * or a choice between wordings. They go through preloz(), which asks for a translation and falls
 * back to the Czech default; the plain command, the placeholders and a reason supplied by the
 * naming subsystem do not. Arguments are filled in only after that, so a translation can move the
 * markers within its sentence. No looked-up text is cached, so a translator installed later shows
 * at the next call.
 */
#include "wizard/PruvodceText.h"

#include "wizard/PruvodceFunkce.h"

#include <QCoreApplication>

namespace kvelo::PruvodceText {

namespace {

// Qt returns the source text itself when it finds no translation, and the source text here is the
// key. A result equal to the key therefore means "none" and the default is used; otherwise the
// user would read "pruvodce.tlacitko.zpet" on a button. Both literals are decoded as UTF-8, which
// the Czech letters and the non-breaking spaces in the defaults depend on.
QString preloz(const char* klic, const char* vychozi) {
    const QString klicText = QString::fromUtf8(klic);
    const QString preklad = QCoreApplication::translate("Pruvodce", klic);
    return preklad == klicText ? QString::fromUtf8(vychozi) : preklad;
}

}  // namespace

// Defines the function that the header declares for a row: the row of zpet becomes QString zpet()
// returning preloz("pruvodce.tlacitko.zpet", "Zpět"). The name is undefined after use because
// vsechny() defines it again with another body.
#define KVELO_PRUVODCE_TEXT(jmeno, klic, vychozi) \
    QString jmeno() {                             \
        return preloz(klic, vychozi);             \
    }
// No semicolon follows, since each row expands to a complete function body.
KVELO_PRUVODCE_TEXTY(KVELO_PRUVODCE_TEXT)
#undef KVELO_PRUVODCE_TEXT

QString a11yKrokPozice(qint64 krok, qint64 pocet) {
    // Each arg() replaces the lowest marker still left, so the first call fills %1 and the second
    // %2: step 3 of 8 reads "Krok 3 z 8". Chaining is fine for numbers, as their digits cannot
    // form a new marker.
    return preloz("pruvodce.a11y.krokPozice", "Krok %1 z\u00A0%2").arg(krok).arg(pocet);
}

// Derived from the same macro as the notes, so the command is changed in one place. A shell would
// not take U+00A0 as a separator nor U+2011 as the dash of an option, so both are turned back: the
// result is "systemctl --user start pipewire-pulse".
QString prikazServeru() {
    return QStringLiteral(KVELO_PRUVODCE_PRIKAZ_SERVERU)
        .replace(QChar(0x00A0), u' ')
        .replace(QChar(0x2011), u'-');
}

QString rezimOdpocetDelka(qint64 sekund) {
    return preloz("pruvodce.pravidla.rezim.odpocet.delka", "odpočet %1\u00A0s").arg(sekund);
}

QString projektPole(qint64 cislo) {
    return preloz("pruvodce.projekty.pole", "Projekt %1").arg(cislo);
}

QString hotovoPopisOdpocet(qint64 sekund) {
    return preloz("pruvodce.hotovo.popis.odpocet",
                  "Teď čekám v\u00A0panelu.\nAž začne online schůzka, nabídnu nahrávání a\u00A0po "
                  "%1\u00A0s\u00A0"
                  "začnu nahrávat.")
        .arg(sekund);
}

QString delkaSekundy(qint64 sekund) {
    return preloz("pruvodce.delka.sekundy", "%1\u00A0s").arg(sekund);
}

QString delkaMinuty(qint64 minut) {
    return preloz("pruvodce.delka.minuty", "%1\u00A0min").arg(minut);
}

// The names come from the user and may contain a percent sign. arg() looks for markers only in the
// template, so a project called "50 %1" is shown as typed.
QString projektyExistuji(const QString& nazvy) {
    return preloz("pruvodce.projekty.existuji", "Už máš: %1.").arg(nazvy);
}

// The reason is set between a colon and a full stop, so it reads best without a full stop of its
// own; modelChyba() differs, because there the inserted text is a sentence by itself.
QString projektyNejdeZalozit(const QString& duvod) {
    return preloz("pruvodce.projekty.chyba",
                  "Seznam projektů se nepodařilo uložit, projekty se nezaložily: %1. Názvy "
                  "zůstaly v\u00A0polích, zkus to znovu, nebo krok přeskoč.")
        .arg(duvod);
}

// The default adds no punctuation after %1, so the inserted failure text has to end with its own
// full stop.
QString modelChyba(const QString& chyba) {
    return preloz("pruvodce.model.chyba", "%1 Nahrávka počká, přepis začne, až bude model stažený.")
        .arg(chyba);
}

QString dnes(const QString& cas) {
    return preloz("pruvodce.hotovo.dnes", "Dnes %1").arg(cas);
}

QString hotovoKartyNebezi(const QString& prohlizece) {
    return preloz("pruvodce.hotovo.karty.nebezi", "Otevři %1 a\u00A0klikni znovu.").arg(prohlizece);
}

QString hotovoKartyZamitnuto(const QString& prohlizec) {
    return preloz("pruvodce.hotovo.karty.zamitnuto", "%1: karty číst nejde.").arg(prohlizec);
}

// Both sizes go into one arg() call, which replaces the markers in a single pass. With chained
// calls, a "%2" inside the first text would be taken for the second marker.
QString modelStahuje(const QString& stazeno, const QString& celkem) {
    return preloz(
               "pruvodce.model.stahuje",
               "Stahuje se model pro přepis (%1 z\u00A0%2). Nahrát můžeš hned, přepis začne sám, "
               "až se model stáhne.")
        .arg(stazeno, celkem);
}

QString modelStahujePoNahrani(const QString& stazeno, const QString& celkem) {
    return preloz("pruvodce.model.stahuje.poNahrani", "Stahuje se model pro přepis (%1 z\u00A0%2).")
        .arg(stazeno, celkem);
}

// The user decides about consent from this text, so it has to name the data that the chosen route
// sends. The two wordings differ there: the one for the server also lists the topics of recent
// meetings and says that the server does not store the text. A change in what a route sends
// belongs here too.
QString pojmenovaniPopis() {
    // The hook is tested before it is called because it may be unset; without it the wording for
    // the server applies.
    if (PruvodceFunkce::pojmenovaniPresClaudeCode && PruvodceFunkce::pojmenovaniPresClaudeCode()) {
        return preloz(
            "pruvodce.pojmenovani.popis",
            "Umím přepisu dát název, popis a\u00A0projekt. K\u00A0tomu pošlu do služby Anthropic "
            "text přepisu se jmény mluvčích, tvoje projekty (názvy, popisy, klíčová "
            "slova), aplikaci, název, datum a\u00A0délku schůzky. V\u00A0textu jsou i\u00A0slova "
            "ostatních.");
    }
    return preloz(
        "pruvodce.pojmenovani.popis.server",
        "Umím přepisu dát název, popis a\u00A0projekt. K\u00A0tomu pošlu přes server Kvela do "
        "služby Anthropic text přepisu se jmény mluvčích, tvoje projekty (názvy, popisy, "
        "klíčová slova a\u00A0témata posledních schůzek), aplikaci, název, datum a\u00A0délku "
        "schůzky. V\u00A0textu jsou i\u00A0slova ostatních. Server si text neukládá.");
}

QString pojmenovaniNedostupne() {
    // The naming subsystem's own reason is already a finished sentence.
    if (PruvodceFunkce::duvodNedostupnostiPojmenovani) {
        // The hook is asked at each call and may return no reason, in which case the general
        // sentence below is used. A reason that is present is returned unchanged, even an empty
        // one.
        if (const auto duvod = PruvodceFunkce::duvodNedostupnostiPojmenovani()) {
            return *duvod;
        }
    }
    return preloz(
        "pruvodce.pojmenovani.nedostupne",
        "Pojmenování v\u00A0cloudu teď nejde zapnout. Až to půjde, zapneš ho v\u00A0Nastavení "
        "Kvela › Přepis.");
}

// Numbers other than 1 to 6 get the done step's sentence, zero and negative ones included. As an
// example, veta(2, false) gives the ear waiting for the microphone, while veta(4, false) and
// veta(4, true) give the same text. Step 5 knows no choice here; vetaPojmenovani() takes it into
// account.
QString veta(qint64 krok, bool povoleno) {
    switch (krok) {
        case 1:
            return vetaVitej();
        case 2:
            return povoleno ? vetaMikrofon() : vetaMikrofonCeka();
        case 3:
            return povoleno ? vetaZvuk() : vetaZvukCeka();
        case 4:
            return vetaPravidla();
        case 5:
            return vetaPojmenovaniBezVolby();
        case 6:
            return vetaZkusebni();
        default:
            return vetaHotovo();
    }
}

QString vetaPojmenovani(std::optional<bool> volba) {
    // The missing choice has to be handled before the value is read: an unset optional must not be
    // dereferenced, and no answer yet is not the same as no.
    if (!volba) {
        return vetaPojmenovaniBezVolby();
    }
    return *volba ? vetaPojmenovaniAno() : vetaPojmenovaniNe();
}

const QStringList& projektyPriklady() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const QStringList priklady{QStringLiteral("např. Nový web"),
                                      QStringLiteral("např. Klient Novák"),
                                      QStringLiteral("např. Nábor")};
    return priklady;
}

// Builds a new list at each call by reading every table function, so the texts are in the language
// installed at that moment. Functions written by hand are not in it, not even those without
// arguments such as pojmenovaniPopis() and prikazServeru().
QList<Zaznam> vsechny() {
    QList<Zaznam> z;
// The same table once more, now expanded to statements: each row appends its key and the result of
// its function. The key must stay a string literal, since QStringLiteral accepts nothing else.
#define KVELO_PRUVODCE_TEXT(jmeno, klic, vychozi) z.append({QStringLiteral(klic), jmeno()});
    KVELO_PRUVODCE_TEXTY(KVELO_PRUVODCE_TEXT)
#undef KVELO_PRUVODCE_TEXT
    return z;
}

}  // namespace kvelo::PruvodceText
