#include "app/nastaveni/ModelPrepisu.h"
#include "ui/nastaveni/NastaveniPrepis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QUuid>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

const QString slovnikVeta =
    " Do slovníku napiš jména lidí, firem a\u00A0produktů, která se v\u00A0tvých schůzkách "
    "opakují. Odděl je čárkou a\u00A0přepis je pak napíše správně. Přepis běží v\u00A0tomhle "
    "počítači a\u00A0nic nestojí.";

TEST(PatickaPrepisu, FollowsTheLanguage) {
    struct Pripad {
        QString jazyk;
        QString prvni;
    };
    const Pripad pripady[] = {
        {"auto", "Jazyk pozná zvlášť u\u00A0tebe a\u00A0u\u00A0ostatních."},
        {"en",
         "Jazyk přepisu: angličtina. Pro schůzky v\u00A0různých jazycích zvol „Automaticky“."},
        {"xx", "Jazyk přepisu: čeština. Pro schůzky v\u00A0různých jazycích zvol „Automaticky“."},
    };
    for (const Pripad& p : pripady) {
        EXPECT_EQ(ModelPrepisu::patickaPrepisu(p.jazyk), p.prvni + slovnikVeta)
            << p.jazyk.toStdString();
    }
}

// The tab over its own settings, with the claude program here or not.
class NastaveniPrepisTest : public ::testing::Test {
protected:
    std::unique_ptr<DomenaNastaveni> d_ = DomenaNastaveni::otevri(
        "test.prepis." + QUuid::createUuid().toString(QUuid::WithoutBraces));
    bool claude_ = false;

    std::unique_ptr<Nastaveni> nastaveni(const QList<QPair<QString, QJsonValue>>& ulozeno) {
        d_->zapis(ulozeno);
        return std::make_unique<Nastaveni>(*d_);
    }
    ModelNastaveni model(Nastaveni& n, std::optional<KNNahledNastaveni> nahled = std::nullopt) {
        return ModelNastaveni(n, std::move(nahled), nullptr, nullptr, [this] { return claude_; });
    }
};

// The web service without its address in this build gives a reason; with
// the claude program here the reason points at the level picker, and
// choosing claude there removes it and shows the model picker.
TEST_F(NastaveniPrepisTest, ServerWithoutServiceOffersClaudeWhenItIsHere) {
    auto n = nastaveni({{"urovenPojmenovani", "server"}, {"pojmenovatPresClaude", false}});
    claude_ = true;
    ModelNastaveni m = model(*n);
    const ModelPrepisu::VolbyPojmenovani v = ModelPrepisu::pojmenovani(m, true);
    if (!v.duvod) {
        GTEST_SKIP() << "this build has a naming service";
    }
    NastaveniPrepis tab(m);
    EXPECT_TRUE(tab.duvod()->isVisibleTo(&tab));
    EXPECT_TRUE(
        tab.duvod()->text().endsWith(" Nebo níž přepni na Claude Code v\u00A0tomhle počítači."));
    EXPECT_FALSE(tab.pojmenovani()->isEnabled());
    EXPECT_TRUE(tab.uroven()->isVisibleTo(&tab));
    EXPECT_FALSE(tab.modelClaude()->isVisibleTo(&tab));

    tab.uroven()->setCurrentIndex(1);
    EXPECT_EQ(d_->text("urovenPojmenovani"), "claude");
    EXPECT_FALSE(tab.duvod()->isVisibleTo(&tab));
    EXPECT_TRUE(tab.modelClaude()->isVisibleTo(&tab));
    EXPECT_FALSE(tab.modelClaude()->isEnabled());
    tab.pojmenovani()->click();
    EXPECT_TRUE(tab.modelClaude()->isEnabled());
}

// The claude model's picker shows at the claude level only, following the
// stored level as it changes.
TEST_F(NastaveniPrepisTest, ModelPickerFollowsTheStoredLevel) {
    auto n = nastaveni({{"urovenPojmenovani", "server"}});
    ModelNastaveni m = model(*n);
    NastaveniPrepis tab(m);
    EXPECT_FALSE(tab.modelClaude()->isVisibleTo(&tab));
    n->zapis(PolozkyNastaveni::urovenPojmenovani, QStringLiteral("claude"));
    EXPECT_TRUE(tab.modelClaude()->isVisibleTo(&tab));
    n->zapis(PolozkyNastaveni::urovenPojmenovani, QStringLiteral("server"));
    EXPECT_FALSE(tab.modelClaude()->isVisibleTo(&tab));
}

TEST_F(NastaveniPrepisTest, ClaudeMissingLeavesOnlyTheWayBack) {
    auto n = nastaveni({{"urovenPojmenovani", "claude"}, {"pojmenovatPresClaude", false}});
    ModelNastaveni m = model(*n);
    NastaveniPrepis tab(m);
    EXPECT_TRUE(tab.duvod()->isVisibleTo(&tab));
    EXPECT_FALSE(tab.duvod()->text().contains("Nebo níž"));
    EXPECT_FALSE(tab.pojmenovani()->isEnabled());
    EXPECT_TRUE(tab.uroven()->isVisibleTo(&tab));
    EXPECT_TRUE(tab.modelClaude()->isVisibleTo(&tab));
    EXPECT_FALSE(tab.modelClaude()->isEnabled());
}

