/*
 * Drives the connection panel's model against a substitute machine, recorded desktop services and
 * a clock the test moves. Actions and refreshes are queued unless the call passes true, in which
 * case the tests read the result straight after it. Queued work comes back through the event loop,
 * so those tests wait with dokonci() or dockejSUdalostmi(). Counters in the substitute machine
 * show how many detection passes and looks at the process table the model really made.
 */
#include "app/ai/PAModel.h"

#include "aiconnect/PASpravce.h"
#include "aiconnect/PATexty.h"
#include "nahrady/PANahradniProstredi.h"

#include "Cekani.h"
#include "TestovaciHodiny.h"
#include "ZaznamSluzeb.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Relative to the substitute machine's home; p.cesta() gives the full path.
const QString claudeJson = QStringLiteral(".config/Claude/claude_desktop_config.json");
const QString claudeProgram = PAKatalog::klient(PAKlientID::claudeDesktop).programy.value(0);

// The substitute machine that counts detection passes (by the look for
// Claude's desktop entry, which every pass makes) and can hold a pass at
// that look until the test lets it go.
class PocitaneProstredi final : public PANahradniProstredi {
public:
    // The count goes up before the wait, so a test can see that a pass has begun while it is still
    // held. A refresh that the test thread itself waits for must not be started while drzet is
    // set: nobody would be left to call pust().
    std::optional<QString> aplikace(const QStringList& desktopID) const override {
        if (desktopID == PAKatalog::klient(PAKlientID::claudeDesktop).desktopID) {
            ++pruchodu;
            std::unique_lock zamek(mutex);
            podminka.wait(zamek, [this] { return !drzet; });
        }
        return PANahradniProstredi::aplikace(desktopID);
    }
    std::optional<QDateTime> spustenoOd(const QStringList& programy) const override {
        ++pohledu;
        return PANahradniProstredi::spustenoOd(programy);
    }
    // Counts one look for the whole list. The base class's spustenoOd() is called by its qualified
    // name, because the override above would add another look for each group. The results keep the
    // order of the groups.
    std::vector<std::optional<QDateTime>> spustenoOdVse(
        const std::vector<QStringList>& skupiny) const override {
        ++pohledu;
        std::vector<std::optional<QDateTime>> vysledek;
        for (const QStringList& programy : skupiny) {
            vysledek.push_back(PANahradniProstredi::spustenoOd(programy));
        }
        return vysledek;
    }

    // The flag changes under the mutex, so a pass that is just about to wait cannot miss the
    // change.
    void pust() {
        {
            std::lock_guard zamek(mutex);
            drzet = false;
        }
        podminka.notify_all();
    }

    // Mutable because the const overrides count, atomic because passes run on another thread while
    // the test reads the number.
    mutable std::atomic<int> pruchodu{0};
    // Looks at the process table: one for a single client's question or
    // for all clients at once.
    mutable std::atomic<int> pohledu{0};
    mutable std::mutex mutex;
    mutable std::condition_variable podminka;
    bool drzet = false;
};

class PAModelTest : public ::testing::Test {
protected:
    ~PAModelTest() override { p.uklid(); }

