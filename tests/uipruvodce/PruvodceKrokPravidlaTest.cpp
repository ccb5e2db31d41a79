#include "ui/pruvodce/PruvodceKrokPravidla.h"

#include "ui/pruvodce/PruvodceOdkaz.h"
#include "ui/pruvodce/PruvodcePatickaView.h"
#include "ui/pruvodce/PruvodcePrepinac.h"
#include "ui/pruvodce/PruvodceRadioVolba.h"
#include "ui/pruvodce/PruvodceZaskrtavatko.h"

#include "Cekani.h"
#include "KrokPruvodceTestu.h"
#include "TestovaciHodiny.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>

namespace kvelo {
namespace {

using R = RezimDetekce;
using Jazyk = PruvodceVeta::Jazyk;
using PravidlaTest = test::KrokPruvodceTestu;

QStringList textyRezimu(const PruvodceKrokPravidla& krok) {
    QStringList texty;
    for (const PruvodceRadioVolba* v : krok.rezim().volby()) {
        texty.append(v->popisek().text());
    }
    return texty;
}

// The copy link's text starts where the quoted sentence does, above it.
TEST_F(PravidlaTest, TheCopyLinkStartsOnTheSentencesEdge) {
    auto& krok = ukaz(new PruvodceKrokPravidla(otevri(PruvodceKrok::pravidla), Jazyk::cs));
    EXPECT_EQ(test::viditelne(krok.kopirovat(), *okno).x(),
              krok.veta().mapTo(okno.get(), QPoint()).x() + krok.veta().contentsRect().x());
}

// "Kopírovat větu" puts the shown sentence on the clipboard and reads
// "Zkopírováno" for 1.6 s of the clock; "English" switches the sentence, and
// the title falls back while the copied text is the other language's.
TEST_F(PravidlaTest, CopiesTheShownSentenceAndSaysSoForAWhile) {
    test::TestovaciHodiny hodiny;
    n.sluzby.schranka = [](const QString& t) { QGuiApplication::clipboard()->setText(t); };
    auto& krok = ukaz(new PruvodceKrokPravidla(otevri(PruvodceKrok::pravidla), Jazyk::cs));
    const QString cesky = PruvodceVeta::text(Jazyk::cs);
    EXPECT_EQ(krok.veta().text(), cesky);
    EXPECT_EQ(krok.veta().locale().language(), QLocale::Czech);
    EXPECT_TRUE(krok.jazykVety(Jazyk::cs).akcent());
    EXPECT_FALSE(krok.jazykVety(Jazyk::en).akcent());

    QTest::mouseClick(&krok.kopirovat(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), cesky);
    EXPECT_EQ(krok.kopirovat().text(), QStringLiteral("Zkopírováno"));

    QTest::mouseClick(&krok.jazykVety(Jazyk::en), Qt::LeftButton);
    EXPECT_EQ(krok.veta().text(), PruvodceVeta::text(Jazyk::en));
    EXPECT_EQ(krok.veta().locale().language(), QLocale::English);
    EXPECT_TRUE(krok.jazykVety(Jazyk::en).akcent());
    EXPECT_TRUE(krok.jazykVety(Jazyk::en).isChecked());
    EXPECT_FALSE(krok.jazykVety(Jazyk::cs).isChecked());
    EXPECT_EQ(krok.kopirovat().text(), QStringLiteral("Kopírovat větu"));
    QTest::mouseClick(&krok.jazykVety(Jazyk::cs), Qt::LeftButton);
    EXPECT_EQ(krok.kopirovat().text(), QStringLiteral("Zkopírováno"));

    hodiny.posun(1.5);
    QCoreApplication::processEvents();
    EXPECT_EQ(krok.kopirovat().text(), QStringLiteral("Zkopírováno"));
    hodiny.posun(0.2);
    EXPECT_TRUE(test::dockejSUdalostmi(
        [&] { return krok.kopirovat().text() == QStringLiteral("Kopírovat větu"); }));
}

// The footer continues only once the responsibility is confirmed: Return
// does nothing before the box is ticked and moves to naming after.
TEST_F(PravidlaTest, ReturnContinuesOnlyAfterTheResponsibilityIsTicked) {
    PruvodceModel& m = otevri(PruvodceKrok::pravidla);
    okno = std::make_unique<QWidget>();
    auto* sloupec = new QVBoxLayout(okno.get());
    auto* krok = new PruvodceKrokPravidla(m);
    sloupec->addWidget(krok);
    sloupec->addWidget(new PruvodcePatickaView(m, PruvodceKrok::pravidla));
    okno->resize(PruvodceMiry::sirkaKroku, 480);
    okno->show();
    QApplication::setActiveWindow(okno.get());

    QTest::keyClick(okno.get(), Qt::Key_Return);
    EXPECT_EQ(m.krok(), PruvodceKrok::pravidla);
    PruvodceZaskrtavatko& box = krok->odpovednost();
    EXPECT_EQ(box.text(), QStringLiteral("Za informování ostatních účastníků odpovídám já."));
    EXPECT_EQ(box.accessibleDescription(), QStringLiteral("Bez potvrzení nejde pokračovat."));
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, box.height() / 2));
    EXPECT_TRUE(m.volby().odpovednostPotvrzena);
    EXPECT_TRUE(n.uloziste->nactiVolby().odpovednostPotvrzena);
    QTest::keyClick(okno.get(), Qt::Key_Return);
    EXPECT_EQ(m.krok(), PruvodceKrok::pojmenovani);
}

