/*
 * Shows the library's sections and projects as a flat list of rows and turns clicks, key moves,
 * drops and menu choices into calls on KnihovnaModel. The rows are a throwaway copy: obnov
 * rebuilds them from the library, storing in item roles what the rest needs, and Delegat paints
 * from those roles alone, apart from the drag target it asks the panel for. The choice runs both
 * ways, from the current row to nastavSekci and from sekceChanged back to ukazVyber; meniVyber_
 * marks changes made by the panel itself so that they are not sent back. Projects are addressed by
 * name throughout.
 */
#include "ui/library/KNPostranniPanel.h"

#include "app/knihovna/KnihovnaModel.h"
#include "core/PravidlaVlaken.h"
#include "platform/plocha/Dialogy.h"
#include "ui/library/KNPrejmenovatProjekt.h"
#include "ui/library/KNProjektFormular.h"
#include "ui/library/KNTexty.h"
#include "ui/library/KNVzhled.h"
#include "ui/spolecne/LiStylOvladacu.h"
#include "ui/spolecne/Symboly.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeView>
#include <QUndoStack>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace kvelo {

namespace {

using Radek = KNPostranniPanel::Radek;

// Keeps the local files of a drag and leaves out other addresses, such as web links. Null data
// gives an empty list.
QStringList soubory(const QMimeData* data) {
    QStringList cesty;
    if (data == nullptr) {
        return cesty;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            cesty.append(url.toLocalFile());
        }
    }
    return cesty;
}

// Where a label row puts its parts in `r`: the icon or project dot, the
// count badge at the right, and between them the name, shortened at its end
// when it is wider.
struct RozvrhRadku {
    QRect ikona;
    // Empty when the row's count is zero or unset; the name then gets that space too.
    std::optional<QRect> odznak;
    QRect text;
    QString nazev;  // as painted
    bool zkraceny = false;

    // Made up of the 4 px gap and the 10 px lock that paint draws after the name; change them
    // together.
    static constexpr int zaTextem = 14;  // room kept after the name, for the lock
    static constexpr int vpravo = 14;

    // The number is drawn centred, so the added 12 px leave 6 on each side.
    static int sirkaOdznaku(const QFont& maly, int pocet) {
        return QFontMetrics(maly).horizontalAdvance(QString::number(pocet)) + 12;
    }

    // Works from both ends towards the middle. In a row from 0 that is 200 wide, the icon takes 14
    // to 31 and the text starts at 39; without a badge it ends before 185, so it is 146 wide and
    // the name may take 146 - 14 = 132. A badge moves that end to 6 px before its own left edge.
    RozvrhRadku(const QRect& r, const QModelIndex& index, const QFont& zaklad) {
        ikona = QRect(r.left() + 14, r.center().y() - 9, 18, 18);
        int konec = r.right() - vpravo;
        if (const int pocet = index.data(KNPostranniPanel::RolePocet).toInt(); pocet > 0) {
            const int sirka = sirkaOdznaku(LiPismo::na(zaklad, KNPismo::drobny), pocet);
            odznak = QRect(konec - sirka, r.center().y() - 8, sirka, 16);
            konec = odznak->left() - 6;
        }
        text = QRect(ikona.right() + 8, r.top(), konec - ikona.right() - 8, r.height());
        const QString cely = index.data().toString();
        nazev = QFontMetrics(LiPismo::na(zaklad, KNPismo::text))
                    .elidedText(cely, Qt::ElideRight, text.width() - zaTextem);
        // Eliding returns the text unchanged when it fits, so any difference means that it was
        // cut.
        zkraceny = nazev != cely;
    }

    // The width at which the row's name is shown whole.
    static int celaSirka(const QModelIndex& index, const QFont& zaklad) {
        const int pocet = index.data(KNPostranniPanel::RolePocet).toInt();
        return 14 + 18 + 8 +
               QFontMetrics(LiPismo::na(zaklad, KNPismo::text))
                   .horizontalAdvance(index.data().toString()) +
               zaTextem +
               (pocet > 0 ? sirkaOdznaku(LiPismo::na(zaklad, KNPismo::drobny), pocet) + 6 : 0) +
               vpravo + 1;
    }
};

