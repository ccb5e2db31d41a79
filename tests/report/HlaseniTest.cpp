#include "SimulovanyZvukovySystem.h"
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"
#include "UkazkoveUdaje.h"
#include "core/Format.h"
#include "report/Hlaseni.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <functional>
#include <map>

namespace kvelo {
namespace {

const QDateTime ted = QDateTime(QDate(2026, 11, 18), QTime(15, 0), Qt::UTC);

void zapis(const QString& cesta, const QByteArray& obsah) {
    QDir().mkpath(QFileInfo(cesta).path());
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << cesta.toStdString();
    f.write(obsah);
}

void nastavZmenu(const QString& cesta, const QDateTime& kdy) {
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(kdy, QFileDevice::FileModificationTime));
}

// What a recording's meta.json holds, with the private fields the report
// must never carry.
QJsonObject meta(const QString& id, const QDateTime& zacatek, const QString& stav,
                 const QString& knihovna) {
    return QJsonObject{
        {"id", id},
        {"zacatek", Format::iso(zacatek)},
        {"konec", Format::iso(zacatek.addSecs(1800))},
        {"zdroj", "mac"},
        {"aplikace", "Zoom"},
        {"segmenty",
         QJsonArray{QJsonObject{{"stopa", "mic"}, {"soubor", "mic-1.caf"}, {"offset", 0}}}},
        {"stav", stav},
        {"nazevSchuzky", "Porada o fúzi s Akme"},
        {"prepisCesta", knihovna + "/2026-11-18 1430 Porada o fúzi s Akme.md"},
        {"vynutitProjekt", "Projekt Akme"},
        {"chyba", "Přepis „Porada o fúzi s Akme“ selhal: " + knihovna +
                      "/Akme/2026-11-18 1430 Porada o fúzi s Akme.md: disk je plný"},
        {"uctenka",
         QJsonObject{
             {"delka", 1800}, {"slov", 4200}, {"projekt", "Projekt Akme"}, {"osobni", false}}},
    };
}

// A support folder, recordings, a log, crash notes and a library whose
// titles, participants, text and secrets must stay on the computer.
struct Pripravene {
    QString koren;
    QString knihovna;
    Hlaseni::Zdroje zdroje;
};

Pripravene pripravDomov() {
    Pripravene p;
    p.koren = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("hlaseni"));
    p.knihovna = p.koren + QStringLiteral("/home/jana/Dokumenty/Kvelo");
    const QString domov = p.koren + QStringLiteral("/home/jana");
    const QString podpora = p.koren + QStringLiteral("/podpora");
    zapis(p.knihovna + QStringLiteral("/2026-11-18 1430 Porada o fúzi s Akme.md"),
          "---\ntitle: Porada o fúzi s Akme\nucastnici: [Jana Tajná]\n---\n"
          "Tajný plán: koupíme Akme za tři miliardy.\n");
    zapis(podpora + QStringLiteral("/zalohy-ai/claude.json"), R"({"apiKey":"sk-ant-TAJNYKLIC"})");
    zapis(podpora + QStringLiteral("/kvelo.log"),
          ("2026-11-18 14:30:00 Claude (haiku): Porada o fúzi s Akme\n"
           "2026-11-18 14:30:01 Hovor začal: Zoom Porada o fúzi s Akme\n"
           "2026-11-18 14:30:02 Zápis selhal: „Jana Tajná“ " +
           p.knihovna.toUtf8() +
           "/2026-11-18 1430 Porada o fúzi s Akme.md: disk je plný\n"
           "2026-11-18 14:30:03 Nahrávač: mikrofon „USB Mikrofon“ běží\n"));
    for (int i = 0; i < 2; ++i) {
        const QString id = QStringLiteral("20261118-14300%1").arg(i);
        const QJsonObject m =
            meta(id, ted.addSecs(-3600 * (i + 1)),
                 i == 0 ? QStringLiteral("chyba") : QStringLiteral("hotovo"), p.knihovna);
        zapis(podpora + "/nahravky/" + id + "/meta.json", QJsonDocument(m).toJson());
        zapis(podpora + "/nahravky/" + id + "/mic-1.caf", QByteArray(100, '\0'));
    }
    const QString pad = podpora + QStringLiteral("/pady/Kvelo-20261118-143000.crash");
    zapis(pad, "Kvelo: aplikace skončila nečekaně\nslozka: " + domov.toUtf8() + "/Tajne\n");
    nastavZmenu(pad, ted.addSecs(-60));
    // A crash note's name on a link to an AI client's key: no crash note.
    QFile::link(QStringLiteral("../zalohy-ai/claude.json"),
                podpora + QStringLiteral("/pady/Kvelo-20261118-144000.crash"));
    // Nor is a second name of that key in the crash notes' folder.
    ::link(QFile::encodeName(podpora + QStringLiteral("/zalohy-ai/claude.json")).constData(),
           QFile::encodeName(podpora + QStringLiteral("/pady/Kvelo-20261118-144500.crash"))
               .constData());

