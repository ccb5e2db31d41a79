
#include "core/Format.h"
#include "store/Knihovna.h"
#include "store/OdlozeneSoubory.h"
#include "store/Sklad.h"
#include "ui/library/KNDetailSloupec.h"
#include "ui/library/KNKnihovnaView.h"
#include "ui/library/KNOdlozenyPrepis.h"
#include "ui/spolecne/LiCekani.h"

#include "Cekani.h"
#include "KnihovnaNaDisku.h"
#include "TestovaciHodiny.h"
#include "TestovaciSoubory.h"

#include <QDir>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <mutex>

namespace kvelo {
namespace {

// A sync service of the test's own: the files it holds back are not on this
// computer, and every request for a file is noted. The store asks from its
// reading threads too.
class SluzbaSynchronizace {
public:
    void nainstaluj() {
        Sklad::nastavTestOdlozeny([this](const QString& soubor) {
            const std::lock_guard drzeni(zamek_);
            return zadrzene_.contains(QDir::cleanPath(soubor));
        });
        Sklad::nastavTestStazeni([this](const QString& soubor) {
            const std::lock_guard drzeni(zamek_);
            pozadavky_.append(QDir::cleanPath(soubor));
        });
    }
    ~SluzbaSynchronizace() {
        Sklad::nastavTestOdlozeny({});
        Sklad::nastavTestStazeni({});
    }

    void zadrz(const QString& soubor) {
        const std::lock_guard drzeni(zamek_);
        zadrzene_.insert(QDir::cleanPath(soubor));
    }
    // The file has come.
    void dorucit(const QString& soubor) {
        const std::lock_guard drzeni(zamek_);
        zadrzene_.remove(QDir::cleanPath(soubor));
    }
    qsizetype pozadavku(const QString& soubor) const {
        const std::lock_guard drzeni(zamek_);
        return pozadavky_.count(QDir::cleanPath(soubor));
    }

private:
    mutable std::mutex zamek_;
    QSet<QString> zadrzene_;
    QStringList pozadavky_;
};

class KNOdlozenyPrepisTest : public test::KnihovnaNaDisku {
protected:
    // After the store's fixture, which empties the seams.
    void SetUp() override {
        KnihovnaNaDisku::SetUp();
        sluzba.nainstaluj();
    }

    // The placeholder the library lists for the file.
    static std::optional<Prepis> zastupny(const QString& soubor) {
        for (const Prepis& p : kn().prepisy()) {
            if (p.odlozeny && QDir::cleanPath(p.url) == QDir::cleanPath(soubor)) {
                return p;
            }
        }
        return std::nullopt;
    }

    // Selects the placeholder alone and waits for the column to wait for it.
    static KNOdlozenyPrepis* vyber(KNKnihovnaView& v, const Prepis& zastupny) {
        test::stavOkna().nastavVyber({model().klic(zastupny)});
        EXPECT_TRUE(test::dockejSUdalostmi([&] { return v.detail()->odlozeny() != nullptr; }));
        return v.detail()->odlozeny();
    }

    // The column shows the transcript's own detail, with its text.
    static bool otevreny(KNKnihovnaView& v, const QString& id) {
        const KNDetailPrepisu* d = v.detail()->detail();
        return d != nullptr && v.detail()->currentWidget() == d && d->prepis().id == id &&
               !d->prepis().odlozeny && d->prepis().telo.contains(QStringLiteral("Dobrý den."));
    }

    test::TestovaciHodiny hodiny;
    SluzbaSynchronizace sluzba;
};

// A file whose header the library remembers keeps its id: the view names
// it, says what happens, shows the indicator and asks for the file; it asks
// again only once a minute has passed; the transcript opens when its file
// has come.
TEST_F(KNOdlozenyPrepisTest, TheViewAsksForTheFileAgainAfterAMinuteAndOpensItWhenItComes) {
    const Prepis ulozeny = Sklad::uloz(novy(QStringLiteral("Porada s dodavatelem")));
    sluzba.zadrz(ulozeny.url);
    kn().obnov();
    const std::optional<Prepis> z = zastupny(ulozeny.url);
    ASSERT_TRUE(z);
    ASSERT_EQ(z->id, ulozeny.id);
    // Listing a file the library knows asks for nothing.
    EXPECT_EQ(sluzba.pozadavku(ulozeny.url), 0);

    auto v = okno();
    KNOdlozenyPrepis* cekani = vyber(*v, *z);
    ASSERT_TRUE(cekani);
    const QStringList texty = v->detail()->texty();
    EXPECT_TRUE(texty.contains(QStringLiteral("Porada s dodavatelem")));
    EXPECT_TRUE(texty.contains(QStringLiteral(
        "Tenhle přepis právě stahuje synchronizační služba do tohohle počítače. Otevře "
        "se sám, jakmile bude stažený.")))
        << texty.join('|').toStdString();
    EXPECT_TRUE(cekani->cekani()->isVisible());
    EXPECT_EQ(sluzba.pozadavku(ulozeny.url), 1);

    // The first tick after a minute asks again.
    hodiny.posun(KNOdlozenyPrepis::znovuPo + KNOdlozenyPrepis::tik);
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return sluzba.pozadavku(ulozeny.url) == 2; }));
    EXPECT_EQ(v->detail()->odlozeny(), cekani);

    sluzba.dorucit(ulozeny.url);
    hodiny.posun(KNOdlozenyPrepis::tik);
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return otevreny(*v, ulozeny.id); }));
    EXPECT_EQ(v->detail()->odlozeny(), nullptr);
    EXPECT_EQ(test::stavOkna().vyber(), QSet<QString>{ulozeny.id});
}

// A file known only by its name is listed under an id made from its path;
// once it has come it holds the transcript's own id, and the selection
// moves to it, so that its detail opens by itself.
TEST_F(KNOdlozenyPrepisTest, AFileKnownByItsNameAloneIsReselectedUnderItsOwnIdOnArrival) {
    const Prepis p = novy(QStringLiteral("Porada"), QStringLiteral("Klienti"));
    // Named as the store names files: the date and time, then the title.
    const QString soubor = vKnihovne(QStringLiteral("Klienti/") + Format::souborDatum(p.datum) +
                                     QStringLiteral(" Porada.md"));
    sluzba.zadrz(soubor);
    ASSERT_TRUE(test::zapisSoubor(soubor, p.markdown().toUtf8()));
    kn().obnov();
    const std::optional<Prepis> z = zastupny(soubor);
    ASSERT_TRUE(z);
    EXPECT_NE(z->id, p.id);
    EXPECT_EQ(z->nazev, QStringLiteral("Porada"));

    auto v = okno();
    ASSERT_TRUE(vyber(*v, *z));
    EXPECT_GE(sluzba.pozadavku(soubor), 1);

    sluzba.dorucit(soubor);
    hodiny.posun(KNOdlozenyPrepis::tik);
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return otevreny(*v, p.id); }));
    EXPECT_EQ(test::stavOkna().vyber(), QSet<QString>{p.id});
}

}  // namespace
}  // namespace kvelo