    // The reference points into the model's own rows, so take it again after a refresh or an
    // action. An unknown id throws, which fails the test.
    const PARadek& radek(PAKlientID id) const {
        for (const PARadek& r : model->radky()) {
            if (r.id == id) {
                return r;
            }
        }
        throw std::logic_error("no row");
    }
    // Runs the queued work and its return to the main thread.
    void dokonci() {
        // Actions show in the rows' pracuje and detection in zjistuje(), so both must be over. A
        // failed assertion leaves only this method, not the test that called it.
        ASSERT_TRUE(test::dockejSUdalostmi([this] {
            return std::none_of(model->radky().cbegin(), model->radky().cend(),
                                [](const PARadek& r) { return r.pracuje; }) &&
                   !model->zjistuje();
        }));
    }
    // Gives the queue and the event loop time to do what they would, where
    // a test checks that nothing happens.
    static void udalosti() {
        // Real time, not the test clock: waiting here does not bring the model's delayed work any
        // closer.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 50) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    // The passes that finished since the test began, once no more are
    // under way.
    int pruchodyPoKlidu() {
        udalosti();
        // One extra synchronous pass measures how many counted looks a pass makes, and the total
        // is divided by that: 4 looks at 2 a pass are 2 passes. The counter is then put back, so
        // the extra pass is not counted and the method can be called repeatedly.
        const int pred = p.pruchodu;
        model->obnov(true);
        const int jeden = p.pruchodu - pred;
        p.pruchodu = pred;
        return pred / jeden;
    }

    test::TestovaciHodiny hodiny;
    PocitaneProstredi p;
    PASpravce spravce{p};
    test::ZaznamSluzeb sluzby;
    // Declared last because it is built from the members above; it is also destroyed first, while
    // they still exist.
    std::unique_ptr<PAModel> model = std::make_unique<PAModel>(spravce, sluzby, true);
};

TEST_F(PAModelTest, RowsAreBeingFoundOutUntilTheFirstRefreshThenNoClientIsInstalled) {
    ASSERT_EQ(model->radky().size(), 6);
    for (const PARadek& r : model->radky()) {
        EXPECT_EQ(r.zjisteni.stav.druh, PAStav::Druh::zjistuji);
    }
    EXPECT_TRUE(model->zjistuje());
    // A client whose state is not yet known counts as installed, so all six are listed here until
    // the first pass ends.
    EXPECT_EQ(model->nainstalovane().size(), 6);
    EXPECT_TRUE(model->nenainstalovane().empty());
    EXPECT_FALSE(model->sleduje());

    model->obnov();
    dokonci();
    EXPECT_TRUE(model->nainstalovane().isEmpty());
    ASSERT_EQ(model->nenainstalovane().size(), 6u);
    EXPECT_EQ(model->nenainstalovane().front().id, PAKlientID::claudeDesktop);
}

TEST_F(PAModelTest, ConnectingARunningClaudeAsksForARestartUntilItIsRelaunched) {
    p.nainstaluj(PAKlientID::claudeDesktop);
    // Claude started 60 seconds before the connection is made, so the running instance cannot have
    // seen the new entry.
    p.bezi.insert(claudeProgram, p.hodiny.addSecs(-60));
    model->obnov();
    dokonci();

    model->pripoj(PAKlientID::claudeDesktop);
    // Holds without a race, because the result reaches the row only through the event loop, which
    // has not run yet.
    EXPECT_TRUE(radek(PAKlientID::claudeDesktop).pracuje);
    dokonci();
    const PARadek& r = radek(PAKlientID::claudeDesktop);
    EXPECT_EQ(r.zjisteni.stav.druh, PAStav::Druh::pripojeno);
    EXPECT_TRUE(r.restart);
    EXPECT_EQ(r.zprava, (PAZprava{true, PATexty::hotovo(PAKlientID::claudeDesktop, true)}));
    EXPECT_EQ(sluzby.ohlasy, QStringList{QStringLiteral("Claude: ") +
                                         PATexty::hotovo(PAKlientID::claudeDesktop, true)});

    // A refresh keeps the hint while the same instance runs, and the
    // message stays.
    model->obnov(true);
    EXPECT_TRUE(radek(PAKlientID::claudeDesktop).restart);
    EXPECT_TRUE(radek(PAKlientID::claudeDesktop).zprava.has_value());

    // A start time 30 seconds after the connection stands for a relaunched instance. Below, the
    // clock moves on by 120 seconds, so the disconnection again comes after this start and the
    // hint returns.
    p.bezi.insert(claudeProgram, p.hodiny.addSecs(30));
    model->obnov(true);
    EXPECT_FALSE(radek(PAKlientID::claudeDesktop).restart);

    model->pripoj(PAKlientID::claudeDesktop);
    dokonci();
    EXPECT_EQ(radek(PAKlientID::claudeDesktop).zprava, (PAZprava{true, PATexty::uzPripojeno()}));
    EXPECT_FALSE(radek(PAKlientID::claudeDesktop).restart) << "nothing written, no new hint";

    // Disconnected while the relaunched instance runs: it must restart again.
    p.hodiny = p.hodiny.addSecs(120);
    model->odpoj(PAKlientID::claudeDesktop);
    dokonci();
    EXPECT_EQ(radek(PAKlientID::claudeDesktop).zjisteni.stav.druh, PAStav::Druh::nepripojeno);
    EXPECT_TRUE(radek(PAKlientID::claudeDesktop).restart);
    EXPECT_EQ(sluzby.ohlasy.last(), QStringLiteral("Claude: Odpojeno."));
}

TEST_F(PAModelTest, MessagesOfEachOutcome) {
    p.nainstaluj(PAKlientID::chatgpt);
    p.nainstaluj(PAKlientID::claudeDesktop);
    // The entry has Kvelo's key but starts another program. The content is read before the
    // attempt, to show afterwards that the refusal left it unchanged.
    p.zapis(QStringLiteral(R"({"mcpServers": {"kvelo": {"command": "/usr/bin/jiny"}}})"),
            claudeJson);
    const QByteArray predtim = p.cti(claudeJson)->toUtf8();

    // ChatGPT, not running: no hint and the text for a closed application.
    model->pripoj(PAKlientID::chatgpt, true);
    EXPECT_FALSE(radek(PAKlientID::chatgpt).restart);
    EXPECT_EQ(radek(PAKlientID::chatgpt).zprava,
              (PAZprava{true, PATexty::hotovo(PAKlientID::chatgpt, false)}));

    // Another program's entry is refused, shown and announced as an error.
    model->pripoj(PAKlientID::claudeDesktop, true);
    EXPECT_EQ(radek(PAKlientID::claudeDesktop).zjisteni.stav.druh, PAStav::Druh::obsazeno);
    EXPECT_EQ(radek(PAKlientID::claudeDesktop).zprava, (PAZprava{false, PATexty::chybaObsazeno()}));
    EXPECT_EQ(p.cti(claudeJson)->toUtf8(), predtim);
    EXPECT_EQ(sluzby.ohlasy.last(), QStringLiteral("Claude: ") + PATexty::chybaObsazeno());

    model->odpoj(PAKlientID::chatgpt, true);
    EXPECT_EQ(radek(PAKlientID::chatgpt).zprava, (PAZprava{true, PATexty::odpojeno()}));
    model->odpoj(PAKlientID::chatgpt, true);
    EXPECT_EQ(radek(PAKlientID::chatgpt).zprava, (PAZprava{true, PATexty::uzOdpojeno()}));
}

TEST_F(PAModelTest, ASecondClickWhileAnActionRunsIsIgnored) {
    p.nainstaluj(PAKlientID::claudeDesktop);
    model->obnov(true);
    // Set only after the synchronous refresh, which would otherwise never return.
    p.drzet = true;
    model->pripoj(PAKlientID::claudeDesktop);
    model->pripoj(PAKlientID::claudeDesktop);
    p.pust();
    dokonci();
    EXPECT_EQ(sluzby.ohlasy.size(), 1);
}

TEST_F(PAModelTest, RefreshesRequestedDuringAPassGiveExactlyOneMore) {
    p.drzet = true;
    model->obnov();
    // The first pass must be under way before more refreshes are asked for. The three that follow
    // are then merged into one, which makes 2 passes and not 4.
    ASSERT_TRUE(test::dockej([this] { return p.pruchodu == 1; }));
    model->obnov();
    model->obnov();
    model->obnov();
    p.pust();
    ASSERT_TRUE(test::dockejSUdalostmi([this] { return p.pruchodu >= 2; }));
    EXPECT_EQ(pruchodyPoKlidu(), 2);
}

TEST_F(PAModelTest, LaunchesAndQuitsOfClientsRefreshOnceHalfASecondAfterTheLast) {
    // Neither an unknown program nor one that is no client may schedule a refresh.
    EXPECT_FALSE(model->zmenaAplikace(std::nullopt));
    EXPECT_FALSE(model->zmenaAplikace(QStringLiteral("firefox")));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(model->zmenaAplikace(claudeProgram));
        hodiny.posun(0.1);
        udalosti();
    }
    // The changes came at 0, 0.1 and 0.2 s and the clock stood at 0.3. Now it is 0.65: more than
    // half a second after the first two, but only 0.45 after the last, so nothing may run yet. The
    // next step makes it 0.55.
    hodiny.posun(0.35);
    EXPECT_EQ(pruchodyPoKlidu(), 0);
    hodiny.posun(0.1);
    ASSERT_TRUE(test::dockejSUdalostmi([this] { return p.pruchodu > 0; }));
    EXPECT_EQ(pruchodyPoKlidu(), 1);
}

