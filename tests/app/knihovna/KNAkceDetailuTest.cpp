#include "app/knihovna/KNAkceDetailu.h"

#include "core/Cesty.h"
#include "store/Knihovna.h"
#include "store/Seance.h"
#include "store/Sklad.h"

#include "SkladNaDisku.h"
#include "TestovaciSoubory.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

class KNAkceDetailuTest : public test::SkladNaDisku {
protected:
    void SetUp() override {
        SkladNaDisku::SetUp();
        QDir().mkpath(Cesty::nahravky());
        Knihovna::shared().nastavPosledniChybu(QString());
    }
};

TEST_F(KNAkceDetailuTest, TheMenuReadsWhatTheRecordingFolderStillHolds) {
    struct Pripad {
        const char* nazev;
        bool slozka;
        QStringList soubory;
        std::optional<double> zpracovatDo;
        KNAkce::NahravkaPrepisu cekam;
    };
    const QList<Pripad> pripady = {
        {"no folder", false, {}, {}, {false, false, false}},
        {"audio kept", true, {QStringLiteral("mono-1.m4a")}, {}, {true, false, true}},
        {"audio cleaned up", true, {}, {}, {true, false, false}},
        {"processed up to a point",
         true,
         {QStringLiteral("mic-1.caf")},
         1200.0,
         {true, true, true}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const Prepis prepis = Sklad::uloz(novy(QStringLiteral("Porada")));
        if (p.slozka) {
            hotovaNahravka(prepis.id, p.soubory, p.zpracovatDo);
        }
        const auto n = KNAkce::nahravka(prepis);
        EXPECT_EQ(n.slozka, p.cekam.slozka);
        EXPECT_EQ(n.nezpracovanyKonec, p.cekam.nezpracovanyKonec);
        EXPECT_EQ(n.audio, p.cekam.audio);
    }
    // An id that is no recording's names no folder, not even a path out.
    Prepis cizi = novy(QStringLiteral("Z telefonu"));
    cizi.id = QStringLiteral("../nahravky");
    EXPECT_FALSE(KNAkce::nahravka(cizi).slozka);
}

TEST_F(KNAkceDetailuTest, ARewriteWithoutAudioSaysSoAndQueuesNothing) {
    // Every rewrite goes to the queue's owner through the action it is given.
    QStringList zarazene;
    const auto zarad = [&zarazene](const Prepis& p, bool cele) {
        zarazene.append(p.id + (cele ? QStringLiteral(":cele") : QString()));
    };
    const Prepis bezSlozky = Sklad::uloz(novy(QStringLiteral("Bez složky")));
    EXPECT_EQ(KNAkce::prepisZnovu(bezSlozky, false, zarad), KNAkce::TextyDetailu::bezSlozky);

    // A folder whose record cannot be read is no recording either.
    const Prepis poskozeny = Sklad::uloz(novy(QStringLiteral("Poškozený")));
    const QString slozka = Cesty::nahravky() + QLatin1Char('/') + poskozeny.id;
    QDir().mkpath(slozka);
    test::zapisSoubor(slozka + QStringLiteral("/meta.json"), "{");
    test::zapisSoubor(slozka + QStringLiteral("/mono-1.m4a"), "audio");
    EXPECT_EQ(KNAkce::prepisZnovu(poskozeny, false, zarad), KNAkce::TextyDetailu::bezSlozky);

    const Prepis uklizeny = Sklad::uloz(novy(QStringLiteral("Uklizený")));
    hotovaNahravka(uklizeny.id, {});
    EXPECT_EQ(KNAkce::prepisZnovu(uklizeny, true, zarad), KNAkce::TextyDetailu::bezAudia);
    // The recording stays as it was: nothing waits for processing.
    EXPECT_EQ(Seance::nacti(uklizeny.id)->stav, StavSeance::hotovo);
    EXPECT_TRUE(zarazene.isEmpty());

    const Prepis sAudiem = Sklad::uloz(novy(QStringLiteral("S audiem")));
    hotovaNahravka(sAudiem.id, {QStringLiteral("mic-1.caf")});
    EXPECT_EQ(KNAkce::prepisZnovu(sAudiem, true, zarad), std::nullopt);
    EXPECT_EQ(zarazene, QStringList{sAudiem.id + QStringLiteral(":cele")});
}

TEST_F(KNAkceDetailuTest, TheRecognitionSentenceFollowsConsentAndLevel) {
    const struct {
        bool doCloudu;
        UrovenPojmenovani uroven;
        const char* zacatek;
    } pripady[] = {
        {false, UrovenPojmenovani::claude, "Pojmenování v\u00A0cloudu je vypnuté"},
        {false, UrovenPojmenovani::server, "Pojmenování v\u00A0cloudu je vypnuté"},
        {true, UrovenPojmenovani::claude, "Projekt se nepodařilo rozpoznat. Zkontroluj"},
        {true, UrovenPojmenovani::server, "Projekt se nepodařilo rozpoznat. Zkus"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.zacatek);
        EXPECT_TRUE(
            KNAkce::nerozpoznano(p.doCloudu, p.uroven).startsWith(QString::fromUtf8(p.zacatek)));
    }
    EXPECT_TRUE(KNAkce::zpravaPrepsani(true).endsWith(KNAkce::zpravaPrepsani(false)));
    EXPECT_TRUE(KNAkce::zpravaPrepsani(true).startsWith(QStringLiteral("Přepíše se i\u00A0konec")));
    EXPECT_EQ(KNAkce::TextyDetailu::smazatTitulek(QStringLiteral("Porada")),
              QStringLiteral("Smazat přepis „Porada“?"));
}

// A copy's id is the original's with "-kopie" and a number when that is
// taken; a copy of a copy of … whose id would pass the longest id a file may
// hold starts afresh from the time, so the copy is always saved and read.
TEST_F(KNAkceDetailuTest, ACopysIdIsAlwaysOneAFileMayHold) {
    Prepis prepis;
    prepis.id = QStringLiteral("20261118-143000");
    Prepis kopie = prepis;
    kopie.id = QStringLiteral("20261118-143000-kopie");
    EXPECT_EQ(KNAkce::idKopie(prepis, {prepis}), QStringLiteral("20261118-143000-kopie"));
    EXPECT_EQ(KNAkce::idKopie(prepis, {prepis, kopie}), QStringLiteral("20261118-143000-kopie2"));

    // Room for "-kopie" but not for its number.
    Prepis dlouhy = prepis;
    dlouhy.id = prepis.id + QLatin1Char('-') +
                QString(Prepis::nejdelsiId - prepis.id.size() - 1 - 6, QLatin1Char('a'));
    Prepis dlouhaKopie = dlouhy;
    dlouhaKopie.id = dlouhy.id + QStringLiteral("-kopie");
    ASSERT_TRUE(Prepis::platneId(dlouhaKopie.id));
    EXPECT_EQ(KNAkce::idKopie(dlouhy, {dlouhy}), dlouhaKopie.id);
    const QString dalsi = KNAkce::idKopie(dlouhy, {dlouhy, dlouhaKopie});
    EXPECT_TRUE(Prepis::platneId(dalsi)) << dalsi.toStdString();
    EXPECT_TRUE(dalsi.endsWith(QStringLiteral("-kopie"))) << dalsi.toStdString();
    EXPECT_EQ(dalsi.size(), 15 + 6);
}

}  // namespace
}  // namespace kvelo
