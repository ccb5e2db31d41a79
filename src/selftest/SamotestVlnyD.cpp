/*
 * Checks the plain-text form of a transcript and the sentence shown to meeting participants, and
 * runs the whole suite that these two belong to. One fixture transcript goes through CistyText as
 * a body, as a full text, as a file name and as a saved file, and the results are compared with
 * each other and with a hand-written form. samotestVlnyD creates a folder and a collector, lends
 * them to the sections in turn and returns the collected failures. The folder has to outlive the
 * sections that write into it.
 */
#include "selftest/SamotestVlnyD.h"

#include "app/VetaProUcastniky.h"
#include "app/knihovna/Sdileni.h"
#include "core/Samotest.h"
#include "core/Zkratky.h"
#include "selftest/VlnaDSekce.h"
#include "selftest/VlnySoubory.h"
#include "store/CistyText.h"
#include "store/Prepis.h"
#include "wizard/PruvodceVeta.h"

#include <QSet>
#include <QTextBoundaryFinder>

namespace kvelo {

namespace {

// The body of the fixture transcript and its plain form.
const QString teloMD = QStringLiteral(
    "**[00:00:04] Já:** Dobrý den, **děkuju**.\npokračování odstavce\n\n\n"
    "**[00:01:09] Ostatní:** Rádo se stalo.\n\n## Poznámka\n* bod");
// Bold and heading marks go and a run of blank lines shrinks to one, while the line break inside a
// paragraph and the asterisk of the list item stay.
const QString cisteTelo = QStringLiteral(
    "[00:00:04] Já: Dobrý den, děkuju.\npokračování odstavce\n\n"
    "[00:01:09] Ostatní: Rádo se stalo.\n\nPoznámka\n* bod");

Prepis prepis(const QString& slozka) {
    Prepis p;
    p.id = QStringLiteral("20261118-143000");
    // The colon in the name is there for the file name check, which must not find it in the
    // result.
    p.nazev = QStringLiteral("Konzultace: pronájem vozu");
    p.projekt = QStringLiteral("KLIENT");
    p.datum = QDateTime::fromSecsSinceEpoch(1'795'000'000, Qt::UTC);
    // 2530 s is 42 min 10 s; the text is expected to contain 42 min.
    p.delka = 2530;
    p.zdroj = QStringLiteral("mac");
    p.aplikace = QStringLiteral("Zoom");
    p.popis = QStringLiteral("Popis.");
    p.mluvci = {QStringLiteral("Já"), QStringLiteral("Ostatní")};
    p.telo = teloMD;
    p.url = slozka + QStringLiteral("/x.md");
    return p;
}

qsizetype pocetZnaku(const QString& text) {
    // Counts characters as a reader sees them, so a letter with a combining accent is one. The
    // finder starts at 0 and returns -1 past the end, which ends the loop and gives 0 for an empty
    // text.
    QTextBoundaryFinder hranice(QTextBoundaryFinder::Grapheme, text);
    qsizetype pocet = 0;
    while (hranice.toNextBoundary() > 0) {
        ++pocet;
    }
    return pocet;
}

void prostyText(Kontroly& k, const QString& slozka) {
    const Prepis p = prepis(slozka);
    const QString telo = CistyText::telo(teloMD);
    k.over(telo == cisteTelo, [&] { return QStringLiteral("čistý text těla: ") + telo; });

    const QString t = CistyText::text(p);
    k.over(t.startsWith(QStringLiteral("Konzultace: pronájem vozu\n")) &&
               !t.contains(QStringLiteral("---")) && !t.contains(QStringLiteral("**")) &&
               !t.contains(QStringLiteral("projekt:")) && !t.contains(QStringLiteral("id: ")) &&
               t.contains(QStringLiteral("42 min")) && t.endsWith(QStringLiteral("* bod\n")),
           [&] { return QStringLiteral("čistý text přepisu: ") + t; });
    k.over(!t.contains(QStringLiteral("KLIENT")) && !t.contains(QStringLiteral("Popis.")),
           "čistý text nenese projekt ani popis z hlavičky");
    // Two transcripts need one separator between them, and so split into exactly two parts.
    k.over(
        CistyText::text(QList<Prepis>{p, p}).split(QStringLiteral("\n----------\n\n")).size() == 2,
        "víc přepisů odděluje řádek pomlček");

    const QString n = CistyText::nazevSouboru(p);
    k.over(n.endsWith(QStringLiteral(".txt")) && !n.contains(u'/') && !n.contains(u':') &&
               n.contains(QStringLiteral("Konzultace")),
           [&] { return QStringLiteral("název souboru .txt: ") + n; });

    const QString soubor = slozka + QStringLiteral("/prepis.txt");
    const std::optional<QString> chyba = UlozitJakoText::zapis(p, soubor);
    // An absent value means success; the file is then read back and compared with the text made
    // above.
    k.over(!chyba && VlnySoubory::precti(soubor) == t,
           "Uložit jako text zapíše stejný text jako Kopírovat");
    // The folder neexistuje is not created here, so the write has to fail and come back as a
    // sentence that is not empty.
    const std::optional<QString> chybaSlozky =
        UlozitJakoText::zapis(p, slozka + QStringLiteral("/neexistuje/x.txt"));
    k.over(chybaSlozky && !chybaSlozky->isEmpty(),
           "Uložit jako text: chyba zápisu je věta, ne pád");
}

void vetaProUcastniky(Kontroly& k) {
    using namespace VetaProUcastniky;
    const auto s = [](const char* t) { return QString::fromUtf8(t); };
    // A named transcript language wins even when the system list holds another one.
    k.over(kod(s("cs"), {s("en-US")}) == s("cs") && kod(s("de"), {s("cs-CZ")}) == s("de"),
           "věta se řídí jazykem přepisu, ne systémem");
    // French is passed over and Slovak is taken as the first match; with French alone the choice
    // falls to English.
    k.over(kod(s("auto"), {s("fr-FR"), s("sk-SK")}) == s("sk") &&
               kod(s("auto"), {s("fr-FR")}) == s("en"),
           "věta u Automaticky: první podporovaný jazyk systému, jinak anglicky");
    const QString anglicky = PruvodceVeta::text(PruvodceVeta::Jazyk::en);
    k.over(text(s("cs")) == PruvodceVeta::text(PruvodceVeta::Jazyk::cs) &&
               text(s("en")) == anglicky && text(s("xx")) == anglicky,
           "česká a anglická věta jsou stejné jako v průvodci");

    QSet<QString> vety;
    for (const QString& jazyk : podporovane()) {
        const QString veta = text(jazyk);
        const qsizetype znaku = pocetZnaku(veta);
        // Both ends are allowed. A line break is refused, so the sentence stays one line when
        // pasted.
        k.over(znaku >= 61 && znaku <= 219 && !veta.contains(u'\n'), [&] {
            return QStringLiteral("věta ") + jazyk + QStringLiteral(" má rozumnou délku: ") +
                   QString::number(znaku);
        });
        // The set drops duplicates, so two languages sharing a sentence would leave it smaller
        // than the list of languages.
        vety.insert(veta);
    }
    k.over(vety.size() == podporovane().size(), "každý jazyk má vlastní větu");
    // The desktop's paste is named by its own keys, not by the other
    // system's symbol.
    k.over(poZkopirovani.contains(Zkratky::text(Zkratky::vlozit)) &&
               poZkopirovani.contains(QStringLiteral("do chatu")),
           "po zkopírování: co s větou");
}

}  // namespace

void VlnaD::cistyText(Kontroly& k, const QString& slozka) {
    prostyText(k, slozka);
    vetaProUcastniky(k);
}

QStringList samotestVlnyD() {
    Kontroly k;
    // Must stay alive to the end of the function: `slozka` below is a reference into it, and the
    // sections work in its folder.
    const VlnySoubory::SlozkaVlny vlna(QStringLiteral("samotest-vlna-d-"));
    const QString& slozka = vlna.cesta;

    VlnaD::povoleni(k);
    VlnaD::cistyText(k, slozka);
    VlnaD::chybyARotace(k, slozka);
    VlnaD::cisteniLogu(k);
    VlnaD::hovorDoLogu(k);
    // Taken once, so both report sections work with the same moment.
    const QDateTime ted = QDateTime::currentDateTimeUtc();
    VlnaD::materialHlaseni(k, slozka, ted);
    VlnaD::hlaseni(k, slozka, ted);
    VlnaD::startAProjekty(k);
    VlnaD::zkusebniSchuzka(k);
    return k.selhani();
}

}  // namespace kvelo
