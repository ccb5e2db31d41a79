/*
 * Exercises the problem-report model without mail client, browser, clipboard or file dialog. A
 * test fills a record, okoli() turns it into the set of functions the model calls, and each call
 * leaves its trace in that record or takes its answer from it. Sending and showing the attachment
 * finish later, so a test calls the action, waits until the preparation is over and only then
 * compares the state and the record. The last test keeps the application's own functions except
 * for two. The saved reply address lives in settings shared by the tests, so those that check it
 * remove it first.
 */
#include "Cekani.h"
#include "TestovaciDomov.h"
#include "app/hlaseni/ModelHlaseni.h"
#include "core/KliceNastaveni.h"
#include "core/Nastaveni.h"
#include "report/HlaseniOdeslani.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using Stav = ModelHlaseni::Stav;

// What the model did outside itself, and what its build gives back.
struct Zaznam {
    // Raised before a build can throw, so failed builds count as well.
    int sestaveni = 0;
    QString popisSestaveni;
    bool selze = false;
    bool postaUmi = false;
    bool ostryProvoz = false;
    bool postaSpusti = true;
    std::optional<QString> testovaciSlozka;
    std::optional<QString> zip;
    QStringList ukazane;
    // Three entries for each mail call: recipient, subject, attachment. One call therefore gives a
    // size of 3.
    QStringList posta;
    QList<QUrl> odkazy;
    QStringList schranka;
    // What the save dialog answers; no value stands for a cancelled dialog.
    std::optional<QString> ulozitDo;
};

// The functions hold z by reference, so the record has to outlive the model and also a build that
// is still running when the model goes. The tests declare the record before the model for this
// reason.
ModelHlaseni::Okoli okoli(Zaznam& z) {
    ModelHlaseni::Okoli o;
    o.sestav = [&z](const QString& slozka, const QString& popis, const QString&) {
        ++z.sestaveni;
        z.popisSestaveni = popis;
        if (z.selze) {
            throw Hlaseni::ChybaHlaseni("disk je plný");
        }
        ModelHlaseni::Sestaveni s;
        // The package lists one file, which is why balicek() has size 1 in the tests. The zip path
        // is only passed on: nothing is created on disk here, so a test that needs real files
        // makes them itself.
        s.balicek = {slozka, z.zip, {{QStringLiteral("souhrn.txt"), {}, 1240}}, {}};
        s.udaje.verze = QStringLiteral("1.4.2");
        s.postaUmi = z.postaUmi;
        return s;
    };
    o.ukazSoubor = [&z](const QString& cesta) { z.ukazane.append(cesta); };
    o.napisPostou = [&z](const QString& komu, const QString& predmet, const QString&,
                         const std::optional<QString>& priloha) {
        // Written before the result is returned, so an attempt that fails to start the mail client
        // is recorded too.
        z.posta << komu << predmet << priloha.value_or(QStringLiteral("žádná"));
        return z.postaSpusti;
    };
    o.otevriOdkaz = [&z](const QUrl& odkaz) { z.odkazy.append(odkaz); };
    o.doSchranky = [&z](const QString& text) { z.schranka.append(text); };
    o.kamUlozit = [&z](const QString&) { return z.ulozitDo; };
    o.ostryProvoz = [&z] { return z.ostryProvoz; };
    o.testovaciSlozka = [&z] { return z.testovaciSlozka; };
    return o;
}

// A failed ASSERT_TRUE leaves only this helper. The calling test goes on, so its later checks may
// fail as well after a timeout.
void pockej(ModelHlaseni& model) {
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !model.pripravuje(); }));
}

// A missing key and a stored empty text both come back as an empty string.
QString ulozenaAdresa() {
    return Nastaveni::domena().text(KliceNastaveni::hlaseniEmail).value_or(QString());
}

