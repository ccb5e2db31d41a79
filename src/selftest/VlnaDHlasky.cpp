/*
 * Checks the messages about permissions, recording and failed transcripts, and the rotation of the
 * log. The messages come from the functions the application itself uses and are searched for the
 * current name, former names, arrows and technical terms; error messages are split into a sentence
 * for the user and optional details, and the checks keep the technical part in the latter. The
 * rotation check writes its own log into the folder the caller passes, while the other sections
 * create no files.
 */
#include "app/OvladacUpozorneni.h"
#include "brand/Znacka.h"
#include "core/Balicek.h"
#include "core/ChyboveHlasky.h"
#include "core/LogRotace.h"
#include "core/NastaveniSystemu.h"
#include "permissions/HlaskyPovoleni.h"
#include "recorder/NahravacChyba.h"
#include "selftest/HlaskyOPovoleni.h"
#include "selftest/JakoCteny.h"
#include "selftest/VlnaDSekce.h"
#include "selftest/VlnySoubory.h"
#include "store/Seance.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kvelo::VlnaD {

namespace {

bool obsahujeNeco(const QString& text, const QStringList& slova) {
    // The comparison respects case. An empty word would match any text, so the lists passed in
    // must not contain one.
    return std::any_of(slova.begin(), slova.end(),
                       [&](const QString& slovo) { return text.contains(slovo); });
}

// A former name in one of the shapes a sentence names the application by.
bool pouzivaDrivejsiJmeno(const QString& hlaska) {
    const QStringList drivejsi = Znacka::drivejsiNazvy();
    // The name is looked for after "aplikaci", in Czech quotation marks, and at the start followed
    // by a space. A plain search would also flag it inside a longer word or a path.
    return std::any_of(drivejsi.begin(), drivejsi.end(), [&](const QString& jmeno) {
        return hlaska.contains(s("aplikaci ") + jmeno) ||
               hlaska.contains(s("„") + jmeno + s("“")) || hlaska.startsWith(jmeno + u' ');
    });
}

QString vypis(const LidskaChyba& chyba) {
    return s("LidskaChyba(veta: \"") + chyba.veta + s("\", podrobnosti: ") +
           SamotestHodnota::volitelny(chyba.podrobnosti) + u')';
}

void znackaAHlasky(Kontroly& k) {
    const QString nazev = Znacka::nazev();
    k.over(nazev == s("Kvelo") && Znacka::podpora() == s("podpora@kvelo.cz"),
           [&] { return s("značka: ") + nazev + s(", ") + Znacka::podpora(); });
    const std::optional<QString> nazevBalicku = Balicek::informace(s("CFBundleName"));
    // No bundle name passes, as there is nothing to compare. The message reads the optional, which
    // holds a value whenever this condition is false.
    k.over(!nazevBalicku || *nazevBalicku == nazev, [&] {
        return s("CFBundleName (") + *nazevBalicku + s(") se liší od jména v hláškách (") + nazev +
               s("): v Nastavení systému by aplikaci nenašel");
    });

    for (const QString& m : hlaskyOPovoleni()) {
        // The user has to find the application in the system's settings by this name, so a
        // permission message without it leads nowhere.
        k.over(m.contains(nazev), [&] { return s("hláška o povolení nejmenuje aplikaci: ") + m; });
        k.over(!pouzivaDrivejsiJmeno(m),
               [&] { return s("hláška používá dřívější jméno aplikace: ") + m; });
        k.over(!m.contains(s("→")), [&] { return s("hláška má šipku místo ›: ") + m; });
    }

    QStringList nahravani;
    // The texts and codes passed in are arbitrary: the check is about the fixed wording around
    // them. An error with an empty description is skipped, since it has no sentence to check.
    for (const NahravacChyba& chyba :
         {NahravacChyba::zadnyMikrofon(), NahravacChyba::mikrofon(s("x")),
          NahravacChyba::soubor(s("x")), NahravacChyba::zadnyVystup(),
          NahravacChyba::sKodem(NahravacChyba::Druh::tap, 0),
          NahravacChyba::sKodem(NahravacChyba::Druh::agregat, 0)}) {
        if (!chyba.popis().isEmpty()) {
            nahravani.append(chyba.popis());
        }
    }
    nahravani << zpravaMikrofonVypadl() << OvladacUpozorneni::zpravaTicho
              << HlaskyPovoleni::oznameniVypnuta(false);
    // The first former name is taken with value(0), so the list needs at least one: from an empty
    // list it would be an empty text, which any message contains.
    const QStringList zakazana = {s("→"), Znacka::drivejsiNazvy().value(0), s("claude"),
                                  s("Terminál")};
    for (const QString& r : nahravani) {
        k.over(!obsahujeNeco(r, zakazana), [&] { return s("hláška nahrávání: ") + r; });
    }
}

// Which settings each message opens. This desktop keeps the microphone, the
// computer's sound and the output in one Sound panel, and the messages about
// them send the user there; the rows that name a particular kind of sound
// must not take those messages over.
void panelyNastaveni(Kontroly& k) {
    // The panel is worked out from the message's text alone, so rewording a message can lose its
    // panel. Comparing with an optional makes "no panel" a failure too.
    const auto je = [](const QString& hlaska, const QString& adresa) {
        return HlaskyPovoleni::panel(hlaska) == std::optional<QString>(adresa);
    };
    k.over(je(HlaskyPovoleni::mikrofonNepovolen(), NastaveniSystemu::zvuk), "panel pro mikrofon");
    k.over(je(NahravacChyba::sKodem(NahravacChyba::Druh::tap, 0).popis(), NastaveniSystemu::zvuk),
           "panel pro zvuk počítače");
    k.over(je(HlaskyPovoleni::slozkaNepristupna(s("Dokumenty")), NastaveniSystemu::souboryASlozky),
           "panel pro soubory a složky");
    k.over(je(HlaskyPovoleni::oznameniVypnuta(false), NastaveniSystemu::oznameni),
           "panel pro oznámení");
    k.over(je(NahravacChyba::zadnyMikrofon().popis(), NastaveniSystemu::zvuk), "panel pro zvuk");
    // The opposite case: a message about disk space must not be sent to some panel by a loose
    // match.
    k.over(!HlaskyPovoleni::panel(s("Dochází místo na disku.")), "hláška mimo povolení nemá panel");
}

void chyboveVety(Kontroly& k) {
    using namespace ChyboveHlasky;
    // With no error kind given, the general sentence is used and the technical reason moves to the
    // details, where "kódem 3" must still be readable.
    const LidskaChyba r1 =
        prepis(std::nullopt, s("Přepis stopy Já selhal: whisper-cli skončil s kódem 3."));
    k.over(r1.veta == s("Přepis se nepovedl. Nahrávka je v\u00A0pořádku a\u00A0zůstala uložená.") &&
               r1.podrobnosti && r1.podrobnosti->contains(s("kódem 3")),
           [&] { return s("obecná chyba přepisu: ") + vypis(r1); });
    k.over(!r1.veta.contains(s("whisper")) && !r1.veta.contains(s("kód")),
           "věta pro člověka bez technických pojmů");

    // The sentence as a reader takes it: the application writes "v pořádku"
    // with a non-breaking space, which a check with a plain one never finds.
    const LidskaChyba zvuk = prepis(s("zvuk"), s("x"));
    // Damaged sound is the case in which the general sentence would be untrue, because it promises
    // that the recording is fine.
    k.over(zvuk == prepis(s("zvuk"), s("x")) && jakoCteny(zvuk.veta).contains(s("chybí zvuk")) &&
               !jakoCteny(zvuk.veta).contains(s("v pořádku")),
           "poškozený zvuk: netvrdit, že je nahrávka v pořádku");
    // Without a technical reason the details stay absent instead of becoming an empty text.
    const LidskaChyba ulozeni = prepis(s("ulozeni"), std::nullopt);
    k.over(ulozeni == prepis(s("ulozeni"), std::nullopt) &&
               ulozeni.veta.contains(s("složku přepisů")) && !ulozeni.podrobnosti,
           "chyba uložení");
    k.over(prepis(s("soucast"), std::nullopt).veta.contains(s("kvelo.cz")), "chybějící součást");
    // A kind this code does not know, for example one read from a stored recording, falls back to
    // the general sentence.
    k.over(prepis(s("neznamy"), std::nullopt).veta == prepisNepovedl, "neznámý druh = obecná věta");
    // The advice and the log path are cut off together, and the first sentence with its code
    // remains. The user gets no path to a file in the details.
    k.over(bezVyvojarskychOdkazu(s("Přepis stopy Já selhal: kód 3. Zkus to znovu; podrobnosti "
                                   "jsou v ~/.local/state/kvelo/kvelo.log.")) ==
               s("Přepis stopy Já selhal: kód 3."),
           "z podrobností pryč cesta k logu");

    Seance seance;
    seance.id = s("20261118-091500");
    seance.zacatek = QDateTime::fromSecsSinceEpoch(1'795'000'000, Qt::UTC);
    seance.zdroj = s("mac");
    seance.stav = StavSeance::chyba;
    seance.chyba = s("Zvuk ze souboru mic-001.caf nejde převést.");
    // The kind is stored as text, "zvuk" in this case, and it selects the sentence; the error text
    // mentions a file name and is not meant for the user.
    seance.chybaDruh = textDruhu(Druh::zvuk);
    // Through the recording, as the popover and the library ask.
    k.over(jakoCteny(prepis(seance).veta).contains(s("chybí zvuk")),
           "hláška ze seance podle druhu chyby");
    // A round trip through the stored form: if the kind were lost there, a recording loaded later
    // would get the general sentence. The failed load is handled apart so that the optional is not
    // read empty.
    const std::optional<Seance> nactena = Seance::zBajtu(seance.json());
    if (!nactena) {
        k.pridej(s("seanci s druhem chyby nejde uložit a načíst"));
    } else {
        k.over(nactena->chybaDruh == s("zvuk"), "druh chyby se ukládá do meta.json");
    }

    // The notice that no speech was heard counts as an empty transcript even with a space before
    // it and a line break after it, while one line with a time and a speaker does not.
    k.over(jePrazdny(s(" V nahrávce nezazněla žádná řeč.\n")) &&
               !jePrazdny(s("**[00:00:01] Já:** Ahoj")),
           "poznání prázdného přepisu");
    const LidskaChyba r2 = prazdnyPrepis({s("Mikrofon nedodal žádný zvuk.")}, true);
    // A single recorded problem becomes the details word for word. An empty list, checked next,
    // gives no details at all.
    k.over(r2.veta.contains(s("přepsat znovu")) &&
               r2.podrobnosti == s("Mikrofon nedodal žádný zvuk.") &&
               !r2.veta.contains(s("whisper")),
           [&] { return s("prázdný přepis: ") + vypis(r2); });
    k.over(!prazdnyPrepis({}, false).podrobnosti, "prázdný přepis bez problémů nemá podrobnosti");
    const LidskaChyba r3 =
        nahravaniNespustilo(s("mikrofon se nepodařilo spustit (AudioUnit -10851)."));
    // The audio error and its number belong in the details, and the sentence says just that the
    // recording did not start.
    k.over(r3.veta.startsWith(s("Nahrávání se nespustilo.")) && !r3.veta.contains(s("AudioUnit")) &&
               r3.podrobnosti && r3.podrobnosti->contains(s("-10851")),
           [&] { return s("nespuštěné nahrávání: ") + vypis(r3); });

    for (const QString& veta : {r1.veta, r2.veta, r3.veta, prepis(s("zvuk"), std::nullopt).veta,
                                prepis(s("ulozeni"), std::nullopt).veta}) {
        k.over(!obsahujeNeco(veta, {s("→"), s("jsem "), s("Terminál")}),
               [&] { return s("hláška mimo průvodce: bez šipek a bez první osoby: ") + veta; });
    }
}

void rotaceLogu(Kontroly& k, const QString& slozka) {
    const QString log = slozka + s("/zkouska.log");
    // The number goes before the extension, so a rotated log still ends in .log, and number 0
    // means the current log itself.
    k.over(QFileInfo(LogRotace::soubor(log, 2)).fileName() == s("zkouska.2.log") &&
               LogRotace::soubor(log, 0) == log,
           "názvy otočených logů");

    VlnySoubory::zapis(log, QByteArray(500, 'A'));
    // 500 bytes are under the limit of 1000, so the call must return false and leave the file
    // where it is.
    k.over(!LogRotace::otocPokudTreba(log, 1000, 3) && QFileInfo::exists(log),
           "malý log se neotáčí");
    // Each round writes a little over 2000 bytes, twice the limit, so each call has to rotate. The
    // log is then gone until the next round writes it again, which is why the rounds cannot build
    // on each other's content.
    for (int kolo = 1; kolo <= 5; ++kolo) {
        VlnySoubory::zapis(
            log, (s("kolo ") + QString::number(kolo) + u'\n').toUtf8() + QByteArray(2000, 'B'));
        k.over(LogRotace::otocPokudTreba(log, 1000, 3),
               [&] { return s("velký log se otočí (kolo ") + QString::number(kolo) + u')'; });
        k.over(!QFileInfo::exists(log), "po otočení začíná nový soubor");
    }

    // Sorted by name so that the list can be compared directly, with hidden files included so that
    // a leftover of that kind is seen too. The limit of 3 counts the current log, which has just
    // been moved away, so two files remain.
    const QStringList zbyle =
        QDir(slozka).entryList({s("zkouska.*")}, QDir::Files | QDir::Hidden, QDir::Name);
    k.over(zbyle == QStringList{s("zkouska.1.log"), s("zkouska.2.log")}, [&] {
        return s("rotace drží nejvýš 3 soubory (aktuální a dva starší): ") +
               SamotestHodnota::seznam(zbyle);
    });
    const std::optional<QString> prvni = VlnySoubory::precti(LogRotace::soubor(log, 1));
    const std::optional<QString> druhy = VlnySoubory::precti(LogRotace::soubor(log, 2));
    // After five rounds .1 holds round 5 and .2 holds round 4, while rounds 1 to 3 have been
    // dropped. This confirms the direction of the shift, which the file names alone do not show.
    k.over(prvni && prvni->startsWith(s("kolo 5")) && druhy && druhy->startsWith(s("kolo 4")),
           "nejnovější otočený je .1");
    // This is the application's own setting, independent of the 3 passed in above.
    k.over(LogRotace::pocetSouboru >= 3 && LogRotace::pocetSouboru <= 5, "rotace na 3–5 souborů");
}

}  // namespace

void povoleni(Kontroly& k) {
    znackaAHlasky(k);
    panelyNastaveni(k);
}

void chybyARotace(Kontroly& k, const QString& slozka) {
    chyboveVety(k);
    rotaceLogu(k, slozka);
}

}  // namespace kvelo::VlnaD
