/*
 * Composes a plain-text report by asking the settings, installation, model, permission and update
 * code for its state and wording each answer in Czech. coPriStartu() reads the stored settings,
 * the traces of earlier use and the installation decision once, then hands them to the helpers
 * that need them, so lines resting on the same facts agree. The remaining helpers query their own
 * sources directly. A helper returns either one line or a list of lines, and coPriStartu() alone
 * fixes their order and joins them.
 */
#include "app/CoPriStartu.h"

#include "app/pruvodce/PruvodceModel.h"
#include "app/pruvodce/PruvodceOkno.h"
#include "core/Balicek.h"
#include "core/Cesty.h"
#include "core/Format.h"
#include "core/Identita.h"
#include "core/MigraceNastaveni.h"
#include "core/Nastaveni.h"
#include "core/VychoziSlozka.h"
#include "models/ModelWhisper.h"
#include "models/SpravceModelu.h"
#include "permissions/VyzvaPovoleni.h"
#include "startup/Spousteni.h"
#include "startup/StaryLaunchAgent.h"
#include "store/Projekty.h"
#include "transcription/WhisperNastroj.h"
#include "updates/Aktualizace.h"
#include "wizard/PruvodceInstalace.h"
#include "wizard/PruvodceSouhlas.h"
#include "wizard/UlozistePruvodceKV.h"

#include <QFileInfo>
#include <QStringList>

