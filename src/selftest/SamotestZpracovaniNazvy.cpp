/*
 * Checks how a recording gets its project and title. Replies of the naming program are read into a
 * project, a title and a description, and failed calls into a reason for the user. Key words then
 * pick a project without the program, and a fallback title is put together from the meeting, the
 * service or the application. Every case passes fixed texts to the functions, so the program
 * itself is not started. The date and the two meeting projects are also declared for other
 * sections, so changing them can affect more than this group.
 */
#include "core/Samotest.h"
#include "naming/ZpClaude.h"
#include "naming/ZpPojmenuj.h"
#include "selftest/SamotestZpracovani.h"
#include "store/Projekt.h"

#include <QDateTime>

namespace kvelo::SamotestZpracovani {

namespace {

// Used only in failure messages, to show what was really read; an empty result is written as nil.
QString popisPojmenovani(const std::optional<ZpPojmenovani>& p) {
    if (!p) {
        return QStringLiteral("nil");
    }
    return QStringLiteral("Optional(ZpPojmenovani(projekt: \"") + p->projekt +
           QStringLiteral("\", nazev: \"") + p->nazev + QStringLiteral("\", popis: ") +
           SamotestHodnota::volitelny(p->popis) + QStringLiteral("))");
}

// Only the name and the key words differ between the projects of these cases; the other members
// get the same neutral values.
Projekt projekt(const QString& nazev, const QStringList& klicovaSlova) {
    return {nazev, QString(), klicovaSlova, QStringLiteral("#000000"), std::nullopt, false, false};
}

void odpovedi(Kontroly& k) {
    const QStringList projekty = {QStringLiteral("MOSS AND FLINT"), QStringLiteral("CALL CENTRUM"),
                                  QStringLiteral("ŠTOLA")};
    // Each reply is read against the same three projects, and the expected project is always
    // spelled as in this list, not as in the reply.
    const auto cti = [&](const QString& vystup) {
        return zpPojmenovaniZOdpovedi(vystup, projekty);
    };

    // The answer is wrapped twice: the outer JSON holds a string, and that string holds a second
    // JSON inside a code fence. In the raw literal the \n stays an escape for the JSON reader to
    // resolve. The title loses its closing full stop while the description keeps its own.
    const auto r1 = cti(QStringLiteral(
        R"({"type":"result","is_error":false,"result":"```json\n{\"projekt\": \"MOSS AND FLINT\", \"nazev\": \"Technický hovor: Jednorázový odkaz pro poptávku pojištění.\", \"popis\": \"Domluva napojení přes API.\"}\n```"})"));
    k.over(r1 == ZpPojmenovani{QStringLiteral("MOSS AND FLINT"),
                               QStringLiteral("Technický hovor: Jednorázový odkaz pro poptávku "
                                              "pojištění"),
                               QStringLiteral("Domluva napojení přes API.")},
           [&] { return QStringLiteral("Claude: obal s plotem → ") + popisPojmenovani(r1); });

    // The object stands between ordinary words, and its title contains braces. A reader that
    // stopped at the first closing brace would cut the object after "plán".
    const auto r2 = cti(QStringLiteral(
        R"(Tady je výsledek: {"projekt": "moss and flint", "nazev": "Porada: {plán} a „termíny“", "popis": "Věta."} Hotovo.)"));
    k.over(r2 && r2->projekt == QStringLiteral("MOSS AND FLINT"),
           QStringLiteral("Claude: volný text / tolerance velikosti písmen"));
    k.over(r2 && r2->nazev == QStringLiteral("Porada: {plán} a „termíny“"),
           QStringLiteral("Claude: složené závorky v řetězci"));

    // A project outside the list does not spoil the reply: the title is kept and the recording
    // goes to the unassigned project.
    const auto r3 =
        cti(QStringLiteral(R"({"projekt":"Neznámý","nazev":"Hovor: test","popis":""})"));
    k.over(r3 && r3->projekt == Projekt::nezarazeno,
           QStringLiteral("Claude: neznámý projekt → Nezařazeno"));
    // The description is missing altogether and the reply still counts. "stola" finds "ŠTOLA"
    // without regard to case or accents.
    const auto r4 = cti(QStringLiteral(R"({"projekt":"stola","nazev":"Hovor: víno"})"));
    k.over(r4 && r4->projekt == QStringLiteral("ŠTOLA"),
           QStringLiteral("Claude: projekt bez diakritiky"));
    // The error flag decides, so the message in the result is never taken for an answer.
    k.over(!cti(QStringLiteral(R"({"type":"result","is_error":true,"result":"Not logged in"})")),
           QStringLiteral("Claude: is_error → nil"));
    k.over(!cti(QStringLiteral("Nevím.")), QStringLiteral("Claude: bez JSON → nil"));
    // A title of spaces is as good as none, and without a title the whole reply is refused even
    // though the project is known.
    k.over(!cti(QStringLiteral(R"({"projekt":"CALL CENTRUM","nazev":"  "})")),
           QStringLiteral("Claude: prázdný název → nil"));

    // Strict JSON forbids raw line feeds inside strings; the reader must
    // take them as the program writes them.
    const auto r8 = cti(QStringLiteral(
        "{\"type\":\"result\",\"is_error\":false,\"result\":\"{\\\"projekt\\\": \\\"ŠTOLA\\\", "
        "\\\"nazev\\\": \\\"Porada: Ceník vín\\\", \\\"popis\\\": \\\"Ceny na rok 2027. \n\n"
        "Druhý odstavec.\\\"}\"}"));
    // Only the beginning of the description is compared, so the check does not prescribe what
    // becomes of the two line feeds after it.
    k.over(r8 && r8->projekt == QStringLiteral("ŠTOLA") &&
               r8->nazev == QStringLiteral("Porada: Ceník vín") &&
               r8->popis.value_or(QString()).startsWith(QStringLiteral("Ceny na rok 2027.")),
           [&] {
               return QStringLiteral("Claude: konec řádku uvnitř JSON řetězce → ") +
                      popisPojmenovani(r8);
           });
    // One CRLF stands between the members, where JSON allows it, and one inside the title, where
    // it does not; both must get through.
    const auto r9 = cti(
        QStringLiteral("Výsledek: {\"projekt\": \"štola\",\r\n \"nazev\": \"Hovor:\r\nvíno\"}"));
    k.over(r9 && r9->projekt == QStringLiteral("ŠTOLA"),
           QStringLiteral("Claude: CRLF v textu i v řetězci"));

    // One failed call: the exit code, the two texts it left behind, a piece of the expected reason
    // and the sentence for a failed check.
    struct Duvod {
        int kod;
        const char* vystup;
        const char* chyby;
        const char* obsahuje;
        const char* text;
    };
    // In the first row both texts are empty, so the reason must come from the code -2 alone. The
    // others share the code 1 and differ only in their texts: the second is recognised from the
    // output, the last two from the error text.
    const Duvod duvody[] = {
        {-2, "", "", "časový limit", "Claude: důvod timeout"},
        {1, R"({"type":"result","is_error":true,"result":"Not logged in · Please run /login"})", "",
         "přihlášený", "Claude: důvod nepřihlášen"},
        {1, "", R"(API Error: 429 {"type":"rate_limit_error"})", "limit", "Claude: důvod limit"},
        {1, "", "API Error: Connection error. getaddrinfo ENOTFOUND api.nazvy.example", "internetu",
         "Claude: důvod bez sítě"},
    };
    // Only a piece of the reason is looked for, so its wording may change as long as that piece
    // stays.
    for (const Duvod& d : duvody) {
        k.over(zpDuvodSelhaniClauda(d.kod, QString::fromUtf8(d.vystup), QString::fromUtf8(d.chyby))
                   .contains(QString::fromUtf8(d.obsahuje)),
               QString::fromUtf8(d.text));
    }
}

void klicovaSlova(Kontroly& k) {
    const QList<Projekt> projekty = {
        projekt(QStringLiteral("CALL CENTRUM"),
                {QStringLiteral("Zvonkar"), QStringLiteral("call centrum"),
                 QStringLiteral("navolávání")}),
        projekt(QStringLiteral("MOSS AND FLINT"),
                {QStringLiteral("M&F"), QStringLiteral("srazy"), QStringLiteral("komunita")}),
        projekt(QStringLiteral("PROJEKT46"), {QStringLiteral("M4"), QStringLiteral("E46")}),
    };
    struct Pripad {
        const char* text;
        std::optional<QString> projekt;
        const char* selhani;
    };
    // In the second row "Srazy", "M&F" and "komunita" give three points against one for "Zvonkar".
    // In the third both projects are mentioned twice, and a tie picks nobody. In the fourth "M45"
    // must not count as "M4", and the single "srazy" is too little to decide.
    const Pripad pripady[] = {
        {"Ten Zvonkar nám nejede, navolávání stojí. Zvonkar je dole.",
         QStringLiteral("CALL CENTRUM"), "klíčová slova: CALL CENTRUM"},
        {"Srazy M&F a komunita, ale i Zvonkar.", QStringLiteral("MOSS AND FLINT"),
         "klíčová slova: M&F (3 body vs 1)"},
        {"Zvonkar a srazy, Zvonkar a srazy.", std::nullopt, "klíčová slova: nejednoznačné → nil"},
        {"Jedeme M45 na výlet, srazy.", std::nullopt,
         "klíčová slova: M45 není M4, málo bodů → nil"},
        {"", std::nullopt, "klíčová slova: prázdný text"},
    };
    // An empty expected value means that no project may be chosen, so a wrong guess fails just
    // like a missed one.
    for (const Pripad& p : pripady) {
        k.over(zpProjektPodleKlicovychSlov(QString::fromUtf8(p.text), projekty) == p.projekt,
               QString::fromUtf8(p.selhani));
    }
}

}  // namespace

// The title cases spell out 14:30, so a change of the time here has to be made in them too.
QDateTime samotestDatum() {
    const QDateTime d(QDate(2026, 11, 18), QTime(14, 30));
    return d.isValid() ? d : QDateTime::currentDateTime();
}

QList<Projekt> samotestProjektySchuzky() {
    return {projekt(QStringLiteral("HOVORNA"), {QStringLiteral("ústředna")}),
            projekt(QStringLiteral("BALADY"), {QStringLiteral("sraz")})};
}

void pojmenovani(Kontroly& k) {
    odpovedi(k);
    klicovaSlova(k);

    const QDateTime d = samotestDatum();
    // Fixes the date, so the cases differ only in the application, the service and the meeting
    // title.
    const auto nahradni = [&](std::optional<QString> aplikace, std::optional<QString> sluzba,
                              std::optional<QString> nazev) {
        return zpNahradniNazev(d, aplikace, sluzba, nazev);
    };
    const QString chrome = QStringLiteral("Google Chrome");
    const QString prvni = nahradni(chrome, std::nullopt, std::nullopt);
    k.over(prvni == QStringLiteral("Schůzka 14:30 (Google Chrome)"),
           [&] { return QStringLiteral("náhradní název: ") + prvni; });

    const QString prompt = zpPromptClaude(QStringLiteral("Já: Ahoj."), {}, QStringLiteral("Zoom"),
                                          QStringLiteral("mac"), d, 60);
    // The prompt is sent to the naming program, so nothing about the owner may be written into it.
    k.over(!prompt.contains(QStringLiteral("Tomáš")) &&
               !prompt.contains(QStringLiteral("produktový člověk")),
           QStringLiteral("prompt pojmenování obsahuje osobní údaje majitele"));
    // Completes the check above, which an empty prompt would also pass: the transcript and the
    // name for unassigned recordings must be there.
    k.over(prompt.contains(QStringLiteral("Já: Ahoj.")) &&
               prompt.contains(QStringLiteral("Nezařazeno")),
           QStringLiteral("prompt pojmenování ztratil přepis nebo pravidla"));

    struct Pripad {
        std::optional<QString> aplikace;
        std::optional<QString> sluzba;
        std::optional<QString> nazev;
        const char* ocekavany;
        const char* selhani;
    };
    const QString meet = QStringLiteral("Google Meet");
    // The rows show the order of preference: the meeting title, then the service with the time,
    // then the application, then the time alone. A title of spaces, or one without letters such as
    // "12\n34", is passed over and the next source is used.
    const Pripad pripady[] = {
        {std::nullopt, std::nullopt, std::nullopt, "Nahrávka 14:30", "náhradní název bez aplikace"},
        {chrome, meet, QStringLiteral("Týdenní porada"), "Týdenní porada",
         "B14: název schůzky má přednost"},
        {chrome, meet, std::nullopt, "Google Meet 14:30", "B14: služba a čas"},
        {QStringLiteral("Zoom"), std::nullopt, QStringLiteral("  "), "Schůzka 14:30 (Zoom)",
         "B14: prázdný název schůzky"},
        {std::nullopt, std::nullopt, QStringLiteral("12\n34"), "Nahrávka 14:30",
         "B14: název bez písmen se nebere"},
    };
    for (const Pripad& p : pripady) {
        k.over(nahradni(p.aplikace, p.sluzba, p.nazev) == QString::fromUtf8(p.ocekavany),
               QString::fromUtf8(p.selhani));
    }

    // The transcript mentions neither project, so a match can come only from the meeting title.
    // "Hovorna" there is the project's name and not its key word "ústředna", which means that
    // names count as well.
    const QList<Projekt> projekty = samotestProjektySchuzky();
    const QString text = QStringLiteral("Já: Ahoj, jak se máš.");
    k.over(zpProjektPodleKlicovychSlov(
               zpTextSNazvemSchuzky(text, QStringLiteral("Hovorna: týdenní porada")), projekty) ==
               QStringLiteral("HOVORNA"),
           QStringLiteral("B14: název schůzky jako klíčová slova pro projekt"));
    // The same transcript without a title must find nothing, which confirms that the title made
    // the match above.
    k.over(!zpProjektPodleKlicovychSlov(zpTextSNazvemSchuzky(text, std::nullopt), projekty),
           QStringLiteral("B14: bez názvu schůzky nic"));
}

}  // namespace kvelo::SamotestZpracovani
