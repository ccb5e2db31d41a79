#include "ui/pruvodce/PruvodceKrokZkusebni.h"

#include "app/pruvodce/PruvodceModel.h"
#include "nahrady/PruvodceUkazka.h"
#include "ui/pruvodce/PruvodceKartaNahravky.h"
#include "ui/pruvodce/PruvodceKartaPrepisu.h"
#include "ui/pruvodce/PruvodceNadpis.h"
#include "ui/pruvodce/PruvodceOdkaz.h"
#include "ui/pruvodce/PruvodcePoznamka.h"
#include "ui/pruvodce/PruvodcePruhPostupu.h"
#include "ui/pruvodce/PruvodceStavModeluView.h"
#include "ui/pruvodce/PruvodceStopaUkazatel.h"

#include "KrokPruvodceTestu.h"
#include "TextyKroku.h"

#include <QCoreApplication>
#include <QLocale>

namespace kvelo {
namespace {

using Akce = PruvodceAkce;
using Druh = PruvodceAkce::Druh;
using M = PruvodceStavModelu;
using ZkusebniSchuzka::Nalez;

QString ceskeMezery(QString text) {
    return text.replace(QChar(0x00A0), QLatin1Char(' '));
}

class ZkusebniTest : public test::KrokPruvodceTestu {
protected:
    ZkusebniTest() { QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia)); }
    ~ZkusebniTest() override { QLocale::setDefault(puvodni_); }

    PruvodceModel& pripraveno() { return otevri(PruvodceKrok::zkusebniNahravka); }
    PruvodceModel& nahravej() {
        PruvodceModel& m = otevri(PruvodceKrok::zkusebniNahravka);
        m.proved(Akce::prosta(Druh::nahrat));
        return m;
    }
    PruvodceKrokZkusebni& krok() { return ukaz(new PruvodceKrokZkusebni(*model)); }
    void posli(UdalostZkusebniNahravky u) { n.nahravka->posli(u); }
    void uroven(double cas) { posli({UdalostZkusebniNahravky::Uroven{cas, 0.5, 0.5}}); }

    QStringList odkazy() const {
        QStringList texty;
        for (const PruvodceOdkaz* o : okno->findChildren<PruvodceOdkaz*>()) {
            texty.append(o->text());
        }
        return texty;
    }
    PruvodceKartaNahravky* karta() const { return okno->findChild<PruvodceKartaNahravky*>(); }
    PruvodceStavModeluView* stavModelu() const {
        return okno->findChild<PruvodceStavModeluView*>();
    }

private:
    QLocale puvodni_;
};

// Before the start the notes say what the test does; a muted output adds
// its warning first, but only when there is a sample to miss, and the timer
// note then stands closer (8 instead of 14) in both cases.
TEST_F(ZkusebniTest, TheReadyNotesFollowTheMuteAndTheSample) {
    struct Pripad {
        const char* nazev;
        bool ztlumeno;
        bool ukazka;
        QStringList poznamky;
        int odstupCasovace;
    };
    const QString casovac = PruvodceText::zkusebniPoznamkaPripraveno();
    const Pripad pripady[] = {
        {"muted with a sample", true, true, {PruvodceText::zkusebniZtlumeno(), casovac}, 8},
        {"muted without a sample", true, false, {casovac}, 8},
        {"audible with a sample", false, true, {casovac}, 14},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        n.nahravka->ztlumeno = p.ztlumeno;
        n.nahravka->ukazkaSchuzky =
            p.ukazka ? std::optional(PruvodceUkazka::ukazka()) : std::nullopt;
        pripraveno();
        const PruvodceKrokZkusebni& k = krok();
        EXPECT_EQ(test::textyPoznamek(*okno), p.poznamky);
        EXPECT_EQ(k.nadpis().popis().text(), p.ukazka ? PruvodceText::zkusebniPopis()
                                                      : PruvodceText::zkusebniPopisBezUkazky());
        EXPECT_EQ(karta()->stav().text(), QStringLiteral("Připraveno"));
        EXPECT_EQ(karta()->stopky()->text(), QStringLiteral("0:00"));
        const QList<PruvodcePoznamka*> poznamky = okno->findChildren<PruvodcePoznamka*>();
        const QWidget* nad = poznamky.size() > 1 ? static_cast<QWidget*>(poznamky.first())
                                                 : static_cast<QWidget*>(karta());
        EXPECT_EQ(poznamky.last()->y() - (nad->geometry().bottom() + 1), p.odstupCasovace);
    }
}

