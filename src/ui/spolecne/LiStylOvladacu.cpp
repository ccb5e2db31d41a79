/*
 * Draws and measures standard Qt controls in one look, as a proxy over Fusion that answers for
 * chosen elements and hands the rest on. pouzijVzhledOvladacu hangs a filter on a root widget; the
 * filter sets one shared style on the subtree and on children polished later, and Qt then calls
 * the style for polishing, sizes and painting. Complex controls are painted in the rectangles
 * subControlRect returns, which Qt also uses for mouse hits, so the two must change together.
 * Light or dark is read from the option's palette at each paint, so no colour is cached.
 */
#include "ui/spolecne/LiStylOvladacu.h"

#include "ui/spolecne/KreslenaIkona.h"
#include "ui/spolecne/LiTlacitko.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/PopisekIkony.h"
#include "ui/spolecne/Symboly.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QGroupBox>
#include <QIconEngine>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace kvelo {

namespace M = LiMiryOvladacu;

namespace {

bool tmavy(const QStyleOption& o) {
    return liTmavy(o.palette);
}

bool zapnuto(const QStyleOption& o) {
    return o.state & QStyle::State_Enabled;
}

// The keyboard's focus shows once the user moves it by keys, as on the
// painted buttons.
bool fokusKlavesnice(const QStyleOption& o) {
    return (o.state & QStyle::State_HasFocus) && (o.state & QStyle::State_KeyboardFocusChange);
}

QPainterPath zaobleny(const QRectF& r, qreal polomer) {
    QPainterPath cesta;
    cesta.addRoundedRect(r, polomer, polomer);
    return cesta;
}

// A pen is centred on its path, so the path is pulled in by half the pen's width and the ring
// stays inside r. Opacity goes back to 1 because drawPrimitive may have dimmed the painter for a
// disabled control; the save and restore keep that reset from reaching the caller.
void kresliFokus(QPainter& p, const QRectF& r, qreal polomer, bool tmavy) {
    p.save();
    p.setOpacity(1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(LiBarvy::ja.pro(tmavy), M::fokus));
    p.drawPath(
        zaobleny(r.adjusted(M::fokus / 2, M::fokus / 2, -M::fokus / 2, -M::fokus / 2), polomer));
    p.restore();
}

// A text field's ground and hairline.
void kresliPole(QPainter& p, const QRectF& r, const QStyleOption& o) {
    const bool t = tmavy(o);
    // The half-pixel inset puts the centre of the 1-wide outline in the middle of the edge pixels.
    // Without it, antialiasing would spread the line over two rows at half strength and clip the
    // outer one. The other hairlines in this style use the same inset.
    const QPainterPath tvar = zaobleny(r.adjusted(0.5, 0.5, -0.5, -0.5), M::polomerPole);
    p.fillPath(tvar, LiBarvy::Okno::zaklad.pro(t, zapnuto(o) ? 1 : LiMiry::vypnuteTlacitko));
    p.strokePath(tvar, QPen(LiBarvy::primarni.pro(t, 0.2), 1));
}

// A push button's and a drop-down's ground: the secondary button's faint
// fill, the default button's accent.
void kresliTlacitko(QPainter& p, const QRectF& r, const QStyleOption& o, bool vychozi) {
    const bool t = tmavy(o);
    const QPainterPath tvar = zaobleny(r, LiMiry::polomerTlacitka);
    p.save();
    // The dimming covers the fill alone: the restore below ends it before the focus ring is drawn.
    if (!zapnuto(o)) {
        p.setOpacity(LiMiry::vypnuteTlacitko);
    }
    if (vychozi) {
        p.fillPath(tvar, LiBarvy::jaPlna.pro(t));
        // The accent is opaque, so a press cannot show as a stronger fill as it does below; a
        // layer of black at 0.18 darkens it instead.
        if (o.state & QStyle::State_Sunken) {
            p.fillPath(tvar, LiBarvy::cerna.stala(0.18));
        }
    } else {
        // Pressed is tested before hovered because a button pressed by the mouse is under the
        // pointer as well. In the other order the press would show the hover fill, 0.12 instead of
        // 0.17.
        const qreal vypln = (o.state & QStyle::State_Sunken)      ? 0.17
                            : (o.state & QStyle::State_MouseOver) ? 0.12
                                                                  : 0.08;
        p.fillPath(tvar, LiBarvy::primarni.pro(t, vypln));
    }
    p.restore();
    if (fokusKlavesnice(o)) {
        kresliFokus(p, r, LiMiry::polomerTlacitka, t);
    }
}

// The drop-down's and the spin box's pair of chevrons, one over the other.
void kresliSipky(QPainter& p, const QRectF& r, bool nahoru, bool dolu, const QColor& barva) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(barva, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF s = r.center();
    constexpr qreal pul = 3.5;
    constexpr qreal vyska = 3;
    // A lone chevron is centred on its own height: its open end lies 1.5 below the centre and its
    // tip 1.5 above. With both asked for, the open ends stand 1.5 either side of the centre, which
    // leaves a gap of 3, and the tips point away from each other at 4.5.
    if (nahoru) {
        const qreal y = dolu ? s.y() - 1.5 : s.y() + vyska / 2;
        p.drawPolyline(QPolygonF({{s.x() - pul, y}, {s.x(), y - vyska}, {s.x() + pul, y}}));
    }
    if (dolu) {
        const qreal y = nahoru ? s.y() + 1.5 : s.y() - vyska / 2;
        p.drawPolyline(QPolygonF({{s.x() - pul, y}, {s.x(), y + vyska}, {s.x() + pul, y}}));
    }
    p.restore();
}

QFont pismoNadpisu(const QWidget* widget) {
    // subControlRect measures the title with this font and drawComplexControl paints it with the
    // same one, so the room kept above the card fits the text. With no widget to ask, the
    // application's font is the base.
    return LiPismo::na(widget ? widget->font() : QApplication::font(),
                       LiStylPisma{LiPismo::Tlacitka::plny.px, QFont::DemiBold});
}

// Where a slider's knob stands across its length: whole pixels, centred,
// with any odd pixel left below for its shadow.
int odKrajeKnoflu(int sirka) {
    // Integer division rounds the space before the knob down: a bar 3 wider than the knob leaves 1
    // before it and 2 after. subControlRect and drahaPosuvniku both use this offset, which keeps
    // the track on the knob's centre.
    return (sirka - M::knofl) / 2;
}

// A slider's track: a thin capsule through the knob's centre, its ends
// under the knob's centre at either end of the range.
QRectF drahaPosuvniku(const QRect& r, Qt::Orientation smer) {
    // One offset serves both directions. Across, it centres the track within the knob; along, it
    // places the centre of the capsule's rounded end under the knob's centre at the end of the
    // range. With a knob of 16 and a track of 4, say, it is 6, and the end's centre lies at 6 + 2
    // = 8, half the knob.
    constexpr qreal konec = (M::knofl - M::drahaPosuvniku) / 2.0;
    if (smer == Qt::Horizontal) {
        return {r.left() + konec, r.top() + odKrajeKnoflu(r.height()) + konec,
                r.width() - 2 * konec, qreal(M::drahaPosuvniku)};
    }
    return {r.left() + odKrajeKnoflu(r.width()) + konec, r.top() + konec, qreal(M::drahaPosuvniku),
            r.height() - 2 * konec};
}

// The dynamic property through which dejSymbolTlacitku tells the CC_ToolButton drawing which
// symbol to paint. Knowing the name, the style can draw the symbol in the present palette's colour
// rather than take a finished picture from the icon.
constexpr char vlastnostSymbolu[] = "kveloSymbol";

// Only a direct child of the tool bar counts. A button inside a container that was put on the bar
// has that container as its parent and is treated as an ordinary button.
bool naListe(const QWidget* widget) {
    return widget && qobject_cast<const QToolBar*>(widget->parentWidget());
}

// The default button's label: the filled painted button's weight, so a
// window's main action reads the same in every window.
QFont pismoVychozihoTlacitka(const QFont& zaklad) {
    // Shared by the label's drawing and by sizeFromContents, which widens the button for it.
    // Changing the weight in one place only would cut the label or leave uneven space around it.
    QFont f(zaklad);
    f.setWeight(LiPismo::Tlacitka::plny.vaha);
    return f;
}

// The cast gives null for a null option or one of another type, and such an option counts as not
// default.
bool vychozi(const QStyleOption* volba) {
    const auto* b = qstyleoption_cast<const QStyleOptionButton*>(volba);
    return b && (b->features & QStyleOptionButton::DefaultButton);
}

// A text field's clear button: a grey disc with a white cross, drawn at
// whatever size and scale it is asked for, so it stays sharp and reads on
// a light and a dark field alike.
class IkonaVymazani final : public KreslenaIkona {
public:
    void paint(QPainter* malir, const QRect& r, QIcon::Mode rezim, QIcon::State) override {
        QPainter& p = *malir;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        // The measures below are fractions of the disc's diameter. An icon rect of 16 gives a disc
        // of 14, a cross in a box of 14 - 2 * 4.2 = 5.6 and a pen of 14 * 0.2 * 0.6 = 1.68. For
        // discs under 10 the pen stops shrinking at 1.2, so the cross stays visible.
        const qreal strana = std::min(r.width(), r.height()) * 0.875;
        QRectF kruh(0, 0, strana, strana);
        kruh.moveCenter(QRectF(r).center());
        p.setPen(Qt::NoPen);
        p.setBrush(LiBarvy::seda.stala(rezim == QIcon::Disabled ? 0.45 : 1));
        p.drawEllipse(kruh);
        const qreal k = strana * 0.2;
        const QRectF krizek =
            kruh.adjusted(strana * 0.3, strana * 0.3, -strana * 0.3, -strana * 0.3);
        p.setPen(QPen(LiBarvy::bila.stala(), std::max<qreal>(1.2, k * 0.6), Qt::SolidLine,
                      Qt::RoundCap));
        p.drawLine(krizek.topLeft(), krizek.bottomRight());
        p.drawLine(krizek.topRight(), krizek.bottomLeft());
        p.restore();
    }
    // The name is also the mark by which dejIkonuVymazani knows that a field already has this
    // icon.
    QString iconName() override { return QString::fromLatin1(nazev); }
    // The engine holds no state, so a new one is as good as a copy.
    QIconEngine* clone() const override { return new IkonaVymazani; }

