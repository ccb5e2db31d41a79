/*
 * Draws the brand graphics into images and writes them as PNG files below a chosen folder. Both
 * entry points create one Zapis, send each finished image through its uloz and return the text it
 * holds at the end. The groups of the preview run share that object by reference and otherwise do
 * not depend on one another, so their order decides only which of several failures is reported. A
 * failed write does not stop the run: the remaining pictures are still attempted.
 */
#include "brand/Nahledy.h"

#include "brand/Glyf.h"
#include "brand/Ikona.h"
#include "brand/Kresleni.h"
#include "brand/Maskot.h"
#include "brand/Wordmark.h"
#include "brand/ZnackaM.h"

#include <QDir>
#include <QImage>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace kvelo::KveloZnacka {
namespace {

// The name becomes part of the file names, so it must differ between schemes or one would
// overwrite the other's pictures.
struct Schema {
    const char* nazev;
    bool tmave;
    QColor pozadi;
    QColor text;
};

const Schema schemata[] = {
    {"svetle", false, barva(papir), barva(inkoust)},
    {"tmave", true, barva(papirTmavy), barva(inkoustTmavy)},
};

class Zapis {
public:
    explicit Zapis(QString slozka) : slozka_(std::move(slozka)) {}

    // The name may contain folders, as in "16x16/apps/kvelo.png", so the parent path is created
    // first; when that fails, no save is attempted. Only the first failure is kept, and later ones
    // leave its text unchanged.
    void uloz(const QString& nazev, const QImage& obrazek) {
        const QString cesta = QDir(slozka_).filePath(nazev);
        if (!QDir().mkpath(QFileInfo(cesta).absolutePath()) || !obrazek.save(cesta, "PNG")) {
            if (chyba_.isEmpty()) {
                chyba_ = QStringLiteral("Nelze zapsat %1").arg(cesta);
            }
        }
    }
    QString chyba() const { return chyba_; }

private:
    QString slozka_;
    QString chyba_;
};

// A picture on the scheme's paper, drawn in the y-up grid.
QImage naPapire(double sirka, double vyska, double meritko, const QColor& pozadi,
                const std::function<void(QPainter&)>& kresli) {
    Platno platno(sirka, vyska, meritko);
    platno.malir().fillRect(QRectF(0, 0, sirka, vyska), pozadi);
    // The paper is filled before this call, so the drawing lies on top of it. The callback runs
    // before naPapire returns, which is why callers can capture their loop variables by reference.
    kresli(platno.malir());
    return platno.obrazek();
}

// The glyph as a tray shows it: on a bar of the scheme's colour, the glyph
// image itself placed at its pixel size.
QImage glyfNaListe(const QImage& glyf, const QColor& lista) {
    // Eight extra pixels in each direction leave a border of four around the glyph, which is drawn
    // at (4, 4).
    QImage obrazek(glyf.size() + QSize(8, 8), QImage::Format_ARGB32_Premultiplied);
    obrazek.fill(lista);
    QPainter p(&obrazek);
    QImage bezPomeru = glyf;
    // With a ratio of 2 the painter would draw the glyph at half its pixel size. The ratio is
    // reset on a copy, so the caller's image keeps its own.
    bezPomeru.setDevicePixelRatio(1);
    p.drawImage(QPoint(4, 4), bezPomeru);
    return obrazek;
}

void znacky(Zapis& z) {
    for (const Schema& s : schemata) {
        const QString sch = QString::fromLatin1(s.nazev);
        z.uloz("znacka-plocha-" + sch + ".png", naPapire(220, 140, 2, s.pozadi, [&](QPainter& p) {
                   kresliPlochou(p, 20, 20, 90, barva(s.tmave ? kobaltTmavy : kobalt),
                                 barva(s.tmave ? nefritTmavy : nefrit));
               }));
        z.uloz("znacka-cela-" + sch + ".png", naPapire(160, 140, 2, s.pozadi, [&](QPainter& p) {
                   M m = M::vzor().zmenseny(0.2);
                   vypln(p, cele(m).posunuty(20, 25).cesta(), s.text);
               }));
        for (int velikost : {16, 32, 64}) {
            z.uloz(QStringLiteral("favicon-%1-%2.png").arg(velikost).arg(sch),
                   naPapire(velikost, velikost, 1, s.pozadi,
                            [&](QPainter& p) { kresliFavicon(p, velikost, s.tmave); }));
        }
    }
}

void glyfy(Zapis& z) {
    // The order here is the order of the columns in the sheet, and the names go into the file
    // names.
    const std::vector<std::pair<QString, StavListy>> stavy = {
        {"necinna", StavListy::necinna()},
        {"nabidka", StavListy::nabidka()},
        {"nahravani", StavListy::nahravani()},
        {"zpracovani-0", StavListy::zpracovani(0)},
        {"zpracovani-25", StavListy::zpracovani(0.25)},
        {"zpracovani-60", StavListy::zpracovani(0.6)},
        {"zpracovani-100", StavListy::zpracovani(1)},
    };
    for (const Schema& s : schemata) {
        const QColor lista = s.tmave ? QColor(0x24, 0x24, 0x28) : QColor(0xEE, 0xEE, 0xF0);
        const QColor text = s.tmave ? Qt::white : Qt::black;
        // Every state side by side, each pixel enlarged eight times, so that
        // the hand-tuned pixels can be judged.
        constexpr int zvetseni = 8;
        // Each state has a column 52 glyph pixels wide in a sheet 66 high; seven states give 2912
        // by 528 real pixels. The 1× glyph starts at row 4 and the 2× one at row 26, so a 1× glyph
        // taller than 22 would run into the one below, and a 2× glyph taller than 40 would be cut
        // off.
        QImage prehled(static_cast<int>(stavy.size()) * 52 * zvetseni, 66 * zvetseni,
                       QImage::Format_ARGB32_Premultiplied);
        prehled.fill(lista);
        QPainter p(&prehled);
        int sloupec = 0;
        for (const auto& [nazev, stav] : stavy) {
            for (int meritko : {1, 2}) {
                QImage glyf = obrazekDoListy(stav, {}, meritko, text);
                z.uloz(QStringLiteral("glyf-%1-%2x-%3.png").arg(nazev).arg(meritko).arg(s.nazev),
                       glyfNaListe(glyf, lista));
                // The sheet is laid out in image pixels, so the ratio must not shrink the 2×
                // glyph. The default scaling does not smooth, so each pixel becomes a sharp block
                // of 8 by 8.
                glyf.setDevicePixelRatio(1);
                p.drawImage(QPoint(sloupec * 52 * zvetseni, (meritko == 1 ? 4 : 26) * zvetseni),
                            glyf.scaled(glyf.size() * zvetseni));
            }
            ++sloupec;
        }
        p.end();
        z.uloz(QStringLiteral("glyfy-prehled-%1.png").arg(s.nazev), prehled);
        // While recording, the tray may show the dot in the warning colour.
        for (int meritko : {1, 2}) {
            z.uloz(QStringLiteral("glyf-nahravani-barevna-%1x-%2.png").arg(meritko).arg(s.nazev),
                   glyfNaListe(obrazekDoListy(StavListy::nahravani(), QColor(0xE5, 0x48, 0x4D),
                                              meritko, text),
                               lista));
        }
    }
}

void ikony(Zapis& z) {
    const std::pair<const char*, Vzhled> vzhledy[] = {
        {"svetly", Vzhled::svetly}, {"tmavy", Vzhled::tmavy}, {"tonovany", Vzhled::tonovany}};
    for (const auto& [nazev, vzhled] : vzhledy) {
        for (int velikost : {16, 32, 64, 128, 1024}) {
            z.uloz(QStringLiteral("ikona-%1-%2.png").arg(velikost).arg(nazev),
                   obrazekIkony(velikost, vzhled));
        }
        // The extra argument, left at its default in the loop above, gives a second picture at
        // 1024; the suffix keeps it from overwriting the first.
        z.uloz(QStringLiteral("ikona-1024-%1-plne.png").arg(nazev),
               obrazekIkony(1024, vzhled, true));
    }
}

void pismo(Zapis& z) {
    constexpr double X = 40;
    for (const Schema& s : schemata) {
        const double sirka = wordmark(X).sirka;
        // The canvas adds 40 to the wordmark's size and drawing starts at (20, 20), leaving 20 on
        // each side: with X = 40 the height is 55.2 + 40 = 95.2. The logo below does the same with
        // 60 and 30.
        z.uloz(QStringLiteral("wordmark-%1.png").arg(s.nazev),
               naPapire(sirka + 40, X * 1.38 + 40, 2, s.pozadi,
                        [&](QPainter& p) { kresliWordmark(p, 20, 20, X, s.text); }));
        z.uloz(QStringLiteral("logo-%1.png").arg(s.nazev),
               naPapire(sirkaLoga(X) + 60, X * 1.38 + 60, 2, s.pozadi, [&](QPainter& p) {
                   kresliLogo(p, 30, 30, X, s.tmave ? Vzhled::tmavy : Vzhled::svetly);
               }));
    }
}

void maskoti(Zapis& z) {
    using D = KveloMaskotStav::Druh;
    // One picture: the state, how far the eyes are closed, whether each side's sound is available,
    // and the height of the frame.
    struct Pripad {
        const char* nazev;
        KveloMaskotStav stav;
        double zavreni;
        bool ja, ostatni;
        double velikost;
    };
    // Only naslouchaObe carries levels, as the other states do not read them. The last case sits
    // exactly on the limit of 48 at which pozaPohledu still takes the small pose.
    const Pripad pripady[] = {
        {"vita", {D::vita}, 0, true, true, 160},
        {"klid", {D::klid}, 0, true, true, 160},
        {"naslouchaJa", {D::naslouchaJa}, 0, true, true, 160},
        {"naslouchaOstatni", {D::naslouchaOstatni}, 0, true, true, 160},
        {"naslouchaObe", KveloMaskotStav::naslouchaObe(0.9, 0.2), 0, true, true, 160},
        {"hotovo", {D::hotovo}, 0, true, true, 160},
        {"hotovo-mrk", {D::hotovo}, 1, true, true, 160},
        {"upozornuje", {D::upozornuje}, 0, true, true, 160},
        {"bez-mikrofonu", {D::klid}, 0, false, true, 160},
        {"bez-zvuku", {D::klid}, 0, true, false, 160},
        {"male", {D::klid}, 0, true, true, 48},
    };
    for (const Schema& s : schemata) {
        for (const Pripad& pr : pripady) {
            const double vyska = pr.velikost;
            const double sirka = MaskotGeometrie::pomerStran() * vyska;
            // The frame is the resting height, so a quarter of it is left free above and below for
            // poses that reach further. A height of 160 gives an image 240 high with the frame at
            // y = 40. The width is rounded up, and the frame is centred in the rounded width.
            QImage obrazek(static_cast<int>(std::ceil(sirka + vyska / 2)),
                           static_cast<int>(vyska * 1.5), QImage::Format_ARGB32_Premultiplied);
            obrazek.fill(s.pozadi);
            QPainter p(&obrazek);
            const QRectF ramec((obrazek.width() - sirka) / 2, vyska / 4, sirka, vyska);
            // The final false leaves motion unreduced, so the ears follow the levels 0.9 and 0.2
            // in the naslouchaObe picture.
            kresliMaskota(p, ramec, pozaPohledu(pr.stav, pr.zavreni, vyska, s.tmave, false),
                          s.tmave ? MaskotBarvy::tmave() : MaskotBarvy::svetle(), pr.ja ? 1 : 0,
                          pr.ostatni ? 1 : 0);
            p.end();
            z.uloz(QStringLiteral("maskot-%1-%2.png").arg(pr.nazev).arg(s.nazev), obrazek);
        }
    }
}

}  // namespace

QString vykresliNahledy(const QString& slozka) {
    Zapis z(slozka);
    znacky(z);
    glyfy(z);
    ikony(z);
    pismo(z);
    maskoti(z);
    return z.chyba();
}

QString vykresliIkony(const QString& slozka) {
    Zapis z(slozka);
    for (int velikost : velikostiIkon) {
        // A single arg call replaces both occurrences of %1, giving "48x48" for 48; uloz creates
        // these folders as needed.
        z.uloz(QStringLiteral("%1x%1/apps/kvelo.png").arg(velikost),
               obrazekIkony(velikost, Vzhled::svetly));
    }
    return z.chyba();
}

}  // namespace kvelo::KveloZnacka
