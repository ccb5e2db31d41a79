#include "ui/library/KNVerzeDialog.h"

#include "core/Format.h"
#include "core/Hodiny.h"
#include "library/KNVerze.h"
#include "ui/library/KNVzhled.h"
#include "ui/spolecne/ProstyText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kvelo {

namespace {

constexpr int sirka = 700;
constexpr int vyskaObsahu = 340;
constexpr int sirkaSeznamu = 230;
constexpr int nejmensiNahled = 380;
constexpr int roleId = Qt::UserRole + 1;

QLabel* text(const QString& obsah, int velikost, QWidget* rodic) {
    auto* l = popisekTextu(obsah, rodic);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPixelSize(velikost);
    l->setFont(f);
    return l;
}

constexpr int roleTitulek = Qt::UserRole + 2;
constexpr int rolePopis = Qt::UserRole + 3;

// A row of the list: when (13 px) over why (11 px, secondary).
class RadekVerze final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& volby,
               const QModelIndex& index) const override {
        QStyleOptionViewItem o = volby;
        initStyleOption(&o, index);
        o.text.clear();
        const QWidget* w = o.widget;
        w->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
        const bool vybrany = o.state & QStyle::State_Selected;
        const QRect r = o.rect.adjusted(8, 3, -8, -3);
        QFont f = o.font;
        f.setPixelSize(13);
        p->save();
        p->setFont(f);
        p->setPen(o.palette.color(vybrany ? QPalette::HighlightedText : QPalette::Text));
        p->drawText(r, Qt::AlignLeft | Qt::AlignTop, index.data(roleTitulek).toString());
        f.setPixelSize(11);
        p->setFont(f);
        p->setPen(o.palette.color(vybrany ? QPalette::HighlightedText : QPalette::PlaceholderText));
        p->drawText(r, Qt::AlignLeft | Qt::AlignBottom, index.data(rolePopis).toString());
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& volby, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(volby, index).width(), 40};
    }
};

QString barva(const QColor& c) {
    return c.name(QColor::HexRgb);
}

// The previewed transcript as rich text: its title, project and paragraphs,
// or its whole body when it has no timed paragraphs. Every piece of the
// file is escaped.
QString htmlNahledu(const Prepis& p, const QPalette& paleta) {
    const QString druha = barva(paleta.color(QPalette::PlaceholderText));
    QColor treti = paleta.color(QPalette::PlaceholderText);
    treti.setAlphaF(0.7F);
    QString h = QStringLiteral("<div style=\"font-size:14px; font-weight:600\">") +
                p.nazev.toHtmlEscaped() + QStringLiteral("</div>") +
                QStringLiteral("<div style=\"font-size:11px; color:") + druha +
                QStringLiteral("\">▸ ") + p.projekt.toHtmlEscaped() + QStringLiteral("</div>");
    const QList<Odstavec> odstavce = p.odstavce();
    if (odstavce.isEmpty()) {
        return h + QStringLiteral("<p style=\"font-size:12px; white-space:pre-wrap\">") +
               p.telo.toHtmlEscaped() + QStringLiteral("</p>");
    }
    const auto hlasy = KNHlas::mapa(p, odstavce);
    for (const Odstavec& o : odstavce) {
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

// The row's background: behind the preview a rounded rectangle tinted by the
// text colour.
class PodkladNahledu final : public QWidget {
public:
    PodkladNahledu(QWidget* nahled, QWidget* rodic) : QWidget(rodic), nahled_(nahled) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor c = palette().color(QPalette::Text);
        c.setAlphaF(0.04F);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(nahled_->geometry()), 8, 8);
    }

private:
    QWidget* nahled_;
};

}  // namespace

