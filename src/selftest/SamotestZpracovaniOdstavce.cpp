/*
 * Feeds hand-written segments through the paragraph builder and compares the paragraphs with exact
 * expected texts, speakers and start times. Further checks cover the removal of quotes around a
 * title, the written body with its clock times, and the order and renaming of speakers. Each check
 * hands a condition and a failure text to the shared collector, often as a lambda that builds the
 * text from the actual result. The checks run in a fixed order because the paragraphs built by the
 * first one are the input of the speaker check at the end.
 */
#include "core/Samotest.h"
#include "naming/ZpClaude.h"
#include "selftest/SamotestZpracovani.h"
#include "store/Prepis.h"
#include "transcription/ZpHalucinace.h"
#include "transcription/ZpOdstavce.h"
#include "transcription/ZpOzvena.h"
#include "transcription/ZpSmycky.h"

namespace kvelo::SamotestZpracovani {

namespace {

using SamotestHodnota::cislo;
using SamotestHodnota::seznam;

QString naCase(const Odstavec& o) {
    return o.mluvci + u'@' + cislo(o.cas);
}

QStringList popis(const std::vector<Odstavec>& odstavce, bool sTextem) {
    QStringList casti;
    for (const Odstavec& o : odstavce) {
        casti.append(sTextem ? o.mluvci + QStringLiteral(": ") + o.text : naCase(o));
    }
    return casti;
}

QStringList textyOdstavcu(const std::vector<Odstavec>& odstavce) {
    QStringList texty;
    for (const Odstavec& o : odstavce) {
        texty.append(o.text);
    }
    return texty;
}

// The text chain of the pipeline, in its order, up to the paragraphs.
std::vector<Odstavec> retez(const std::vector<ZpUsek>& useky) {
    // The calls nest, so the innermost runs first: hallucinations, then loops, then echo, then
    // paragraphs. The empty braces pass no meeting language to the filter.
    return zpSlozOdstavce(zpOdstranOzvenu(zpSbalSmycky(zpOdfiltrujHalucinace(useky, {}))));
}

// Fills ctyri for the caller as well as checking it, so it has to run before the speaker check.
void odstavceSeLimitem(Kontroly& k, std::vector<Odstavec>& ctyri) {
    // 130 × 6 + 6 = 786 characters, so this one text is already past the limit of 700 that the
    // last check names.
    const QString dlouhy = QStringLiteral("slovo ").repeated(130) + QStringLiteral("konec.");
    ctyri = zpSlozOdstavce({
        {Stopa::mic, 0, 2, QStringLiteral("Ahoj.")},
        {Stopa::mic, 3, 5, QStringLiteral("Jak se máš?")},
        {Stopa::system, 6, 8, QStringLiteral("Dobře, díky.")},
        {Stopa::mic, 20, 22, QStringLiteral("Tak jdeme na to.")},
        {Stopa::mic, 23, 30, dlouhy},
        {Stopa::mic, 30.5, 32, QStringLiteral("Pokračování.")},
    });
    // The count is checked first because the branch below indexes up to ctyri[3]; with a different
    // count only the labels are reported.
    if (ctyri.size() != 4) {
        k.pridej(QStringLiteral("odstavce: čekám 4, mám ") + QString::number(ctyri.size()) +
                 QStringLiteral(": ") + seznam(popis(ctyri, false)));
    } else {
        k.over(ctyri[0].text == QStringLiteral("Ahoj. Jak se máš?") &&
                   ctyri[0].mluvci == QStringLiteral("Já"),
               [&] { return QStringLiteral("odstavce: první '") + ctyri[0].text + u'\''; });
        k.over(ctyri[1].mluvci == QStringLiteral("Ostatní") && ctyri[1].cas == 6,
               [&] { return QStringLiteral("odstavce: druhý ") + naCase(ctyri[1]); });
        // The long text still joins the 16 characters before it, although together they pass 700.
        // The limit therefore acts on what a paragraph already holds and never splits a segment.
        k.over(
            ctyri[2].cas == 20 &&
                ctyri[2].text == QStringLiteral("Tak jdeme na to. ") + dlouhy.trimmed(),
            [&] { return QStringLiteral("odstavce: třetí '") + ctyri[2].text.left(40) + u'\''; });
        // Only 0.5 s separates this segment from the one before and the speaker is the same, so
        // the length alone accounts for the break.
        k.over(ctyri[3].text == QStringLiteral("Pokračování.") && ctyri[3].cas == 30.5,
               QStringLiteral("odstavce: po 700 znacích má začít nový odstavec"));
    }

    // The first pause lasts 4 s (2 to 6) but follows a text without a closing full stop, so the
    // sentence goes on. The second lasts 5 s (8 to 13) after a finished sentence and opens a new
    // paragraph.
    const auto nedokoncena = zpSlozOdstavce({
        {Stopa::mono, 0, 2, QStringLiteral("Víš, kvůli")},
        {Stopa::mono, 6, 8, QStringLiteral("tomu, že to nejde.")},
        {Stopa::mono, 13, 14, QStringLiteral("Další věc.")},
    });
    const QStringList texty = textyOdstavcu(nedokoncena);
    k.over(texty == QStringList{QStringLiteral("Víš, kvůli tomu, že to nejde."),
                                QStringLiteral("Další věc.")},
           [&] {
               return QStringLiteral("odstavce: nedokončená věta má pokračovat: ") + seznam(texty);
           });
}

void uvozovky(Kontroly& k) {
    k.over(zpBezUvozovek(QStringLiteral("„Porada: termíny“")) == QStringLiteral("Porada: termíny"),
           QStringLiteral("uvozovky kolem názvu"));
    // The text starts and ends with quote marks, but the first pair closes after A. Stripping by
    // the outer characters alone would leave A“ a „B.
    k.over(zpBezUvozovek(QStringLiteral("„A“ a „B“")) == QStringLiteral("„A“ a „B“"),
           QStringLiteral("uvozovky: dvě citace nejsou obal"));
    // Only the outer layer goes; the Czech pair inside belongs to the title.
    k.over(zpBezUvozovek(QStringLiteral("\"Porada: „termíny“\"")) ==
               QStringLiteral("Porada: „termíny“"),
           QStringLiteral("uvozovky: vnější ASCII kolem české citace"));
}

void telo(Kontroly& k) {
    const auto odstavce = zpSlozOdstavce({
        {Stopa::mic, 4, 6, QStringLiteral("Dobrý den.")},
        {Stopa::system, 3725, 3727, QStringLiteral("Ahoj.")},
    });
    // The qualified name calls the function that writes the body, not this check of the same name.
    const QString text = kvelo::telo(QList<Odstavec>(odstavce.begin(), odstavce.end()));
    // 3725 s is 1 h 2 min 5 s, which gives 01:02:05. An empty line separates the paragraphs.
    k.over(text == QStringLiteral("**[00:00:04] Já:** Dobrý den.\n\n**[01:02:05] Ostatní:** Ahoj."),
           [&] { return QStringLiteral("tělo: '") + text + u'\''; });
    // The round trip matters: the reader must find the same two paragraphs in the text just
    // written.
    k.over(Prepis::parsujOdstavce(text).size() == 2,
           QStringLiteral("tělo: Prepis.parsujOdstavce nečte výsledek"));

    const auto mono = retez({
        {Stopa::mono, 0, 1, QStringLiteral("Raz.")},
        {Stopa::mono, 1.5, 2, QStringLiteral("Dva.")},
    });
    k.over(mono.size() == 1 && mono.front().mluvci == QStringLiteral("Mluvčí"),
           [&] { return QStringLiteral("mono: ") + seznam(popis(mono, true)); });

    // A lone ellipsis and a stock phrase are both filtered out, and the chain must then return an
    // empty list, not a paragraph without text.
    k.over(retez({
                     {Stopa::mic, 0, 1, QStringLiteral(" … ")},
                     {Stopa::system, 2, 3, QStringLiteral("Thank you.")},
                 })
               .empty(),
           QStringLiteral("prázdný přepis: má zbýt nic"));
}

void mluvci(Kontroly& k, const std::vector<Odstavec>& ctyri) {
    // The four paragraphs run Já, Ostatní, Já, Já; each name is expected once, in the order of
    // first appearance.
    const QStringList poradi = zpPoradiMluvcich(ctyri);
    k.over(poradi == QStringList{QStringLiteral("Já"), QStringLiteral("Ostatní")},
           [&] { return QStringLiteral("pořadí mluvčích ") + seznam(poradi); });

    const QString jmeno = QStringLiteral("Jana");
    // Old and new names pair up by position: Ostatní stands second in the old list, so it takes
    // the second new name, in the paragraph as well as in the speaker list.
    const auto prevzate = zpPrevezmiJmenaMluvcich(
        {{0, 0, QStringLiteral("Ostatní"), QStringLiteral("x")}},
        {QStringLiteral("Já"), QStringLiteral("Ostatní")}, {QStringLiteral("Já"), jmeno});
    k.over(!prevzate.odstavce.empty() && prevzate.odstavce.front().mluvci == jmeno &&
               prevzate.mluvci == QStringList{QStringLiteral("Já"), jmeno},
           [&] { return QStringLiteral("převzetí jména mluvčího: ") + seznam(prevzate.mluvci); });
}

}  // namespace

void odstavce(Kontroly& k) {
    std::vector<Odstavec> ctyri;
    odstavceSeLimitem(k, ctyri);
    uvozovky(k);
    telo(k);
    mluvci(k, ctyri);
}

}  // namespace kvelo::SamotestZpracovani
