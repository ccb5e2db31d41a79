// The wizard's test-recording service over the real central state object
// and processing queue (whose run fails each recording, as a missing model
// makes it fail).

#include "app/pruvodce/ZkusebniNahravkaKvelo.h"

#include "../NahravaniAppStavu.h"
#include "core/Nastaveni.h"
#include "processing/ZpChyba.h"
#include "wizard/PruvodceText.h"

#include <QScopeGuard>

namespace kvelo {
namespace {

// The transcription model's state as the test sets it.
struct ModelNaPovel final : SluzbaModeluPrepisu {
    PruvodceStavModelu hodnota = PruvodceStavModelu::hotov();
    PruvodceStavModelu stav() override { return hodnota; }
    std::unique_ptr<OdberPruvodce> sleduj(std::function<void(const PruvodceStavModelu&)>) override {
        return std::make_unique<OdberPruvodce>();
    }
    void pokracovat() override {}
};

class ZkusebniNahravkaKvelo : public Nahravani {
protected:
    void zacniZkousku() {
        sluzba->zacni([this](const UdalostZkusebniNahravky& u) { udalosti.append(u); });
    }

    std::optional<QString> chyba() const {
        for (const UdalostZkusebniNahravky& u : udalosti) {
            if (const auto* c = std::get_if<UdalostZkusebniNahravky::Chyba>(&u.druh)) {
                return c->veta;
            }
        }
        return std::nullopt;
    }

    bool prepisuje() const {
        return std::any_of(udalosti.begin(), udalosti.end(), [](const auto& u) {
            return std::holds_alternative<UdalostZkusebniNahravky::Prepisuje>(u.druh);
        });
    }

    qsizetype zarazeno(const QString& id) {
        const std::lock_guard z(fronta->zamek);
        return fronta->ids.count(id);
    }

    void SetUp() override {
        Nahravani::SetUp();
        sluzba = std::make_unique<SluzbaZkusebniNahravkyKvelo>(
            stav(), ovladace().nahravani, ovladace().zkusebni, Nastaveni::shared(), model);
    }

    void TearDown() override {
        sluzba.reset();
        Nahravani::TearDown();
    }

    std::shared_ptr<ModelNaPovel> model = std::make_shared<ModelNaPovel>();
    std::unique_ptr<SluzbaZkusebniNahravkyKvelo> sluzba;
    QList<UdalostZkusebniNahravky> udalosti;
};

TEST_F(ZkusebniNahravkaKvelo, StartingWhileAnotherRecordingRunsFailsAtOnce) {
    zacni();
    zacniZkousku();
    ASSERT_EQ(udalosti.size(), 1);
    EXPECT_EQ(chyba(), PruvodceText::chybaUzNahrava());
    EXPECT_FALSE(ovladace().zkusebni.startCeka());
    bez(1);
    EXPECT_EQ(udalosti.size(), 1) << "nothing follows the final event";
}

// A call the user records takes the test recording over: the guide lets go
// of it and says where it is stopped, in the menu's window where the panel
// shows no tray icon.
TEST_F(ZkusebniNahravkaKvelo, ACallThatTakesTheTestOverSaysWhereToStopIt) {
    stav().setBezListy(true);
    const auto sIkonou = qScopeGuard([] { stav().setBezListy(false); });
    Nastaveni::shared().zapis(PolozkyNastaveni::vzdyNahravat, {zoom().bundleID});
    zacniZkousku();
    ASSERT_TRUE(test::dockejSUdalostmi([] { return stav().nahrava(); }));
    bez(1);
    emit app().zpravy().detektorZacatek(zoom());
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return chyba().has_value(); }));
    EXPECT_EQ(chyba(), PruvodceText::chybaZacalHovorBezListy());
    EXPECT_TRUE(chyba()->contains(u("v\u00A0okně „Kvelo – nabídka“"))) << chyba()->toStdString();
    EXPECT_TRUE(stav().nahrava()) << "the call's recording goes on";
    ovladace().nahravani.zastavit();
}

// Under 3 s the recording is thrown away with the sentence saying so; at
// 3 s it goes to processing.
TEST_F(ZkusebniNahravkaKvelo, AStopUnderThreeSecondsDiscardsTheRecording) {
    for (const double delka : {2.9, 3.0}) {
        SCOPED_TRACE(delka);
        udalosti.clear();
        hodiny.posun(1);
        zacniZkousku();
        ASSERT_TRUE(test::dockejSUdalostmi([] { return stav().nahrava(); }));
        const QString id = stav().seance()->id;
        bez(delka);
        ASSERT_TRUE(test::dockejSUdalostmi([&] {
            return std::any_of(udalosti.begin(), udalosti.end(), [](const auto& u) {
                return std::holds_alternative<UdalostZkusebniNahravky::Uroven>(u.druh);
            });
        }));
        sluzba->zastavAPrepis();
        EXPECT_FALSE(stav().nahrava());
        if (delka < 3) {
            EXPECT_EQ(
                chyba(),
                u("Nahrávka byla kratší než 3\u00A0s. Zkus to znovu a\u00A0mluv o\u00A0chvilku "
                  "déle."));
            EXPECT_FALSE(QDir(Cesty::nahravky()).exists(id));
        } else {
            EXPECT_FALSE(chyba());
            EXPECT_TRUE(prepisuje());
            EXPECT_TRUE(test::dockejSUdalostmi([&] { return zarazeno(id) == 1; }));
            sluzba->zrus();
        }
    }
}