KNVerzeDialog::KNVerzeDialog(const Prepis& prepis, QWidget* rodic)
    : QDialog(rodic), prepis_(prepis), zaznamy_(VerzePrepisu::seznam(prepis.id)) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(KNVerze::Texty::titulek);
    setFixedWidth(sirka);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(18, 18, 18, 18);
    l->setSpacing(12);
    auto* titulek = text(KNVerze::Texty::titulek, 15, this);
    QFont f = titulek->font();
    f.setWeight(QFont::DemiBold);
    titulek->setFont(f);
    l->addWidget(titulek);
    auto* vysvetleni = text(KNVerze::Texty::vysvetleni(), 12, this);
    vysvetleni->setForegroundRole(QPalette::PlaceholderText);
    l->addWidget(vysvetleni);

    if (zaznamy_.isEmpty()) {
        zadna_ = text(KNVerze::Texty::zadna, 13, this);
        zadna_->setForegroundRole(QPalette::PlaceholderText);
        zadna_->setAlignment(Qt::AlignCenter);
        zadna_->setMinimumHeight(120);
        l->addWidget(zadna_);
    } else {
        auto* radek = new QHBoxLayout;
        radek->setSpacing(12);
        seznam_ = new QListWidget(this);
        seznam_->setFixedWidth(sirkaSeznamu);
        seznam_->setSelectionMode(QAbstractItemView::SingleSelection);
        seznam_->setAccessibleName(KNVerze::Texty::titulek);
        seznam_->setItemDelegate(new RadekVerze(seznam_));
        seznam_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (const KNVerze::Radek& r : KNVerze::radky(zaznamy_, Hodiny::ted())) {
            // The text serves accessibility; the delegate paints the two lines.
            auto* polozka =
                new QListWidgetItem(r.titulek + QStringLiteral(", ") + r.popis, seznam_);
            polozka->setData(roleId, r.id);
            polozka->setData(roleTitulek, r.titulek);
            polozka->setData(rolePopis, r.popis);
        }
        radek->addWidget(seznam_);
        nahled_ = new QTextBrowser(this);
        nahled_->setMinimumWidth(nejmensiNahled);
        nahled_->setOpenLinks(false);
        nahled_->setFrameShape(QFrame::NoFrame);
        nahled_->viewport()->setAutoFillBackground(false);
        nahled_->setAutoFillBackground(false);
        nahled_->document()->setDocumentMargin(10);
        nahled_->setAccessibleName(QStringLiteral("Náhled verze"));
        radek->addWidget(nahled_, 1);
        auto* obal = new PodkladNahledu(nahled_, this);
        obal->setFixedHeight(vyskaObsahu);
        obal->setLayout(radek);
        radek->setContentsMargins(0, 0, 0, 0);
        l->addWidget(obal);
        connect(seznam_, &QListWidget::currentItemChanged, this, [this] { ukazNahled(); });
    }

    chyba_ = text(QString(), 12, this);
    QPalette cervena = chyba_->palette();
    cervena.setColor(QPalette::WindowText, QColor(0xD7, 0x26, 0x26));
    chyba_->setPalette(cervena);
    chyba_->hide();
    l->addWidget(chyba_);

    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    auto* zavrit = new QPushButton(KNVerze::Texty::zavrit, this);
    connect(zavrit, &QPushButton::clicked, this, &QDialog::reject);
    obnovit_ = new QPushButton(KNVerze::Texty::obnovit, this);
    obnovit_->setDefault(true);
    connect(obnovit_, &QPushButton::clicked, this, &KNVerzeDialog::obnov);
    tlacitka->addWidget(zavrit);
    tlacitka->addWidget(obnovit_);
    l->addLayout(tlacitka);

    // The newest version is selected and previewed at once.
    vyber(zaznamy_.isEmpty() ? KNVerze::soucasna : zaznamy_.first().id());
    ukazNahled();
}

std::optional<QString> KNVerzeDialog::vybrana() const {
    if (!seznam_) {
        return KNVerze::soucasna;
    }
    if (const QListWidgetItem* i = seznam_->currentItem()) {
        return i->data(roleId).toString();
    }
    return std::nullopt;
}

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
    obnovit_->setEnabled(KNVerze::zaznam(zaznamy_, vybrana()).has_value());
    if (!nahled_) {
        return;
    }
    // The version file is read again each time: nothing is cached.
    if (const auto p = KNVerze::nahled(prepis_, zaznamy_, vybrana())) {
        nahled_->setHtml(htmlNahledu(*p, palette()));
    } else {
        nahled_->setPlainText(KNVerze::Texty::vyberVerzi);
    }
}

void KNVerzeDialog::obnov() {
    const auto zaznam = KNVerze::zaznam(zaznamy_, vybrana());
    if (!zaznam) {
        return;
    }
    if (const auto chyba = KNVerze::obnov(prepis_, *zaznam)) {
        chyba_->setText(*chyba);
        chyba_->show();
        return;
    }
    accept();
}

void KNVerzeDialog::changeEvent(QEvent* udalost) {
    QDialog::changeEvent(udalost);
    if (udalost->type() == QEvent::PaletteChange && nahled_) {
        ukazNahled();
    }
}

}  // namespace kvelo
