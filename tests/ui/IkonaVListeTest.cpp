#include "ui/tray/IkonaVListe.h"
#include "ui/tray/PolozkaListy.h"

#include "Cekani.h"
#include "core/Hodiny.h"
#include "koren/AppStav.h"
#include "koren/ZapojOvladac.h"
#include "store/Seance.h"

#include "brand/Glyf.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using Druh = Rizeni::StavIkony::Druh;
using Rizeni::StavIkony;

// The title of each state: the progress truncated to whole per cent, the
// recording's length from one hour on with hours, the countdown's seconds.
TEST(IkonaVListe, TitulkyStavu) {
    const struct {
        StavIkony stav;
        double delka;
        std::optional<int> odpocet;
        QString titulek;
        int velikost;  // pixels of the title font; 0 for no font
    } pripady[] = {
        {StavIkony::zpracovani(0.999), 0, {}, QStringLiteral(" 99\u00A0%"), 12},
        {StavIkony::zpracovani(1.0), 0, {}, QStringLiteral(" 100\u00A0%"), 12},
        {StavIkony::zpracovani(0.42), 0, {}, QStringLiteral(" 42\u00A0%"), 12},
        {StavIkony::zpracovani(std::nullopt), 0, {}, QStringLiteral(" …"), 12},
        {StavIkony::nahravani(false), 3599.9, {}, QStringLiteral(" 59:59"), 13},
        {StavIkony::nahravani(true), 3600, {}, QStringLiteral(" 1:00:00"), 13},
        {{Druh::nabidka, false, {}}, 0, 7, QStringLiteral(" 7"), 13},
        {{Druh::nabidka, false, {}}, 0, {}, QString(), 0},
        {{Druh::necinna, false, {}}, 12, 3, QString(), 0},
        {{Druh::upozorneni, false, {}}, 0, {}, QString(), 0},
        {{Druh::nepripraveno, false, {}}, 0, {}, QString(), 0},
    };
    for (const auto& p : pripady) {
        const IkonaVListe::Vzhled v = IkonaVListe::vzhled(p.stav, p.delka, p.odpocet);
        EXPECT_EQ(v.titulek.text, p.titulek) << p.titulek.toStdString();
        EXPECT_EQ(v.titulek.pismo.has_value(), p.velikost != 0) << p.titulek.toStdString();
        if (v.titulek.pismo) {
            EXPECT_EQ(v.titulek.pismo->pixelSize(), p.velikost) << p.titulek.toStdString();
        }
        ASSERT_TRUE(v.obrazek) << p.titulek.toStdString();
        EXPECT_FALSE(v.obrazek->isNull());
        // What a screen reader reads of the picture.
        EXPECT_EQ(v.obrazek->text(QStringLiteral("Description")), QStringLiteral("Kvelo"))
            << p.titulek.toStdString();
    }
}

// While recording, the item asks for the picture five times a second, at
// every height: each state is drawn once, its titles still follow the clock,
// and another text colour (whose opposite is the halo) is drawn anew.
TEST(IkonaVListe, KresliKazdyStavJednou) {
    const auto obrazek = [](const IkonaVListe::Vzhled& v) { return *v.obrazek; };
    const IkonaVListe::Vzhled prvni = IkonaVListe::vzhled(StavIkony::nahravani(false), 5, {}, 2);
    const IkonaVListe::Vzhled druhy = IkonaVListe::vzhled(StavIkony::nahravani(false), 6, {}, 2);
    EXPECT_EQ(obrazek(druhy).cacheKey(), obrazek(prvni).cacheKey());
    EXPECT_NE(druhy.titulek.text, prvni.titulek.text);
    const QImage jinde = obrazek(IkonaVListe::vzhled(StavIkony::nahravani(false), 6, {}, 1));
    EXPECT_NE(jinde.cacheKey(), obrazek(prvni).cacheKey());
    const QImage svetly =
        obrazek(IkonaVListe::vzhled(StavIkony::nahravani(false), 6, {}, 2, Qt::white));
    EXPECT_NE(svetly, obrazek(prvni));
}