TEST_F(PAModelTest, WatchingComparesTheProcessTableWhileThePanelShows) {
    PAModel bezSledovani(spravce, sluzby, false);
    bezSledovani.zacniSledovat();
    EXPECT_FALSE(bezSledovani.sleduje());

    model->zacniSledovat();
    // Starts are not counted: the single prestanSledovat() below ends the watching.
    model->zacniSledovat();
    EXPECT_TRUE(model->sleduje());
    // The first look only learns what runs.
    ASSERT_TRUE(test::dockej([this] { return p.pohledu >= 1; }));
    hodiny.posun(2);
    EXPECT_EQ(pruchodyPoKlidu(), 0);

    p.bezi.insert(claudeProgram, p.hodiny);
    // The clock moves in small steps with events handled in between, because the refresh is timed
    // only once a look has noticed the change.
    ASSERT_TRUE(test::dockejSUdalostmi([this] {
        hodiny.posun(0.1);
        return p.pruchodu > 0;
    }));
    EXPECT_EQ(pruchodyPoKlidu(), 1);

    model->prestanSledovat();
    EXPECT_FALSE(model->sleduje());
    p.bezi.remove(claudeProgram);
    hodiny.posun(10);
    // Still the one pass from before, as pruchodyPoKlidu() put the counter back to it.
    EXPECT_EQ(pruchodyPoKlidu(), 1) << "no refresh after watching stopped";
}

