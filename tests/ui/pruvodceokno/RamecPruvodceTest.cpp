#include "app/pruvodce/PruvodceModel.h"
#include "nahrady/PruvodceNahradniSluzby.h"
#include "platform/plocha/OmezenyPohyb.h"
#include "snimky/Snimky.h"
#include "ui/maskot/KveloMaskot.h"
#include "ui/pruvodce/PruvodceKrokPojmenovani.h"
#include "ui/pruvodce/PruvodceNadpis.h"
#include "ui/pruvodce/PruvodceOdkaz.h"
#include "ui/pruvodce/PruvodcePatickaView.h"
#include "ui/pruvodce/PruvodceVolba.h"
#include "ui/pruvodce/PruvodceVzhled.h"
#include "ui/pruvodce/PruvodceZaskrtavatko.h"
#include "ui/pruvodceokno/PruvodceKrokView.h"
#include "ui/pruvodceokno/PruvodceObsah.h"
#include "ui/pruvodceokno/PruvodcePanel.h"
#include "ui/pruvodceokno/PruvodceView.h"
#include "ui/pruvodceokno/SeznamKrokuPruvodce.h"

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kvelo {
namespace {

// The frame over a model of substitute services, on screen (offscreen).
class RamecPruvodce : public ::testing::Test {
protected:
    PruvodceView& otevri(std::optional<PruvodceKrok> zacatek = {}, bool omezitPohyb = false) {
        model = std::make_unique<PruvodceModel>(n.sluzby, zacatek);
        model->nastavOmezitPohyb(omezitPohyb);
        view = std::make_unique<PruvodceView>(*model);
        model->zacni();
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return *view;
    }

    // The step containers that can still be seen or clicked.
    QList<PruvodceKrokView*> viditelneKroky() const {
        QList<PruvodceKrokView*> vysledek;
        for (PruvodceKrokView* k : view->findChildren<PruvodceKrokView*>()) {
            if (k->isVisible()) {
                vysledek.append(k);
            }
        }
        return vysledek;
    }

    NahradniPruvodce n = nahradniSluzby();
    std::unique_ptr<PruvodceModel> model;
    std::unique_ptr<PruvodceView> view;
};

// The visible controls of a step (its footer included) where Tab stops, in
// the order Tab reaches them.
QList<QWidget*> zastavkyTabulatoru(QWidget* krok) {
    QList<QWidget*> zastavky;
    QWidget* w = krok;
    for (int i = 0; i < 300; ++i) {
        w = w->nextInFocusChain();
        if (w == krok) {
            break;
        }
        if (krok->isAncestorOf(w) && w->isVisible() && (w->focusPolicy() & Qt::TabFocus)) {
            zastavky.append(w);
        }
    }
    return zastavky;
}

TEST_F(RamecPruvodce, RozmeryOknaPaneluAObsahu) {
    PruvodceView& v = otevri();
    EXPECT_EQ(v.size(), QSize(640, 480));
    EXPECT_EQ(v.panel().geometry(), QRect(8, 8, 192, 464));
    EXPECT_EQ(v.obsah().geometry(), QRect(208, 0, 432, 480));
    auto* nadpis = v.findChild<PruvodceNadpis*>();
    ASSERT_NE(nadpis, nullptr);
    EXPECT_EQ(nadpis->mapTo(&v, QPoint(0, 0)), QPoint(236, 34));
    // The step list's rows, 21 high and 2 apart, from 232 in the panel.
    QWidget* pojmenovani = v.panel().seznam().radek(PruvodceKrok::pojmenovani);
    EXPECT_EQ(QRect(pojmenovani->mapTo(&v.panel(), QPoint(0, 0)), pojmenovani->size()),
              QRect(8, 232 + 4 * 23, 176, 21));
}

// Each row reads its name, its state and its place to a screen reader; only
// the current one is selected.
TEST_F(RamecPruvodce, RadkyKrokuCtouStavAPoradi) {
    otevri();
    model->nastavNahled(PruvodceKrok::pojmenovani, PruvodceKrok::projekty,
                        {PruvodceKrok::zvukOstatnich});
    const struct {
        PruvodceKrok krok;
        const char* stav;
    } pripady[] = {
        {PruvodceKrok::vitej, "hotovo"},
        {PruvodceKrok::zvukOstatnich, "přeskočeno, není hotové"},
        {PruvodceKrok::pojmenovani, "aktuální krok"},
        // The farthest step reached counts as waiting once the user went back.
        {PruvodceKrok::projekty, "čeká"},
        {PruvodceKrok::hotovo, "čeká"},
    };
    for (const auto& p : pripady) {
        QAccessibleInterface* radek =
            QAccessible::queryAccessibleInterface(view->panel().seznam().radek(p.krok));
        ASSERT_NE(radek, nullptr);
        EXPECT_EQ(radek->text(QAccessible::Name), nazev(p.krok));
        EXPECT_EQ(radek->text(QAccessible::Value), QString::fromUtf8(p.stav))
            << nazev(p.krok).toStdString();
        EXPECT_EQ(radek->state().selected, p.krok == PruvodceKrok::pojmenovani);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(
                  view->panel().seznam().radek(PruvodceKrok::pojmenovani))
                  ->text(QAccessible::Description),
              QStringLiteral("Krok 5 z\u00A08"));
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(&view->panel().seznam())->text(QAccessible::Name),
        QStringLiteral("Kroky průvodce"));
}

// Forward the new step rises from 8 below, back it sinks from 8 above; the
// step left is at once out of reach (no container of it can be seen or
// clicked) and only a fading picture of it remains.
TEST_F(RamecPruvodce, ZmenaKrokuPrichaziZeSpravneStranyAOdchoziJeNecinny) {
    otevri();
    model->pokracovat();
    ASSERT_EQ(model->krok(), PruvodceKrok::mikrofon);
    ASSERT_EQ(viditelneKroky().size(), 1);
    EXPECT_EQ(viditelneKroky().constFirst()->krok(), PruvodceKrok::mikrofon);
    EXPECT_EQ(view->obsah().aktualni()->pos(), QPoint(0, 8));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->obsah().aktualni()->pos() == QPoint(0, 0); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->obsah().children().size() == qsizetype(1); }));

    model->zpet();
    ASSERT_EQ(model->krok(), PruvodceKrok::vitej);
    EXPECT_EQ(view->obsah().aktualni()->pos(), QPoint(0, -8));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->obsah().aktualni()->pos() == QPoint(0, 0); }));
}

