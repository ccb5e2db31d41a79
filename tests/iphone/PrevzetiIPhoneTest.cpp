/*
 * Runs the takeover of phone transcripts on real folders: a test writes files into the phone's
 * folder, makes a pass, and compares the returned result with what is then in the library and in
 * the records file. The records connect one pass with the next, so many tests make several passes
 * and expect an empty result when there is nothing to take. Transcripts are matched by their id,
 * not by file name. One test makes the phone's folder part of the library, where a pass records
 * and announces but does not copy.
 */
#include "iphone/PrevzetiIPhone.h"

#include "store/VerzePrepisu.h"

#include "TelefonNaDisku.h"
#include "TestovaciLog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvelo {
namespace {

using test::prectiSoubor;
using test::u;
using test::zapisSoubor;

class PrevzetiIPhoneTest : public test::TelefonNaDisku {};

TEST_F(PrevzetiIPhoneTest, CopiesNewTranscriptsOnceByteForByteAndNoAudio) {
    const QString a = jedinecneId();
    const QString b = jedinecneId();
    const QByteArray schuzka =
        naTelefonu(u("2026-11-18 1430 Schůzka s dodavatelem.md"), a, u("Schůzka s dodavatelem"));
    const QByteArray poznamka =
        naTelefonu(u("2026-11-18 1500 Poznámka v autě.md"), b, u("Poznámka v autě"));
    // The audio lies beside its transcript under the same base name. The count of two files below
    // shows that it stays on the phone.
    zapisSoubor(naTelefonu(u("2026-11-18 1430 Schůzka s dodavatelem.m4a")), "audio");

    const PrevzetiIPhone::Vysledek prvni = projdi();
    EXPECT_EQ(prvni.nove, (QStringList{a, b}));
    EXPECT_EQ(prvni.nazvy.value(a), u("Schůzka s dodavatelem"));
    EXPECT_EQ(prvni.stav, PrevzetiIPhone::Stav{});
    EXPECT_EQ(prvni.chyby, 0);
    EXPECT_EQ(prectiSoubor(vIPhone(u("2026-11-18 1430 Schůzka s dodavatelem.md"))), schuzka);
    EXPECT_EQ(prectiSoubor(vIPhone(u("2026-11-18 1500 Poznámka v autě.md"))), poznamka);
    EXPECT_EQ(QDir(vIPhone({})).entryList(QDir::Files).size(), 2);

    const QByteArray zaznamy = prectiSoubor(zaznamy_);
    // The records are compact JSON, on one line and without spaces.
    EXPECT_FALSE(zaznamy.contains('\n'));
    EXPECT_FALSE(zaznamy.contains(' '));
    const QJsonObject knihovny = QJsonDocument::fromJson(zaznamy).object();
    // The outer key stands for the library, the inner one for the transcript's id, so records made
    // for one library are not mistaken for those of another.
    ASSERT_EQ(knihovny.keys(), QStringList{PrevzetiIPhone::klicKnihovny(knihovna())});
    const QJsonObject zaznam = knihovny.begin()->toObject().value(a).toObject();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    EXPECT_TRUE(hex.match(zaznam.value(u("zdroj")).toString()).hasMatch());
    // The copy is byte for byte, so both digests start equal. A later difference can tell an
    // edited copy from an untouched one.
    EXPECT_EQ(zaznam.value(u("kopie")), zaznam.value(u("zdroj")));

    struct stat pred {};
    ::stat(QFile::encodeName(zaznamy_).constData(), &pred);
    EXPECT_EQ(projdi(), PrevzetiIPhone::Vysledek{});
    struct stat po {};
    ::stat(QFile::encodeName(zaznamy_).constData(), &po);
    // A pass with nothing to do must leave the records file alone. Replacing the file would change
    // the inode, and writing into it would change the time.
    EXPECT_EQ(po.st_ino, pred.st_ino);
    EXPECT_EQ(po.st_mtim.tv_nsec, pred.st_mtim.tv_nsec);
}

TEST_F(PrevzetiIPhoneTest, AnUntouchedCopyFollowsThePhoneAndKeepsItsEarlierText) {
    const QString id = jedinecneId();
    const QString jmeno = u("2026-11-18 1600 Nápad na web.md");
    const QByteArray prvni = naTelefonu(jmeno, id, u("Nápad na web"));
    projdi();

    const QByteArray druhy = naTelefonu(jmeno, id, u("Nápad na web"), u("Jinak a delší."));
    // An explicit time keeps the test independent of how quickly the two writes follow each other.
    nastavCas(naTelefonu(jmeno), 2000);
    const PrevzetiIPhone::Vysledek zmena = projdi();
    EXPECT_EQ(zmena.aktualizovane, QStringList{id});
    EXPECT_TRUE(zmena.nove.isEmpty());
    EXPECT_EQ(prectiSoubor(vIPhone(jmeno)), druhy);
    // The text replaced by the phone's change is kept as one version, byte for byte as it was
    // first taken over.
    const auto verze = VerzePrepisu::seznam(id);
    ASSERT_EQ(verze.size(), 1);
    EXPECT_EQ(verze[0].duvod, VerzePrepisu::Duvod::zpracovani);
    EXPECT_EQ(prectiSoubor(verze[0].url), prvni);

    // A new name together with new content renames the copy.
    QFile::remove(naTelefonu(jmeno));
    const QString nove = u("2026-11-18 1600 Nápad na nový web.md");
    const QByteArray treti = naTelefonu(nove, id, u("Nápad na nový web"), u("Zase jinak."));
    EXPECT_EQ(projdi().aktualizovane, QStringList{id});
    EXPECT_FALSE(QFileInfo::exists(vIPhone(jmeno)));
    EXPECT_EQ(prectiSoubor(vIPhone(nove)), treti);
    // The copy is found by its id, so the new name must not leave a second file with the same id
    // behind.
    EXPECT_EQ(soubory(id), QStringList{vIPhone(nove)});
}

// What the user did here with a taken-over copy is never undone by a later
// change on the phone, nor by the pass after it.
TEST_F(PrevzetiIPhoneTest, WhatTheUserDidHereSurvivesChangesOnThePhone) {
    const struct {
        const char* co;
        // The lambdas that edit take the transcript by value: they change their own copy and save
        // that.
        std::function<void(const Prepis&)> udelej;
        bool zustava;  // the user's copy stays where the user left it
    } pripady[] = {
        {"edited",
         [](Prepis p) {
             p.telo += u("\n\n**[00:00:09] Já:** Doplněno ručně.");
             Sklad::uloz(p);
         },
         true},
        {"moved and edited",
         [](Prepis p) {
             // Another project and title can move the file, so the copy is no longer where the
             // takeover put it.
             p.projekt = u("Práce");
             p.nazev += u(" (upraveno)");
             Sklad::uloz(p);
         },
         true},
        {"deleted", [](const Prepis& p) { QFile::remove(p.url); }, false},
    };
    for (const auto& pripad : pripady) {
        SCOPED_TRACE(pripad.co);
        const QString id = prevzaty();
        const QString jmeno = porada(id);
        const auto kopie = Sklad::najdi(id);
        ASSERT_TRUE(kopie);
        pripad.udelej(*kopie);
        // Looked up again because the user's action may have changed the path. After a deletion
        // nothing is found and the text stays empty.
        const auto poUzivateli = Sklad::najdi(id);
        const QByteArray text = poUzivateli ? prectiSoubor(poUzivateli->url) : QByteArray();

        // Two different changes, with times 2001 and 2002, because the first pass must not record
        // anything that makes the second one overwrite or restore the copy.
        for (int zmena = 1; zmena <= 2; ++zmena) {
            naTelefonu(jmeno, id, u("Porada"), u("Verze z telefonu ") + QString::number(zmena));
            nastavCas(naTelefonu(jmeno), 2000 + zmena);
            // The result is wholly empty: the change is neither announced as an update nor counted
            // as an error.
            EXPECT_EQ(projdi(), PrevzetiIPhone::Vysledek{});
        }
        const QStringList zbyle = soubory(id);
        if (pripad.zustava) {
            ASSERT_EQ(zbyle, QStringList{poUzivateli->url});
            EXPECT_EQ(prectiSoubor(zbyle.first()), text);
        } else {
            // A deleted copy must not come back as a new transcript, although its id is missing
            // from the library.
            EXPECT_TRUE(zbyle.isEmpty());
        }
    }
}

TEST_F(PrevzetiIPhoneTest, AnIdTheLibraryHasIsNeitherCopiedNorOverwritten) {
    Prepis mac = novy(u("Z počítače"), u("Práce"));
    // This transcript comes from the library itself, so the pass finds its id there without having
    // taken it over.
    mac = Sklad::uloz(mac);
    const QByteArray naDisku = prectiSoubor(mac.url);
    naTelefonu(u("Z počítače.md"), mac.id, u("Z počítače"), u("Telefon to vidí jinak."));
    EXPECT_EQ(projdi(), PrevzetiIPhone::Vysledek{});
    // The second, different text shows that the first pass did not start treating the library's
    // file as a copy that follows the phone.
    naTelefonu(u("Z počítače.md"), mac.id, u("Z počítače"), u("A ještě jinak."));
    nastavCas(naTelefonu(u("Z počítače.md")), 2000);
    EXPECT_EQ(projdi(), PrevzetiIPhone::Vysledek{});
    EXPECT_EQ(soubory(mac.id), QStringList{mac.url});
    EXPECT_EQ(prectiSoubor(mac.url), naDisku);

    // Deleting on the phone leaves the library alone.
    const QString id = jedinecneId();
    naTelefonu(u("Smazat.md"), id, u("Smazat"));
    projdi();
    QFile::remove(naTelefonu(u("Smazat.md")));
    EXPECT_EQ(projdi(), PrevzetiIPhone::Vysledek{});
    // The copy outlives its source; only the user removes it from the library.
    EXPECT_EQ(soubory(id), QStringList{vIPhone(u("Smazat.md"))});
}

TEST_F(PrevzetiIPhoneTest, ANameTakenByAnotherTranscriptGetsTheNextNumber) {
    Prepis cizi = novy(u("Kolize"), PrevzetiIPhone::projekt);
    cizi.url = vIPhone(u("Kolize.md"));
    // Written straight to the path, so that exactly this name is taken, by a transcript with
    // another id.
    zapisSoubor(cizi.url, cizi.markdown().toUtf8());
    const QByteArray puvodni = prectiSoubor(cizi.url);
    Prepis druhy = novy(u("Kolize 2"), PrevzetiIPhone::projekt);
    zapisSoubor(vIPhone(u("Kolize 2.md")), druhy.markdown().toUtf8());

    const QString id = jedinecneId();
    const QByteArray bajty = naTelefonu(u("Kolize.md"), id, u("Kolize"));
    EXPECT_EQ(projdi().nove, QStringList{id});
    // "Kolize.md" and "Kolize 2.md" both belong to others, so the first free name is number 3. The
    // content is still the phone's, unchanged.
    EXPECT_EQ(prectiSoubor(vIPhone(u("Kolize 3.md"))), bajty);
    EXPECT_EQ(prectiSoubor(cizi.url), puvodni);
}

// Files the pass cannot take are counted, never copied, and tried again.
TEST_F(PrevzetiIPhoneTest, FilesThatCannotBeTakenAreCountedAndLeft) {
    const QString dobry = jedinecneId();
    const QString dvojity = jedinecneId();
    naTelefonu(u("dobry.md"), dobry, u("Dobrý"));
    // A hidden name ending in ".icloud" is a placeholder for a file not downloaded yet.
    zapisSoubor(naTelefonu(u(".2026-11-18 1500 Starý zástupný.md.icloud")), "plist");
    zapisSoubor(naTelefonu(u(".zvuk.m4a.icloud")), "plist");
    zapisSoubor(naTelefonu(u("prazdny.md")), "");
    zapisSoubor(naTelefonu(u("bez hlavicky.md")), "# Jen nadpis\n\nText.\n");
    // The upper-case extension still counts as a transcript: this file is one of the four
    // unreadable ones.
    zapisSoubor(naTelefonu(u("neni utf8.MD")), "---\nid: 20261118-150000\n---\n\xff\xfe\n");
    zapisSoubor(naTelefonu(u("useknuty.md")), "---\nid: 2026");
    naTelefonu(u("dvojity.md"), dvojity, u("Starší"));
    nastavCas(naTelefonu(u("dvojity.md")), 1000);
    // Two files share one id. The one with the later time is taken, and the other is counted as a
    // duplicate.
    const QByteArray novejsi = naTelefonu(u("dvojity 2.md"), dvojity, u("Novější"));
    nastavCas(naTelefonu(u("dvojity 2.md")), 2000);
    QStringList stazene;
    // Notes the downloads the pass asks for instead of starting them.
    Sklad::nastavTestStazeni([&stazene](const QString& url) { stazene.append(url); });

    const PrevzetiIPhone::Vysledek v = projdi();
    EXPECT_EQ(v.nove, (QStringList{dobry, dvojity}));
    // One transcript is waiting for download, four files are unreadable (empty, without a header,
    // not UTF-8, cut off inside the header) and one is a duplicate. The audio placeholder adds to
    // none of these.
    EXPECT_EQ(v.stav, (PrevzetiIPhone::Stav{1, 4, 1}));
    // The request names the real file, without the leading dot and the ".icloud" ending, and only
    // the transcript is asked for.
    EXPECT_EQ(stazene, QStringList{naTelefonu(u("2026-11-18 1500 Starý zástupný.md"))});
    EXPECT_EQ(prectiSoubor(vIPhone(u("dvojity 2.md"))), novejsi);
    EXPECT_EQ(QDir(vIPhone({})).entryList(QDir::Files).size(), 2);

    // The placeholder arrives: the next pass takes it.
    QFile::remove(naTelefonu(u(".2026-11-18 1500 Starý zástupný.md.icloud")));
    const QString pozdni = jedinecneId();
    naTelefonu(u("2026-11-18 1500 Starý zástupný.md"), pozdni, u("Starý zástupný"));
    const PrevzetiIPhone::Vysledek druhy = projdi();
    EXPECT_EQ(druhy.nove, QStringList{pozdni});
    // Nothing waits any more, but the unreadable files and the duplicate are counted afresh in
    // each pass.
    EXPECT_EQ(druhy.stav, (PrevzetiIPhone::Stav{0, 4, 1}));
}

// The phone's folder belongs to another program: only its own regular files
// are taken. A link to a transcript elsewhere is not copied, links to a
// device and to a pipe hold nothing up, and a name that is not UTF-8 is
// counted as unreadable; each is logged. A name's control characters and
// escape sequences are cleaned as the store cleans a title.
TEST_F(PrevzetiIPhoneTest, OnlyThePhoneFoldersOwnFilesAreTakenUnderCleanNames) {
    const QString dobry = jedinecneId();
    naTelefonu(u("dobry.md"), dobry, u("Dobrý"));
    const QString jinde = test::TestovaciDomov::aktualni().novaSlozka(u("mimo-telefon"));
    const QByteArray cizi = novy(u("Cizí"), QString(), jedinecneId()).markdown().toUtf8();
    ASSERT_TRUE(zapisSoubor(jinde + u("/cizi.md"), cizi));
    // Opening a pipe for reading blocks until somebody writes to it, and /dev/zero has no end.
    // Following either link would hang the pass, and with it this test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(jinde + u("/roura")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(jinde + u("/cizi.md"), naTelefonu(u("odkaz.md"))));
    ASSERT_TRUE(QFile::link(u("/dev/zero"), naTelefonu(u("nula.md"))));
    ASSERT_TRUE(QFile::link(jinde + u("/roura"), naTelefonu(u("roura.md"))));
    // A lone byte E9 is not valid UTF-8. The name is put together from bytes and opened with the
    // system call, because a QString would be encoded as valid UTF-8.
    const QByteArray neplatne = QFile::encodeName(telefon_) + "/neplatn\xe9.md";
    {
        const int fd = ::open(neplatne.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray obsah = novy(u("Neplatné"), QString(), jedinecneId()).markdown().toUtf8();
        EXPECT_EQ(::write(fd, obsah.constData(), static_cast<size_t>(obsah.size())), obsah.size());
        ::close(fd);
    }
    const QString ridici = jedinecneId();
    // The control bytes go and the line break becomes a space, but the printable rest of the
    // escape sequence, "[31m", stays in the name.
    naTelefonu(u("2026-11-18 1500 Porada\x01 \x1b[31mčervená\nřádek.md"), ridici, u("Porada"));
    // Made after the files are set up and just before the pass, so that it returns the lines of
    // this pass.
    const test::TestovaciLog log;

    const PrevzetiIPhone::Vysledek v = projdi();
    ::unlink(neplatne.constData());
    // Ids are made at run time, so both lists are sorted and their order does not matter.
    QStringList nove = v.nove;
    nove.sort();
    QStringList ocekavane{dobry, ridici};
    ocekavane.sort();
    EXPECT_EQ(nove, ocekavane);
    // The three links and the invalid name.
    EXPECT_EQ(v.stav.necitelne, 4);
    // Hidden and System are in the filter so that a stray dotfile, pipe or dangling link would
    // show up too.
    EXPECT_EQ(QDir(vIPhone({})).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              (QStringList{u("2026-11-18 1500 Porada [31mčervená řádek.md"), u("dobry.md")}));
    const QString zapsano = log.nove();
    for (const QString& radek :
         {u("soubor ") + naTelefonu(u("odkaz.md")) + u(" přeskočen: je to symbolický odkaz"),
          u("soubor ") + naTelefonu(u("nula.md")) + u(" přeskočen: je to symbolický odkaz"),
          u("soubor ") + naTelefonu(u("roura.md")) + u(" přeskočen: je to symbolický odkaz"),
          u("soubor ") + QFile::decodeName(neplatne) + u(" přeskočen: jméno není platné UTF-8")}) {
        EXPECT_TRUE(zapsano.contains(u("iPhone: ") + radek)) << zapsano.toStdString();
    }
}

TEST_F(PrevzetiIPhoneTest, AFailedWriteIsLoggedCountedAndRetried) {
    const QString id = jedinecneId();
    naTelefonu(u("Porada.md"), id, u("Porada"));
    // A plain file stands where the project's folder should be, so the folder cannot be created.
    // This fails whatever rights the test runs with.
    zapisSoubor(vKnihovne(PrevzetiIPhone::projekt), "v cestě");
    const test::TestovaciLog log;

    const PrevzetiIPhone::Vysledek v = projdi();
    EXPECT_EQ(v.chyby, 1);
    EXPECT_TRUE(v.nove.isEmpty());
    EXPECT_TRUE(log.nove().contains(u("iPhone: přepis ") + id + u(" nejde zapsat do knihovny (")));
    // Nothing was taken, so nothing is recorded. A record here would make the next pass think the
    // transcript had been dealt with.
    EXPECT_FALSE(QFileInfo::exists(zaznamy_));

    QFile::remove(vKnihovne(PrevzetiIPhone::projekt));
    EXPECT_EQ(projdi().nove, QStringList{id});
}

TEST_F(PrevzetiIPhoneTest, InTheContainersLibraryOnlyRecordsAndAnnounces) {
    // The library is the folder that holds the phone's folder, so the phone's files are already in
    // it and a copy would only double them.
    const QString dokumenty = QFileInfo(telefon_).absolutePath();
    ::setenv("KVELO_KNIHOVNA", QFile::encodeName(dokumenty).constData(), 1);
    const QString stary = jedinecneId();
    naTelefonu(u("stary.md"), stary, u("Starý"));
    auto pruchod = [&] { return PrevzetiIPhone::projdi(telefon_, dokumenty, zaznamy_); };

    // The first look records what is there and announces nothing, even for
    // an empty folder.
    EXPECT_EQ(pruchod(), PrevzetiIPhone::Vysledek{});
    ASSERT_TRUE(PrevzetiIPhone::nactiZaznamy(zaznamy_, dokumenty));
    // The record has no digest of a copy, because none was made.
    EXPECT_EQ(PrevzetiIPhone::nactiZaznamy(zaznamy_, dokumenty)->value(stary).kopie, std::nullopt);

    const QString novy = jedinecneId();
    const QString zPocitace = jedinecneId();
    naTelefonu(u("novy.md"), novy, u("Nový"));
    // The last argument marks the transcript as made on the computer. It gets a record below but
    // is not announced as news from the phone.
    naTelefonu(u("z pocitace.md"), zPocitace, u("Z počítače"), u("Text."), u("mac"));
    naTelefonu(u("stary.md"), stary, u("Starý"), u("Změněný."));
    nastavCas(naTelefonu(u("stary.md")), 2000);
    const PrevzetiIPhone::Vysledek v = pruchod();
    EXPECT_EQ(v.nove, QStringList{novy});
    EXPECT_EQ(v.nazvy.value(novy), u("Nový"));
    // Here an update means that the phone's file differs from its record; the file itself is
    // already the library's.
    EXPECT_EQ(v.aktualizovane, QStringList{stary});
    EXPECT_TRUE(PrevzetiIPhone::nactiZaznamy(zaznamy_, dokumenty)->contains(zPocitace));
    // No project folder was made inside the phone's folder.
    EXPECT_FALSE(QFileInfo::exists(telefon_ + u("/iPhone")));

    const QString prazdna =
        test::TestovaciDomov::aktualni().novaSlozka(u("prazdna")) + u("/iPhone");
    QDir().mkpath(prazdna);
    EXPECT_EQ(PrevzetiIPhone::zaznamenej(prazdna, zaznamy_), PrevzetiIPhone::Vysledek{});
    // Records that exist but are empty differ from no records at all. Without them, the first
    // transcript to arrive would fall under the silent first look and go unannounced.
    EXPECT_EQ(PrevzetiIPhone::nactiZaznamy(zaznamy_, QFileInfo(prazdna).absolutePath()),
              PrevzetiIPhone::Zaznamy{});
}

TEST_F(PrevzetiIPhoneTest, TheNotificationNamesOneAndCountsMany) {
    auto s = [](int pocet) {
        PrevzetiIPhone::Vysledek v;
        for (int i = 0; i < pocet; ++i) {
            // Gives distinct ids with an eight-digit date for counts up to ten: 20261110-120000,
            // 20261111-120000 and so on.
            v.nove.append(u("2026111%1-120000").arg(i));
        }
        return v;
    };
    // The title comes from a lookup by id, which may find nothing; the single notification then
    // uses a general sentence.
    auto znamy = [](const QString&) -> std::optional<QString> { return u("Porada"); };
    auto neznamy = [](const QString&) -> std::optional<QString> { return std::nullopt; };
    // Nothing new gives no notification, and one transcript is named. Czech takes one form of verb
    // and noun for 2 to 4 and another from 5 up, so 3 and 5 check both. The non-breaking spaces
    // are part of the expected text.
    const struct {
        PrevzetiIPhone::Vysledek vysledek;
        std::function<std::optional<QString>(const QString&)> nazev;
        std::optional<QString> titulek;
        QString text;
    } pripady[] = {
        {s(0), znamy, std::nullopt, {}},
        {s(1), znamy, u("Přepis z\u00A0iPhonu"),
         u("„Porada“ je v\u00A0knihovně v\u00A0projektu iPhone.")},
        {s(1), neznamy, u("Přepis z\u00A0iPhonu"),
         u("Nový přepis je v\u00A0knihovně v\u00A0projektu iPhone.")},
        {s(3), znamy, u("Přepisy z\u00A0iPhonu"),
         u("Z\u00A0iPhonu přišly 3 přepisy. Najdeš je v\u00A0knihovně v\u00A0projektu iPhone.")},
        {s(5), znamy, u("Přepisy z\u00A0iPhonu"),
         u("Z\u00A0iPhonu přišlo 5 přepisů. Najdeš je v\u00A0knihovně v\u00A0projektu iPhone.")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.vysledek.nove.size());
        const auto o = PrevzetiIPhone::oznameni(p.vysledek, p.nazev);
        ASSERT_EQ(o.has_value(), p.titulek.has_value());
        if (o) {
            EXPECT_EQ(o->titulek, *p.titulek);
            EXPECT_EQ(o->text, p.text);
        }
    }
}

}  // namespace
}  // namespace kvelo
