/*
 * Checks how a failed model download is turned into a title, a hint for the user and a flag saying
 * whether the failure is transient. Two tests build errors directly through the factories of
 * ChybaModelu and compare texts and flag, and one looks at the sizes in the hint about disk space.
 * The last goes the other way, from a caught exception through ChybaModelu::z to the matching
 * kind.
 */
#include "core/Format.h"
#include "models/ChybaModelu.h"

#include <QNetworkReply>

#include <cerrno>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(ChybaModelu, ServerCodesChooseTextsAndTransience) {
    struct Pripad {
        int kod;
        const char* titulek;
        // Selects the expected hint, independently of transience: 403 is not transient, yet its
        // hint still suggests trying again, while 404 and 410 send the user to a new version.
        bool nenalezeno;
        bool prechodna;
    };
    const Pripad pripady[] = {
        {404, "Model na serveru není (chyba 404).", true, false},
        {410, "Model na serveru není (chyba 410).", true, false},
        {403, "Server stahování odmítl (chyba 403).", false, false},
        {408, "Server stahování odmítl (chyba 408).", false, true},
        {429, "Server stahování odmítl (chyba 429).", false, true},
        {500, "Server s\u00A0modely má potíže (chyba 500).", false, true},
        {503, "Server s\u00A0modely má potíže (chyba 503).", false, true},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.kod);
        const ChybaModelu chyba = ChybaModelu::server(p.kod);
        EXPECT_EQ(chyba.titulek(), QString::fromUtf8(p.titulek));
        EXPECT_EQ(chyba.prechodna(), p.prechodna);
        EXPECT_EQ(chyba.napoveda(),
                  p.nenalezeno
                      ? QString::fromUtf8("Tahle verze Kvela hledá model na adrese, která už "
                                          "neplatí. Stáhni novou verzi z\u00A0") +
                            ChybaModelu::web() + "."
                      : QString::fromUtf8("Zkus to za pár minut znovu tlačítkem „Pokračovat“."));
    }
}

TEST(ChybaModelu, OtherKindsAndTheirTransience) {
    struct Pripad {
        ChybaModelu chyba;
        const char* titulek;
        bool prechodna;
    };
    // The titles hold non-breaking spaces, so an ordinary space in their place would fail the
    // comparison.
    const Pripad pripady[] = {
        {ChybaModelu::bezPripojeni(), "Počítač není připojený k\u00A0internetu.", true},
        {ChybaModelu::spojeniPreruseno(), "Stahování modelu se přerušilo.", true},
        {ChybaModelu::casovyLimit(), "Server s\u00A0modelem dlouho neodpovídá.", true},
        {ChybaModelu::zapis("POSIX 13"), "Model se nepodařilo uložit na disk.", false},
        {ChybaModelu::neznama("x"), "Model se nepodařilo stáhnout.", false},
        {ChybaModelu::necekanaOdpoved("y"), "Místo modelu přišlo ze sítě něco jiného.", false},
        {ChybaModelu::poskozeny(), "Stažený model je poškozený.", false},
        {ChybaModelu::maloMista(1, 2), "Na disku není dost místa pro model.", false},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.titulek);
        EXPECT_EQ(p.chyba.titulek(), QString::fromUtf8(p.titulek));
        EXPECT_EQ(p.chyba.prechodna(), p.prechodna);
        // The technical detail never reaches the user.
        EXPECT_FALSE(p.chyba.napoveda().contains("POSIX"));
    }
    EXPECT_TRUE(ChybaModelu::neznama("x").napoveda().contains(ChybaModelu::kontakt()));
}

TEST(ChybaModelu, NotEnoughSpaceNamesBothSizesAndNeverANegativeOne) {
    // The first argument is the space needed, the second the space free. A negative need is shown
    // as zero. Expected sizes go through Format::velikost as well, so this test does not fix how
    // sizes are written.
    const QString napoveda = ChybaModelu::maloMista(-5, 2'000'000).napoveda();
    EXPECT_EQ(napoveda, "Ke stažení je potřeba " + Format::velikost(0) +
                            " volného místa (model a\u00A0rezerva pro systém), volných je " +
                            Format::velikost(2'000'000) +
                            ". Uvolni místo a\u00A0klikni na „Pokračovat“.");
}

TEST(ChybaModelu, MapsThrownErrors) {
    struct Pripad {
        std::exception_ptr chyba;
        ChybaModelu cekana;
    };
    // A ChybaModelu that was thrown must come back as it was, not wrapped as an unknown error.
    const ChybaModelu vlastni = ChybaModelu::server(418);
    // Network errors with a kind of their own map to it, and others become unknown with the
    // numeric Qt code as detail, here 6. A full disk becomes lack of space with zero sizes, since
    // errno carries none. Other file errors keep their errno: EACCES is 13.
    const Pripad pripady[] = {
        {std::make_exception_ptr(vlastni), vlastni},
        {std::make_exception_ptr(ChybaSite(QNetworkReply::HostNotFoundError)),
         ChybaModelu::bezPripojeni()},
        {std::make_exception_ptr(ChybaSite(QNetworkReply::RemoteHostClosedError)),
         ChybaModelu::spojeniPreruseno()},
        {std::make_exception_ptr(ChybaSite(QNetworkReply::TimeoutError)),
         ChybaModelu::casovyLimit()},
        {std::make_exception_ptr(ChybaSite(QNetworkReply::SslHandshakeFailedError)),
         ChybaModelu::neznama("QNetworkReply 6")},
        {std::make_exception_ptr(ChybaSouboru(ENOSPC)), ChybaModelu::maloMista(0, 0)},
        {std::make_exception_ptr(ChybaSouboru(EACCES)), ChybaModelu::zapis("POSIX 13")},
        {std::make_exception_ptr(std::runtime_error("jiná")), ChybaModelu::neznama("jiná")},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.cekana.what());
        EXPECT_EQ(ChybaModelu::z(p.chyba), p.cekana);
    }
}

}  // namespace
}  // namespace kvelo
