/*
 * Builds a modal sheet that lists the stored records of one transcript beside a rich-text preview
 * and hands the chosen record back to the model to be restored. The records are read once, in the
 * constructor, and the list rows carry only ids; vybrana() reads the current row's id and the
 * model resolves it against those records. Each change of the current row runs ukazNahled(), which
 * sets the state of the restore button and refills the preview. Without records the list and the
 * preview are never created, so their pointers stay null and the methods that use them test for
 * that first.
 */
#include "ui/library/KNVerzeDialog.h"

#include "core/Format.h"
#include "core/Hodiny.h"
#include "ui/library/KNVzhled.h"
#include "ui/spolecne/LiStylOvladacu.h"
#include "ui/spolecne/LiTlacitko.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>

#include <utility>

namespace kvelo {

namespace {

constexpr int sirka = KNMiry::sirkaVerzi;
constexpr int vyskaObsahu = KNMiry::vyskaVerzi;
constexpr int sirkaSeznamu = KNMiry::seznamVerzi;
constexpr int nejmensiNahled = KNMiry::nejmensiNahledVerze;
// The list items carry these three values beside their display text. roleId is what vybrana() and
// vyber() compare; the other two are the lines RadekVerze paints and textyRadku() returns.
constexpr int roleId = Qt::UserRole + 1;
constexpr int roleTitulek = Qt::UserRole + 2;
constexpr int rolePopis = Qt::UserRole + 3;
// The rows and the two rounded grounds of the list and the preview.
constexpr int vyskaRadku = KNMiry::radekVerze;
constexpr qreal polomerRadku = KNMiry::polomerRadkuVerze;
constexpr qreal polomerPodkladu = KNMiry::polomerPodkladuVerzi;
constexpr int okrajPodkladu = KNMiry::okrajPodkladuVerzi;
constexpr qreal vyplnPodkladu = 0.04;
constexpr qreal vyplnVyberu = 0.16;
constexpr qreal vyplnNajeti = 0.05;
constexpr int vyskaTlacitek = KNMiry::tlacitkaVerzi;
// The folder symbol before the project's name in the preview.
constexpr int velikostSlozky = KNMiry::slozkaVerze;
// This address is a key and nothing is fetched from it: htmlNahledu() writes it into the image tag
// and NahledVerze::loadResource() recognises it by equality, so both must go on using this one
// constant.
const QUrl obrazekSlozky(QStringLiteral("kvelo-symbol:folder"));

// The labels wrap because the sheet has a fixed width: a long sentence then takes more lines
// instead of asking for more width.
QLabel* text(const QString& obsah, LiStylPisma styl, QWidget* rodic) {
    auto* l = popisekTextu(obsah, rodic);
    l->setWordWrap(true);
    l->setFont(LiPismo::na(l->font(), styl));
    return l;
}

// A row of the list: when (13 px) over why (11 px, secondary), on a soft
// rounded tint of the accent while selected and a fainter one under the
// pointer; the texts keep their colours.
class RadekVerze final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class's paint is not called, so the style adds no selection bar, focus frame or
    // text of its own; everything visible in a row is drawn here.
    void paint(QPainter* p, const QStyleOptionViewItem& volby,
               const QModelIndex& index) const override {
        const bool tmavy = liTmavy(volby.palette);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        // One pixel is taken off at the top and one at the bottom, which leaves two pixels between
        // the tints of neighbouring rows, as the list itself has a spacing of 0.
        const QRectF podklad = QRectF(volby.rect).adjusted(0, 1, 0, -1);
        // Selection is tested first, so a selected row under the pointer keeps the stronger tint
        // and the two are not laid over each other.
        if (volby.state & QStyle::State_Selected) {
            p->setBrush(LiBarvy::ja.pro(tmavy, vyplnVyberu));
            p->drawRoundedRect(podklad, polomerRadku, polomerRadku);
        } else if (volby.state & QStyle::State_MouseOver) {
            p->setBrush(LiBarvy::primarni.pro(tmavy, vyplnNajeti));
            p->drawRoundedRect(podklad, polomerRadku, polomerRadku);
        }
        // Both lines share this rectangle, one held to its top and the other to its bottom. The
        // row height therefore has to leave room for both fonts, or the lines would overlap.
        const QRect r = volby.rect.adjusted(8, 5, -6, -5);
        p->setFont(LiPismo::pismo(KNPismo::text));
        p->setPen(LiBarvy::primarni.pro(tmavy));
        p->drawText(r, Qt::AlignLeft | Qt::AlignTop, index.data(roleTitulek).toString());
        p->setFont(LiPismo::pismo(KNPismo::drobny));
        p->setPen(LiBarvy::vedlejsi.pro(tmavy));
        p->drawText(r, Qt::AlignLeft | Qt::AlignBottom, index.data(rolePopis).toString());
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& volby, const QModelIndex& index) const override {
        // Only the height is fixed, so rows are equally tall whatever the display text would need;
        // the width still comes from the base class.
        return {QStyledItemDelegate::sizeHint(volby, index).width(), vyskaRadku};
    }
};

// The result is "#RRGGBB" and drops any transparency; a colour whose alpha matters has to be
// written with HexArgb, as the time stamps in htmlNahledu() are.
QString barva(const QColor& c) {
    return c.name(QColor::HexRgb);
}

// The folder symbol in the secondary text colour, at twice its size for
// dense screens.
QPixmap slozka(const QPalette& paleta) {
    // The pixmap is larger than its place in the text; the width and height in the image tag of
    // htmlNahledu() bring it back to velikostSlozky.
    QPixmap obraz(velikostSlozky * 2, velikostSlozky * 2);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    kresliNahradu(p, QStringLiteral("folder"), QRectF(0, 0, obraz.width(), obraz.height()),
                  LiBarvy::vedlejsi.pro(paleta));
    return obraz;
}

// The previewed transcript as rich text: its title, project and paragraphs,
// or its whole body when it has no timed paragraphs. Every piece of the
// file is escaped.
QString htmlNahledu(const Prepis& p, const QPalette& paleta) {
    // The colours are written into the text as fixed values, so a finished document does not
    // follow a new palette and has to be built again, which changeEvent() does.
    const QString druha = barva(LiBarvy::vedlejsi.pro(paleta));
    QColor treti = LiBarvy::vedlejsi.pro(paleta);
    treti.setAlphaF(0.7F);
    QString h = QStringLiteral("<div style=\"font-size:14px; font-weight:600\">") +
                p.nazev.toHtmlEscaped() + QStringLiteral("</div>") +
                QStringLiteral("<div style=\"font-size:11px; color:") + druha +
                QStringLiteral("\"><img src=\"") + obrazekSlozky.toString() +
                QStringLiteral("\" width=\"") + QString::number(velikostSlozky) +
                QStringLiteral("\" height=\"") + QString::number(velikostSlozky) +
                QStringLiteral("\" style=\"vertical-align:middle\">&nbsp;") +
                p.projekt.toHtmlEscaped() + QStringLiteral("</div>");
    const QList<Odstavec> odstavce = p.odstavce();
    if (odstavce.isEmpty()) {
        // pre-wrap keeps the line breaks and runs of spaces of the body, which rich text would
        // otherwise collapse into single spaces.
        return h + QStringLiteral("<p style=\"font-size:12px; white-space:pre-wrap\">") +
               p.telo.toHtmlEscaped() + QStringLiteral("</p>");
    }
    const auto hlasy = KNHlas::mapa(p, odstavce);
    for (const Odstavec& o : odstavce) {
        // mapa() leaves out empty names, so a paragraph without a speaker is not found in the map
        // and takes the neutral colour given here as the default.
        const QColor c = hlasy.value(o.mluvci, KNHlas::neutralni).textPro(paleta);
        h += QStringLiteral(
                 "<p style=\"margin-top:8px\"><span style=\"font-size:11px; "
                 "font-weight:600; color:") +
             barva(c) + QStringLiteral("\">") + o.mluvci.toHtmlEscaped() +
             QStringLiteral("</span>&nbsp;&nbsp;<span style=\"font-size:10px; color:") +
             treti.name(QColor::HexArgb) + QStringLiteral("\">") + Format::casovaZnacka(o.cas) +
             QStringLiteral("</span><br><span style=\"font-size:12px\">") + o.text.toHtmlEscaped() +
             QStringLiteral("</span></p>");
    }
    return h;
}

// The preview, which draws the folder symbol its text names.
class NahledVerze final : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int druh, const QUrl& adresa) override {
        if (druh == QTextDocument::ImageResource && adresa == obrazekSlozky) {
            // The symbol is drawn with the palette of the moment of the request. fromValue() is
            // needed because QVariant has no constructor taking a pixmap.
            return QVariant::fromValue(slozka(palette()));
        }
        return QTextBrowser::loadResource(druh, adresa);
    }
};