// Every client's start comes from one look at the process table: with
// thousands of processes each look is what watching costs.
TEST_F(PAModelTest, OneLookAtTheProcessTableAnswersForEveryClient) {
    p.bezi.insert(claudeProgram, p.hodiny);
    const int predtim = p.pohledu;
    const PABezici bezici = model->bezici();
    EXPECT_EQ(p.pohledu - predtim, 1);
    EXPECT_EQ(bezici.at(PAKlientID::claudeDesktop), std::optional(p.hodiny));
    // A client that does not run has an entry too, an empty one; at() would throw if it were
    // absent.
    EXPECT_EQ(bezici.at(PAKlientID::cursor), std::nullopt);
}

TEST_F(PAModelTest, TheDiffOfTwoLooksNamesStartedQuitAndRelaunchedClients) {
    const QDateTime t = p.hodiny;
    struct Pripad {
        const char* co;
        PABezici pak;
        bool obnova;
    };
    const PABezici predtim{{PAKlientID::claudeDesktop, t}, {PAKlientID::cursor, std::nullopt}};
    const std::vector<Pripad> pripady{
        {"nothing changed", predtim, false},
        {"Cursor started", {{PAKlientID::claudeDesktop, t}, {PAKlientID::cursor, t}}, true},
        {"Claude quit",
         {{PAKlientID::claudeDesktop, std::nullopt}, {PAKlientID::cursor, std::nullopt}},
         true},
        {"Claude relaunched",
         {{PAKlientID::claudeDesktop, t.addSecs(5)}, {PAKlientID::cursor, std::nullopt}},
         true},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.co);
        // A new model for each case, so no earlier look or pending refresh carries over. Its first
        // comparison only sets what the second is measured against.
        PAModel m(spravce, sluzby, true);
        m.porovnejBezici(predtim);
        const int pred = p.pruchodu;
        m.porovnejBezici(pripad.pak);
        hodiny.posun(PAModel::odkladObnovy);
        if (pripad.obnova) {
            EXPECT_TRUE(test::dockejSUdalostmi([&] { return p.pruchodu > pred; }));
        } else {
            // There is no event to wait for when nothing should happen, so the loop just gets its
            // time.
            udalosti();
            EXPECT_EQ(p.pruchodu, pred);
        }
    }
}

