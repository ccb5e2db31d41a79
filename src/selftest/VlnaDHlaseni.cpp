/*
 * Builds a problem report from invented recordings, logs and crash notes and checks that names and
 * paths are gone while the technical facts remain. The fixtures plant the same client, meeting
 * name and transcript path in the metadata, the log and the recording, and the checks then search
 * the results for them. Files are written under the caller's slozka and ages are counted from the
 * caller's ted. materialHlaseni has to run before hlaseni with the same folder, because the
 * package picks up the crash notes that the former writes.
 */
#include "brand/Znacka.h"
#include "core/Cesty.h"
#include "detection/DetektorHovoru.h"
#include "report/Hlaseni.h"
#include "report/HlaseniOdeslani.h"
#include "selftest/VlnaDSekce.h"
#include "selftest/VlnySoubory.h"
#include "store/Seance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QUrl>

#include <exception>

namespace kvelo::VlnaD {

namespace {

// One path that joins the library, the client and the meeting name, so a single leak of it would
// break several of the checks below.
const QString cestaPrepisu = knihovna + u'/' + klient + QStringLiteral("/Tajná porada.md");
const QString adresaOdpovedi = QStringLiteral("bohdana@example.org");
// The description and the reply address are the user's own input and must survive into the report
// unchanged, unlike the planted names.
const QString popisProblemu = QStringLiteral("Přepis se nepovedl.");

// A recording's meta.json as an older version wrote it, full of names.
QByteArray metaSeJmeny() {
    // The names sit in different kinds of places: fields of their own, the middle of an error
    // sentence, the nested receipt, and neznamePole, a key which shows that an unknown field may
    // not simply be copied. The line breaks are ordinary literals because a raw string would keep
    // the backslash and the letter as two characters.
    return (s(R"({"id":"20261118-143000","zacatek":"2026-11-18T13:30:00Z","zdroj":"mac",)"
              R"("aplikace":"Zoom","bundleID":"us.zoom.xos","stav":"chyba",)"
              "\n "
              R"("chyba":"Přepis se nepodařilo uložit: )") +
            cestaPrepisu + s(R"(","nazevSchuzky":"Tajná porada",)") + s("\n ") +
            s(R"("prepisCesta":")") + cestaPrepisu + s(R"(","vynutitProjekt":")") + klient +
            s(R"(","sluzba":"Zoom",)") + s("\n ") +
            s(R"("segmenty":[{"stopa":"mic","soubor":"mic-001.caf","offset":0}],)") + s("\n ") +
            s(R"("uctenka":{"delka":120,"slov":0,"projekt":")") + klient +
            s(R"(","osobni":false,"problemy":["Mikrofon nedodal žádný zvuk."]},)"
              R"("neznamePole":"Tajná"})"))
        .toUtf8();
}

bool jeTrue(const QJsonObject& o, const char* klic) {
    // A missing key or a value of another type, such as the text "true", counts as false.
    const QJsonValue v = o.value(s(klic));
    return v.isBool() && v.toBool();
}

void ocistenaMeta(Kontroly& k) {
    const std::optional<QJsonObject> d = Hlaseni::ocistenaMeta(metaSeJmeny(), domov, knihovna);
    // Serialised back to one text, so the search covers keys and nested values alike. The stem
    // "Tajn" also finds inflected forms of the planted name.
    const QString x =
        d ? QString::fromUtf8(QJsonDocument(*d).toJson(QJsonDocument::Compact)) : QString();
    k.over(d && !x.contains(s("Tajn")) && !x.contains(prijmeni) && !x.contains(s("/home/")),
           [&] { return s("meta.json v hlášení bez názvů a cest: ") + x; });
    const QJsonValue uctenka = d ? d->value(s("uctenka")) : QJsonValue();
    const QJsonValue slov = uctenka.toObject().value(s("slov"));
    k.over(d && jeTrue(*d, "maNazevSchuzky") && jeTrue(*d, "maPrepis") &&
               jeTrue(*d, "projektZvolenPredem") && d->value(s("id")) == s("20261118-143000") &&
               uctenka.isObject() && slov.isDouble() && slov.toDouble() == 0,
           "meta.json: technické údaje zůstávají");
    k.over(!Hlaseni::ocistenaMeta(QByteArrayLiteral("nesmysl"), Cesty::home(), std::nullopt),
           "nečitelná meta.json se nepřikládá");
}