// Idle and processing are templates the panel tints; the dots and the
// triangles keep their colours; a recording with a problem is wider by the
// triangle beside the glyph.
TEST(IkonaVListe, Obrazky) {
    EXPECT_TRUE(IkonaVListe::vzhled({Druh::necinna, false, {}}, 0, {}).sablona);
    EXPECT_TRUE(IkonaVListe::vzhled(StavIkony::zpracovani(0.5), 0, {}).sablona);
    EXPECT_FALSE(IkonaVListe::vzhled({Druh::nabidka, false, {}}, 0, {}).sablona);
    EXPECT_FALSE(IkonaVListe::vzhled(StavIkony::nahravani(false), 0, {}).sablona);
    EXPECT_FALSE(IkonaVListe::vzhled({Druh::upozorneni, false, {}}, 0, {}).sablona);
    const QImage bez = *IkonaVListe::vzhled(StavIkony::nahravani(false), 0, {}).obrazek;
    const QImage s = *IkonaVListe::vzhled(StavIkony::nahravani(true), 0, {}).obrazek;
    EXPECT_EQ(s.width(), bez.width() + 2 + 12);
    // Red sign plate and yellow one differ.
    const QImage cerveny = *IkonaVListe::trojuhelnik(14, true);
    const QImage zluty = *IkonaVListe::trojuhelnik(14, false);
    EXPECT_NE(cerveny, zluty);
    EXPECT_EQ(cerveny.width(), 14);
}