// Only the modes the model offers are shown, in its order, with the stored
// mode chosen: a mode from elsewhere comes first. The countdown's remark
// reads the stored seconds, and a click stores the mode.
TEST_F(PravidlaTest, OffersTheModelsModesWithTheStoredOneChosen) {
    struct Pripad {
        R ulozeny;
        QList<R> nabidka;
    };
    const Pripad pripady[] = {
        {R::zeptat, {R::zeptat, R::odpocet}},
        {R::odpocet, {R::zeptat, R::odpocet}},
        {R::automaticky, {R::automaticky, R::zeptat, R::odpocet}},
        {R::vypnuto, {R::vypnuto, R::zeptat, R::odpocet}},
    };
    PruvodceKrokPravidla* posledni = nullptr;
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(int(p.ulozeny));
        VolbyPruvodce volby = n.uloziste->nactiVolby();
        volby.rezim = p.ulozeny;
        n.uloziste->uloz(volby);
        auto& krok = ukaz(new PruvodceKrokPravidla(otevri(PruvodceKrok::pravidla)));
        EXPECT_EQ(krok.rezimy(), p.nabidka);
        EXPECT_EQ(krok.rezim().vyber(), p.nabidka.indexOf(p.ulozeny));
        EXPECT_EQ(krok.rezim().accessibleName(), QStringLiteral("Když poznám online schůzku"));
        posledni = &krok;
    }
    PruvodceKrokPravidla& krok = *posledni;
    EXPECT_EQ(
        textyRezimu(krok),
        (QStringList{QStringLiteral("Vypnuto  schůzky nehledám"),
                     QStringLiteral("Jen nabídnout  doporučeno"),
                     QStringLiteral("Nabídnout a\u00A0po odpočtu nahrát  odpočet 15\u00A0s")}));

    QTest::mouseClick(krok.rezim().volby()[2], Qt::LeftButton);
    EXPECT_EQ(model->volby().rezim, R::odpocet);
    EXPECT_EQ(n.uloziste->nactiVolby().rezim, R::odpocet);
    // The mode from elsewhere is no longer offered once another is chosen.
    EXPECT_EQ(krok.rezimy(), (QList<R>{R::zeptat, R::odpocet}));
    EXPECT_EQ(krok.rezim().vyber(), 1);
}

// Every mode's name and remark is a text of the guide: a translation of the
// guide's words reaches each of them.
TEST_F(PravidlaTest, EveryModesLabelIsTheGuidesTranslatableText) {
    // Answers each key of the modes with the key in brackets, but for the
    // countdown's length, which takes a number.
    struct Klice final : QTranslator {
        QString translate(const char* kontext, const char* text, const char*, int) const override {
            const QString klic = QString::fromUtf8(text);
            return QByteArrayView(kontext) == "Pruvodce" &&
                           klic.startsWith(QStringLiteral("pruvodce.pravidla.rezim.")) &&
                           !klic.endsWith(QStringLiteral(".delka"))
                       ? u'[' + klic + u']'
                       : QString();
        }
        bool isEmpty() const override { return false; }
    } preklad;
    QCoreApplication::installTranslator(&preklad);
    const auto odeber = qScopeGuard([&] { QCoreApplication::removeTranslator(&preklad); });
    const struct {
        R rezim;
        QString popisek;
    } pripady[] = {
        {R::zeptat, QStringLiteral("[pruvodce.pravidla.rezim.zeptat]  "
                                   "[pruvodce.pravidla.rezim.doporuceno]")},
        {R::automaticky, QStringLiteral("[pruvodce.pravidla.rezim.automaticky]")},
        {R::vypnuto, QStringLiteral("[pruvodce.pravidla.rezim.vypnuto]  "
                                    "[pruvodce.pravidla.rezim.vypnuto.popis]")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(int(p.rezim));
        VolbyPruvodce volby = n.uloziste->nactiVolby();
        volby.rezim = p.rezim;
        n.uloziste->uloz(volby);
        auto& krok = ukaz(new PruvodceKrokPravidla(otevri(PruvodceKrok::pravidla)));
        const QStringList texty = textyRezimu(krok);
        EXPECT_TRUE(texty.contains(p.popisek)) << texty.join(u'|').toStdString();
    }
}

}  // namespace
}  // namespace kvelo
