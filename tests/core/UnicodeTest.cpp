/*
 * Pins the results of the text helpers for input where one visible character takes several UTF-16
 * units, where surrogates stand alone and where invisible or control characters appear. The
 * helpers are called as plain functions, and no test prepares anything for another. Counting and
 * cutting work on visible characters, conversion to scalars on code points and the size helper on
 * UTF-8 bytes, so one string can have three different lengths.
 */
#include "core/Unicode.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(Unicode, CountsUserPerceivedCharacters) {
    // The woman technologist is five UTF-16 units, two surrogate pairs and a joiner, yet counts as
    // 1; so does the pair CR LF.
    const struct {
        QString text;
        qsizetype znaku;
    } pripady[] = {
        {QString(), 0},
        {QStringLiteral("Porada"), 6},
        {QString::fromUtf8("c\u030C"), 1},                     // c + combining caron
        {QString::fromUtf8("\U0001F469\u200D\U0001F4BB"), 1},  // woman technologist (ZWJ)
        {QString::fromUtf8("\U0001F1E8\U0001F1FF"), 1},        // flag pair
        {QString::fromUtf8("a\U0001D11Eb"), 3},                // non-BMP musical symbol
        {QStringLiteral("\r\n"), 1},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text.toStdString());
        EXPECT_EQ(Unicode::pocetZnaku(p.text), p.znaku);
        // Joining the pieces must give the text back, so a right count cannot hide lost
        // characters.
        EXPECT_EQ(Unicode::znaky(p.text).join(QString()), p.text);
    }
}

TEST(Unicode, PrefixAndSuffixNeverSplitACluster) {
    // Four visible characters in 9 units: a (1), e with its accent (2), the technologist (5) and z
    // (1). The first two are thus 3 units long, and a count above four returns the whole text.
    const QString text = QString::fromUtf8("ae\u0301\U0001F469\u200D\U0001F4BBz");
    EXPECT_EQ(Unicode::prvniZnaky(text, 2), QString::fromUtf8("ae\u0301"));
    EXPECT_EQ(Unicode::prvniZnaky(text, 3),
              QString::fromUtf8("ae\u0301\U0001F469\u200D\U0001F4BB"));
    EXPECT_EQ(Unicode::prvniZnaky(text, 0), QString());
    EXPECT_EQ(Unicode::prvniZnaky(text, 99), text);
    EXPECT_EQ(Unicode::posledniZnaky(text, 2),
              QString::fromUtf8("\U0001F469\u200D\U0001F4BBz"));
    EXPECT_EQ(Unicode::posledniZnaky(text, 3), text.mid(1));
    EXPECT_EQ(Unicode::posledniZnaky(text, 0), QString());
    EXPECT_EQ(Unicode::posledniZnaky(text, 99), text);
}

TEST(Unicode, ComparesCanonicalEquivalents) {
    // The composed form is one unit and the decomposed one two, so a plain QString comparison
    // would call them different. Letter case still counts.
    EXPECT_TRUE(Unicode::stejne(QString::fromUtf8("\u010D"), QString::fromUtf8("c\u030C")));
    EXPECT_FALSE(Unicode::stejne(QStringLiteral("Porada"), QStringLiteral("porada")));
    EXPECT_EQ(Unicode::nfc(QString::fromUtf8("e\u0301")), QString::fromUtf8("\u00E9"));
}

TEST(Unicode, ScalarsKeepSurrogatePairsWhole) {
    const QString text = QString::fromUtf8("x\U0001F600");
    const auto s = Unicode::skalary(text);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1], U'\U0001F600');
    EXPECT_EQ(Unicode::zeSkalaru(s), text);

    // A high surrogate followed by b has no partner: it becomes U+FFFD and must not swallow the b.
    QString osamely = QStringLiteral("a");
    osamely.append(QChar(0xD83D));
    osamely.append(QLatin1Char('b'));
    EXPECT_EQ(Unicode::skalary(osamely), (std::vector<char32_t>{U'a', 0xFFFD, U'b'}));
}

TEST(Unicode, TrimsOnlySpacesAndTabs) {
    // Narrower than QString::trimmed, which would also take the line feed, the carriage return and
    // the no-break space. In "\r a" the carriage return stops the trimming, so the space behind it
    // stays.
    const struct {
        QString text;
        QString oriznuty;
    } pripady[] = {
        {QString(), QString()},
        {QStringLiteral(" \t "), QString()},
        {QStringLiteral("\t a b \t"), QStringLiteral("a b")},
        {QStringLiteral("a\n"), QStringLiteral("a\n")},
        {QStringLiteral("\r a"), QStringLiteral("\r a")},
        {QString::fromUtf8("\u00A0a"), QString::fromUtf8("\u00A0a")},  // no-break space stays
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text.toStdString());
        EXPECT_EQ(Unicode::orizniMezery(p.text), p.oriznuty);
    }
}