    p.zdroje.udaje = test::udaje();
    p.zdroje.log = podpora + QStringLiteral("/kvelo.log");
    p.zdroje.nahravky = podpora + QStringLiteral("/nahravky");
    p.zdroje.pady = podpora + QStringLiteral("/pady");
    p.zdroje.knihovna = p.knihovna;
    p.zdroje.domov = domov;
    p.zdroje.ted = ted;
    return p;
}

// Every entry of the zip, by name, with its content.
std::map<QString, QByteArray> rozbal(const QString& cesta) {
    std::map<QString, QByteArray> obsah;
    int chyba = 0;
    zip_t* zip = zip_open(QFile::encodeName(cesta).constData(), ZIP_RDONLY, &chyba);
    if (zip == nullptr) {
        ADD_FAILURE() << "the zip does not open: " << chyba;
        return obsah;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, i, 0, &stat);
        QByteArray data(static_cast<qsizetype>(stat.size), '\0');
        if (zip_file_t* f = zip_fopen_index(zip, i, 0)) {
            zip_fread(f, data.data(), stat.size);
            zip_fclose(f);
        }
        obsah[QString::fromUtf8(stat.name)] = data;
    }
    zip_close(zip);
    return obsah;
}

// Every entry of the zip, by name, with the Unix mode it unpacks with.
std::map<QString, mode_t> prava(const QString& cesta) {
    std::map<QString, mode_t> vysledek;
    int chyba = 0;
    zip_t* zip = zip_open(QFile::encodeName(cesta).constData(), ZIP_RDONLY, &chyba);
    if (zip == nullptr) {
        ADD_FAILURE() << "the zip does not open: " << chyba;
        return vysledek;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_uint8_t system = 0;
        zip_uint32_t atributy = 0;
        zip_file_get_external_attributes(zip, i, 0, &system, &atributy);
        vysledek[QString::fromUtf8(zip_get_name(zip, i, 0))] =
            system == ZIP_OPSYS_UNIX ? static_cast<mode_t>(atributy >> 16) : 0;
    }
    zip_close(zip);
    return vysledek;
}