    static constexpr char nazev[] = "kvelo-vymazat-pole";
};

QIcon ikonaVymazani() {
    return QIcon(new IkonaVymazani);
}

// A text field that had its clear button before it got the look still has
// the style's icon it was made with, and gets the drawn one. The button
// stays hidden or shown as it was: Qt shows it at any change of its action.
void dejIkonuVymazani(QLineEdit& pole) {
    // This is the object name Qt gives the clear button's action inside QLineEdit. If it isn't
    // found, the field is left alone; a clear button switched on later gets its icon through
    // standardIcon.
    auto* akce = pole.findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"),
                                          Qt::FindDirectChildrenOnly);
    if (!akce || akce->icon().name() == QLatin1String(IkonaVymazani::nazev)) {
        return;
    }
    // The visibility has to be noted before setIcon, which is the change that makes Qt show the
    // button. isVisibleTo is asked rather than isVisible because the field itself may not be on
    // screen yet while it is polished, and isVisible would then report false even for a button
    // meant to show.
    QList<QPair<QToolButton*, bool>> tlacitka;
    for (QToolButton* b : pole.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (b->defaultAction() == akce) {
            tlacitka.append({b, b->isVisibleTo(&pole)});
        }
    }
    akce->setIcon(ikonaVymazani());
    for (const auto& [b, videt] : tlacitka) {
        b->setVisible(videt);
    }
}

}  // namespace

