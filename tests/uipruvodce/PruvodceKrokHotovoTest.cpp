#include "ui/pruvodce/PruvodceKrokHotovo.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceCara.h"
#include "ui/pruvodce/PruvodceJazykPrepisu.h"
#include "ui/pruvodce/PruvodceKarta.h"
#include "ui/pruvodce/PruvodceNadpis.h"
#include "ui/pruvodce/PruvodceOdkaz.h"
#include "ui/pruvodce/PruvodcePoznamka.h"
#include "ui/pruvodce/PruvodcePrikaz.h"
#include "ui/pruvodce/PruvodceStav.h"
#include "ui/pruvodce/PruvodceZaskrtavatko.h"

#include "KrokPruvodceTestu.h"
#include "TextyKroku.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace kvelo {
namespace {

using P = PruvodcePovoleni;
using S = PruvodceProhlizec::Stav;

class HotovoTest : public test::KrokPruvodceTestu {
protected:
    HotovoTest() {
        PruvodceFunkce::JazykPrepisu jazyk;
        jazyk.moznosti = {{"auto", "Automaticky"}, {"cs", "Čeština"},  {"en", "Angličtina"},
                          {"de", "Němčina"},       {"pl", "Polština"}, {"sk", "Slovenština"}};
        jazyk.cti = [this] { return ulozenyJazyk; };
        jazyk.zapis = [this](const QString& kod) {
            ulozenyJazyk = kod;
            zapisy.append(kod);
        };
        PruvodceFunkce::jazykPrepisu = jazyk;
    }
    ~HotovoTest() override {
        okno.reset();
        PruvodceFunkce::jazykPrepisu.reset();
    }

    PruvodceKrokHotovo& krok(P mikrofon, P zvuk) {
        n.opravneni->stavy[PruvodceOpravneni::mikrofon] = mikrofon;
        n.opravneni->stavy[PruvodceOpravneni::zvukSystemu] = zvuk;
        otevri(PruvodceKrok::hotovo);
        return ukaz(new PruvodceKrokHotovo(*model));
    }
    PruvodceOdkaz* odkaz(const QString& text) const {
        for (PruvodceOdkaz* o : okno->findChildren<PruvodceOdkaz*>()) {
            if (o->text() == text) {
                return o;
            }
        }
        return nullptr;
    }

    QString ulozenyJazyk = QStringLiteral("cs");
    QStringList zapisy;
};

// A refused microphone is named with a way back to its step; nothing is
// written by showing the step, and a picked language is written at once,
// once.
TEST_F(HotovoTest, AMissingMicrophoneLeadsBackAndTheLanguageIsWrittenOnlyWhenPicked) {
    krok(P::zamitnuto, P::povoleno);
    EXPECT_TRUE(test::texty(*okno).contains(
        QStringLiteral("Mikrofon není povolený, stopa Já bude prázdná.")));
    EXPECT_FALSE(test::texty(*okno).contains(PruvodceText::hotovoChybiZvuk()));
    PruvodceOdkaz* nastavit = odkaz(QStringLiteral("Nastavit"));
    ASSERT_NE(nastavit, nullptr);
    EXPECT_EQ(nastavit->accessibleName(), QStringLiteral("Nastavit: Mikrofon"));

    auto* jazyk = okno->findChild<PruvodceJazykPrepisu*>();
    ASSERT_NE(jazyk, nullptr);
    EXPECT_EQ(jazyk->currentText(), QStringLiteral("Čeština"));
    EXPECT_TRUE(zapisy.isEmpty()) << "showing the step writes nothing";
    const int cestina = jazyk->findText(QStringLiteral("Čeština"));
    jazyk->setCurrentIndex(cestina);
    emit jazyk->activated(cestina);
    EXPECT_TRUE(zapisy.isEmpty()) << "the language already chosen is not written again";
    const int anglictina = jazyk->findText(QStringLiteral("Angličtina"));
    jazyk->setCurrentIndex(anglictina);
    emit jazyk->activated(anglictina);
    EXPECT_EQ(zapisy, QStringList{QStringLiteral("en")});

    nastavit->click();
    EXPECT_EQ(model->krok(), PruvodceKrok::mikrofon);
}

// The notifications row by the permission, in roomy mode (nothing missing)
// and compact mode (the computer's sound unverified): only the refusal is
// explained in both.
TEST_F(HotovoTest, TheNotificationsRowFollowsThePermissionAndTheMode) {
    struct Pripad {
        std::optional<P> oznameni;
        bool kompaktni;
        QString ovladac;
        std::optional<QString> popis;
    };
    const Pripad pripady[] = {
        {P::povoleno, false, "Povoleno", PruvodceText::hotovoOznameniPopis()},
        {P::povoleno, true, "Povoleno", std::nullopt},
        {P::ceka, false, "Čeká na tvou odpověď", PruvodceText::hotovoOznameniPopis()},
        {P::nezjisteno, false, "Povolit", PruvodceText::hotovoOznameniPopis()},
        {P::zamitnuto, true, "Otevřít Nastavení", PruvodceText::hotovoOznameniZakazana()},
        {std::nullopt, false, {}, std::nullopt},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.ovladac.toStdString() + (p.kompaktni ? " compact" : " roomy"));
        n.nastaveni->oznameni = p.oznameni;
        krok(P::povoleno, p.kompaktni ? P::nezjisteno : P::povoleno);
        const QStringList t = test::texty(*okno);
        EXPECT_EQ(t.contains(PruvodceText::hotovoRadekOznameni()), p.oznameni.has_value());
        EXPECT_EQ(t.contains(PruvodceText::hotovoOznameniPopis()),
                  p.popis == PruvodceText::hotovoOznameniPopis());
        EXPECT_EQ(t.contains(PruvodceText::hotovoOznameniZakazana()),
                  p.popis == PruvodceText::hotovoOznameniZakazana());
        bool nalezeno = p.ovladac.isEmpty();
        for (const PruvodceStav* s : okno->findChildren<PruvodceStav*>()) {
            nalezeno = nalezeno || s->text() == p.ovladac;
        }
        nalezeno = nalezeno || odkaz(p.ovladac) != nullptr;
        EXPECT_TRUE(nalezeno);
    }
}

