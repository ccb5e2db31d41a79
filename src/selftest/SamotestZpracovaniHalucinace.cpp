/*
 * Checks that invented sentences and loops disappear from a transcript while real speech that
 * resembles them stays. One list of thirty segments goes through the hallucination filter and then
 * the loop collapser, and the checks look at what is left, by text or by start time. A second
 * group feeds short made-up inputs to the loop score and to the collapsing of repeats inside one
 * text. The groups share no state but the collector.
 */
#include "core/Samotest.h"
#include "selftest/SamotestPomoc.h"
#include "selftest/SamotestZpracovani.h"
#include "transcription/ZpHalucinace.h"
#include "transcription/ZpOpakovani.h"
#include "transcription/ZpSmycky.h"

namespace kvelo::SamotestZpracovani {

namespace {

using SamotestHodnota::seznam;

// The handle stands in two segments of the list: in one the credit is the whole text, in the other
// it follows a real sentence.
const QString prezdivka = QStringLiteral("@titulkar77");
const QString adresa = QStringLiteral("www.priklad-obchod.cz");
// Built from `adresa`, which must stay defined above it, because constants in one file are
// initialised from top to bottom.
const QString adresaVeVete =
    QStringLiteral("Pošli mi to na ") + adresa + QStringLiteral(" prosím.");
const QString rezervace = QStringLiteral("Adresa je https://priklad-obchod.cz/rezervace");
const QString titulkyKolegy = QStringLiteral("Titulky od Martina jsou hotové, pošli je klientovi.");

// The times are part of the cases, not decoration. "Děkujeme za sledování." at 98.5 starts half a
// second after the previous segment ends and must stay; the same words at 120 come nine seconds
// after it and must go. Moving a row can therefore turn its expected result around.
std::vector<ZpUsek> tricetUseku() {
    const QList<std::tuple<double, double, QString>> radky = {
        {0, 2, QStringLiteral("Dobrý den.")},
        {2.5, 4, QStringLiteral("Titulky vytvořil ") + prezdivka},
        {5, 6, QStringLiteral("www.titulky.com")},
        {7, 8, QStringLiteral("Subtitles by the Amara.org community")},
        {9, 10, QStringLiteral("...")},
        {11, 13, adresaVeVete},
        {14, 15, QStringLiteral("Tak jo.")},
        {15, 16, QStringLiteral("Tak jo.")},
        {16, 17, QStringLiteral("Tak jo.")},
        {18, 25, QStringLiteral("a to je a to je a to je a to je a to je konec")},
        {26, 27, QStringLiteral("Super, díky. Titulky vytvořil ") + prezdivka + u'.'},
        {40, 41, QStringLiteral("Děkuji za pozornost.")},
        {60, 61, QStringLiteral("Hm, takže.")},
        {61.5, 62.5, QStringLiteral("Děkuji za pozornost.")},
        {70, 71, QStringLiteral("[hudba]")},
        {80, 81, QStringLiteral("Jaké je to číslo?")},
        {81.5, 83, QStringLiteral("777-123-456.")},
        {83.5, 84, QStringLiteral("Kolik kusů?")},
        {84.5, 85, QStringLiteral("250.")},
        {85.5, 86, QStringLiteral("12 000.")},
        {86.5, 87, QStringLiteral("2027.")},
        {87.5, 88.5, QStringLiteral("Je to ") + adresa + u'.'},
        {89, 90.5, rezervace},
        {91, 93, QStringLiteral("Do videa dáme české titulky.")},
        {93.5, 96, titulkyKolegy},
        {96.5, 98, QStringLiteral("Na konec děkujeme za sledování a logo.")},
        {98.5, 99, QStringLiteral("Děkujeme za sledování.")},
        {110, 111, QStringLiteral("České titulky.")},
        {120, 121, QStringLiteral("Děkujeme za sledování.")},
        {130, 131, QStringLiteral("www.jiny-priklad.cz")},
    };
    std::vector<ZpUsek> useky;
    for (const auto& [od, konec, text] : radky) {
        useky.push_back({Stopa::mono, od, konec, text});
    }
    return useky;
}

void filtr(Kontroly& k) {
    // The filter runs before the collapser, so the checks below judge the two passes together.
    const auto zbyva = zpSbalSmycky(zpOdfiltrujHalucinace(tricetUseku(), {}));
    const QStringList texty = SamotestPomoc::texty(zbyva);
    // Finds a segment by its start, because the thanks occur twice with the same text and only the
    // time tells them apart. Comparing doubles exactly works here: the starts asked for are whole
    // or half seconds, which binary holds exactly.
    const auto zacina = [&](double od) {
        return std::any_of(zbyva.begin(), zbyva.end(), [&](const ZpUsek& u) { return u.od == od; });
    };
    const auto nektery = [&](auto&& podminka) {
        return std::any_of(texty.begin(), texty.end(), podminka);
    };

    // Looking for the handle alone covers both places, the segment that is nothing but a credit
    // and the tail after "Super, díky.".
    k.over(!nektery([](const QString& t) { return t.contains(prezdivka); }),
           [&] { return QStringLiteral("halucinace: podpis titulků zůstal: ") + seznam(texty); });
    // Short numbers, a question, a link and sentences that mention subtitles or thanks look like
    // typical inventions but are real content. The list is searched for whole texts, so a segment
    // that was merely shortened fails as well.
    for (const QString& skutecny :
         {QStringLiteral("777-123-456."), QStringLiteral("250."), QStringLiteral("12 000."),
          QStringLiteral("2027."), QStringLiteral("Jaké je to číslo?"), rezervace,
          QStringLiteral("Do videa dáme české titulky."), titulkyKolegy,
          QStringLiteral("Na konec děkujeme za sledování a logo.")}) {
        k.over(texty.contains(skutecny), [&] {
            return QStringLiteral("halucinace: skutečný obsah „") + skutecny +
                   QStringLiteral("“ zmizel: ") + seznam(texty);
        });
    }
    k.over(zacina(98.5), QStringLiteral("halucinace: navazující „Děkujeme za sledování.“ zmizelo"));
    // These three stand alone, with at least nine seconds of silence before each, unlike the
    // thanks at 98.5.
    k.over(!zacina(130) && !zacina(110) && !zacina(120), [&] {
        return QStringLiteral("halucinace: osamocené titulky/poděkování/odkaz zůstaly: ") +
               seznam(texty);
    });
    // The dots are compared as a whole text, since real speech may contain them; the other marks
    // may not appear anywhere.
    k.over(!nektery([](const QString& t) {
        return t.contains(QStringLiteral("www.titulky.com")) ||
               t.contains(QStringLiteral("Amara")) || t == QStringLiteral("...") ||
               t.contains(QStringLiteral("hudba"));
    }),
           [&] {
               return QStringLiteral("halucinace: odkaz/Amara/tečky/[hudba] zůstaly: ") +
                      seznam(texty);
           });
    // The address in the middle of a sentence must survive, although the segment that is only an
    // address goes.
    k.over(texty.contains(adresaVeVete), [&] {
        return QStringLiteral("halucinace: skutečná adresa ve větě zmizela: ") + seznam(texty);
    });
    // Three neighbouring segments with the same text, from 14 to 17 seconds, leave one.
    k.over(texty.count(QStringLiteral("Tak jo.")) == 1,
           [&] { return QStringLiteral("smyčky: „Tak jo.“ se má sbalit na 1: ") + seznam(texty); });
    // The segment holds "a to je" five times and then "konec"; one copy and the ending must
    // remain.
    k.over(texty.contains(QStringLiteral("a to je konec")), [&] {
        return QStringLiteral("smyčky: opakování uvnitř úseku nesbaleno: ") + seznam(texty);
    });
    // Only the credit is cut off; the real sentence before it keeps its full stop.
    k.over(texty.contains(QStringLiteral("Super, díky.")), [&] {
        return QStringLiteral("halucinace: z věty měla zbýt „Super, díky.“: ") + seznam(texty);
    });
    // At 40 the thanks follow 13 seconds of silence; at 61.5 they follow speech after half a
    // second.
    k.over(!zacina(40), QStringLiteral("halucinace: osamocené „Děkuji za pozornost.“ zůstalo"));
    k.over(zacina(61.5), QStringLiteral("halucinace: navazující „Děkuji za pozornost.“ zmizelo"));
}

// The copies follow one another without a gap, each a second long, so nothing but their number and
// text can decide the score.
std::vector<ZpUsek> kopie(const QString& text, int kolik) {
    std::vector<ZpUsek> useky;
    for (int i = 0; i < kolik; ++i) {
        useky.push_back({Stopa::mono, double(i), double(i + 1), text});
    }
    return useky;
}

// The first two checks sit on both sides of the limit for whole segments: four copies make a loop,
// three do not. One word is not enough even five times.
void skoreSmycek(Kontroly& k) {
    const QString takToJe = QStringLiteral("Tak to je.");
    k.over(zpPopisSmycek(kopie(takToJe, 4)).size() == 1,
           QStringLiteral("skóre smyček: 4× za sebou"));
    k.over(zpPopisSmycek(kopie(takToJe, 3)).isEmpty(), QStringLiteral("skóre smyček: 3× ještě ne"));
    k.over(zpPopisSmycek(kopie(QStringLiteral("Jasně."), 5)).isEmpty(),
           QStringLiteral("skóre smyček: jednoslovné „Jasně.“ není smyčka"));
    QStringList osmkrat;
    for (int i = 0; i < 8; ++i) {
        osmkrat.append(QStringLiteral("a to je"));
    }
    // Here the loop is inside a single segment, eight copies of three words, so the score must
    // look into the text and not only compare neighbours.
    k.over(zpPopisSmycek({{Stopa::mono, 0, 9, osmkrat.join(u' ')}}).size() == 1,
           QStringLiteral("skóre smyček: opakování uvnitř úseku"));
    // Three copies of one word are fewer than the five that count as a loop, so the text must come
    // back unchanged, comma included.
    k.over(zpSbalOpakovani(QStringLiteral("ne ne ne, to ne")) == QStringLiteral("ne ne ne, to ne"),
           QStringLiteral("smyčky: krátké skutečné opakování nesmí zmizet"));
    // Each text ends with exactly the fewest copies that count as a loop:
    // a word five times, two words four times, three words three times.
    const struct {
        QString text, sbaleny;
    } naKonci[] = {
        {QStringLiteral("a pak no no no no no"), QStringLiteral("a pak no")},
        {QStringLiteral("tak jo tak jo tak jo tak jo"), QStringLiteral("tak jo")},
        {QStringLiteral("a to je a to je a to je"), QStringLiteral("a to je")},
    };
    // The last copy ends with the text, so a scan that stopped one word early would count a copy
    // too few and collapse nothing. In the first row five times "no" become one and "a pak" stays
    // in front.
    for (const auto& p : naKonci) {
        const QString sbaleny = zpSbalOpakovani(p.text);
        k.over(sbaleny == p.sbaleny, [&] {
            return QStringLiteral("smyčky: nejmenší počet kopií na konci textu se nesbalil: „") +
                   p.text + QStringLiteral("“ → „") + sbaleny + QStringLiteral("“");
        });
    }
}

}  // namespace

void halucinace(Kontroly& k) {
    filtr(k);
    skoreSmycek(k);
}

}  // namespace kvelo::SamotestZpracovani