// Paints the rows: headers, labels with their icon or project dot, the lock
// of a confidential project, the count badge and the drag highlight. A name
// shortened to fit shows whole in its tooltip.
class Delegat final : public QStyledItemDelegate {
public:
    explicit Delegat(KNPostranniPanel* panel) : QStyledItemDelegate(panel), panel_(panel) {}

    QSize sizeHint(const QStyleOptionViewItem& volby, const QModelIndex& index) const override {
        const auto druh = static_cast<Radek>(index.data(KNPostranniPanel::RoleDruh).toInt());
        if (druh == Radek::napoveda) {
            // Takes off the 12 and 8 px margins that paint leaves beside the hint, so that the
            // text is measured at the width it is wrapped to. The 180 keeps the measure usable
            // while the view has little or no width.
            const int sirka = std::max(volby.rect.width(), 180) - 20;
            const QFont f = LiPismo::na(volby.font, KNPismo::drobny);
            const QRect r = QFontMetrics(f).boundingRect(QRect(0, 0, sirka, 1000), Qt::TextWordWrap,
                                                         index.data().toString());
            // The 4 px are the margins of 2 above and below in paint. A text 30 high gives 34 and
            // is raised to 56; one 70 high gives 74.
            return {sirka, std::max(56, r.height() + 4)};
        }
        return {volby.rect.width(), druh == Radek::hlavicka ? 26 : 28};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& volby,
               const QModelIndex& index) const override {
        const auto druh = static_cast<Radek>(index.data(KNPostranniPanel::RoleDruh).toInt());
        const QPalette& pal = volby.palette;
        const QRect r = volby.rect;
        // Each way out of this method has to restore the painter, the early returns too, because
        // the view goes on to paint other rows with it.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QColor vedlejsi = pal.color(QPalette::PlaceholderText);
        if (druh == Radek::hlavicka) {
            p->setFont(LiPismo::na(volby.font, KNPismo::drobnyTucny));
            p->setPen(vedlejsi);
            p->drawText(r.adjusted(12, 6, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        index.data().toString());
            p->restore();
            return;
        }
        if (druh == Radek::napoveda) {
            p->setFont(LiPismo::na(volby.font, KNPismo::drobny));
            p->setPen(vedlejsi);
            p->drawText(r.adjusted(12, 2, -8, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                        index.data().toString());
            p->restore();
            return;
        }
        const QRectF pozadi = QRectF(r).adjusted(6, 1, -6, -1);
        const bool vybrany = (volby.state & QStyle::State_Selected) != 0;
        const auto sekce = index.data(KNPostranniPanel::RoleSekce);
        const auto cil = panel_->cilPretazeni();
        const bool jeCil = cil && sekce.isValid() && static_cast<int>(cil->druh) == sekce.toInt() &&
                           cil->projekt == index.data(KNPostranniPanel::RoleProjekt).toString();
        if (vybrany) {
            QColor c = pal.color(QPalette::Text);
            c.setAlphaF(0.09F);
            p->setPen(Qt::NoPen);
            p->setBrush(c);
            p->drawRoundedRect(pozadi.adjusted(4, 0, -4, 0), 8, 8);
        } else if (jeCil) {
            const QColor akcent = LiBarvy::ja.pro(pal);
            QColor vypln = akcent;
            vypln.setAlphaF(0.12F);
            p->setBrush(vypln);
            p->setPen(QPen(akcent, 2));
            p->drawRoundedRect(pozadi.adjusted(1, 1, -1, -1), 6, 6);
        }
        // Computed the same way here and in helpEvent, so the tooltip knows whether the name was
        // shortened in the painted row.
        const RozvrhRadku rozvrh(r, index, volby.font);
        const QRect& ikona = rozvrh.ikona;
        if (druh == Radek::projekt) {
            p->setPen(Qt::NoPen);
            p->setBrush(knBarvaZHex(index.data(KNPostranniPanel::RoleBarva).toString()));
            p->drawEllipse(QRectF(ikona.center().x() - 3.5, ikona.center().y() - 3.5, 8, 8));
        } else {
            symbol(index.data(KNPostranniPanel::RoleIkona).toString())
                .paint(p, ikona.adjusted(1, 1, -1, -1));
        }
        if (rozvrh.odznak) {
            const QFont maly = LiPismo::na(volby.font, KNPismo::drobny);
            QColor podklad = pal.color(QPalette::Text);
            podklad.setAlphaF(0.08F);
            p->setPen(Qt::NoPen);
            p->setBrush(podklad);
            p->drawRoundedRect(*rozvrh.odznak, 8, 8);
            p->setFont(maly);
            p->setPen(vedlejsi);
            p->drawText(*rozvrh.odznak, Qt::AlignCenter,
                        QString::number(index.data(KNPostranniPanel::RolePocet).toInt()));
        }
        const QFont f = LiPismo::na(volby.font, KNPismo::text);
        p->setFont(f);
        p->setPen(druh == Radek::novy ? vedlejsi : pal.color(QPalette::Text));
        const QRect& text = rozvrh.text;
        const QString& nazev = rozvrh.nazev;
        p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, nazev);
        if (index.data(KNPostranniPanel::RoleDuverny).toBool()) {
            // Placed after the name as painted, not after the whole one. A shortened name ends at
            // least 14 px before the end of the text's area, so the lock stays clear of the badge.
            const int x = text.left() + QFontMetrics(f).horizontalAdvance(nazev) + 4;
            symbol(QStringLiteral("lock.fill")).paint(p, QRect(x, r.center().y() - 5, 10, 10));
        }
        // The row the keyboard is on, once the user moves by keys.
        kresliFokusKlavesnice(*p, volby, pozadi.adjusted(4, 0, -4, 0), 8);
        p->restore();
    }

    bool helpEvent(QHelpEvent* udalost, QAbstractItemView* pohled,
                   const QStyleOptionViewItem& volby, const QModelIndex& index) override {
        const auto druh = static_cast<Radek>(index.data(KNPostranniPanel::RoleDruh).toInt());
        // Steps in just for a shortened name, and puts the row's own tooltip, such as the note on
        // a confidential project, on a second line. Other rows fall through to the base class,
        // which shows the plain tooltip.
        if (udalost->type() == QEvent::ToolTip &&
            (druh == Radek::sekce || druh == Radek::projekt) &&
            RozvrhRadku(volby.rect, index, volby.font).zkraceny) {
            const QString poznamka = index.data(Qt::ToolTipRole).toString();
            QToolTip::showText(udalost->globalPos(),
                               index.data().toString() +
                                   (poznamka.isEmpty() ? QString() : QLatin1Char('\n') + poznamka),
                               pohled, volby.rect);
            return true;
        }
        return QStyledItemDelegate::helpEvent(udalost, pohled, volby, index);
    }

private:
    const KNPostranniPanel* panel_;
};

QStandardItem* hlavicka(const QString& text) {
    auto* i = new QStandardItem(text);
    i->setData(static_cast<int>(Radek::hlavicka), KNPostranniPanel::RoleDruh);
    // Without the selectable flag a header cannot be chosen. The caller owns the item until it is
    // appended to the model.
    i->setFlags(Qt::ItemIsEnabled);
    return i;
}

}  // namespace

