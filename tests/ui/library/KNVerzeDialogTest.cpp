#include "ui/library/KNVerzeDialog.h"

#include "library/KNVerze.h"

#include "KnihovnaNaDisku.h"
#include "PaletaNahledu.h"
#include "TestovaciSoubory.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QToolButton>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using KNVerzeDialogTest = test::KnihovnaNaDisku;

// The transcript after one edit of its body through the library: a
// paragraph added.
Prepis upraveny(const Prepis& p) {
    std::optional<Prepis> vysledek;
    Knihovna::shared().ulozTelo(p, p.telo + QStringLiteral("\n\n**[00:00:09] Já:** Nový text."), [&](const std::optional<Prepis>& u) { vysledek = u; });
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return vysledek.has_value(); }));
    return vysledek.value_or(p);
}

TEST_F(KNVerzeDialogTest, AfterAnEditTheOldTextCanBeRestoredAndIsItselfKept) {
    const Prepis p = ulozeny(novy(QStringLiteral("Porada")));
    const Prepis po = upraveny(p);
    auto v = okno();
    KNDetailPrepisu* d = otevri(*v, p.id);
    ASSERT_TRUE(d);
    KNNastrojeDetailu* n = nastroje(d);
    n->obnovMenu();
    n->polozka(QStringLiteral("Verze…"))->trigger();
    KNVerzeDialog* sheet = n->verze();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->width(), 700);

    const QStringList radky = sheet->textyRadku();
    ASSERT_EQ(radky.size(), 4);
    EXPECT_EQ(radky[0], QStringLiteral("Současná verze"));
    EXPECT_EQ(radky[1], QStringLiteral("takhle přepis vypadá teď"));
    EXPECT_EQ(radky[3], QStringLiteral("před úpravou textu"));
    // The newest version is selected and previewed at once.
    EXPECT_EQ(sheet->vybrana(), sheet->zaznamy().first().id());
    EXPECT_TRUE(sheet->textNahledu().contains(QStringLiteral("Dobrý den.")));
    EXPECT_TRUE(sheet->tlacitkoObnovit()->isEnabled());

    sheet->vyber(KNVerze::soucasna);
    EXPECT_TRUE(sheet->textNahledu().contains(QStringLiteral("Nový text.")));
    EXPECT_FALSE(sheet->tlacitkoObnovit()->isEnabled());

    sheet->vyber(sheet->zaznamy().first().id());
    sheet->tlacitkoObnovit()->click();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return n->verze() == nullptr; }));
    const auto obnoveny = Prepis::nacti(po.url);
    ASSERT_TRUE(obnoveny);
    EXPECT_EQ(obnoveny->telo, p.telo);
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return d->prepis().telo == p.telo; }));

    KNVerzeDialog znovu(d->prepis());
    const QStringList potom = znovu.textyRadku();
    ASSERT_EQ(potom.size(), 6);
    EXPECT_EQ(potom[3], QStringLiteral("před obnovením starší verze"));
    EXPECT_TRUE(znovu.textNahledu().contains(QStringLiteral("Nový text.")));
}

TEST_F(KNVerzeDialogTest, WithoutVersionsTheSheetSaysSoAndRestoresNothing) {
    const Prepis p = ulozeny(novy(QStringLiteral("Porada")));
    KNVerzeDialog sheet(p);
    EXPECT_TRUE(sheet.textyRadku().isEmpty());
    EXPECT_FALSE(sheet.tlacitkoObnovit()->isEnabled());
    EXPECT_TRUE(sheet.findChildren<QLabel*>().end() !=
                std::find_if(sheet.findChildren<QLabel*>().begin(),
                             sheet.findChildren<QLabel*>().end(), [](QLabel* l) {
                                 return l->text() == KNVerze::Texty::zadna;
                             }));
}