// The browser row's description names the refused browsers before those
// not running; compact mode drops the general explanation and the "allowed"
// that the badge says; the button opens the settings while one refused.
TEST_F(HotovoTest, TheBrowserRowExplainsWhatIsLeftToAllow) {
    struct Pripad {
        QList<S> stavy;
        bool kompaktni;
        std::optional<QString> popis;
        QString ovladac;
    };
    const Pripad pripady[] = {
        {{S::zamitnuto, S::nebezi},
         false,
         PruvodceText::hotovoKartyZamitnuto("Firefox"),
         "Otevřít Nastavení"},
        {{S::nebezi, S::nebezi},
         true,
         PruvodceText::hotovoKartyNebezi("Firefox, Chromium"),
         "Povolit"},
        {{S::povoleno, S::povoleno}, false, PruvodceText::hotovoKartyPovoleno(), "Povoleno"},
        {{S::povoleno, S::povoleno}, true, std::nullopt, "Povoleno"},
        {{S::nezjisteno, S::povoleno}, false, PruvodceText::hotovoKartyPopis(), "Povolit"},
        {{S::nezjisteno, S::povoleno}, true, std::nullopt, "Povolit"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.popis.value_or("(none)").toStdString() +
                     (p.kompaktni ? " compact" : " roomy"));
        for (int i = 0; i < p.stavy.size(); ++i) {
            n.nastaveni->seznamProhlizecu[i].stav = p.stavy[i];
        }
        krok(P::povoleno, p.kompaktni ? P::nezjisteno : P::povoleno);
        const QStringList t = test::texty(*okno);
        if (p.popis) {
            EXPECT_TRUE(t.contains(*p.popis));
        } else {
            EXPECT_FALSE(t.contains(PruvodceText::hotovoKartyPopis()));
            EXPECT_FALSE(t.contains(PruvodceText::hotovoKartyPovoleno()));
        }
        const QList<PruvodceStav*> stavy = okno->findChildren<PruvodceStav*>();
        const bool stav = std::any_of(stavy.begin(), stavy.end(), [&](const PruvodceStav* s) {
            return s->text() == p.ovladac;
        });
        EXPECT_TRUE(stav || odkaz(p.ovladac) != nullptr);
    }
}

