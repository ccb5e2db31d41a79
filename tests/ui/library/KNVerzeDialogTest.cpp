/*
 * Exercises the sheet that lists the older versions of a transcript, previews the selected one and
 * restores it. Versions come about as they do in use: a transcript is saved and then edited
 * through the library, which keeps the previous text. The tests then read the sheet's rows,
 * preview, restore button and error, and compare the files on disk. One test opens the sheet from
 * the detail's menu to follow a restore back into the open detail; the others construct it
 * directly.
 */
#include "ui/library/KNVerzeDialog.h"

#include "app/knihovna/KNVerze.h"
#include "ui/spolecne/LiTlacitko.h"

#include "KnihovnaNaDisku.h"
#include "TestovaciSoubory.h"
#include "VzhledOvladacu.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using KNVerzeDialogTest = test::KnihovnaNaDisku;

// The transcript after one edit of its body through the library: a
// paragraph added.
Prepis upraveny(const Prepis& p) {
    // The callback writes into this local by reference, so the function waits for the answer
    // before it returns.
    std::optional<Prepis> vysledek;
    Knihovna::shared().ulozTelo(p, p.telo + QStringLiteral("\n\n**[00:00:09] Já:** Nový text."),
                                [&](const std::optional<Prepis>& u) { vysledek = u; });
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return vysledek.has_value(); }));
    // Should no result come, the expectation above has already failed and the test goes on with
    // the unedited transcript.
    return vysledek.value_or(p);
}

// Follows one text through the full circle: edit, preview, restore, and a second look at the list,
// where the text replaced by the restore has become a version itself.
TEST_F(KNVerzeDialogTest, AfterAnEditTheOldTextCanBeRestoredAndIsItselfKept) {
    const Prepis p = ulozeny(novy(QStringLiteral("Porada")));
    const Prepis po = upraveny(p);
    auto v = okno();
    KNDetailPrepisu* d = otevri(*v, p.id);
    ASSERT_TRUE(d);
    KNNastrojeDetailu* n = nastroje(d);
    n->obnovMenu();
    n->polozka(QStringLiteral("Verze…"))->trigger();
    // The trigger returns while the sheet is still open, which lets the test go on working with
    // it.
    KNVerzeDialog* sheet = n->verze();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->width(), 700);

    const QStringList radky = sheet->textyRadku();
    // Each row gives two texts, a title and a line below it. One edit makes two rows, the current
    // version and the one before it, hence 4; radky[3] is the second line of the older row.
    ASSERT_EQ(radky.size(), 4);
    EXPECT_EQ(radky[0], QStringLiteral("Současná verze"));
    EXPECT_EQ(radky[1], QStringLiteral("takhle přepis vypadá teď"));
    EXPECT_EQ(radky[3], QStringLiteral("před úpravou textu"));
    // The newest version is selected and previewed at once.
    EXPECT_EQ(sheet->vybrana(), sheet->zaznamy().first().id());
    EXPECT_TRUE(sheet->textNahledu().contains(QStringLiteral("Dobrý den.")));
    EXPECT_TRUE(sheet->tlacitkoObnovit()->isEnabled());

    // The current version can be previewed like the others, but there is nothing to restore from
    // it, so the button goes off.
    sheet->vyber(KNVerze::soucasna);
    EXPECT_TRUE(sheet->textNahledu().contains(QStringLiteral("Nový text.")));
    EXPECT_FALSE(sheet->tlacitkoObnovit()->isEnabled());

    sheet->vyber(sheet->zaznamy().first().id());
    sheet->tlacitkoObnovit()->click();
    // A finished restore closes the sheet and the commands let go of it, so the old pointer is not
    // used after this.
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return n->verze() == nullptr; }));
    const auto obnoveny = Prepis::nacti(po.url);
    ASSERT_TRUE(obnoveny);
    EXPECT_EQ(obnoveny->telo, p.telo);
    // The open detail takes over the restored text a little later than the file does. The second
    // sheet is built from the detail's transcript and so has to wait for it.
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return d->prepis().telo == p.telo; }));

    KNVerzeDialog znovu(d->knihovna(), d->prepis());
    const QStringList potom = znovu.textyRadku();
    // Three rows of two texts now. The newest older version comes right after the current one, so
    // index 3 tells why it was kept.
    ASSERT_EQ(potom.size(), 6);
    EXPECT_EQ(potom[3], QStringLiteral("před obnovením starší verze"));
    EXPECT_TRUE(znovu.textNahledu().contains(QStringLiteral("Nový text.")));
}