// With less motion the step only fades in place and the highlight jumps to
// its row at once.
TEST_F(RamecPruvodce, SOmezenymPohybemKrokJenProlnaAPilulkaSkoci) {
    otevri(std::nullopt, true);
    const double predtim = view->panel().seznam().polohaPilulky();
    model->pokracovat();
    EXPECT_EQ(view->obsah().aktualni()->pos(), QPoint(0, 0));
    EXPECT_EQ(view->panel().seznam().polohaPilulky(), predtim + 23);
}

// The highlight slides to the new current row.
TEST_F(RamecPruvodce, PilulkaDojedeNaAktualniRadek) {
    otevri();
    model->pokracovat();
    model->pokracovat();
    ASSERT_EQ(model->krok(), PruvodceKrok::zvukOstatnich);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return view->panel().seznam().polohaPilulky() == 2.0 * 23; }));
}

// A sentence of more lines than its box grows equally above and below it and
// is never cut.
TEST_F(RamecPruvodce, DlouhaVetaPresahujeBoxNaObeStrany) {
    otevri();
    const QLabel& veta = view->panel().veta();
    EXPECT_GE(veta.height(), veta.heightForWidth(172));
    EXPECT_NEAR(veta.geometry().center().y(), 183 + 18, 1);
}

// The frame's colours follow the palette: the window's own colour at its
// corner and the mascot's sentence in the second text colour, in light and in
// dark, from the start and after a change. With KVELO_NAHLEDY_PRUVODCE naming a folder,
// the renders of the frame at every step are written there to look at.
TEST_F(RamecPruvodce, SvetlyATmavyVzhled) {
    otevri();
    const auto vetaVT2 = [this] {
        return view->panel().veta().palette().color(QPalette::WindowText) ==
               PruvodceBarvy::pro(*view).t2;
    };
    EXPECT_TRUE(vetaVT2());
    const QString slozka = qEnvironmentVariable("KVELO_NAHLEDY_PRUVODCE");
    QList<PruvodceKrok> kroky{PruvodceKrok::pojmenovani};
    if (!slozka.isEmpty()) {
        QDir().mkpath(slozka);
        kroky = {vsechnyKroky.begin(), vsechnyKroky.end()};
    }
    for (Schema schema : schemata) {
        view->setPalette(paletaNahledu(schema));
        for (PruvodceKrok krok : kroky) {
            model->nastavNahled(krok, PruvodceKrok::projekty, {PruvodceKrok::zvukOstatnich});
            QTest::qWait(600);
            const QImage obraz = view->grab().toImage();
            EXPECT_EQ(obraz.pixelColor(1, 1),
                      QColor(schema == Schema::tmave ? 0x1B1C20 : 0xFCFCFD));
            EXPECT_TRUE(vetaVT2());
            if (!slozka.isEmpty()) {
                obraz.save(slozka + QStringLiteral("/pruvodce-%1-").arg(cislo(krok)) +
                           nazevSchematu(schema) + QStringLiteral(".png"));
            }
        }
    }
}

