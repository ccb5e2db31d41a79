/*
 * Ties settings to input controls and checks both directions: an edit in the control reaches the
 * stored domain, and a write to the settings object shows in the control. Each test fills its own
 * domain, builds the settings object over it, binds a control and then compares the control with
 * what the domain holds. Several tests also check that merely showing a value stores nothing, even
 * when the control cannot represent it.
 */
#include "ui/SvazaniNastaveni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

namespace polozka = PolozkyNastaveni;

// A settings object over a domain of its own, so that nothing is shared with
// the other tests.
class SvazaniNastaveni : public ::testing::Test {
protected:
    // The random part of the name keeps each test's domain apart, also between runs.
    std::unique_ptr<DomenaNastaveni> d_ = DomenaNastaveni::otevri(
        "test.svazani." + QUuid::createUuid().toString(QUuid::WithoutBraces));

    // The settings as stored before the object reads them.
    Nastaveni& nastaveni(const QList<QPair<QString, QJsonValue>>& ulozeno = {}) {
        // The values have to be in the domain before the settings object is built, as the tests
        // are about what it finds there.
        d_->zapis(ulozeno);
        n_ = std::make_unique<Nastaveni>(*d_);
        return *n_;
    }

private:
    // Declared after the domain and therefore destroyed before it, so the domain outlives the
    // object built on it. The controls are locals of the test bodies and go earlier still.
    std::unique_ptr<Nastaveni> n_;
};

TEST_F(SvazaniNastaveni, CheckBoxShowsWritesOnClickAndFollows) {
    Nastaveni& n = nastaveni({{"aiJenCist", true}});
    QCheckBox pole;
    svaz(&pole, n, polozka::aiJenCist);
    EXPECT_TRUE(pole.isChecked());

    pole.click();
    EXPECT_EQ(d_->logicka("aiJenCist"), false);
    EXPECT_FALSE(n.cti(polozka::aiJenCist));

    n.zapis(polozka::aiJenCist, true);
    EXPECT_TRUE(pole.isChecked());
}

// The spin box offers the setting's range, but a stored number outside it is
// kept until the user changes it.
TEST_F(SvazaniNastaveni, SpinBoxTakesTheRangeAndRepairsNothing) {
    // 100 lies above the range, so the box shows 60 while the domain keeps 100. The box's own
    // clamping must not count as an edit, or opening the settings would overwrite the number.
    Nastaveni& n = nastaveni({{"odpocetSekund", 100}});
    QSpinBox pole;
    svaz(&pole, n, polozka::odpocetSekund);
    EXPECT_EQ(pole.minimum(), 5);
    EXPECT_EQ(pole.maximum(), 60);
    EXPECT_EQ(pole.singleStep(), 5);
    EXPECT_EQ(pole.value(), 60);
    EXPECT_EQ(d_->celeCislo("odpocetSekund"), 100);

    // The same at the lower end: 1 is stored and 5 is shown.
    n.zapis(polozka::odpocetSekund, 1);
    EXPECT_EQ(pole.value(), 5);
    EXPECT_EQ(d_->celeCislo("odpocetSekund"), 1);

    // Back inside the range, one step down is a user's edit: 20 - 5 = 15 is both shown and stored.
    n.zapis(polozka::odpocetSekund, 20);
    pole.stepBy(-1);
    EXPECT_EQ(d_->celeCislo("odpocetSekund"), 15);
    EXPECT_EQ(pole.value(), 15);
}

