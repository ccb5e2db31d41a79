#include "ui/povoleni/OknoPovoleni.h"

#include "SdilenyVzhled.h"
#include "brand/Ikona.h"
#include "snimky/nahledy/Nahled.h"
#include "ui/VzhledAplikace.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/Symboly.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using P = PruvodcePovoleni;

QStringList tlacitka(const QWidget& w) {
    QStringList texty;
    for (const QPushButton* b : w.findChildren<QPushButton*>()) {
        texty << b->text();
    }
    return texty;
}

bool maRadek(const QWidget& w, const QString& nazev) {
    return w.findChild<QWidget*>(nazev) != nullptr;
}

// The wording by what is missing and by the update, the controls by each
// permission's state, and the notification row only for notifications
// not granted.
TEST(OknoPovoleni, StavyATlacitka) {
    const struct {
        KontrolaPovoleni::Stav stav;
        bool poMigraci;
        QString titulek;
        QStringList tlacitka;
        bool oznameni;
    } pripady[] = {
        {{P::zamitnuto, P::povoleno, std::nullopt},
         false,
         QStringLiteral("Kvelo potřebuje povolení"),
         {QStringLiteral("Otevřít Nastavení"), QStringLiteral("Později")},
         false},
        {{P::nezjisteno, P::ceka, P::povoleno},
         true,
         QStringLiteral("Kvelo potřebuje znovu povolení"),
         {QStringLiteral("Povolit"), QStringLiteral("Povolit"), QStringLiteral("Později")},
         false},
        {{P::povoleno, std::nullopt, P::zamitnuto},
         false,
         QStringLiteral("Hotovo, Kvelo může nahrávat"),
         {QStringLiteral("Otevřít Nastavení"), QStringLiteral("Zavřít")},
         true},
        {{P::povoleno, P::povoleno, P::nezjisteno},
         true,
         QStringLiteral("Hotovo, Kvelo může nahrávat"),
         {QStringLiteral("Povolit"), QStringLiteral("Zavřít")},
         true},
    };
    for (const auto& p : pripady) {
        ModelPovoleni model(p.stav, p.poMigraci, true);
        PovoleniView view(model, {});
        EXPECT_EQ(view.titulek(), p.titulek);
        EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("titulek"))->text(), p.titulek);
        EXPECT_EQ(tlacitka(view), p.tlacitka) << p.titulek.toStdString();
        EXPECT_TRUE(maRadek(view, QStringLiteral("Mikrofon")));
        EXPECT_TRUE(maRadek(view, QStringLiteral("Zvuk počítače")));
        EXPECT_EQ(maRadek(view, QStringLiteral("Oznámení")), p.oznameni);
    }
}

// The permissions are rows of one card and every button is the shared
// one, its label clear of its edges, in each state; the renders show the
// window under its title bar, as the desktop does.
TEST(OknoPovoleni, SdilenyVzhledAOkno) {
    const KontrolaPovoleni::Stav stavy[] = {
        {P::nezjisteno, P::nezjisteno, std::nullopt},
        {P::povoleno, P::zamitnuto, std::nullopt},
        {P::povoleno, P::povoleno, std::nullopt},
        {P::nezjisteno, P::povoleno, P::zamitnuto},
    };
    for (const KontrolaPovoleni::Stav& stav : stavy) {
        ModelPovoleni model(stav, false, true);
        PovoleniView view(model, {});
        view.show();
        SCOPED_TRACE(view.titulek().toStdString());
        const auto* karta = view.findChild<QGroupBox*>(QStringLiteral("povoleni"));
        ASSERT_NE(karta, nullptr);
        EXPECT_TRUE(test::veSdilenemVzhledu(*karta));
        test::ocekavejSdilenaTlacitka(view);
        // The window ends its margin below the last button, its height the
        // one its wrapped texts take.
        const auto* zavrit = view.findChild<QPushButton*>(QStringLiteral("zavrit"));
        ASSERT_NE(zavrit, nullptr);
        EXPECT_EQ(view.height() - zavrit->mapTo(&view, QPoint(0, zavrit->height())).y(),
                  LiMiryPovoleni::okraj);
    }
    int oken = 0;
    for (const Nahled& n : nahledyPovoleni()) {
        if (n.obrazovka == QStringLiteral("povoleni")) {
            ++oken;
            const std::unique_ptr<Scena> scena = n.vyrob();
            ASSERT_TRUE(scena->titulekOkna) << n.stav.toStdString();
            EXPECT_EQ(scena->titulekOkna(), QStringLiteral("Kvelo"));
        }
    }
    EXPECT_EQ(oken, 4);
}

// `w` alone, without its background, at `hustota` device pixels a pixel,
// as the renders paint it.
QImage vykresli(QWidget& w, qreal hustota) {
    QImage obraz(w.size() * hustota, QImage::Format_ARGB32_Premultiplied);
    obraz.setDevicePixelRatio(hustota);
    obraz.fill(Qt::transparent);
    w.render(&obraz, QPoint(), QRegion(), QWidget::DrawChildren);
    return obraz;
}

