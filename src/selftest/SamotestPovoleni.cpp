/*
 * Checks the rules around missing permissions with made-up states. The start-up prompt rule comes
 * in as a function and is tried in vyzvy and formyVyzvy; the remaining groups call the production
 * functions directly, so a replaced rule does not affect them. Every group adds its failures to
 * one shared Kontroly, whose list is the result. The groups pass no state to each other and can
 * run in any order.
 */
#include "selftest/SamotestPovoleni.h"

#include "app/OvladacUpozorneni.h"
#include "brand/Znacka.h"
#include "core/Samotest.h"
#include "recorder/NahravacChyba.h"
#include "selftest/JakoCteny.h"

namespace kvelo {

namespace {

using StavPovoleni = KontrolaPovoleni::Stav;
using KontrolaPovoleni::Vyzva;
using P = PruvodcePovoleni;
using O = PruvodceOpravneni;

// An empty sound value means that the state cannot be found out, which differs from not determined
// yet. Notifications are left empty unless a case is about them.
StavPovoleni stavPovoleni(P mikrofon, std::optional<P> zvuk,
                          std::optional<P> oznameni = std::nullopt) {
    return {mikrofon, zvuk, oznameni};
}

// No prompt becomes an empty text, so a search in it simply fails and no empty optional is read.
QString textVyzvy(const std::optional<Vyzva>& v) {
    return v ? v->text : QString();
}

// The prompt's text, or nil when there is none.
QString textNeboNil(const std::optional<Vyzva>& v) {
    return v ? v->text : QStringLiteral("nil");
}

// Each call sets exactly one of the four flags, so every case shows what a single reason for
// prompting does.
void vyzvy(Kontroly& k, const RozhodnutiVyzvy& vyhodnot) {
    const StavPovoleni vse = stavPovoleni(P::povoleno, P::povoleno);
    const StavPovoleni nic = stavPovoleni(P::nezjisteno, P::nezjisteno);

    k.over(!vyhodnot(vse, false, false, true, false), "vše povoleno: žádná výzva");

    // Both permissions are undetermined, so both count as missing. The list is compared as a
    // whole, which also fixes its order: microphone first, then computer sound.
    const std::optional<Vyzva> poMigraci = vyhodnot(nic, false, false, true, false);
    k.over(poMigraci && poMigraci->chybi == QList<O>{O::mikrofon, O::zvukSystemu},
           "po migraci bez povolení musí přijít výzva");
    k.over(
        jakoCteny(textVyzvy(poMigraci)).contains(QStringLiteral("mikrofonu a ke zvuku počítače")),
        [&] { return QStringLiteral("výzva jmenuje, co chybí: ") + textVyzvy(poMigraci); });

    k.over(vyhodnot(nic, false, true, false, false).has_value(),
           "po dokončeném průvodci se chybějící povolení hlásí");

    // A refused permission counts as missing too. The text must name the consequence: without
    // computer sound the other participants are lost, and without the microphone the user's own
    // voice.
    const std::optional<Vyzva> bezZvuku =
        vyhodnot(stavPovoleni(P::povoleno, P::zamitnuto), true, false, false, false);
    k.over(bezZvuku && bezZvuku->chybi == QList<O>{O::zvukSystemu} &&
               bezZvuku->text.contains(QStringLiteral("ostatní účastníci")),
           [&] { return QStringLiteral("zakázaný zvuk počítače: ") + textNeboNil(bezZvuku); });

    const std::optional<Vyzva> bezMikrofonu =
        vyhodnot(stavPovoleni(P::zamitnuto, P::povoleno), false, true, false, false);
    k.over(bezMikrofonu && bezMikrofonu->chybi == QList<O>{O::mikrofon} &&
               bezMikrofonu->text.contains(QStringLiteral("tvůj hlas")),
           [&] { return QStringLiteral("zakázaný mikrofon: ") + textNeboNil(bezMikrofonu); });

    // An unknown sound state must not count as missing, otherwise the prompt would come back at
    // every start with nothing the user could do about it.
    k.over(!vyhodnot(stavPovoleni(P::povoleno, std::nullopt), false, false, true, false),
           "stav zvuku nejde zjistit: nevyzývat donekonečna");
}

void testovaciStav(Kontroly& k) {
    k.over(KontrolaPovoleni::zTextu(QStringLiteral("mikrofon=nezjisteno,zvuk=zamitnuto")) ==
               stavPovoleni(P::nezjisteno, P::zamitnuto),
           "čtení testovacího stavu");
    // The word "nelze" leaves the sound without a value, and an empty text yields a state in which
    // nothing is missing.
    k.over(!KontrolaPovoleni::zTextu(QStringLiteral("zvuk=nelze")).zvuk &&
               KontrolaPovoleni::zTextu(QString()).chybi().isEmpty(),
           "čtení testovacího stavu: nelze / prázdné");
}

void formyVyzvy(Kontroly& k, const RozhodnutiVyzvy& vyhodnot) {
    const StavPovoleni nic = stavPovoleni(P::nezjisteno, P::nezjisteno);
    // The same missing permissions lead to two forms: after a wizard closed unfinished the prompt
    // stays in the bar only, while an existing installation gets the full one.
    const std::optional<Vyzva> zavreny = vyhodnot(nic, false, false, false, true);
    k.over(zavreny && zavreny->jenLista, "zavřený nedokončený průvodce: výzva v liště");
    const std::optional<Vyzva> stavajici = vyhodnot(nic, true, false, false, false);
    k.over(stavajici && !stavajici->jenLista, "stávající instalace se vyzývá naplno");
    k.over(!vyhodnot(stavPovoleni(P::povoleno, P::povoleno), false, false, false, true),
           "zavřený průvodce a vše povoleno: nic");

    // Refused notifications are kept in the state but do not belong to the missing permissions, so
    // they cannot cause a prompt alone.
    const StavPovoleni bezOznameni = stavPovoleni(P::povoleno, P::povoleno, P::zamitnuto);
    k.over(bezOznameni.chybi().isEmpty() && !vyhodnot(bezOznameni, true, false, false, false),
           "zakázaná oznámení sama výzvu nespouští");
}

void oznameni(Kontroly& k) {
    k.over(
        KontrolaPovoleni::zTextu(QStringLiteral("oznameni=zamitnuto")).oznameni == P::zamitnuto &&
            !KontrolaPovoleni::zTextu(QStringLiteral("mikrofon=povoleno")).oznameni,
        "čtení testovacího stavu oznámení");

    // The desktop cannot refuse notifications: they are granted when a
    // notification server answers on the session bus, else not determined.
    k.over(KontrolaPovoleni::zeServeru(false) == P::nezjisteno &&
               KontrolaPovoleni::zeServeru(true) == P::povoleno,
           "převod stavu oznámení");

    using Z = OvladacUpozorneni::ZpusobOznameni;
    // Of the three combinations tried, the panel is chosen only when both arguments are true; with
    // either one false an ordinary notification is used.
    k.over(OvladacUpozorneni::zpusobOznameni(true, true) == Z::panel &&
               OvladacUpozorneni::zpusobOznameni(true, false) == Z::oznameni &&
               OvladacUpozorneni::zpusobOznameni(false, true) == Z::oznameni,
           "důležitá hláška bez povolených oznámení jde do panelu");
}

// A sentence is due only while a permission is undetermined, because only then is a question
// waiting for an answer. Granted and refused both give none.
void cekaniNaPovoleni(Kontroly& k) {
    const std::optional<QString> mikrofon =
        OvladacUpozorneni::vetaCekaNaPovoleni(stavPovoleni(P::nezjisteno, P::povoleno));
    const std::optional<QString> zvuk =
        OvladacUpozorneni::vetaCekaNaPovoleni(stavPovoleni(P::povoleno, P::nezjisteno));
    k.over(mikrofon && mikrofon->contains(QStringLiteral("mikrofon")) && zvuk &&
               zvuk->contains(QStringLiteral("zvuk")) &&
               !OvladacUpozorneni::vetaCekaNaPovoleni(stavPovoleni(P::povoleno, P::povoleno)) &&
               !OvladacUpozorneni::vetaCekaNaPovoleni(stavPovoleni(P::zamitnuto, P::povoleno)),
           "start nahrávání: čekání na dotaz macOS se ohlásí hned");

    const QString hlaska = NahravacChyba::sKodem(NahravacChyba::Druh::tap, 0).popis();
    // Six letters are enough to catch every form of the earlier name that begins with them. With
    // no earlier name the prefix is empty, and since every text contains an empty one, the check
    // has to pass before the search.
    const QString drivejsi = Znacka::drivejsiNazvy().value(0).left(6);
    k.over(drivejsi.isEmpty() || !hlaska.contains(drivejsi),
           "hláška o povolení zvuku počítače jmenuje starou aplikaci");
}

}  // namespace

QStringList samotestPovoleni() {
    return samotestPovoleni(KontrolaPovoleni::vyhodnot);
}

QStringList samotestPovoleni(const RozhodnutiVyzvy& vyhodnot) {
    Kontroly k;
    vyzvy(k, vyhodnot);
    testovaciStav(k);
    formyVyzvy(k, vyhodnot);
    oznameni(k);
    cekaniNaPovoleni(k);
    return k.selhani();
}

}  // namespace kvelo