// The queue's run fails while the model is not ready: the recording waits,
// is queued once more when the model becomes ready, and a second failure
// ends the test.
TEST_F(ZkusebniNahravkaKvelo, AFailureWhileTheModelWaitsIsQueuedAgainExactlyOnce) {
    model->hodnota = PruvodceStavModelu::stahuje(10, 100);
    const test::TestovaciLog log;
    zacniZkousku();
    ASSERT_TRUE(test::dockejSUdalostmi([] { return stav().nahrava(); }));
    const QString id = stav().seance()->id;
    bez(3.5);
    sluzba->zastavAPrepis();
    ASSERT_TRUE(test::dockejSUdalostmi([&] {
        return log.nove().contains(u("Průvodce: zkušební přepis čeká na model pro přepis ("));
    }));
    EXPECT_FALSE(chyba());
    EXPECT_EQ(zarazeno(id), 1);

    model->hodnota = PruvodceStavModelu::hotov();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return chyba().has_value(); }));
    EXPECT_EQ(chyba(), PruvodceText::chybaPrepis());
    EXPECT_EQ(zarazeno(id), 2);
    const QString radky = log.nove();
    const QString znovu =
        u("Průvodce: model je stažený, zkušební nahrávku ") + id + u(" zařazuji znovu");
    EXPECT_EQ(radky.count(znovu), 1) << radky.toStdString();
    EXPECT_TRUE(radky.contains(u("Průvodce: zkušební přepis selhal: ")));
}

// Without a model each pass through the test step parks its recording for
// the model; the next pass's recording takes the earlier one's place, so one
// test waits in the processing list, not one per pass.
TEST_F(ZkusebniNahravkaKvelo, ANewTestReplacesTheOneWaitingForTheModel) {
    model->hodnota = PruvodceStavModelu::stahuje(10, 100);
    Zpracovani::shared().beh = [](Zpracovani&, Seance&, const Zpracovani::Rezim&) -> Prepis {
        throw ZpChyba::cekaNaModel();
    };
    QStringList ids;
    for (int pruchod = 0; pruchod < 2; ++pruchod) {
        SCOPED_TRACE(pruchod);
        hodiny.posun(1);
        udalosti.clear();
        zacniZkousku();
        ASSERT_TRUE(test::dockejSUdalostmi([] { return stav().nahrava(); }));
        ids.append(stav().seance()->id);
        bez(3.5);
        sluzba->zastavAPrepis();
        ASSERT_TRUE(
            test::dockejSUdalostmi([&] { return Zpracovani::shared().cekaNaModel(ids.last()); }));
        EXPECT_FALSE(chyba());
        sluzba->zrus();
    }
    EXPECT_FALSE(Zpracovani::shared().cekaNaModel(ids.first()));
    EXPECT_FALSE(QDir(Cesty::nahravky()).exists(ids.first()));
    EXPECT_TRUE(QDir(Cesty::nahravky()).exists(ids.last()));
    // Nothing parked is left for the later tests.
    Zpracovani::shared().zahodZkusebniCekajiciNaModel({});
}

TEST(ZkusebniNahravkaVysledek, ShowsTheFirstThreeNonEmptyParagraphsAndAFallbackTitle) {
    Prepis p;
    p.id = QStringLiteral("abc");
    p.nazev = QString();
    p.delka = 31;
    p.telo = telo({{0, 0, u("Já"), u(" ")},
                   {1, 2, u("Ostatní"), u("Ahoj")},
                   {2, 5, u("Jana"), u("Dobrý den")},
                   {3, 9, u("Já"), u("Třetí")},
                   {4, 12, u("Já"), u("Čtvrtý")}});
    const VysledekZkusebniNahravky v = SluzbaZkusebniNahravkyKvelo::vysledek(p);
    EXPECT_EQ(v.nazev, u("Zkušební schůzka"));
    ASSERT_EQ(v.odstavce.size(), 3);
    EXPECT_EQ(v.odstavce[0].id, 0);
    EXPECT_EQ(v.odstavce[0].mluvci, PruvodceMluvci::ostatni);
    EXPECT_EQ(v.odstavce[1].mluvci, PruvodceMluvci::ostatni) << "any name but Já is the others";
    EXPECT_EQ(v.odstavce[2].id, 2);
    EXPECT_EQ(v.odstavce[2].mluvci, PruvodceMluvci::ja);
    EXPECT_EQ(v.idPrepisu, QStringLiteral("abc"));
}

}  // namespace
}  // namespace kvelo
