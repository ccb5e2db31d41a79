#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

// The look every surface shares: the colour pairs (light, dark), fonts and
// the popover's sizes in pixels. Views hold layout and behaviour; the
// numbers live here, and a surface's own look file keeps only values no
// other surface has.
namespace kvelo {

// Dark when the palette's window colour is dark; read when painting, never
// cached across a palette change.
bool liTmavy(const QPalette& paleta);
inline bool liTmavy(const QWidget& widget) {
    return liTmavy(widget.palette());
}

// A colour of the views: one 0xRRGGBB value for the light and one for the
// dark appearance, resolved anew for every painting.
struct LiBarva {
    QRgb svetla;
    QRgb tmava;

    QColor pro(bool tmavy, qreal pruhlednost = 1) const;
    QColor pro(const QPalette& paleta, qreal pruhlednost = 1) const {
        return pro(liTmavy(paleta), pruhlednost);
    }
    QColor pro(const QWidget& widget, qreal pruhlednost = 1) const {
        return pro(liTmavy(widget), pruhlednost);
    }

    friend bool operator==(const LiBarva&, const LiBarva&) = default;
};

namespace LiBarvy {

// The user's own voice: the "Já" meter, the record button, progress bars.
inline constexpr LiBarva ja{0x3F5BD8, 0x7D93FF};
// The other participants: the bars of the "Ostatní" meter and its label.
inline constexpr LiBarva ostatni{0x0F9A7A, 0x3FD3AE};
inline constexpr LiBarva ostatniText{0x0A7A61, 0x3FD3AE};
inline constexpr LiBarva jaPlna{0x3F5BD8, 0x4C66E0};
inline constexpr LiBarva nahravaniPlna{0xD7261C, 0xDB2B21};
inline constexpr LiBarva zahodit{0xB3261E, 0xFF8A80};

// The desktop's counterparts of the system colours the views use.
inline constexpr LiBarva cervena{0xFF3B30, 0xFF453A};
inline constexpr LiBarva oranzova{0xFF9500, 0xFF9F0A};
inline constexpr LiBarva zluta{0xFFCC00, 0xFFD60A};
inline constexpr LiBarva zelena{0x34C759, 0x30D158};
inline constexpr LiBarva seda{0x8E8E93, 0x8E8E93};
// The recording dot.
inline constexpr LiBarva nahravani = cervena;
// Text and thin fills: the primary and the secondary label colour.
inline constexpr LiBarva primarni{0x1D1D1F, 0xF2F2F7};
inline constexpr LiBarva vedlejsi{0x6E6E73, 0xA1A1A6};
// The popover's own background.
inline constexpr LiBarva pozadi{0xF5F5F7, 0x28282B};

}  // namespace LiBarvy

namespace LiPismo {

// The desktop's interface font at a pixel size and weight.
QFont pismo(int px, QFont::Weight vaha = QFont::Normal);

}  // namespace LiPismo

// The popover's sizes, in pixels (one point of the design is one pixel).
namespace LiMiry {

// How round a window's corners are, as the desktop draws them and the
// renders show them.
inline constexpr int rohOkna = 14;

inline constexpr int sirka = 360;
// Header margins: leading, trailing, top, bottom.
inline constexpr QMargins okrajHlavicky{16, 9, 9, 7};
inline constexpr int mezeraHlavicky = 2;
// The body: between its rows and its side margins.
inline constexpr int mezeraTela = 16;
inline constexpr int okrajTela = 10;
inline constexpr int predDelicem = 10;
inline constexpr QMargins okrajPaticky{6, 5, 6, 5};

// The recent-list budget: the whole popover and each recent row.
inline constexpr int rozpocet = 560;
inline constexpr int radekPosledni = 42;

// Buttons.
inline constexpr qreal polomerTlacitka = 7;
inline constexpr int ikonoveTlacitko = 26;
inline constexpr qreal polomerIkonoveho = 6;
inline constexpr qreal vypnuteTlacitko = 0.45;

// Record button and recording card.
inline constexpr qreal polomerNahrat = 11;
inline constexpr QMargins okrajNahrat{9, 9, 12, 9};
inline constexpr int mezeraNahrat = 11;
inline constexpr int znak = 32;
inline constexpr QMargins okrajKarty{12, 10, 12, 12};
inline constexpr int mezeraKarty = 12;
inline constexpr qreal polomerKarty = 11;
inline constexpr qreal vyplnKarty = 0.045;
inline constexpr qreal okrajKartyPruhlednost = 0.06;
inline constexpr int tecka = 10;
inline constexpr int ikonaAplikace = 16;

// Meters.
inline constexpr int stitekMeridla = 50;
inline constexpr int vyskaMeridla = 26;
inline constexpr int mezeraMeridla = 10;
inline constexpr int mezeraMeridel = 4;
inline constexpr int sloupcu = 31;
// The recording card's frames, 30 ms apart: a bar glides one slot in the
// three after its sample, the last of them a little before the next sample,
// and the recording's dot pulses on the same ones, so the window is painted
// once a frame for all of them.
inline constexpr int snimekKartyMs = 30;

// Notice cards.
inline constexpr int okrajUpozorneni = 10;
inline constexpr int mezeraUpozorneni = 9;
inline constexpr qreal polomerUpozorneni = 10;

// Sections.
inline constexpr int odsazeniNadpisu = 6;
inline constexpr int mezeraRadkuZpracovani = 12;
inline constexpr int ikonaZpracovani = 14;
inline constexpr QSize pruhZpracovani{72, 4};
inline constexpr int procentaSirka = 34;

}  // namespace LiMiry
// The settings window's sizes, in pixels.
namespace LiMiryNastaveni {

// Every tab is this wide; the AI tab is also this high.
inline constexpr int sirka = 600;
inline constexpr int vyskaAI = 640;
// The explanations under a control and a list's empty text.
inline constexpr int poznamka = 11;
inline constexpr int prazdno = 12;
// An application row: its icon and the space between its parts.
inline constexpr int ikonaAplikace = 22;
inline constexpr int mezeraRadku = 10;
inline constexpr int odebrat = 14;
// The project list and its colour dots.
inline constexpr int sirkaSeznamu = 200;
inline constexpr int tecka = 8;

}  // namespace LiMiryNastaveni
}  // namespace kvelo
