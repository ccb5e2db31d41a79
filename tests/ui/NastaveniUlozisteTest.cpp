/*
 * These tests cover the storage settings tab from the wording of the audio size to deletion and
 * the choice of folder. Two tests call the size functions directly, one of them on files in a
 * temporary folder. The others build a model over a throwaway settings domain, put the tab on top
 * of it and click its buttons. The fixture's services only count their calls and its dialogs give
 * prepared answers, so a test can tell what an action set off without deleting any audio. The
 * locale and the KVELO_KNIHOVNA variable belong to the whole process, so tests that change them
 * write the earlier value back.
 */
#include "ui/DialogyQt.h"
#include "ui/nastaveni/NastaveniUloziste.h"

#include "OdpovediDialogu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

const QChar nbsp(0x00A0);

TEST(PopisVelikosti, CzechSizesAndRecordings) {
    const QLocale pred;
    QLocale::setDefault(QLocale(QLocale::Czech));
    struct Pripad {
        qint64 bajty;
        int nahravek;
        QString ocekavano;
    };
    const Pripad pripady[] = {
        {0, 0, "Žádné audio"},
        {5'000'000, 0, "Žádné audio"},
        {120'000'000, 1, QString("120\u00A0MB v\u00A01") + nbsp + "nahrávce"},
        {2'400'000'000, 37, QString("2,4\u00A0GB v\u00A037") + nbsp + "nahrávkách"},
        {2'400'000'000, 3, QString("2,4\u00A0GB v\u00A03") + nbsp + "nahrávkách"},
    };
    for (const Pripad& p : pripady) {
        EXPECT_EQ(popisVelikosti(p.bajty, p.nahravek), p.ocekavano) << p.bajty << " " << p.nahravek;
    }
    QLocale::setDefault(pred);
}

// Returns void because ASSERT_TRUE needs that; a failed open leaves only this helper, not the
// calling test.
void zapis(const QString& cesta, qint64 bajtu) {
    QDir().mkpath(QFileInfo(cesta).path());
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bajtu, 'x'));
}