TEST(Unicode, InvalidUtf8BecomesReplacementCharacters) {
    // How many replacement characters stand for the two bad bytes is left open; the valid text
    // around them must survive.
    const QString text = Unicode::zUtf8(QByteArray("ok\xff\xfe!", 5));
    EXPECT_TRUE(text.startsWith(QStringLiteral("ok")));
    EXPECT_TRUE(text.endsWith(QLatin1Char('!')));
    EXPECT_TRUE(text.contains(QChar(0xFFFD)));
    EXPECT_EQ(Unicode::zUtf8(QByteArray("\xc4\x8d", 2)), QString::fromUtf8("\u010D"));
}

TEST(Unicode, CountsTheBytesOfUtf8AsTheEncoderWritesThem) {
    // The euro sign, the emoji and a take 3 + 4 + 1 = 8 bytes. Lone surrogates have no UTF-8 form,
    // so the count has to agree with whatever the encoder writes in their place.
    const QString texty[] = {
        QString(),
        QStringLiteral("Porada"),
        QString::fromUtf8("Žluťoučký kůň"),
        QString::fromUtf8("\u20AC\U0001F600a"),
        QString(QChar(0xD83D)) + QStringLiteral("x"),  // a lone high surrogate
        QString(QChar(0xDE00)),                        // a lone low surrogate
        QString(QChar(0xD83D)),                        // one at the very end
    };
    for (const QString& text : texty) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Unicode::bajtuUtf8(text), text.toUtf8().size());
    }
}

TEST(Unicode, ControlCharactersAreReplacedOneForOne) {
    EXPECT_EQ(Unicode::bezRidicichZnaku(QString::fromUtf8("a\tb\nc\u200Dd e")),
              QString::fromUtf8("a b c d e"));
    // The explicit length of 9 carries the text past the embedded NUL; without it the string would
    // end after z.
    const QString sNulou = QStringView(u"x\u2028y\u2029z\u0000w\u00ADv", 9).toString();
    EXPECT_EQ(Unicode::bezRidicichZnaku(sNulou), QString::fromUtf8("x y z w v"));
    EXPECT_EQ(Unicode::bezRidicichZnaku(QString::fromUtf8("  Příliš\u00A0\U0001F600  ")),
              QString::fromUtf8("  Příliš\u00A0\U0001F600  "));
}

// What a terminal would act on is shown as U+FFFD, one for each character:
// escape and control sequences (C0 and C1), carriage returns that would
// overwrite a line, bidirectional overrides and zero-width characters. Line
// feeds and tabs, which the modes' own lines use, and every visible letter
// stay.
TEST(Unicode, TextForATerminalHoldsNothingThatControlsIt) {
    // Without its ESC the rest of a sequence, such as [31m, is ordinary text, so it is kept.
    const struct {
        const char16_t* text;
        const char16_t* naTerminal;
    } pripady[] = {
        {u"\x1b]0;titulek\x07", u"\uFFFD]0;titulek\uFFFD"},
        {u"\x1b[2J\x1b[31mčervená", u"\uFFFD[2J\uFFFD[31mčervená"},
        {u"hotovo\rchyba", u"hotovo\uFFFDchyba"},
        {u"\u009b31m\u0085", u"\uFFFD31m\uFFFD"},
        {u"\u202eRTL\u200b\u2066x\u2028", u"\uFFFDRTL\uFFFD\uFFFDx\uFFFD"},
        {u"pid\tkvelo\nřádek 2", u"pid\tkvelo\nřádek 2"},
        {u"Příliš\u00a0žluťoučký \U0001F600", u"Příliš\u00a0žluťoučký \U0001F600"},
    };
    for (const auto& p : pripady) {
        const QString text = QString::fromUtf16(p.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Unicode::bezpecneProTerminal(text), QString::fromUtf16(p.naTerminal));
    }
}

// The characters a title may not hold are control and format characters;
// a name loses them, a line break parts words as a space does, and every
// visible letter stays.
TEST(Unicode, InvisibleCharactersLeaveANameWhole) {
    EXPECT_TRUE(Unicode::jeRidiciZnak(U'\u202e'));
    EXPECT_TRUE(Unicode::jeRidiciZnak(U'\u200b'));
    EXPECT_TRUE(Unicode::jeRidiciZnak(U'\x1b'));
    EXPECT_FALSE(Unicode::jeRidiciZnak(U'\u00a0'));
    EXPECT_FALSE(Unicode::jeRidiciZnak(U'č'));
    // The line break becomes a space while the zero-width character before it vanishes, so RTL and
    // B end up one space apart.
    EXPECT_EQ(Unicode::bezNeviditelnych(
                  QString::fromUtf16(u"Bez data \x1b]0;x\x07 \u202eRTL\u200b\nB")),
              QStringLiteral("Bez data ]0;x RTL B"));
}

}  // namespace
}  // namespace kvelo
