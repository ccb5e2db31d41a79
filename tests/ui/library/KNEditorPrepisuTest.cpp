/*
 * Tests the life of an edit in the library window, from opening the transcript editor to the bytes
 * left on disk. Each test stores a transcript, opens it in a window, starts the editor, appends
 * text through pripis() and then saves, leaves or provokes a failure. Questions go to the
 * fixture's dialogy, which records them in otazky and answers with odpoved, a button index or
 * nullopt for cancel, so odpoved has to be set before the step that asks. Saves finish through the
 * event loop, hence the waits with dockejSUdalostmi() before a result is checked. The last test
 * swaps in the real dialogs and photographs one of them.
 */
#include "ui/library/KNEditorPrepisu.h"

#include "snimky/nahledy/Vykresleni.h"
#include "store/VerzePrepisu.h"
#include "ui/DialogyQt.h"
#include "ui/library/KNCteni.h"

#include "KnihovnaNaDisku.h"
#include "PrepisHodiny.h"
#include "TestovaciSoubory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvelo {
namespace {

// Doubles as the marker the tests look for in files: finding it on disk means the edit was saved.
// The layout, bold time and speaker and then the text, is what makes it parse as a timed
// paragraph.
const QString novyRadek = QStringLiteral("**[00:01:15] Mluvčí:** nový");

using KNEditorPrepisuTest = test::KnihovnaNaDisku;

// Keyboard tests need this, as key presses and focus depend on an active window. The ASSERT ends
// only this helper when the wait runs out; the calling test goes on.
void aktivuj(QWidget& okno) {
    okno.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&okno));
}

// Moving the cursor without keeping the anchor drops any selection, so the insertion adds to the
// text and replaces nothing. Callers put "\n\n" in front to start a new paragraph.
void pripis(KNEditorPrepisu* e, const QString& text) {
    e->pole()->moveCursor(QTextCursor::End);
    e->pole()->insertPlainText(text);
}

TEST_F(KNEditorPrepisuTest, AnEditSavedWithCtrlSBecomesATimedParagraphAndKeepsTheOldText) {
    const Prepis p = ulozeny(novy(QStringLiteral("Porada")));
    auto v = okno();
    aktivuj(*v);
    KNDetailPrepisu* d = otevri(*v, p.id);
    ASSERT_TRUE(d);
    KNNastrojeDetailu* n = nastroje(d);
    KNEditorPrepisu* e = editor(d);
    ASSERT_TRUE(n && e);
    // The exact bytes before any edit, compared twice below: with the file after the cancelled
    // edit and with the version kept by the save.
    const QByteArray puvodni = test::prectiSoubor(p.url);

    // Cancelled first: the file stays, and the next start shows the file's
    // body, not the cancelled text.
    n->tlacitkoUpravit()->click();
    ASSERT_TRUE(d->upravuje());
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->napoveda()->text(),
              QStringLiteral("Upravuješ text přepisu. Nový odstavec začíná značkou **[00:01:15] "
                             "Mluvčí:** na začátku řádku."));
    pripis(e, QStringLiteral("\n\nzahozeno"));
    // Index 1 is "Zahodit". The question is asked and answered inside the key press, so its result
    // can be checked on the next lines without waiting.
    dialogy.odpoved = 1;
    QTest::keyClick(e->pole(), Qt::Key_Escape);
    ASSERT_EQ(dialogy.otazky.size(), 1);
    EXPECT_EQ(dialogy.otazky[0].titulek, QStringLiteral("Uložit změny?"));
    dialogy.odpoved = 0;
    EXPECT_FALSE(d->upravuje());
    EXPECT_EQ(test::prectiSoubor(p.url), puvodni);
    n->tlacitkoUpravit()->click();
    // The same editor object is started a second time, so this fails if "zahozeno" survives from
    // the first round.
    EXPECT_EQ(e->koncept(), p.telo);

    pripis(e, QStringLiteral("\n\n") + novyRadek);
    QTest::keyClick(e->pole(), Qt::Key_S, Qt::ControlModifier);
    // Leaving edit mode is the sign that the save went through; a failed one keeps the editor
    // open, as the next test shows.
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !d->upravuje(); }));
    EXPECT_TRUE(dialogy.chyby().isEmpty()) << dialogy.chyby().join(u'\n').toStdString();
    EXPECT_TRUE(QString::fromUtf8(test::prectiSoubor(p.url)).contains(novyRadek));
    // Reads the file afresh instead of asking the window, so the paragraphs checked are those
    // really written.
    const auto ulozeny = Prepis::nacti(p.url);
    ASSERT_TRUE(ulozeny);
    const QList<Odstavec> odstavce = ulozeny->odstavce();
    // The blank line before the added text makes it a paragraph of its own, the third and last.
    ASSERT_EQ(odstavce.size(), 3);
    EXPECT_EQ(odstavce.last().mluvci, QStringLiteral("Mluvčí"));
    // Seconds from the start: 00:01:15 gives 0 * 3600 + 1 * 60 + 15 = 75.
    EXPECT_EQ(odstavce.last().cas, 75);
    EXPECT_EQ(odstavce.last().text, QStringLiteral("nový"));
    // The detail reads the saved record again.
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return d->prepis().telo == ulozeny->telo; }));

    // Exactly one version: the saved edit made it and the cancelled one left none. It holds the
    // file as it was before the save, byte for byte.
    const auto verze = VerzePrepisu::seznam(p.id);
    ASSERT_EQ(verze.size(), 1);
    EXPECT_TRUE(verze[0].url.endsWith(QStringLiteral("-text.md")));
    EXPECT_EQ(test::prectiSoubor(verze[0].url), puvodni);
}

