#pragma once

#include "brand/Paleta.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

// The look every surface shares: the one table of colour roles (light,
// dark), the fonts and text styles, and the sizes in pixels of the popover,
// the settings and the library window. Views hold layout and behaviour;
// every colour of src/ui is a role here (scripts/check-ui-layers holds every
// view to that), and a surface's own look file names the roles, styles and
// sizes it uses.
namespace kvelo {

// Dark when the palette's window colour is dark; read when painting, never
// cached across a palette change.
bool liTmavy(const QPalette& paleta);
inline bool liTmavy(const QWidget& widget) {
    return liTmavy(widget.palette());
}

// A colour of the views: one 0xRRGGBB value for the light and one for the
// dark appearance, each with its opacity, resolved anew for every painting.
struct LiBarva {
    QRgb svetla;
    QRgb tmava;
    qreal pruhlednostSvetla = 1;
    qreal pruhlednostTmava = 1;

    // The colour of the appearance, its opacity times `pruhlednost`.
    QColor pro(bool tmavy, qreal pruhlednost = 1) const;
    QColor pro(const QPalette& paleta, qreal pruhlednost = 1) const {
        return pro(liTmavy(paleta), pruhlednost);
    }
    QColor pro(const QWidget& widget, qreal pruhlednost = 1) const {
        return pro(liTmavy(widget), pruhlednost);
    }
    // A role the same in both appearances, where no palette is at hand.
    QColor stala(qreal pruhlednost = 1) const { return pro(false, pruhlednost); }