KNPostranniPanel::KNPostranniPanel(KnihovnaModel& knihovna, KNAplikace aplikace, QWidget* rodic)
    : QTreeView(rodic),
      knihovna_(knihovna),
      aplikace_(std::move(aplikace)),
      model_(new QStandardItemModel(this)) {
    setModel(model_);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setItemDelegate(new Delegat(this));
    setFrameShape(QFrame::NoFrame);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAccessibleName(QStringLiteral("Knihovna"));
    // New data rebuilds the rows, while a change of section just moves the selection over the rows
    // that are there.
    connect(&knihovna_, &KnihovnaModel::prepisyChanged, this, &KNPostranniPanel::obnov);
    connect(&knihovna_, &KnihovnaModel::projektyChanged, this, &KNPostranniPanel::obnov);
    connect(&knihovna_, &KnihovnaModel::sekceChanged, this, &KNPostranniPanel::ukazVyber);
    // The row for a new project answers to a click, not to becoming current, so passing over it
    // with the arrow keys opens no form.
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex& i) {
        if (static_cast<Radek>(i.data(RoleDruh).toInt()) == Radek::novy) {
            novyProjekt();
        }
    });
    // Has to follow setModel, which gives the view a new selection model; a connection made before
    // it would stay with the old one.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) {
                if (meniVyber_) {
                    return;
                }
                // Headers, the hint and the row for a new project give no section, so the library
                // keeps the one it has when they become current.
                if (const auto s = sekceRadku(i)) {
                    knihovna_.nastavSekci(*s);
                }
            });
    obnov();
}