// Nothing, not even root, may replace the file: immutable where the file
// system allows it, else a read-only file in a read-only folder. Undone by
// the returned function.
std::function<void()> zakazZapis(const QString& cesta) {
    // The returned function runs after this call has ended, so the lambdas hold their own copies
    // of the encoded paths.
    const QByteArray soubor = QFile::encodeName(cesta);
    // The effective user decides the way taken. Mode bits do not stop root, so chmod serves only
    // the other users and root gets the immutable flag below.
    if (::geteuid() != 0) {
        // The folder has to be locked too: putting a new file in place of the old by renaming
        // needs write permission on the folder, not on the file.
        const QByteArray slozka = QFile::encodeName(QFileInfo(cesta).absolutePath());
        ::chmod(soubor.constData(), 0444);
        ::chmod(slozka.constData(), 0555);
        // Sets fixed modes, 0755 and 0644, and not the ones found before.
        return [soubor, slozka] {
            ::chmod(slozka.constData(), 0755);
            ::chmod(soubor.constData(), 0644);
        };
    }
    // Sets or clears the immutable flag and tells whether that worked. Read-only access is enough
    // for these ioctls, and it is needed for the undo, since an immutable file cannot be opened
    // for writing.
    const auto priznaky = [soubor](bool zapnout) {
        const int fd = ::open(soubor.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        int p = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &p) == 0;
        // Changes one bit of the flags just read, so the file's other attributes stay.
        p = zapnout ? (p | FS_IMMUTABLE_FL) : (p & ~FS_IMMUTABLE_FL);
        // Skipped when reading the flags failed: p would still start from 0, and writing it would
        // wipe the other attributes.
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &p) == 0;
        ::close(fd);
        return ok;
    };
    // An empty function tells the caller that the file could not be locked, for instance on a file
    // system without this flag or without the privilege to set it.
    if (!priznaky(true)) {
        return {};
    }
    return [priznaky] { priznaky(false); };
}

