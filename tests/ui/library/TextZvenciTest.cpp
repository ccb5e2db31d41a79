// Titles, descriptions and names come from outside: any Markdown file in the
// library, an AI client over MCP, a browser tab's meeting. Every view of the
// library window shows them as they are, never as markup.
#include "app/knihovna/KNAkceDetailu.h"
#include "app/knihovna/KNStav.h"
#include "platform/plocha/Dialogy.h"
#include "store/Seance.h"
#include "ui/DialogyQt.h"
#include "ui/library/KNHlavicka.h"
#include "ui/library/KNListaSmazani.h"
#include "ui/library/KNProjektFormular.h"
#include "ui/library/KNSeznamZpracovani.h"

#include "KnihovnaNaDisku.h"
#include "ZobrazeniTextu.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QUndoStack>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kvelo {
namespace {

using test::u;

// Puts outside text into the window's widgets and into the real dialogs, then compares what they
// show with what went in. The first test hands test::ocekavejJakoText a table of labels and
// factories, each factory taking a text and returning a widget that holds it. The dialog tests
// queue a zero timer before they open a dialog, since the opening call returns only once the
// dialog is closed. The timer's callback runs inside that call, notes what is on screen in
// captured locals and closes the dialog, after which the test checks the locals.
class TextZvenciTest : public test::KnihovnaNaDisku {
protected:
    // The header of a transcript whose one field holds the text.
    static std::unique_ptr<QWidget> hlavicka(const std::function<void(Prepis&)>& vypln) {
        // vypln changes the transcript before nastav hands it to the header, so a row overrides
        // just the fields it names.
        Prepis p = novy(QStringLiteral("Porada"));
        vypln(p);
        auto h = std::make_unique<KNHlavicka>(model());
        h->nastav(p, {}, {});
        return h;
    }
};

TEST_F(TextZvenciTest, EveryViewShowsOutsideTextAsItIs) {
    test::ocekavejJakoText({
        {"header: title",
         [](const QString& t) { return hlavicka([&](Prepis& p) { p.nazev = t; }); }},
        {"header: description",
         [](const QString& t) { return hlavicka([&](Prepis& p) { p.popis = t; }); }},
        {"header: application",
         [](const QString& t) { return hlavicka([&](Prepis& p) { p.aplikace = t; }); }},
        {"header: imported from",
         [](const QString& t) {
             // Fills the same field as the row above, but with "import" as the source, so that the
             // header's other use of aplikace is covered too.
             return hlavicka([&](Prepis& p) {
                 p.zdroj = QStringLiteral("import");
                 p.aplikace = t;
             });
         }},
        {"header: project",
         [](const QString& t) { return hlavicka([&](Prepis& p) { p.projekt = t; }); }},
        {"header: speaker",
         [](const QString& t) { return hlavicka([&](Prepis& p) { p.mluvci = {t}; }); }},
        {"processing list: application",
         [](const QString& t) {
             // The session lasts from 10:00 to 10:10 local time, 600 seconds, kept in UTC. Only
             // aplikace carries the text under test.
             Seance s;
             s.id = QStringLiteral("20260105-100000");
             s.zacatek = QDateTime(QDate(2026, 1, 5), QTime(10, 0)).toUTC();
             s.konec = s.zacatek.addSecs(600);
             s.aplikace = t;
             s.stav = StavSeance::ceka;
             auto seznam = std::make_unique<KNSeznamZpracovani>(model(), KNAplikace{});
             seznam->nastav({s}, std::nullopt);
             return seznam;
         }},
        {"undo bar",
         [](const QString& t) {
             // The bar needs the stack in its constructor, so the stack starts without a parent.
             // Once the bar exists it becomes the parent, and the stack is deleted with the widget
             // returned here.
             auto* zpet = new QUndoStack;
             auto lista = std::make_unique<KNListaSmazani>(model(), zpet);
             zpet->setParent(lista.get());
             // The text reaches the bar through the shared window state, not through a call on the
             // bar itself.
             test::stavOkna().nastavPosledniSmazani(KNSmazani{QUuid::createUuid(), t, {}, {}});
             return lista;
         }},
        {"project form heading",
         [](const QString& t) {
             Projekt p;
             p.nazev = t;
             return std::make_unique<KNProjektFormular>(model(), p, nullptr);
         }},
    });
    // The undo bar's row leaves its deletion in the window state, which outlives the bar, so it is
    // cleared here.
    test::stavOkna().nastavPosledniSmazani(std::nullopt);
}

// The real dialogs over the fixture's recorded answers while one lives.
struct SkutecneDialogy {
    // Must stay declared before nahrada, which refers to it: members are destroyed in reverse
    // order, so the replacement ends while the dialogs still exist.
    DialogyQt dialogy;
    const Dialogy::Nahrada nahrada{dialogy};
};

// The real question box: its title names the transcript.
TEST_F(TextZvenciTest, TheDeleteQuestionShowsTheTitleAsItIs) {
    const SkutecneDialogy skutecne;
    for (const QString& nazev : test::textySeZnackami()) {
        SCOPED_TRACE(nazev.toStdString());
        std::optional<test::ZobrazeniTextu> z;
        // Has to be queued before potvrzeni, which blocks until the box is closed; the box's own
        // event loop then runs this.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* okno = qobject_cast<QMessageBox*>(w); okno && okno->isVisible()) {
                    z = test::zobrazeniTextu(*okno, nazev);
                    // Comes after the reading, because rejecting the box lets potvrzeni return.
                    okno->reject();
                }
            }
        });
        // The title goes in twice, within the question and as the message, which is why at least
        // two texts are expected below.
        const auto volba = Dialogy::aktualni().potvrzeni(KNAkce::TextyDetailu::smazatTitulek(nazev),
                                                         nazev, {QStringLiteral("Smazat")}, true);
        // Checks that there is no answer at all; the first button, index 0, would still be a value
        // and fail here.
        EXPECT_FALSE(volba);
        ASSERT_TRUE(z);
        // The question and the informative text.
        EXPECT_GE(z->jakoText, 2);
        EXPECT_TRUE(z->jakoZnacky.isEmpty()) << z->jakoZnacky.join('\n').toStdString();
    }
}