// claude removed while the window was hidden: shown again, the tab no longer
// offers it as if it were here.
TEST_F(NastaveniPrepisTest, ClaudeIsAskedForAgainWhenTheTabShows) {
    auto n = nastaveni({{"urovenPojmenovani", "claude"}, {"pojmenovatPresClaude", false}});
    claude_ = true;
    ModelNastaveni m = model(*n);
    NastaveniPrepis tab(m);
    tab.show();
    EXPECT_FALSE(tab.duvod()->isVisible());
    EXPECT_TRUE(tab.pojmenovani()->isEnabled());
    tab.hide();
    claude_ = false;
    tab.show();
    EXPECT_TRUE(tab.duvod()->isVisible());
    EXPECT_FALSE(tab.pojmenovani()->isEnabled());
}

// The level picker shows where claude may be chosen: not at the web
// service's level while the claude program is missing, and once it came,
// when the tab shows again.
TEST_F(NastaveniPrepisTest, LevelPickerShowsOnceClaudeIsHere) {
    auto n = nastaveni({{"urovenPojmenovani", "server"}});
    ModelNastaveni m = model(*n);
    NastaveniPrepis tab(m);
    tab.show();
    EXPECT_FALSE(tab.uroven()->isVisible());
    tab.hide();
    claude_ = true;
    tab.show();
    EXPECT_TRUE(tab.uroven()->isVisible());
}

// Stored values outside the fixed lists get one entry of their own, which
// goes once a listed value is chosen.
TEST_F(NastaveniPrepisTest, StoredValuesOutsideTheListsAreShownAndSelected) {
    auto n = nastaveni({{"uchovatAudioDni", 45}, {"modelClaude", "claude-9"}});
    ModelNastaveni m = model(*n);
    NastaveniPrepis tab(m);
    EXPECT_EQ(tab.uchovat()->count(), 8);
    EXPECT_EQ(tab.uchovat()->currentText(), "45\u00A0dní");
    EXPECT_EQ(tab.modelClaude()->count(), 4);
    EXPECT_EQ(tab.modelClaude()->currentText(), "claude-9");

    tab.uchovat()->setCurrentIndex(3);
    EXPECT_EQ(d_->celeCislo("uchovatAudioDni"), 60);
    EXPECT_EQ(tab.uchovat()->count(), 7);
}

// The retention picker's explanation follows the choice: with the audio kept
// for ever it never speaks of deleting it.
TEST_F(NastaveniPrepisTest, TheRetentionsExplanationFollowsTheChoice) {
    auto n = nastaveni({{"uchovatAudioDni", 0}});
    ModelNastaveni m = model(*n);
    NastaveniPrepis tab(m);
    const auto texty = [&tab] {
        QStringList t;
        for (const QLabel* l : tab.findChildren<QLabel*>()) {
            if (l->isVisibleTo(&tab)) {
                t << l->text();
            }
        }
        return t.join(" | ");
    };
    EXPECT_EQ(tab.uchovat()->currentText(), "Navždy");
    EXPECT_FALSE(texty().contains("smaže")) << texty().toStdString();
    EXPECT_TRUE(texty().contains("Audio se nemaže.")) << texty().toStdString();

    n->zapis(PolozkyNastaveni::uchovatAudioDni, 30);
    EXPECT_TRUE(texty().contains("Potom se audio nahrávky smaže.")) << texty().toStdString();
    EXPECT_FALSE(texty().contains("Audio se nemaže.")) << texty().toStdString();
}

// A preview shows its own naming level whatever is stored, with the
// pickers that level has, gives no reason, and choosing another level
// changes neither what it shows nor the stored setting.
TEST_F(NastaveniPrepisTest, PreviewShowsItsOwnLevelFixedAndGivesNoReason) {
    const struct {
        const char* ulozena;
        UrovenPojmenovani nahledu;
        QString text;
        bool modelClaude;
    } pripady[] = {
        {"server", UrovenPojmenovani::claude, "Claude Code v\u00A0tomhle počítači", true},
        {"claude", UrovenPojmenovani::server, "Kvelo", false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.ulozena);
        auto n = nastaveni({{"urovenPojmenovani", p.ulozena}});
        KNNahledNastaveni nahled;
        nahled.uroven = p.nahledu;
        ModelNastaveni m = model(*n, nahled);
        NastaveniPrepis tab(m);
        EXPECT_FALSE(tab.duvod()->isVisibleTo(&tab));
        EXPECT_EQ(tab.uroven()->currentText(), p.text);
        EXPECT_EQ(tab.modelClaude()->isVisibleTo(&tab), p.modelClaude);
        const int jina = 1 - tab.uroven()->currentIndex();
        tab.uroven()->setCurrentIndex(jina);
        emit tab.uroven()->activated(jina);
        EXPECT_EQ(tab.uroven()->currentText(), p.text);
        EXPECT_EQ(d_->text("urovenPojmenovani"), p.ulozena);
    }
}

// The model's block speaks at the size of the tab around it: its title no
// larger than a section's title text, its explanation no larger than the
// tab's own texts, whatever the screen's dots per inch.
TEST_F(NastaveniPrepisTest, TheModelBlockIsAsLargeAsTheRest) {
    auto n = nastaveni({});
    KNNahledNastaveni nahled;
    ModelNastaveni m = model(*n, nahled);
    NastaveniPrepis tab(m);
    const auto* titulek = tab.findChild<QLabel*>("titulek");
    const auto* popis = tab.findChild<QLabel*>("popis");
    ASSERT_NE(titulek, nullptr);
    ASSERT_NE(popis, nullptr);
    const int textTabu = QFontInfo(tab.font()).pixelSize();
    EXPECT_LE(QFontInfo(titulek->font()).pixelSize(), std::max(textTabu, 13));
    EXPECT_LE(QFontInfo(popis->font()).pixelSize(), std::max(textTabu, 12));
}

}  // namespace
}  // namespace kvelo