// The mascot's widget is as large as its figure with the margin its raised
// ears and swinging tail need, and lies wholly inside the panel: nothing of
// it is cut with a flat edge.
TEST_F(RamecPruvodce, MaskotMaSvujOkrajANeniUriznuty) {
    PruvodceView& v = otevri();
    const auto* maskot = v.panel().findChild<KveloMaskot*>();
    ASSERT_NE(maskot, nullptr);
    EXPECT_EQ(maskot->size(), maskot->sizeHint());
    EXPECT_TRUE(v.panel().rect().contains(maskot->geometry())) << maskot->geometry().y();
    const QRectF ramec = maskot->ramec();
    EXPECT_GE(ramec.top(), KveloMaskot::okrajKVelikosti * ramec.height() - 1);
    EXPECT_LE(ramec.bottom(), maskot->height() - KveloMaskot::okrajKVelikosti * ramec.height() + 1);
}

// Tab stops only where something can be seen to take the focus: never a
// step's scroll area.
TEST_F(RamecPruvodce, PosuvKrokuNeniZastavkouTabulatoru) {
    otevri();
    for (PruvodceKrok krok : vsechnyKroky) {
        SCOPED_TRACE(cislo(krok));
        model->nastavNahled(krok);
        QApplication::processEvents();
        const QList<QScrollArea*> posuvy = view->findChildren<QScrollArea*>();
        ASSERT_FALSE(posuvy.isEmpty());
        for (const QScrollArea* posuv : posuvy) {
            EXPECT_FALSE(posuv->focusPolicy() & Qt::TabFocus);
        }
    }
}

// Every step in every state the renders show fits the 640 × 480 window at
// the fonts the setup installs: nothing to scroll, so no line is cut in half
// above the footer.
TEST_F(RamecPruvodce, KazdyKrokSeVejdeBezPosouvani) {
    QList<Nahled> vse = nahledyOknaPruvodce();
    vse += nahledyVariantPruvodce();
    ASSERT_GE(vse.size(), 8);
    for (const Nahled& n : std::as_const(vse)) {
        SCOPED_TRACE(n.stav.toStdString());
        const std::unique_ptr<Scena> scena = n.vyrob();
        scena->pohled->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(scena->pohled.get()));
        QApplication::processEvents();
        QApplication::processEvents();
        const QList<QScrollArea*> posuvy = scena->pohled->findChildren<QScrollArea*>();
        ASSERT_FALSE(posuvy.isEmpty());
        for (const QScrollArea* posuv : posuvy) {
            if (posuv->isVisible()) {
                EXPECT_EQ(posuv->verticalScrollBar()->maximum(), 0)
                    << "obsah " << posuv->widget()->sizeHint().height() << " > "
                    << posuv->viewport()->height();
            }
        }
    }
}

// On the rules step Tab goes down the page: the mode switch, the sentence's
// language and copy links, then the responsibility box.
TEST_F(RamecPruvodce, TabulatorNaPravidlechJdeShoraDolu) {
    PruvodceView& v = otevri(PruvodceKrok::pravidla);
    PruvodceKrokView* krok = viditelneKroky().value(0);
    ASSERT_NE(krok, nullptr);
    const auto vPaticce = [](const QWidget* w) {
        for (; w; w = w->parentWidget()) {
            if (qobject_cast<const PruvodcePatickaView*>(w)) {
                return true;
            }
        }
        return false;
    };
    QList<QWidget*> zastavky = zastavkyTabulatoru(krok);
    zastavky.removeIf(vPaticce);
    ASSERT_GE(zastavky.size(), 4);
    int predchoziY = -1;
    for (QWidget* z : std::as_const(zastavky)) {
        const int y = z->mapTo(&v, QPoint(0, 0)).y();
        EXPECT_GE(y, predchoziY - 4)
            << z->metaObject()->className() << " " << z->accessibleName().toStdString();
        predchoziY = y;
    }
    EXPECT_TRUE(qobject_cast<PruvodceZaskrtavatko*>(zastavky.last()))
        << zastavky.last()->metaObject()->className();
}

// The shown step's footer.
PruvodcePatickaView& paticka(const QList<PruvodceKrokView*>& kroky) {
    return *kroky.value(0)->findChild<PruvodcePatickaView*>();
}