TEST_F(PAModelTest, ACopyIsMarkedForItsOwnTime) {
    model->kopiruj(QStringLiteral("x"));
    EXPECT_EQ(sluzby.schranka, QStringLiteral("x"));
    EXPECT_EQ(model->zkopirovano(), QStringLiteral("x"));
    hodiny.posun(1.0);
    udalosti();
    // A later copy of another text is not cut short by the first one's timer.
    model->kopiruj(QStringLiteral("y"));
    // This is 1.5 s after the first copy and 0.5 s after the second. A mark is gone 1.5 s after
    // its copy, as the end of the test shows, so the first timer has had its time and must leave
    // "y" alone.
    hodiny.posun(0.5);
    udalosti();
    EXPECT_EQ(model->zkopirovano(), QStringLiteral("y"));
    hodiny.posun(1.0);
    ASSERT_TRUE(test::dockejSUdalostmi([this] { return !model->zkopirovano(); }));
}

TEST_F(PAModelTest, FilesAreShownOnlyWhereThereAreAndPathsAreShortenedOnlyInsideHome) {
    p.nainstaluj(PAKlientID::claudeDesktop);
    model->obnov(true);
    model->ukazSoubor(PAKlientID::claudeCode);
    EXPECT_TRUE(sluzby.ukazano.isEmpty());
    model->ukazSoubor(PAKlientID::claudeDesktop);
    EXPECT_EQ(sluzby.ukazano, QStringList{p.cesta(claudeJson)});

    const QString domov = p.domov();
    EXPECT_EQ(model->zkrat(domov + QStringLiteral("/Aplikace/kvelo.AppImage")),
              QStringLiteral("~/Aplikace/kvelo.AppImage"));
    EXPECT_EQ(model->zkrat(domov), domov);
    // Without a slash after the home's path this is a neighbouring folder whose name merely begins
    // the same, so a plain prefix match would shorten it wrongly.
    EXPECT_EQ(model->zkrat(domov + QStringLiteral("jiny/kvelo")),
              domov + QStringLiteral("jiny/kvelo"));
    EXPECT_EQ(model->zkrat(QStringLiteral("/opt/kvelo/kvelo")), QStringLiteral("/opt/kvelo/kvelo"));
}

TEST_F(PAModelTest, TheHostsCheckIsRebuiltOffTheMainThreadButASampleNeverIs) {
    PAKontrola cerstva;
    cerstva.duverne = {QStringLiteral("Nový")};
    int pripraveno = 0;
    // Works in two steps: the outer function touches the test's locals by reference, while the one
    // it returns owns a copy of cerstva and can run on another thread.
    const PAKontrola::Priprava priprava = [&] {
        ++pripraveno;
        return std::function<PAKontrola()>([cerstva] { return cerstva; });
    };

    model->obnovKontrolu();
    EXPECT_FALSE(model->kontrola()) << "none handed in, none built";

    const auto bezNazvu = [](const QString&) { return std::optional<QString>(); };
    model->nastavKontrolu(PAKontrola::ukazka(bezNazvu), priprava);
    model->obnovKontrolu();
    udalosti();
    // The sample stays although a preparation was handed in with it, and the zero below shows that
    // it was not even called.
    EXPECT_EQ(model->kontrola(), PAKontrola::ukazka(bezNazvu));
    EXPECT_EQ(pripraveno, 0);

    model->nastavKontrolu(PAKontrola{}, priprava);
    model->obnovKontrolu();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return model->kontrola() == cerstva; }));
    EXPECT_EQ(pripraveno, 1);
}

}  // namespace
}  // namespace kvelo