// Every keystroke is stored, and following its own write leaves the cursor
// where the user types.
TEST_F(SvazaniNastaveni, TextFieldsStoreEveryEditAndFollow) {
    Nastaveni& n = nastaveni({{"modelClaude", "son"}, {"slovnik", "Anna"}});
    QLineEdit radek;
    QPlainTextEdit pole;
    svaz(&radek, n, polozka::modelClaude);
    svaz(&pole, n, polozka::slovnik);
    EXPECT_EQ(radek.text(), "son");
    EXPECT_EQ(pole.toPlainText(), "Anna");
    EXPECT_EQ(d_->obsah().size(), 2) << "showing writes nothing";

    // Typing after the "s" of "son" gives "sxon" with the cursor at 2. Setting the text again in
    // response to the field's own write would throw the cursor to the end, at 4.
    radek.setCursorPosition(1);
    QTest::keyClicks(&radek, "x");
    EXPECT_EQ(d_->text("modelClaude"), "sxon");
    EXPECT_EQ(radek.cursorPosition(), 2);

    // "Anna" and the five typed characters put the cursor at 9; replacing the whole text would
    // send it back to the start.
    pole.moveCursor(QTextCursor::End);
    QTest::keyClicks(&pole, ", Bob");
    EXPECT_EQ(d_->text("slovnik"), "Anna, Bob");
    EXPECT_EQ(pole.textCursor().position(), 9);

    n.zapis(polozka::modelClaude, "opus");
    n.zapis(polozka::slovnik, "");
    EXPECT_EQ(radek.text(), "opus");
    EXPECT_EQ(pole.toPlainText(), "");
}

// 45 is not among the three choices, so it gets a fourth entry labelled by the given function
// instead of being changed to an offered number.
TEST_F(SvazaniNastaveni, PickerListsAStoredValueItDoesNotOffer) {
    Nastaveni& n = nastaveni({{"uchovatAudioDni", 45}});
    QComboBox pole;
    svaz<int>(&pole, n, polozka::uchovatAudioDni, {{"30 dní", 30}, {"60 dní", 60}, {"90 dní", 90}},
              [](int dni) { return QString::number(dni) + "\u00A0dní"; });
    ASSERT_EQ(pole.count(), 4);
    EXPECT_EQ(pole.currentText(), "45\u00A0dní");
    EXPECT_EQ(d_->celeCislo("uchovatAudioDni"), 45);

    // The extra entry stands after the offered ones, so index 2 is still 90.
    pole.setCurrentIndex(2);
    EXPECT_EQ(d_->celeCislo("uchovatAudioDni"), 90);
    EXPECT_EQ(pole.count(), 3) << "the stored value's own entry goes with it";

    // A write from outside adds and removes the extra entry in the same way as the user's choice
    // does.
    n.zapis(polozka::uchovatAudioDni, 7);
    EXPECT_EQ(pole.count(), 4);
    EXPECT_EQ(pole.currentText(), "7\u00A0dní");
    n.zapis(polozka::uchovatAudioDni, 30);
    EXPECT_EQ(pole.count(), 3);
    EXPECT_EQ(pole.currentIndex(), 0);
}

// The domain holds the choice as text ("tmavy", "svetly") while the picker shows its description.
// The indexes follow the order of the list of looks: system first, light second.
TEST_F(SvazaniNastaveni, PickerOfChoicesStoresTheRawValue) {
    Nastaveni& n = nastaveni({{"vzhled", "tmavy"}});
    QList<Volba<Vzhled>> volby;
    for (const Vzhled v : vsechnyVzhledy()) {
        volby.append({popis(v), v});
    }
    QComboBox pole;
    svaz(&pole, n, polozka::vzhled, volby);
    EXPECT_EQ(pole.currentText(), popis(Vzhled::tmavy));

    pole.setCurrentIndex(1);
    EXPECT_EQ(d_->text("vzhled"), "svetly");
    n.zapis(polozka::vzhled, Vzhled::system);
    EXPECT_EQ(pole.currentIndex(), 0);
}

// The control is destroyed before the write, so a binding that outlived it would update a freed
// check box. The write itself must still reach the domain.
TEST_F(SvazaniNastaveni, BindingEndsWithTheControl) {
    Nastaveni& n = nastaveni();
    auto pole = std::make_unique<QCheckBox>();
    svaz(pole.get(), n, polozka::slovnikCelouSchuzku);
    pole.reset();
    n.zapis(polozka::slovnikCelouSchuzku, true);
    EXPECT_EQ(d_->logicka("slovnikCelouSchuzku"), true);
}

}  // namespace
}  // namespace kvelo
