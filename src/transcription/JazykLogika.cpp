/*
 * Decides which language a transcription runs in and carries it through the texts around it. The
 * parsers read a detected language and the length of speech from a log, duveryhodne and silne
 * weigh them, and rozhodni combines them with the user's choice and the fallbacks. prompt turns
 * the language into an opening sentence, and doHlavicky and zHlavicky write and read the header
 * line. The functions keep no state apart from constant tables and patterns built on first use.
 */
#include "transcription/JazykLogika.h"

#include <QRegularExpression>

#include <map>

namespace kvelo::JazykLogika {

namespace {

// Empty text is not a number, so a group that did not match gives nothing here.
std::optional<double> cislo(const QString& text) {
    bool ok = false;
    const double hodnota = text.toDouble(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return hodnota;
}

// Speech seconds of a detection: measured ones, else the whole file.
double sekundyReci(const ZjistenyJazyk& zjisteno, double delkaSouboru) {
    return zjisteno.reci.value_or(delkaSouboru);
}

// Strips spaces, tabs and both kinds of quotes from the two ends in any mix, without checking that
// quotes pair up.
QString bezUvozovek(const QString& text) {
    qsizetype od = 0;
    qsizetype konec = text.size();
    const auto orez = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('"') ||
               c == QLatin1Char('\'');
    };
    while (od < konec && orez(text[od])) {
        ++od;
    }
    while (konec > od && orez(text[konec - 1])) {
        --konec;
    }
    return text.mid(od, konec - od);
}

const QString predponaHlavicky = QStringLiteral("jazyk:");

}  // namespace

const QSet<QString>& whisperZna() {
    static const QSet<QString> kody = [] {
        const QStringList seznam =
            QStringLiteral(
                "en zh de es ru ko fr ja pt tr pl ca nl ar sv it id hi fi vi he uk el ms cs ro da "
                "hu ta no th ur hr bg lt la mi ml cy sk te fa lv bn sr az sl kn et mk br eu is hy "
                "ne mn bs kk sq sw gl mr pa si km sn yo so af oc ka be tg sd gu am yi lo uz fo ht "
                "ps tk nn mt sa lb my bo tl mg as tt haw ln ha ba jw su yue")
                .split(QLatin1Char(' '));
        return QSet<QString>(seznam.begin(), seznam.end());
    }();
    return kody;
}

// Only these five languages have an opening. For others the answer is nothing, on which prompt
// returns an empty string and rozhodni sets its second value to false.
std::optional<Uvod> uvod(const QString& kod) {
    static const std::map<QString, Uvod> uvody{
        {QStringLiteral("cs"),
         {QStringLiteral("Dobrý den, tohle je přepis pracovní schůzky v češtině."),
          QStringLiteral("Zazní:")}},
        {QStringLiteral("en"),
         {QStringLiteral("Hello, this is a transcript of a work meeting in English."),
          QStringLiteral("You will hear:")}},
        {QStringLiteral("de"),
         {QStringLiteral("Guten Tag, das ist die Mitschrift einer Arbeitsbesprechung auf Deutsch."),
          QStringLiteral("Es fallen die Namen:")}},
        {QStringLiteral("pl"),
         {QStringLiteral("Dzień dobry, to jest zapis spotkania służbowego po polsku."),
          QStringLiteral("Padną nazwy:")}},
        {QStringLiteral("sk"),
         {QStringLiteral("Dobrý deň, toto je prepis pracovnej schôdzky v slovenčine."),
          QStringLiteral("Zaznie:")}},
    };
    const auto it = uvody.find(kod);
    if (it == uvody.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<ZjistenyJazyk> parsujZjisteni(const QString& log) {
    // "auto-detected language: cs (p = 0.97)" gives the code cs and the certainty 0.97.
    static const QRegularExpression vzor(
        QStringLiteral(R"(auto-detected language:\s*([a-z]{2,3})\s*\(p\s*=\s*([0-9.]+)\))"));
    // Without a match the groups are empty, which no number reads from.
    const QRegularExpressionMatch shoda = vzor.match(log);
    const auto jistota = cislo(shoda.captured(2));
    if (!jistota) {
        return std::nullopt;
    }
    // The seconds of speech stand on another log line, so they stay unset here; until they are
    // filled in, sekundyReci uses the length of the file.
    return ZjistenyJazyk{shoda.captured(1), *jistota, std::nullopt};
}

std::optional<double> parsujDelkuReci(const QString& log) {
    static const QRegularExpression vzor(
        QStringLiteral(R"(total duration of speech segments:\s*([0-9.]+)\s*seconds)"));
    return cislo(vzor.match(log).captured(1));
}

// Applies conditions by how expected the language is. A code Whisper does not know or a certainty
// under minJistota fails at once. A system language then passes without regard to the amount of
// speech; a supported one and any other must each reach their own limits of certainty and seconds.
// Values equal to a limit pass.
bool duveryhodne(const ZjistenyJazyk& zjisteno, double delkaSouboru,
                 const QStringList& jazykySystemu) {
    if (!whisperZna().contains(zjisteno.kod) || zjisteno.jistota < minJistota) {
        return false;
    }
    if (kodySystemu(jazykySystemu).contains(zjisteno.kod)) {
        return true;
    }
    const double reci = sekundyReci(zjisteno, delkaSouboru);
    if (podporovaneJazyky().contains(zjisteno.kod)) {
        return zjisteno.jistota >= minJistotaCizi && reci >= minReciCizi;
    }
    return zjisteno.jistota >= minJistotaOstatni && reci >= minReciOstatni;
}

// Adds to duveryhodne only for system languages, which get through there without the limits for
// foreign ones. A system language with very little speech can thus be trusted and still not be
// strong.
bool silne(const ZjistenyJazyk& zjisteno, double delkaSouboru, const QStringList& jazykySystemu) {
    return duveryhodne(zjisteno, delkaSouboru, jazykySystemu) &&
           zjisteno.jistota >= minJistotaCizi && sekundyReci(zjisteno, delkaSouboru) >= minReciCizi;
}

Rozhodnuti rozhodni(JazykPrepisu volba, const std::optional<ZjistenyJazyk>& zjisteno,
                    double delkaSouboru, const std::optional<QString>& zaloha,
                    const QStringList& jazykySystemu) {
    // An explicit choice settles it: the detection is not looked at and both flags are true.
    if (volba != JazykPrepisu::automaticky) {
        return {textJazyka(volba), true, true};
    }
    if (zjisteno && duveryhodne(*zjisteno, delkaSouboru, jazykySystemu)) {
        return {zjisteno->kod, uvod(zjisteno->kod).has_value(),
                silne(*zjisteno, delkaSouboru, jazykySystemu)};
    }
    // The order of fallbacks is zaloha, then the first system language Whisper knows, then
    // English. zaloha is taken as given, without a check against whisperZna. A language reached
    // this way is not strong, so the last value is false.
    QString kod = QStringLiteral("en");
    if (zaloha) {
        kod = *zaloha;
    } else {
        for (const QString& systemovy : kodySystemu(jazykySystemu)) {
            if (whisperZna().contains(systemovy)) {
                kod = systemovy;
                break;
            }
        }
    }
    return {kod, uvod(kod).has_value(), false};
}

std::optional<QString> prevazujici(const std::vector<JazykSekundy>& jazyky) {
    // The map keeps the codes sorted, so the first greatest sum is the code
    // that sorts first among equals.
    std::map<QString, double> soucty;
    // Parts in one language are added up before comparing: cs 30 and 20 against en 40 gives cs
    // with 50.
    for (const JazykSekundy& j : jazyky) {
        soucty[j.jazyk] += j.sekund;
    }
    std::optional<QString> nejvetsi;
    double maximum = 0;
    for (const auto& [jazyk, sekund] : soucty) {
        // The test for an empty nejvetsi lets the first code in even when its sum is 0; an empty
        // input leaves nothing.
        if (!nejvetsi || sekund > maximum) {
            nejvetsi = jazyk;
            maximum = sekund;
        }
    }
    return nejvetsi;
}

// With words "Qt" and "CMake" and the language en, the result is the English sentence followed by
// "You will hear: Qt, CMake." An unset language or one without an opening gives an empty prompt,
// and the words are dropped with it.
QString prompt(const std::optional<QString>& jazyk, const QStringList& slova) {
    if (!jazyk) {
        return {};
    }
    const auto u = uvod(*jazyk);
    if (!u) {
        return {};
    }
    if (slova.isEmpty()) {
        return u->veta;
    }
    return u->veta + QLatin1Char(' ') + u->zazni + QLatin1Char(' ') +
           slova.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString proPojmenovani(const std::optional<QString>& jazykPrepisu,
                       const QStringList& jazykySystemu) {
    // A transcript in a language outside the supported ones is named in the system's language.
    if (jazykPrepisu && podporovaneJazyky().contains(*jazykPrepisu)) {
        return *jazykPrepisu;
    }
    return jazykSystemu(jazykySystemu);
}

// Old language lines are removed before the new one goes to the front, so repeated calls leave a
// single line. Without a usable code the old lines still go and none is added.
QStringList doHlavicky(const QStringList& radky, const std::optional<QString>& jazyk) {
    static const QRegularExpression kod(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z]{2,3}")));
    QStringList vysledek;
    for (const QString& radek : radky) {
        if (!radek.startsWith(predponaHlavicky)) {
            vysledek.append(radek);
        }
    }
    if (jazyk && kod.match(*jazyk).hasMatch()) {
        vysledek.prepend(predponaHlavicky + QLatin1Char(' ') + *jazyk);
    }
    return vysledek;
}

// The first line with the prefix decides, even when its value is empty. Quotes around the value
// are dropped, so a quoted "cs" reads as cs; the code itself is not checked.
std::optional<QString> zHlavicky(const QStringList& radky) {
    for (const QString& radek : radky) {
        if (radek.startsWith(predponaHlavicky)) {
            const QString hodnota = bezUvozovek(radek.mid(predponaHlavicky.size()));
            if (hodnota.isEmpty()) {
                return std::nullopt;
            }
            return hodnota;
        }
    }
    return std::nullopt;
}

}  // namespace kvelo::JazykLogika