TEST_F(KNEditorPrepisuTest, AFailedSaveKeepsTheEditorWithTheTextAndShowsTheStoresSentence) {
    struct Pripad {
        const char* nazev;
        // Spoils the save; gives what undoes it, or nothing when this
        // machine cannot.
        std::function<std::function<void()>(const Prepis&)> pokazit;
        // Words the message must contain; when empty, the message only has to say something.
        QString vHlaseni;
    };
    const QList<Pripad> pripady = {
        {"read-only file", [](const Prepis& p) { return zakazZapis(p.url); }, QString()},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        dialogy.otazky.clear();
        const Prepis p = ulozeny(novy(QStringLiteral("Porada")));
        auto v = okno();
        KNDetailPrepisu* d = otevri(*v, p.id);
        ASSERT_TRUE(d);
        nastroje(d)->tlacitkoUpravit()->click();
        KNEditorPrepisu* e = editor(d);
        pripis(e, QStringLiteral("\n\n") + novyRadek);
        // Taken before the save is spoiled, to prove afterwards that the failure did not touch a
        // character of the edit.
        const QString text = e->koncept();

        // Locked only now, after the transcript was stored and opened, so the save is the step
        // that meets the obstacle.
        const auto vratit = pripad.pokazit(p);
        // Counts as a failure and not as a skip, so a machine that cannot run the case does not
        // pass unnoticed.
        if (!vratit) {
            ADD_FAILURE() << "this machine cannot make a file read-only for root";
            continue;
        }
        nastroje(d)->tlacitkoUlozit()->click();
        // The outcome is only remembered here and asserted after vratit(). An ASSERT at this point
        // would leave the test at once, with the file still locked.
        const bool ukazano = test::dockejSUdalostmi([&] { return !dialogy.chyby().isEmpty(); });
        vratit();
        ASSERT_TRUE(ukazano);
        const QString hlaseni = dialogy.chyby().first();
        EXPECT_FALSE(hlaseni.isEmpty());
        if (!pripad.vHlaseni.isEmpty()) {
            EXPECT_TRUE(hlaseni.contains(pripad.vHlaseni)) << hlaseni.toStdString();
        }
        EXPECT_TRUE(d->upravuje());
        EXPECT_TRUE(nastroje(d)->tlacitkoUlozit()->isVisible());
        EXPECT_EQ(e->koncept(), text);
        EXPECT_FALSE(QString::fromUtf8(test::prectiSoubor(p.url)).contains(novyRadek));
    }
}

TEST_F(KNEditorPrepisuTest, SelectingAnotherTranscriptAsksBeforeAnEditIsLost) {
    struct Pripad {
        const char* nazev;
        // Index into the question's buttons: 0 saves, 1 discards, nullopt closes the question
        // without choosing.
        std::optional<int> odpoved;
        // Whether the added line must be in the first transcript's file afterwards.
        bool ulozeno;
        // Whether the window must move on to the second transcript; false means it returns to the
        // first with the edit still open.
        bool odesel;
    };
    const QList<Pripad> pripady = {
        {"Uložit", 0, true, true},
        {"Zahodit", 1, false, true},
        {"Zrušit", std::nullopt, false, false},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        dialogy.otazky.clear();
        dialogy.odpoved = pripad.odpoved;
        const Prepis a = ulozeny(novy(QStringLiteral("Porada")));
        const Prepis b = ulozeny(novy(QStringLiteral("Jiná")));
        auto v = okno();
        KNDetailPrepisu* d = otevri(*v, a.id);
        ASSERT_TRUE(d);
        nastroje(d)->tlacitkoUpravit()->click();
        pripis(editor(d), QStringLiteral("\n\n") + novyRadek);

        // The question comes up within this call, so it is checked without a wait.
        test::stavOkna().nastavVyber({b.id});
        ASSERT_EQ(dialogy.otazky.size(), 1);
        EXPECT_EQ(dialogy.otazky[0].titulek, QStringLiteral("Uložit změny?"));
        // Cancelling is not among the listed buttons; that is why it is nullopt and not a third
        // index.
        EXPECT_EQ(dialogy.otazky[0].tlacitka,
                  QStringList({QStringLiteral("Uložit"), QStringLiteral("Zahodit")}));
        const QString cil = pripad.odesel ? b.id : a.id;
        // Detail and selection must agree. After "Zrušit" the selection, already asked to go to b,
        // has to be back on a, or the list would mark one transcript while the window shows
        // another.
        ASSERT_TRUE(test::dockejSUdalostmi([&] {
            return v->detail()->detail() && v->detail()->detail()->prepis().id == cil &&
                   test::stavOkna().vyber() == QSet<QString>{cil};
        }));
        EXPECT_EQ(QString::fromUtf8(test::prectiSoubor(a.url)).contains(novyRadek), pripad.ulozeno);
        // Only here is d used again: it must be the very same detail, not a new one opened on the
        // same transcript. In the other rows the window has moved on to b.
        if (!pripad.odesel) {
            EXPECT_EQ(v->detail()->detail(), d);
            EXPECT_TRUE(d->upravuje());
            EXPECT_TRUE(editor(d)->koncept().endsWith(novyRadek));
        }
        EXPECT_TRUE(dialogy.chyby().isEmpty());
    }

    // An edit that changed nothing leaves without a question.
    dialogy.otazky.clear();
    // The last row left odpoved at nullopt, so a question asked here by mistake would be
    // cancelled, and it would also show up in otazky.
    const Prepis a = ulozeny(novy(QStringLiteral("Beze změny")));
    const Prepis b = ulozeny(novy(QStringLiteral("Další")));
    auto v = okno();
    KNDetailPrepisu* d = otevri(*v, a.id);
    nastroje(d)->tlacitkoUpravit()->click();
    EXPECT_TRUE(otevri(*v, b.id));
    EXPECT_TRUE(dialogy.otazky.isEmpty());
}