// The launch-at-login box shows the choice and changes it, and finishing
// applies it; a
// download's progress does not rebuild the card (the language menu stays
// the same widget), its end switches the card to roomy.
TEST_F(HotovoTest, LaunchAtLoginIsStoredAndProgressLeavesTheCardAlone) {
    n.model->nastavStav(PruvodceStavModelu::stahuje(1, 100));
    PruvodceKrokHotovo& k = krok(P::povoleno, P::povoleno);
    EXPECT_TRUE(test::texty(*okno).contains(PruvodceText::hotovoModel()));
    EXPECT_FALSE(test::texty(*okno).contains(PruvodceText::hotovoOznameniPopis())) << "compact";
    const bool puvodne = model->volby().spoustetPoPrihlaseni;
    EXPECT_EQ(k.spousteni().isChecked(), puvodne);
    k.spousteni().click();
    EXPECT_EQ(model->volby().spoustetPoPrihlaseni, !puvodne);

    const auto* jazyk = okno->findChild<PruvodceJazykPrepisu*>();
    n.model->nastavStav(PruvodceStavModelu::stahuje(50, 100));
    EXPECT_EQ(okno->findChild<PruvodceJazykPrepisu*>(), jazyk);
    n.model->nastavStav(PruvodceStavModelu::hotov());
    EXPECT_FALSE(test::texty(*okno).contains(PruvodceText::hotovoModel()));
    EXPECT_TRUE(test::texty(*okno).contains(PruvodceText::hotovoOznameniPopis())) << "roomy";

    model->proved(PruvodceAkce::prosta(PruvodceAkce::Druh::dokoncit));
    EXPECT_EQ(n.spousteni->zap, !puvodne) << "applied when the guide finishes";
}

// The model note says what holds: downloading, or not downloaded while the
// computer is offline or the download failed. The icon note has no stray
// word and promises what a second start shows: the menu, not the library.
TEST_F(HotovoTest, TheNotesSayWhatTheModelAndASecondStartDo) {
    n.model->nastavStav(PruvodceStavModelu::selhal(QStringLiteral("Počítač není připojený.")));
    krok(P::povoleno, P::povoleno);
    EXPECT_FALSE(test::texty(*okno).contains(PruvodceText::hotovoModel()));
    EXPECT_TRUE(test::texty(*okno).contains(PruvodceText::hotovoModelCeka()));
    n.model->nastavStav(PruvodceStavModelu::stahuje(10, 100));
    EXPECT_TRUE(test::texty(*okno).contains(PruvodceText::hotovoModel()));

    const QString ikona = PruvodceText::hotovoIkona();
    EXPECT_FALSE(ikona.startsWith(QStringLiteral("Ikonu k "))) << ikona.toStdString();
    EXPECT_FALSE(ikona.contains(QStringLiteral("knihovna"))) << ikona.toStdString();
    EXPECT_TRUE(ikona.contains(QStringLiteral("nabídka"))) << ikona.toStdString();
}

// With no tray item on the desktop, nothing points at a panel: the step and
// the mascot say Kvelo waits in its menu's window, which the application
// menu opens again, and the rest of each description stays.
TEST_F(HotovoTest, WithoutATrayItemTheStepSaysWhereKveloWaits) {
    n.sluzby.bezListy = true;
    for (const PruvodceServerZvuku server :
         {PruvodceServerZvuku::pripraven, PruvodceServerZvuku::nebezi}) {
        n.opravneni->server = server;
        krok(P::povoleno, P::povoleno);
        const QStringList texty = test::texty(*okno);
        for (const QString& text : texty) {
            EXPECT_FALSE(text.contains(QStringLiteral("panelu"))) << text.toStdString();
        }
        EXPECT_TRUE(texty.contains(PruvodceText::hotovoIkonaBezListy()))
            << texty.join('|').toStdString();
        EXPECT_TRUE(model->popisHotovo().startsWith(PruvodceText::hotovoCekamBezListy()))
            << model->popisHotovo().toStdString();
        EXPECT_EQ(model->veta(), PruvodceText::vetaHotovoBezListy()) << "the mascot's line";
    }
}

// Allowing notifications from the row turns its button into the allowed
// state in place; the button that asked is gone with the old row.
TEST_F(HotovoTest, AnAnswerRebuildsTheRowWhoseButtonAsked) {
    n.nastaveni->oznameni = P::nezjisteno;
    krok(P::povoleno, P::povoleno);
    PruvodceOdkaz* povolit = odkaz(QStringLiteral("Povolit"));
    ASSERT_NE(povolit, nullptr);
    QTest::mouseClick(povolit, Qt::LeftButton);
    EXPECT_EQ(n.nastaveni->dotazuNaOznameni, 1);
    const QList<PruvodceStav*> stavy = okno->findChildren<PruvodceStav*>();
    EXPECT_EQ(std::count_if(stavy.begin(), stavy.end(),
                            [](const PruvodceStav* s) { return s->text() == "Povoleno"; }),
              1);
}

