/*
 * Converts the transcription language between its enum, its stored text and its display name, and
 * picks a default from the desktop's languages. Environment variables become locale identifiers,
 * those are cut to distinct language codes, and the codes are compared with the supported ones to
 * give a default. The start-up step writes that default to the settings as raw text, and later
 * reads turn the text back into the enum.
 */
#include "transcription/JazykPrepisu.h"

#include "core/Identita.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/PromennaKvelo.h"
#include "core/SurovyText.h"
#include "core/Unicode.h"

#include <QRegularExpression>

namespace kvelo {

QList<JazykPrepisu> vsechnyJazykyPrepisu() {
    return {JazykPrepisu::automaticky, JazykPrepisu::cs, JazykPrepisu::en,
            JazykPrepisu::de,          JazykPrepisu::pl, JazykPrepisu::sk};
}

// Both directions of the conversion rest on this switch, because jazykZTextu uses it to find the
// matching case. Changing a text here makes settings already stored under the old one unreadable.
QString textJazyka(JazykPrepisu jazyk) {
    switch (jazyk) {
        case JazykPrepisu::automaticky:
            return QStringLiteral("auto");
        case JazykPrepisu::cs:
            return QStringLiteral("cs");
        case JazykPrepisu::en:
            return QStringLiteral("en");
        case JazykPrepisu::de:
            return QStringLiteral("de");
        case JazykPrepisu::pl:
            return QStringLiteral("pl");
        case JazykPrepisu::sk:
            return QStringLiteral("sk");
    }
    return {};
}

std::optional<JazykPrepisu> jazykZTextu(const QString& text) {
    return zeSurovehoTextu(text, vsechnyJazykyPrepisu(), textJazyka);
}

QString nazevJazyka(JazykPrepisu jazyk) {
    switch (jazyk) {
        case JazykPrepisu::automaticky:
            return QStringLiteral("Automaticky");
        case JazykPrepisu::cs:
            return QStringLiteral("Čeština");
        case JazykPrepisu::en:
            return QStringLiteral("Angličtina");
        case JazykPrepisu::de:
            return QStringLiteral("Němčina");
        case JazykPrepisu::pl:
            return QStringLiteral("Polština");
        case JazykPrepisu::sk:
            return QStringLiteral("Slovenština");
    }
    return {};
}

const QStringList& podporovaneJazyky() {
    static const QStringList kody{QStringLiteral("cs"), QStringLiteral("en"), QStringLiteral("de"),
                                  QStringLiteral("pl"), QStringLiteral("sk")};
    return kody;
}

namespace {

// A POSIX locale name ("cs_CZ.UTF-8@euro") as a locale identifier ("cs-CZ");
// nothing for the C locale, which names no language.
std::optional<QString> identifikatorLocale(const QString& nazev) {
    // The suffixes go first so that "C.UTF-8" is also recognised as the C locale;
    // "cs_CZ.UTF-8@euro" is left as "cs_CZ".
    QString jadro = nazev.section(QLatin1Char('@'), 0, 0).section(QLatin1Char('.'), 0, 0).trimmed();
    if (jadro.isEmpty() || jadro == QLatin1String("C") || jadro == QLatin1String("POSIX")) {
        return std::nullopt;
    }
    return jadro.replace(QLatin1Char('_'), QLatin1Char('-'));
}

QStringList jazykyZProstredi() {
    QStringList jazyky;
    const auto pridej = [&](const QString& nazev) {
        // Duplicates are compared after normalising, so LANGUAGE "cs_CZ:en" with LANG
        // "cs_CZ.UTF-8" gives "cs-CZ", "en".
        if (const auto id = identifikatorLocale(nazev); id && !jazyky.contains(*id)) {
            jazyky.append(*id);
        }
    };
    // LANGUAGE is the user's ordered list of message languages; the locale
    // that the other three name (first set one wins, as POSIX has it) follows.
    for (const QString& nazev :
         qEnvironmentVariable("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        pridej(nazev);
    }
    for (const char* promenna : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString hodnota = qEnvironmentVariable(promenna);
        // An empty variable counts as unset. The first non-empty one ends the search even when it
        // names no language: LC_ALL "C" hides a Czech LANG.
        if (!hodnota.isEmpty()) {
            pridej(hodnota);
            break;
        }
    }
    return jazyky;
}

}  // namespace

QStringList systemoveJazyky() {
    if (!Identita::jeOstra()) {
        if (const auto testovaci = promennaKvelo("KVELO_TEST_JAZYKY_SYSTEMU")) {
            QStringList jazyky;
            for (const QString& kus : testovaci->split(QLatin1Char(','))) {
                const QString oriznuty = Unicode::orizniMezery(kus);
                if (!oriznuty.isEmpty()) {
                    jazyky.append(oriznuty);
                }
            }
            // Returned even when every piece was dropped, so a value of "," stands for a desktop
            // without languages.
            return jazyky;
        }
    }
    return jazykyZProstredi();
}

QStringList kodySystemu(const QStringList& identifikatory) {
    static const QRegularExpression oddelovac(QStringLiteral("[-_]"));
    QStringList kody;
    for (const QString& id : identifikatory) {
        const QStringList kusy = id.toLower().split(oddelovac, Qt::SkipEmptyParts);
        if (kusy.isEmpty()) {
            continue;
        }
        // Regional variants collapse here: "en-US", "en-GB", "cs-CZ" give "en", "cs", still in the
        // user's order.
        const QString& kod = kusy.first();
        if ((kod.size() == 2 || kod.size() == 3) && !kody.contains(kod)) {
            kody.append(kod);
        }
    }
    return kody;
}

QString jazykSystemu(const QStringList& identifikatory) {
    for (const QString& kod : kodySystemu(identifikatory)) {
        if (podporovaneJazyky().contains(kod)) {
            return kod;
        }
    }
    return QStringLiteral("en");
}

// Unlike jazykSystemu, only the first code can select a fixed language: "fr", "sk" gives automatic
// here, while jazykSystemu answers "sk".
JazykPrepisu vychoziJazykPrepisu(bool stavajiciInstalace, const QStringList& jazykySystemu) {
    if (stavajiciInstalace) {
        return JazykPrepisu::cs;
    }
    const QStringList kody = kodySystemu(jazykySystemu);
    if (kody.isEmpty() || !podporovaneJazyky().contains(kody.first())) {
        return JazykPrepisu::automaticky;
    }
    if (kody.first() != QLatin1String("en")) {
        // Dereferencing relies on every supported code being the raw text of an enum case, so
        // podporovaneJazyky, vsechnyJazykyPrepisu and textJazyka must change together.
        return *jazykZTextu(kody.first());
    }
    // An English desktop of someone who also speaks a supported language is
    // better served by detection than by forcing English.
    for (qsizetype i = 1; i < kody.size(); ++i) {
        if (podporovaneJazyky().contains(kody[i])) {
            return JazykPrepisu::automaticky;
        }
    }
    return JazykPrepisu::en;
}

void jazykPrepisuPriStartu(bool stavajiciInstalace) {
    // Text already stored is kept, so a later change of desktop language does not alter the
    // setting.
    if (Nastaveni::ulozene().ulozeno(PolozkyNastaveni::jazykPrepisu)) {
        return;
    }
    const JazykPrepisu vychozi = vychoziJazykPrepisu(stavajiciInstalace, systemoveJazyky());
    Nastaveni::shared().zapis(PolozkyNastaveni::jazykPrepisu, textJazyka(vychozi));
    log(QStringLiteral("Jazyk přepisu: výchozí ") + nazevJazyka(vychozi) +
        (stavajiciInstalace ? QStringLiteral(" (stávající instalace, jako dosud)")
                            : QStringLiteral(" (podle jazyka systému)")));
}

JazykPrepisu nastavenyJazykPrepisu() {
    // The fallback is fixed to Czech and does not consult the system languages; "auto" is a valid
    // raw value and passes through as automatic.
    return jazykZTextu(Nastaveni::shared().cti(PolozkyNastaveni::jazykPrepisu))
        .value_or(JazykPrepisu::cs);
}

}  // namespace kvelo