// The row's background: behind the list and behind the preview a rounded
// rectangle faintly tinted by the text colour.
class PodkladNahledu final : public QWidget {
public:
    // The widgets are only pointed to, not owned through this list. They must be children of this
    // widget, because paintEvent() uses their geometry(), which is relative to the parent.
    PodkladNahledu(QList<QWidget*> obsah, QWidget* rodic)
        : QWidget(rodic), obsah_(std::move(obsah)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(LiBarvy::primarni.pro(*this, vyplnPodkladu));
        for (const QWidget* w : obsah_) {
            // Each ground reaches okrajPodkladu past its widget on every side. The layout's
            // margins are equally wide, so the outer edges of the grounds end at the edge of this
            // widget and are not cut off.
            p.drawRoundedRect(
                QRectF(w->geometry())
                    .adjusted(-okrajPodkladu, -okrajPodkladu, okrajPodkladu, okrajPodkladu),
                polomerPodkladu, polomerPodkladu);
        }
    }

private:
    QList<QWidget*> obsah_;
};

}  // namespace

// The model is kept by reference and must outlive the sheet, while the transcript is copied. The
// records are fixed here, so a version stored while the sheet is open does not appear in it.
KNVerzeDialog::KNVerzeDialog(KnihovnaModel& knihovna, const Prepis& prepis, QWidget* rodic)
    : QDialog(rodic), knihovna_(knihovna), prepis_(prepis), zaznamy_(knihovna.verze(prepis)) {
    setWindowModality(Qt::WindowModal);
    // The heading inside names the sheet; the title bar names whose
    // versions these are.
    setWindowTitle(prepis_.nazev);
    setFixedWidth(sirka);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(KNMiry::okrajVerzi, KNMiry::okrajVerzi, KNMiry::okrajVerzi,
                          KNMiry::okrajVerzi);
    l->setSpacing(KNMiry::mezeraVerzi);
    auto* titulek = text(KnihovnaModel::TextyVerzi::titulek, KNPismo::titulekListu, this);
    l->addWidget(titulek);
    auto* vysvetleni = text(KnihovnaModel::TextyVerzi::vysvetleni(), KNPismo::popis, this);
    vysvetleni->setForegroundRole(QPalette::PlaceholderText);
    l->addWidget(vysvetleni);

    // Just one of the two contents is built: a centred sentence, or the list with the preview.
    // Everything after this block must work with either.
    if (zaznamy_.isEmpty()) {
        zadna_ = text(KnihovnaModel::TextyVerzi::zadna, KNPismo::text, this);
        zadna_->setForegroundRole(QPalette::PlaceholderText);
        zadna_->setAlignment(Qt::AlignCenter);
        zadna_->setMinimumHeight(KNMiry::nejnizsiZadnaVerze);
        l->addWidget(zadna_);
    } else {
        auto* radek = new QHBoxLayout;
        // Each ground reaches a few pixels past its content, so the rounded
        // corners stay round where a scroll bar runs along the edge.
        radek->setSpacing(KNMiry::mezeraVerzi + 2 * okrajPodkladu);
        seznam_ = new QListWidget(this);
        // The ground on both sides is subtracted, so the list and its ground together take
        // sirkaSeznamu; the preview's smallest width below is reduced in the same way.
        seznam_->setFixedWidth(sirkaSeznamu - 2 * okrajPodkladu);
        seznam_->setSelectionMode(QAbstractItemView::SingleSelection);
        seznam_->setAccessibleName(KnihovnaModel::TextyVerzi::titulek);
        seznam_->setItemDelegate(new RadekVerze(seznam_));
        seznam_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        seznam_->setFrameShape(QFrame::NoFrame);
        // The list and its viewport must not fill their own background, or it would cover the
        // rounded ground that the parent paints beneath them. The same holds for the preview.
        seznam_->viewport()->setAutoFillBackground(false);
        seznam_->setAutoFillBackground(false);
        seznam_->setMouseTracking(true);
        seznam_->setSpacing(0);
        for (const KnihovnaModel::RadekVerze& r :
             KnihovnaModel::radkyVerzi(zaznamy_, Hodiny::ted())) {
            // The text serves accessibility; the delegate paints the two lines.
            auto* polozka =
                new QListWidgetItem(r.titulek + QStringLiteral(", ") + r.popis, seznam_);
            polozka->setData(roleId, r.id);
            polozka->setData(roleTitulek, r.titulek);
            polozka->setData(rolePopis, r.popis);
        }
        radek->addWidget(seznam_);
        nahled_ = new NahledVerze(this);
        nahled_->setMinimumWidth(nejmensiNahled - 2 * okrajPodkladu);
        // Without this a click on a link would load its target in place of the previewed
        // transcript.
        nahled_->setOpenLinks(false);
        nahled_->setFrameShape(QFrame::NoFrame);
        nahled_->viewport()->setAutoFillBackground(false);
        nahled_->setAutoFillBackground(false);
        nahled_->document()->setDocumentMargin(KNMiry::okrajNahleduVerze);
        nahled_->setAccessibleName(QStringLiteral("Náhled verze"));
        radek->addWidget(nahled_, 1);
        auto* obal = new PodkladNahledu({seznam_, nahled_}, this);
        obal->setFixedHeight(vyskaObsahu);
        // Setting the layout makes the list and the preview children of obal, although they were
        // created as children of the sheet. PodkladNahledu relies on this for their positions.
        obal->setLayout(radek);
        radek->setContentsMargins(okrajPodkladu, okrajPodkladu, okrajPodkladu, okrajPodkladu);
        l->addWidget(obal);
        // Connected only after the rows are in. ukazNahled() uses obnovit_, which is created
        // further down, so the current row must not change before that button exists.
        connect(seznam_, &QListWidget::currentItemChanged, this, [this] { ukazNahled(); });
    }

    chyba_ = text(QString(), KNPismo::popis, this);
    QPalette cervena = chyba_->palette();
    cervena.setColor(QPalette::WindowText, KNBarva::chyba.pro(cervena));
    chyba_->setPalette(cervena);
    // A hidden label takes no room in the layout; the sheet makes space for the message only when
    // obnov() shows it.
    chyba_->hide();
    l->addWidget(chyba_);

    auto* tlacitka = new QHBoxLayout;
    tlacitka->setSpacing(KNMiry::mezeraPolozek);
    tlacitka->addStretch();
    auto* zavrit = new LiTlacitko(LiStyl::vedlejsi(vyskaTlacitek, 13),
                                  KnihovnaModel::TextyVerzi::zavrit, this);
    connect(zavrit, &QAbstractButton::clicked, this, &QDialog::reject);
    obnovit_ = new LiTlacitko(LiStyl::plny(LiBarvy::jaPlna, vyskaTlacitek),
                              KnihovnaModel::TextyVerzi::obnovit, this);
    connect(obnovit_, &QAbstractButton::clicked, this, &KNVerzeDialog::obnov);
    tlacitka->addWidget(zavrit);
    tlacitka->addWidget(obnovit_);
    l->addLayout(tlacitka);

    pouzijVzhledOvladacu(*this);
    // The newest version is selected and previewed at once.
    vyber(zaznamy_.isEmpty() ? KnihovnaModel::soucasnaVerze : zaznamy_.first().id());
    ukazNahled();
}