TEST(ModelHlaseni, PrazdnyPopisNicNeodesle) {
    Nastaveni::domena().odeber(KliceNastaveni::hlaseniEmail);
    Zaznam z;
    ModelHlaseni model(QStringLiteral(" \n\t\n "), QStringLiteral("a@example.org"), false,
                       okoli(z));
    EXPECT_FALSE(model.jdeOdeslat());
    model.odesli();
    // The description is only white space, so sending is refused before a build starts. The
    // refused send must not save the address either, though the model was given a valid one.
    EXPECT_EQ(z.sestaveni, 0);
    EXPECT_EQ(model.stav(), Stav(ModelHlaseni::Pise{}));
    EXPECT_EQ(ulozenaAdresa(), QString());
    model.nastavPopis(QStringLiteral("x"));
    EXPECT_TRUE(model.jdeOdeslat());
}

TEST(ModelHlaseni, AdresaSeUkladaOriznutaAPristeSeNabidne) {
    Nastaveni::domena().odeber(KliceNastaveni::hlaseniEmail);
    Zaznam z;
    z.testovaciSlozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("zprava"));
    {
        ModelHlaseni model(QStringLiteral("x"), QStringLiteral("   "), false, okoli(z));
        model.odesli();
        pockej(model);
        // An address of spaces alone trims to nothing, so sending with it leaves no saved address.
        EXPECT_EQ(ulozenaAdresa(), QString());
        model.nastavEmail(QStringLiteral(" \ta@example.org "));
        model.odesli();
        pockej(model);
        // The field keeps what the user typed.
        EXPECT_EQ(model.email(), QStringLiteral(" \ta@example.org "));
    }
    EXPECT_EQ(ulozenaAdresa(), QStringLiteral("a@example.org"));
    // Passing no address makes the model offer the saved one. The preview below is given an empty
    // address and must stay empty although one is saved by now.
    ModelHlaseni dalsi(QString(), std::nullopt, false, okoli(z));
    EXPECT_EQ(dalsi.email(), QStringLiteral("a@example.org"));
    ModelHlaseni nahled(QString(), QString(), true, okoli(z));
    EXPECT_EQ(nahled.email(), QString());
}

