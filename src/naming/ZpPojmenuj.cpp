/*
 * Prepares a transcript for naming, decides whether its text may go to a provider, and works out a
 * project and a title locally. zpPojmenuj is the gate: it first checks that the project list can
 * be read, then runs the confidentiality rule, and only then gets a provider and builds the
 * request. That order matters, because an early return is what keeps the text back. The
 * confidentiality match and the key-word scoring both compare normalised text wrapped in spaces,
 * but one is satisfied by a single mention while the other wants a clear winner. The functions
 * keep no state between calls.
 */
#include "naming/ZpPojmenuj.h"

#include "core/Cesty.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Unicode.h"
#include "naming/Pojmenovani.h"
#include "naming/ServerKvelo.h"
#include "store/KontrolaAI.h"
#include "store/Projekty.h"
#include "store/Sklad.h"
#include "transcription/JazykLogika.h"
#include "transcription/ZpText.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace kvelo {

namespace {

// The two kept parts and the five-character marker make 6000 + 1500 + 5 = 7505, below this limit,
// so a cut text is shorter than the limit and its parts cannot overlap. Keep that relation when
// changing any of the three numbers.
constexpr qsizetype delsiNez = 7700;
constexpr qsizetype zacatekTextu = 6000;
constexpr qsizetype konecTextu = 1500;
const QString barvaSlozky = QStringLiteral("#9AA3AE");
const QString duvodNecitelnySeznam =
    QStringLiteral("seznam projektů nejde přečíst, důvěrnost přepisu nejde ověřit");

// The normalised text with a space on both sides, so that " term " finds
// whole words and " term" the start of one.
QString obalenyKlic(const QString& text) {
    // An empty normalised text gives just two spaces, which is why callers treat a size of 2 or
    // less as nothing to search.
    return QLatin1Char(' ') + zpNormalizuj(text) + QLatin1Char(' ');
}

// Expects an already normalised, non-empty word; callers filter out the short ones first. In " ano
// ano " the word "ano" is found at 0, the search resumes at 0 + 5 - 1 = 4, and the second hit
// there makes 2.
int pocetCelychSlov(const QString& obaleny, const QString& slovo) {
    const QString hledany = QLatin1Char(' ') + slovo + QLatin1Char(' ');
    int pocet = 0;
    // After a hit the search goes on from its closing space, so neighbours
    // that share a space both count.
    for (qsizetype od = obaleny.indexOf(hledany); od >= 0;
         od = obaleny.indexOf(hledany, od + hledany.size() - 1)) {
        ++pocet;
    }
    return pocet;
}

// Missing text and text that is blank once cleaned both give nothing, so a caller can move on to
// its next source with one test.
std::optional<QString> vycistenyText(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    static const QRegularExpression mezery(QStringLiteral("\\s+"));
    const QString cisty =
        Unicode::bezRidicichZnaku(*text).replace(mezery, QStringLiteral(" ")).trimmed();
    if (cisty.isEmpty()) {
        return std::nullopt;
    }
    return cisty;
}

}  // namespace

QList<Projekt> zpSeznamProjektu() {
    QList<Projekt> projekty = Projekty::nacti();
    // Dropped here from the entries and skipped again among the folders below, since the folder of
    // that name can exist without an entry.
    projekty.removeIf([](const Projekt& p) { return p.nazev == Projekt::nezarazeno; });
    QStringList znama;
    for (const Projekt& projekt : projekty) {
        znama.append(projekt.nazev);
    }
    const QStringList slozky =
        QDir(Cesty::prepisy()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& slozka : slozky) {
        if (znama.contains(slozka) || slozka == Projekt::nezarazeno) {
            continue;
        }
        // A folder without an entry supplies only its name and a fixed colour; the other fields
        // keep the defaults of Projekt.
        Projekt projekt;
        projekt.nazev = slozka;
        projekt.barva = barvaSlozky;
        projekty.append(projekt);
    }
    return projekty;
}

QString zpTextProClauda(const QList<Odstavec>& odstavce) {
    QStringList radky;
    for (const Odstavec& odstavec : odstavce) {
        // Without a speaker the separator is left out too, so the line does not begin with a stray
        // colon.
        radky.append(odstavec.mluvci.isEmpty()
                         ? odstavec.text
                         : odstavec.mluvci + QStringLiteral(": ") + odstavec.text);
    }
    const QString text = radky.join(QLatin1Char('\n')).trimmed();
    // A call of an hour is some 50,000 characters: walk only the characters
    // that decide the cut, not the whole text.
    if (text.size() <= delsiNez || Unicode::prvniZnaky(text, delsiNez).size() == text.size()) {
        // size() counts UTF-16 units, of which a character takes at least one, so the cheap first
        // test can settle short texts. The second catches a text over 7700 units that still has no
        // more than 7700 characters.
        return text;
    }
    return Unicode::prvniZnaky(text, zacatekTextu) + QStringLiteral("\n[…]\n") +
           Unicode::posledniZnaky(text, konecTextu);
}