void KNPostranniPanel::nastavZpracovavane(const QList<Seance>& zpracovavane) {
    zpracovavane_ = zpracovavane;
    obnov();
}

void KNPostranniPanel::nastavNahrava(bool nahrava) {
    // Stored without a rebuild, as no row depends on it: menuProjektu reads it when the menu is
    // next built. The same holds for bezServeru_ below.
    nahrava_ = nahrava;
}

void KNPostranniPanel::nastavBezServeru(bool bezServeru) {
    bezServeru_ = bezServeru;
}

// Throws all rows away and builds them anew, so model indexes taken before the call must not be
// used after it. The order of the appends is the order on screen, and the choice is put back from
// the library at the end.
void KNPostranniPanel::obnov() {
    const QList<Prepis>& prepisy = knihovna_.prepisy();
    const KnihovnaModel::Pocty pocty = knihovna_.pocty();
    // Holds the currentChanged handler off, so that clearing and filling the rows cannot switch
    // the library to another section.
    meniVyber_ = true;
    model_->clear();
    auto sekce = [&](const QString& titulek, const QString& ikona, qsizetype pocet,
                     KNSekce::Druh druh, bool cil) {
        auto* i = new QStandardItem(titulek);
        i->setData(static_cast<int>(Radek::sekce), RoleDruh);
        i->setData(static_cast<int>(druh), RoleSekce);
        i->setData(ikona, RoleIkona);
        i->setData(static_cast<int>(pocet), RolePocet);
        i->setData(cil, RoleCil);
        // A row that takes drops needs a project name as well, because prijmi passes RoleProjekt
        // on to the library. Among the sections this is the one for unfiled transcripts.
        if (cil) {
            i->setData(Projekt::nezarazeno, RoleProjekt);
        }
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled);
        // Screen readers get the count with the name, as in "Všechny, 5"; at zero the name stands
        // alone, just as no badge is painted.
        i->setData(
            titulek + (pocet > 0 ? QStringLiteral(", ") + QString::number(pocet) : QString()),
            Qt::AccessibleTextRole);
        model_->appendRow(i);
    };
    auto projekt = [&](const Projekt& p) {
        auto* i = new QStandardItem(p.nazev);
        const int n = pocty.vProjektu(p.nazev);
        i->setData(static_cast<int>(Radek::projekt), RoleDruh);
        i->setData(static_cast<int>(KNSekce::Druh::projekt), RoleSekce);
        i->setData(p.nazev, RoleProjekt);
        i->setData(n, RolePocet);
        i->setData(p.barva, RoleBarva);
        i->setData(p.duverny, RoleDuverny);
        i->setData(true, RoleCil);
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled);
        i->setData(p.nazev + QStringLiteral(", ") +
                       KnihovnaModel::sklon(n, QStringLiteral("přepis"), QStringLiteral("přepisy"),
                                            QStringLiteral("přepisů")) +
                       (p.pripnuty ? QStringLiteral(", připnutý") : QString()) +
                       (p.duverny ? QStringLiteral(", důvěrný") : QString()),
                   Qt::AccessibleTextRole);
        if (p.duverny) {
            i->setToolTip(QStringLiteral("Důvěrný projekt, AI ho nevidí"));
        }
        model_->appendRow(i);
    };

    model_->appendRow(hlavicka(QStringLiteral("Knihovna")));
    sekce(QStringLiteral("Všechny"), QStringLiteral("tray.full"), prepisy.size(),
          KNSekce::Druh::vsechny, false);
    sekce(Projekt::nezarazeno, QStringLiteral("tray"), pocty.nezarazene, KNSekce::Druh::nezarazene,
          true);
    sekce(QStringLiteral("Posledních 7\u00A0dní"), QStringLiteral("calendar"), pocty.tyden,
          KNSekce::Druh::tyden, false);
    // The section exists while something is being processed, and a single failed item is enough to
    // change its icon to the warning. If it was chosen and goes away, ukazVyber finds no row for
    // it and clears the selection.
    if (!zpracovavane_.isEmpty()) {
        const bool chyba = std::any_of(zpracovavane_.cbegin(), zpracovavane_.cend(),
                                       [](const Seance& s) { return s.stav == StavSeance::chyba; });
        sekce(QStringLiteral("Zpracování"),
              chyba ? QStringLiteral("exclamationmark.triangle") : QStringLiteral("waveform"),
              zpracovavane_.size(), KNSekce::Druh::zpracovava, false);
    }
    const QList<Projekt>& projekty = knihovna_.projekty();
    // The header appears if at least one project is pinned. Pinned projects are listed here and
    // skipped in the loop below, so a project has one row and radek has one match to find.
    if (std::any_of(projekty.cbegin(), projekty.cend(),
                    [](const Projekt& p) { return p.pripnuty; })) {
        model_->appendRow(hlavicka(QStringLiteral("Připnuté")));
        for (const Projekt& p : projekty) {
            if (p.pripnuty) {
                projekt(p);
            }
        }
    }
    model_->appendRow(hlavicka(QStringLiteral("Projekty")));
    // Tests for no projects at all: when all of them are pinned, the header stands without rows
    // and without the hint.
    if (projekty.isEmpty()) {
        auto* i = new QStandardItem(KNTexty::projektyPrazdne);
        i->setData(static_cast<int>(Radek::napoveda), RoleDruh);
        i->setFlags(Qt::ItemIsEnabled);
        model_->appendRow(i);
    }
    for (const Projekt& p : projekty) {
        if (!p.pripnuty) {
            projekt(p);
        }
    }
    auto* novy = new QStandardItem(QStringLiteral("Nový projekt"));
    novy->setData(static_cast<int>(Radek::novy), RoleDruh);
    novy->setData(QStringLiteral("plus"), RoleIkona);
    novy->setToolTip(QStringLiteral("Založit nový projekt"));
    novy->setFlags(Qt::ItemIsEnabled);
    model_->appendRow(novy);
    // Cleared before ukazVyber, which sets and clears the same flag for itself.
    meniVyber_ = false;
    ukazVyber();

    // The width at which the widest name shows whole. Headers and the wrapping hint are not
    // counted, and the signal goes out just when the number differs from the last one.
    int sirka = 0;
    for (int i = 0; i < model_->rowCount(); ++i) {
        const QModelIndex radek = model_->index(i, 0);
        const auto druh = static_cast<Radek>(radek.data(RoleDruh).toInt());
        if (druh == Radek::sekce || druh == Radek::projekt || druh == Radek::novy) {
            sirka = std::max(sirka, RozvrhRadku::celaSirka(radek, font()));
        }
    }
    if (sirka != sirkaNazvu_) {
        sirkaNazvu_ = sirka;
        emit sirkaNazvuZmenena(sirka);
    }
}