// A recording's pair of tracks counts once, an extension in capitals counts,
// metadata and a recording without audio do not, and sizes are space on disk.
TEST(SpocitejAudio, CountsRecordingsThatHoldAudio) {
    QTemporaryDir dir;
    const QString d = dir.path();
    zapis(d + "/a/mic-001.caf", 10'000);
    zapis(d + "/a/system-001.caf", 10'000);
    zapis(d + "/a/meta.json", 50'000);
    zapis(d + "/b/zaznam.M4A", 5'000);
    zapis(d + "/c/meta.json", 1'000);
    zapis(d + "/.skryta/x.wav", 1'000);
    const VelikostAudia v = spocitejAudio(d);
    // Folders a and b make the two. Folder c holds only metadata, and counting the hidden folder
    // would give 3.
    EXPECT_EQ(v.nahravek, 2);
    // Three files of at least their length, in whole blocks.
    EXPECT_GE(v.bajty, 25'000);
    // The audio is 10'000 + 10'000 + 5'000 = 25'000 bytes, plus the rounding up to blocks. Adding
    // the 50'000 bytes of meta.json would break this upper limit.
    EXPECT_LT(v.bajty, 50'000);
    EXPECT_EQ(spocitejAudio(d + "/chybi"), VelikostAudia{});
}

// The tab over services that record what they are asked.
class NastaveniUlozisteTest : public ::testing::Test {
protected:
    // A fresh name for each test keeps stored settings from leaking between tests. It is declared
    // before n_, which refers to it.
    std::unique_ptr<DomenaNastaveni> d_ = DomenaNastaveni::otevri(
        "test.uloziste." + QUuid::createUuid().toString(QUuid::WithoutBraces));
    Nastaveni n_{*d_};
    int pocitani_ = 0;
    int uklid_ = 0;
    int pouzito_ = 0;
    test::OdpovediDialogu dialogy_;
    Dialogy::Nahrada nahradaDialogu_{dialogy_};

    // The lambdas capture the fixture, so a model using them must not outlive it. The fixed result
    // of one recording is what makes the tab's sentence end in "nahrávce".
    ModelUloziste::Sluzby sluzby() {
        return {[this] {
                    ++pocitani_;
                    return VelikostAudia{120'000'000, 1};
                },
                [this] { ++uklid_; }, [this] { ++pouzito_; }, [] {}, [] {}};
    }
};

TEST_F(NastaveniUlozisteTest, KvelosOwnFolderVariableLocksTheFolder) {
    const QByteArray pred = qgetenv("KVELO_KNIHOVNA");
    struct Pripad {
        QByteArray hodnota;
        bool zamceno;
    };
    for (const Pripad& p : {Pripad{"/tmp/jinde", true}, Pripad{"", false}}) {
        qputenv("KVELO_KNIHOVNA", p.hodnota);
        ModelNastaveni model(n_);
        ModelUloziste stav(model, sluzby());
        NastaveniUloziste tab(stav);
        EXPECT_EQ(tab.zmenit()->isEnabled(), !p.zamceno);
        // isVisibleTo asks whether the note would show if the tab did, so the tab need not be
        // opened.
        EXPECT_EQ(tab.poznamkaProstredi()->isVisibleTo(&tab), p.zamceno);
        EXPECT_EQ(tab.poznamkaProstredi()->text(), "V\u00A0testovacím běhu je složka daná zvenku.");

        // Preview values show what a user sees: a folder of their own.
        ModelNastaveni nahled(n_, KNNahledNastaveni{});
        ModelUloziste stavNahledu(nahled, sluzby());
        NastaveniUloziste tabNahledu(stavNahledu);
        EXPECT_TRUE(tabNahledu.zmenit()->isEnabled());
        EXPECT_FALSE(tabNahledu.poznamkaProstredi()->isVisibleTo(&tabNahledu));
    }
    qputenv("KVELO_KNIHOVNA", pred);
}

TEST_F(NastaveniUlozisteTest, ShowingCountsAndDeletingCountsAgain) {
    ModelNastaveni model(n_);
    ModelUloziste stav(model, sluzby());
    NastaveniUloziste tab(stav);
    // Building the tab counts nothing yet; showing it starts the first count.
    EXPECT_EQ(tab.mistoNaDisku()->text(), "Počítám…");
    tab.show();
    QTRY_COMPARE(pocitani_, 1);
    QTRY_VERIFY(tab.mistoNaDisku()->text().endsWith("nahrávce"));

    // No answer stands for a dismissed question: it is asked, but nothing is deleted.
    dialogy_.odpoved = std::nullopt;
    tab.smazat()->click();
    ASSERT_EQ(dialogy_.otazky.size(), 1);
    EXPECT_EQ(dialogy_.otazky[0].titulek,
              "Smaže se audio nahrávek starších než 60\u00A0dní. Přepisy zůstanou.");
    EXPECT_EQ(dialogy_.otazky[0].tlacitka, QStringList({"Smazat", "Zrušit"}));
    EXPECT_EQ(uklid_, 0);

    // The answer is an index into the question's buttons, so 0 is "Smazat".
    dialogy_.odpoved = 0;
    tab.smazat()->click();
    EXPECT_FALSE(tab.smazat()->isEnabled());
    QTRY_VERIFY(tab.smazat()->isEnabled());
    EXPECT_EQ(uklid_, 1);
    // One count came from showing the tab, the second from the finished deletion.
    EXPECT_EQ(pocitani_, 2);
}

// A retention of 0 keeps the audio for ever: no "0 dní", nothing to delete.
// The delete confirmation's default is to keep.
TEST_F(NastaveniUlozisteTest, ARetentionOfNoneKeepsTheAudioAndDeletingIsNeverTheDefault) {
    n_.zapis(PolozkyNastaveni::uchovatAudioDni, 0);
    ModelNastaveni model(n_);
    ModelUloziste stav(model, sluzby());
    NastaveniUloziste tab(stav);
    tab.show();
    QStringList texty;
    for (const QLabel* l : tab.findChildren<QLabel*>()) {
        if (l->isVisibleTo(&tab)) {
            texty << l->text();
        }
    }
    EXPECT_TRUE(texty.contains("Navždy")) << texty.join(" | ").toStdString();
    for (const QString& t : texty) {
        // The word boundary keeps "60 dní" from matching, and \W also covers a no-break space.
        EXPECT_FALSE(t.contains(QRegularExpression("\\b0\\W+dní"))) << t.toStdString();
    }
    EXPECT_FALSE(tab.smazat()->isVisibleTo(&tab));
    n_.zapis(PolozkyNastaveni::uchovatAudioDni, 30);
    // The open tab follows the changed setting without being rebuilt.
    EXPECT_TRUE(tab.smazat()->isVisibleTo(&tab));

    // The real box, closed the way Escape closes it.
    DialogyQt skutecne;
    const Dialogy::Nahrada nahrada(skutecne);
    QString vychozi;
    bool escapeJeVychozi = false;
    // Queued before the click, because the click does not return until the box closes; the timer
    // fires in the box's own event loop.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* okno = qobject_cast<QMessageBox*>(w); okno && okno->isVisible()) {
                vychozi = okno->defaultButton() ? okno->defaultButton()->text() : QString();
                escapeJeVychozi = okno->escapeButton() == okno->defaultButton();
                okno->escapeButton()->click();
            }
        }
    });
    tab.smazat()->click();
    EXPECT_EQ(vychozi, "Zrušit");
    EXPECT_TRUE(escapeJeVychozi);
    EXPECT_EQ(uklid_, 0);
}

TEST_F(NastaveniUlozisteTest, PreviewShowsItsSentenceAndDeletesNothing) {
    KNNahledNastaveni nahled;
    nahled.velikostAudia = "2,4\u00A0GB v\u00A037 nahrávkách";
    ModelNastaveni model(n_, nahled);
    ModelUloziste stav(model, sluzby());
    NastaveniUloziste tab(stav);
    dialogy_.slozka = "/tmp/jinam";
    tab.show();
    EXPECT_EQ(tab.mistoNaDisku()->text(), "2,4\u00A0GB v\u00A037 nahrávkách");
    tab.smazat()->click();
    stav.zmenSlozku("/tmp/jinam");
    // Gives work that was only queued time to run before the counters are read.
    QTest::qWait(50);
    // The counters only grow, so a sum of 0 means that none of the services was called.
    EXPECT_EQ(pocitani_ + uklid_ + pouzito_, 0);
}

TEST_F(NastaveniUlozisteTest, ChoosingAFolderStoresItAndShowsIt) {
    const QByteArray pred = qgetenv("KVELO_KNIHOVNA");
    // With the variable set, the change button would be disabled and the clicks below would do
    // nothing.
    qunsetenv("KVELO_KNIHOVNA");
    ModelNastaveni model(n_);
    ModelUloziste stav(model, sluzby());
    NastaveniUloziste tab(stav);
    // No folder is prepared yet, so this is a cancelled choice and must not reach the service.
    tab.zmenit()->click();
    EXPECT_EQ(pouzito_, 0);
    dialogy_.slozka = "/tmp/jinam";
    tab.zmenit()->click();
    EXPECT_EQ(pouzito_, 1);
    EXPECT_EQ(d_->text("slozkaPrepisu"), "/tmp/jinam");
    EXPECT_EQ(tab.slozka()->toolTip(), "/tmp/jinam");
    // A screen reader names the folder by the setting's label.
    EXPECT_EQ(tab.slozka()->accessibleName(), "Složka přepisů");
    qputenv("KVELO_KNIHOVNA", pred);
}

}  // namespace
}  // namespace kvelo