QString zpTextSNazvemSchuzky(const QString& text, const std::optional<QString>& nazevSchuzky) {
    const QString nazev = nazevSchuzky.value_or(QString()).trimmed();
    if (nazev.isEmpty()) {
        return text;
    }
    // The repetition gives the title weight in zpProjektPodleKlicovychSlov: a project name
    // standing once in it scores 2 × 2 = 4 and passes the threshold alone, while a key word scores
    // 2 and still needs support from the text.
    return nazev + QStringLiteral(" . ") + nazev + QStringLiteral(" . ") + text;
}

std::optional<QString> zpDuvernyProCloud(const QString& text, const QList<Projekt>& projekty,
                                         const std::optional<QString>& projektPrepisu) {
    QList<Projekt> duverne;
    QSet<QString> klice;
    for (const Projekt& projekt : projekty) {
        if (projekt.duverny) {
            duverne.append(projekt);
            // The set holds keys made by KontrolaAI::klic, not raw names, because jeDuverny below
            // is given this set to judge the assigned project.
            klice.insert(KontrolaAI::klic(projekt.nazev));
        }
    }
    if (duverne.isEmpty()) {
        return std::nullopt;
    }
    // A blank assignment counts as none, and the decision is then left to the text.
    const QString prirazeny = projektPrepisu.value_or(QString()).trimmed();
    if (!prirazeny.isEmpty() && KontrolaAI::jeDuverny(prirazeny, klice)) {
        return zpDuvodDuverny;
    }
    // Only the confidential projects are passed on, so mentioning an ordinary one does not hold
    // the text back. The suffix lets the log tell this case from an assigned project.
    if (zpZminujeProjekt(text, duverne)) {
        return zpDuvodDuverny + QStringLiteral(" (podle klíčových slov)");
    }
    return std::nullopt;
}

bool zpZminujeProjekt(const QString& text, const QList<Projekt>& projekty) {
    const QString obaleny = obalenyKlic(text);
    if (obaleny.size() <= 2) {
        return false;
    }
    for (const Projekt& projekt : projekty) {
        QStringList terminy;
        for (const QString& slovo : projekt.klicovaSlova) {
            const QString klic = zpNormalizuj(slovo);
            // One-character key words are dropped, and project names need three characters,
            // because such short terms would turn up in unrelated text.
            if (klic.size() >= 2) {
                terminy.append(klic);
            }
        }
        const QString nazev = zpNormalizuj(projekt.nazev);
        if (nazev.size() >= 3) {
            terminy.append(nazev);
        }
        for (const QString& termin : terminy) {
            // Short terms must stand alone; longer ones may be inflected.
            const QString hledany = termin.size() < 4 ? QLatin1Char(' ') + termin + QLatin1Char(' ')
                                                      : QLatin1Char(' ') + termin;
            // A term such as "ai" is found only as " ai ", whereas "plan" with its four characters
            // also matches " planem ". One hit of one term decides.
            if (obaleny.contains(hledany)) {
                return true;
            }
        }
    }
    return false;
}

VysledekPojmenovani zpPojmenuj(const ZpPojmenovaniVstup& vstup) {
    // Without a readable project list nobody can tell whether the transcript
    // is confidential, so nothing leaves the computer until it can be told.
    if (KontrolaAI::stav().druh == KontrolaAI::Stav::Druh::necitelne) {
        log(QStringLiteral("Pojmenování: ") + duvodNecitelnySeznam +
            QStringLiteral(", text se do cloudu neposílá"));
        return VysledekPojmenovani::pozdeji(duvodNecitelnySeznam);
    }
    // The meeting name is checked along with the text, so a confidential project mentioned only in
    // the title also stops the request.
    if (const auto duvod = zpDuvernyProCloud(zpTextSNazvemSchuzky(vstup.text, vstup.nazevSchuzky),
                                             vstup.projekty, vstup.projektPrepisu)) {
        log(QStringLiteral("Pojmenování: ") + *duvod +
            QStringLiteral(", text se do cloudu neposílá"));
        return VysledekPojmenovani::offline(*duvod);
    }

    std::unique_ptr<ModelPojmenovani> model = Pojmenovani::aktualni();
    PozadavekPojmenovani pozadavek;
    // The request carries the plain text; the version with the doubled title serves only the check
    // above, and the title travels in its own field.
    pozadavek.text = vstup.text;
    pozadavek.projekty = KontrolaAI::katalogProCloud(vstup.projekty);
    pozadavek.aplikace = vstup.aplikace;
    pozadavek.nazevSchuzky = vstup.nazevSchuzky;
    pozadavek.zdroj = vstup.zdroj;
    pozadavek.datum = vstup.datum;
    pozadavek.delka = vstup.delka;
    pozadavek.jazyk = JazykLogika::proPojmenovani(vstup.jazyk);
    // Only the web service reads recent topics, and reading them costs a
    // walk over the whole library: skip it when there is no service to ask.
    const auto* server = dynamic_cast<ServerKvelo*>(model.get());
    // The cast gives null for any other provider, and nedavne then keeps its default. The pointer
    // is borrowed from `model`, which must outlive it.
    if (server && server->maSpojeni()) {
        pozadavek.nedavne = Pojmenovani::nedavneProCloud(vstup.projekty);
    }
    return model->pojmenuj(pozadavek);
}