TEST(Hlaseni, ZipNeseJenTechnickeUdajeBezObsahuUzivatele) {
    Pripravene p = pripravDomov();
    const QString slozka = p.koren + QStringLiteral("/hlaseni/kvelo-hlaseni-20261118-150000");
    const Hlaseni::Balicek b = Hlaseni::sestav(slozka, QStringLiteral("Nejde to."),
                                               QStringLiteral("a@example.org"), p.zdroje);
    ASSERT_TRUE(b.zip.has_value());
    EXPECT_EQ(*b.zip, slozka + QStringLiteral(".zip"));

    QStringList soubory;
    for (const Hlaseni::Polozka& polozka : b.polozky) {
        soubory.append(polozka.soubor);
        EXPECT_EQ(polozka.velikost, QFileInfo(slozka + u'/' + polozka.soubor).size())
            << polozka.soubor.toStdString();
    }
    EXPECT_EQ(soubory, QStringList({"souhrn.txt", "kvelo.log", "nahravky.json",
                                    "pady/Kvelo-20261118-143000.crash"}));

    const auto obsah = rozbal(*b.zip);
    QStringList nazvy;
    QByteArray vse;
    for (const auto& [nazev, data] : obsah) {
        nazvy.append(nazev);
        vse += nazev.toUtf8() + '\n' + data + '\n';
    }
    // The folder is the archive's single top entry.
    EXPECT_EQ(nazvy, QStringList({"kvelo-hlaseni-20261118-150000/",
                                  "kvelo-hlaseni-20261118-150000/kvelo.log",
                                  "kvelo-hlaseni-20261118-150000/nahravky.json",
                                  "kvelo-hlaseni-20261118-150000/pady/",
                                  "kvelo-hlaseni-20261118-150000/pady/"
                                  "Kvelo-20261118-143000.crash",
                                  "kvelo-hlaseni-20261118-150000/souhrn.txt"}));
    for (const char* tajne : {"Porada o f", "Akme", "Jana Tajn", "Tajný plán", "miliard",
                              "TAJNYKLIC", "zalohy-ai", "/home/jana", "Dokumenty"}) {
        EXPECT_FALSE(vse.contains(tajne)) << tajne;
    }
    // Unpacked, nothing is writable for others: folders 0755, files 0644.
    for (const auto& [nazev, mod] : prava(*b.zip)) {
        EXPECT_EQ(mod, nazev.endsWith(u'/') ? (S_IFDIR | 0755) : (S_IFREG | 0644))
            << nazev.toStdString();
    }
    // What a developer needs is there.
    EXPECT_TRUE(vse.contains("USB Mikrofon"));
    EXPECT_TRUE(vse.contains("\"maNazevSchuzky\" : true"));
    EXPECT_TRUE(vse.contains("disk je plný"));
    EXPECT_TRUE(vse.contains("slozka: ~/Tajne"));
}