// Each way a report leaves, with the state and the outside calls it ends in.
TEST(ModelHlaseni, OdeslaniPodleZpusobu) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("zprava"));
    const QString odkaz = ModelHlaseni::textOdkaz.arg(QStringLiteral("podpora@kvelo.cz"));
    const struct {
        const char* nazev;
        bool ostry;
        bool postaUmi;
        // The answer of the mail call. When it is false the model falls back to the link and shows
        // the zip, so that case expects one mail call and one opened link.
        bool postaSpusti;
        // Counts only when ostry is false: the third case sets the folder together with ostry and
        // still has to end with the link.
        std::optional<QString> testovaci;
        std::optional<QString> zip;
        Stav stav;
        // Number of calls, not of recorded strings.
        int posta;
        int odkazy;
        QStringList ukazane;
    } pripady[] = {
        {"pošta s přílohou",
         true,
         true,
         true,
         std::nullopt,
         "/tmp/h.zip",
         ModelHlaseni::Odeslano{Hlaseni::vetaPredanoPoste()},
         1,
         0,
         {}},
        {"pošta bez zipu",
         true,
         true,
         true,
         std::nullopt,
         std::nullopt,
         ModelHlaseni::Odeslano{Hlaseni::vetaPredanoPoste()},
         1,
         0,
         {}},
        {"odkaz a správce souborů",
         true,
         false,
         true,
         slozka,
         "/tmp/h.zip",
         ModelHlaseni::Odeslano{odkaz},
         0,
         1,
         {"/tmp/h.zip"}},
        {"odkaz bez zipu nic neukáže",
         true,
         false,
         true,
         std::nullopt,
         std::nullopt,
         ModelHlaseni::Odeslano{odkaz},
         0,
         1,
         {}},
        {"pošta se nespustila",
         true,
         true,
         false,
         std::nullopt,
         "/tmp/h.zip",
         ModelHlaseni::Odeslano{odkaz},
         1,
         1,
         {"/tmp/h.zip"}},
        {"testovací sestavení bez složky",
         false,
         true,
         true,
         std::nullopt,
         "/tmp/h.zip",
         ModelHlaseni::Chyba{ModelHlaseni::textTestovaciSestaveni},
         0,
         0,
         {}},
        {"testovací zpráva",
         false,
         true,
         true,
         slozka,
         "/tmp/h.zip",
         ModelHlaseni::Odeslano{ModelHlaseni::textTestovaciZprava},
         0,
         0,
         {}},
        {"testovací zpráva nejde zapsat",
         false,
         true,
         true,
         QStringLiteral("/proc/nejde"),
         "/tmp/h.zip",
         ModelHlaseni::Chyba{ModelHlaseni::textTestovaciZpravaSelhala},
         0,
         0,
         {}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        Zaznam z;
        z.ostryProvoz = p.ostry;
        z.postaUmi = p.postaUmi;
        z.postaSpusti = p.postaSpusti;
        z.testovaciSlozka = p.testovaci;
        z.zip = p.zip;
        ModelHlaseni model(QStringLiteral("Přepis se nepovedl."), QString(), false, okoli(z));
        model.odesli();
        // odesli() has to return with the preparation still open. These two checks stand before
        // pockej(), which waits for its end, and show that a second send is blocked meanwhile.
        EXPECT_TRUE(model.pripravuje());
        EXPECT_FALSE(model.jdeOdeslat());
        pockej(model);
        EXPECT_EQ(model.stav(), p.stav);
        EXPECT_EQ(model.balicek().size(), 1);
        EXPECT_EQ(model.priloha(), p.zip);
        // One expected call makes 1 * 3 = 3 strings, none makes 0.
        EXPECT_EQ(z.posta.size(), p.posta * 3);
        if (p.posta > 0) {
            // The version in the subject comes from the data okoli() puts into the build. In the
            // case without a zip the last string is the placeholder the record uses for a missing
            // attachment.
            EXPECT_EQ(z.posta,
                      QStringList({"podpora@kvelo.cz", "Kvelo pro Linux 1.4.2: hlášení problému",
                                   p.zip.value_or("žádná")}));
        }
        EXPECT_EQ(z.odkazy.size(), p.odkazy);
        EXPECT_EQ(z.ukazane, p.ukazane);
    }
    // Two cases use this folder, but only "testovací zpráva" runs with ostry false, so the file
    // read here is the one it wrote.
    QFile zprava(slozka + QStringLiteral("/hlaseni.eml.txt"));
    ASSERT_TRUE(zprava.open(QIODevice::ReadOnly));
    EXPECT_TRUE(zprava.readAll().startsWith("Komu: podpora@kvelo.cz\n"));
}

TEST(ModelHlaseni, NepovedenePripraveniJdeZopakovat) {
    Zaznam z;
    z.selze = true;
    ModelHlaseni model(QStringLiteral("x"), QString(), false, okoli(z));
    // Both actions need a build and both must fail alike. The second one starts from the error
    // state the first one left, which shows that an error does not block another attempt.
    for (void (ModelHlaseni::*akce)() : {&ModelHlaseni::zobrazPrilohu, &ModelHlaseni::odesli}) {
        (model.*akce)();
        pockej(model);
        EXPECT_EQ(model.stav(), Stav(ModelHlaseni::Chyba{ModelHlaseni::textPriprava}));
        EXPECT_TRUE(model.jdeOdeslat());
    }
    EXPECT_EQ(z.sestaveni, 2);
    EXPECT_TRUE(z.posta.isEmpty());
}

TEST(ModelHlaseni, ZobrazeniPrilohyNemeniPrilohuKUlozeni) {
    Zaznam z;
    z.zip = QStringLiteral("/tmp/h.zip");
    ModelHlaseni model(QStringLiteral("x"), QString(), false, okoli(z));
    model.zobrazPrilohu();
    pockej(model);
    EXPECT_EQ(model.stav(), Stav(ModelHlaseni::Pise{}));
    // The listing of the package is kept after showing it, but priloha() stays empty even though
    // the build returned a zip.
    EXPECT_EQ(model.balicek().size(), 1);
    EXPECT_FALSE(model.priloha().has_value());
    ASSERT_EQ(z.ukazane.size(), 1);
    EXPECT_TRUE(z.ukazane[0].endsWith(QStringLiteral("/souhrn.txt")));
    // Saving needs a package built for sending.
    z.ulozitDo = QStringLiteral("/tmp/kopie.zip");
    model.ulozPrilohu();
    // A successful save shows the copy, which would add a second entry here.
    EXPECT_EQ(z.ukazane.size(), 1);
}