// Return presses the button that has the focus: the skip link on the
// computer-sound step skips instead of starting the check, and a naming
// card is chosen as a click chooses it (and goes on).
TEST_F(RamecPruvodce, ReturnStiskneTlacitkoSFokusem) {
    n.opravneni->stavy = {{PruvodceOpravneni::mikrofon, PruvodcePovoleni::povoleno},
                          {PruvodceOpravneni::zvukSystemu, PruvodcePovoleni::povoleno}};
    PruvodceView& v = otevri(PruvodceKrok::zvukOstatnich);
    QApplication::setActiveWindow(&v);
    PruvodceOdkaz& preskocit = paticka(viditelneKroky()).preskocit();
    ASSERT_TRUE(preskocit.isVisible());
    preskocit.setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(model->krok(), PruvodceKrok::pravidla);
    EXPECT_EQ(model->kontrola(), PruvodceKontrolaTicha::neprobehla);

    otevri(PruvodceKrok::pojmenovani);
    QApplication::setActiveWindow(view.get());
    auto* krok = view->findChild<PruvodceKrokPojmenovani*>();
    ASSERT_NE(krok, nullptr);
    krok->ne().setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(model->volby().pojmenovaniVCloudu, false);
    EXPECT_EQ(model->krok(), PruvodceKrok::projekty);
}

// On every step Tab goes as the step reads, down its content and along the
// footer: a row built after the window opened (the done step's language
// and launch-at-login rows) is not left behind the footer.
TEST_F(RamecPruvodce, TabulatorJdeKazdymKrokemJakNaObrazovce) {
    PruvodceView& v = otevri();
    for (PruvodceKrok krok : vsechnyKroky) {
        SCOPED_TRACE(cislo(krok));
        model->nastavNahled(krok);
        QApplication::processEvents();
        PruvodceKrokView* k = viditelneKroky().value(0);
        ASSERT_NE(k, nullptr);
        const QList<QWidget*> zastavky = zastavkyTabulatoru(k);
        ASSERT_FALSE(zastavky.isEmpty());
        QPoint predchozi(-1, -1000);
        for (QWidget* z : std::as_const(zastavky)) {
            const QPoint bod = z->mapTo(&v, QPoint(0, 0));
            const bool radekDal = bod.y() > predchozi.y() + 8;
            const bool vpravo = std::abs(bod.y() - predchozi.y()) <= 8 && bod.x() > predchozi.x();
            EXPECT_TRUE(radekDal || vpravo)
                << z->metaObject()->className() << " " << z->accessibleName().toStdString()
                << " at " << bod.x() << "," << bod.y() << " after " << predchozi.x() << ","
                << predchozi.y();
            predchozi = bod;
        }
    }
}

// The projects step takes the keys in its first field at once, so that
// nothing the user types first is lost; a step without a field keeps the
// focus for its heading.
TEST_F(RamecPruvodce, ProjektyMajiFokusVPrvnimPoli) {
    PruvodceView& v = otevri(PruvodceKrok::projekty);
    // A step without a field gives its heading the focus 0.35 s after it
    // shows; the field keeps it. (Only the failure can show within the
    // time; a slow machine cannot make the check fail wrongly.)
    const QDeadlineTimer konec(2000);
    while (!konec.hasExpired() && qobject_cast<QLineEdit*>(v.focusWidget())) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    auto* pole = qobject_cast<QLineEdit*>(v.focusWidget());
    ASSERT_NE(pole, nullptr) << (v.focusWidget() ? v.focusWidget()->metaObject()->className()
                                                 : "nothing");
    for (QLineEdit* jine : viditelneKroky().value(0)->findChildren<QLineEdit*>()) {
        EXPECT_GE(jine->mapTo(&v, QPoint(0, 0)).y(), pole->mapTo(&v, QPoint(0, 0)).y());
    }
}

// The desktop asks for less motion through the portal's appearance setting,
// or, where the portal lacks it, by GNOME's animations switched off.
TEST(OmezenyPohyb, PravidloNadOdpovedmiPortalu) {
    const struct {
        std::optional<quint32> omezenyPohyb;
        std::optional<bool> animace;
        bool omezit;
    } pripady[] = {
        {std::nullopt, std::nullopt, false},
        {1U, std::nullopt, true},
        {0U, false, false},
        {1U, true, true},
        {std::nullopt, false, true},
        {std::nullopt, true, false},
    };
    for (const auto& p : pripady) {
        EXPECT_EQ(OmezenyPohyb::zHodnot(p.omezenyPohyb, p.animace), p.omezit)
            << p.omezenyPohyb.value_or(9) << " " << p.animace.value_or(false);
    }
}

}  // namespace
}  // namespace kvelo