// The window with a list search, the hour's call scrolled far down: saving
// an edit rebuilds the page under the highlights and the process lives on.
TEST_F(KNEditorPrepisuTest, SavingWhileTheListSearchHighlightsAScrolledPageKeepsThem) {
    const Prepis hodina = ulozeny(test::prepisHodiny(QStringLiteral("20250302-090000")));
    test::stavOkna().nastavHledani(QStringLiteral("ještě"));
    auto v = okno();
    aktivuj(*v);
    KNDetailPrepisu* d = otevri(*v, hodina.id);
    ASSERT_TRUE(d);
    KNCteni& c = *d->cteni();
    // A precondition: without highlights before the save, the check at the end would prove nothing
    // about keeping them.
    ASSERT_FALSE(c.zvyrazneni().isEmpty());
    // Multiplied before dividing to stay in whole numbers: a maximum of 900 scrolls to 600.
    c.verticalScrollBar()->setValue(c.verticalScrollBar()->maximum() * 2 / 3);
    QApplication::processEvents();
    nastroje(d)->tlacitkoUpravit()->click();
    // The added sentence contains the searched word as well, so the rebuilt page gains a match at
    // its very end.
    pripis(editor(d), QStringLiteral("\n\n**[01:00:01] Já:** A ještě závěr."));
    QTest::keyClick(editor(d)->pole(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !d->upravuje(); }));
    // A separate wait, since the editor closing does not yet mean that the detail has read the
    // saved record again.
    ASSERT_TRUE(test::dockejSUdalostmi(
        [&] { return d->prepis().telo.endsWith(QStringLiteral("A ještě závěr.")); }));
    // Lets events queued by the rebuild run, repaints among them, before the highlights are read.
    // c is the reference taken before the save, so the reading view has to outlive it.
    QApplication::processEvents();
    EXPECT_FALSE(c.zvyrazneni().isEmpty());
    EXPECT_TRUE(dialogy.chyby().isEmpty());
}