void KNPostranniPanel::ukazVyber() {
    meniVyber_ = true;
    // The library may have no section, or one without a row here; both give an invalid index and
    // so an empty selection.
    const QModelIndex i = knihovna_.sekce() ? radek(*knihovna_.sekce()) : QModelIndex();
    if (i.isValid()) {
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->clearSelection();
    }
    meniVyber_ = false;
}

std::optional<KNSekce> KNPostranniPanel::sekceRadku(const QModelIndex& i) const {
    const auto druh = static_cast<Radek>(i.data(RoleDruh).toInt());
    // An invalid index has no data and reads as kind 0, which could be mistaken for a real kind,
    // so validity is checked as well.
    if (!i.isValid() || (druh != Radek::sekce && druh != Radek::projekt)) {
        return std::nullopt;
    }
    const auto s = static_cast<KNSekce::Druh>(i.data(RoleSekce).toInt());
    if (s == KNSekce::Druh::projekt) {
        return KNSekce::proProjekt(i.data(RoleProjekt).toString());
    }
    return KNSekce{s, {}};
}

// The reverse of sekceRadku, found by asking each row for its section. Rows without one give
// nullopt, which equals no section, so they are passed over.
QModelIndex KNPostranniPanel::radek(const KNSekce& sekce) const {
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QModelIndex i = model_->index(r, 0);
        if (sekceRadku(i) == sekce) {
            return i;
        }
    }
    return {};
}

// The texts of all rows from top to bottom, headers and the hint included.
QStringList KNPostranniPanel::texty() const {
    QStringList texty;
    for (int r = 0; r < model_->rowCount(); ++r) {
        texty.append(model_->index(r, 0).data().toString());
    }
    return texty;
}