TEST_F(KNVerzeDialogTest, AnUnreadableVersionPreviewsNothingAndItsRestoreFailsInRed) {
    const Prepis p = ulozeny(novy(QStringLiteral("Porada")));
    const Prepis po = upraveny(p);
    const QByteArray soucasny = test::prectiSoubor(po.url);
    const auto verze = VerzePrepisu::seznam(p.id);
    ASSERT_EQ(verze.size(), 1);
    test::zapisSoubor(verze[0].url, "\xff\xfe");

    KNVerzeDialog sheet(po);
    sheet.show();
    EXPECT_EQ(sheet.textNahledu(), QStringLiteral("Vyber verzi vlevo."));
    sheet.obnov();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(sheet.chyba()->isVisible());
    EXPECT_EQ(sheet.chyba()->text(), QStringLiteral("Přepis nenalezen: verze přepisu ") + p.id +
                                          QStringLiteral(" nejde přečíst"));
    EXPECT_EQ(test::prectiSoubor(po.url), soucasny);
}

// Editing and the versions sheet in light and dark, as PNG files: into
// KVELO_NAHLEDY when it names a folder, else into a temporary one.
TEST_F(KNVerzeDialogTest, EditingAndTheSheetRenderInLightAndDark) {
    QTemporaryDir docasna;
    const QString slozka = qEnvironmentVariableIsEmpty("KVELO_NAHLEDY")
                               ? docasna.path()
                               : qEnvironmentVariable("KVELO_NAHLEDY");
    QDir().mkpath(slozka);
    Prepis novyPrepis = novy(QStringLiteral("Porada k rozpočtu webu"), QStringLiteral("Web"));
    novyPrepis.delka = 3725;
    novyPrepis.mluvci = {QStringLiteral("Já"), QStringLiteral("Petra")};
    novyPrepis.telo = QStringLiteral(
        "**[00:00:04] Já:** Dobrý den, projdeme rozpočet na nový web a termíny dodávek.\n\n"
        "**[00:00:19] Petra:** Grafika je hotová, vývoj začne v pondělí. Rozpočet zatím "
        "sedí, jen hosting bude o něco dražší, než jsme čekali.\n\n"
        "**[00:01:02] Já:** Dobře. Pošleš mi prosím nabídku hostingu do pátku?\n\n"
        "**[00:01:10] Petra:** Pošlu, a přidám i srovnání se současným řešením.");
    const Prepis p = ulozeny(novyPrepis);
    upraveny(p);
    QList<QImage> obrazky;
    const auto vyfot = [&](QWidget& w, const QString& nazev, bool tmava) {
        QApplication::processEvents();
        QImage obraz(w.size(), QImage::Format_ARGB32_Premultiplied);
        obraz.fill(w.palette().color(QPalette::Window));
        w.render(&obraz, {}, {}, QWidget::DrawChildren);
        ASSERT_TRUE(obraz.save(slozka + QLatin1Char('/') + nazev +
                               (tmava ? QStringLiteral("-tmava.png") : QStringLiteral("-svetla.png"))));
        obrazky.append(obraz);
    };
    for (const bool tmava : {false, true}) {
        auto v = okno();
        v->setPalette(test::paleta(tmava));
        KNDetailPrepisu* d = otevri(*v, p.id);
        ASSERT_TRUE(d);
        nastroje(d)->tlacitkoUpravit()->click();
        vyfot(*v, QStringLiteral("detail-upravy"), tmava);

        KNVerzeDialog sheet(d->prepis());
        sheet.setPalette(test::paleta(tmava));
        sheet.adjustSize();
        sheet.show();
        vyfot(sheet, QStringLiteral("verze"), tmava);
    }
    ASSERT_EQ(obrazky.size(), 4);
    // Light and dark differ inside the sheet's preview.
    const QPoint bod(obrazky[1].width() - 60, obrazky[1].height() / 2);
    EXPECT_NE(obrazky[1].pixel(bod), obrazky[3].pixel(bod));
}

}  // namespace
}  // namespace kvelo
