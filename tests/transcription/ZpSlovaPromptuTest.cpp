/*
 * Checks which words are offered to speech recognition as a hint, and the Czech sentence built
 * from them. Dictionary entries come first, followed by project names or by the words of one
 * chosen project. Entries are tidied, softened when written in capitals, stripped of duplicates
 * and then taken in order until a character budget runs out. Because the budget cuts from the end,
 * the order of the list decides what survives.
 */
#include "transcription/ZpSlovaPromptu.h"

#include "core/Unicode.h"

#include "Pripravky.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::u;

QStringList slova(std::initializer_list<const char*> texty) {
    QStringList seznam;
    for (const char* t : texty) {
        seznam.append(u(t));
    }
    return seznam;
}

Projekt projekt(const char* nazev, std::initializer_list<const char*> klicova = {}) {
    Projekt p;
    p.nazev = u(nazev);
    p.klicovaSlova = slova(klicova);
    return p;
}

TEST(ZpSlovaPromptu, DictionaryThenNamesWithoutDuplicatesBlanksOrThePseudoProject) {
    // "alfa" repeats "Alfa" in another case, so the first spelling wins. "Nezařazeno" is the
    // pseudo-project and is left out.
    EXPECT_EQ(zpSlovaPromptu(u("Alfa, Beta, alfa ,  , Gama"),
                             slova({"VÝVOJ A TESTY", "CRM WEB", "Nezařazeno"})),
              slova({"Alfa", "Beta", "Gama", "Vývoj a Testy", "CRM Web"}));
    // Semicolons and line breaks separate entries, spaces do not.
    EXPECT_EQ(zpSlovaPromptu(u("Jan Novák;Eva\nPetr\r\n,,"), {}),
              slova({"Jan Novák", "Eva", "Petr"}));
    EXPECT_EQ(zpSlovaPromptu(QString(), {}), QStringList());
    // Entries made of punctuation alone count as blank.
    EXPECT_EQ(zpSlovaPromptu(u("…, --"), {}), QStringList());
}

TEST(ZpSlovaPromptu, SoftensTextWrittenInCapitals) {
    // Each text goes in as a dictionary entry with no projects. The same length can end
    // differently: "ŮKOL" alone stays, since a short single word may be an abbreviation, but
    // "ROKU" beside another word becomes "Roku". Inside a phrase "CRM" or "IT" keeps its capitals,
    // and connecting words go to lower case, even an opening "THE".
    const struct {
        const char* vstup;
        const char* vystup;
    } pripady[] = {
        {"API", "API"},                        // a single short word
        {"CRM", "CRM"},                        // no vowel
        {"KALENDÁŘ", "Kalendář"},              // a long single word
        {"M4", "M4"},                          // two characters
        {"FAKTURACE ROKU", "Fakturace Roku"},  // several words
        {"PROJEKT46", "Projekt46"},
        {"PSTR", "PSTR"},
        {"ŮKOL", "ŮKOL"},                    // one short word stays even with a vowel
        {"THE END OF IT", "the End of IT"},  // connecting words only between others
        {"A", "A"},                          // a lone connecting word is not one
        {"eShop Tým", "eShop Tým"},          // mixed case is never changed
        {"2024", "2024"},                    // no letter
        {"  SLUŽBY  PRO   FIRMY ", "Služby pro Firmy"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.vstup);
        EXPECT_EQ(zpSlovaPromptu(u(p.vstup), {}), slova({p.vystup}));
    }
}