// In compact mode too, a row's content keeps clear of the card's dividers,
// a row of two lines and the language menu's row as much as the others.
TEST_F(HotovoTest, RowsKeepClearOfTheirDividers) {
    krok(P::zamitnuto, P::zamitnuto);
    ASSERT_TRUE(test::texty(*okno).contains(PruvodceText::hotovoRadekSlozka()));
    auto* karta = okno->findChild<PruvodceKarta*>();
    ASSERT_NE(karta, nullptr);
    int radku = 0;
    for (int i = 0; i < karta->obsah().count(); ++i) {
        QWidget* radek = karta->obsah().itemAt(i)->widget();
        if (radek == nullptr || radek->findChild<PruvodceCara*>() ||
            qobject_cast<PruvodceCara*>(radek)) {
            continue;
        }
        ++radku;
        for (const QWidget* obsah : radek->findChildren<QWidget*>()) {
            if (!obsah->isVisible() || obsah->parentWidget() != radek) {
                continue;
            }
            const QRect g(obsah->mapTo(radek, QPoint()), obsah->size());
            EXPECT_GE(g.top(), 3) << obsah->metaObject()->className();
            EXPECT_LE(g.bottom(), radek->height() - 4) << obsah->metaObject()->className();
        }
    }
    EXPECT_EQ(radku, 4);
}

// Whatever the rows end with (a link, the language menu, a badge), and the
// links of the missing steps above the card, what shows of it ends on one
// right edge, inside the card; the dividers end there too, clear of the
// card's border.
TEST_F(HotovoTest, TheControlsAndDividersEndOnOneEdge) {
    struct Pripad {
        const char* nazev;
        P mikrofon;
        P zvuk;
        P oznameni;
        S prohlizec;
        int ovladacu;
    };
    const Pripad pripady[] = {
        {"missing, to allow", P::zamitnuto, P::zamitnuto, P::nezjisteno, S::povoleno, 6},
        {"refused", P::povoleno, P::povoleno, P::zamitnuto, S::zamitnuto, 4},
        {"all allowed", P::povoleno, P::povoleno, P::povoleno, S::povoleno, 4},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        n.nastaveni->oznameni = p.oznameni;
        for (auto& prohlizec : n.nastaveni->seznamProhlizecu) {
            prohlizec.stav = p.prohlizec;
        }
        krok(p.mikrofon, p.zvuk);
        auto* karta = okno->findChild<PruvodceKarta*>();
        ASSERT_NE(karta, nullptr);
        const int hrana = karta->mapTo(okno.get(), QPoint(karta->width(), 0)).x() -
                          PruvodceMiry::Hotovo::okrajRadku;
        QList<const QWidget*> ovladace;
        for (const QWidget* w : okno->findChildren<QWidget*>()) {
            if (w->isVisible() &&
                (qobject_cast<const PruvodceOdkaz*>(w) ||
                 qobject_cast<const PruvodceJazykPrepisu*>(w) ||
                 qobject_cast<const PruvodceStav*>(w))) {
                ovladace.append(w);
            }
        }
        EXPECT_EQ(ovladace.size(), p.ovladacu);
        for (const QWidget* w : ovladace) {
            const QRect r = test::viditelne(*w, *okno);
            EXPECT_EQ(r.x() + r.width(), hrana) << w->accessibleName().toStdString();
        }
        const QList<PruvodceCara*> cary = karta->findChildren<PruvodceCara*>();
        EXPECT_FALSE(cary.isEmpty());
        for (const PruvodceCara* c : cary) {
            EXPECT_EQ(c->mapTo(okno.get(), QPoint(c->width(), 0)).x(), hrana);
        }
    }
}