TEST(ModelHlaseni, UlozeniPrilohy) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("ulozeni"));
    const QString zip = slozka + QStringLiteral("/kvelo-hlaseni.zip");
    QFile f(zip);
    // Saving copies the file, so unlike in the other tests the zip has to exist.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK");
    f.close();
    Zaznam z;
    z.zip = zip;
    z.ostryProvoz = true;
    z.postaUmi = true;
    ModelHlaseni model(QStringLiteral("x"), QString(), false, okoli(z));
    model.odesli();
    pockej(model);
    const Stav odeslano = model.stav();

    model.ulozPrilohu();  // cancelled
    EXPECT_TRUE(z.ukazane.isEmpty());
    z.ulozitDo = slozka + QStringLiteral("/kopie.zip");
    // QFile::copy does not overwrite an existing target, so the save below succeeds only if the
    // model removes the old copy first.
    QFile::copy(zip, *z.ulozitDo);  // an older copy is replaced
    model.ulozPrilohu();
    EXPECT_EQ(z.ukazane, QStringList({*z.ulozitDo}));
    // A successful save leaves the sent state as it was; only the failure below replaces it.
    EXPECT_EQ(model.stav(), odeslano);
    // The folder "chybi" does not exist, so the copy cannot be created.
    z.ulozitDo = slozka + QStringLiteral("/chybi/kopie.zip");
    model.ulozPrilohu();
    EXPECT_EQ(model.stav(), Stav(ModelHlaseni::Chyba{ModelHlaseni::textUlozeniSelhalo}));
}

TEST(ModelHlaseni, NahledUmiJenKopirovatAdresu) {
    Zaznam z;
    ModelHlaseni model(QStringLiteral("x"), QString(), true, okoli(z));
    model.zobrazPrilohu();
    model.odesli();
    model.ulozPrilohu();
    EXPECT_EQ(z.sestaveni, 0);
    EXPECT_EQ(model.stav(), Stav(ModelHlaseni::Pise{}));
    int zmen = 0;
    QObject::connect(&model, &ModelHlaseni::adresaZkopirovanaZmenena, [&] { ++zmen; });
    model.kopirujAdresu();
    model.kopirujAdresu();
    EXPECT_TRUE(model.adresaZkopirovana());
    // The flag is already true at the second copy, so the signal comes once, while the clipboard
    // is written both times.
    EXPECT_EQ(zmen, 1);
    EXPECT_EQ(z.schranka, QStringList({"podpora@kvelo.cz", "podpora@kvelo.cz"}));
}