// The WCAG contrast ratio of two opaque colours.
double kontrast(const QColor& a, const QColor& b) {
    const auto jas = [](const QColor& c) {
        const auto slozka = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * slozka(c.redF()) + 0.7152 * slozka(c.greenF()) + 0.0722 * slozka(c.blueF());
    };
    const double x = jas(a);
    const double y = jas(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The share of the picture's covered pixels (half opaque or more) that,
// painted on `pozadi`, stand out from it by WCAG's 3:1 for graphics.
double viditelnyPodil(const QImage& obrazek, const QColor& pozadi) {
    QImage plocha(obrazek.size(), QImage::Format_ARGB32);
    plocha.fill(pozadi);
    {
        QPainter p(&plocha);
        QImage bezMeritka = obrazek;
        bezMeritka.setDevicePixelRatio(1);
        p.drawImage(0, 0, bezMeritka);
    }
    const QImage alfa = obrazek.convertToFormat(QImage::Format_ARGB32);
    int pokryto = 0;
    int videt = 0;
    for (int y = 0; y < alfa.height(); ++y) {
        for (int x = 0; x < alfa.width(); ++x) {
            if (qAlpha(alfa.pixel(x, y)) < 128) {
                continue;
            }
            ++pokryto;
            if (kontrast(plocha.pixelColor(x, y), pozadi) >= 3) {
                ++videt;
            }
        }
    }
    return pokryto == 0 ? 0 : double(videt) / pokryto;
}

// The glyph shows on a dark panel as on a light one, whichever text colour
// the application has: at the panels' common heights a good part of it
// stands out from black and from white alike.
TEST(IkonaVListe, GlyfJeVidetNaTmaveISvetleListe) {
    const StavIkony stavy[] = {{Druh::necinna, false, {}},
                               {Druh::nabidka, false, {}},
                               StavIkony::nahravani(false),
                               StavIkony::zpracovani(0.5)};
    for (const int vyska : {16, 22, 24}) {
        for (const StavIkony& stav : stavy) {
            for (const QColor text : {QColor(Qt::black), QColor(Qt::white)}) {
                const auto v =
                    IkonaVListe::vzhled(stav, 0, {}, vyska / KveloZnacka::GlyfGeo::vyska, text);
                ASSERT_TRUE(v.obrazek);
                EXPECT_EQ(v.obrazek->height(), vyska);
                for (const QColor pozadi : {QColor(Qt::black), QColor(Qt::white)}) {
                    EXPECT_GE(viditelnyPodil(*v.obrazek, pozadi), 0.3)
                        << vyska << " px, state " << int(stav.druh) << ", text "
                        << text.name().toStdString() << " on " << pozadi.name().toStdString();
                }
            }
        }
    }
}

// The title stays out of the picture, which a panel squeezes into a square;
// the tooltip carries it after the state's sentence.
TEST(IkonaVListe, TitulekJdeDoPopiskuNeDoObrazku) {
    const auto v = IkonaVListe::vzhled(StavIkony::nahravani(false), 75, {});
    ASSERT_TRUE(v.obrazek);
    EXPECT_EQ(v.obrazek->width(), int(KveloZnacka::GlyfGeo::sirkaAktivni));
    const struct {
        QString popisek;
        QString titulek;
        QString text;
    } pripady[] = {
        {QStringLiteral("Nahrávám hovor"), QStringLiteral(" 1:15"),
         QStringLiteral("Nahrávám hovor (1:15)")},
        {QStringLiteral("Zpracovávám přepis"), QStringLiteral(" 42\u00A0%"),
         QStringLiteral("Zpracovávám přepis (42\u00A0%)")},
        {QStringLiteral("Kvelo"), QString(), QStringLiteral("Kvelo")},
    };
    for (const auto& p : pripady) {
        EXPECT_EQ(IkonaVListe::sTitulkem(p.popisek, {p.titulek, {}}), p.text);
    }
}
TEST(IkonaVListe, Popisky) {
    IkonaVListe::Okolnosti nic;
    IkonaVListe::Okolnosti vse;
    vse.upozorneni = QStringLiteral("U");
    vse.chybiPovoleni = QStringLiteral("P");
    vse.problemModelu = QStringLiteral("M");
    vse.nepripraveno = Pripravenost::Problem{QStringLiteral("k"), QStringLiteral("R"), true};
    vse.nabidka = true;
    vse.popisNabidky = QStringLiteral("Hovor v Zoomu");
    IkonaVListe::Okolnosti jenPripravenost;
    jenPripravenost.nepripraveno =
        Pripravenost::Problem{QStringLiteral("k"), QStringLiteral("R"), false};
    IkonaVListe::Okolnosti sDotazem;
    sDotazem.dotaz = DotazNahravani{};
    sDotazem.dotaz->titulek = QStringLiteral("Schůzka skončila?");

    const struct {
        StavIkony stav;
        const IkonaVListe::Okolnosti& o;
        QString text;
    } pripady[] = {
        {{Druh::necinna, false, {}}, vse, QStringLiteral("Kvelo")},
        {{Druh::necinna, false, {}, true},
         vse,
         QStringLiteral("Nahrávky čekají na model pro přepis, přepíšu je, až se stáhne")},
        {StavIkony::nahravani(true), vse, QStringLiteral("Nahrávám, ale: U")},
        {StavIkony::nahravani(true), jenPripravenost, QStringLiteral("Nahrávám, ale: R")},
        {StavIkony::nahravani(true), nic, QStringLiteral("Nahrávám, ale: ")},
        {StavIkony::nahravani(false), nic, QStringLiteral("Nahrávám hovor")},
        {StavIkony::nahravani(false), sDotazem, QStringLiteral("Nahrávám. Schůzka skončila?")},
        {StavIkony::zpracovani(0.3), vse, QStringLiteral("Zpracovávám přepis")},
        {{Druh::nabidka, false, {}}, vse, QStringLiteral("Hovor v Zoomu")},
        {{Druh::nabidka, false, {}}, nic, QStringLiteral("Začal hovor")},
        {{Druh::upozorneni, false, {}}, vse, QStringLiteral("U")},
        {{Druh::upozorneni, false, {}}, jenPripravenost, QStringLiteral("R")},
        {{Druh::upozorneni, false, {}},
         nic,
         QStringLiteral("Přepis se nepovedl. Podrobnosti jsou v\u00A0nabídce Kvela.")},
        {{Druh::nepripraveno, false, {}}, vse, QStringLiteral("P")},
        {{Druh::nepripraveno, false, {}}, nic, QStringLiteral("Kvelo není připravené nahrávat.")},
    };
    for (const auto& p : pripady) {
        EXPECT_EQ(IkonaVListe::popisek(p.stav, p.o), p.text) << p.text.toStdString();
    }
}

// Under the item when the panel tells where it is (above it for a panel at
// the bottom), kept on screen; at the top right of the work area otherwise.
TEST(PolozkaListy, UmisteniPopoveru) {
    const QRect plocha(0, 30, 1280, 770);
    const QSize velikost(340, 400);
    const struct {
        std::optional<QRect> ikona;
        QPoint misto;
    } pripady[] = {
        {std::nullopt, {1280 - 340 - 4, 34}},
        {QRect(600, 4, 22, 22), {610 - 170, 30}},
        {QRect(1270, 4, 22, 22), {1280 - 340, 30}},
        {QRect(5, 4, 22, 22), {0, 30}},
        {QRect(600, 778, 22, 22), {610 - 170, 778 - 4 - 400}},
        // A click's point on a bottom panel, the only place it tells.
        {QRect(10, 795, 1, 1), {0, 795 - 4 - 400}},
    };
    for (const auto& p : pripady) {
        EXPECT_EQ(PolozkaListy::umisteniPopoveru(p.ikona, plocha, velikost), p.misto);
    }
}

// A burst of changes gives one refresh with the latest state, not one per
// change; a lone change after a quiet spell shows at once.
TEST(PolozkaListy, ObnovaNejvysPetkratZaSekundu) {
    zapojOvladac();
    ZverejnenyStav& stav = AppStav::shared().stav();
    PolozkaListy polozka(stav, nullptr, nullptr, nullptr);
    QStringList popisky;
    QObject::connect(&polozka, &PolozkaListy::obnoveno,
                     [&](const Rizeni::StavIkony&, const QString& p) { popisky << p; });
    for (int i = 0; i < 20; ++i) {
        stav.setUpozorneni(QStringLiteral("Varování %1").arg(i));
    }
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return !popisky.isEmpty(); }));
    QElapsedTimer ticho;
    ticho.start();
    test::dockejSUdalostmi([&] { return ticho.elapsed() > 3 * PolozkaListy::odstupObnoveniMs; });
    EXPECT_EQ(popisky, QStringList{QStringLiteral("Varování 19")});
    EXPECT_EQ(polozka.ikona().toolTip(), QStringLiteral("Varování 19"));

    stav.setUpozorneni(std::nullopt);
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return popisky.size() == 2; }));
    EXPECT_EQ(popisky.constLast(), QStringLiteral("Kvelo"));
}