// While recording, the header follows the sample meeting's time by itself:
// the user listens until the sample ends (1.5 s + 7 s), then answers; the
// stopwatch truncates. The script is the note.
TEST_F(ZkusebniTest, TheRecordingHeaderFollowsTheSampleAndTheStopwatch) {
    n.nahravka->ukazkaSchuzky = PruvodceUkazka::ukazka();
    nahravej();
    krok();
    const PruvodceKartaNahravky* k = karta();
    ASSERT_NE(k, nullptr);
    uroven(7.9);
    EXPECT_EQ(k->stav().text(), QStringLiteral("Poslouchej ukázku"));
    EXPECT_EQ(k->stopky()->text(), QStringLiteral("0:07"));
    uroven(8.5);
    EXPECT_EQ(karta(), k) << "level events do not rebuild the step";
    EXPECT_EQ(k->stav().text(), QStringLiteral("Teď odpověz ty"));
    EXPECT_EQ(test::textyPoznamek(*okno), QStringList{PruvodceUkazka::ukazka().text});
}

// A start that waits for a permission prompt shows the card as ready, with
// the prompt's warning as the only note.
TEST_F(ZkusebniTest, AStartWaitingForPermissionShowsTheReadyCardAndTheWarning) {
    n.nahravka->ukazkaSchuzky = PruvodceUkazka::ukazka();
    nahravej();
    krok();
    posli({UdalostZkusebniNahravky::CekaNaPovoleni{}});
    EXPECT_EQ(karta()->stav().text(), QStringLiteral("Připraveno"));
    EXPECT_EQ(test::textyPoznamek(*okno), QStringList{PruvodceText::zkusebniCekaNaPovoleni()});
    uroven(0.05);
    EXPECT_EQ(karta()->stav().text(), QStringLiteral("Poslouchej ukázku"));
}

// Transcribing shows the progress as a bar and a whole percentage, or the
// moving bar when nobody knows how far it is.
TEST_F(ZkusebniTest, TranscribingShowsTheProgressAndItsPercentage) {
    nahravej();
    krok();
    posli({UdalostZkusebniNahravky::Prepisuje{0.424}});
    ASSERT_NE(karta()->pruh(), nullptr);
    EXPECT_DOUBLE_EQ(karta()->pruh()->postup(), 0.424);
    EXPECT_EQ(ceskeMezery(karta()->procenta()->text()), QStringLiteral("42 %"));
    EXPECT_EQ(karta()->stav().text(), QStringLiteral("Přepisuji"));
    EXPECT_EQ(test::textyPoznamek(*okno), QStringList{PruvodceText::zkusebniPoznamkaPrepisuje()});

    posli({UdalostZkusebniNahravky::Prepisuje{std::nullopt}});
    EXPECT_EQ(karta()->pruh(), nullptr);
    EXPECT_EQ(karta()->procenta(), nullptr);
}