// The sheet draws with the shared look: the restore is the filled accent
// button with the label clear of its edges, the preview names the project
// after the folder symbol (an image, no stand-in character), and the title
// bar names the transcript rather than repeating the heading.
TEST_F(KNVerzeDialogTest, TheSheetRestoresWithTheProminentButtonAndShowsTheFolderSymbol) {
    const Prepis p = ulozeny(novy(QStringLiteral("Porada"), QStringLiteral("Klienti")));
    const Prepis po = upraveny(p);
    KNVerzeDialog sheet(model(), po);
    sheet.show();
    // The cast gives null for an ordinary push button, so it also proves that the shared button is
    // used.
    const auto* obnovit = qobject_cast<const LiTlacitko*>(sheet.tlacitkoObnovit());
    ASSERT_TRUE(obnovit);
    EXPECT_EQ(obnovit->styl().druh, LiStyl::Druh::plny);
    const QFontMetrics m(LiPismo::pismo(13, QFont::DemiBold));
    // At least 14 pixels on either side of the label, 28 more than the text's own width.
    EXPECT_GE(obnovit->width(), m.horizontalAdvance(obnovit->text()) + 2 * 14);
    EXPECT_FALSE(sheet.textNahledu().contains(QStringLiteral("▸")));
    // In a document's plain text Qt puts the object replacement character where an image stands,
    // so this finds the folder symbol just before the project's name.
    EXPECT_TRUE(sheet.textNahledu().contains(QString(QChar::ObjectReplacementCharacter) +
                                             QStringLiteral(" Klienti")))
        << sheet.textNahledu().toStdString();
    EXPECT_EQ(sheet.windowTitle(), po.nazev);
    EXPECT_NE(sheet.windowTitle(), KNVerze::Texty::titulek);
}

// A long preview scrolls with the shared look's thin bar, without arrows,
// and its text keeps a field's margin off the bar and the ground's edge.
TEST_F(KNVerzeDialogTest, ALongPreviewScrollsWithAThinBarClearOfItsText) {
    Prepis p = novy(QStringLiteral("Porada"));
    QStringList odstavce;
    for (int i = 0; i < 40; ++i) {
        // The seconds are padded to two digits, so paragraph 7 is stamped 00:00:07 and the last
        // one 00:00:39.
        odstavce << QStringLiteral("**[00:00:%1] Já:** Odstavec, který se opakuje.")
                        .arg(i, 2, 10, QChar('0'));
    }
    p.telo = odstavce.join(QStringLiteral("\n\n"));
    // The edit is needed to turn the long text into an older version, which is what the sheet
    // previews on opening.
    const Prepis po = upraveny(ulozeny(p));
    KNVerzeDialog sheet(model(), po);
    sheet.show();
    // Layout has to settle before the scroll bar's visibility means anything.
    QApplication::processEvents();
    const auto* nahled = sheet.findChild<QTextBrowser*>();
    ASSERT_NE(nahled, nullptr);
    const QScrollBar* lista = nahled->verticalScrollBar();
    ASSERT_TRUE(lista->isVisible());
    EXPECT_TRUE(test::veSdilenemVzhledu(*lista));
    // A value describes what is wrong with the bar; none means that it passed.
    const std::optional<QString> vada = test::vadaPosuvniku(*lista);
    EXPECT_FALSE(vada) << vada.value_or(QString()).toStdString();
    EXPECT_GE(nahled->document()->documentMargin(), LiMiryOvladacu::okrajPole);
}

TEST_F(KNVerzeDialogTest, WithoutVersionsTheSheetSaysSoAndRestoresNothing) {
    const Prepis p = ulozeny(novy(QStringLiteral("Porada")));
    KNVerzeDialog sheet(model(), p);
    // Without older versions even the row for the current one is left out, and a label speaks
    // instead.
    EXPECT_TRUE(sheet.textyRadku().isEmpty());
    EXPECT_FALSE(sheet.tlacitkoObnovit()->isEnabled());
    const QList<QLabel*> popisky = sheet.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(popisky.begin(), popisky.end(),
                            [](QLabel* l) { return l->text() == KNVerze::Texty::zadna; }));
}

TEST_F(KNVerzeDialogTest, AnUnreadableVersionPreviewsNothingAndItsRestoreFailsInRed) {
    const Prepis p = ulozeny(novy(QStringLiteral("Porada")));
    const Prepis po = upraveny(p);
    // Kept aside to prove at the end that the failed restore left the transcript's file untouched,
    // byte for byte.
    const QByteArray soucasny = test::prectiSoubor(po.url);
    const auto verze = VerzePrepisu::seznam(p.id);
    ASSERT_EQ(verze.size(), 1);
    // These two bytes are not valid UTF-8, so the version is still listed but cannot be read. They
    // must be written before the sheet is built, since it previews the newest version at once.
    test::zapisSoubor(verze[0].url, "\xff\xfe");

    KNVerzeDialog sheet(model(), po);
    sheet.show();
    EXPECT_EQ(sheet.textNahledu(), QStringLiteral("Vyber verzi vlevo."));
    // Called directly rather than by a click, so the failure is reached whatever state the button
    // is in.
    sheet.obnov();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(sheet.chyba()->isVisible());
    EXPECT_EQ(sheet.chyba()->text(), QStringLiteral("Přepis nenalezen: verze přepisu ") + p.id +
                                         QStringLiteral(" nejde přečíst"));
    EXPECT_EQ(test::prectiSoubor(po.url), soucasny);
}

}  // namespace
}  // namespace kvelo