// The symbol of the row named `nazev`: its label that shows a picture.
QLabel* symbolRadku(const QWidget& view, const QString& nazev) {
    const auto* radek = view.findChild<QWidget*>(nazev);
    if (radek == nullptr) {
        return nullptr;
    }
    for (QLabel* l : radek->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!l->pixmap().isNull()) {
            return l;
        }
    }
    return nullptr;
}

// The colour most of a picture's opaque pixels have: a symbol's own.
QColor hlavniBarva(const QImage& obraz) {
    QHash<QRgb, int> pocty;
    for (int y = 0; y < obraz.height(); ++y) {
        for (int x = 0; x < obraz.width(); ++x) {
            const QRgb b = obraz.pixel(x, y);
            if (qAlpha(b) == 255) {
                ++pocty[b];
            }
        }
    }
    QRgb nejcastejsi = 0;
    int nejvic = 0;
    for (auto i = pocty.cbegin(); i != pocty.cend(); ++i) {
        if (i.value() > nejvic) {
            nejvic = i.value();
            nejcastejsi = i.key();
        }
    }
    return nejvic > 0 ? QColor::fromRgba(nejcastejsi) : QColor();
}

double jas(const QColor& c) {
    const auto slozka = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * slozka(c.redF()) + 0.7152 * slozka(c.greenF()) + 0.0722 * slozka(c.blueF());
}