std::optional<QString> zpProjektPodleKlicovychSlov(const QString& text,
                                                   const QList<Projekt>& projekty) {
    const QString obaleny = obalenyKlic(text);
    if (obaleny.size() <= 2) {
        return std::nullopt;
    }
    struct Kandidat {
        QString nazev;
        int body = 0;
    };
    QList<Kandidat> kandidati;
    for (const Projekt& projekt : projekty) {
        const QString nazev = zpNormalizuj(projekt.nazev);
        // Each whole-word occurrence of the project name is worth two points, each occurrence of a
        // key word one.
        int body = nazev.size() > 2 ? 2 * pocetCelychSlov(obaleny, nazev) : 0;
        QStringList zapoctena;
        for (const QString& slovo : projekt.klicovaSlova) {
            const QString klic = zpNormalizuj(slovo);
            // A key word equal to the name would count the same occurrence twice, and so would two
            // key words that normalise alike.
            if (klic.size() < 2 || klic == nazev || zapoctena.contains(klic)) {
                continue;
            }
            zapoctena.append(klic);
            body += pocetCelychSlov(obaleny, klic);
        }
        if (body >= 1) {
            kandidati.append({projekt.nazev, body});
        }
    }
    // Equal scores keep the order of the project list, though a tie never yields a winner because
    // of the margin test below.
    std::stable_sort(kandidati.begin(), kandidati.end(),
                     [](const Kandidat& a, const Kandidat& b) { return a.body > b.body; });
    // At least 3 points are needed, so a single mention of the name, worth 2, is not enough.
    if (kandidati.isEmpty() || kandidati.first().body <= 2) {
        return std::nullopt;
    }
    // The winner needs at least double the runner-up's score: 6 against 3 passes, 5 against 3
    // fails because 5 < 6.
    if (kandidati.size() > 1 && kandidati.first().body < 2 * kandidati.at(1).body) {
        return std::nullopt;
    }
    return kandidati.first().nazev;
}

QString zpNahradniNazev(const QDateTime& datum, const std::optional<QString>& aplikace,
                        const std::optional<QString>& sluzba,
                        const std::optional<QString>& nazevSchuzky, bool sekundy) {
    QString cas = Format::cas(datum);
    if (sekundy) {
        // Padded to two digits, so a time of "9:05" with seven seconds becomes "9:05:07".
        cas +=
            QStringLiteral(":%1").arg(datum.toLocalTime().time().second(), 2, 10, QLatin1Char('0'));
    }
    const auto schuzka = vycistenyText(nazevSchuzky);
    if (schuzka && Unicode::pocetZnaku(*schuzka) > 1 && zpMaPismena(*schuzka)) {
        // A usable meeting name wins over the other sources and is returned without the time, so
        // `sekundy` has no effect on it.
        return Unicode::prvniZnaky(*schuzka, 80);
    }
    if (const auto jmenoSluzby = vycistenyText(sluzba)) {
        return *jmenoSluzby + QLatin1Char(' ') + cas;
    }
    if (const auto jmenoAplikace = vycistenyText(aplikace)) {
        return QStringLiteral("Schůzka ") + cas + QStringLiteral(" (") + *jmenoAplikace +
               QStringLiteral(")");
    }
    return QStringLiteral("Nahrávka ") + cas;
}

bool zpJinaNahravkaTeMinuty(const QString& id, const QDateTime& zacatek) {
    // Identifiers begin with "yyyyMMdd-HHmm".
    const QString minuta = Format::idSeance(zacatek).left(13);
    const QStringList ids =
        QDir(Cesty::nahravky())
            .entryList({minuta + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    // The listing normally includes the recording's own folder, so only a different name counts. A
    // missing recordings folder lists nothing and gives false.
    return std::any_of(ids.cbegin(), ids.cend(), [&](const QString& jine) { return jine != id; });
}

}  // namespace kvelo
