/*
 * Chooses the words for the recogniser's prompt by turning a dictionary and project data into one
 * ordered list that fits a fixed character budget. The longer overload decides which names take
 * part: those of one project when the recording is forced into it or the title points to it alone,
 * otherwise every project's name. It hands them to the shorter overload, which puts the dictionary
 * first, softens capitals, skips repeats and stops when the budget is spent. Because the budget is
 * spent in list order, the order in which candidates are appended is also their priority.
 */
#include "transcription/ZpSlovaPromptu.h"

#include "core/Unicode.h"
#include "transcription/JazykLogika.h"
#include "transcription/ZpText.h"

#include <QRegularExpression>
#include <QSet>

namespace kvelo {

namespace {

// What the chosen words may take of the prompt, each counted with the ", "
// that follows it.
constexpr qsizetype rozpocet = 190;
// Length of the ", " charged to every word, the last one included.
constexpr qsizetype oddelovac = 2;

// A key shorter than this would match common short words of any title.
constexpr qsizetype minDelkaKlice = 3;

bool jeSpojka(const QString& slovo) {
    static const QSet<QString> spojky{
        QStringLiteral("AND"), QStringLiteral("THE"), QStringLiteral("OF"),  QStringLiteral("A"),
        QStringLiteral("I"),   QStringLiteral("NA"),  QStringLiteral("PRO"), QStringLiteral("&")};
    return spojky.contains(slovo);
}

bool maVelkouSamohlasku(const QString& slovo) {
    static const QString samohlasky = QStringLiteral("AEIOUYÁÉĚÍÓÚŮÝ");
    for (const QChar znak : slovo) {
        if (samohlasky.contains(znak)) {
            return true;
        }
    }
    return false;
}

// Names typed in capitals ("VÝVOJ A TESTY") would make the recogniser shout
// them; they become title case, while abbreviations (API, CRM) stay.
QString zmekciVelka(const QString& text) {
    const QString t = text.trimmed();
    // Text with any lower-case letter is left as typed. The letter test is needed because digits
    // and punctuation alone also equal their own upper case.
    if (t != t.toUpper() || !zpMaPismena(t)) {
        return t;
    }
    const QStringList slova = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const bool viceSlov = slova.size() > 1;
    QStringList vysledek;
    for (const QString& slovo : slova) {
        const qsizetype znaku = Unicode::pocetZnaku(slovo);
        if (viceSlov && jeSpojka(slovo)) {
            // A word is softened when it has a capital vowel and at least three characters in a
            // longer name, or five when it stands alone. So "VÝVOJ A TESTY" gives "Vývoj a Testy"
            // and "CRM TESTY" gives "CRM Testy", while "API" alone stays.
            vysledek.append(slovo.toLower());
        } else if (znaku > 2 && maVelkouSamohlasku(slovo) && (viceSlov || znaku >= 5)) {
            const QString prvni = Unicode::prvniZnaky(slovo, 1);
            vysledek.append(prvni + slovo.mid(prvni.size()).toLower());
        } else {
            vysledek.append(slovo);
        }
    }
    return vysledek.join(QLatin1Char(' '));
}

// The key of a name or key word as it must appear among the title's words.
QString klicVeVete(const QString& text) {
    const QString klic = zpNormalizuj(text);
    // The length is that of the key itself, before the spaces are added. The spaces at both ends
    // make the search match whole words: " crm " is found in " porada crm tym " but not in " crmko
    // ".
    if (Unicode::pocetZnaku(klic) < minDelkaKlice) {
        return {};
    }
    return QLatin1Char(' ') + klic + QLatin1Char(' ');
}

bool projektSeJmenujeVe(const Projekt& projekt, const QString& veta) {
    const auto vyskytujeSe = [&](const QString& text) {
        const QString klic = klicVeVete(text);
        // The empty test must stay, since a search for an empty string succeeds in every title.
        return !klic.isEmpty() && veta.contains(klic);
    };
    if (vyskytujeSe(projekt.nazev)) {
        return true;
    }
    for (const QString& slovo : projekt.klicovaSlova) {
        if (vyskytujeSe(slovo)) {
            return true;
        }
    }
    return false;
}

// Returns a pointer into `projekty`, valid only as long as that list is unchanged, or null when no
// single project can be told.
const Projekt* projektSchuzky(const QList<Projekt>& projekty,
                              const std::optional<QString>& vynuceny,
                              const std::optional<QString>& nazevSchuzky) {
    if (vynuceny) {
        // A forced name is compared exactly, apart from outer spaces. When it matches no project
        // the title is not tried, so the forced choice never turns into a different project.
        const QString nazev = vynuceny->trimmed();
        for (const Projekt& projekt : projekty) {
            if (projekt.nazev == nazev) {
                return &projekt;
            }
        }
        return nullptr;
    }
    if (!nazevSchuzky) {
        return nullptr;
    }
    // The outer spaces let a key match the title's first and last word as well.
    const QString veta = QLatin1Char(' ') + zpNormalizuj(*nazevSchuzky) + QLatin1Char(' ');
    const Projekt* nalezeny = nullptr;
    for (const Projekt& projekt : projekty) {
        if (projektSeJmenujeVe(projekt, veta)) {
            if (nalezeny) {
                return nullptr;  // two projects fit: neither is the meeting's
            }
            nalezeny = &projekt;
        }
    }
    return nalezeny;
}

}  // namespace

QStringList zpSlovaPromptu(const QString& slovnik, const QList<Projekt>& projekty,
                           const std::optional<QString>& vynuceny,
                           const std::optional<QString>& nazevSchuzky, bool podleProjektu) {
    QStringList nazvy;
    const Projekt* projekt =
        podleProjektu ? projektSchuzky(projekty, vynuceny, nazevSchuzky) : nullptr;
    if (projekt) {
        nazvy.append(projekt->nazev);
        nazvy.append(projekt->klicovaSlova);
        // The title joins the project's words even when the project was forced and the title
        // played no part in finding it.
        if (nazevSchuzky) {
            nazvy.append(*nazevSchuzky);
        }
    } else {
        // Reached when the choice by project is off and also when it found no project, so names
        // are still offered.
        for (const Projekt& p : projekty) {
            nazvy.append(p.nazev);
        }
    }
    return zpSlovaPromptu(slovnik, nazvy);
}

QStringList zpSlovaPromptu(const QString& slovnik, const QStringList& nazvy) {
    static const QRegularExpression oddelovace(QStringLiteral("[,;\n]"));
    QStringList kandidati = slovnik.split(oddelovace, Qt::SkipEmptyParts);
    for (const QString& nazev : nazvy) {
        // The label for unassigned recordings is not a real name. Only `nazvy` is filtered; the
        // same text in the dictionary stays.
        if (nazev != Projekt::nezarazeno) {
            kandidati.append(nazev);
        }
    }

    QStringList slova;
    QSet<QString> klice;
    qsizetype pouzito = 0;
    for (const QString& kandidat : kandidati) {
        const QString slovo = zmekciVelka(kandidat).trimmed();
        const QString klic = zpNormalizuj(slovo);
        // The first spelling of a key wins, so "Řepa" after "Repa" is dropped. A skipped repeat
        // costs nothing and does not end the loop.
        if (klic.isEmpty() || klice.contains(klic)) {
            continue;
        }
        const qsizetype delka = Unicode::pocetZnaku(slovo) + oddelovac;
        // Reaching the budget exactly is allowed: words of eight characters cost ten each, so
        // nineteen fill 190 and the twentieth ends the list.
        if (pouzito + delka > rozpocet) {
            break;  // keeps the user's order: no later, shorter word jumps the queue
        }
        slova.append(slovo);
        klice.insert(klic);
        pouzito += delka;
    }
    return slova;
}

QString zpWhisperPrompt(const QString& slovnik, const QStringList& projekty) {
    return JazykLogika::prompt(QStringLiteral("cs"), zpSlovaPromptu(slovnik, projekty));
}

}  // namespace kvelo