// Escape, "Zrušit" and quitting the application ask before an edit is lost,
// as selecting another transcript does.
TEST_F(KNEditorPrepisuTest, CancellingOrQuittingAsksBeforeAnEditIsLost) {
    struct Pripad {
        const char* nazev;
        // The way of leaving under test. The returned value is not looked at; what counts is the
        // state of the window afterwards.
        std::function<bool(KNKnihovnaView&, KNDetailPrepisu&)> odejdi;
        std::optional<int> odpoved;
        bool ulozeno;
        bool upravuje;
    };
    const auto escape = [](KNKnihovnaView&, KNDetailPrepisu& d) {
        QTest::keyClick(editor(&d)->pole(), Qt::Key_Escape);
        return true;
    };
    const auto zrusit = [](KNKnihovnaView&, KNDetailPrepisu& d) {
        nastroje(&d)->tlacitkoZrusit()->click();
        return true;
    };
    // Counts the permissions to quit. It is shared because the callback handed to smiUkoncit() may
    // run later, when a save is done.
    auto ukonceno = std::make_shared<int>(0);
    const auto ukoncit = [ukonceno](KNKnihovnaView& v, KNDetailPrepisu&) {
        // Permission comes in one of two ways: true at once, or the callback later. Both add one,
        // so 1 means allowed exactly once, and 2 would mean it was given both ways.
        if (v.smiUkoncit([ukonceno] { ++*ukonceno; })) {
            ++*ukonceno;
        }
        return true;
    };
    const QList<Pripad> pripady = {
        {"Escape, Zrušit", escape, std::nullopt, false, true},
        {"Escape, Zahodit", escape, 1, false, false},
        {"the button, Zrušit", zrusit, std::nullopt, false, true},
        {"the button, Uložit", zrusit, 0, true, false},
        {"quitting, Zrušit", ukoncit, std::nullopt, false, true},
        {"quitting, Uložit", ukoncit, 0, true, false},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        dialogy.otazky.clear();
        *ukonceno = 0;
        const Prepis p = ulozeny(novy(QStringLiteral("Porada")));
        auto v = okno();
        aktivuj(*v);
        KNDetailPrepisu* d = otevri(*v, p.id);
        ASSERT_TRUE(d);
        nastroje(d)->tlacitkoUpravit()->click();
        pripis(editor(d), QStringLiteral("\n\n") + novyRadek);
        dialogy.odpoved = pripad.odpoved;
        pripad.odejdi(*v, *d);
        ASSERT_EQ(dialogy.otazky.size(), 1);
        EXPECT_EQ(dialogy.otazky[0].titulek, QStringLiteral("Uložit změny?"));
        // Waits for the state the row expects: cancelling leaves the editor open, while saving or
        // discarding closes it.
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return d->upravuje() == pripad.upravuje; }));
        EXPECT_EQ(QString::fromUtf8(test::prectiSoubor(p.url)).contains(novyRadek), pripad.ulozeno);
        if (pripad.upravuje) {
            EXPECT_TRUE(editor(d)->koncept().endsWith(novyRadek));
        }
        if (std::string(pripad.nazev).starts_with("quitting")) {
            // The application quits once the edit is saved, never while it
            // stays.
            EXPECT_EQ(*ukonceno, pripad.upravuje ? 0 : 1);
        }
    }
    // Nothing typed: no question, the application may quit at once.
    dialogy.otazky.clear();
    const Prepis p = ulozeny(novy(QStringLiteral("Beze změny")));
    auto v = okno();
    KNDetailPrepisu* d = otevri(*v, p.id);
    nastroje(d)->tlacitkoUpravit()->click();
    // An empty callback is enough, as with nothing to save the answer is expected directly as
    // true.
    EXPECT_TRUE(v->smiUkoncit({}));
    EXPECT_TRUE(dialogy.otazky.isEmpty());
}

