/*
 * Checks the footer in two halves: which items it offers for a given input, and when the stored
 * wizard settings call for the item that finishes the setup. The item list is computed by a static
 * function from plain values, so the cases need no application state; the widget then turns such a
 * list into buttons that report their kind to one callback. The second test writes the wizard's
 * keys to the shared settings domain and removes them again.
 */
#include "ui/popover/LiPaticka.h"

#include "app/popover/AkcePopoveru.h"
#include "core/KliceNastaveni.h"
#include "core/Nastaveni.h"
#include "ui/spolecne/LiTlacitko.h"
#include "wizard/PruvodceInstalace.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using D = LiPaticka::Druh;

QStringList titulky(const QList<LiPaticka::Polozka>& polozky) {
    QStringList vysledek;
    for (const LiPaticka::Polozka& p : polozky) {
        vysledek.append(p.titulek);
    }
    return vysledek;
}

TEST(LiPaticka, ItemsFollowTheWizardUpdatesAndTheRecording) {
    struct Pripad {
        const char* nazev;
        // The values stand in this order: whether to offer finishing the setup, whether there is
        // an update service, the version found if any, and whether a recording is running.
        LiPaticka::Vstup vstup;
        QStringList titulky;
    };
    const QString knihovna = QStringLiteral("Otevřít knihovnu");
    const QString nahlasit = QStringLiteral("Nahlásit problém…");
    // The first item changes its title, the last one says that quitting also stops the recording,
    // and the update item is there only with a service. With a service, {false, true, "1.4.2",
    // false} offers to install that version, and without a version it offers to look for one.
    const Pripad pripady[] = {
        {"vychozi",
         {},
         {QStringLiteral("Průvodce prvním spuštěním…"), knihovna, nahlasit,
          QStringLiteral("Ukončit")}},
        {"dokoncit nastaveni pri nahravani",
         {true, false, std::nullopt, true},
         {QStringLiteral("Dokončit nastavení…"), knihovna, nahlasit,
          QStringLiteral("Zastavit a\u00A0ukončit")}},
        {"kontrola aktualizaci",
         {false, true, std::nullopt, false},
         {QStringLiteral("Průvodce prvním spuštěním…"), knihovna, nahlasit,
          QStringLiteral("Zkontrolovat aktualizace…"), QStringLiteral("Ukončit")}},
        {"nalezena aktualizace",
         {false, true, QStringLiteral("1.4.2"), false},
         {QStringLiteral("Průvodce prvním spuštěním…"), knihovna, nahlasit,
          QStringLiteral("Nainstalovat aktualizaci 1.4.2…"), QStringLiteral("Ukončit")}},
        // Without an update service a found version changes nothing.
        {"bez sluzby",
         {false, false, QStringLiteral("1.4.2"), false},
         {QStringLiteral("Průvodce prvním spuštěním…"), knihovna, nahlasit,
          QStringLiteral("Ukončit")}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QList<LiPaticka::Polozka> polozky = LiPaticka::polozky(p.vstup);
        EXPECT_EQ(titulky(polozky), p.titulky);
        // The library stays second and quitting stays last in each case, whether or not the update
        // item is between them, so the shortcuts can be checked by position.
        EXPECT_EQ(polozky[1].zkratka, QStringLiteral("Ctrl+O"));
        EXPECT_EQ(polozky.last().zkratka, QStringLiteral("Ctrl+Q"));
    }

    // Declared before the footer, whose callback writes into it by reference.
    std::vector<D> stisknuto;
    LiPaticka paticka([&](D druh) { stisknuto.push_back(druh); });
    paticka.nastav(LiPaticka::polozky({true, true, std::nullopt, false}));
    // Finishing the setup and an update service without a found version give the full set of five.
    // The later comparison expects one report per button, in the order of the items.
    ASSERT_EQ(paticka.tlacitka().size(), 5);
    for (LiTlacitko* t : paticka.tlacitka()) {
        EXPECT_EQ(t->height(), 26);
        t->click();
    }
    EXPECT_EQ(stisknuto, (std::vector<D>{D::dokoncitNastaveni, D::knihovna, D::nahlasit,
                                         D::aktualizace, D::ukoncit}));
}

// "Dokončit nastavení" only when the wizard is due, has stopped opening by
// itself, and this is not an installation from before the wizard.
TEST(LiPaticka, FinishingTheSetupIsOfferedOnlyWhenTheWizardGaveUp) {
    // An empty optional means that the key is missing from the settings, which is not the same as
    // a stored false.
    struct Pripad {
        const char* nazev;
        std::optional<qint64> otevren;
        std::optional<bool> dokoncen;
        std::optional<bool> stavajici;
        bool nabidnout;
    };
    // The limit lies between one automatic opening and two. Two openings alone lead to the offer,
    // even with a stored false for an existing installation, while a finished wizard or an
    // existing installation rules it out despite the two.
    const Pripad pripady[] = {
        {"cista instalace", std::nullopt, std::nullopt, std::nullopt, false},
        {"otevrel se jednou", 1, std::nullopt, std::nullopt, false},
        {"otevrel se dvakrat", 2, std::nullopt, false, true},
        {"dokoncen", 2, true, std::nullopt, false},
        {"stavajici instalace", 2, std::nullopt, true, false},
    };
    DomenaNastaveni& d = Nastaveni::domena();
    // Created once, before any case writes its keys, so dokoncitNastaveni has to read the settings
    // anew at each call.
    const AkcePopoveru akce = AkcePopoveru::vychozi();
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // The keys are removed first because a case writes only those it has a value for; the
        // others would keep what the previous case stored.
        d.odeber(KliceNastaveni::pruvodce::automatickyOtevren);
        d.odeber(KliceNastaveni::pruvodce::dokoncen);
        d.odeber(KliceNastaveni::pruvodceStavajiciInstalace);
        if (p.otevren) {
            d.nastavCeleCislo(KliceNastaveni::pruvodce::automatickyOtevren, *p.otevren);
        }
        if (p.dokoncen) {
            d.nastavLogickou(KliceNastaveni::pruvodce::dokoncen, *p.dokoncen);
        }
        if (p.stavajici) {
            d.nastavLogickou(KliceNastaveni::pruvodceStavajiciInstalace, *p.stavajici);
        }
        EXPECT_EQ(akce.dokoncitNastaveni(), p.nabidnout);
    }
    // The domain is shared with other tests, which must not find the last case's values in it.
    d.odeber(KliceNastaveni::pruvodce::automatickyOtevren);
    d.odeber(KliceNastaveni::pruvodce::dokoncen);
    d.odeber(KliceNastaveni::pruvodceStavajiciInstalace);
}

}  // namespace
}  // namespace kvelo