    friend bool operator==(const LiBarva&, const LiBarva&) = default;
};

namespace LiBarvy {

// The user's own voice: the "Já" meter, the record button, progress bars;
// the brand's cobalt, as the icon and the mark draw it.
inline constexpr LiBarva ja{KveloZnacka::kobalt, KveloZnacka::kobaltTmavy};
// The other participants: the bars of the "Ostatní" meter, the brand's
// jade, and text set in their colour (their names, the meter's label).
inline constexpr LiBarva ostatni{KveloZnacka::nefrit, KveloZnacka::nefritTmavy};
inline constexpr LiBarva ostatniText{0x0A7A61, 0x3FD3AE};
// The library and the guide set that text a shade deeper on light ground
// than the popover's meter label.
inline constexpr LiBarva ostatniTextOkna{0x0B7D63, 0x3FD3AE};
// The brand's ink and paper: the guide's text and window, the application's
// fields.
inline constexpr LiBarva inkoust{KveloZnacka::inkoust, KveloZnacka::inkoustTmavy};
inline constexpr LiBarva papir{KveloZnacka::papir, KveloZnacka::papirTmavy};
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
// White and black in both appearances: signs over a filled colour, text on
// the accent, and shadows and faint inks at an opacity.
inline constexpr LiBarva bila{0xFFFFFF, 0xFFFFFF};
inline constexpr LiBarva cerna{0x000000, 0x000000};
// A message that something failed, under a form or a list.
inline constexpr LiBarva chyba{0xD72626, 0xD72626};
// The chosen segment of a segmented control.
inline constexpr LiBarva vybranySegment{0xFFFFFF, 0x636366};
// The drawn symbols without a colour of their own: their lines, the
// warning sign's yellow and the red of a recording.
inline constexpr LiBarva symbol = seda;
inline constexpr LiBarva symbolVarovani{zluta.svetla, zluta.svetla};
inline constexpr LiBarva symbolNahravani{0xE03B3B, 0xE03B3B};
// A granted permission and a sent report.
inline constexpr LiBarva uspech{0x28A745, 0x28A745};

// The tray item's signal colours, whatever the panel's scheme: the offer's
// dot, the recording's dot and the two triangles.
namespace Lista {
inline constexpr LiBarva oranzova{LiBarvy::oranzova.svetla, LiBarvy::oranzova.svetla};
inline constexpr LiBarva cervena{LiBarvy::cervena.svetla, LiBarvy::cervena.svetla};
inline constexpr LiBarva zluta{LiBarvy::zluta.svetla, LiBarvy::zluta.svetla};
}  // namespace Lista

// The application's own palette, light and dark (the settings' appearance
// and the renders). Text, window text and button text share one colour.
namespace Okno {
inline constexpr LiBarva okno{0xECECEC, 0x26272B};
inline constexpr LiBarva text{0x1D1D1F, 0xE8E8EA};
inline constexpr LiBarva zaklad = papir;
inline constexpr LiBarva zakladStridavy{0xF4F4F6, 0x222328};
inline constexpr LiBarva tlacitko{0xF6F6F7, 0x3A3B40};
inline constexpr LiBarva zastupnyText{0x6E6E73, 0x9A9BA0};
inline constexpr LiBarva vyber = jaPlna;
inline constexpr LiBarva textVyberu = bila;
inline constexpr LiBarva stredni{0xC8C8CC, 0x4A4B50};
inline constexpr LiBarva svetla{0xFFFFFF, 0x44454A};
inline constexpr LiBarva tmava{0xA0A0A5, 0x18191C};
}  // namespace Okno

// The library window's own roles; its voices are ja and ostatni above.
namespace Knihovna {
inline constexpr LiBarva hlasOstatniText = ostatniTextOkna;
inline constexpr LiBarva okr{0xB5651D, 0xE09A5C};
inline constexpr LiBarva okrText{0x9E5718, 0xE09A5C};
inline constexpr LiBarva znacka = Okno::zastupnyText;
inline constexpr LiBarva svestka{0x8E44AD, 0xC48DE3};
inline constexpr LiBarva modra{0x2C7DA0, 0x6DB7DA};
inline constexpr LiBarva inkoust{KveloZnacka::inkoust, 0xC9CEDB};
// The background of found words: the desktop's find colour, a warm yellow
// under black text in both schemes.
inline constexpr LiBarva nalez{0xFFE03D, 0xF5CF2A};
inline constexpr LiBarva nalezText = cerna;
// The other matches than the current one: the same yellow, fainter, yet
// under black text at 4.5:1 also on the dark page.
inline constexpr LiBarva nalezSlaby{nalez.svetla, nalez.tmava, 0.45, 0.55};
}  // namespace Knihovna

// The floating panels' card, its text and its hairline, which is black or
// white, faint.
namespace Panely {
inline constexpr LiBarva pozadi{0xF6F6F6, 0x2B2B2E};
inline constexpr LiBarva text{0x1C1C1E, 0xF2F2F7};
inline constexpr LiBarva vedlejsiText{0x6C6C70, 0xAEAEB2};
inline constexpr LiBarva okraj{0x000000, 0xFFFFFF, 22 / 255.0, 28 / 255.0};
}  // namespace Panely

// A section's card in the panel that connects AI clients: lighter than the
// window in the light scheme, a shade above it in the dark one.
inline constexpr LiBarva kartaAI{0xFFFFFF, 0x323236};

// The first-run guide's palette, the same whatever the desktop's accent.
// The light palette's translucent colours are one ink at different
// opacities; the dark palette's are white.
namespace Pruvodce {
inline constexpr QRgb inkoustPrusvitny = 0x1B2034;
inline constexpr LiBarva okno = papir;
inline constexpr LiBarva panel{0xEFF1F5, 0x24252B};
inline constexpr LiBarva panelObrys{inkoustPrusvitny, 0xFFFFFF, 0.06, 0.07};
inline constexpr LiBarva karta{0xFFFFFF, 0x26272D};
inline constexpr LiBarva cara{inkoustPrusvitny, 0xFFFFFF, 0.1, 0.1};
inline constexpr LiBarva t1{0x1C1F2A, 0xF3F4F7};
inline constexpr LiBarva t2{0x5B6172, 0xA9ADBA};
inline constexpr LiBarva t3{0x676C7D, 0x8D91A0};
inline constexpr LiBarva neaktivni{0xC9CDD7, 0x4B4F5C};
// The accent of its buttons and marks: the light cobalt in both schemes.
inline constexpr LiBarva tlacitko{ja.svetla, ja.svetla};
inline constexpr LiBarva pilulka{inkoustPrusvitny, 0xFFFFFF, 0.065, 0.08};
inline constexpr LiBarva dlazdice{inkoustPrusvitny, 0xFFFFFF, 0.05, 0.07};
inline constexpr LiBarva citace{inkoustPrusvitny, 0xFFFFFF, 0.04, 0.05};
inline constexpr LiBarva citaceProuzek{inkoustPrusvitny, 0xFFFFFF, 0.14, 0.18};
// The progress bar's and the recording card's tracks.
inline constexpr LiBarva drazkaPostupu{0x000000, 0xFFFFFF, 0.08, 0.12};
inline constexpr LiBarva drazkaNahravky{0x000000, 0xFFFFFF, 20 / 255.0, 31 / 255.0};
// The shadow under the main button and a choice card while pressed.
inline constexpr LiBarva stinTlacitka{0x1B2A80, 0x1B2A80, 0.25, 0.25};
inline constexpr LiBarva stisknutaVolba{0xF4F5F8, 0xF4F5F8};
}  // namespace Pruvodce

// The renders' backdrops: behind a card, behind the tray item, the card's
// own grey and its edge, and the sheet of the guide's overview.
namespace Nahledy {
inline constexpr LiBarva pozadi{0xD6DBE3, 0x121317};
inline constexpr LiBarva lista{0xEDEDED, 0x292929};
inline constexpr LiBarva karta{0xF6F6F6, 0x2A2A2A};
inline constexpr LiBarva okrajKarty{0x000000, 0xFFFFFF, 0.12, 0.14};
inline constexpr LiBarva arch{0xECEEF2, 0xECEEF2};
}  // namespace Nahledy

}  // namespace LiBarvy

// A text style of the design: a size in pixels and a weight. Fonts are set
// in whole pixels, so a size the design gives at a half pixel is written
// here rounded up.
struct LiStylPisma {
    int px;
    QFont::Weight vaha = QFont::Normal;
};

namespace LiPismo {

// The desktop's interface font at a pixel size and weight. A design's half
// pixel rounds to the nearest whole one, since fonts are set in pixels.
QFont pismo(qreal px, QFont::Weight vaha = QFont::Normal);
inline QFont pismo(LiStylPisma styl) {
    return pismo(styl.px, styl.vaha);
}
// A widget's own font (`zaklad`) in the style: its family and whatever else
// it sets stay.
QFont na(QFont zaklad, LiStylPisma styl);

// The library window's text styles.
namespace Knihovna {
// A transcript: its paragraphs, its title, the speakers' names and the
// time stamps.
inline constexpr LiStylPisma prepis{15};
inline constexpr LiStylPisma nadpis{24, QFont::Bold};
inline constexpr LiStylPisma mluvci{12, QFont::DemiBold};
inline constexpr LiStylPisma znacka{11};
// The small print: hints, counts, times, a form's footer, the list's and
// the sidebar's headers (bold).
inline constexpr LiStylPisma drobny{11};
inline constexpr LiStylPisma drobnyTucny{11, QFont::DemiBold};
// A row's or a dialog's secondary line.
inline constexpr LiStylPisma popis{12};
// A row's text and a small dialog's title (bold).
inline constexpr LiStylPisma text{13};
inline constexpr LiStylPisma titulek{13, QFont::DemiBold};
// Sentences to read: a failure's, and the text in the editor.
inline constexpr LiStylPisma veta{14};
// The versions sheet's title.
inline constexpr LiStylPisma titulekListu{15, QFont::DemiBold};
// The title of an empty or a many-selected pane.
inline constexpr LiStylPisma prazdno{17, QFont::DemiBold};
// The header's chips: a project's and a speaker's.
inline constexpr LiStylPisma cipProjektu{12, QFont::DemiBold};
inline constexpr LiStylPisma cipMluvciho{12, QFont::Medium};
}  // namespace Knihovna

// The painted buttons' labels: a filled button's, a secondary one's at its
// usual size (smaller buttons give their own), the discard button's, and a
// text button's or a surface's.
namespace Tlacitka {
inline constexpr LiStylPisma plny{13, QFont::DemiBold};
inline constexpr LiStylPisma vedlejsi{13, QFont::Medium};
inline constexpr LiStylPisma zahodit{13, QFont::Medium};
inline constexpr LiStylPisma text{13};
}  // namespace Tlacitka

// The popover's text styles: the application's name over it, the record
// button's title, a row's title, section headings (bold) and meter labels,
// the secondary text, the small print (dates, percentages, notes), the
// transcription model's name and the running recording's time.
namespace Popover {
inline constexpr LiStylPisma nazevAplikace{13, QFont::DemiBold};
inline constexpr LiStylPisma nahrat{14, QFont::DemiBold};
inline constexpr LiStylPisma radek{13};
inline constexpr LiStylPisma nadpis{12, QFont::DemiBold};
inline constexpr LiStylPisma text{12};
inline constexpr LiStylPisma drobny{11};
inline constexpr LiStylPisma model{12, QFont::Medium};
inline constexpr LiStylPisma cas{22, QFont::Medium};
// The small secondary buttons' text: a failure's and a notice's actions,
// and the model row's smaller one.
inline constexpr LiStylPisma tlacitko{12, QFont::Medium};
inline constexpr LiStylPisma mensiTlacitko{11, QFont::Medium};
// The least size the copied sentence's confirmation shrinks to.
inline constexpr LiStylPisma nejmensi{10};
}  // namespace Popover

// The floating panels' title, text and small print (a countdown, the
// offer's detail).
namespace Panely {
inline constexpr LiStylPisma titulek{13, QFont::DemiBold};
inline constexpr LiStylPisma text{12};
inline constexpr LiStylPisma drobny{11};
}  // namespace Panely

// The panel that connects AI clients: a section's heading, a sentence, a
// row's name (bold), a row's text and its bold steps' heading, and the
// footers and times.
namespace AI {
inline constexpr LiStylPisma nadpis{13, QFont::DemiBold};
inline constexpr LiStylPisma text{13};
inline constexpr LiStylPisma nazev{13, QFont::DemiBold};
inline constexpr LiStylPisma radek{12};
inline constexpr LiStylPisma radekTucny{12, QFont::DemiBold};
inline constexpr LiStylPisma paticka{11};
}  // namespace AI

// The speech model's panel: its title, its explanation and the progress
// figures under the bar.
namespace Modely {
inline constexpr LiStylPisma titulek{13, QFont::DemiBold};
inline constexpr LiStylPisma popis{12};
inline constexpr LiStylPisma cisla{11};
inline constexpr LiStylPisma tlacitko{13};
}  // namespace Modely

// The tray item's text beside its picture: a recording's time or a
// countdown, and a transcription's percentage.
namespace Lista {
inline constexpr LiStylPisma aktivni{13, QFont::Medium};
inline constexpr LiStylPisma postup{12};
}  // namespace Lista

// An error's technical details, folded under its message.
inline constexpr LiStylPisma podrobnosti{10};

// The permission window's "granted" mark in a row.
namespace Povoleni {
inline constexpr LiStylPisma povoleno{12, QFont::Medium};
}  // namespace Povoleni

// The first-run guide's text styles.
namespace Pruvodce {
// A step's title and the lead text under it.
inline constexpr LiStylPisma nadpis{22, QFont::Bold};
inline constexpr LiStylPisma uvod{13};
// A card's or a choice's title, and a track's or a section's label.
inline constexpr LiStylPisma titulek{13, QFont::DemiBold};
inline constexpr LiStylPisma stitek{12, QFont::DemiBold};
// The text of a row, a choice, a field, a link and a transcript's line.
inline constexpr LiStylPisma text{13};
// Buttons, a check box that stands out and a summary row's name.
inline constexpr LiStylPisma tlacitko{13, QFont::Medium};
inline constexpr LiStylPisma nazevRadku{13, QFont::Medium};
// Explanations, notes, a device's name, a sample sentence; `akcent` for a
// state or a link that is to catch the eye.
inline constexpr LiStylPisma popis{12};
inline constexpr LiStylPisma akcent{12, QFont::Medium};
// The remarks under a sentence and a summary row.
inline constexpr LiStylPisma poznamka{12};
// The small print: a transcript's times, the language menu, the side
// panel's sentence.
inline constexpr LiStylPisma drobny{11};
// The sample transcript's title.
inline constexpr LiStylPisma nazevPrepisu{14, QFont::DemiBold};
}  // namespace Pruvodce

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

// Buttons: their corners and usual height; a label's side margin, smaller
// on a secondary button lower than `nizkeTlacitko` and on a text button;
// the space after a symbol before the label.
inline constexpr qreal polomerTlacitka = 7;
inline constexpr int vyskaTlacitka = 28;
inline constexpr int okrajTlacitka = 14;
inline constexpr int nizkeTlacitko = 26;
inline constexpr int okrajNizkehoTlacitka = 10;
inline constexpr int okrajTextovehoTlacitka = 8;
inline constexpr int zaSymbolemTlacitka = 6;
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
// The recording card's frames: a bar glides one slot in three, a third of
// the 0.1 s between samples apart. The last of them, where the bars come to
// rest, is painted with the next sample, which shows the same picture; only
// when no sample comes does a frame of its own bring them to rest. While
// they come the recording's dot takes its steps on them, so the window is
// painted once a frame for both.
inline constexpr int snimkuKlouzani = 3;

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

// The header's icon buttons' symbols; the record button's space between
// its title and subtitle and before the shortcut.
inline constexpr int symbolHlavicky = 13;
inline constexpr int mezeraTextuNahrat = 1;
inline constexpr int predZkratkou = 8;

// The small secondary buttons (a failure's and a notice's actions) and the
// model row's smaller one; the box a sign before a line of text stands in.
inline constexpr int maleTlacitko = 24;
inline constexpr int mensiTlacitko = 22;
inline constexpr QSize znakRadku{11, 15};

// A processing row: between its lines, after the application's icon,
// before the date, between the step and its bar and before the bar, after
// a failure's sign, between the failure's buttons and above them; and the
// space under the section's heading.
namespace Zpracovani {
inline constexpr int mezeraRadku = 5;
inline constexpr int zaIkonou = 6;
inline constexpr int predDatem = 8;
inline constexpr int mezeraPostupu = 8;
inline constexpr int predPruhem = 6;
inline constexpr int zaZnakem = 5;
inline constexpr int mezeraTlacitek = 6;
inline constexpr int nadTlacitky = 2;
inline constexpr int podNadpisem = 6;
}  // namespace Zpracovani

// A recent row: the space under the section's heading; the row's inset,
// where its project stripe stands, the stripe's width and the room the
// stripe takes before the text; the inset above and below; between its two
// lines, between a title and its length and before the length; the copy
// button's symbol and how far it reaches into the inset; and the empty
// section's hint's space above and below.
namespace Posledni {
inline constexpr int podNadpisem = 4;
inline constexpr int okraj = 6;
inline constexpr int pruh = 3;
inline constexpr int predTextem = 11;
inline constexpr int okrajSvisle = 5;
inline constexpr int mezeraRadku = 2;
inline constexpr int mezera = 8;
inline constexpr int predUdajem = 4;
inline constexpr int symbolKopirovani = 12;
inline constexpr int presahKopirovani = 4;
inline constexpr int nadNapovedou = 2;
inline constexpr int podNapovedou = 4;
}  // namespace Posledni

// The transcription model's row: its side inset, between its lines, between
// the title's parts and before the percentage, and its bar.
namespace Model {
inline constexpr int okraj = 6;
inline constexpr int mezeraRadku = 6;
inline constexpr int mezera = 8;
inline constexpr int predProcenty = 4;
inline constexpr int pruh = 4;
}  // namespace Model

// The recording card: between the dot, the time and the application, and
// between the application's icon and name; the buttons' row and the stop
// button's symbol. The participants' row is as high as its
// button, which reaches 4 px past its 20 px frame at both ends; its symbol,
// and the confirmation's space before and after its sign, which stands in
// `znakPotvrzeni` where the button's symbol stood, inside the text button's
// side margin.
namespace Nahravani {
inline constexpr int mezeraStavu = 8;
inline constexpr int mezeraAplikace = 5;
inline constexpr int mezeraTlacitek = 8;
inline constexpr int symbolZastavit = 9;
inline constexpr int vyskaUcastniku = 28;
inline constexpr int presahUcastniku = 4;
inline constexpr int symbolUcastniku = 13;
inline constexpr int predPotvrzenim = okrajTextovehoTlacitka;
inline constexpr int mezeraPotvrzeni = 5;
inline constexpr QSize znakPotvrzeni{11, 20};
}  // namespace Nahravani

// A notice card: its sign, between its text and buttons and between the
// buttons; the hide button's symbol and how far it reaches into the
// card's margin.
namespace Upozorneni {
inline constexpr int znak = 15;
inline constexpr int mezeraRadku = 8;
inline constexpr int mezeraTlacitek = 6;
inline constexpr int symbolSkryt = 9;
inline constexpr int presahSkryt = 4;
}  // namespace Upozorneni

// A footer item: its corners, height and side inset.
namespace Paticka {
inline constexpr qreal polomer = 6;
inline constexpr int vyska = 26;
inline constexpr int okraj = 10;
}  // namespace Paticka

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
// A project's row in the list; the selected one's tint of the text colour,
// its corners and the ring around its dot.
inline constexpr int radekSeznamu = 28;
inline constexpr qreal pruhlednostVyberu = 0.09;
inline constexpr qreal polomerVyberu = 6;
inline constexpr qreal krouzekTecky = 1.5;
// The tab's margin from the window's edges, between its sections, and the
// column of the labels before the controls, so that every field of a tab
// starts at one x.
inline constexpr int okraj = 20;
inline constexpr int mezeraSekci = 16;
inline constexpr int sloupecPopisku = 150;
// The same column in the Projects tab's editor, beside the list.
inline constexpr int sloupecPopiskuProjektu = 100;
// A key cap of the shortcut: the space beside its text.
inline constexpr int okrajKlavesy = 8;
// The "+" before the label of the Projects tab's main button.
inline constexpr int symbolNoveho = 12;

}  // namespace LiMiryNastaveni

// The stock controls drawn in the shared look (LiStylOvladacu): a field's
// and a button's height and corners, the check box's and the radio
// button's mark and the space after it, the drop-down's arrow column, a
// scroll bar's width and its handle's least length, a slider's track and
// knob, a section card's corners, padding and the space under its title,
// and the focus ring.
namespace LiMiryOvladacu {
inline constexpr int vyska = 28;
// What a drop-down adds to its text's height.
inline constexpr int navicPole = 10;
inline constexpr qreal polomerPole = 6;
inline constexpr int okrajPole = 8;
inline constexpr int znacka = 16;
inline constexpr qreal polomerZnacky = 4;
inline constexpr int zaZnackou = 8;
inline constexpr int sipka = 22;
inline constexpr int posuvnik = 10;
inline constexpr int jezdec = 24;
inline constexpr int drahaPosuvniku = 4;
inline constexpr int knofl = 14;
inline constexpr qreal polomerKarty = 10;
inline constexpr QMargins okrajKarty{14, 12, 14, 12};
inline constexpr int podNadpisem = 6;
inline constexpr qreal fokus = 2;
// The tab bar's buttons: their corners and the space around their label.
inline constexpr qreal polomerZalozky = 7;
}  // namespace LiMiryOvladacu

// The library window's sizes, in pixels.
namespace LiMiryKnihovny {

// The reading column at its widest and the margin beside it that holds the
// time stamps; below `uzkaSirka` the reading view is narrow.
inline constexpr int sloupec = 774;
inline constexpr int okrajSloupce = 70;
inline constexpr int uzkaSirka = 640;
// The editor: its margin and the text's inner margin.
inline constexpr int okrajEditoru = 24;
inline constexpr int vnitrniEditoru = 10;
// A project form's colour swatches and the space between them.
inline constexpr int vzorek = 21;
inline constexpr int rozestupVzorku = 6;
// The symbol over an empty pane.
inline constexpr int symbolPrazdna = 40;
// The empty library's sketch of a transcript: its rows, their strokes and
// the space before the text, and its button's height.
inline constexpr int radekNacrtu = 24;
inline constexpr int mezeraRadkuNacrtu = 10;
inline constexpr int caraNacrtu = 4;
inline constexpr int mezeraCarNacrtu = 3;
inline constexpr int predTextemNacrtu = 4;
inline constexpr int tlacitkoPrazdne = 32;
// The versions sheet: its size, its list, the least width of its preview,
// its rows and the two rounded grounds of the list and the preview, its
// buttons and the folder symbol before a project's name.
inline constexpr int sirkaVerzi = 700;
inline constexpr int vyskaVerzi = 340;
inline constexpr int seznamVerzi = 230;
inline constexpr int nejmensiNahledVerze = 380;
inline constexpr int radekVerze = 42;
inline constexpr qreal polomerRadkuVerze = 6;
inline constexpr qreal polomerPodkladuVerzi = 8;
inline constexpr int okrajPodkladuVerzi = 4;
inline constexpr int tlacitkaVerzi = 28;
inline constexpr int slozkaVerze = 11;
// The sheet's margins and the space between its parts and between its list
// and preview, the least height of its "no versions" text and the
// preview's own margin.
inline constexpr int okrajVerzi = 18;
inline constexpr int mezeraVerzi = 12;
inline constexpr int nejnizsiZadnaVerze = 120;
inline constexpr int okrajNahleduVerze = 10;

// The window's content as it first opens and at its smallest; on a screen
// whose free area is smaller, the area bounds both.
inline constexpr QSize okno{1240, 780};
inline constexpr QSize nejmensiOkno{980, 620};
// The columns' least and greatest widths: half of a 1366 px screen holds
// the three at their narrowest.
inline constexpr int panelNejmene = 150;
inline constexpr int panelNejvice = 320;
inline constexpr int seznamNejmene = 220;
inline constexpr int seznamNejvice = 460;

// A card over the window: the notice of an empty transcript and the
// speaker's rename popup. Its margin, the space between its rows, and
// between a symbol and its text or between buttons, which the other rows
// of the window keep too; its symbol and the popup's width.
inline constexpr int okrajKarty = 14;
inline constexpr int mezeraKarty = 10;
inline constexpr int mezeraPolozek = 8;
inline constexpr int symbolKarty = 16;
inline constexpr int sirkaPrejmenovaniMluvciho = 270;

// The project form and the project rename dialog: their widths, margins
// and the space between their parts; a multi-line field's room beyond its
// lines (its frame and inner margins).
inline constexpr int sirkaFormulare = 480;
inline constexpr QMargins okrajFormulare{20, 18, 20, 18};
inline constexpr int sirkaPrejmenovani = 380;
inline constexpr int okrajPrejmenovani = 20;
inline constexpr int mezeraPrejmenovani = 12;
inline constexpr int navicPole = 12;

// The transcript's header: between its blocks and within its title block,
// a detail's symbol and the space after it, the speakers' row; under the
// header the space, the rule and the space before the text.
inline constexpr int mezeraHlavicky = 12;
inline constexpr int mezeraNadpisu = 8;
inline constexpr int symbolUdaje = 11;
inline constexpr int mezeraUdaje = 5;
inline constexpr int mezeraMluvcich = 6;
inline constexpr int zaNazvemMluvcich = 2;
inline constexpr int podHlavickou = 22;
inline constexpr int cara = 1;
inline constexpr int nadTextem = 14;

// The editor: between the hint and the text.
inline constexpr int mezeraEditoru = 8;

// The search bar: its margins, the space between its parts and between its
// two arrows, the field's greatest width and the count's least.
inline constexpr QMargins okrajHledani{16, 8, 16, 8};
inline constexpr int mezeraHledani = 10;
inline constexpr int mezeraSipekHledani = 4;
inline constexpr int sirkaHledani = 320;
inline constexpr int sirkaPoctu = 90;

// The detail's toolbar: its margins and the space between its reading
// buttons.
inline constexpr QMargins okrajNastroju{12, 6, 12, 6};
inline constexpr int mezeraNastroju = 2;

// An empty pane: narrower at the sides than above and below, the space
// between its parts and its actions, and around its title.
inline constexpr QMargins okrajPrazdna{24, 40, 24, 40};
inline constexpr int mezeraPrazdna = 10;
inline constexpr int kolemTitulkuPrazdna = 6;

// The pane of several selected transcripts: its margin, the space between
// its parts, its symbol, the space before its actions and their buttons.
inline constexpr int okrajVyberu = 40;
inline constexpr int mezeraVyberu = 14;
inline constexpr int symbolVyberu = 34;
inline constexpr int predAkcemiVyberu = 4;
inline constexpr int tlacitkoVyberu = 28;

// The player's bar: its margins, its greatest width, the space between
// its parts and its play button.
inline constexpr QMargins okrajPrehravace{36, 10, 36, 10};
inline constexpr int sirkaPrehravace = 750;
inline constexpr int mezeraPrehravace = 12;
inline constexpr int tlacitkoPrehravace = 30;

// The undo bar: its margins and the space between its parts.
inline constexpr QMargins okrajSmazani{14, 9, 14, 9};
inline constexpr int mezeraSmazani = 12;

// The list: the margins of its search row, its header's margins and the
// empty list's margin; the processing list's margins and the space between
// its rows; a row's margin above and below, its symbol, the space between
// its lines, its progress bar, the space before its buttons and their
// height.
inline constexpr QMargins okrajListySeznamu{8, 8, 8, 6};
inline constexpr QMargins okrajHlavickySeznamu{14, 4, 14, 4};
inline constexpr int okrajPrazdnehoSeznamu = 24;
inline constexpr QMargins okrajZpracovani{10, 6, 10, 6};
inline constexpr int mezeraZpracovani = 6;
inline constexpr int okrajRadkuZpracovani = 5;
inline constexpr int symbolZpracovani = 18;
inline constexpr int mezeraRadkuZpracovani = 4;
inline constexpr int pruhZpracovani = 4;
inline constexpr int predTlacitkyZpracovani = 2;
inline constexpr int tlacitkoZpracovani = 22;

}  // namespace LiMiryKnihovny

// An error's folded details: the space under their switch and the
// switch's chevron, in pixels.
namespace LiMiryPodrobnosti {
inline constexpr int mezera = 4;
inline constexpr int sipka = 9;
}  // namespace LiMiryPodrobnosti

// The tray item's warning triangle, alone and beside the recording's dot,
// and the space between them, in pixels.
namespace LiMiryListy {
inline constexpr double trojuhelnik = 14;
inline constexpr double trojuhelnikVNahravani = 12;
inline constexpr double mezeraTrojuhelniku = 2;
}  // namespace LiMiryListy

// The floating panels' sizes, in pixels: the notice card and where it
// stands on the screen.
namespace LiMiryPanelu {

inline constexpr int sirkaHlasky = 380;
inline constexpr int okrajHlasky = 14;
inline constexpr int mezeraHlasky = 12;
inline constexpr int mezeraTextu = 4;
inline constexpr int velikostSymbolu = 20;
inline constexpr int nejmensiMezera = 8;
// From the right and top edges of the screen's available area.
inline constexpr int odPraveho = 16;
inline constexpr int odHorniho = 12;
// The rounded corners and the room the shadow takes around them.
inline constexpr qreal polomer = 12;
inline constexpr int stin = 10;

// The call offer: fixed width, the height its content needs (at least
// `nejnizsiNabidka`), 14 px corners.
inline constexpr int sirkaNabidky = 340;
inline constexpr int vyskaNabidky = 132;
inline constexpr int nejnizsiNabidka = 80;
inline constexpr qreal polomerNabidky = 14;
inline constexpr int ikonaNabidky = 36;
// The question's width.
inline constexpr int sirkaDotazu = 360;

// Inside the offer: its margins and the space between its blocks, after
// its icon and between its title and subtitle; the countdown's bar and the
// space before its figures; its icon buttons' symbols.
inline constexpr QMargins okrajNabidky{14, 14, 14, 12};
inline constexpr int mezeraNabidky = 12;
inline constexpr int zaIkonouNabidky = 12;
inline constexpr int mezeraTitulkuNabidky = 2;
inline constexpr int pruhOdpoctu = 4;
inline constexpr int predCislyOdpoctu = 10;
inline constexpr int symbolNabidky = 15;
// Inside the question: its margin and the space between the question and
// its buttons, between its title and text, and between the title and the
// countdown.
inline constexpr int okrajDotazu = 12;
inline constexpr int mezeraDotazu = 10;
inline constexpr int mezeraTextuDotazu = 4;
inline constexpr int predOdpoctemDotazu = 8;
// Between a panel's buttons.
inline constexpr int mezeraTlacitek = 8;

}  // namespace LiMiryPanelu

// The speech model's panel, in pixels: the phase's symbol, the space
// between its parts and beside the symbol, the progress bar and its
// figures (indented under the title), and its buttons.
namespace LiMiryModelu {
inline constexpr int ikona = 26;
inline constexpr int mezera = 10;
inline constexpr int mezeraTextu = 3;
inline constexpr int odsazeniPrubehu = 36;
inline constexpr int mezeraPrubehu = 6;
inline constexpr int pruh = 4;
inline constexpr int mezeraCisel = 8;
inline constexpr int vyskaTlacitka = 28;
inline constexpr int mezeraTlacitek = 8;
}  // namespace LiMiryModelu

// The sizes of the panel that connects AI clients, in pixels.
namespace LiMiryAI {

// The whole panel: its margins and the space between sections.
inline constexpr QMargins okraj{20, 16, 20, 20};
inline constexpr int mezeraSekci = 18;
// A section: header above, card, footer below.
inline constexpr int mezeraNadpisu = 6;
inline constexpr QMargins okrajKarty{12, 8, 12, 8};
inline constexpr qreal polomerKarty = 8;
inline constexpr qreal okrajKartyPruhlednost = 0.08;
inline constexpr int mezeraRadkuKarty = 10;
// The leading symbol of a row and its space.
inline constexpr int ikona = 32;
inline constexpr int symbolSekce = 14;
inline constexpr int symbolUvodu = 22;
inline constexpr int symbolTerminalu = 17;
inline constexpr qreal polomerIkony = 7;
inline constexpr qreal vyplnIkony = 0.06;
inline constexpr int mezeraIkony = 12;
// Under the icon: the message and the steps start where the name does.
inline constexpr int odsazeni = ikona + mezeraIkony;
inline constexpr int mezeraStavu = 5;
inline constexpr int symbolStavu = 11;
inline constexpr int symbolZpravy = 12;
inline constexpr int mezeraZpravy = 6;
inline constexpr int mezeraAkci = 4;
inline constexpr int sirkaPrubehu = 60;
inline constexpr int mezeraRadkuDeniku = 10;
// The least space before what a row ends with (a time, a copy button).
inline constexpr int mezeraPruzna = 8;
inline constexpr int symbolDeniku = 10;
// A code block.
inline constexpr int okrajKodu = 8;
inline constexpr qreal polomerKodu = 6;
inline constexpr int symbolKopirovani = 14;
// The fade over the bottom of the panel while it goes on below.
inline constexpr int prechodDole = 32;

}  // namespace LiMiryAI

// The first-run guide's sizes in pixels: its window and the outer layout
// the window, frame and side panel share, the building blocks its steps
// share, and each step's own layout.
namespace LiMiryPruvodce {

// The window's content and the root view.
inline constexpr QSize okno{640, 480};
// Between the window edge and the side panel, which is 480 − 2 × 8 high.
inline constexpr int panelOkraj = 8;
inline constexpr int panelSirka = 192;
// The content column's left edge: 640 − 208 = 432 wide.
inline constexpr int obsahX = 208;
// The step column's insets: right (and left inside the content column),
// top and bottom, the footer included.
inline constexpr int obsahVpravo = 28;
inline constexpr int obsahNahore = 34;
inline constexpr int obsahDole = 24;
// The step column's width: 640 − 208 − 2 × 28 = 376.
inline constexpr int sirkaKroku = okno.width() - obsahX - 2 * obsahVpravo;
// The mascot's area in the side panel, 192 × 112.
inline constexpr int vyskaKocky = 112;
// The x-height the side panel draws the wordmark at.
inline constexpr double wordmarkX = 8.5;

// The steps' cards and choices: the side inset of their rows, the inset
// above and below a card of text and a choice's, the height of a device's
// card (the microphone, the computer's sound), the space between a row's
// parts and before the state badge at its end.
inline constexpr int okrajKarty = 16;
inline constexpr int okrajKartyNahore = 12;
inline constexpr int okrajKartyDole = 13;
inline constexpr int okrajVolby = 10;
inline constexpr int vyskaKartyZarizeni = 62;
inline constexpr int mezeraKarty = 10;
inline constexpr int predOdznakem = 8;
// Under a card: the space between the notes that follow a device's card.
inline constexpr int mezeraPoznamek = 12;
// The welcome step's tiles: their size, the symbol in them, and the
// two-track mark's bars and the space between them.
inline constexpr int dlazdice = 28;
inline constexpr qreal symbolDlazdice = 12.5;
inline constexpr QSizeF stopaDlazdice{4, 12};
inline constexpr qreal mezeraStopDlazdice = 4;

// The building blocks the steps share. A step's heading: between its title
// and lead, and the lead's added line spacing. A card's and a choice's
// corners.
inline constexpr int podTitulkem = 8;
inline constexpr qreal radkovaniUvodu = 3;
inline constexpr qreal polomerKarty = 10;
inline constexpr qreal polomerVolby = 10;
// A note and the model's state: the sign, the column it stands in and the
// space after it, a note's added line spacing; between the state's text
// and its bar or link, the bar's width and the space between the bar and
// the link beside it.
inline constexpr qreal znakPoznamky = 11.5;
inline constexpr int sloupecZnaku = 16;
inline constexpr int zaZnakem = 8;
inline constexpr qreal radkovaniPoznamky = 2;
// A command under a note: the space above it, its insets and corners.
inline constexpr int predPrikazem = 4;
inline constexpr QMargins okrajPrikazu{6, 2, 6, 2};
inline constexpr qreal polomerPrikazu = 4;
inline constexpr int mezeraStavuModelu = 6;
inline constexpr int pruhStavuModelu = 220;
inline constexpr int zaPruhemStavuModelu = 10;
// A state badge's mark and the space after it.
inline constexpr qreal znackaStavu = 13;
inline constexpr qreal zaZnackouStavu = 6;
// A level meter: its bars' pitch and width, and a track's meter height.
inline constexpr qreal rozestupMeridla = 4.4;
inline constexpr qreal sloupecMeridla = 2.4;
inline constexpr int vyskaMeridla = 24;
// A track's row: its height and its name's width; the space above and
// below the card that holds it in the microphone and sound steps.
inline constexpr int vyskaStopy = 50;
inline constexpr int sirkaNazvuStopy = 64;
inline constexpr int kolemKartyStopy = 20;
// A push button: its height, least width and side inset, and the stop
// button's mark and the space after it.
inline constexpr int vyskaTlacitka = 28;
inline constexpr int nejmensiTlacitko = 92;
inline constexpr int okrajTlacitka = 16;
inline constexpr qreal znackaZastavit = 9;
inline constexpr int zaZnackouZastavit = 8;
// A link: its side inset and height, lower for an accent one.
inline constexpr int okrajOdkazu = 6;
inline constexpr int vyskaOdkazu = 28;
inline constexpr int vyskaAkcentu = 22;
// The indent of a link under a note: its text starts where the note's does,
// past the note's symbol, so the link itself starts its side inset sooner.
inline constexpr int odsazeniOdkazu = sloupecZnaku + zaZnakem - okrajOdkazu;
// A check box's or radio's mark, the space after it and the square mark's
// corners; between a switch's options.
inline constexpr qreal znacka = 14;
inline constexpr qreal zaZnackou = 8;
inline constexpr qreal polomerCtverce = 4;
inline constexpr int mezeraMoznosti = 9;
// The footer: its height and the space between its buttons.
inline constexpr int vyskaPaticky = 28;
inline constexpr int mezeraPaticky = 10;
// A progress bar: its height and usual width.
inline constexpr int vyskaPostupu = 5;
inline constexpr int sirkaPostupu = 120;

// Disabled push buttons and check-box or radio rows.
inline constexpr qreal vypnuto = LiMiry::vypnuteTlacitko;
// The keyboard-focus ring: its width, and how far it lies outside a shape.
inline constexpr qreal fokusSirka = 3;
inline constexpr qreal fokusOdsazeni = 3;

// Each step's own layout, from its title down: the space after the title
// and between its blocks, then inside its rows and cards.
namespace Vitej {
inline constexpr int podNadpisem = 28;
inline constexpr int mezeraRadku = 18;
inline constexpr int zaDlazdici = 14;
inline constexpr int mezeraTextu = 3;
}  // namespace Vitej
namespace Mikrofon {
inline constexpr int ikona = 32;
inline constexpr int mezeraTextu = 2;
}  // namespace Mikrofon
namespace Zvuk {
inline constexpr int mezeraTextu = 3;
// Between a silent check's warning and the retry link under it.
inline constexpr int mezeraTicha = 4;
}  // namespace Zvuk
namespace Pojmenovani {
inline constexpr int podNadpisem = 18;
inline constexpr int mezeraVoleb = 10;
inline constexpr int podVolbami = 16;
inline constexpr int mezeraPoznamek = 10;
inline constexpr int vyskaVolby = 60;
inline constexpr int mezeraTextu = 4;
}  // namespace Pojmenovani
namespace Pravidla {
inline constexpr int podNadpisem = 16;
inline constexpr int podSekci = 10;
inline constexpr int predVetou = 14;
inline constexpr int mezeraHlavicky = 10;
inline constexpr int mezeraJazyku = 10;
inline constexpr int predCitaci = 8;
// The quoted sentence: left past its stripe, right, top and bottom; its
// lines and the copy row's parts.
inline constexpr QMargins okrajCitace{14, 8, 12, 8};
inline constexpr int mezeraCitace = 6;
inline constexpr int mezeraKopirovani = 12;
inline constexpr int kolemCary = 16;
inline constexpr int podCarou = 14;
}  // namespace Pravidla
namespace Projekty {
inline constexpr int podNadpisem = 16;
inline constexpr int mezeraPoli = 7;
inline constexpr int podPoli = 14;
inline constexpr int mezeraPoznamek = 8;
// A name field: its card's height, side inset and spacing, and its dot.
inline constexpr int vyskaPole = 30;
inline constexpr int okrajPole = 12;
inline constexpr int mezeraPole = 10;
inline constexpr int tecka = 8;
}  // namespace Projekty
namespace Zkusebni {
inline constexpr int predNahravkou = 18;
// While the model's state shows under the card, the step stands closer
// (the card too, its header and tracks lower), so that the note under the
// state fits whole.
inline constexpr int predNahravkouKompaktne = 12;
inline constexpr int predStavemModelu = 10;
inline constexpr int predPoznamkouKompaktne = 10;
inline constexpr int predPrepisem = 14;
inline constexpr int podPrepisem = 12;
inline constexpr int mezeraNalezu = 8;
// The recording card's header, a track and its meter: at full size; lower
// while the model's state shows under the card; lowest when two notes show
// under the state as well (a muted output before the test) and the state
// takes a line under its text (a download's bar or its link), where the step
// would not fit its window otherwise and flat tracks need little room.
enum class HustotaKarty { volna, kompaktni, tesna };
struct VyskyKarty {
    int hlavicka;
    int stopa;
    int meridlo;
};
constexpr VyskyKarty vyskyKarty(HustotaKarty hustota) {
    switch (hustota) {
        case HustotaKarty::kompaktni:
            return {36, 44, 20};
        case HustotaKarty::tesna:
            return {30, 30, 10};
        case HustotaKarty::volna:
            break;
    }
    return {42, 52, 26};
}
// The recording card: the progress bar's width, the mark before recording,
// the error's least height, the tracks' insets above and below, and the
// spaces in its rows.
inline constexpr int sirkaPruhu = 120;
inline constexpr int znacka = 9;
inline constexpr int vyskaChyby = 112;
inline constexpr int okrajStopNahore = 10;
inline constexpr int okrajStopDole = 8;
inline constexpr int mezeraStop = 4;
inline constexpr int mezeraHlavicky = 8;
inline constexpr int mezeraNazvu = 8;
// The transcript card: the space under its title and between its details,
// a detail's symbol and space, before the paragraphs and between them, the
// time stamps' column and the space between a paragraph's lines.
inline constexpr int podNazvem = 5;
inline constexpr int mezeraUdaju = 14;
inline constexpr qreal symbolUdaje = 10.5;
inline constexpr int zaSymbolemUdaje = 5;
inline constexpr int predOdstavci = 12;
inline constexpr int mezeraOdstavcu = 8;
inline constexpr int sirkaCasu = 60;
inline constexpr int mezeraOdstavce = 3;
}  // namespace Zkusebni
namespace Hotovo {
// The missing permissions above the card: the space before them, between
// them and within a row; the card's own inset; the space around the card,
// closer in compact mode; the space before the notes and between them,
// closer in compact mode; and the least space between the last note and the
// footer's button. Compact mode stands the blocks closer, so that its
// warnings and the model's note fit the window with the rest; its warnings,
// of two lines each, still stand apart, and its last note well above the
// button.
inline constexpr int predChybejicimi = 12;
inline constexpr int mezeraChybejicich = 6;
inline constexpr int mezeraChybejiciho = 8;
inline constexpr int okrajKarty = 2;
inline constexpr int kolemKarty = 12;
inline constexpr int kolemKartyKompaktne = 8;
inline constexpr int predPoznamkami = 10;
inline constexpr int predPoznamkamiKompaktne = 4;
inline constexpr int mezeraPoznamek = 8;
inline constexpr int mezeraPoznamekKompaktne = 4;
inline constexpr int nadTlacitkem = 12;
// A row of the card: its height without and with compact mode, the inset
// added above and below, its side inset, the space after its symbol, the
// symbol and its box, the space between its lines, and the dividers'
// indent past the symbols.
inline constexpr int vyskaRadku = 38;
inline constexpr int vyskaRadkuKompaktne = 27;
inline constexpr int navicRadku = 3;
inline constexpr int navicRadkuKompaktne = 1;
// The least space between a row's content and its dividers, and the
// language menu's height, which keeps a compact row at its height.
inline constexpr int odstupObsahu = 4;
inline constexpr int vyskaJazyka = 21;
inline constexpr int okrajRadku = 12;
inline constexpr int zaSymbolem = 10;
inline constexpr qreal symbol = 12.5;
inline constexpr int ramecSymbolu = 16;
inline constexpr int mezeraTextu = 1;
inline constexpr int odsazeniCary = 38;
}  // namespace Hotovo

}  // namespace LiMiryPruvodce

// The problem report's window, in pixels: its width, margins, text sizes,
// the description's field and the attachments' box.
namespace LiMiryHlaseni {
inline constexpr int sirka = 500;
inline constexpr int okraj = 22;
inline constexpr int mezera = 14;
inline constexpr int velikostTitulku = 17;
inline constexpr int velikostPodtitulku = 13;
inline constexpr int velikostStitku = 12;
inline constexpr int velikostEditoru = 13;
inline constexpr int vyskaEditoru = 96;
inline constexpr int velikostPopisu = 12;
inline constexpr int velikostVelikosti = 11;
inline constexpr int symbolRadku = 11;
inline constexpr int sirkaSymbolu = 14;
inline constexpr int symbolVysledku = 16;
inline constexpr int odsazeniBezPosty = 24;
// Under the title, and under a field's label; the attachments' parts and
// the result: between the attachments, within one, between a file's name
// and its size and between its lines, before the lock's sentence and
// after the result's symbol.
inline constexpr int podTitulkem = 4;
inline constexpr int podStitkem = 5;
inline constexpr int mezeraPriloh = 8;
inline constexpr int mezeraSeznamuPriloh = 7;
inline constexpr int mezeraPrilohy = 8;
inline constexpr int zaNazvemPrilohy = 6;
inline constexpr int mezeraRadkuPrilohy = 1;
inline constexpr int zaZamkem = 6;
inline constexpr int zaSymbolemVysledku = 8;
}  // namespace LiMiryHlaseni

// The permission window, in pixels: its width, margins, the header's icon,
// text sizes and the rows' symbols and insets.
namespace LiMiryPovoleni {
inline constexpr int sirka = 470;
inline constexpr int okraj = 22;
inline constexpr int mezeraCasti = 18;
inline constexpr int ikona = 52;
inline constexpr int mezeraHlavicky = 14;
inline constexpr int velikostTitulku = 17;
inline constexpr int velikostPodtitulku = 13;
inline constexpr int velikostNazvu = 13;
inline constexpr int velikostPopisu = 12;
inline constexpr int velikostSymbolu = 15;
inline constexpr int sirkaSymbolu = 20;
// Between the title and its explanation, a row's parts, a row's name and
// its explanation, before its button or mark, and between a row and the
// line under it.
inline constexpr int mezeraTextu = 6;
inline constexpr int mezeraRadku = 12;
inline constexpr int mezeraPopisu = 2;
inline constexpr int predTlacitkem = 8;
inline constexpr int mezeraSeznamu = 12;
}  // namespace LiMiryPovoleni
}  // namespace kvelo