// The model's status row while it is not ready: a download shows its sizes
// and its share as a bar and offers nothing to press; a missing model offers
// "Stáhnout", with a bar only once part of it is downloaded; a failure
// shows its sentence and "Zkusit znovu". The bar, else the link's text,
// starts on the sentence's left edge. Transcribing then waits for the
// model.
TEST_F(ZkusebniTest, TheModelStatusShowsDownloadMissingAndFailure) {
    struct Pripad {
        const char* nazev;
        M stav;
        QString text;
        std::optional<double> pruh;
        QString tlacitko;
    };
    const Pripad pripady[] = {
        {"downloading",
         M::stahuje(150'000'000, 600'000'000),
         PruvodceText::modelStahuje(QStringLiteral("150\u00A0MB"), QStringLiteral("600\u00A0MB")),
         0.25,
         {}},
        {"waiting", M::ceka(0, 600'000'000), PruvodceText::modelCeka(), std::nullopt,
         "Stáhnout"},
        {"waiting, partly downloaded", M::ceka(150'000'000, 600'000'000),
         PruvodceText::modelCeka(), 0.25, "Stáhnout"},
        {"waiting, size unknown", M::ceka(0, 0), PruvodceText::modelCeka(), std::nullopt,
         "Stáhnout"},
        {"failed", M::selhal(QStringLiteral("Model se nepodařilo stáhnout.")),
         PruvodceText::modelChyba(QStringLiteral("Model se nepodařilo stáhnout.")), std::nullopt,
         "Zkusit znovu"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        n.model->nastavStav(M::hotov());
        pripraveno();
        krok();
        EXPECT_EQ(stavModelu(), nullptr);
        n.model->nastavStav(p.stav);
        const PruvodceStavModeluView* v = stavModelu();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->text().text(), p.text);
        ASSERT_EQ(v->pruh() != nullptr, p.pruh.has_value());
        if (p.pruh) {
            EXPECT_DOUBLE_EQ(v->pruh()->postup(), *p.pruh);
        }
        // The model's state above does not shorten the note: it still says
        // where the test's words go.
        EXPECT_EQ(test::textyPoznamek(*okno),
                  QStringList{PruvodceText::zkusebniPoznamkaPripraveno()});
        QCoreApplication::processEvents();
        const int zacatekTextu = v->text().mapTo(okno.get(), QPoint()).x();
        if (v->pruh()) {
            EXPECT_EQ(v->pruh()->mapTo(okno.get(), QPoint()).x(), zacatekTextu);
        } else if (v->tlacitko() && PruvodceStavModeluView::radekPodTextem(p.stav)) {
            EXPECT_EQ(test::viditelne(*v->tlacitko(), *okno).x(), zacatekTextu);
        }
        ASSERT_EQ(v->tlacitko() != nullptr, !p.tlacitko.isEmpty());
        if (v->tlacitko()) {
            EXPECT_EQ(v->tlacitko()->text(), p.tlacitko);
            const int predtim = n.model->pocetPokracovani;
            v->tlacitko()->click();
            EXPECT_EQ(n.model->pocetPokracovani, predtim + 1);
        }
    }
    model->proved(Akce::prosta(Druh::nahrat));
    posli({UdalostZkusebniNahravky::Prepisuje{0.5}});
    EXPECT_EQ(karta()->stav().text(), QStringLiteral("Čekám na model"));
    ASSERT_TRUE(model->paticka().hlavni);
    EXPECT_EQ(model->paticka().hlavni->titulek, QStringLiteral("Čekám na model"))
        << "the greyed button says what the card says";
    EXPECT_EQ(karta()->pruh(), nullptr);
    EXPECT_EQ(test::textyPoznamek(*okno), QStringList{PruvodceText::zkusebniPoznamkaCekaNaModel()});
    n.model->nastavStav(M::hotov());
    EXPECT_EQ(stavModelu(), nullptr) << "the status goes as soon as the model is ready";
}

// Without a sound server the card names it and what to start in place of
// the tracks, with no ready state, no meter and no note about the test;
// once a server runs the step is ready to record.
TEST_F(ZkusebniTest, WithoutASoundServerTheCardNamesItInsteadOfBeingReady) {
    n.opravneni->server = PruvodceServerZvuku::nebezi;
    n.nahravka->ztlumeno = true;
    n.nahravka->ukazkaSchuzky = PruvodceUkazka::ukazka();
    pripraveno();
    krok();
    EXPECT_EQ(karta()->stav().text(), PruvodceText::stavServerNebezi());
    EXPECT_EQ(karta()->stopky(), nullptr);
    EXPECT_TRUE(karta()->findChildren<PruvodceStopaUkazatel*>().isEmpty());
    EXPECT_EQ(test::textyPoznamek(*okno), QStringList{PruvodceText::serverNebeziPoznamka()});
    EXPECT_EQ(model->paticka().hlavni->titulek, PruvodceText::zkusitZnovu());

    n.opravneni->zmenServer(PruvodceServerZvuku::pripraven);
    EXPECT_EQ(karta()->stav().text(), PruvodceText::stavPripraveno());
    EXPECT_EQ(model->paticka().hlavni->titulek, PruvodceText::nahrat());
}

