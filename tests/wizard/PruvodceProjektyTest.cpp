/*
 * Checks how the names typed into the wizard's fields turn into the list of projects to create.
 * One table holds the typed fields, the projects that already exist and the expected result, and a
 * single loop runs each row through kZalozeni. Results are compared as lists, so order and
 * spelling count too.
 */
#include "wizard/PruvodceProjekty.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(PruvodceProjekty, TypedFieldsBecomeTheProjectsToCreate) {
    struct Pripad {
        const char* nazev;
        QStringList pole;
        QStringList existujici;
        QStringList ocekavano;
    };
    // Upper case with accents on purpose: the typed "ucetnictvi" matches it only if both case and
    // accents are ignored.
    const QString ucetnictvi = QStringLiteral("ÚČETNICTVÍ");
    // Of two equal names the first spelling wins, so "nový WEB" gives way to "Nový web". The limit
    // of 60 applies before the final trim: 59 letters, a space and "konec" are cut after the
    // space, which then goes, leaving 59. It counts whole visible characters, so 59 letters plus
    // an "e" with a combining accent stay together, although that makes 61 UTF-16 units, and only
    // the last "e" is dropped.
    const std::vector<Pripad> pripady{
        {"spaces, case duplicates, empty, a leading dot, the reserved name",
         {QStringLiteral("  Nový web "), QStringLiteral("nový WEB"), QString(),
          QStringLiteral(".skryty"), QStringLiteral("Nezařazeno"), QStringLiteral("nezarazeno")},
         {ucetnictvi},
         {QStringLiteral("Nový web"), QStringLiteral("skryty")}},
        {"an existing project without accents",
         {QStringLiteral("ucetnictvi"), QStringLiteral("Nábor")},
         {ucetnictvi},
         {QStringLiteral("Nábor")}},
        {"slash and colon become single spaces",
         {QStringLiteral("Klient/Web: Nábor")},
         {},
         {QStringLiteral("Klient Web Nábor")}},
        {"duplicates are found after cleaning",
         {QStringLiteral("Klient Web"), QStringLiteral("Klient/Web")},
         {},
         {QStringLiteral("Klient Web")}},
        {"control characters are spaces; only dots, spaces or controls is nothing",
         {QStringLiteral("Tab\tu\nnás"), QStringLiteral("..."), QStringLiteral(" \t "),
          QStringLiteral(". ."), QStringLiteral("\u200b")},
         {},
         {QStringLiteral("Tab u nás")}},
        {"dots behind spaces at the start go too",
         {QStringLiteral(".. .web")},
         {},
         {QStringLiteral("web")}},
        {"a trailing dot and other punctuation stay",
         {QStringLiteral("Firma s.r.o."), QStringLiteral("A\\B")},
         {},
         {QStringLiteral("Firma s.r.o."), QStringLiteral("A\\B")}},
        {"only the first five",
         {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3"), QStringLiteral("a4"),
          QStringLiteral("a5"), QStringLiteral("a6"), QStringLiteral("a7"), QStringLiteral("a8")},
         {},
         {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3"), QStringLiteral("a4"),
          QStringLiteral("a5")}},
        {"200 letters are cut to 60",
         {QString(200, QLatin1Char('a'))},
         {},
         {QString(60, QLatin1Char('a'))}},
        {"a cut that ends in a space is trimmed",
         {QString(59, QLatin1Char('b')) + QStringLiteral(" konec")},
         {},
         {QString(59, QLatin1Char('b'))}},
        {"the cut never splits a character",
         {QString(59, QLatin1Char('c')) + QStringLiteral("e\u0301e")},
         {},
         {QString(59, QLatin1Char('c')) + QStringLiteral("e\u0301")}},
    };
    for (const Pripad& p : pripady) {
        // Adds the row's description to a failure, since all rows share one assertion.
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(PruvodceProjekty::kZalozeni(p.pole, p.existujici), p.ocekavano);
    }
}

}  // namespace
}  // namespace kvelo