void vyberNahravek(Kontroly& k, const QDateTime& ted) {
    QList<Seance> seance;
    // Fifteen recordings, one day apart, with the newest first; numbers 12 and 14 failed. The loop
    // variable hides the helper s(), hence the QStringLiteral calls here.
    for (int i = 0; i <= 14; ++i) {
        Seance s;
        s.id = QStringLiteral("s") + QString::number(i);
        s.zacatek = ted.addSecs(-i * 86400);
        s.zdroj = QStringLiteral("mac");
        s.stav = i == 12 || i == 14 ? StavSeance::chyba : StavSeance::hotovo;
        seance.append(s);
    }
    QStringList ids;
    for (const Seance& s : Hlaseni::vyberSeanci(seance, Hlaseni::pocetNahravek, ted)) {
        ids.append(s.id);
    }
    // The ten newest are s0 to s9. Of the older ones s12 is added because it failed 12 days ago,
    // s10, s11 and s13 are left out as successful, and s14 is left out because exactly 14 days is
    // already too old.
    const QStringList ocekavane = {s("s0"), s("s1"), s("s2"), s("s3"), s("s4"), s("s5"),
                                   s("s6"), s("s7"), s("s8"), s("s9"), s("s12")};
    k.over(ids == ocekavane, [&] {
        return s("výběr nahrávek do hlášení (10 posledních a nepovedené do 14 dní): ") +
               SamotestHodnota::seznam(ids);
    });
}

// The crash notes: the application's from yesterday and from 20 days ago,
// another program's and a text file that is no crash note.
QString slozkaPadu(const QString& slozka, const QDateTime& ted) {
    const QString pady = slozka + QStringLiteral("/DiagnosticReports");
    QDir().mkpath(pady);
    // Each file but the first breaks one condition: too old, another program's name, or the wrong
    // extension. The number is the age in days, set below as the modification time relative to
    // ted.
    const QList<std::pair<const char*, int>> soubory = {
        {"Kvelo-2026-11-18-101010.ips", 1},
        {"Kvelo-2026-11-01-101010.ips", 20},
        {"Safari-2026-11-18.ips", 1},
        {"Kvelo-stary.txt", 1},
    };
    for (const auto& [nazev, dni] : soubory) {
        QFile f(pady + u'/' + s(nazev));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            // The content holds a path in the home folder, which the packed copy must no longer
            // show.
            f.write((s("pád v ") + domov + s("/.local/bin/kvelo\n")).toUtf8());
            // Written out first: a later flush would date the file now.
            f.flush();
            f.setFileTime(ted.addSecs(-qint64(dni) * 86400), QFileDevice::FileModificationTime);
        }
    }
    return pady;
}

void zaznamyOPadech(Kontroly& k, const QString& pady, const QDateTime& ted) {
    QStringList nazvy;
    for (const QString& cesta : Hlaseni::padove(pady, Znacka::nazev(), Hlaseni::maxPadu, ted)) {
        nazvy.append(QFileInfo(cesta).fileName());
    }
    k.over(nazvy == QStringList{s("Kvelo-2026-11-18-101010.ips")},
           "záznamy o pádech: jen Kvelo a jen poslední dva týdny");
}

Hlaseni::Udaje udaje() {
    // Fixed values instead of the real computer's, so the package can be searched for known text.
    Hlaseni::Udaje u;
    u.verze = s("0.2.0");
    u.build = s("2026.1119.0500");
    u.balicek = s("com.kvelo.mac");
    u.system = s("Fedora Linux 41 (Linux 6.11.4)");
    u.modelPocitace = s("Framework Laptop 13");
    u.zarizeni = {s("Vestavěný zvuk – mikrofon: vstup (výchozí), 48000 Hz")};
    u.stavModelu = s("přepis připraven");
    u.prepisovac = s("k dispozici");
    u.povoleni = s("mikrofon povoleno");
    u.jazykPrepisu = s("cs");
    u.volnoGB = s("120.0 GB");
    return u;
}

// A recording with a meeting name, a transcript in the library and a
// client's project, with one segment file.
QString nahravky(const QString& slozka, const QDateTime& ted) {
    const QString nahravky = slozka + QStringLiteral("/nahravky");
    Seance seance;
    seance.id = s("20261118-143000");
    // An hour old, which puts it among the recent recordings that the report selects.
    seance.zacatek = ted.addSecs(-3600);
    seance.zdroj = s("mac");
    seance.aplikace = s("Zoom");
    seance.bundleID = s("us.zoom.xos");
    seance.stav = StavSeance::chyba;
    // The error text has no names in it, and its "kód 3" is one of the details the report must
    // keep.
    seance.chyba = s("Přepis stopy Já selhal: kód 3.");
    seance.prepisCesta = cestaPrepisu;
    seance.vynutitProjekt = klient;
    seance.nazevSchuzky = s("Tajná porada");
    // The recording's folder is named by its id, while the function returns the folder above it,
    // which is what the report takes as its source.
    const QString nahravka = nahravky + u'/' + seance.id;
    QDir().mkpath(nahravka);
    VlnySoubory::zapis(nahravka + QStringLiteral("/meta.json"), seance.json());
    VlnySoubory::zapis(nahravka + QStringLiteral("/mic-001.caf"), QByteArray(1000, '\0'));
    return nahravky;
}