// The muted output's warning goes as soon as the output is turned up, and
// comes back when it is muted again.
TEST_F(ZkusebniTest, TheMutedWarningFollowsTheOutput) {
    n.nahravka->ztlumeno = true;
    n.nahravka->ukazkaSchuzky = PruvodceUkazka::ukazka();
    pripraveno();
    krok();
    const QString casovac = PruvodceText::zkusebniPoznamkaPripraveno();
    ASSERT_EQ(test::textyPoznamek(*okno), (QStringList{PruvodceText::zkusebniZtlumeno(), casovac}));
    n.nahravka->zmenZtlumeni(false);
    EXPECT_EQ(test::textyPoznamek(*okno), QStringList{casovac});
    n.nahravka->zmenZtlumeni(true);
    EXPECT_EQ(test::textyPoznamek(*okno), (QStringList{PruvodceText::zkusebniZtlumeno(), casovac}));
}

// While the transcript waits for the model, "Zpět" and the main button are
// grey and only "Přeskočit" leads on: the note names that way.
TEST_F(ZkusebniTest, TheWaitForTheModelNamesTheWayOn) {
    n.model->nastavStav(M::ceka(0, 600'000'000));
    nahravej();
    posli({UdalostZkusebniNahravky::Prepisuje{std::nullopt}});
    krok();
    const PruvodcePaticka p = model->paticka();
    ASSERT_TRUE(p.preskocit);
    ASSERT_FALSE(p.zpetPovoleno);
    ASSERT_TRUE(p.hlavni);
    ASSERT_FALSE(p.hlavni->povoleno);
    ASSERT_EQ(test::textyPoznamek(*okno).size(), 1);
    const QString poznamka = test::textyPoznamek(*okno).constFirst();
    EXPECT_TRUE(
        poznamka.contains(QStringLiteral("„") + PruvodceText::preskocit() + QStringLiteral("“")))
        << poznamka.toStdString();
    EXPECT_FALSE(poznamka.contains(QStringLiteral("pokračovat"), Qt::CaseInsensitive))
        << "no button reads so";
}

// Once the test is recorded and waits for the model, the model's row no
// longer offers recording, nor repeats the note's promise under it: it
// gives the download's sizes, or says that the model is missing.
TEST_F(ZkusebniTest, AfterTheRecordingTheModelRowSaysOnlyWhatTheNoteDoesNot) {
    const std::pair<M, QString> pripady[] = {
        {M::stahuje(150'000'000, 600'000'000),
         PruvodceText::modelStahujePoNahrani(QStringLiteral("150\u00A0MB"),
                                             QStringLiteral("600\u00A0MB"))},
        {M::ceka(0, 600'000'000), PruvodceText::modelCekaPoNahrani()},
    };
    for (const auto& [stav, text] : pripady) {
        SCOPED_TRACE(text.toStdString());
        n.model->nastavStav(stav);
        nahravej();
        krok();
        posli({UdalostZkusebniNahravky::Prepisuje{std::nullopt}});
        const PruvodceStavModeluView* v = stavModelu();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->text().text(), text);
        EXPECT_FALSE(v->text().text().contains(QStringLiteral("Nahrát")));
        EXPECT_EQ(test::textyPoznamek(*okno),
                  QStringList{PruvodceText::zkusebniPoznamkaCekaNaModel()});
    }
}

TEST_F(ZkusebniTest, AFailedTestShowsItsSentenceInPlaceOfTheTracks) {
    nahravej();
    krok();
    posli({UdalostZkusebniNahravky::Chyba{PruvodceText::chybaKratka()}});
    EXPECT_EQ(karta()->stav().text(), QStringLiteral("Nahrávka se nepovedla"));
    EXPECT_TRUE(karta()->findChildren<PruvodceStopaUkazatel*>().isEmpty());
    const auto* chyba = karta()->findChild<PruvodcePoznamka*>();
    ASSERT_NE(chyba, nullptr);
    EXPECT_EQ(chyba->text().text(), PruvodceText::chybaKratka());
    EXPECT_TRUE(chyba->varovani());
    EXPECT_GE(chyba->parentWidget()->height(), 112);
    EXPECT_EQ(test::textyPoznamek(*okno), QStringList{PruvodceText::chybaKratka()})
        << "no note under the card";
}