// A path that names a meeting leaves no word of its title in the log, in a
// crash note or in a recording's metadata, whatever the name holds and
// wherever the file lies.
TEST(Hlaseni, NazevVCesteNeprojdeZadnouCastiBalicku) {
    Pripravene p = pripravDomov();
    const QString& domov = p.zdroje.domov;
    const struct {
        const char* pravidlo;
        QString cesta;
        const char* tajne;
        const char* znacka;  // what the path becomes in a log line
    } pripady[] = {
        {"čárka a mezera v názvu v knihovně",
         p.knihovna + "/Akme/2025-03-04 1000 Schuzka, Novak propusteni.md", "propusteni",
         "‹knihovna›"},
        {"dvojtečka v názvu v knihovně",
         p.knihovna + "/Akme/2025-03-04 1000 Porada: Vrba odchazi.md", "Vrba", "‹knihovna›"},
        {"závorka v názvu v knihovně", p.knihovna + "/2025-03-04 1000 Porada (Kratochvil).md",
         "Kratochvil", "‹knihovna›"},
        {"uvozovky v názvu v knihovně", p.knihovna + "/2025-03-04 1000 Koupe „Zetoru“.md", "Zetor",
         "‹knihovna›"},
        {"velká přípona mimo knihovnu", "/srv/iphone/2025-03-04 1000 Tajna porada Novotny.MD",
         "Novotny", "‹soubor›"},
        {"české uvozovky mimo knihovnu", domov + "/Dokumenty/2025-03-04 „Odchod Hajka“.md", "Hajk",
         "‹soubor›"},
        {"rovné uvozovky mimo knihovnu", "/tmp/2025-03-04 \"Prodej Zlina\".md", "Zlin", "‹soubor›"},
        {"v domovské složce", domov + "/Tajna porada Bartos.md", "Bartos", "‹soubor›"},
    };
    QByteArray log = test::prectiSoubor(p.zdroje.log);
    QStringList cesty;
    for (const auto& pripad : pripady) {
        log += "2026-11-18 14:31:00 Knihovna: soubor " + pripad.cesta.toUtf8() +
               " přeskočen: není to obyčejný soubor\n";
        cesty.append(pripad.cesta);
    }
    zapis(p.zdroje.log, log);
    const QString pad = p.zdroje.pady + QStringLiteral("/Kvelo-20261118-143000.crash");
    zapis(pad, "Kvelo: aplikace skončila nečekaně\n" + cesty.join(u'\n').toUtf8() + '\n');
    nastavZmenu(pad, ted.addSecs(-60));
    QJsonObject m = meta(QStringLiteral("20261118-143100"), ted.addSecs(-1800),
                         QStringLiteral("chyba"), p.knihovna);
    m.insert("chyba", QStringLiteral("Zápis selhal: ") +
                          cesty.join(QStringLiteral(": disk je plný\nZápis selhal: ")) +
                          QStringLiteral(": disk je plný"));
    zapis(p.zdroje.nahravky + "/20261118-143100/meta.json", QJsonDocument(m).toJson());

    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("balicek"));
    Hlaseni::sestav(slozka, {}, {}, p.zdroje);
    const QString vLogu = QString::fromUtf8(test::prectiSoubor(slozka + "/kvelo.log"));
    const std::pair<const char*, QString> casti[] = {
        {"kvelo.log", vLogu},
        {"pády", QString::fromUtf8(test::prectiSoubor(
                     slozka + QStringLiteral("/pady/Kvelo-20261118-143000.crash")))},
        {"nahravky.json", QString::fromUtf8(test::prectiSoubor(slozka + "/nahravky.json"))},
    };
    for (const auto& pripad : pripady) {
        SCOPED_TRACE(pripad.pravidlo);
        for (const auto& [cast, text] : casti) {
            EXPECT_FALSE(text.contains(QLatin1String(pripad.tajne))) << cast << ":\n"
                                                                     << text.toStdString();
        }
        EXPECT_TRUE(vLogu.contains(QStringLiteral("Knihovna: soubor ") + pripad.znacka +
                                   QStringLiteral(" přeskočen: není to obyčejný soubor")));
    }
    EXPECT_TRUE(casti[2].second.contains(QStringLiteral("disk je plný")));
}