// A project's name in the real menu at the pointer: "&" is no mnemonic.
TEST_F(TextZvenciTest, TheMenuAtThePointerShowsAnAmpersandAsItIs) {
    const SkutecneDialogy skutecne;
    QStringList polozky;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* a : menu->actions()) {
                polozky.append(a->text());
            }
            // Ends the menu without a choice, so nabidka returns no value.
            menu->close();
        }
    });
    EXPECT_FALSE(Dialogy::aktualni().nabidka({u("Marketing & PR"), u("Nezařazeno")}));
    // Qt reads a single "&" in an action's text as a mnemonic mark and draws "&&" as one
    // ampersand, so the stored text has to be doubled for the user to see "Marketing & PR".
    EXPECT_EQ(polozky, QStringList({u("Marketing && PR"), u("Nezařazeno")}));
}

// A title of any length keeps every real dialog, its buttons included,
// within the screen.
TEST_F(TextZvenciTest, ADialogWithALongTitleFitsTheScreen) {
    const SkutecneDialogy skutecne;
    // 618 characters without a single space to break a line at; the next two do have spaces and
    // come to 1240 and 10008 characters.
    const QString bezMezer = u("Porada_o_rozpočtu_") + QString(u("a")).repeated(600);
    const QString seSlovy = QString(u("Velmi dlouhá porada o rozpočtu ")).repeated(40);
    const QString desetTisic = QString(u("Porada o rozpočtu ")).repeated(556);
    const struct {
        const char* nazev;
        std::function<void(const QString&)> otevri;
    } dialogy[] = {
        {"question",
         [](const QString& t) {
             Dialogy::aktualni().potvrzeni(KNAkce::TextyDetailu::smazatTitulek(t), t, {u("Smazat")},
                                           true);
         }},
        {"failure", [](const QString& t) { Dialogy::aktualni().chyba(t, t, {u("OK")}); }},
        {"warning", [](const QString& t) { Dialogy::aktualni().varovani(t, t, u("OK")); }},
    };
    for (const auto& d : dialogy) {
        for (const QString& titulek : {bezMezer, seSlovy, desetTisic}) {
            SCOPED_TRACE(std::string(d.nazev) + ", " + titulek.left(20).toStdString());
            // Fresh for each dialog, so a size measured in an earlier round can't stand in for one
            // that never appeared.
            std::optional<QRect> okno;
            std::optional<QRect> obrazovka;
            QTimer::singleShot(0, [&] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                        // The frame counts towards the size, and the available geometry leaves out
                        // what the desktop reserves, such as panels. Both are read while the box
                        // is still shown.
                        okno = box->frameGeometry();
                        obrazovka = box->screen()->availableGeometry();
                        box->reject();
                    }
                }
            });
            d.otevri(titulek);
            // Both rectangles are set together, so this one check covers the dereferences of both
            // below.
            ASSERT_TRUE(okno);
            EXPECT_LE(okno->width(), obrazovka->width());
            EXPECT_LE(okno->height(), obrazovka->height());
        }
    }
}

}  // namespace
}  // namespace kvelo