// The finished test replaces the recording card with the transcript card;
// each finding is a warning, followed by its fix's link when it has one,
// which moves the wizard to that step; without findings the model's
// sentence says both tracks work.
TEST_F(ZkusebniTest, TheDoneLayoutShowsTheTranscriptFindingsAndFixes) {
    using Urovne = std::function<double(double)>;
    const Urovne odpovida = [](double t) { return t > 8.5 ? 0.6 : 0.02; };
    const Urovne mluviPorad = [](double) { return 0.6; };
    const Urovne ukazkaZazni = [](double t) { return t > 1.5 && t < 8.5 ? 0.6 : 0.01; };
    const Urovne ticho = [](double) { return 0.01; };
    struct Pripad {
        const char* nazev;
        Urovne ja;
        Urovne ostatni;
        QStringList poznamky;
        QStringList odkazy;
    };
    const Pripad pripady[] = {
        {"the others silent",
         odpovida,
         ticho,
         {PruvodceText::nalezOstatniMlci()},
         {"Zkontrolovat zvuk ostatních"}},
        {"the microphone hears the speakers",
         mluviPorad,
         ukazkaZazni,
         {PruvodceText::nalezProsakovani()},
         {}},
        {"both tracks heard", odpovida, ukazkaZazni, {PruvodceText::nalezVPoradku()}, {}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        n.opravneni->stavy.insert(PruvodceOpravneni::mikrofon, PruvodcePovoleni::povoleno);
        n.nahravka->ukazkaSchuzky = PruvodceUkazka::ukazka();
        PruvodceModel& m = nahravej();
        krok();
        // The wizard stops the test by itself at 30 s.
        for (int i = 1; i <= 600; ++i) {
            const double t = i / 20.0;
            posli({UdalostZkusebniNahravky::Uroven{t, p.ja(t), p.ostatni(t)}});
        }
        posli({UdalostZkusebniNahravky::Hotovo{PruvodceUkazka::vysledek()}});
        ASSERT_EQ(okno->findChildren<PruvodceKartaPrepisu*>().size(), 1);
        EXPECT_EQ(karta(), nullptr);
        EXPECT_EQ(okno->findChild<PruvodceNadpis*>()->titulek().text(),
                  PruvodceText::zkusebniNadpisHotovo());
        EXPECT_EQ(test::textyPoznamek(*okno), p.poznamky);
        EXPECT_EQ(odkazy(), p.odkazy);
        if (!p.odkazy.isEmpty()) {
            okno->findChild<PruvodceOdkaz*>()->click();
            EXPECT_EQ(m.krok(), PruvodceKrok::zvukOstatnich);
        }
    }
}

// The card shows the title, the date (today without the year), the length
// and only the first three paragraphs.
TEST_F(ZkusebniTest, TheTranscriptCardShowsTheFirstThreeParagraphs) {
    VysledekZkusebniNahravky v = PruvodceUkazka::vysledek();
    v.delka = 59.5;
    while (v.odstavce.size() < 5) {
        v.odstavce.append({int(v.odstavce.size()), 10.0 * v.odstavce.size(),
                           PruvodceMluvci::ostatni, QStringLiteral("Další odstavec")});
    }
    ukaz(new PruvodceKartaPrepisu(v));
    const QStringList t = test::texty(*okno);
    EXPECT_TRUE(t.contains(v.nazev));
    EXPECT_TRUE(t.contains(QStringLiteral("Dnes 14:30")));
    EXPECT_TRUE(t.contains(QStringLiteral("1\u00A0min")));
    EXPECT_TRUE(t.contains(QStringLiteral("00:00:20")));
    EXPECT_FALSE(t.contains(QStringLiteral("00:00:30"))) << "the fourth paragraph is left out";
}

}  // namespace
}  // namespace kvelo