TEST(Hlaseni, SouhrnPopisAdresaAZarizeni) {
    struct Pripad {
        const char* nazev;
        QString popis;
        QString email;
        QStringList zarizeni;
        QStringList ocekavane;  // the lines from "Popis:" on that differ
    };
    const Pripad pripady[] = {
        {"popis oříznutý, adresa bez mezer",
         "  \n Přepis se nepovedl.\nPodruhé taky. \n",
         " \ta@example.org \t",
         {"Mikrofon: vstup (výchozí), 48000 Hz"},
         {"Přepis se nepovedl.\nPodruhé taky.", "E-mail pro odpověď: a@example.org",
          "  Mikrofon: vstup (výchozí), 48000 Hz"}},
        {"prázdné",
         " \n\t ",
         "   ",
         {},
         {"(bez popisu)", "E-mail pro odpověď: (neuveden)", "  (žádná)"}},
        {"konec řádku v adrese zůstává",
         "x",
         "a@example.org\n",
         {},
         {"x", "E-mail pro odpověď: a@example.org\n", "  (žádná)"}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        Hlaseni::Udaje u = test::udaje();
        u.zarizeni = p.zarizeni;
        const QString text = Hlaseni::souhrn(p.popis, p.email, u, ted);
        const QString ocekavany =
            QStringLiteral("Hlášení problému: Kvelo pro Linux\nOdesláno: ") + Format::iso(ted) +
            QStringLiteral("\n\nPopis:\n") + p.ocekavane[0] + QStringLiteral("\n\n") +
            p.ocekavane[1] +
            QStringLiteral(
                "\n\nVerze: 1.4.2 (142), com.kvelo.mac.test\n"
                "Systém: Debian GNU/Linux 12 (bookworm), jádro 6.1.0\n"
                "Počítač: LENOVO 20XW\nVolné místo: 212.4 GB\n"
                "Model pro přepis: přepis připraven, rozpoznání řeči chybí\n"
                "Součást pro přepis: k dispozici\n"
                "Povolení: mikrofon povoleno, zvuk počítače nelze zjistit, oznámení "
                "povoleno\nJazyk přepisu: cs\nZvuková zařízení:\n") +
            p.ocekavane[2] + u'\n';
        EXPECT_EQ(text, ocekavany);
    }
}

// The report window's list of what the summary carries gives as its example
// a headset named after its owner: a device name can carry a person's first
// name, which is why the user is told that the names go along.
TEST(Hlaseni, PopisSouhrnuJmenujeZarizeniJakoLinux) {
    EXPECT_TRUE(Hlaseni::popisSouhrnu().contains(QStringLiteral("(třeba „Sluchátka Jany“)")))
        << Hlaseni::popisSouhrnu().toStdString();
}

TEST(Hlaseni, ZvukovaZarizeniZeServeru) {
    test::SimulovanyZvukovySystem zvuk;
    ZvukovyPristroj sluchatka = test::SimulovanyZvukovySystem::vystup(QStringLiteral("bt"));
    sluchatka.nazev = QStringLiteral("AirPods – Jana");
    const quint32 vystup = zvuk.pridej(sluchatka);
    ZvukovyPristroj bezNazvu = test::SimulovanyZvukovySystem::vstup(QStringLiteral("x"));
    bezNazvu.nazev.clear();
    zvuk.pridej(bezNazvu);
    ZvukovyPristroj mikrofon = test::SimulovanyZvukovySystem::vstup(QStringLiteral("usb"));
    mikrofon.nazev = QStringLiteral("Mikrofon");
    mikrofon.frekvence = 44100.7;
    const quint32 vstup = zvuk.pridej(mikrofon);
    ZvukovyPristroj druhy = test::SimulovanyZvukovySystem::vstup(QStringLiteral("usb2"));
    druhy.nazev = QStringLiteral("Druhý");
    druhy.frekvence = 0;
    zvuk.pridej(druhy);
    zvuk.nastavVychozi(vstup, vystup);
    EXPECT_EQ(Hlaseni::zvukovaZarizeni(zvuk),
              QStringList({"AirPods – Jana: výstup (výchozí), 48000 Hz",
                           "Mikrofon: vstup (výchozí), 44100 Hz", "Druhý: vstup"}));
}

TEST(Hlaseni, NahravkyNejnovejsiDesetAChybyZeCtrnactiDni) {
    Pripravene p = pripravDomov();
    const QString nahravky =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("nahravky"));
    p.zdroje.nahravky = nahravky;
    const auto pridej = [&](const QString& id, const QDateTime& zacatek, const char* stav) {
        QJsonObject m = meta(id, zacatek, QString::fromLatin1(stav), p.knihovna);
        zapis(nahravky + u'/' + id + "/meta.json", QJsonDocument(m).toJson());
    };
    QStringList ocekavane;
    for (int i = 0; i < 10; ++i) {
        const QDateTime zacatek = ted.addSecs(-3600 * (i + 1));
        const QString id = Format::idSeance(zacatek);
        pridej(id, zacatek, i == 4 ? "chyba" : "hotovo");
        ocekavane.append(id);
    }
    const QDateTime predTremiDny = ted.addDays(-3);
    pridej(Format::idSeance(predTremiDny), predTremiDny, "chyba");
    ocekavane.append(Format::idSeance(predTremiDny));
    const QDateTime pred20Dny = ted.addDays(-20);
    pridej(Format::idSeance(pred20Dny), pred20Dny, "chyba");
    // The newest of all, but unreadable: neither counted nor listed.
    zapis(nahravky + "/20261118-145900/meta.json", "{\"id\": \"20261118-145900\", \"stav\": ");

    const Hlaseni::Balicek b = Hlaseni::sestav(
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("balicek")), {}, {}, p.zdroje);
    QFile f(b.slozka + QStringLiteral("/nahravky.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonArray pole = QJsonDocument::fromJson(f.readAll()).array();
    QStringList id;
    for (const QJsonValue v : pole) {
        const QJsonObject o = v.toObject();
        id.append(o.value("id").toString());
        for (const char* klic : {"nazevSchuzky", "prepisCesta", "vynutitProjekt"}) {
            EXPECT_FALSE(o.contains(klic)) << klic;
        }
        EXPECT_FALSE(o.value("uctenka").toObject().contains("projekt"));
        EXPECT_EQ(o.value("uctenka").toObject().value("slov").toInt(), 4200);
        EXPECT_TRUE(o.value("maPrepis").toBool());
        EXPECT_TRUE(o.value("projektZvolenPredem").toBool());
    }
    EXPECT_EQ(id, ocekavane);
}

TEST(Hlaseni, OcistenaMetaBereJenZnameTvary) {
    const auto o = Hlaseni::ocistenaMeta(
        R"({"id":"a","uctenka":"x","chyba":42,"krok":"Přepis „Tajné“","nazevSchuzky":"",
            "stav":"hotovo","neznamy":1})",
        QStringLiteral("/home/jana"), std::nullopt);
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(*o, QJsonObject({{"id", "a"},
                               {"krok", "Přepis (název vynechán)"},
                               {"stav", "hotovo"},
                               {"maNazevSchuzky", false},
                               {"maPrepis", false},
                               {"projektZvolenPredem", false}}));
    for (const char* spatne : {"[1]", "nic", ""}) {
        EXPECT_FALSE(Hlaseni::ocistenaMeta(spatne, QString(), std::nullopt)) << spatne;
    }
}

