/*
 * Feeds fixed inputs to the language functions and compares the results with literal expectations.
 * jazyk() runs four independent groups, which share nothing but the Kontroly they report to, and
 * none of them stops at a failed check. The decision cases go through rozh(), which packs a
 * detection into the form that rozhodni() takes. Many cases differ from a neighbour in one or two
 * inputs, so together they hold the limits of certainty and speech length from both sides.
 */
#include "selftest/waves/VlnaCSamotest.h"
#include "transcription/JazykLogika.h"
#include "transcription/JazykPrepisu.h"

// The transcription language: the first start's default, the menu, the
// recogniser's prompt and log, the decision per file, the fallback of a
// recording, and the language of naming and of the front matter.
namespace kvelo::VlnaC {

namespace {

using JazykLogika::Rozhodnuti;

const QString slovo = QStringLiteral("Zvonkohra");

// Without a code there is no detection at all, and jistota and reci go unused. reci can also be
// empty by itself, which gives a detection whose speech length is unknown.
Rozhodnuti rozh(JazykPrepisu volba, const std::optional<QString>& kod, double jistota,
                std::optional<double> reci, double delka, const std::optional<QString>& zaloha,
                const QStringList& systemu) {
    std::optional<ZjistenyJazyk> zjisteno;
    if (kod) {
        zjisteno = ZjistenyJazyk{*kod, jistota, reci};
    }
    return JazykLogika::rozhodni(volba, zjisteno, delka, zaloha, systemu);
}

void vychozi(Kontroly& k) {
    using J = JazykPrepisu;
    // The first argument separates a new installation (false) from an existing one (true), which
    // keeps Czech even on an English system.
    const auto nova = [](const QStringList& systemu) {
        return vychoziJazykPrepisu(false, systemu);
    };
    k.over(vychoziJazykPrepisu(true, {s("en-US")}) == J::cs,
           "stávající instalace: čeština jako dosud");
    k.over(nova({s("en-US")}) == J::en && nova({s("en-US"), s("fr-FR"), s("ja")}) == J::en,
           "nová instalace: podle jazyka systému");
    // In the second list French is passed over and German, in third place, still turns English
    // into automatic. In the check above, English followed by French and Japanese stays English.
    k.over(nova({s("en-CZ"), s("cs-CZ")}) == J::automaticky &&
               nova({s("en-GB"), s("fr"), s("de-DE")}) == J::automaticky,
           "nová instalace: angličtina první a další podporovaný jazyk za ní → automaticky");
    k.over(nova({s("cs-CZ"), s("en-US")}) == J::cs, "nová instalace: čeština první → čeština");
    // The region is cut at a hyphen or an underscore, en-CZ and en-US merge into one en, and the
    // empty and one-letter entries drop out. The order of the system's list is kept.
    k.over(kodySystemu({s("en-CZ"), s("en-US"), s("cs_CZ"), QString(), s("x")}) ==
               QStringList{s("en"), s("cs")},
           "kódy jazyků systému");
    k.over(nova({s("sk")}) == J::sk && nova({s("pl_PL")}) == J::pl,
           "nová instalace: slovenština, polština");
    k.over(nova({s("fr-FR")}) == J::automaticky && nova({}) == J::automaticky,
           "nová instalace s jiným jazykem: automaticky");

    // Compared as a list, so a changed order in the menu fails just as a changed name does.
    QStringList nabidka;
    for (const JazykPrepisu j : vsechnyJazykyPrepisu()) {
        nabidka.append(nazevJazyka(j));
    }
    k.over(nabidka == QStringList{s("Automaticky"), s("Čeština"), s("Angličtina"), s("Němčina"),
                                  s("Polština"), s("Slovenština")},
           "nabídka jazyků");
}

void prompt(Kontroly& k) {
    using JazykLogika::prompt;
    const QString cesky = s("Dobrý den, tohle je přepis pracovní schůzky v češtině.");
    k.over(prompt(s("cs"), {s("Claude"), slovo}) == cesky + s(" Zazní: Claude, ") + slovo + u'.',
           "český prompt se nesmí změnit");
    k.over(prompt(s("cs"), {}) == cesky, "český prompt bez slovníku");
    k.over(prompt(s("en"), {slovo}) ==
               s("Hello, this is a transcript of a work meeting in English. You will hear: ") +
                   slovo + u'.',
           "anglický prompt");
    // Loops over the supported languages themselves, so one added later without an opening
    // sentence is reported by its code.
    for (const QString& kod : podporovaneJazyky()) {
        k.over(JazykLogika::uvod(kod).has_value(),
               [&] { return s("úvodní věta chybí pro ") + kod; });
    }
    // A glossary word does not make a prompt by itself: for French, or with no language, the
    // result is empty.
    k.over(prompt(s("fr"), {slovo}).isEmpty() && prompt(std::nullopt, {slovo}).isEmpty(),
           "slovník jen když jazyk sedí");

    k.over(JazykLogika::parsujZjisteni(
               s("whisper_full_with_state: auto-detected language: sk (p = 0.995473)\n")) ==
               ZjistenyJazyk{s("sk"), 0.995473, std::nullopt},
           "rozpoznaný jazyk z logu");
    k.over(!JazykLogika::parsujZjisteni(s("main: processing…")), "log bez rozpoznání");
}

// The last flag of an expected Rozhodnuti is true for the fixed choice and for long, certain
// speech, and false where a short or missing detection gave way to a fallback.
void rozhodnuti(Kontroly& k) {
    using J = JazykPrepisu;
    const QStringList cesky{s("cs-CZ")};
    const auto kod = [](const Rozhodnuti& r) { return r.kod; };
    k.over(
        rozh(J::de, s("en"), 0.99, 60, 600, s("cs"), {s("cs")}) == Rozhodnuti{s("de"), true, true},
        "pevná volba má přednost");
    k.over(rozh(J::automaticky, s("en"), 0.95, 40, 600, s("cs"), cesky) ==
               Rozhodnuti{s("en"), true, true},
           "auto: dlouhá jistá řeč v cizím jazyce");
    k.over(rozh(J::automaticky, s("fr"), 0.95, 40, 600, std::nullopt, cesky) ==
               Rozhodnuti{s("fr"), false, true},
           "auto: jazyk mimo podporované jen jistý a dlouhý, bez promptu");
    // Each half weakens one condition of the case above: certainty 0.85 instead of 0.95, then 6
    // seconds of speech instead of 40. Either one is enough to fall back to Czech.
    k.over(kod(rozh(J::automaticky, s("fr"), 0.85, 40, 600, std::nullopt, cesky)) == s("cs") &&
               kod(rozh(J::automaticky, s("fr"), 0.95, 6, 600, std::nullopt, cesky)) == s("cs"),
           "auto: jazyk mimo podporované s nižší jistotou nebo krátký → jazyk systému");
    // French is a system language here, so 0.6 over 2 seconds is accepted, but the result is not
    // strong.
    k.over(rozh(J::automaticky, s("fr"), 0.6, 2, 600, std::nullopt, {s("fr-FR"), s("en")}) ==
               Rozhodnuti{s("fr"), false, false},
           "auto: jazyk systému stačí s běžnou jistotou");
    k.over(rozh(J::automaticky, s("pl"), 0.77, 1.6, 2, std::nullopt, cesky) ==
               Rozhodnuti{s("cs"), true, false},
           "auto: krátké přitakání není polština");
    k.over(kod(rozh(J::automaticky, s("ja"), 0.41, 1.2, 2, std::nullopt, {s("cs-CZ"), s("en")})) ==
               s("cs"),
           "auto: krátká odpověď není japonština");
    // The same 1.6 seconds of Polish as before, but now the fallback en wins over the system's
    // Czech.
    k.over(rozh(J::automaticky, s("pl"), 0.77, 1.6, 2, s("en"), cesky) ==
               Rozhodnuti{s("en"), true, false},
           "auto: krátká odpověď se řídí jazykem z dlouhé řeči jinde v nahrávce");
    k.over(kod(rozh(J::automaticky, s("en"), 0.3, 30, 600, s("cs"), {s("de")})) == s("cs"),
           "auto: nejistota → záloha");
    const auto bezZjisteni = [](const QStringList& systemu) {
        return JazykLogika::rozhodni(J::automaticky, std::nullopt, 600, std::nullopt, systemu);
    };
    // With neither a detection nor a fallback, the first supported system language decides: xx-YY
    // is skipped in favour of sk. An empty list ends in en, so the recogniser still gets a
    // concrete code.
    k.over(bezZjisteni({s("de-AT")}) == Rozhodnuti{s("de"), true, false} &&
               bezZjisteni({}).kod == s("en") && bezZjisteni({s("xx-YY"), s("sk")}).kod == s("sk"),
           "auto: nic nevíme → jazyk systému, nikdy -l auto");
    k.over(!rozh(J::automaticky, s("cs"), 0.7, 2, 600, std::nullopt, {s("cs")}).silne &&
               rozh(J::automaticky, s("cs"), 0.99, 30, 600, std::nullopt, {s("cs")}).silne,
           "auto: krátké rozpoznání neurčuje jazyk ostatním souborům");
    // The speech length is unknown, so the file length is judged in its place: 3 seconds is too
    // short for English to be believed, 30 is enough.
    k.over(kod(rozh(J::automaticky, s("en"), 0.9, std::nullopt, 3, std::nullopt, {s("cs")})) ==
                   s("cs") &&
               kod(rozh(J::automaticky, s("en"), 0.9, std::nullopt, 30, std::nullopt, {s("cs")})) ==
                   s("en"),
           "auto bez VAD: místo délky řeči délka souboru");
}

void nahravka(Kontroly& k) {
    using Silna = JazykLogika::SilnaDetekce<QString>;
    const QString mic = QStringLiteral("mic");
    const QString system = QStringLiteral("system");
    // The microphone's own 20 seconds of Czech outweigh 300 seconds of English on the other track,
    // which counts only when the own track has nothing.
    k.over(JazykLogika::zaloha(mic, std::vector<Silna>{{system, s("en"), 300},
                                                       {mic, s("cs"), 20},
                                                       {mic, s("en"), 8}}) == s("cs") &&
               JazykLogika::zaloha(mic, std::vector<Silna>{{system, s("en"), 300}}) == s("en") &&
               !JazykLogika::zaloha(mic, std::vector<Silna>{}),
           "záloha jazyka: stejná stopa, pak ostatní");
    k.over(JazykLogika::parsujDelkuReci(
               s("whisper_vad: total duration of speech segments: 12.25 seconds\n")) == 12.25 &&
               !JazykLogika::parsujDelkuReci(s("nic")),
           "délka řeči z logu VAD");
    // Czech adds up to 80 seconds (30 + 50) and still loses to 100 seconds of English.
    k.over(JazykLogika::prevazujici({{s("cs"), 30}, {s("en"), 100}, {s("cs"), 50}}) == s("en") &&
               !JazykLogika::prevazujici({}),
           "převažující jazyk");

    using JazykLogika::proPojmenovani;
    // French is not accepted for naming even when it is the system's language. The system list is
    // searched next, and English is the last resort.
    k.over(proPojmenovani(s("de"), {s("cs")}) == s("de") &&
               proPojmenovani(s("fr"), {s("sk-SK")}) == s("sk") &&
               proPojmenovani(std::nullopt, {s("ja")}) == s("en") &&
               proPojmenovani(s("fr"), {s("fr-FR")}) == s("en") &&
               proPojmenovani(s("fr"), {s("fr-FR"), s("cs")}) == s("cs"),
           "jazyk názvu pro /pojmenuj");
    // An existing language line is replaced, not doubled, and the new one goes first. Without a
    // language the old line is removed.
    k.over(JazykLogika::doHlavicky({s("tags: [a]"), s("jazyk: cs")}, s("en")) ==
                   QStringList{s("jazyk: en"), s("tags: [a]")} &&
               JazykLogika::doHlavicky({s("jazyk: cs")}, std::nullopt).isEmpty(),
           "jazyk do front matter");
}

}  // namespace

void jazyk(Kontroly& k) {
    vychozi(k);
    prompt(k);
    rozhodnuti(k);
    nahravka(k);
}

}  // namespace kvelo::VlnaC
