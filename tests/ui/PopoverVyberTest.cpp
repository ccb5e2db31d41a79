/*
 * Checks the plain functions that decide what the popover shows: how many recent recordings fit,
 * which notice card wins, what the Czech texts say, how sound levels are smoothed and drawn, and
 * which language a sentence for participants uses. Most tests walk a table of named inputs and
 * expected results, with a scoped trace or streamed value identifying the failing row. Times are
 * passed in as fixed dates, so no result depends on the clock. The tests share no data; only the
 * helper that builds a session is used by more than one. The level history is the one object
 * tested through a sequence of calls, where each new value depends on the previous one.
 */
#include "app/popover/LiTextyZpracovani.h"
#include "app/popover/PopoverVyber.h"

#include "core/NastaveniSystemu.h"
#include "permissions/HlaskyPovoleni.h"
#include "processing/Zpracovani.h"
#include "ui/LiTexty.h"
#include "ui/VetaProUcastniky.h"
#include "ui/popover/LiHistorie.h"
#include "ui/popover/LiSloupce.h"
#include "ui/popover/LiUkazatele.h"
#include "ui/spolecne/LiPruh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kvelo {
namespace {

using PopoverVyber::Karta;
using PopoverVyber::VstupRozpoctu;

// The budget starts at 6 rows for an idle popover and shrinks as other content needs room.
// Recording brings it to 4, and a question on top of that to 2. The flags are not simply additive:
// some of them count only in a certain state, which the table covers in both states.
TEST(PopoverVyber, RecentListBudget) {
    struct Pripad {
        const char* nazev;
        VstupRozpoctu vstup;
        int ocekavano;
    };
    // The parameter type is spelled out because a braced list such as {StavSeance::chyba} cannot
    // be deduced for a plain auto parameter.
    const auto zpracovani = [](std::initializer_list<StavSeance> stavy) {
        VstupRozpoctu v;
        v.zpracovani = stavy;
        return v;
    };
    // The inputs below are built by copying, so sDotazem, sAktualizaci and
    // nepripravenoPriNahravani all inherit the recording flag. Changing this base changes their
    // rows too.
    VstupRozpoctu nahrava;
    nahrava.nahrava = true;
    VstupRozpoctu sDotazem = nahrava;
    sDotazem.dotaz = true;
    VstupRozpoctu sAktualizaci = nahrava;
    sAktualizaci.aktualizace = true;
    VstupRozpoctu sKartou;
    sKartou.upozorneni = true;
    // Paired with nepripraveno below: both expect 4, but for different reasons. Idle, the
    // readiness problem takes two rows from 6; while recording, the 4 comes from recording alone
    // and the problem takes nothing more.
    VstupRozpoctu nepripravenoPriNahravani = nahrava;
    nepripravenoPriNahravani.nepripraveno = true;
    VstupRozpoctu nepripraveno;
    nepripraveno.nepripraveno = true;
    VstupRozpoctu dotazBezNahravani;
    dotazBezNahravani.dotaz = true;
    // Starts from recording with a question, which already gives 2, and adds a notice, a model row
    // and two failed entries. The result must stay at 2, so this row pins the lower bound rather
    // than another subtraction.
    VstupRozpoctu vseNajednou = sDotazem;
    vseNajednou.upozorneni = true;
    vseNajednou.radekModelu = true;
    vseNajednou.zpracovani = {StavSeance::chyba, StavSeance::chyba};
    // Empty braces give a default input, the idle case with 6 rows. Entry height matters as well
    // as entry count: one failed entry alone lowers 6 to 4, and three entries without a failure
    // lower it to 2.
    const std::vector<Pripad> pripady{
        {"idle, models ready", {}, 6},
        {"recording", nahrava, 4},
        {"recording with a question", sDotazem, 2},
        {"production with updates while recording", sAktualizaci, 3},
        {"idle with a notice card", sKartou, 4},
        {"idle, not ready", nepripraveno, 4},
        {"a readiness problem is hidden while recording", nepripravenoPriNahravani, 4},
        {"a question counts only while recording", dotazBezNahravani, 6},
        {"idle with three processing entries",
         zpracovani({StavSeance::ceka, StavSeance::zpracovava, StavSeance::ceka}), 2},
        {"a failed entry takes a taller row", zpracovani({StavSeance::chyba}), 4},
        {"everything at once still leaves two rows", vseNajednou, 2},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(PopoverVyber::pocetPoslednich(p.vstup), p.ocekavano);
    }
}

// The countdown text never promises less than three seconds: 0, 1, 2 and 3 all read as 3, while 10
// is shown unchanged. The seconds affect only the countdown mode; the other modes have fixed
// sentences.
TEST(PopoverVyber, RecordSubtitleNamesAtLeastThreeSeconds) {
    for (const int s : {0, 1, 2, 3}) {
        EXPECT_EQ(PopoverVyber::podtitulNahrat(RezimDetekce::odpocet, s),
                  QStringLiteral("Nahrávání se nabídne a\u00A0po 3\u00A0s\u00A0spustí"));
    }
    EXPECT_EQ(PopoverVyber::podtitulNahrat(RezimDetekce::odpocet, 10),
              QStringLiteral("Nahrávání se nabídne a\u00A0po 10\u00A0s\u00A0spustí"));
    EXPECT_EQ(PopoverVyber::podtitulNahrat(RezimDetekce::zeptat, 5),
              QStringLiteral("Při hovoru se nabídne nahrávání"));
    EXPECT_EQ(PopoverVyber::podtitulNahrat(RezimDetekce::automaticky, 5),
              QStringLiteral("Hovory se nahrávají automaticky"));
    EXPECT_EQ(PopoverVyber::podtitulNahrat(RezimDetekce::vypnuto, 5),
              QStringLiteral("Hledání hovorů je vypnuté"));
    // The last argument reports that the sound server is not running. It overrides the text of all
    // four modes, since none of them could record in that state.
    for (const RezimDetekce rezim : {RezimDetekce::zeptat, RezimDetekce::odpocet,
                                     RezimDetekce::automaticky, RezimDetekce::vypnuto}) {
        EXPECT_EQ(PopoverVyber::podtitulNahrat(rezim, 5, true),
                  QStringLiteral("Zvukový server neběží"));
    }
}

// Fills only the fields these tests look at. Leaving out the start time gives a null QDateTime,
// which is fine for tests that do not filter by date.
Seance seance(const QString& id, StavSeance stav, const QDateTime& zacatek = {}) {
    Seance s;
    s.id = id;
    s.stav = stav;
    s.zacatek = zacatek;
    return s;
}

TEST(PopoverVyber, ProcessingListAddsFailedOnesFromTheLastWeekOnce) {
    // The failure six days old is kept and the one eight days old is dropped. The finished session
    // is recent enough but is excluded by its state, so two of the four remain.
    const QDateTime ted(QDate(2026, 3, 15), QTime(12, 0));
    const QList<Seance> naDisku{
        seance(QStringLiteral("sest-dni"), StavSeance::chyba, ted.addDays(-6)),
        seance(QStringLiteral("osm-dni"), StavSeance::chyba, ted.addDays(-8)),
        seance(QStringLiteral("hotova"), StavSeance::hotovo, ted.addDays(-1)),
        seance(QStringLiteral("ve-fronte"), StavSeance::chyba, ted.addDays(-1)),
    };
    const QList<Seance> chybne = PopoverVyber::chybneZaTyden(naDisku, ted);
    ASSERT_EQ(chybne.size(), 2);
    EXPECT_EQ(chybne[0].id, QStringLiteral("sest-dni"));

    // This session is also among the failed ones on disk, as when a failed item has been queued
    // again. Merging by id must then list it once.
    const QList<Seance> fronta{seance(QStringLiteral("ve-fronte"), StavSeance::ceka)};
    // The queue comes first and its copy wins: ve-fronte appears as waiting, not failed. Only
    // sest-dni is appended from the failed list, giving 2 entries instead of 3.
    const QList<Seance> seznam = PopoverVyber::zpracovani(fronta, chybne);
    ASSERT_EQ(seznam.size(), 2);
    EXPECT_EQ(seznam[0].id, QStringLiteral("ve-fronte"));
    EXPECT_EQ(seznam[0].stav, StavSeance::ceka);
    EXPECT_EQ(seznam[1].id, QStringLiteral("sest-dni"));
}

TEST(PopoverVyber, NoticeCardChoice) {
    const QString obecne = QStringLiteral("Nahrávání se nespustilo.");
    const QString povoleni = QStringLiteral("Kvelo nemá povolení k nahrávání mikrofonu.");
    // Carries the same sentence as the general notice. That equality is what ties the technical
    // details to the card; a notice with different text gets no details even though a start
    // failure is present.
    const LidskaChyba start{obecne, QStringLiteral("pa_stream_connect_record: odmítnuto")};
    const Pripravenost::Problem misto{QStringLiteral("misto"), QStringLiteral("Dochází místo."),
                                      false};
    const Pripravenost::Problem whisper{QStringLiteral("whisper"),
                                        QStringLiteral("Chybí whisper-cli."), true};
    const Pripravenost::Nastaveni uloziste{
        QStringLiteral("Spravovat úložiště…"), QStringLiteral("/usr/bin/baobab"), {}};
    // The first five fields after the name are the arguments of vyberKartu, apart from nastaveni,
    // which follows them; the rest describe the expected card. An empty druh means that no card is
    // expected, and the remaining expectations are then not compared.
    struct Pripad {
        const char* nazev;
        std::optional<QString> upozorneni, chybiPovoleni;
        std::optional<LidskaChyba> chybaStartu;
        std::optional<Pripravenost::Problem> nepripraveno;
        bool nahrava;
        std::optional<Pripravenost::Nastaveni> nastaveni;
        std::optional<Karta::Druh> druh;
        bool zavazne, lzeSkryt, sPodrobnostmi;
        std::optional<QString> akce;
    };
    // The rows fix the priority: a general notice beats a missing permission, which beats a
    // readiness problem. Only the general notice can be dismissed. A readiness card takes its
    // severity from the problem itself, so misto is not serious and whisper is, and it has an
    // action only when a settings place is supplied.
    const std::vector<Pripad> pripady{
        {"a general notice wins over a missing permission",
         obecne,
         povoleni,
         {},
         {},
         false,
         {},
         Karta::Druh::obecne,
         false,
         true,
         false,
         {}},
        {"a start failure's sentence brings its details",
         obecne,
         {},
         start,
         {},
         false,
         {},
         Karta::Druh::obecne,
         false,
         true,
         true,
         {}},
        {"another notice shows no details",
         QStringLiteral("Něco jiného."),
         {},
         start,
         {},
         false,
         {},
         Karta::Druh::obecne,
         false,
         true,
         false,
         {}},
        {"a missing permission is red and asks to allow",
         {},
         povoleni,
         {},
         misto,
         false,
         {},
         Karta::Druh::povoleni,
         true,
         false,
         false,
         PopoverVyber::povolit},
        {"a sound server that does not run is red and has nothing to allow",
         {},
         HlaskyPovoleni::serverNebezi(),
         {},
         misto,
         false,
         {},
         Karta::Druh::povoleni,
         true,
         false,
         false,
         {}},
        {"low disk space: manage storage, no dismiss",
         {},
         {},
         {},
         misto,
         false,
         uloziste,
         Karta::Druh::nepripraveno,
         false,
         false,
         false,
         uloziste.nazev},
        {"a serious readiness problem without a settings place",
         {},
         {},
         {},
         whisper,
         false,
         {},
         Karta::Druh::nepripraveno,
         true,
         false,
         false,
         {}},
        {"a readiness problem hides while recording",
         {},
         {},
         {},
         misto,
         true,
         uloziste,
         {},
         false,
         false,
         false,
         {}},
        {"nothing to say", {}, {}, {}, {}, false, {}, {}, false, false, false, {}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const std::optional<Karta> karta = PopoverVyber::vyberKartu(
            p.upozorneni, p.chybiPovoleni, p.chybaStartu, p.nepripraveno, p.nahrava, p.nastaveni);
        // Must come before the dereferences below. ASSERT_EQ leaves the whole test on a mismatch,
        // so neither optional is read while empty; where both are empty, the row is done and the
        // loop moves on.
        ASSERT_EQ(karta.has_value(), p.druh.has_value());
        if (!karta) {
            continue;
        }
        EXPECT_EQ(karta->druh, *p.druh);
        EXPECT_EQ(karta->zavazne, p.zavazne);
        EXPECT_EQ(karta->lzeSkryt(), p.lzeSkryt);
        EXPECT_EQ(karta->podrobnosti.has_value(), p.sPodrobnostmi);
        EXPECT_EQ(karta->nazevAkce, p.akce);
    }
}

// Only a card without an action of its own offers the settings its text
// names; the view shows "Otevřít Nastavení" for that address.
TEST(PopoverVyber, NoticeCardOffersTheSettingsItsTextNames) {
    // The same sentence is used as a notice, a readiness problem, a start failure and a permission
    // text, so the differing panel results come from the kind of card and not from the wording.
    const QString mikrofon = QStringLiteral("Mikrofon neposílá zvuk. Zkontroluj ho v nastavení.");
    const Pripravenost::Problem bezNastaveni{QStringLiteral("mikrofon"), mikrofon, true};
    struct Pripad {
        const char* nazev;
        std::optional<QString> upozorneni, chybiPovoleni;
        std::optional<LidskaChyba> chybaStartu;
        std::optional<Pripravenost::Problem> nepripraveno;
        std::optional<QString> panel;
    };
    const std::vector<Pripad> pripady{
        {"a notice naming the microphone", mikrofon, {}, {}, {}, NastaveniSystemu::mikrofon},
        {"a not-ready card without an opener",
         {},
         {},
         {},
         bezNastaveni,
         NastaveniSystemu::mikrofon},
        {"a notice naming nothing to set",
         QStringLiteral("Nahrávka byla krátká."),
         {},
         {},
         {},
         std::nullopt},
        {"a start failure offers retry and report instead",
         mikrofon,
         {},
         LidskaChyba{mikrofon, QStringLiteral("pa_stream_connect_record: odmítnuto")},
         {},
         std::nullopt},
        {"the missing permission has its own action", {}, mikrofon, {}, {}, std::nullopt},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // Recording is off and no settings opener is given, so the readiness row does get a card
        // and that card has no action of its own, which is the condition for offering a panel.
        const std::optional<Karta> karta = PopoverVyber::vyberKartu(
            p.upozorneni, p.chybiPovoleni, p.chybaStartu, p.nepripraveno, false, std::nullopt);
        ASSERT_TRUE(karta);
        EXPECT_EQ(karta->panel, p.panel);
    }
}

// Czech has three forms here: 1 takes "sekundu", 2 to 4 take "sekundy" and the rest "sekund". The
// choice uses the whole number, not its last digit, so 21 reads "21 sekund"; zero and negative
// values take the last form too.
TEST(LiTexty, Sekundy) {
    const std::vector<std::pair<int, const char*>> pripady{
        {1, "1 sekundu"}, {2, "2 sekundy"},  {4, "4 sekundy"},  {0, "0 sekund"},
        {5, "5 sekund"},  {21, "21 sekund"}, {-1, "-1 sekund"},
    };
    for (const auto& [n, text] : pripady) {
        EXPECT_EQ(liSekundy(n), QString::fromUtf8(text)) << n;
    }
}

TEST(LiTexty, RelativniDatum) {
    // Sunday 15 March 2026.
    const QDateTime ted(QDate(2026, 3, 15), QTime(10, 0));
    // The weekday is shown for dates two to six days back: 9 March is six days before and reads
    // "Po 9. 3.". At seven days, 8 March, the weekday would equal today's and is dropped. Future
    // dates in the same year also get no weekday, and another year adds the year number.
    const std::vector<std::pair<QDateTime, const char*>> pripady{
        {QDateTime(QDate(2026, 3, 15), QTime(9, 5)), "Dnes 9:05"},
        {QDateTime(QDate(2026, 3, 14), QTime(23, 59)), "Včera 23:59"},
        {QDateTime(QDate(2026, 3, 13), QTime(8, 0)), "Pá 13. 3."},
        {QDateTime(QDate(2026, 3, 9), QTime(8, 0)), "Po 9. 3."},
        {QDateTime(QDate(2026, 3, 8), QTime(8, 0)), "8. 3."},
        {QDateTime(QDate(2025, 12, 31), QTime(8, 0)), "31. 12. 2025"},
        {QDateTime(QDate(2026, 3, 20), QTime(8, 0)), "20. 3."},
        {QDateTime(QDate(2026, 3, 10), QTime(8, 0)), "Út 10. 3."},
    };
    for (const auto& [datum, text] : pripady) {
        EXPECT_EQ(liRelativniDatum(datum, ted), QString::fromUtf8(text))
            << datum.toString().toStdString();
    }
}

// A rise covers 75 % of the gap to the new level and a fall 40 %: from 0.75 towards 1 gives 0.75 +
// 0.25 × 0.75 = 0.9375, and from 1 towards 0 gives 0.6. Input is first limited to 0 to 1, and NaN
// counts as silence, so 0.5 falls to 0.3 instead of spoiling all later values.
TEST(LiHistorie, SmoothingRisesFastAndFallsSlowly) {
    EXPECT_FLOAT_EQ(LiHistorie::vyhlad(1, 0), 0.75f);
    EXPECT_FLOAT_EQ(LiHistorie::vyhlad(1, 0.75f), 0.9375f);
    EXPECT_FLOAT_EQ(LiHistorie::vyhlad(0, 1), 0.6f);
    EXPECT_FLOAT_EQ(LiHistorie::vyhlad(0, 0.6f), 0.36f);
    EXPECT_FLOAT_EQ(LiHistorie::vyhlad(1.7f, 1), 1.0f);
    EXPECT_FLOAT_EQ(LiHistorie::vyhlad(std::numeric_limits<float>::quiet_NaN(), 0.5f), 0.3f);
    EXPECT_FLOAT_EQ(LiHistorie::vyhlad(-0.2f, 0), 0.0f);
}

TEST(LiHistorie, OneSamplePerTickNewestLast) {
    LiHistorie h;
    const QDateTime tik(QDate(2026, 3, 15), QTime(10, 0));
    h.pridej(1, 0.5f, tik);
    // A repeat with the same tick is ignored. Otherwise the newest value would already be 0.9375
    // and the one before it 0.75, instead of 0.75 and 0.
    h.pridej(1, 0.5f, tik);
    EXPECT_FLOAT_EQ(h.mic().back(), 0.75f);
    EXPECT_FLOAT_EQ(h.mic()[LiHistorie::delka - 2], 0.0f);
    h.pridej(1, 0.5f, tik.addMSecs(100));
    EXPECT_FLOAT_EQ(h.mic().back(), 0.9375f);
    EXPECT_FLOAT_EQ(h.mic()[LiHistorie::delka - 2], 0.75f);
    // Each channel is smoothed from its own previous value: 0.5 × 0.75 = 0.375, then 0.375 + 0.125
    // × 0.75 = 0.46875.
    EXPECT_FLOAT_EQ(h.system().back(), 0.46875f);

    h.vynuluj();
    EXPECT_FLOAT_EQ(h.mic().back(), 0.0f);
    // Negative infinity is earlier than any tick, so the first sample after a clear is accepted
    // whatever its time.
    EXPECT_EQ(h.posledni(), -std::numeric_limits<double>::infinity());
    // After a clear the same tick counts again.
    h.pridej(1, 0, tik);
    EXPECT_FLOAT_EQ(h.mic().back(), 0.75f);
}

TEST(LiHistorie, TheSamplePictureLocksTheHistory) {
    LiHistorie h;
    h.vyplnUkazkou();
    // Taken as a copy, not a reference, so the later comparison sets the state before the two
    // calls against the state after them.
    const LiHistorie::Urovne mic = h.mic();
    EXPECT_TRUE(h.zamceno());
    // Once locked, neither adding a sample nor clearing may change the levels, so a running timer
    // cannot disturb the sample picture.
    h.pridej(1, 1, QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    h.vynuluj();
    EXPECT_EQ(h.mic(), mic);
    EXPECT_FLOAT_EQ(h.system()[12], 0.12f);
    for (float v : h.mic()) {
        EXPECT_LE(v, 1.0f);
    }
}

TEST(LiSloupce, BarsKeepTheirMinimumAndNeverLeaveTheRow) {
    LiHistorie::Urovne ticho{};
    const QSizeF velikost(270, 26);
    const auto sloupce = LiSloupce::sloupce(ticho, velikost, 1);
    // The oldest entry has scrolled out on the left.
    ASSERT_EQ(sloupce.size(), 30u);
    // The 270 wide row holds 30 bars at a pitch of 9. A bar takes 56 % of its pitch, 5.04 rounded
    // to 5, and is never narrower than 2.
    const double sirka = std::max(2.0, std::round(9 * 0.56));
    for (const auto& s : sloupce) {
        // Silence still draws a bar. The minimum height is the larger of the bar width and 7 % of
        // the row height, here 5 against 1.82, so a silent bar is as tall as it is wide.
        EXPECT_DOUBLE_EQ(s.obdelnik.height(), std::max(sirka, 26 * 0.07));
        EXPECT_DOUBLE_EQ(s.obdelnik.width(), sirka);
    }
    // Opacity grows linearly from 0.28 to 1 with the position of the bar's centre. The first
    // centre is at 4.5, giving 0.292; the last is at 265.5, giving 0.988.
    EXPECT_NEAR(sloupce.front().pruhlednost, 0.28 + 0.72 * (4.5 / 270), 1e-9);
    EXPECT_DOUBLE_EQ(sloupce.back().pruhlednost, 0.28 + 0.72 * (265.5 / 270));

    LiHistorie::Urovne hlasite{};
    // Levels above 1 are limited before drawing: 1.4 fills exactly the row height of 26 from the
    // top edge and does not spill over it.
    hlasite.fill(1.4f);
    for (const auto& s : LiSloupce::sloupce(hlasite, velikost, 0)) {
        EXPECT_DOUBLE_EQ(s.obdelnik.height(), 26);
        EXPECT_DOUBLE_EQ(s.obdelnik.top(), 0);
    }
    // With no scroll the newest entry waits just beyond the right edge.
    EXPECT_EQ(LiSloupce::sloupce(hlasite, velikost, 0).size(), 30u);
}

TEST(LiUkazatele, AccessibleLevelInWholePercent) {
    EXPECT_EQ(liProcentaUrovne(0.574f), QStringLiteral("57\u00A0%"));
    EXPECT_EQ(liProcentaUrovne(1.3f), QStringLiteral("100\u00A0%"));
    EXPECT_EQ(liProcentaUrovne(-0.2f), QStringLiteral("0\u00A0%"));
    // Infinity is not treated as a very loud level: it gives 0 %, whereas a finite 1.3 is limited
    // to 100 %.
    EXPECT_EQ(liProcentaUrovne(std::numeric_limits<float>::infinity()), QStringLiteral("0\u00A0%"));
    // The filled width is limited to the bar as well, so a share of 1.2 fills all 72 and a
    // negative share fills nothing.
    EXPECT_DOUBLE_EQ(LiPruh::vyplneno(1.2, 72), 72);
    EXPECT_DOUBLE_EQ(LiPruh::vyplneno(-0.1, 72), 0);
}

TEST(LiTexty, ProcessingHeadingsAndSteps) {
    using namespace LiTextyZpracovani;
    Seance chybna = seance(QStringLiteral("a"), StavSeance::chyba);
    Seance cekajici = seance(QStringLiteral("b"), StavSeance::ceka);
    // The heading asks for attention when nothing in the list is still being worked on, which
    // includes the empty list. A single waiting session is enough to switch it to the processing
    // text.
    EXPECT_EQ(nadpis({chybna}), QStringLiteral("Potřebuje pozornost"));
    EXPECT_EQ(nadpis({}), QStringLiteral("Potřebuje pozornost"));
    EXPECT_EQ(nadpis({chybna, cekajici}), QStringLiteral("Zpracovává se"));

    struct Pripad {
        const char* nazev;
        StavSeance stav;
        std::optional<QString> krok;
        bool pozastaveno;
        QString ocekavano;
    };
    const QString prepisuji = QStringLiteral("Přepisuji Já…");
    const QString prevod = QStringLiteral("Převádím zvuk…");
    // While a session waits, its step text is not shown; only the step of waiting for the model
    // changes the sentence. Pausing replaces the text of the transcription step alone, since
    // converting sound keeps its own text, and a missing step falls back to a general one.
    const std::vector<Pripad> pripady{
        {"waiting for the model", StavSeance::ceka, Zpracovani::krokCekaNaModel, false,
         QStringLiteral("Čeká na model pro přepis")},
        {"waiting for anything else", StavSeance::ceka, prevod, false,
         QStringLiteral("Čeká na přepis")},
        {"transcription paused for a recording", StavSeance::zpracovava, prepisuji, true,
         QStringLiteral("Přepis počká na konec nahrávání")},
        {"another step keeps its text while paused", StavSeance::zpracovava, prevod, true, prevod},
        {"transcribing, not paused", StavSeance::zpracovava, prepisuji, false, prepisuji},
        {"no step yet", StavSeance::zpracovava, {}, false, QStringLiteral("Zpracovává se…")},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        Seance s = seance(QStringLiteral("c"), p.stav);
        s.krok = p.krok;
        EXPECT_EQ(krok(s, p.pozastaveno), p.ocekavano);
    }
    EXPECT_EQ(procenta(0.375), QStringLiteral("38\u00A0%"));
    // 12.5 must round up to 13. This value tells half-up rounding from rounding to even, which
    // would give 12; 37.5 above becomes 38 under both.
    EXPECT_EQ(procenta(0.125), QStringLiteral("13\u00A0%"));
    EXPECT_EQ(procenta(1), QStringLiteral("100\u00A0%"));

    Seance import = seance(QStringLiteral("d"), StavSeance::ceka);
    import.zdroj = QStringLiteral("import");
    EXPECT_EQ(titulek(import), QStringLiteral("Importovaný soubor"));
    import.zdroj = QStringLiteral("plaud");
    EXPECT_EQ(titulek(import), QStringLiteral("Nahrávka"));
    import.aplikace = QString();
    EXPECT_EQ(titulek(import), QStringLiteral("Nahrávka"));
    import.aplikace = QStringLiteral("Zoom");
    // The application name takes precedence over the source, which is still set from the step
    // above.
    EXPECT_EQ(titulek(import), QStringLiteral("Zoom"));
}

TEST(VetaProUcastniky, LanguageChoice) {
    using VetaProUcastniky::kod;
    struct Pripad {
        const char* nazev;
        QString nastaveni;
        QStringList system;
        QString ocekavano;
    };
    // An explicit setting ignores the system languages. Automatic takes the first supported one in
    // the user's order, so pt-BR is passed over for sk-SK, and English is used when none matches.
    // Region, encoding and letter case are disregarded: PL_pl.UTF-8 gives pl.
    const std::vector<Pripad> pripady{
        {"the transcription language wins",
         QStringLiteral("sk"),
         {QStringLiteral("de-AT")},
         QStringLiteral("sk")},
        {"automatic: the first supported system language",
         QStringLiteral("auto"),
         {QStringLiteral("pt-BR"), QStringLiteral("sk-SK")},
         QStringLiteral("sk")},
        {"automatic: German (Austria) before English",
         QStringLiteral("auto"),
         {QStringLiteral("de-AT"), QStringLiteral("en")},
         QStringLiteral("de")},
        {"automatic: only French gives English",
         QStringLiteral("auto"),
         {QStringLiteral("fr")},
         QStringLiteral("en")},
        {"automatic: underscores and case",
         QStringLiteral("auto"),
         {QStringLiteral("PL_pl.UTF-8")},
         QStringLiteral("pl")},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(kod(p.nastaveni, p.system), p.ocekavano);
    }
    // Requires the typographic apostrophe U+2019 in the English sentence, so retyping it with a
    // plain ASCII one fails here.
    EXPECT_TRUE(VetaProUcastniky::text(QStringLiteral("en")).contains(QChar(0x2019)));
    // An unknown code falls back to English in both the sentence and the language name, so the two
    // cannot disagree about the language in use.
    EXPECT_EQ(VetaProUcastniky::text(QStringLiteral("xx")),
              VetaProUcastniky::text(QStringLiteral("en")));
    EXPECT_EQ(VetaProUcastniky::nazevJazyka(QStringLiteral("xx")), QStringLiteral("Anglicky"));
}

}  // namespace
}  // namespace kvelo