// The missing steps' warnings stand as far below the step's description
// as the card does when nothing is missing.
TEST_F(HotovoTest, TheMissingStepsStandClearOfTheDescription) {
    const auto odstup = [this](const QWidget& pod) {
        const QWidget& popis = okno->findChild<PruvodceNadpis*>()->popis();
        return pod.mapTo(okno.get(), QPoint()).y() -
               popis.mapTo(okno.get(), QPoint(0, popis.height())).y();
    };
    krok(P::povoleno, P::povoleno);
    const int kKarte = odstup(*okno->findChild<PruvodceKarta*>());
    krok(P::zamitnuto, P::zamitnuto);
    const QList<PruvodcePoznamka*> poznamky = okno->findChildren<PruvodcePoznamka*>();
    ASSERT_FALSE(poznamky.isEmpty());
    ASSERT_TRUE(poznamky.first()->varovani());
    EXPECT_GE(odstup(*poznamky.first()), kKarte);
}

TEST_F(HotovoTest, WithoutTheLanguageHookThereIsNoLanguageRow) {
    PruvodceFunkce::jazykPrepisu.reset();
    krok(P::povoleno, P::povoleno);
    EXPECT_EQ(okno->findChild<PruvodceJazykPrepisu*>(), nullptr);
    EXPECT_FALSE(test::texty(*okno).contains(PruvodceText::hotovoJazyk()));
}

// Without a sound server the done step names the server and what to
// start, leads back to the microphone step, and its model note offers no
// recording meanwhile; nothing blames a permission.
TEST_F(HotovoTest, BezZvukovehoServeruRekneCoSpustitANenabiziNahravani) {
    n.opravneni->server = PruvodceServerZvuku::nebezi;
    for (const bool stahuje : {true, false}) {
        SCOPED_TRACE(stahuje);
        n.model->nastavStav(stahuje ? PruvodceStavModelu::stahuje(1, 100)
                                    : PruvodceStavModelu::ceka(0, 100));
        krok(P::nezjisteno, P::nezjisteno);
        const QStringList texty = test::texty(*okno);
        EXPECT_TRUE(texty.contains(PruvodceText::hotovoServerNebezi()))
            << texty.join('|').toStdString();
        EXPECT_FALSE(texty.contains(PruvodceText::hotovoChybiMikrofon()));
        EXPECT_FALSE(texty.contains(PruvodceText::hotovoChybiZvuk()));
        for (const QString& text : texty) {
            EXPECT_FALSE(text.contains(QStringLiteral("Nahrávat můžeš"))) << text.toStdString();
        }
        EXPECT_EQ(model->popisHotovo(), PruvodceText::hotovoPopisBezServeru())
            << "no offer is promised";
        PruvodceOdkaz* nastavit = odkaz(QStringLiteral("Nastavit"));
        ASSERT_NE(nastavit, nullptr);
        nastavit->click();
        EXPECT_EQ(model->krok(), PruvodceKrok::mikrofon);
    }
}

// The command that starts the stopped server stands on a line of its own
// under the note, whole and inside the step's column, as it is typed: plain
// spaces and hyphens, so that a copy runs.
TEST_F(HotovoTest, TheServerCommandStandsWholeOnItsOwnLine) {
    n.opravneni->server = PruvodceServerZvuku::nebezi;
    krok(P::nezjisteno, P::nezjisteno);
    const QList<PruvodcePrikaz*> prikazy = okno->findChildren<PruvodcePrikaz*>();
    ASSERT_EQ(prikazy.size(), 1);
    const PruvodcePrikaz& prikaz = *prikazy.first();
    EXPECT_EQ(prikaz.text(), QStringLiteral("systemctl --user start pipewire-pulse"));
    const QLabel* text = prikaz.findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_GE(text->width(), QFontMetrics(text->font()).horizontalAdvance(prikaz.text()));
    EXPECT_LT(text->height(), 2 * QFontMetrics(text->font()).lineSpacing());
    const QRect r(prikaz.mapTo(okno.get(), QPoint()), prikaz.size());
    EXPECT_LE(r.right(), okno->width()) << "inside the step's column";
    const PruvodcePoznamka* poznamka = nullptr;
    for (const PruvodcePoznamka* p : okno->findChildren<PruvodcePoznamka*>()) {
        if (p->text().text() == PruvodceText::hotovoServerNebezi()) {
            poznamka = p;
        }
    }
    ASSERT_NE(poznamka, nullptr);
    const QRect t(poznamka->text().mapTo(okno.get(), QPoint()), poznamka->text().size());
    EXPECT_EQ(r.left(), t.left()) << "where the note's text starts";
    EXPECT_GE(r.top(), t.bottom()) << "under the note";
}

}  // namespace
}  // namespace kvelo