// The base is fixed to Fusion whatever the desktop's style is, so elements and metrics not handled
// here come out the same everywhere. The proxy takes ownership of the created style.
LiStylOvladacu::LiStylOvladacu() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void LiStylOvladacu::polish(QWidget* widget) {
    // Fusion's own polishing runs first, so the settings below are laid over what it sets.
    QProxyStyle::polish(widget);
    // Fills follow the pointer.
    widget->setAttribute(Qt::WA_Hover);
    if (auto* pole = qobject_cast<QLineEdit*>(widget)) {
        dejIkonuVymazani(*pole);
    }
    // A focused button takes Return as the painted ones do; a check box or
    // a radio button leaves it to the window's default action.
    if (qobject_cast<QPushButton*>(widget) || qobject_cast<QToolButton*>(widget)) {
        returnStiska(*static_cast<QAbstractButton*>(widget));
    }
    // A text area's or a list's content lies on the rounded field its frame
    // draws, not on a square of its own.
    if (auto* plocha = qobject_cast<QAbstractScrollArea*>(widget);
        plocha && plocha->frameShape() == QFrame::StyledPanel) {
        plocha->viewport()->setAutoFillBackground(false);
        // A text area's text keeps at least a text field's distance from
        // the edge.
        if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
            QTextDocument* d = text->document();
            // Taking the larger value keeps a wider margin the document already has. It also makes
            // polishing repeatable: a second pass finds the margin in place and adds nothing.
            d->setDocumentMargin(std::max<qreal>(d->documentMargin(), M::okrajPole));
        }
    }
}

QIcon LiStylOvladacu::standardIcon(StandardPixmap ikona, const QStyleOption* volba,
                                   const QWidget* widget) const {
    if (ikona == SP_LineEditClearButton) {
        return ikonaVymazani();
    }
    return QProxyStyle::standardIcon(ikona, volba, widget);
}

QRect LiStylOvladacu::subElementRect(SubElement prvek, const QStyleOption* volba,
                                     const QWidget* widget) const {
    // A text field's text keeps off its rounded edge.
    if (prvek == SE_LineEditContents) {
        return QProxyStyle::subElementRect(prvek, volba, widget)
            .adjusted(M::okrajPole - 2, 0, -(M::okrajPole - 2), 0);
    }
    return QProxyStyle::subElementRect(prvek, volba, widget);
}