double kontrast(const QColor& a, const QColor& b) {
    const double x = jas(a);
    const double y = jas(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// An icon theme in a temporary folder that has every row's symbol as a
// picture of its own (a red square), made the application's theme for the
// fixture's life.
class TemaSeSymboly {
public:
    TemaSeSymboly() : cesty_(QIcon::themeSearchPaths()), nazev_(QIcon::themeName()) {
        QDir(slozka_.path()).mkpath(QStringLiteral("zkusebni/16x16/apps"));
        QFile index(slozka_.filePath(QStringLiteral("zkusebni/index.theme")));
        EXPECT_TRUE(index.open(QIODevice::WriteOnly));
        index.write(
            "[Icon Theme]\nName=zkusebni\nDirectories=16x16/apps\n\n"
            "[16x16/apps]\nSize=16\nType=Fixed\n");
        index.close();
        QImage ctverec(16, 16, QImage::Format_ARGB32);
        ctverec.fill(Qt::red);
        for (const char* nazev :
             {"audio-input-microphone", "audio-volume-high", "preferences-system-notifications"}) {
            EXPECT_TRUE(ctverec.save(slozka_.filePath(
                QStringLiteral("zkusebni/16x16/apps/%1.png").arg(QLatin1String(nazev)))));
        }
        QIcon::setThemeSearchPaths({slozka_.path()});
        QIcon::setThemeName(QStringLiteral("zkusebni"));
        EXPECT_TRUE(QIcon::hasThemeIcon(QStringLiteral("audio-volume-high")));
    }
    ~TemaSeSymboly() {
        QIcon::setThemeSearchPaths(cesty_);
        QIcon::setThemeName(nazev_);
    }

private:
    QTemporaryDir slozka_;
    QStringList cesty_;
    QString nazev_;
};

// A row's symbol painted at twice the density is the symbol drawn at that
// density, not a picture of the screen's density enlarged: its edges stay
// as sharp as the symbol's own. The rows' symbols are one painted set also
// where the desktop's theme has pictures of its own for some of them.
TEST(OknoPovoleni, SymbolyJedneSadyOstreNaDvojnasobneHustote) {
    for (const bool sTematem : {false, true}) {
        SCOPED_TRACE(sTematem ? "with a theme" : "without a theme");
        std::optional<TemaSeSymboly> tema;
        if (sTematem) {
            tema.emplace();
        }
        ModelPovoleni model({P::nezjisteno, P::povoleno, P::nezjisteno}, false, true);
        PovoleniView view(model, {});
        view.setPalette(paletaAplikace(false));
        view.show();
        const struct {
            const char* radek;
            const char* symbol;
        } radky[] = {{"Mikrofon", "mic.fill"},
                     {"Zvuk počítače", "speaker.wave.2.fill"},
                     {"Oznámení", "bell.fill"}};
        for (const auto& r : radky) {
            SCOPED_TRACE(r.radek);
            QLabel* l = symbolRadku(view, QString::fromUtf8(r.radek));
            ASSERT_NE(l, nullptr);
            const QImage obraz = vykresli(*l, 2);
            QImage ocekavany(obraz.size(), QImage::Format_ARGB32_Premultiplied);
            ocekavany.setDevicePixelRatio(2);
            ocekavany.fill(Qt::transparent);
            {
                QPainter p(&ocekavany);
                const int strana = LiMiryPovoleni::velikostSymbolu;
                kresliNahradu(p, QString::fromUtf8(r.symbol),
                              QStyle::alignedRect(Qt::LeftToRight, l->alignment(),
                                                  QSize(strana, strana), l->contentsRect()),
                              LiBarvy::symbol.pro(view));
            }
            EXPECT_EQ(obraz, ocekavany);
        }
    }
}

// The granted speaker is drawn like the microphone and the bell beside it,
// in the window's symbol colour, which stands out from the card at least
// 3:1; not in a paler grey.
TEST(OknoPovoleni, ReproduktorVBarveSymbolu) {
    for (const bool tmave : {false, true}) {
        SCOPED_TRACE(tmave ? "dark" : "light");
        ModelPovoleni model({P::nezjisteno, P::povoleno, P::nezjisteno}, false, true);
        PovoleniView view(model, {});
        view.setPalette(paletaAplikace(tmave));
        view.show();
        QLabel* mikrofon = symbolRadku(view, QStringLiteral("Mikrofon"));
        QLabel* reproduktor = symbolRadku(view, QStringLiteral("Zvuk počítače"));
        QLabel* zvonek = symbolRadku(view, QStringLiteral("Oznámení"));
        ASSERT_TRUE(mikrofon && reproduktor && zvonek);
        const QColor barva = hlavniBarva(vykresli(*reproduktor, 1));
        EXPECT_EQ(barva, LiBarvy::symbol.pro(view));
        EXPECT_EQ(barva, hlavniBarva(vykresli(*mikrofon, 1)));
        EXPECT_EQ(barva, hlavniBarva(vykresli(*zvonek, 1)));
        EXPECT_GE(kontrast(barva, view.palette().color(QPalette::Base)), 3.0)
            << barva.name().toStdString();
    }
}

// The dark window shows the dark tile of the application, also when it
// turns dark after it was built (the renders set the scheme then).
TEST(OknoPovoleni, TmaveOknoMaTmavouDlazdici) {
    ModelPovoleni model({P::nezjisteno, P::nezjisteno, std::nullopt}, false, true);
    PovoleniView view(model, {});
    view.setPalette(paletaAplikace(false));
    view.show();
    QWidget* hlavicka = view.layout()->itemAt(0)->widget();
    ASSERT_NE(hlavicka, nullptr);
    QWidget* dlazdice = hlavicka->layout()->itemAt(0)->widget();
    ASSERT_NE(dlazdice, nullptr);
    const int strana = LiMiryPovoleni::ikona;
    ASSERT_EQ(dlazdice->size(), QSize(strana, strana));
    const auto ocekavana = [](KveloZnacka::Vzhled vzhled) {
        QImage obraz = KveloZnacka::obrazekIkony(strana * 2, vzhled)
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        obraz.setDevicePixelRatio(2);
        return obraz;
    };
    EXPECT_EQ(vykresli(*dlazdice, 2), ocekavana(KveloZnacka::Vzhled::svetly));
    view.setPalette(paletaAplikace(true));
    EXPECT_EQ(vykresli(*dlazdice, 2), ocekavana(KveloZnacka::Vzhled::tmavy));
}

// A preview never starts reading and none of its buttons acts.
TEST(OknoPovoleni, NahledNecte) {
    ModelPovoleni model({P::nezjisteno, P::ceka, std::nullopt}, false, true);
    PovoleniView view(model, {});
    view.show();
    EXPECT_FALSE(model.sleduje());
    for (QPushButton* b : view.findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("Povolit")) {
            b->click();
        }
    }
    EXPECT_FALSE(model.zvukUzZadan());
    EXPECT_EQ(model.stav().mikrofon, P::nezjisteno);
}

// A second opening brings the same window forward, whatever its wording.
TEST(OknoPovoleni, JednoOkno) {
    qputenv("KVELO_TEST_POVOLENI", "mikrofon=zamitnuto");
    OknoPovoleni::otevri(false);
    QWidget* prvni = OknoPovoleni::okno();
    ASSERT_NE(prvni, nullptr);
    EXPECT_EQ(prvni->windowTitle(), QStringLiteral("Kvelo"));
    OknoPovoleni::otevri(true);
    EXPECT_EQ(OknoPovoleni::okno(), prvni);
    EXPECT_EQ(prvni->findChild<PovoleniView*>()->titulek(),
              QStringLiteral("Kvelo potřebuje povolení"));
    auto* zavrit = prvni->findChild<QPushButton*>(QStringLiteral("zavrit"));
    ASSERT_NE(zavrit, nullptr);
    EXPECT_EQ(zavrit->text(), QStringLiteral("Později"));
    zavrit->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OknoPovoleni::okno(), nullptr);
    qunsetenv("KVELO_TEST_POVOLENI");
}

}  // namespace
}  // namespace kvelo