QString log(const QString& slozka) {
    const QString log = slozka + QStringLiteral("/hlaseni.log");
    // The first and third lines carry the client, the meeting name and the transcript path in free
    // text, and the second holds an error worth keeping. The names match those of the recording
    // from nahravky. In the package the log appears as kvelo.log, whatever this file is called.
    VlnySoubory::zapis(
        log, (s("2026-11-18 14:30:00 Pojmenování (server): ") + klient +
              s(" / Tajná porada (4 s)\n2026-11-18 14:31:00 Zpracování 20261118-143000: CHYBA "
                "Přepis stopy Já selhal: kód 3.\n2026-11-18 14:32:00 Sklad: ") +
              cestaPrepisu + u'\n')
                 .toUtf8());
    return log;
}

void balicek(Kontroly& k, const QString& slozka, const QDateTime& ted) {
    Hlaseni::Zdroje zdroje;
    zdroje.udaje = udaje();
    zdroje.log = log(slozka);
    zdroje.nahravky = nahravky(slozka, ted);
    // Filled earlier by slozkaPadu and not created here; without it the expected crash note would
    // be missing from the package.
    zdroje.pady = slozka + QStringLiteral("/DiagnosticReports");
    zdroje.knihovna = knihovna;
    zdroje.domov = domov;
    zdroje.ted = ted;
    const QString cil = slozka + QStringLiteral("/hlaseni/kvelo-hlaseni-test");
    try {
        const Hlaseni::Balicek b = Hlaseni::sestav(cil, popisProblemu, adresaOdpovedi, zdroje);
        QStringList soubory;
        QString obsah;
        for (const Hlaseni::Polozka& p : b.polozky) {
            soubory.append(p.soubor);
            // The items are joined into one text for the searches below. An unreadable item adds
            // nothing, so its loss shows as a missing required piece.
            obsah += VlnySoubory::precti(cil + u'/' + p.soubor).value_or(QString());
        }
        // The order of the items is part of the expectation, and of the four crash files just the
        // recent one of this application may appear.
        k.over(soubory == QStringList{s("souhrn.txt"), s("kvelo.log"), s("nahravky.json"),
                                      s("pady/Kvelo-2026-11-18-101010.ips")},
               [&] { return s("položky přílohy: ") + SamotestHodnota::seznam(soubory); });
        k.over(!obsah.contains(s("Tajn")) && !obsah.contains(prijmeni) && !obsah.contains(domov),
               "příloha hlášení prozrazuje názvy nebo cesty");
        // The last piece includes the spaces around the colon, so a change in the layout of
        // nahravky.json breaks this check even when the data are right.
        const QStringList musi = {popisProblemu,
                                  adresaOdpovedi,
                                  zdroje.udaje.modelPocitace,
                                  s("0.2.0"),
                                  s("Vestavěný zvuk – mikrofon"),
                                  s("kód 3"),
                                  s("mic-001.caf"),
                                  s("\"maNazevSchuzky\" : true")};
        k.over(std::all_of(musi.begin(), musi.end(),
                           [&](const QString& kus) { return obsah.contains(kus); }),
               "příloha hlášení obsahuje popis, verzi, Mac, zařízení, log a nahrávku");
        // An empty ZIP archive takes 22 bytes, so the size limit rules out an archive with nothing
        // packed in it.
        k.over(b.zip && QFileInfo(*b.zip).size() > 200, "příloha se zabalí do ZIPu");

        // Writes the message to a file and returns its path, which is read back to see the
        // recipient, subject, reply address and attachment as they would be sent.
        const QString odeslano = Hlaseni::zapisTestovaci(
            slozka + QStringLiteral("/odeslano"), Hlaseni::predmet(zdroje.udaje),
            Hlaseni::teloEmailu(popisProblemu, adresaOdpovedi, zdroje.udaje), b.zip);
        const QString o = VlnySoubory::precti(odeslano).value_or(QString());
        k.over(o.contains(s("Komu: ") + Znacka::podpora()) &&
                   o.contains(s("Kvelo pro Linux 0.2.0")) && o.contains(adresaOdpovedi) &&
                   o.contains(s(".zip")),
               [&] { return s("testovací odeslání do souboru: ") + o; });
    } catch (const std::exception& e) {
        // A failure to build the report becomes one failed check and does not end the remaining
        // self-test.
        k.pridej(s("hlášení se nepodařilo sestavit: ") + QString::fromUtf8(e.what()));
    }
}