// "Zrušit" takes the prepared package away, folder and zip, also one whose
// build ends only after it; a package handed over stays for the mail client.
TEST(ModelHlaseni, ZruseniOdstraniPripravenyBalicek) {
    Zaznam z;
    z.ostryProvoz = true;
    z.postaUmi = true;
    ModelHlaseni::Okoli o = okoli(z);
    QStringList slozky;
    // The capture copies the earlier build function before the assignment replaces it; calling
    // o.sestav from inside would call this wrapper again. z.zip is set before the inner build runs
    // because that build reads it for the package.
    o.sestav = [&z, &slozky, sestav = o.sestav](const QString& slozka, const QString& popis,
                                                const QString& email) {
        QDir().mkpath(slozka);
        QFile souhrn(slozka + QStringLiteral("/souhrn.txt"));
        souhrn.open(QIODevice::WriteOnly);
        QFile zip(slozka + QStringLiteral(".zip"));
        zip.open(QIODevice::WriteOnly);
        slozky.append(slozka);
        z.zip = slozka + QStringLiteral(".zip");
        return sestav(slozka, popis, email);
    };
    // True while either the folder or the zip is left. It looks at the latest build only and needs
    // at least one to have run.
    const auto zustalo = [&] {
        return QFileInfo::exists(slozky.last()) || QFileInfo::exists(slozky.last() + ".zip");
    };
    int zavreni = 0;
    {
        ModelHlaseni model(QStringLiteral("x"), QString(), false, o);
        model.nastavZavreni([&] { ++zavreni; });
        model.zobrazPrilohu();
        pockej(model);
        ASSERT_TRUE(zustalo());
        model.zrus();
        EXPECT_EQ(zavreni, 1);
        EXPECT_FALSE(zustalo());

        model.odesli();
        model.zrus();
        // The second build must have recorded its folder first. Until then last() is still the
        // first package, already removed, and the next wait would pass without checking anything.
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return slozky.size() == 2; }));
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return !zustalo(); }));
        EXPECT_TRUE(z.posta.isEmpty()) << "nothing handed over after the cancel";
    }
    {
        ModelHlaseni model(QStringLiteral("x"), QString(), false, o);
        model.odesli();
        pockej(model);
        ASSERT_EQ(z.posta.size(), 3);
        EXPECT_TRUE(zustalo());
    }
    EXPECT_TRUE(zustalo()) << "the mail client reads the zip after the window closed";
    // The model leaves a handed-over package in place, so the test removes it.
    QDir(slozky.last()).removeRecursively();
    QFile::remove(slozky.last() + ".zip");
}

TEST(ModelHlaseni, SestaveniPoZanikuModeluNicNezmeni) {
    Zaznam z;
    // With these two set, a result that still reached the model would go to the mail call. Without
    // them the empty list at the end would prove nothing.
    z.ostryProvoz = true;
    z.postaUmi = true;
    auto model = std::make_unique<ModelHlaseni>(QStringLiteral("x"), QString(), false, okoli(z));
    model->odesli();
    model.reset();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return z.sestaveni == 1; }));
    // The build has run, but its result may still wait in the event queue. Twenty rounds of at
    // most 5 ms each give it the chance to arrive and do harm.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_TRUE(z.posta.isEmpty());
}

// The application's own build in a test build: a real package, then the
// message file when KVELO_TEST_HLASENI names a folder.
TEST(ModelHlaseni, SkutecneSestaveniDoTestovaciZpravy) {
    Zaznam z;
    ModelHlaseni::Okoli o = ModelHlaseni::okoliAplikace();
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("zprava"));
    // Stands in for the environment variable, so the test does not depend on how it was started.
    o.testovaciSlozka = [slozka] { return std::optional<QString>(slozka); };
    o.ukazSoubor = [&z](const QString& cesta) { z.ukazane.append(cesta); };
    ModelHlaseni model(QStringLiteral("Přepis se nepovedl."), QStringLiteral("a@example.org"),
                       false, o);
    model.odesli();
    pockej(model);
    EXPECT_EQ(model.stav(), Stav(ModelHlaseni::Odeslano{ModelHlaseni::textTestovaciZprava}));
    ASSERT_TRUE(model.priloha().has_value());
    EXPECT_TRUE(QFile::exists(*model.priloha()));
    EXPECT_TRUE(model.priloha()->startsWith(test::TestovaciDomov::aktualni().podpora() +
                                            QStringLiteral("/hlaseni/kvelo-hlaseni-")));
    QFile f(slozka + QStringLiteral("/hlaseni.eml.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // value() returns an empty string past the end, so a message that is too short fails the
    // comparisons below instead of reading out of range.
    const QStringList radky = QString::fromUtf8(f.readAll()).split(u'\n');
    EXPECT_EQ(radky.value(2), QStringLiteral("Příloha: ") + *model.priloha());
    EXPECT_EQ(radky.value(4), QStringLiteral("Přepis se nepovedl."));
    EXPECT_EQ(radky.value(6), QStringLiteral("Odpověď prosím na: a@example.org"));
    // A test message ends with the written file; the package is not shown in the file manager.
    EXPECT_TRUE(z.ukazane.isEmpty());
}

}  // namespace
}  // namespace kvelo