TEST(ZpSlovaPromptu, StopsAtTheFirstWordThatDoesNotFitTheBudget) {
    QStringList slovnik;
    for (int i = 0; i < 200; ++i) {
        // Padding to three digits gives every entry the same length of 8, which the sum below
        // relies on.
        slovnik.append(QStringLiteral("Slovo%1").arg(i, 3, 10, QLatin1Char('0')));
    }
    // Each entry takes 8 characters and 2 for its separator: 19 fit into 190.
    const QStringList vybrana = zpSlovaPromptu(slovnik.join(QLatin1Char(',')), {});
    EXPECT_EQ(vybrana, slovnik.mid(0, 19));

    // A long word that does not fit ends the list; a short one after it is not tried.
    const QString dlouhe(185, QLatin1Char('x'));
    // "Ab" takes 4 and the long word 185 + 2, together 191, one over the budget. "Cd" would still
    // fit, but the list has already ended.
    EXPECT_EQ(zpSlovaPromptu(u("Ab,") + dlouhe + u(",Cd"), {}), slova({"Ab"}));
    // Exactly at the budget: 188 characters and their separator.
    const QString presne(188, QLatin1Char('y'));
    EXPECT_EQ(zpSlovaPromptu(presne + u(",Z"), {}), QStringList{presne});
    // Characters are what the user sees: a composed letter counts once.
    const QString slozene = QString(94, QLatin1Char('e')) + u("\u030C");
    EXPECT_EQ(Unicode::pocetZnaku(slozene), 94);
    // The two entries take 94 + 2 and 92 + 2, exactly 190. Counted in code units the first would
    // be 95 long, and the second would no longer fit.
    EXPECT_EQ(zpSlovaPromptu(slozene + u(",") + QString(92, QLatin1Char('f')), {}).size(), 2);
}

TEST(ZpSlovaPromptu, TheMeetingsProjectWhenAskedFor) {
    // The names and key words overlap on purpose: "Alfa" is also part of "Webová Alfa", and "IT"
    // is too short to be looked for in a title.
    const QList<Projekt> projekty{
        projekt("Alfa", {"web", "eshop"}),
        projekt("Beta", {"CRM", "IT"}),
        projekt("Gama"),
        projekt("Webová Alfa"),
    };
    const QString slovnik = u("Slovník");
    // A forced project wins and is trimmed before the lookup; otherwise the title has to point to
    // exactly one project. "Porada k ESHOPU, CRM!" gives Beta, because "ESHOPU" is not the whole
    // word "eshop". When no single project is found, all names are used and the title is not
    // added.
    const struct {
        const char* nazev;
        std::optional<QString> vynuceny;
        std::optional<QString> schuzka;
        bool podleProjektu;
        QStringList ocekavana;
    } pripady[] = {
        {"off: every project name", QStringLiteral("Beta"), QStringLiteral("Porada Beta"), false,
         slova({"Slovník", "Alfa", "Beta", "Gama", "Webová Alfa"})},
        {"a forced project: its name, key words and the title", u("  Beta\n"), u("Porada"), true,
         slova({"Slovník", "Beta", "CRM", "IT", "Porada"})},
        {"a forced project that does not exist, no title", u("Delta"), std::nullopt, true,
         slova({"Slovník", "Alfa", "Beta", "Gama", "Webová Alfa"})},
        {"a title naming one project by a key word", std::nullopt, u("Porada k ESHOPU, CRM!"), true,
         slova({"Slovník", "Beta", "CRM", "IT", "Porada k ESHOPU, CRM!"})},
        {"a title naming two projects: all names", std::nullopt, u("Alfa a Gama"), true,
         slova({"Slovník", "Alfa", "Beta", "Gama", "Webová Alfa"})},
        {"diacritics and case do not matter", std::nullopt, u("gáma – plán"), true,
         slova({"Slovník", "Gama", "gáma – plán"})},
        {"a key word under three characters never matches", std::nullopt, u("IT porada"), true,
         slova({"Slovník", "Alfa", "Beta", "Gama", "Webová Alfa"})},
        {"a name inside another word does not match", std::nullopt, u("Gamaset"), true,
         slova({"Slovník", "Alfa", "Beta", "Gama", "Webová Alfa"})},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(zpSlovaPromptu(slovnik, projekty, p.vynuceny, p.schuzka, p.podleProjektu),
                  p.ocekavana);
    }
}

TEST(ZpSlovaPromptu, CzechPromptFromDictionaryAndProjects) {
    // The words follow the opening sentence as a list with commas, and the pseudo-project is left
    // out here too.
    EXPECT_EQ(zpWhisperPrompt(u("Alfa"), slova({"Beta", "Nezařazeno"})),
              u("Dobrý den, tohle je přepis pracovní schůzky v češtině. Zazní: Alfa, Beta."));
    // Without words the second sentence disappears completely, so no empty "Zazní:" is left at the
    // end.
    EXPECT_EQ(zpWhisperPrompt(QString(), {}),
              u("Dobrý den, tohle je přepis pracovní schůzky v češtině."));
}

}  // namespace
}  // namespace kvelo