// There are three outcomes: soucasnaVerze when the sheet has no list, the id of the current row,
// or an empty optional when there is a list but no current row.
std::optional<QString> KNVerzeDialog::vybrana() const {
    if (!seznam_) {
        return KnihovnaModel::soucasnaVerze;
    }
    if (const QListWidgetItem* i = seznam_->currentItem()) {
        return i->data(roleId).toString();
    }
    return std::nullopt;
}

// An unknown id leaves the selection as it was. Moving to another row also refreshes the preview
// and the button through the list's signal.
void KNVerzeDialog::vyber(const QString& id) {
    if (!seznam_) {
        return;
    }
    for (int r = 0; r < seznam_->count(); ++r) {
        if (seznam_->item(r)->data(roleId).toString() == id) {
            seznam_->setCurrentRow(r);
            return;
        }
    }
}

QStringList KNVerzeDialog::textyRadku() const {
    QStringList texty;
    if (seznam_) {
        for (int r = 0; r < seznam_->count(); ++r) {
            // Each row adds two entries, so row r, counted from 0, is found at 2r and 2r + 1: row
            // 3 gives entries 6 and 7.
            texty.append({seznam_->item(r)->data(roleTitulek).toString(),
                          seznam_->item(r)->data(rolePopis).toString()});
        }
    }
    return texty;
}