void odeslani(Kontroly& k) {
    using namespace Hlaseni;
    // The first argument tells the real application from a test run. A test run with no folder, or
    // a blank one, gets no way of sending even though the mail program is offered as available.
    k.over(!zpusob(false, std::nullopt, true) && !zpusob(false, QString(), true),
           "testovací běh bez složky nic neodesílá");
    k.over(zpusob(false, s("/tmp/x"), true) == ZpusobOdeslani(DoSouboru{s("/tmp/x")}),
           "testovací běh odesílá jen do souboru");
    // The real application ignores the test folder: with a mail program it uses that, and without
    // one it falls back to a link and the file manager.
    k.over(zpusob(true, s("/tmp/x"), true) == ZpusobOdeslani(PostovniProgram{}) &&
               zpusob(true, std::nullopt, false) == ZpusobOdeslani(OdkazASpravce{}),
           "ostrá aplikace: Mail, jinak odkaz a Finder");

    const std::optional<QUrl> u = mailto(s("Kvelo: hlášení"), s("Řádek 1\nŘádek 2 & další"));
    // Fully encoded output is needed for the search: the line break in the body has to appear as
    // %0A, since a raw one cannot stand in a link.
    const QString adresa = u ? u->toString(QUrl::FullyEncoded) : s("nil");
    k.over(u && u->scheme() == s("mailto") &&
               adresa.startsWith(s("mailto:") + Znacka::podpora() + s("?subject=")) &&
               adresa.contains(s("%0A")),
           [&] { return s("odkaz mailto: ") + adresa; });

    QStringList nahled;
    for (const PopisPrilohy& p : popisPrilohy()) {
        nahled.append(p.soubor);
    }
    // The preview shown to the user has to match the items that balicek expects; crash notes are
    // listed by their folder, not one by one.
    k.over(nahled == QStringList{s("souhrn.txt"), s("kvelo.log"), s("nahravky.json"), s("pady")},
           "náhled přílohy vyjmenuje všechno, co se přikládá");
    // The firmware of a virtual machine or a container may tell nothing;
    // where it tells a model, the report names it.
    const bool firmwareMluvi = !VlnySoubory::precti(s("/sys/class/dmi/id/product_name"))
                                    .value_or(QString())
                                    .trimmed()
                                    .isEmpty();
    const QString model = modelPocitace();
    k.over(!model.isEmpty() && (!firmwareMluvi || model != s("neznámý")), "model Macu jde přečíst");
}

}  // namespace

void hovorDoLogu(Kontroly& k) {
    // The meeting name is planted twice, inside the call's description and in a field of its own.
    // The log line may say that a name is known but not what it is.
    const ZjistenyHovor hovor{s("com.google.Chrome"),
                              s("Google Chrome"),
                              1,
                              s("Google Meet v Chrome: Tajná porada"),
                              true,
                              s("Google Meet"),
                              s("Tajná porada")};
    const QString d = hovor.doLogu();
    k.over(d == s("Google Meet, název schůzky znám") && !d.contains(s("Tajná")),
           [&] { return s("hovor do logu bez názvu schůzky: ") + d; });
}

void materialHlaseni(Kontroly& k, const QString& slozka, const QDateTime& ted) {
    const ZjistenyHovor zoom{s("us.zoom.xos"), s("Zoom"),   1, s("Hovor v Zoomu"), true,
                             std::nullopt,     std::nullopt};
    // With neither a service nor a meeting name there is nothing to report, and the window's
    // description is not used as a substitute.
    k.over(zoom.doLogu() == s("bez podrobností"), "hovor bez služby do logu");
    ocistenaMeta(k);
    vyberNahravek(k, ted);
    zaznamyOPadech(k, slozkaPadu(slozka, ted), ted);
}

void hlaseni(Kontroly& k, const QString& slozka, const QDateTime& ted) {
    balicek(k, slozka, ted);
    odeslani(k);
}

}  // namespace kvelo::VlnaD