namespace kvelo {

namespace {

QString ano(bool b) {
    return b ? QStringLiteral("ano") : QStringLiteral("ne");
}

// Three answers, not two: a value that was never stored reads "neuloženo", so it can be told apart
// from a stored "ne".
QString ulozena(const std::optional<bool>& b) {
    return b ? ano(*b) : QStringLiteral("neuloženo");
}

// The traces are spelled out only while the decision is not yet known. A first start with no
// traces, judged clean, reads "Instalace: čistá (první start této verze; nastavení ne, nahrávky
// ne, přepisy ne)"; a known decision gets just the short suffix.
QString radekInstalace(const PruvodceInstalace::Rozhodnuti& r, const PruvodceInstalace::Stopy& s) {
    QString radek = QStringLiteral("Instalace: ") +
                    (r.stavajici ? QStringLiteral("stávající") : QStringLiteral("čistá"));
    if (r.zname) {
        return radek + QStringLiteral(" (rozhodnuto dřív)");
    }
    return radek + QStringLiteral(" (první start této verze; nastavení ") + ano(s.nastaveni) +
           QStringLiteral(", nahrávky ") + ano(s.seance) + QStringLiteral(", přepisy ") +
           ano(s.prepisy) + QLatin1Char(')');
}

// Gives two lines: what the start does with the consent to naming in the cloud, and whether
// transcript text may go there afterwards. Both follow from the one step that PruvodceSouhlas
// picks for this kind of installation, so the second line cannot contradict the first.
QStringList radkySouhlasu(const UlozeneNastaveni& u, const PruvodceInstalace::Rozhodnuti& r,
                          const PruvodceInstalace::Stopy& s) {
    using Krok = PruvodceSouhlasCloud::Krok;
    const auto souhlas = u.cti(PolozkyNastaveni::pruvodce::pojmenovaniVCloudu);
    const auto prepinac = u.ulozeno(PolozkyNastaveni::pojmenovatPresClaude);
    // The bracket stays open on purpose: the cases that use this text append their own ending and
    // the closing bracket. A new case that uses it has to close it too.
    const QString ulozene = QStringLiteral("(souhlas ") + ulozena(souhlas) +
                            QStringLiteral(", přepínač ") + ulozena(prepinac);
    const Krok krok = PruvodceSouhlas::krokPriStartu(r.stavajici);
    QString cloud;
    // The starting answer is "may"; the cases below change it only where sending is ruled out.
    QString smi = QStringLiteral("smí (jako dosud)");
    switch (krok) {
        case Krok::nic:
            cloud = QStringLiteral("beze změny ") + ulozene + QLatin1Char(')');
            // Nothing changes at this start, so the answer comes from the stored values. An empty
            // switch compared with true gives false, so a switch that was never stored counts as
            // off here, although the line above shows it as "neuloženo".
            if (vychoziUrovenPojmenovani(souhlas, prepinac == true) != QLatin1String("claude")) {
                smi = QStringLiteral("nesmí");
            }
            break;
        // The switch is going to be turned off, so the answer is "nesmí" whatever is stored now.
        // The traces and the installation mark are printed to show what the step was judged from.
        case Krok::vypnoutPojmenovani:
            cloud = QStringLiteral("vypne se, chybí souhlas ") + ulozene +
                    QStringLiteral("; nastavení z\u00A0doby před průvodcem ") + ano(s.nastaveni) +
                    QStringLiteral(", značka instalace ") +
                    ano(PruvodceInstalace::znackaExistuje()) + QLatin1Char(')');
            smi = QStringLiteral("nesmí");
            break;
        // This case and the next leave the "may" answer as it is, because the running state is
        // taken over as consent. They differ in the source named for that consent.
        case Krok::prevzitSouhlas:
            cloud = QStringLiteral(
                "přepínač byl ručně zapnutý, převezme se jako souhlas (zdroj migrace)");
            break;
        case Krok::prevzitVychozi:
            cloud = QStringLiteral(
                "běželo s\u00A0dřívější výchozí hodnotou, převezme se jako souhlas (zdroj "
                "migrace-vychozi)");
            break;
    }
    return {QStringLiteral("Pojmenování v\u00A0cloudu: ") + cloud,
            QStringLiteral("Text přepisu po startu do cloudu: ") + smi};
}

// Ends in one of three ways: the guide is finished, it will open by itself, or it has used up its
// automatic openings and waits in the menu. The last wording depends on whether the installation
// is an existing one.
QString radekPruvodce(const UlozeneNastaveni& u, const PruvodceInstalace::Rozhodnuti& r) {
    if (!PruvodceModel::maSeUkazat(*UlozistePruvodceKV::kvelo())) {
        return QStringLiteral("Průvodce: dokončený, neotevře se (jde otevřít z\u00A0nabídky)");
    }
    qint64 otevreni = u.cti(PolozkyNastaveni::pruvodce::automatickyOtevren).value_or(0);
    // An existing installation without the stored pruvodceStavajiciInstalace value is treated as
    // having used up all its automatic openings. Without this step a stored count of 0 would make
    // the report promise an opening.
    if (!u.ma(PolozkyNastaveni::pruvodceStavajiciInstalace) && r.stavajici) {
        otevreni = PruvodceOkno::maxAutomatickych;
    }
    // The stored count covers openings already made, so the coming one is that count plus one: a
    // stored 0 is reported as the 1st.
    if (otevreni < PruvodceOkno::maxAutomatickych) {
        return QStringLiteral("Průvodce: otevře se sám (%1. z\u00A0%2 automatických otevření)")
            .arg(otevreni + 1)
            .arg(PruvodceOkno::maxAutomatickych);
    }
    return r.stavajici
               ? QStringLiteral(
                     "Průvodce: sám se neotevře a\u00A0nic nepřipomíná, v\u00A0nabídce "
                     "v\u00A0panelu "
                     "zůstává položka „Průvodce prvním spuštěním…“")
               : QStringLiteral(
                     "Průvodce: sám se neotevře, v\u00A0nabídce v\u00A0panelu je řádek „Dokončit "
                     "nastavení“");
}

// Each default model gets one of three outcomes, tried from cheapest to dearest: ready in the
// default folder, found finished in an older folder, or to be downloaded.
QStringList radkyModelu() {
    QStringList radky;
    const QStringList starsi = SpravceModelu::vychoziStarsiSlozky();
    for (const ModelWhisper& model : ModelWhisper::vychozi()) {
        QString radek = QStringLiteral("Model ") + model.soubor;
        if (SpravceModelu::hotovyModel(model)) {
            radek += QStringLiteral(": připravený v\u00A0") + SpravceModelu::vychoziSlozka();
        } else {
            std::optional<QString> odkud;
            // The older folders are tried in the order given and the first one with a finished
            // copy wins, so the reported source depends on that order.
            for (const QString& slozka : starsi) {
                if (SpravceModelu::hotovyModel(model, slozka)) {
                    odkud = slozka;
                    break;
                }
            }
            // The plus signs bind tighter than the conditional, so each branch forms its whole
            // ending before it is appended to the line.
            radek += odkud ? QStringLiteral(": převezme se z\u00A0") + *odkud +
                                 QStringLiteral(
                                     " (ověření SHA-256 a\u00A0klon, bez stahování); do té "
                                     "doby se čte odtamtud")
                           : QStringLiteral(": stáhne se (") + Format::velikost(model.velikost) +
                                 QStringLiteral("), nahrávky mezitím čekají na přepis");
        }
        radky.append(radek);
    }
    return radky;
}

QString radekWhisperu() {
    const QStringList kandidati = WhisperNastroj::kandidati();
    const auto zvoleny = WhisperNastroj::cesta();
    if (!zvoleny) {
        return QStringLiteral("whisper-cli: žádný není k\u00A0dispozici, přepis nepůjde (") +
               WhisperNastroj::chybiText().titulek + QLatin1Char(')');
    }
    // The first candidate is taken to be the bundled tool, and any other chosen path is reported
    // as the fallback. The emptiness test has to come first, since front() on an empty list is
    // undefined.
    if (!kandidati.isEmpty() && *zvoleny == kandidati.front()) {
        return QStringLiteral("whisper-cli: ") + *zvoleny +
               QStringLiteral(" (přibalený, prošel rychlou kontrolou)");
    }
    return QStringLiteral("whisper-cli: ") + *zvoleny +
           QStringLiteral(" (záložní; přibalený chybí nebo neprošel kontrolou)");
}

// A finished migration is checked before a waiting one, and only when neither holds does the line
// say there is nothing to convert.
QString radekMigrace() {
    QString radek = QStringLiteral("Migrace ze starého ID: ");
    if (MigraceNastaveni::probehla()) {
        radek += QStringLiteral("proběhla (") +
                 Nastaveni::ulozene().cti(PolozkyNastaveni::migraceZeStarehoID).value_or("?") +
                 QLatin1Char(')');
    } else if (const auto veta = MigraceNastaveni::cekaNaPrevzeti()) {
        radek += *veta;
    } else {
        radek += QStringLiteral("neproběhla (není co převádět)");
    }
    // Added independently of the branch above, whenever a result of the latest migration is at
    // hand. With 12 keys taken over and none filled in, it appends ", teď převzato 12 klíčů,
    // doplněno: nic".
    if (const auto v = MigraceNastaveni::posledni()) {
        radek += QStringLiteral(", teď převzato %1 klíčů, doplněno: ").arg(v->prevzato.size()) +
                 (v->doplneno.isEmpty() ? QStringLiteral("nic")
                                        : v->doplneno.join(QStringLiteral(", ")));
    }
    return radek;
}

// The first existing file settles the answer, so at most one path is named even if several of them
// exist.
QString radekAgenta() {
    for (const QString& soubor : StaryLaunchAgent::soubory()) {
        if (QFileInfo::exists(soubor)) {
            return QStringLiteral("Stará položka spouštění po přihlášení: existuje (") + soubor +
                   QStringLiteral("), při startu se odstraní");
        }
    }
    return QStringLiteral("Stará položka spouštění po přihlášení: není");
}

// Asks for the stored value itself, so that a folder never chosen is reported as undecided and not
// as some default path.
QString radekSlozky(const UlozeneNastaveni& u) {
    if (const auto slozka = u.ulozeno(PolozkyNastaveni::slozkaPrepisu)) {
        return QStringLiteral("Složka přepisů: uložená: ") + *slozka + QStringLiteral(" (") +
               VychoziSlozka::popis(*slozka, Identita::domov()) + QLatin1Char(')');
    }
    return QStringLiteral(
        "Složka přepisů: neuložená, při startu se rozhodne (Kvelo ve složce dokumentů)");
}

QString radekSlovniku(const UlozeneNastaveni& u) {
    const QString slovnik = u.cti(PolozkyNastaveni::slovnik);
    // Empty parts are skipped, so "a,,b," counts as 2 terms. Parts are not trimmed, so a lone
    // space between two commas still counts as one.
    const qsizetype vyrazu = slovnik.split(QLatin1Char(','), Qt::SkipEmptyParts).size();
    const auto projekty = Projekty::nactiSoubor();
    // A project file that could not be loaded is shown as 0 projects, the same as an empty one.
    return QStringLiteral("Slovník: ") +
           (slovnik.isEmpty() ? QStringLiteral("prázdný")
                              : QString::number(vyrazu) + QStringLiteral(" výrazů")) +
           QStringLiteral(", projektů v\u00A0souboru: ") +
           QString::number(projekty ? projekty->projekty.size() : 0);
}

// The choice has three states, and the missing one is tested first because the next condition
// dereferences it.
QString radekSpousteni() {
    const auto volba = Spousteni::volba();
    return QStringLiteral("Spouštět po přihlášení: volba ") +
           (!volba   ? QStringLiteral("nerozhodnuto (při startu se zapne)")
            : *volba ? QStringLiteral("zapnuto")
                     : QStringLiteral("vypnuto")) +
           QStringLiteral(", stav ") + nazevStavu(Spousteni::system().stav());
}

// Returns three lines: the permissions, the prompt at start and the way important messages are
// delivered. One reading of the permissions serves both the first line and the prompt's
// evaluation, so these two describe the same moment.
QStringList radkyPovoleni(const UlozeneNastaveni& u, const PruvodceInstalace::Rozhodnuti& r) {
    const KontrolaPovoleni::Stav stav = KontrolaPovoleni::aktualni();
    const QString povoleni = QStringLiteral("Povolení: mikrofon ") + text(stav.mikrofon) +
                             QStringLiteral(", zvuk počítače ") +
                             (stav.zvuk ? text(*stav.zvuk) : QStringLiteral("nelze zjistit")) +
                             QStringLiteral(", oznámení ") +
                             (stav.oznameni ? text(*stav.oznameni) : QStringLiteral("nezjištěno"));
    // A takeover still waiting counts the same as the state KontrolaPovoleni itself reports as
    // after the migration, so the prompt is judged alike in both cases.
    const bool poMigraci =
        KontrolaPovoleni::poMigraci() || MigraceNastaveni::cekaNaPrevzeti().has_value();
    // Derived from the count of automatic openings: one or more means the guide has already had
    // its turn. A missing count is taken as 0.
    const bool pruvodceZavren =
        u.cti(PolozkyNastaveni::pruvodce::automatickyOtevren).value_or(0) > 0;
    const auto vyzva = KontrolaPovoleni::vyhodnot(
        stav, r.stavajici, u.cti(PolozkyNastaveni::pruvodce::dokoncen) == true, poMigraci,
        pruvodceZavren);
    QString radekVyzvy = QStringLiteral("Výzva při startu: ne");
    // The tray-only prompt has to be tested first, because the next branch accepts any prompt and
    // would announce an icon, a notification and a window for it.
    if (vyzva && vyzva->jenLista) {
        // A sound server that does not run is told in the tray also before
        // the guide has ever opened, which then still has its say.
        radekVyzvy = QStringLiteral("Výzva při startu: ANO, jen v\u00A0panelu (") +
                     (pruvodceZavren ? QStringLiteral("průvodce je zavřený bez dokončení")
                                     : QStringLiteral("průvodce ještě neproběhl")) +
                     QStringLiteral("): ") + vyzva->kratce;
    } else if (vyzva) {
        radekVyzvy =
            QStringLiteral("Výzva při startu: ANO (ikona v\u00A0panelu, oznámení, okno): „") +
            vyzva->titulek + QStringLiteral("“. ") + vyzva->text;
    }
    return {povoleni, radekVyzvy,
            QStringLiteral("Důležité hlášky: ") +
                (KontrolaPovoleni::oznameniNedorazi()
                     ? QStringLiteral("vlastním panelem (oznámení nejsou povolená)")
                     : QStringLiteral("oznámením"))};
}

QString radekKnihovny(const UlozeneNastaveni& u) {
    // Answers for a customer's run, separately from knihovnaSeNecte() below, which answers for
    // this one; the line prints both. A missing slozkaPrepisuZalozena value counts as false.
    const bool ceka = VychoziSlozka::cekaNaPrvniZapis(
        false, u.ulozeno(PolozkyNastaveni::slozkaPrepisu),
        u.cti(PolozkyNastaveni::slozkaPrepisuVychozi),
        u.cti(PolozkyNastaveni::slozkaPrepisuZalozena).value_or(false), Cesty::vychoziPrepisy());
    return QStringLiteral("Knihovna při startu: ") +
           (VychoziSlozka::knihovnaSeNecte()
                ? QStringLiteral("nečte se")
                : QStringLiteral("čte se (testovací KVELO_KNIHOVNA)")) +
           QStringLiteral("; u\u00A0zákazníka by se ") +
           (ceka ? QStringLiteral(
                       "nečetla ani nezakládala (výchozí Dokumenty › Kvelo před prvním zápisem, "
                       "žádný dotaz při startu)")
                 : QStringLiteral("četla"));
}

QString radekAktualizaci() {
    // The address is asked for only in a build that has updates; there a missing address shows as
    // "?".
    if (!Aktualizace::kDispozici()) {
        return QStringLiteral("Aktualizace: v\u00A0tomhle sestavení nejsou");
    }
    return QStringLiteral("Aktualizace: appcast ") +
           Aktualizace::adresaAppcastu().value_or(QStringLiteral("?"));
}

}  // namespace

QString coPriStartu() {
    const UlozeneNastaveni u = Nastaveni::ulozene();
    const PruvodceInstalace::Stopy stopy = PruvodceInstalace::stopy();
    const PruvodceInstalace::Rozhodnuti r = PruvodceInstalace::rozhodnuti();
    // Helpers that return a list are added with += and single lines with append(); the sequence
    // here is the order of the report.
    QStringList radky{radekInstalace(r, stopy)};
    radky += radkySouhlasu(u, r, stopy);
    radky.append(radekPruvodce(u, r));
    radky += radkyModelu();
    // Names the file transcription would read at this moment, while the model lines above tell
    // what is going to happen to each model. Only a regular file counts as existing, so a
    // directory at that path reads "zatím není".
    const QString model = Cesty::whisperModel();
    radky.append(
        QStringLiteral("Soubor modelu pro přepis teď: ") + model + QStringLiteral(" (") +
        (QFileInfo(model).isFile() ? QStringLiteral("existuje") : QStringLiteral("zatím není")) +
        QLatin1Char(')'));
    radky.append(radekWhisperu());
    radky.append(QStringLiteral("AI přes MCP: ") +
                 (u.cti(PolozkyNastaveni::aiJenCist)
                      ? QStringLiteral("smí jen číst")
                      : QStringLiteral("smí číst, přejmenovat a\u00A0přesunout (jako dosud)")));
    radky.append(QStringLiteral("Identita: balíček ") +
                 Balicek::identifikator().value_or(QStringLiteral("žádný")) +
                 QStringLiteral(", produkční ID ") + Identita::produkcniID() +
                 (Identita::jeOstra() ? QStringLiteral(", ostrá aplikace")
                                      : QStringLiteral(", testovací běh")));
    radky.append(radekMigrace());
    radky.append(radekAgenta());
    radky.append(radekSlozky(u));
    radky.append(radekSlovniku(u));
    radky.append(radekSpousteni());
    radky += radkyPovoleni(u, r);
    radky.append(radekKnihovny(u));
    radky.append(radekAktualizaci());
    return radky.join(QLatin1Char('\n'));
}

}  // namespace kvelo