// Without a tray the popover is a normal window, which Escape closes as it
// closes the popup, also from a control inside that leaves the key.
TEST(PolozkaListy, ThePopoverAsAWindowClosesWithEscape) {
    zapojOvladac();
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    QPointer<QLineEdit> pole;
    PolozkaListy polozka(
        AppStav::shared().stav(),
        [&]() -> QWidget* {
            auto* popover = new QWidget;
            pole = new QLineEdit(popover);
            return popover;
        },
        nullptr, nullptr);
    polozka.ukaz();
    ASSERT_TRUE(polozka.popoverOtevreny());
    ASSERT_NE(polozka.popover()->windowType(), Qt::Popup);
    QTest::keyClick(pole, Qt::Key_Escape);
    EXPECT_FALSE(polozka.popoverOtevreny());
}

// While recording, the tick moves the time ten times a second and the item
// shows it in whole seconds: it is refreshed when the second turns, not at
// every tick. The recording's start is a local time, the tick's a UTC one.
TEST(PolozkaListy, HodinyNahravaniObnovujeJenNovaSekunda) {
    zapojOvladac();
    ZverejnenyStav& stav = AppStav::shared().stav();
    const QDateTime zacatek = Hodiny::ted();
    stav.setTed(zacatek.toUTC());
    stav.setSeance(Seance::nova(QStringLiteral("mac"), std::nullopt, std::nullopt, zacatek));
    PolozkaListy polozka(stav, nullptr, nullptr, nullptr);
    QStringList popisky;
    QObject::connect(&polozka, &PolozkaListy::obnoveno,
                     [&](const Rizeni::StavIkony&, const QString& p) { popisky << p; });
    for (int ms = 100; ms < 1000; ms += 100) {
        stav.setTed(zacatek.toUTC().addMSecs(ms));
    }
    QElapsedTimer ticho;
    ticho.start();
    test::dockejSUdalostmi([&] { return ticho.elapsed() > 3 * PolozkaListy::odstupObnoveniMs; });
    EXPECT_TRUE(popisky.isEmpty()) << popisky.join(QLatin1Char('|')).toStdString();

    stav.setTed(zacatek.toUTC().addMSecs(1000));
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return !popisky.isEmpty(); }));
    EXPECT_EQ(popisky, QStringList{QStringLiteral("Nahrávám hovor (0:01)")});
    stav.setSeance(std::nullopt);
}

}  // namespace
}  // namespace kvelo
