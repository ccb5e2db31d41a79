// Titles, descriptions and names come from outside: any Markdown file in the
// library, an AI client over MCP, a browser tab's meeting. Every view of the
// library window shows them as they are, never as markup.
#include "library/Dialogy.h"
#include "library/KNAkceDetailu.h"
#include "library/KNStav.h"
#include "store/Seance.h"
#include "ui/library/KNHlavicka.h"
#include "ui/library/KNKnihovna.h"

#include "KnihovnaNaDisku.h"
#include "ZobrazeniTextu.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace kvelo {
namespace {

class TextZvenciTest : public test::KnihovnaNaDisku {
protected:
    // The header of a transcript whose one field holds the text.
    static std::unique_ptr<QWidget> hlavicka(const std::function<void(Prepis&)>& vypln) {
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
             auto* zpet = new QUndoStack;
             auto lista = std::make_unique<KNListaSmazani>(KNStav::shared(), zpet);
             zpet->setParent(lista.get());
             KNStav::shared().nastavPosledniSmazani(KNSmazani{QUuid::createUuid(), t, {}, {}});
             return lista;
         }},
        {"project form heading",
         [](const QString& t) {
             Projekt p;
             p.nazev = t;
             return std::make_unique<KNProjektFormular>(model(), p, nullptr);
         }},
    });
    KNStav::shared().nastavPosledniSmazani(std::nullopt);
}

// The real question box: its title names the transcript.
TEST_F(TextZvenciTest, TheDeleteQuestionShowsTheTitleAsItIs) {
    // The fixture's recorded answers step aside for the real dialogs.
    struct SkutecneDialogy {
        Dialogy* odpovedi = std::exchange(Dialogy::nainstalovane(), nullptr);
        ~SkutecneDialogy() { Dialogy::nainstalovane() = odpovedi; }
    } skutecne;
    for (const QString& nazev : test::textySeZnackami()) {
        SCOPED_TRACE(nazev.toStdString());
        std::optional<test::ZobrazeniTextu> z;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* okno = qobject_cast<QMessageBox*>(w); okno && okno->isVisible()) {
                    z = test::zobrazeniTextu(*okno, nazev);
                    okno->reject();
                }
            }
        });
        const auto volba = Dialogy::aktualni().potvrzeni(KNAkce::TextyDetailu::smazatTitulek(nazev),
                                                         nazev, {QStringLiteral("Smazat")}, true);
        EXPECT_FALSE(volba);
        ASSERT_TRUE(z);
        // The question and the informative text.
        EXPECT_GE(z->jakoText, 2);
        EXPECT_TRUE(z->jakoZnacky.isEmpty()) << z->jakoZnacky.join('\n').toStdString();
    }
}

}  // namespace
}  // namespace kvelo