QString KNVerzeDialog::textNahledu() const {
    return nahled_ ? nahled_->toPlainText() : QString();
}

void KNVerzeDialog::ukazNahled() {
    // The button uses the same lookup as obnov(), so it is enabled exactly when that finds a
    // record. It is set before the test for the preview because a sheet without records needs it
    // too.
    obnovit_->setEnabled(KnihovnaModel::vybranaVerze(zaznamy_, vybrana()).has_value());
    if (!nahled_) {
        return;
    }
    // The version file is read again each time: nothing is cached.
    if (const auto p = knihovna_.nahledVerze(prepis_, zaznamy_, vybrana())) {
        nahled_->setHtml(htmlNahledu(*p, palette()));
    } else {
        // Replacing the text here keeps the transcript of the previously selected row from staying
        // on screen under a different selection.
        nahled_->setPlainText(KnihovnaModel::TextyVerzi::vyberVerzi);
    }
}

void KNVerzeDialog::obnov() {
    // The record is looked up again because this method is public and can be called without the
    // button; when nothing is found it does nothing.
    const auto zaznam = KnihovnaModel::vybranaVerze(zaznamy_, vybrana());
    if (!zaznam) {
        return;
    }
    // The returned optional holds the error, so an empty one means success. After an error the
    // sheet stays open with its selection, and the user can try again or pick another row.
    if (const auto chyba = knihovna_.obnovVerzi(prepis_, *zaznam)) {
        chyba_->setText(*chyba);
        chyba_->show();
        return;
    }
    accept();
}

void KNVerzeDialog::changeEvent(QEvent* udalost) {
    QDialog::changeEvent(udalost);
    // The preview holds colours of the old palette in its text and has to be rebuilt. The null
    // test covers both a sheet without records and an event that comes before the preview is
    // created.
    if (udalost->type() == QEvent::PaletteChange && nahled_) {
        ukazNahled();
    }
}

}  // namespace kvelo
