/*
 * Checks what goes into the speech recogniser as its prompt and what is done with some of its
 * output. Tables cover the choice of words from the dictionary and the projects, and the filtering
 * of invented phrases according to the meeting languages. Separate checks read the detected
 * language, clean control characters out of a meeting title, and fix the spelling and length of
 * the finished prompt. Each part builds its own input, so their order does not matter.
 */
#include "core/Samotest.h"
#include "naming/ZpPojmenuj.h"
#include "selftest/SamotestPomoc.h"
#include "selftest/SamotestZpracovani.h"
#include "store/Projekt.h"
#include "transcription/PrepisWhisperem.h"
#include "transcription/ZpHalucinace.h"
#include "transcription/ZpSlovaPromptu.h"

namespace kvelo::SamotestZpracovani {

namespace {

using SamotestHodnota::seznam;

void slovnik(Kontroly& k) {
    const QList<Projekt> projekty = samotestProjektySchuzky();
    // The expected list is compared in order, dictionary words first. The last flag decides
    // whether the failure text also shows the actual words.
    struct Pripad {
        const char* slovnik;
        std::optional<QString> vynuceny;
        std::optional<QString> nazevSchuzky;
        bool podleProjektu;
        QStringList ocekavana;
        const char* selhani;
        bool sVysledkem;
    };
    // Without the project switch all project names follow the dictionary. With it, a chosen
    // project wins and is found regardless of case (BALADY finds Balady), adding its keyword sraz
    // and leaving Hovorna out. With no choice made, the meeting title picks the project, and a
    // title that matches none, such as Oběd, falls back to all projects.
    const Pripad pripady[] = {
        {"Claude",
         std::nullopt,
         std::nullopt,
         false,
         {QStringLiteral("Claude"), QStringLiteral("Hovorna"), QStringLiteral("Balady")},
         "slovník: bez volby jako dosud (všechny projekty)",
         false},
        {"Claude",
         QStringLiteral("BALADY"),
         std::nullopt,
         true,
         {QStringLiteral("Claude"), QStringLiteral("Balady"), QStringLiteral("sraz")},
         "slovník podle projektu: zvolený projekt a jeho klíčová slova",
         false},
        {"",
         std::nullopt,
         QStringLiteral("Ústředna a tarify"),
         true,
         {QStringLiteral("Hovorna"), QStringLiteral("ústředna"),
          QStringLiteral("Ústředna a tarify")},
         "slovník podle projektu: projekt podle názvu schůzky: ",
         true},
        {"",
         std::nullopt,
         QStringLiteral("Oběd"),
         true,
         {QStringLiteral("Hovorna"), QStringLiteral("Balady")},
         "slovník podle projektu: neznámý projekt = všechny projekty",
         false},
    };
    for (const Pripad& p : pripady) {
        const QStringList slova = zpSlovaPromptu(QString::fromUtf8(p.slovnik), projekty, p.vynuceny,
                                                 p.nazevSchuzky, p.podleProjektu);
        k.over(slova == p.ocekavana, [&] {
            return QString::fromUtf8(p.selhani) + (p.sVysledkem ? seznam(slova) : QString());
        });
    }
}

void jazyk(Kontroly& k) {
    k.over(zpJazykZWhisperJSON(QByteArrayLiteral(
               R"({"result":{"language":"sk"},"transcription":[]})")) == QStringLiteral("sk"),
           QStringLiteral("jazyk z výstupu whisperu"));
    // A missing result field must give no value, not some default language.
    k.over(!zpJazykZWhisperJSON(QByteArrayLiteral(R"({"transcription":[]})")),
           QStringLiteral("jazyk z výstupu whisperu bez pole result"));
}

// Puts every row on the system track, so the cases differ only in text and time.
std::vector<ZpUsek> naSystemu(const QList<std::tuple<double, double, QString>>& radky) {
    std::vector<ZpUsek> useky;
    for (const auto& [od, konec, text] : radky) {
        useky.push_back({Stopa::system, od, konec, text});
    }
    return useky;
}

void halucinacePodleJazyka(Kontroly& k) {
    // Subtitle credits go in every language tried. Thank you. survives in an English meeting but
    // not in a Czech one, while the lone you goes in both.
    const auto a = naSystemu({
        {0, 3, QStringLiteral("Let's start with the budget.")},
        {3.2, 5, QStringLiteral("Thank you for watching.")},
        {20, 21, QStringLiteral("Thank you.")},
        {40, 41, QStringLiteral("you")},
        {60, 62, QStringLiteral("See you in the next video.")},
        {80, 82, QStringLiteral("Untertitel der Amara.org-Community")},
        {100, 102, QStringLiteral("Napisy stworzone przez społeczność Amara.org")},
        {120, 122, QStringLiteral("Ďakujem za pozornosť.")},
    });
    // A farewell stays only when its language is among those of the meeting, and the set may hold
    // several, as with Slovak and Polish. The Czech thanks is the exception: standing alone, it
    // goes even in a Czech meeting.
    const auto b = naSystemu({
        {0, 3, QStringLiteral("Fangen wir an.")},
        {20, 21, QStringLiteral("Tschüss.")},
        {40, 42, QStringLiteral("Ďakujem za pozornosť.")},
        {60, 62, QStringLiteral("Dziękuję za uwagę.")},
        {80, 81, QStringLiteral("Untertitel")},
        {100, 102, QStringLiteral("Děkuji za pozornost.")},
    });
    // The segments are held by reference, so both lists above must outlive the table.
    struct Pripad {
        const std::vector<ZpUsek>& useky;
        QSet<QString> jazyky;
        QStringList zbyva;
        const char* selhani;
        bool sTexty;
    };
    const QString start = QStringLiteral("Let's start with the budget.");
    const QString fangen = QStringLiteral("Fangen wir an.");
    const Pripad pripady[] = {
        {a,
         {QStringLiteral("en")},
         {start, QStringLiteral("Thank you.")},
         "anglické halucinace (anglická schůzka): ",
         true},
        {a, {QStringLiteral("cs")}, {start}, "anglické halucinace (česká schůzka): ", true},
        {b,
         {QStringLiteral("de")},
         {fangen, QStringLiteral("Tschüss.")},
         "německé rozloučení v německé schůzce zůstává",
         false},
        {b,
         {QStringLiteral("sk"), QStringLiteral("pl")},
         {fangen, QStringLiteral("Ďakujem za pozornosť."), QStringLiteral("Dziękuję za uwagę.")},
         "slovenské a polské poděkování ve své schůzce zůstává",
         false},
        {b,
         {QStringLiteral("cs")},
         {fangen},
         "česká schůzka: cizí rozloučení i osamocené poděkování pryč (jako dosud)",
         false},
    };
    for (const Pripad& p : pripady) {
        const QStringList texty = SamotestPomoc::texty(zpOdfiltrujHalucinace(p.useky, p.jazyky));
        k.over(texty == p.zbyva, [&] {
            return QString::fromUtf8(p.selhani) + (p.sTexty ? seznam(texty) : QString());
        });
    }
}

void whisperPrompt(Kontroly& k) {
    // The second claude differs only in case and is dropped, as are the blank item and the name
    // for unassigned projects. Names in capitals are rewritten: MOSS AND FLINT becomes Moss and
    // Flint, while DRTK keeps its capitals beside Web.
    const QString prvni = zpWhisperPrompt(
        QStringLiteral("Claude, Supabase, claude ,  , Vercel"),
        {QStringLiteral("MOSS AND FLINT"), QStringLiteral("DRTK WEB"), Projekt::nezarazeno});
    k.over(prvni == QStringLiteral("Dobrý den, tohle je přepis pracovní schůzky v češtině. Zazní: "
                                   "Claude, Supabase, Vercel, Moss and Flint, DRTK Web."),
           [&] { return QStringLiteral("whisper prompt: '") + prvni + u'\''; });

    // Abbreviations must survive the rewriting: API, CRM, M4 and ZDRK stay, while BALADY and
    // PROJEKT46 change. WEB above is as short as API and still changes, so length alone cannot
    // decide. Dictionary words and project names follow the same rules.
    const QString verzalky =
        zpWhisperPrompt(QStringLiteral("MOSS AND FLINT, API, CRM, BALADY, M4, FAKTURACE LIPNICE"),
                        {QStringLiteral("PROJEKT46"), QStringLiteral("ZDRK")});
    // Only the end is compared; the introductory sentence is covered by the check above.
    k.over(
        verzalky.endsWith(QStringLiteral("Zazní: Moss and Flint, API, CRM, Balady, M4, Fakturace "
                                         "Lipnice, Projekt46, ZDRK.")),
        [&] { return QStringLiteral("whisper prompt verzálky: '") + verzalky + u'\''; });

    // The joined list has 5 + 9 × 9 + 90 × 10 + 101 × 11 = 2097 characters, far above the 270 that
    // the whole prompt has to stay below.
    QStringList terminy{QStringLiteral("slovo")};
    for (int i = 1; i <= 200; ++i) {
        terminy.append(QStringLiteral("Termín") + QString::number(i));
    }
    k.over(zpWhisperPrompt(terminy.join(QStringLiteral(", ")), {}).size() < 270,
           QStringLiteral("whisper prompt: délka není omezená"));
}

}  // namespace

void prompt(Kontroly& k) {
    slovnik(k);
    jazyk(k);
    halucinacePodleJazyka(k);
    // U+202E reverses the displayed direction of the text after it, so a title could look
    // different from what it contains. Both it and the tab must become a space; simply deleting
    // them would run the neighbouring words together.
    k.over(zpNahradniNazev(samotestDatum(), std::nullopt, std::nullopt,
                           QStringLiteral("Porada\u202Egnp.exe\ttým")) ==
               QStringLiteral("Porada gnp.exe tým"),
           QStringLiteral("B14: řídicí a formátovací znaky v názvu schůzky"));
    whisperPrompt(k);
}

}  // namespace kvelo::SamotestZpracovani