// The file went while it was edited: the editor stays with the text and
// offers to save it as the transcript again.
TEST_F(KNEditorPrepisuTest, AnEditOfAFileDeletedMeanwhileIsSavedAsTheTranscriptAgain) {
    const Prepis p = ulozeny(novy(QStringLiteral("Porada")));
    auto v = okno();
    KNDetailPrepisu* d = otevri(*v, p.id);
    ASSERT_TRUE(d);
    nastroje(d)->tlacitkoUpravit()->click();
    KNEditorPrepisu* e = editor(d);
    pripis(e, QStringLiteral("\n\n") + novyRadek);
    // Removed past the library, then kn().obnov() is called so that the loss can reach the window
    // while the editor is open. The detail must stay the current page all the same.
    ASSERT_TRUE(QFile::remove(p.url));
    kn().obnov();
    EXPECT_EQ(v->detail()->currentWidget(), d);
    EXPECT_TRUE(e->isVisible());

    // First round: the offer is declined, and both the editor and its text must still be there for
    // a second try.
    dialogy.odpoved = std::nullopt;
    nastroje(d)->tlacitkoUlozit()->click();
    // Unlike the question on leaving, this one is waited for, because it follows from the outcome
    // of the save.
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !dialogy.otazky.isEmpty(); }));
    EXPECT_TRUE(dialogy.chyby().isEmpty());
    EXPECT_EQ(dialogy.otazky[0].tlacitka, QStringList{QStringLiteral("Uložit jako nový přepis")});
    EXPECT_TRUE(d->upravuje());
    EXPECT_TRUE(e->koncept().endsWith(novyRadek));
    EXPECT_EQ(v->detail()->currentWidget(), d);

    // Second round: index 0 is the only button offered.
    dialogy.odpoved = 0;
    nastroje(d)->tlacitkoUlozit()->click();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !d->upravuje(); }));
    EXPECT_TRUE(dialogy.chyby().isEmpty()) << dialogy.chyby().join(u'\n').toStdString();
    // Looked up by the old id: despite the button's wording, the transcript comes back under the
    // id it had.
    const auto znovu = kn().prepis(p.id);
    ASSERT_TRUE(znovu);
    EXPECT_TRUE(znovu->telo.endsWith(novyRadek));
}

// Changed elsewhere since the edit began: keep both (the edit as a copy),
// overwrite, or go on editing; the text stays until one is chosen.
TEST_F(KNEditorPrepisuTest, AfterASaveConflictTheEditIsKeptAsACopyOrOverwritesTheFile) {
    struct Pripad {
        const char* nazev;
        std::optional<int> odpoved;
        // Whether a second transcript holding the edit must appear.
        bool kopie;
        // Whether the edit must replace the change made elsewhere in the original file. When
        // false, that change stays there and the edit does not get in.
        bool prepsano;
    };
    const QList<Pripad> pripady = {
        {"Ponechat obojí", 0, true, false},
        {"Přepsat", 1, false, true},
        {"Zrušit", std::nullopt, false, false},
    };
    const QString jinde = QStringLiteral("**[00:00:09] Host:** Jinde.");
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        dialogy.otazky.clear();
        const Prepis p = ulozeny(novy(QStringLiteral("Porada")));
        auto v = okno();
        // Keeping both selects the copy, and this detail goes.
        QPointer<KNDetailPrepisu> d = otevri(*v, p.id);
        ASSERT_TRUE(d);
        nastroje(d)->tlacitkoUpravit()->click();
        KNEditorPrepisu* e = editor(d);
        pripis(e, QStringLiteral("\n\n") + novyRadek);
        // Has to come after the editor was started; the conflict is between the text the edit
        // began from and what the file holds now.
        upravNaDisku(p.url, [&](Prepis& x) { x.telo += QStringLiteral("\n\n") + jinde; });

        dialogy.odpoved = pripad.odpoved;
        nastroje(d)->tlacitkoUlozit()->click();
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return !dialogy.otazky.isEmpty(); }));
        EXPECT_EQ(dialogy.otazky[0].tlacitka,
                  QStringList({QStringLiteral("Ponechat obojí"), QStringLiteral("Přepsat")}));
        // The QPointer turns null when the detail is destroyed, so !d is tested before d is used
        // and counts as finished. For "Zrušit" the condition holds from the start.
        ASSERT_TRUE(test::dockejSUdalostmi(
            [&] { return pripad.odpoved ? !d || !d->upravuje() : d->upravuje(); }));
        // Gives late effects time to show, above all after "Zrušit", where the wait above can end
        // at once.
        QTest::qWait(50);
        EXPECT_TRUE(dialogy.chyby().isEmpty()) << dialogy.chyby().join(u'\n').toStdString();
        const QString naDisku = QString::fromUtf8(test::prectiSoubor(p.url));
        EXPECT_EQ(naDisku.contains(novyRadek), pripad.prepsano);
        EXPECT_EQ(naDisku.contains(jinde), !pripad.prepsano);
        QList<Prepis> kopie;
        // A copy is recognised by an id that extends the original's and by the added line in its
        // body. The body comes from sTelem(), or from the list entry itself when that gives
        // nothing.
        for (const Prepis& x : kn().prepisy()) {
            if (x.id != p.id && x.id.startsWith(p.id) &&
                x.sTelem().value_or(x).telo.contains(novyRadek)) {
                kopie.append(x);
            }
        }
        EXPECT_EQ(kopie.size(), pripad.kopie ? 1 : 0);
        if (pripad.kopie && !kopie.isEmpty()) {
            EXPECT_TRUE(Prepis::platneId(kopie[0].id));
            EXPECT_EQ(test::stavOkna().vyber(), QSet<QString>{kopie[0].id});
        }
        // e is a plain pointer, and keeping both may have taken the detail and its editor away, so
        // it is read only in the row where the editor stays.
        if (!pripad.odpoved) {
            EXPECT_TRUE(e->koncept().endsWith(novyRadek));
        }
    }
}