void LiStylOvladacu::drawPrimitive(PrimitiveElement prvek, const QStyleOption* volba,
                                   QPainter* malir, const QWidget* widget) const {
    QPainter& p = *malir;
    const QStyleOption& o = *volba;
    const bool t = tmavy(o);
    // This save is paired with the restore after the switch for the cases that break, and with the
    // one in the default case, which returns early. There the restore must come before the call to
    // Fusion, so that the base style gets the painter without the antialiasing and the opacity set
    // here.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (!zapnuto(o)) {
        p.setOpacity(LiMiry::vypnuteTlacitko);
    }
    const QRectF r = QRectF(o.rect);
    switch (prvek) {
        case PE_IndicatorCheckBox:
        case PE_IndicatorRadioButton: {
            const bool kulata = prvek == PE_IndicatorRadioButton;
            // The mark is M::znacka at most and shrinks with a smaller rect, centred either way,
            // so it is not clipped in a tight row.
            const qreal strana = std::min<qreal>(M::znacka, std::min(r.width(), r.height()));
            QRectF ctverec(0, 0, strana, strana);
            ctverec.moveCenter(r.center());
            // The partly checked state is filled like the checked one; only the sign on top tells
            // them apart, a dash instead of a tick.
            const bool zaskrtnuto = o.state & (State_On | State_NoChange);
            QPainterPath tvar;
            if (kulata) {
                tvar.addEllipse(ctverec.adjusted(0.5, 0.5, -0.5, -0.5));
            } else {
                tvar = zaobleny(ctverec.adjusted(0.5, 0.5, -0.5, -0.5), M::polomerZnacky);
            }
            if (zaskrtnuto) {
                p.fillPath(tvar, LiBarvy::jaPlna.pro(t));
                if (o.state & State_Sunken) {
                    p.fillPath(tvar, LiBarvy::cerna.stala(0.18));
                }
                const QColor bila = LiBarvy::bila.stala();
                if (kulata) {
                    QRectF tecka(0, 0, strana * 0.375, strana * 0.375);
                    tecka.moveCenter(ctverec.center());
                    p.setPen(Qt::NoPen);
                    p.setBrush(bila);
                    p.drawEllipse(tecka);
                } else {
                    p.setPen(QPen(bila, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                    // Turns fractions of the square into points, so the signs scale with the mark.
                    // In a square of 16 the tick runs from about (4.3, 8.3) down to (7.0, 10.9)
                    // and up to (11.8, 5.4), since y grows downwards.
                    const auto bod = [&ctverec](qreal x, qreal y) {
                        return ctverec.topLeft() +
                               QPointF(x * ctverec.width(), y * ctverec.height());
                    };
                    if (o.state & State_NoChange) {
                        p.drawLine(bod(0.28, 0.5), bod(0.72, 0.5));
                    } else {
                        p.drawPolyline(
                            QPolygonF({bod(0.27, 0.52), bod(0.44, 0.68), bod(0.74, 0.34)}));
                    }
                }
            } else {
                p.fillPath(tvar, LiBarvy::Okno::zaklad.pro(t));
                // At rest this layer has opacity 0 and leaves the ground as it is; while pressed
                // it tints the ground by 0.1.
                p.fillPath(tvar, LiBarvy::primarni.pro(t, (o.state & State_Sunken) ? 0.1 : 0));
                p.strokePath(tvar, QPen(LiBarvy::primarni.pro(t, t ? 0.4 : 0.3), 1));
            }
            break;
        }
        case PE_FrameFocusRect:
            if (fokusKlavesnice(o)) {
                kresliFokus(p, r, LiMiry::polomerIkonoveho, t);
            }
            break;
        case PE_PanelLineEdit:
            kresliPole(p, r, o);
            // A text field shows its ring however the focus arrived, by mouse too, as the ring
            // tells where typing will go. Buttons wait for the keyboard through fokusKlavesnice.
            if (o.state & State_HasFocus) {
                kresliFokus(p, r, M::polomerPole, t);
            }
            break;
        // Nothing is drawn, as kresliPole has already put the hairline on. Left to the default
        // case, Fusion would lay its own frame over it.
        case PE_FrameLineEdit:
            break;
        case PE_Frame: {
            // With no widget the cast gives null and the plain frame further down is drawn. A list
            // leaves the switch inside this branch, so the focus ring below is not drawn for it.
            if (qobject_cast<const QAbstractItemView*>(widget)) {
                // A list: a card like a titled section's, its rows inside.
                const QPainterPath tvar =
                    zaobleny(r.adjusted(0.5, 0.5, -0.5, -0.5), M::polomerKarty);
                p.fillPath(tvar, LiBarvy::kartaAI.pro(t));
                p.strokePath(tvar, QPen(LiBarvy::primarni.pro(t, 0.08), 1));
                break;
            }
            // A text area: a one-line field's ground, hairline and corners.
            // Anything else (a key cap): corners small enough for the square
            // content inside.
            const bool pole = qobject_cast<const QPlainTextEdit*>(widget) ||
                              qobject_cast<const QTextEdit*>(widget);
            if (pole) {
                kresliPole(p, r, o);
            } else {
                const QPainterPath tvar = zaobleny(r.adjusted(0.5, 0.5, -0.5, -0.5), 3);
                p.fillPath(tvar, LiBarvy::Okno::zaklad.pro(t));
                p.strokePath(tvar, QPen(LiBarvy::primarni.pro(t, 0.2), 1));
            }
            if ((o.state & State_HasFocus) && widget && widget->focusPolicy() != Qt::NoFocus) {
                kresliFokus(p, r, pole ? M::polomerPole : 3, t);
            }
            break;
        }
        case PE_PanelButtonTool:
            // The order of the tests settles overlapping states: a pressed button that is also
            // checked and hovered gets 0.13, a checked one under the pointer 0.09. With none of
            // the three there is no ground, which makes the button flat.
            if (o.state & (State_Sunken | State_On | State_MouseOver)) {
                const qreal vypln = (o.state & State_Sunken) ? 0.13
                                    : (o.state & State_On)   ? 0.09
                                                             : 0.06;
                p.fillPath(zaobleny(r, M::polomerZalozky), LiBarvy::primarni.pro(t, vypln));
            }
            break;
        // These parts are left blank on purpose: without the cases Fusion would paint its own
        // panel, handle and separators. The bar's hairline comes from CE_ToolBar and a push
        // button's ground from CE_PushButtonBevel.
        case PE_PanelToolBar:
        case PE_IndicatorToolBarHandle:
        case PE_IndicatorToolBarSeparator:
        case PE_PanelButtonCommand:
            break;
        default:
            p.restore();
            QProxyStyle::drawPrimitive(prvek, volba, malir, widget);
            return;
    }
    p.restore();
}

void LiStylOvladacu::drawControl(ControlElement prvek, const QStyleOption* volba, QPainter* malir,
                                 const QWidget* widget) const {
    QPainter& p = *malir;
    // A case that has drawn everything returns; one that breaks, such as a label whose option is
    // of another type, goes on to Fusion's drawing with the untouched option.
    switch (prvek) {
        case CE_PushButtonBevel: {
            const auto* b = qstyleoption_cast<const QStyleOptionButton*>(volba);
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            kresliTlacitko(p, QRectF(volba->rect), *volba,
                           b && (b->features & QStyleOptionButton::DefaultButton));
            p.restore();
            return;
        }
        case CE_PushButtonLabel:
            if (const auto* b = qstyleoption_cast<const QStyleOptionButton*>(volba)) {
                // Fusion still lays out the icon and the text; only the colours, font and opacity
                // are changed around it. The text colour is set for the disabled group as well,
                // because the opacity below does the dimming and the palette's own disabled colour
                // would pale the label twice.
                QStyleOptionButton kopie(*b);
                const bool t = tmavy(*b);
                const QColor barva = (b->features & QStyleOptionButton::DefaultButton)
                                         ? LiBarvy::bila.stala()
                                         : LiBarvy::primarni.pro(t);
                kopie.palette.setColor(QPalette::ButtonText, barva);
                kopie.palette.setColor(QPalette::Disabled, QPalette::ButtonText, barva);
                p.save();
                if (b->features & QStyleOptionButton::DefaultButton) {
                    // Fusion draws the label in the painter's font, so setting it here is enough;
                    // the restore gives the caller's font back.
                    p.setFont(pismoVychozihoTlacitka(p.font()));
                }
                if (!zapnuto(*b)) {
                    p.setOpacity(LiMiry::vypnuteTlacitko);
                }
                QProxyStyle::drawControl(prvek, &kopie, malir, widget);
                p.restore();
                return;
            }
            break;
        case CE_Splitter:
            // Columns part by their own grounds: the handle draws no grip.
            return;
        case CE_ToolBar:
            // The tab bar: the window's own ground over a hairline.
            p.fillRect(QRectF(volba->rect.left(), volba->rect.bottom(), volba->rect.width(), 1),
                       LiBarvy::primarni.pro(tmavy(*volba), 0.1));
            return;
        default:
            break;
    }
    QProxyStyle::drawControl(prvek, volba, malir, widget);
}

void LiStylOvladacu::drawComplexControl(ComplexControl prvek, const QStyleOptionComplex* volba,
                                        QPainter* malir, const QWidget* widget) const {
    QPainter& p = *malir;
    const bool t = tmavy(*volba);
    // The disabled state is in the arrows' own colour, 0.3 instead of 0.75, because the painter's
    // opacity is 1 where they are drawn: kresliTlacitko undoes its dimming before it returns.
    const QColor sipky = LiBarvy::primarni.pro(t, zapnuto(*volba) ? 0.75 : 0.3);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    switch (prvek) {
        case CC_ComboBox: {
            const auto* c = qstyleoption_cast<const QStyleOptionComboBox*>(volba);
            // An editable drop-down is typed into and so looks like a text field; the others look
            // like a secondary button.
            if (c && c->editable) {
                kresliPole(p, QRectF(c->rect), *c);
            } else {
                kresliTlacitko(p, QRectF(volba->rect), *volba, false);
            }
            kresliSipky(p, subControlRect(prvek, volba, SC_ComboBoxArrow, widget), true, true,
                        sipky);
            break;
        }
        case CC_SpinBox: {
            const auto* s = qstyleoption_cast<const QStyleOptionSpinBox*>(volba);
            kresliPole(p, QRectF(volba->rect), *volba);
            if (volba->state & State_HasFocus) {
                kresliFokus(p, QRectF(volba->rect), M::polomerPole, t);
            }
            if (s && s->buttonSymbols != QAbstractSpinBox::NoButtons) {
                kresliSipky(p, subControlRect(prvek, volba, SC_SpinBoxUp, widget), true, false,
                            sipky);
                kresliSipky(p, subControlRect(prvek, volba, SC_SpinBoxDown, widget), false, true,
                            sipky);
            }
            break;
        }
        case CC_ScrollBar: {
            // Only the slider is painted, without a groove. It is drawn 2 thinner on each side
            // than the rectangle that takes the mouse, so it is easier to grab than it looks. A
            // slider too small to survive the inset is skipped, and so is that of a disabled bar.
            const QRectF jezdec = QRectF(subControlRect(prvek, volba, SC_ScrollBarSlider, widget))
                                      .adjusted(2, 2, -2, -2);
            if (!jezdec.isEmpty() && zapnuto(*volba)) {
                const bool aktivni = volba->state & (State_MouseOver | State_Sunken);
                // Half the shorter side rounds the ends fully, whichever way the bar runs.
                const qreal polomer = std::min(jezdec.width(), jezdec.height()) / 2;
                p.fillPath(zaobleny(jezdec, polomer),
                           LiBarvy::primarni.pro(t, aktivni ? 0.45 : 0.28));
            }
            break;
        }
        case CC_Slider: {
            const auto* s = qstyleoption_cast<const QStyleOptionSlider*>(volba);
            if (!s) {
                break;
            }
            if (!zapnuto(*s)) {
                p.setOpacity(LiMiry::vypnuteTlacitko);
            }
            // The track stands out of the bar it lies on in either scheme;
            // the part already passed is in the accent.
            const QRectF draha = drahaPosuvniku(s->rect, s->orientation);
            const qreal polomer = M::drahaPosuvniku / 2.0;
            p.fillPath(zaobleny(draha, polomer), LiBarvy::primarni.pro(t, t ? 0.28 : 0.16));
            const QRectF knofl(subControlRect(prvek, s, SC_SliderHandle, widget));
            // The passed part shares the track's outline and is cut at the knob's centre, where
            // the knob covers the joint. A horizontal one runs from the left end; a vertical one
            // runs up from the bottom, where a vertical QSlider has its minimum by default.
            QRectF prosle = draha;
            if (s->orientation == Qt::Horizontal) {
                prosle.setRight(knofl.center().x());
            } else {
                prosle.setTop(knofl.center().y());
            }
            p.fillPath(zaobleny(prosle, polomer), LiBarvy::ja.pro(t));
            // The knob: white, lifted off the bar by a faint shadow.
            const QRectF kruh = knofl.adjusted(1, 1, -1, -1);
            p.setPen(Qt::NoPen);
            p.setBrush(LiBarvy::cerna.stala(t ? 0.35 : 0.12));
            p.drawEllipse(kruh.translated(0, 0.75).adjusted(-0.5, -0.5, 0.5, 0.5));
            p.setBrush(LiBarvy::bila.stala());
            if (s->state & State_Sunken) {
                // The light scheme's button colour is taken in a dark window too, since the knob
                // is white in both and a dark shade would make it jump.
                p.setBrush(LiBarvy::Okno::tlacitko.pro(false));
            }
            p.drawEllipse(kruh);
            if (fokusKlavesnice(*s)) {
                // The ring's rectangle is the knob's grown by 2 on each side, and half its width
                // as the radius makes it a circle: a knob of 16 gives a rectangle of 20 and a
                // radius of 10.
                kresliFokus(p, knofl.adjusted(-2, -2, 2, 2), (knofl.width() + 4) / 2, t);
            }
            break;
        }
        case CC_ToolButton: {
            const auto* b = qstyleoption_cast<const QStyleOptionToolButton*>(volba);
            if (!b) {
                break;
            }
            // A flat button shows its ground under the pointer only; any
            // other stands as the secondary button.
            const bool plochy = naListe(widget) || (b->state & State_AutoRaise);
            if (plochy) {
                drawPrimitive(PE_PanelButtonTool, b, &p, widget);
            } else {
                kresliTlacitko(p, QRectF(b->rect), *b, false);
            }
            QStyleOptionToolButton popisek(*b);
            // subControlRect has no case for tool buttons, so this is Fusion's rectangle for the
            // button itself, without the separate menu part where there is one.
            popisek.rect = subControlRect(prvek, b, SC_ToolButton, widget);
            if (naListe(widget) || b->toolButtonStyle != Qt::ToolButtonIconOnly) {
                // A label with its symbol; a tab of the bar: the chosen one's
                // label in the accent; a button that is off: its label as
                // pale as every disabled control's text.
                const QColor barva =
                    !(b->state & State_Enabled)
                        ? b->palette.color(QPalette::Disabled, QPalette::ButtonText)
                    : (naListe(widget) && (b->state & State_On)) ? LiBarvy::ja.pro(t)
                                                                 : LiBarvy::primarni.pro(t);
                // The colour travels in the option's palette because Fusion draws the label:
                // CE_ToolButtonLabel has no case in drawControl and passes straight through to it.
                popisek.palette.setColor(QPalette::ButtonText, barva);
                drawControl(CE_ToolButtonLabel, &popisek, &p, widget);
            } else {
                // A symbol alone: drawn faint when off, whatever the icon's
                // own disabled picture looks like in the scheme.
                QRectF misto(QPointF(), QSizeF(b->iconSize));
                misto.moveCenter(QRectF(popisek.rect).center());
                p.setOpacity(zapnuto(*b) ? 1 : LiMiry::vypnuteTlacitko);
                const QString nazev =
                    widget ? widget->property(vlastnostSymbolu).toString() : QString();
                if (!nazev.isEmpty()) {
                    kresliSymbol(p, nazev, misto, LiBarvy::primarni.pro(t));
                } else {
                    // The icon is asked for its normal picture even when the button is disabled,
                    // as the opacity set above does the fading. The pixmap is requested at the
                    // painter's own density and may hold more pixels than iconSize; drawing its
                    // whole rect into misto brings it back to the logical size.
                    const QPixmap obraz =
                        b->icon.pixmap(b->iconSize, hustotaKresleni(p), QIcon::Normal, QIcon::Off);
                    p.drawPixmap(misto, obraz, QRectF(obraz.rect()));
                }
                p.setOpacity(1);
                // A symbol that opens a menu is drawn alone: a mark over a
                // small button's symbol would change what it shows ("⋯"
                // into a magnifier).
            }
            if (fokusKlavesnice(*b)) {
                kresliFokus(p, QRectF(b->rect), M::polomerZalozky, t);
            }
            break;
        }
        case CC_GroupBox: {
            const auto* g = qstyleoption_cast<const QStyleOptionGroupBox*>(volba);
            if (!g) {
                break;
            }
            const QRectF karta = QRectF(subControlRect(prvek, g, SC_GroupBoxFrame, widget))
                                     .adjusted(0.5, 0.5, -0.5, -0.5);
            const QPainterPath tvar = zaobleny(karta, M::polomerKarty);
            p.fillPath(tvar, LiBarvy::kartaAI.pro(t));
            p.strokePath(tvar, QPen(LiBarvy::primarni.pro(t, 0.08), 1));
            if (!g->text.isEmpty()) {
                p.setFont(pismoNadpisu(widget));
                p.setPen(LiBarvy::primarni.pro(t));
                p.drawText(subControlRect(prvek, g, SC_GroupBoxLabel, widget),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, g->text);
            }
            break;
        }
        default:
            p.restore();
            QProxyStyle::drawComplexControl(prvek, volba, malir, widget);
            return;
    }
    p.restore();
}

QRect LiStylOvladacu::subControlRect(ComplexControl prvek, const QStyleOptionComplex* volba,
                                     SubControl cast, const QWidget* widget) const {
    const QRect r = volba->rect;
    switch (prvek) {
        case CC_ComboBox:
            switch (cast) {
                case SC_ComboBoxArrow:
                    // QRect::right() is the last column inside, left + width - 1, so 1 is added to
                    // reach the true edge. In a rect from 0 and 100 wide, right() is 99, and an
                    // arrow column of 20 would start at 80 and end flush.
                    return {r.right() + 1 - M::sipka, r.top(), M::sipka, r.height()};
                case SC_ComboBoxEditField:
                    return r.adjusted(M::okrajPole + 2, 1, -M::sipka, -1);
                case SC_ComboBoxFrame:
                case SC_ComboBoxListBoxPopup:
                    return r;
                default:
                    break;
            }
            break;
        case CC_SpinBox: {
            // The upper half is rounded down and the lower takes the remainder, so no row is left
            // without a button: a height of 27 splits into 13 and 14.
            const int pul = r.height() / 2;
            switch (cast) {
                case SC_SpinBoxUp:
                    return {r.right() + 1 - M::sipka, r.top(), M::sipka, pul};
                case SC_SpinBoxDown:
                    return {r.right() + 1 - M::sipka, r.top() + pul, M::sipka, r.height() - pul};
                case SC_SpinBoxEditField:
                    return r.adjusted(M::okrajPole, 1, -M::sipka, -1);
                case SC_SpinBoxFrame:
                    return r;
                default:
                    break;
            }
            break;
        }
        case CC_ScrollBar: {
            const auto* s = qstyleoption_cast<const QStyleOptionSlider*>(volba);
            if (!s) {
                break;
            }
            const bool vodorovne = s->orientation == Qt::Horizontal;
            const int delka = vodorovne ? r.width() : r.height();
            // The sums are done in 64 bits, because a range from a large negative minimum to a
            // large maximum, or a page step times the length, can exceed an int.
            const qint64 rozsah = qint64(s->maximum) - s->minimum;
            int jezdec = delka;
            if (rozsah > 0) {
                // The slider's share of the bar is the page's share of the whole content. With a
                // range of 300, a page of 100 and a bar of 200 it is 100 * 200 / 400 = 50. An
                // empty range skips this, and the slider fills the bar.
                jezdec = int(qint64(s->pageStep) * delka / (rozsah + s->pageStep));
                // The lower bound is itself limited to the bar's length: std::clamp needs its
                // bounds in order, and a very short bar could be smaller than the least slider
                // length.
                jezdec = std::clamp(jezdec, std::min(M::jezdec, delka), delka);
            }
            // The position is spread over the length the slider leaves free, so at the maximum its
            // end meets the bar's end. In the example above, value 150 gives 75 of the free 150;
            // the page areas are then 0 to 75 and 125 to 200.
            const int zacatek = sliderPositionFromValue(s->minimum, s->maximum, s->sliderPosition,
                                                        delka - jezdec, s->upsideDown);
            // Builds a rectangle from a stretch along the bar, at its full thickness, for either
            // orientation. Inside the lambda delka is the stretch's length and hides the outer
            // delka, the bar's.
            const auto usek = [&](int od, int delka) {
                return vodorovne ? QRect(r.left() + od, r.top(), delka, r.height())
                                 : QRect(r.left(), r.top() + od, r.width(), delka);
            };
            switch (cast) {
                case SC_ScrollBarSlider:
                    return usek(zacatek, jezdec);
                case SC_ScrollBarSubPage:
                    return usek(0, zacatek);
                case SC_ScrollBarAddPage:
                    return usek(zacatek + jezdec, delka - zacatek - jezdec);
                case SC_ScrollBarGroove:
                    return r;
                // The bar has no arrow buttons. Empty rectangles mean nothing there takes a click,
                // and the page areas reach both ends.
                case SC_ScrollBarAddLine:
                case SC_ScrollBarSubLine:
                case SC_ScrollBarFirst:
                case SC_ScrollBarLast:
                    return {};
                default:
                    break;
            }
            break;
        }
        case CC_Slider: {
            const auto* s = qstyleoption_cast<const QStyleOptionSlider*>(volba);
            if (!s) {
                break;
            }
            const bool vodorovne = s->orientation == Qt::Horizontal;
            // The knob's travel is the bar's length less the knob, which keeps the whole knob
            // inside the bar at both ends of the range.
            const int delka = (vodorovne ? r.width() : r.height()) - M::knofl;
            const int od = sliderPositionFromValue(s->minimum, s->maximum, s->sliderPosition, delka,
                                                   s->upsideDown);
            switch (cast) {
                case SC_SliderHandle:
                    return vodorovne ? QRect(r.left() + od, r.top() + odKrajeKnoflu(r.height()),
                                             M::knofl, M::knofl)
                                     : QRect(r.left() + odKrajeKnoflu(r.width()), r.top() + od,
                                             M::knofl, M::knofl);
                // The whole bar counts as the groove although the painted track is thin, so a
                // click beside the track still reaches it.
                case SC_SliderGroove:
                    return r;
                case SC_SliderTickmarks:
                    return {};
                default:
                    break;
            }
            break;
        }
        case CC_GroupBox: {
            const auto* g = qstyleoption_cast<const QStyleOptionGroupBox*>(volba);
            if (!g) {
                break;
            }
            // The room for the title is its text height plus the gap below; without a title it is
            // 0 and the card takes the whole rectangle. A text 18 high with a gap of 6 starts the
            // card at 24, and the label's rectangle takes the gap off again to get 18.
            const int nadpis = g->text.isEmpty()
                                   ? 0
                                   : QFontMetrics(pismoNadpisu(widget)).height() + M::podNadpisem;
            const QRect karta = r.adjusted(0, nadpis, 0, 0);
            switch (cast) {
                case SC_GroupBoxLabel:
                    return {r.left() + 2, r.top(), r.width() - 2, nadpis - M::podNadpisem};
                case SC_GroupBoxFrame:
                    return karta;
                case SC_GroupBoxContents:
                    return karta.marginsRemoved(M::okrajKarty);
                case SC_GroupBoxCheckBox:
                    return {};
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
    return QProxyStyle::subControlRect(prvek, volba, cast, widget);
}

int LiStylOvladacu::pixelMetric(PixelMetric metrika, const QStyleOption* volba,
                                const QWidget* widget) const {
    switch (metrika) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            // The same constant caps the mark in drawPrimitive, so the room Qt reserves matches
            // what is painted.
            return M::znacka;
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
            return M::zaZnackou;
        case PM_ScrollBarExtent:
            return M::posuvnik;
        case PM_ScrollBarSliderMin:
            // subControlRect uses this same minimum when it computes the slider, so Qt and the
            // painting agree on it.
            return M::jezdec;
        case PM_SliderThickness:
        case PM_SliderControlThickness:
        case PM_SliderLength:
            // Thickness and length are the same because the knob is round; subControlRect places a
            // square of this side.
            return M::knofl;
        case PM_SliderTickmarkOffset:
            return 0;
        case PM_DefaultFrameWidth:
        case PM_SpinBoxFrameWidth:
        case PM_ComboBoxFrameWidth:
            return 1;
        case PM_ButtonShiftHorizontal:
        case PM_ButtonShiftVertical:
        case PM_ToolBarFrameWidth:
        case PM_ToolBarHandleExtent:
            // With no shift a pressed button's label stays in place; the press shows in the fill
            // alone.
            return 0;
        case PM_ToolBarItemSpacing:
            return 2;
        case PM_ToolBarItemMargin:
            return 6;
        case PM_LayoutLeftMargin:
        case PM_LayoutTopMargin:
        case PM_LayoutRightMargin:
        case PM_LayoutBottomMargin:
            // A section's card brings its own padding.
            if (qobject_cast<const QGroupBox*>(widget)) {
                return 0;
            }
            break;
        default:
            break;
    }
    return QProxyStyle::pixelMetric(metrika, volba, widget);
}

QSize LiStylOvladacu::sizeFromContents(ContentsType typ, const QStyleOption* volba,
                                       const QSize& obsah, const QWidget* widget) const {
    switch (typ) {
        case CT_PushButton: {
            // The default button's heavier label is wider than the one Qt
            // measured.
            int navic = 0;
            const auto* b = qstyleoption_cast<const QStyleOptionButton*>(volba);
            if (vychozi(volba) && !b->text.isEmpty()) {
                const QFont f = widget ? widget->font() : QApplication::font();
                // Only the difference between the two weights is added, because obsah already
                // holds the text measured in the ordinary font, along with any icon. A label 60
                // wide that takes 64 in the heavier weight adds 4; the lower bound of 0 keeps a
                // narrower result from shrinking the button.
                navic =
                    std::max(0, QFontMetrics(pismoVychozihoTlacitka(f)).horizontalAdvance(b->text) -
                                    QFontMetrics(f).horizontalAdvance(b->text));
            }
            return {obsah.width() + navic + 2 * LiMiry::okrajTlacitka,
                    std::max(obsah.height(), M::vyska)};
        }
        // The width adds up the parts that subControlRect takes off the edit field, M::okrajPole +
        // 2 on the left and M::sipka on the right, and leaves 4 to spare. A change to one side
        // needs the same change to the other.
        case CT_ComboBox:
            // As high as a button at the usual size, lower with a smaller font.
            return {obsah.width() + M::okrajPole + 2 + M::sipka + 4, obsah.height() + M::navicPole};
        case CT_SpinBox:
            // This mirrors the spin box's edit field in subControlRect: taking the same padding
            // and arrow column off again leaves exactly the width asked for.
            return {obsah.width() + M::okrajPole + M::sipka, std::max(obsah.height(), M::vyska)};
        case CT_Slider:
            // Room for the knob's shadow beside it.
            if (const auto* s = qstyleoption_cast<const QStyleOptionSlider*>(volba)) {
                return obsah + (s->orientation == Qt::Horizontal ? QSize(0, 2) : QSize(2, 0));
            }
            break;
        case CT_LineEdit:
            return {obsah.width() + 2 * M::okrajPole, std::max(obsah.height(), M::vyska)};
        case CT_ToolButton:
            if (naListe(widget)) {
                return obsah + QSize(20, 10);
            }
            return obsah + QSize(8, 8);
        default:
            break;
    }
    return QProxyStyle::sizeFromContents(typ, volba, obsah, widget);
}

namespace {

// Gives every widget under the one it filters the style as it is polished,
// which happens before it first shows.
class SireniStylu final : public QObject {
public:
    SireniStylu(QStyle* styl, QObject* rodic) : QObject(rodic), styl_(styl) {}

    // Setting a style on a widget does not reach its children, hence the walk down the tree. The
    // comparison skips setStyle where the style is already in place, which spares a needless
    // repolish when dej meets a widget again. Removing the filter before installing it leaves one
    // on each widget however often that happens.
    void dej(QWidget* w) {
        if (w->style() != styl_) {
            w->setStyle(styl_);
        }
        w->removeEventFilter(this);
        w->installEventFilter(this);
        for (QWidget* dite : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            dej(dite);
        }
    }

    bool eventFilter(QObject* objekt, QEvent* udalost) override {
        // Qt sends this event to the parent once a child is polished. Every widget dej has visited
        // carries the filter, so a child added at any depth is found through its own parent, and
        // dej then covers what lies under it. The event is passed on, not swallowed.
        if (udalost->type() == QEvent::ChildPolished) {
            if (auto* dite = qobject_cast<QWidget*>(static_cast<QChildEvent*>(udalost)->child())) {
                dej(dite);
            }
        }
        return QObject::eventFilter(objekt, udalost);
    }

private:
    // The style belongs to the application and this filter to the root widget, so either may go
    // first. QPointer turns null when the style is destroyed instead of dangling.
    QPointer<QStyle> styl_;
};

LiStylOvladacu* jedenStyl() {
    // One style serves all roots, which also makes the comparison in dej meaningful. It is created
    // at first use and owned by the application, so qApp must exist by then. Once the application
    // has destroyed it the pointer is null, and the next call makes a new one.
    static QPointer<LiStylOvladacu> styl;
    if (!styl) {
        styl = new LiStylOvladacu;
        styl->setParent(qApp);
    }
    return styl;
}

}  // namespace

// Gives widgets that paint themselves the same ring under the same condition as the styled
// controls; r is the ring's outer edge.
void kresliFokusKlavesnice(QPainter& malir, const QStyleOption& volba, const QRectF& r,
                           qreal polomer) {
    if (fokusKlavesnice(volba)) {
        kresliFokus(malir, r, polomer, tmavy(volba));
    }
}

void dejSymbolTlacitku(QAbstractButton& tlacitko, const QString& nazev) {
    // Both are set: the icon serves whatever reads the button's icon, and the property is what
    // this style draws from. With an empty name the drawing falls back to the icon. A changed
    // property does not repaint the button by itself, hence the update.
    tlacitko.setIcon(symbol(nazev));
    tlacitko.setProperty(vlastnostSymbolu, nazev);
    tlacitko.update();
}

void pouzijVzhledOvladacu(QWidget& koren) {
    // A pane that has the look is also shown alone (in a test, a render);
    // inside a window that has it already, it has it through the window.
    for (const QWidget* w = &koren; w != nullptr; w = w->parentWidget()) {
        // The filter is a direct child of the root it was made for, so looking through the
        // children of koren and of each ancestor finds it, and a repeated call does nothing. The
        // search uses dynamic_cast because SireniStylu has no Q_OBJECT, without which qobject_cast
        // cannot tell it apart.
        const QObjectList& deti = w->children();
        if (std::any_of(deti.begin(), deti.end(),
                        [](const QObject* o) { return dynamic_cast<const SireniStylu*>(o); })) {
            return;
        }
    }
    (new SireniStylu(jedenStyl(), &koren))->dej(&koren);
}

}  // namespace kvelo