TEST(Hlaseni, PadyPodleVelikostiStariANazvu) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("pady"));
    const struct {
        const char* soubor;
        qint64 velikost;
        qint64 stariSekund;
        bool vzat;
    } pripady[] = {
        {"Kvelo-a.crash", 10, 60, true},       {"Kvelo-b.IPS", 10, 120, true},
        {"Kvelo-c.hang", 4999999, 180, true},  {"Kvelo-d.crash", 5000000, 30, false},  // too large
        {"Kvelo-e.crash", 10, 1209600, false},  // 14 days old
        {"Kvelo-f.crash", 10, 1209599, false},  // in time, but the fifth
        {"kvelo-g.crash", 10, 10, false},       // another name
        {"Kvelo-h.txt", 10, 10, false},         // not a crash note
    };
    for (const auto& p : pripady) {
        const QString cesta = slozka + u'/' + QLatin1String(p.soubor);
        zapis(cesta, QByteArray(p.velikost, 'x'));
        nastavZmenu(cesta, ted.addSecs(-p.stariSekund));
    }
    EXPECT_EQ(Hlaseni::padove(slozka, QStringLiteral("Kvelo"), 4, ted),
              QStringList({slozka + "/Kvelo-d.crash", slozka + "/Kvelo-a.crash",
                           slozka + "/Kvelo-b.IPS", slozka + "/Kvelo-c.hang"}));

    Pripravene pr = pripravDomov();
    pr.zdroje.pady = slozka;
    const Hlaseni::Balicek b = Hlaseni::sestav(
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("balicek")), {}, {}, pr.zdroje);
    QStringList vzate;
    for (const Hlaseni::Polozka& polozka : b.polozky) {
        if (polozka.soubor.startsWith(QStringLiteral("pady/"))) {
            vzate.append(polozka.soubor);
        }
    }
    // The three newest, of which the one of 5,000,000 bytes is left out.
    EXPECT_EQ(vzate, QStringList({"pady/Kvelo-a.crash", "pady/Kvelo-b.IPS"}));
    EXPECT_EQ(Hlaseni::padove(slozka + "/chybi", QStringLiteral("Kvelo"), 3, ted), QStringList());
}

