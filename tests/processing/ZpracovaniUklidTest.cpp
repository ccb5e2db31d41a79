#include "Fronta.h"
#include "TestovaciHodiny.h"
#include "TestovaciLog.h"
#include "core/Format.h"
#include "core/Nastaveni.h"
#include "processing/ZpHlasitostMic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <future>

namespace kvelo {
namespace {

QStringList obsah(const QString& slozka) {
    return QDir(slozka).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Sets a file's modification time with the system's touch, in its own words
// ("61 days ago", "yesterday").
void touch(const QString& soubor, const char* kdy) {
    ASSERT_EQ(QProcess::execute("touch", {"-m", "-d", kdy, soubor}), 0);
}

// Puts the record `obsah` as meta.json into another recording's folder, as
// a damaged or planted file would be.
void podstrc(const Seance& obsah, const QString& slozka) {
    const QString pravy = obsah.metaURL();
    ASSERT_TRUE(QFile::rename(pravy, pravy + ".pravy"));
    obsah.uloz();
    QFile::remove(slozka + "/meta.json");
    ASSERT_TRUE(QFile::rename(pravy, slozka + "/meta.json"));
    ASSERT_TRUE(QFile::rename(pravy + ".pravy", pravy));
}

class Uklid : public test::Fronta {
protected:
    void SetUp() override {
        test::Fronta::SetUp();
        Nastaveni::shared().zapis(PolozkyNastaveni::uchovatAudioDni, 60);
    }
    void TearDown() override { Nastaveni::shared().zapis(PolozkyNastaveni::uchovatAudioDni, 60); }

    // A recording that ended `dni` days ago and whose meta.json changed
    // `metaPred`, in touch's words, with audio, a work file and a subfolder.
    Seance stara(StavSeance stav, int dni, const char* metaPred) {
        Seance s = seance(stav, 0, {"mic-001.m4a", "system-001.m4a", "prevod-mic-001.wav"});
        QDir().mkpath(s.slozka() + "/kusy");
        QFile::copy(s.slozka() + "/mic-001.m4a", s.slozka() + "/kusy/a.wav");
        s.konec = hodiny_.ted().toUTC().addDays(-dni);
        s.zacatek = s.konec->addSecs(-3600);
        s.uloz();
        touch(s.metaURL(), metaPred);
        return s;
    }

    // The clean-up runs away from the main thread, as the application runs it.
    void uklid() {
        std::async(std::launch::async, [this] { q_->uklidStareAudio(); }).get();
    }

    test::TestovaciHodiny hodiny_{QDateTime::currentDateTime()};
};

TEST_F(Uklid, OldAudioOfProcessedRecordingsGoesAndEverythingElseStays) {
    const Seance smazat = stara(StavSeance::hotovo, 61, "61 days ago");
    const Seance zmenenaVcera = stara(StavSeance::hotovo, 61, "yesterday");
    const Seance nedavna = stara(StavSeance::hotovo, 59, "59 days ago");
    const Seance selhana = stara(StavSeance::chyba, 400, "400 days ago");
    const Seance cekajici = stara(StavSeance::ceka, 400, "400 days ago");
    const Seance vyhrazena = stara(StavSeance::hotovo, 400, "400 days ago");
    const Seance jenMeta = seance(StavSeance::hotovo, 0);
    touch(jenMeta.metaURL(), "400 days ago");
    q_->zapis(cekajici, false, false);
    ASSERT_TRUE(q_->rezervuj(vyhrazena.id, false));
    // A link inside an old folder goes itself; what it points at stays.
    const QString venku = Cesty::podpora() + "/venku.txt";
    QFile(venku).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(venku, smazat.slozka() + "/odkaz"));
    std::int64_t velikost = 0;
    for (const QString& n : obsah(smazat.slozka())) {
        if (n != "meta.json") {
            velikost += *zpVelikost(smazat.slozka() + "/" + n);
        }
    }

    const auto zaznam = Seance::nacti(smazat.id);

    const test::TestovaciLog log;
    uklid();
    EXPECT_EQ(obsah(smazat.slozka()), QStringList{"meta.json"});
    EXPECT_TRUE(QFileInfo::exists(venku));
    EXPECT_EQ(Seance::nacti(smazat.id), zaznam) << "the record stays";
    for (const Seance* s : {&zmenenaVcera, &nedavna, &selhana, &cekajici, &vyhrazena}) {
        SCOPED_TRACE(s->id.toStdString());
        EXPECT_EQ(obsah(s->slozka()).size(), 5);
    }
    EXPECT_TRUE(log.nove().contains(
        "Úklid audia: 1 nahrávek starších než 60 dní, uvolněno " +
        Format::velikost(velikost) + "\n"))
        << log.nove().toStdString();

    const test::TestovaciLog podruhe;
    uklid();
    EXPECT_FALSE(podruhe.nove().contains("Úklid audia"));
    QFile::remove(venku);
}

TEST_F(Uklid, KeepingAudioForEverDeletesNothing) {
    const Seance s = stara(StavSeance::hotovo, 3000, "3000 days ago");
    for (int dni : {0, -5}) {
        Nastaveni::shared().zapis(PolozkyNastaveni::uchovatAudioDni, dni);
        uklid();
        EXPECT_EQ(obsah(s.slozka()).size(), 5);
    }
}

// A folder reached through a symbolic link, and a meta.json whose id names
// another recording's folder, are never emptied or moved to the Trash: not
// by the clean-up, not by the recovery, not by discarding.
TEST_F(Uklid, LinkedAndForeignFoldersAreNeverTouched) {
    const Seance obet = stara(StavSeance::chyba, 400, "400 days ago");
    const Seance odkazana = stara(StavSeance::hotovo, 400, "400 days ago");
    const QString jinde = Cesty::podpora() + "/jinde";
    QDir(jinde).removeRecursively();
    ASSERT_TRUE(QDir().rename(odkazana.slozka(), jinde));
    ASSERT_TRUE(QFile::link(jinde, odkazana.slozka()));
    const Seance cizi = stara(StavSeance::hotovo, 400, "400 days ago");

    for (StavSeance stav : {StavSeance::hotovo, StavSeance::chyba, StavSeance::nahrava}) {
        SCOPED_TRACE(textStavu(stav).toStdString());
        if (stav == StavSeance::nahrava) {
            // Cut short without audio: what the recovery moves to the Trash.
            for (const QString& slozka : {jinde, cizi.slozka()}) {
                QFile::remove(slozka + "/mic-001.m4a");
                QFile::remove(slozka + "/system-001.m4a");
            }
        }
        Seance odkaz = odkazana;
        odkaz.stav = stav;
        odkaz.uloz();
        touch(jinde + "/meta.json", "400 days ago");
        Seance podvrh = obet;
        podvrh.stav = stav;
        podstrc(podvrh, cizi.slozka());
        touch(cizi.metaURL(), "400 days ago");
        const QStringList predObeti = obsah(obet.slozka());
        const QStringList predJinde = obsah(jinde);
        const QStringList predCizi = obsah(cizi.slozka());

        const test::TestovaciLog log;
        uklid();
        obnov();
        dobehni();
        q_->zahod(odkazana.id);
        EXPECT_EQ(log.nove().contains("Zahodit " + odkazana.id + ": přesun do Koše selhal: "),
                  stav == StavSeance::chyba);

        EXPECT_EQ(obsah(obet.slozka()), predObeti);
        EXPECT_EQ(obsah(jinde), predJinde);
        EXPECT_EQ(obsah(cizi.slozka()), predCizi);
        EXPECT_TRUE(QFileInfo(odkazana.slozka()).isSymLink());
    }
    EXPECT_EQ(behu_, 0);
    QFile::remove(odkazana.slozka());
    QDir(jinde).removeRecursively();
}

}  // namespace
}  // namespace kvelo