bool KNPostranniPanel::prijmi(const QModelIndex& radek, const QMimeData* data) {
    // The drag is over whatever the outcome, so the target is cleared before any of the refusals
    // below can return.
    cil_.reset();
    viewport()->update();
    if (!radek.isValid() || !radek.data(RoleCil).toBool()) {
        return false;
    }
    const QStringList cesty = soubory(data);
    if (cesty.isEmpty()) {
        return false;
    }
    // Reached with at least one local file and a row marked as a target; the library's answer
    // decides whether the drop counts as accepted.
    return knihovna_.prijmi(cesty, radek.data(RoleProjekt).toString());
}

void KNPostranniPanel::dragEnterEvent(QDragEnterEvent* udalost) {
    // Accepted wherever the pointer comes in, even over a row that takes nothing, because Qt sends
    // no move events after a refused enter. The row is judged in dragMoveEvent, and whether the
    // addresses are local files at the drop.
    if (udalost->mimeData()->hasUrls()) {
        udalost->acceptProposedAction();
    }
}

void KNPostranniPanel::dragMoveEvent(QDragMoveEvent* udalost) {
    const QModelIndex i = indexAt(udalost->position().toPoint());
    if (i.data(RoleCil).toBool() && udalost->mimeData()->hasUrls()) {
        cil_ = sekceRadku(i);
        udalost->acceptProposedAction();
    } else {
        cil_.reset();
        udalost->ignore();
    }
    // Delegat reads the target while painting, so the rows are repainted after it is set or
    // cleared.
    viewport()->update();
}

void KNPostranniPanel::dragLeaveEvent(QDragLeaveEvent* udalost) {
    cil_.reset();
    viewport()->update();
    QTreeView::dragLeaveEvent(udalost);
}

void KNPostranniPanel::dropEvent(QDropEvent* udalost) {
    // The base class is not called, so the item model never tries to turn the dropped data into
    // rows of its own.
    if (prijmi(indexAt(udalost->position().toPoint()), udalost->mimeData())) {
        udalost->acceptProposedAction();
    } else {
        udalost->ignore();
    }
}

void KNPostranniPanel::contextMenuEvent(QContextMenuEvent* udalost) {
    const QModelIndex i = indexAt(udalost->pos());
    if (static_cast<Radek>(i.data(RoleDruh).toInt()) != Radek::projekt) {
        return;
    }
    // Looked up anew by name, so the menu shows the project's present state; a name the library no
    // longer knows opens no menu.
    if (const auto p = knihovna_.projekt(i.data(RoleProjekt).toString())) {
        // Deleted once exec returns, so menus do not pile up as children of the panel.
        std::unique_ptr<QMenu> menu(menuProjektu(*p));
        menu->exec(udalost->globalPos());
    }
}