TEST(Hlaseni, BezArchivatoruBezZipuAleCelySBalicek) {
    Pripravene p = pripravDomov();
    p.zdroje.archivator = [](const QString&, const QString&) { return false; };
    const QString slozka =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("balicek")) + "/b";
    const Hlaseni::Balicek b = Hlaseni::sestav(slozka, {}, {}, p.zdroje);
    EXPECT_FALSE(b.zip.has_value());
    EXPECT_EQ(b.polozky.size(), 4);
    EXPECT_FALSE(QFile::exists(slozka + QStringLiteral(".zip")));
    // A second build into the same folder replaces the first entirely.
    p.zdroje.pady = p.koren + QStringLiteral("/zadne-pady");
    EXPECT_EQ(Hlaseni::sestav(slozka, {}, {}, p.zdroje).polozky.size(), 3);
    EXPECT_FALSE(QFile::exists(slozka + QStringLiteral("/pady")));
    EXPECT_TRUE(QFile::exists(slozka + QStringLiteral("/souhrn.txt")));
}

// A zip beside the package folder that is not the package's own stays as it
// was, and nothing of the package is written; an earlier package's zip is
// replaced.
TEST(Hlaseni, CiziZipNeprepise) {
    Pripravene p = pripravDomov();
    const QString koren = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("zip"));
    const QString slozka = koren + QStringLiteral("/nova/zprava");
    Hlaseni::sestav(slozka, {}, {}, p.zdroje);
    ASSERT_TRUE(QFile::exists(slozka + QStringLiteral(".zip")));
    EXPECT_TRUE(Hlaseni::sestav(slozka, {}, {}, p.zdroje).zip.has_value()) << "its own replaced";

    const QString jinaSlozka = koren + QStringLiteral("/jina");
    zapis(jinaSlozka + QStringLiteral("/smlouva.txt"), "smlouva");
    ASSERT_TRUE(Hlaseni::zabal(jinaSlozka, koren + QStringLiteral("/zprava2.zip")));
    zapis(koren + QStringLiteral("/cil.txt"), "cizí");
    QFile::link(koren + QStringLiteral("/cil.txt"), koren + QStringLiteral("/zprava3.zip"));
    zapis(koren + QStringLiteral("/zprava4.zip"), "cizí data");
    // Every entry under the package's name and its crash-note folder, but
    // not a package's.
    const QString podobna = koren + QStringLiteral("/jinde/zprava5");
    QDir().mkpath(podobna + QStringLiteral("/pady/fotky"));
    zapis(podobna + QStringLiteral("/pady/diplomka.docx"), "diplomka");
    ASSERT_TRUE(Hlaseni::zabal(podobna, koren + QStringLiteral("/zprava5.zip")));
    for (const char* nazev : {"zprava2", "zprava3", "zprava4", "zprava5"}) {
        SCOPED_TRACE(nazev);
        const QString cil = koren + u'/' + QLatin1String(nazev);
        const QByteArray pred = [&] {
            QFile f(cil + QStringLiteral(".zip"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        EXPECT_THROW(Hlaseni::sestav(cil, {}, {}, p.zdroje), Hlaseni::ChybaHlaseni);
        EXPECT_FALSE(QFileInfo::exists(cil));
        QFile f(cil + QStringLiteral(".zip"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), pred);
    }
    EXPECT_TRUE(QFileInfo(koren + QStringLiteral("/zprava3.zip")).isSymLink());
}

// A folder or file that is not an earlier package stays as it was.
TEST(Hlaseni, CiziSlozkuNeprepise) {
    Pripravene p = pripravDomov();
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("cizi"));
    zapis(slozka + QStringLiteral("/dokumenty/smlouva.odt"), "smlouva");
    zapis(slozka + QStringLiteral("/souhrn.txt"), "cizí");
    zapis(p.koren + QStringLiteral("/soubor.txt"), "soubor");
    for (const QString& cil : {slozka, p.koren + QStringLiteral("/soubor.txt")}) {
        SCOPED_TRACE(cil.toStdString());
        EXPECT_THROW(Hlaseni::sestav(cil, {}, {}, p.zdroje), Hlaseni::ChybaHlaseni);
    }
    EXPECT_TRUE(QFile::exists(slozka + QStringLiteral("/dokumenty/smlouva.odt")));
    QFile souhrn(slozka + QStringLiteral("/souhrn.txt"));
    ASSERT_TRUE(souhrn.open(QIODevice::ReadOnly));
    EXPECT_EQ(souhrn.readAll(), QByteArray("cizí"));
    EXPECT_TRUE(QFile::exists(p.koren + QStringLiteral("/soubor.txt")));
}

// Every entry under a folder, at every depth, with the content of its files
// and the target of its links.
QStringList vypisStromu(const QString& slozka) {
    QStringList vypis;
    QDirIterator it(slozka, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString cesta = it.next();
        const QFileInfo info = it.fileInfo();
        QString radek = QDir(slozka).relativeFilePath(cesta);
        if (info.isSymLink()) {
            radek += QStringLiteral(" -> ") + info.symLinkTarget();
        } else if (info.isFile()) {
            QFile f(cesta);
            radek += QStringLiteral(": ") + (f.open(QIODevice::ReadOnly) ? f.readAll() : "?");
        }
        vypis.append(radek);
    }
    vypis.sort();
    return vypis;
}

// A folder counts as an earlier package only when everything in it, at every
// depth, is what a package writes: a folder named as the package's crash
// notes does not make the rest of it one. Each case is refused and stays as
// it was.
TEST(Hlaseni, SlozkaSCizimObsahemNeniStaryBalicek) {
    Pripravene p = pripravDomov();
    const QString koren = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("cizi-pady"));
    const QString venku = koren + QStringLiteral("/venku.txt");
    zapis(venku, "venku");
    const struct {
        const char* nazev;
        std::function<void(const QString&)> priprav;
    } pripady[] = {
        {"složka s podsložkou a dokumentem v pady",
         [](const QString& d) {
             QDir().mkpath(d + QStringLiteral("/pady/fotky"));
             zapis(d + QStringLiteral("/pady/diplomka.docx"), "x");
         }},
        {"záznam o pádu o patro níž",
         [](const QString& d) { zapis(d + QStringLiteral("/pady/fotky/Kvelo-1.crash"), "x"); }},
        {"cizí soubor mezi záznamy o pádu",
         [](const QString& d) {
             zapis(d + QStringLiteral("/pady/Kvelo-1.crash"), "x");
             zapis(d + QStringLiteral("/pady/Kvelo-2.docx"), "x");
         }},
        {"odkaz s názvem záznamu o pádu",
         [&](const QString& d) {
             QDir().mkpath(d + QStringLiteral("/pady"));
             QFile::link(venku, d + QStringLiteral("/pady/Kvelo-1.crash"));
         }},
        {"odkaz místo složky pady",
         [&](const QString& d) { QFile::link(koren, d + QStringLiteral("/pady")); }},
        {"složka s názvem souboru balíčku",
         [](const QString& d) { zapis(d + QStringLiteral("/kvelo.log/poznamky.txt"), "x"); }},
    };
    int i = 0;
    for (const auto& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        const QString slozka = koren + QStringLiteral("/D") + QString::number(i++);
        QDir().mkpath(slozka);
        zapis(slozka + QStringLiteral("/souhrn.txt"), "starý souhrn");
        pripad.priprav(slozka);
        const QStringList pred = vypisStromu(slozka);
        EXPECT_THROW(Hlaseni::sestav(slozka, {}, {}, p.zdroje), Hlaseni::ChybaHlaseni);
        EXPECT_EQ(vypisStromu(slozka), pred);
    }
    EXPECT_EQ(test::prectiSoubor(venku), QByteArray("venku"));
}

TEST(Hlaseni, NezapisatelnaSlozkaJeChyba) {
    Pripravene p = pripravDomov();
    // A file where the package's parent folder should be.
    zapis(p.koren + QStringLiteral("/soubor"), "x");
    EXPECT_THROW(Hlaseni::sestav(p.koren + QStringLiteral("/soubor/nova"), {}, {}, p.zdroje),
                 Hlaseni::ChybaHlaseni);
}

}  // namespace
}  // namespace kvelo
