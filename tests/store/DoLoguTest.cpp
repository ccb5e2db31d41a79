/*
 * Checks the phrases that stand in for user data in the log: a title is reduced to its length, a
 * project to whether there is one, a file to its extension, a text to its size and a path to its
 * folders at most. The calls run while the table is built, and the loop then compares plain
 * strings.
 */
#include "store/DoLogu.h"

#include "core/Cesty.h"
#include "store/Projekt.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(DoLogu, PhrasesNeverCarryTheContent) {
    // Titles count visible characters, so "Čaj" with a combining accent is 3 although it holds 4
    // code units. Texts count UTF-8 bytes: "Účtárna" has 7 letters, three of them two bytes long,
    // hence 10 B. Outside the home folder even the folder names are hidden.
    const struct {
        QString phrase;
        QString expected;
    } pripady[] = {
        {DoLogu::nazev(std::nullopt), QStringLiteral("bez názvu")},
        {DoLogu::nazev(QString()), QStringLiteral("bez názvu")},
        {DoLogu::nazev(QStringLiteral("Účtárna")), QStringLiteral("název 7 znaků")},
        {DoLogu::nazev(QStringLiteral("Čaj\u0301")), QStringLiteral("název 3 znaků")},
        {DoLogu::projekt(std::nullopt), QStringLiteral("nezařazeno")},
        {DoLogu::projekt(QString()), QStringLiteral("nezařazeno")},
        {DoLogu::projekt(Projekt::nezarazeno), QStringLiteral("nezařazeno")},
        {DoLogu::projekt(QStringLiteral("Klient")), QStringLiteral("zařazeno do projektu")},
        {DoLogu::soubor(QStringLiteral("/a/Porada s Evou.MD")), QStringLiteral("soubor .md")},
        {DoLogu::soubor(QStringLiteral("/a/Porada")), QStringLiteral("soubor")},
        {DoLogu::soubor(QStringLiteral("/a/hovor.M4A")), QStringLiteral("soubor .m4a")},
        // Extensions that are really words or forged lines of someone else's.
        {DoLogu::soubor(QString::fromUtf8("/a/a.x]\n2026-12-14 04:40:00 Zpracování 2026: hotovo")),
         QStringLiteral("soubor")},
        {DoLogu::soubor(QStringLiteral("/a/a.mp3\r")), QStringLiteral("soubor")},
        {DoLogu::soubor(QStringLiteral("/a/a.Porada_s_Evou_Novakovou")), QStringLiteral("soubor")},
        {DoLogu::soubor(QString::fromUtf8("/a/a.čaj")), QStringLiteral("soubor")},
        {DoLogu::text(QStringLiteral("Účtárna")), QStringLiteral("10 B")},
        {DoLogu::text(QString()), QStringLiteral("0 B")},
        {DoLogu::cesta(Cesty::home() + QStringLiteral("/Dokumenty/Kvelo/Tým/Porada.md")),
         QStringLiteral("~/Dokumenty/Kvelo/Tým/…")},
        {DoLogu::cesta(QStringLiteral("/media/jan/USB/Porada.md")), QStringLiteral("‹disk›/…")},
    };
    for (const auto& p : pripady) {
        // Several rows expect the same phrase, so this trace narrows a failure down to a group of
        // rows.
        SCOPED_TRACE(p.expected.toStdString());
        EXPECT_EQ(p.phrase, p.expected);
    }
}

}  // namespace
}  // namespace kvelo