QMenu* KNPostranniPanel::menuProjektu(const Projekt& p) {
    auto* menu = new QMenu(this);
    // The actions hold copies of the name or of the whole project. Running one may change the
    // library and rebuild the rows, and the copies do not depend on either.
    const QString nazev = p.nazev;
    if (!p.pripnuty) {
        menu->addAction(QStringLiteral("Připnout nahoru"), this,
                        [this, nazev] { knihovna_.pripni(nazev, true); });
    } else {
        menu->addAction(QStringLiteral("Odepnout"), this,
                        [this, nazev] { knihovna_.pripni(nazev, false); });
    }
    menu->addSeparator();
    QAction* nahrat =
        menu->addAction(QStringLiteral("Nahrát do tohoto projektu"), this, [this, nazev] {
            if (aplikace_.nahrajDoProjektu) {
                aplikace_.nahrajDoProjektu(nazev);
            }
        });
    // Recording can start when none is running, a server is available and the application has
    // supplied the callback.
    nahrat->setEnabled(!nahrava_ && !bezServeru_ && aplikace_.nahrajDoProjektu);
    menu->addAction(QStringLiteral("Importovat audio do projektu…"), this,
                    [this, nazev] { knihovna_.importuj(nazev); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Přejmenovat…"), this, [this, p] {
        // The form belongs to the window, not to the menu, because open returns at once and the
        // menu is deleted while the form is still showing. It deletes itself when closed.
        auto* f = new KNPrejmenovatProjekt(knihovna_, p, window());
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->open();
    });
    menu->addAction(QStringLiteral("Upravit popis a\u00A0klíčová slova…"), this, [this, p] {
        // The callback is empty because editing leaves the chosen section alone; novyProjekt
        // passes one that switches to the project.
        auto* f = new KNProjektFormular(
            knihovna_, p, [](const QString&) {}, window());
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->open();
    });
    if (!p.duverny) {
        menu->addAction(QStringLiteral("Označit jako důvěrný"), this,
                        [this, nazev] { knihovna_.nastavDuverny(nazev, true); });
    } else {
        menu->addAction(QStringLiteral("Zrušit označení důvěrný"), this,
                        [this, nazev] { knihovna_.nastavDuverny(nazev, false); });
    }
    QMenu* barvy = menu->addMenu(QStringLiteral("Barva"));
    for (const QString& hex : KnihovnaModel::paletaProjektu()) {
        QPixmap kolecko(12, 12);
        kolecko.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is made into an icon, as a pixmap
            // must not be copied while it is being painted on.
            QPainter kp(&kolecko);
            kp.setRenderHint(QPainter::Antialiasing);
            kp.setPen(Qt::NoPen);
            kp.setBrush(knBarvaZHex(hex));
            kp.drawEllipse(QRectF(0.5, 0.5, 11, 11));
        }
        menu->addAction(QIcon(kolecko),
                        hex == p.barva ? QStringLiteral("Vybraná") : QStringLiteral(" "));
        // The action is created in the main menu and then moved to the submenu. It stays a child
        // of the main menu and is deleted with it.
        QAction* a = menu->actions().last();
        menu->removeAction(a);
        barvy->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, nazev, hex] { knihovna_.nastavBarvu(nazev, hex); });
    }
    menu->addSeparator();
    menu->addAction(KNTexty::zobrazitVeSpravci, this,
                    [this, nazev] { knihovna_.zobrazProjekt(nazev); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Smazat projekt…"), this, [this, p] { smazProjekt(p); });
    return menu;
}

void KNPostranniPanel::novyProjekt() {
    // Without a project to edit, the form starts a new one. The callback makes the project whose
    // name it receives the library's section, and sekceChanged then selects its row.
    auto* f = new KNProjektFormular(
        knihovna_, std::nullopt,
        [this](const QString& nazev) { knihovna_.nastavSekci(KNSekce::proProjekt(nazev)); },
        window());
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->open();
}

void KNPostranniPanel::smazProjekt(const Projekt& p) {
    const int n = knihovna_.pocet(p.nazev);
    const QString titulek = QStringLiteral("Smazat projekt „") + p.nazev + QStringLiteral("“?");
    const QString prepisu = KnihovnaModel::sklon(
        n, QStringLiteral("přepis"), QStringLiteral("přepisy"), QStringLiteral("přepisů"));
    QStringList tlacitka;
    // An empty project needs a single button. Otherwise there are two, and their order matters:
    // index 0 moves the transcripts to the unfiled ones, index 1 deletes them too.
    if (n < 1) {
        tlacitka = {QStringLiteral("Smazat projekt")};
    } else {
        tlacitka = {QStringLiteral("Smazat projekt, přepisy přesunout do Nezařazeno"),
                    QStringLiteral("Smazat projekt i\u00A0") + prepisu};
    }
    const auto volba = knihovna_.dialogy().potvrzeni(
        titulek, KnihovnaModel::zpravaSmazaniProjektu(p, n), tlacitka, true);
    // No value means that the user backed out, and nothing has been changed up to here.
    if (!volba) {
        return;
    }
    // Leaves the project's section before the project goes, so that the library is not left
    // showing one that no longer exists.
    if (knihovna_.sekce() == KNSekce::proProjekt(p.nazev)) {
        knihovna_.nastavSekci(KNSekce::vsechny());
    }
    // Null if the window has no undo stack among its children; it is handed on as it is.
    QUndoStack* undo = window()->findChild<QUndoStack*>();
    // With three transcripts and the second button, volba is 1 and the flag is true. An empty
    // project offers index 0 alone, so its flag is false. A returned error is kept in the library
    // as its last one.
    if (const auto chyba = knihovna_.smazProjekt(p, *volba == 1, undo)) {
        knihovna_.nastavPosledniChybu(*chyba);
    }
}

}  // namespace kvelo