// The question after a save conflict as the desktop shows it, in light and
// dark, as PNG files: into KVELO_NAHLEDY when it names a folder, else into a
// temporary one. Cancelled, it keeps the edit.
TEST_F(KNEditorPrepisuTest, TheSaveConflictsQuestionRendersInLightAndDark) {
    QTemporaryDir docasna;
    const QString slozka = test::slozkaNahledu(docasna.path());
    // The real dialogs for this test.
    DialogyQt skutecne;
    // Puts the real dialogs in place while it lives. It is declared after skutecne and so
    // destroyed before it, which means the replacement never points to a dead object.
    const Dialogy::Nahrada nahrada(skutecne);
    for (const Schema schema : schemata) {
        const Prepis p = ulozeny(novy(QStringLiteral("Týdenní porada týmu")));
        auto v = okno();
        v->setPalette(paletaNahledu(schema));
        aktivuj(*v);
        KNDetailPrepisu* d = otevri(*v, p.id);
        ASSERT_TRUE(d);
        nastroje(d)->tlacitkoUpravit()->click();
        pripis(editor(d), QStringLiteral("\n\n") + novyRadek);
        upravNaDisku(p.url, [](Prepis& x) { x.telo += QStringLiteral("\n\nJinde."); });

        QStringList tlacitka;
        bool vyfoceno = false;
        // A modal question runs its own event loop and can hold up the code that opened it, so a
        // timer firing inside that loop handles it. Declared after the variables its lambda writes
        // to, the timer is destroyed before them.
        QTimer hlidka;
        QObject::connect(&hlidka, &QTimer::timeout, [&] {
            auto* otazka = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Not up yet: the next tick tries again.
            if (otazka == nullptr || !otazka->isVisible()) {
                return;
            }
            // Stopped before processEvents(), which could otherwise fire the timer again and enter
            // this lambda a second time. The stop is also what the test waits for below.
            hlidka.stop();
            otazka->setPalette(paletaNahledu(schema));
            QApplication::processEvents();
            for (QAbstractButton* b : otazka->buttons()) {
                tlacitka.append(b->text());
            }
            // False when the picture could not be written, so a folder that cannot be used fails
            // the test.
            vyfoceno = otazka->grab().save(slozka + QStringLiteral("/editor-konflikt-") +
                                           nazevSchematu(schema) + QStringLiteral(".png"));
            // Closes the question as a cancel; left open, its loop would go on waiting for a user.
            otazka->reject();
        });
        // Started before the click, since the click may not return until the question is closed.
        hlidka.start(20);
        nastroje(d)->tlacitkoUlozit()->click();
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return !hlidka.isActive(); }));
        EXPECT_TRUE(vyfoceno);
        EXPECT_TRUE(tlacitka.contains(QStringLiteral("Ponechat obojí")));
        EXPECT_TRUE(tlacitka.contains(QStringLiteral("Přepsat")));
        // The real box shows a cancel button too, beside the two choices the recorded questions
        // list.
        EXPECT_TRUE(tlacitka.contains(QStringLiteral("Zrušit")));
        EXPECT_TRUE(d->upravuje());
        EXPECT_TRUE(editor(d)->koncept().endsWith(novyRadek));
    }
}

}  // namespace
}  // namespace kvelo
