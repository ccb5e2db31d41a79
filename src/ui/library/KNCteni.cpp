/*
 * Shows a transcript as one text document, with a header widget laid over its top margin. nastav
 * stores the data, fills the header through postavHorni, then builds the text through postav,
 * which writes a paragraph as one block and records where its stamp and its text begin. That
 * index, bloky_ by block number and poradiBloku_ by paragraph id, serves clicks, hover,
 * highlights, scrolling and painting, so it is rebuilt together with the document. rozvrhni fits
 * the header and the text column to the width after a build or a resize. A change of the active
 * paragraph only repaints the marker behind the text.
 */
#include "ui/library/KNCteni.h"

#include "app/knihovna/KNNahledVolby.h"
#include "app/knihovna/KnihovnaModel.h"
#include "core/Cesty.h"
#include "core/ChyboveHlasky.h"
#include "core/Format.h"
#include "ui/PodrobnostiChyby.h"
#include "ui/library/KNHlavicka.h"
#include "ui/spolecne/LiStylOvladacu.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/PopisekIkony.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QTextBlock>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kvelo {

namespace {

// postav writes a stamp's link as this prefix and the paragraph's index, so cas:12 is the
// thirteenth paragraph; the anchorClicked handler ignores links of another form.
const QString predponaOdkazu = QStringLiteral("cas:");

// The hairline under the header.
class KNCara final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter malir(this);
        // The colour is read at paint time, so a change of palette needs no rebuilding here,
        // unlike the colours stored in the document.
        QColor barva = palette().color(QPalette::WindowText);
        barva.setAlphaF(0.12F);
        malir.fillRect(rect(), barva);
    }
};

// The notice of a transcript in which no speech was heard: why, and what
// can be done.
class KNPrazdnyPrepis final : public QFrame {
public:
    // The buttons act on cteni, which is also the context of both connections, so they end with
    // whichever of the two objects goes first.
    KNPrazdnyPrepis(const LidskaChyba& chyba, bool lzePrepsat, KNCteni* cteni, QWidget* rodic)
        : QFrame(rodic) {
        // The symbol beside one column: the sentence, the actions under it
        // and the details, all starting where the sentence does.
        auto* radek = new QHBoxLayout(this);
        radek->setContentsMargins(KNMiry::okrajKarty, KNMiry::okrajKarty, KNMiry::okrajKarty,
                                  KNMiry::okrajKarty);
        radek->setSpacing(KNMiry::mezeraPolozek);
        auto* ikona = new PopisekIkony(this);
        ikona->nastavIkonu(symbol(QStringLiteral("waveform.slash")), KNMiry::symbolKarty);
        ikona->setAlignment(Qt::AlignTop);
        radek->addWidget(ikona, 0, Qt::AlignTop);
        auto* sloupec = new QVBoxLayout;
        sloupec->setSpacing(KNMiry::mezeraKarty);
        radek->addLayout(sloupec, 1);
        auto* veta = popisekTextu(chyba.veta, this);
        veta->setFont(LiPismo::na(veta->font(), KNPismo::veta));
        veta->setWordWrap(true);
        sloupec->addWidget(veta);
        auto* tlacitka = new QHBoxLayout;
        tlacitka->setSpacing(KNMiry::mezeraPolozek);
        // Without a recording to work from there is nothing to transcribe again, so only the
        // report button is offered.
        if (lzePrepsat) {
            auto* znovu = new QPushButton(ChyboveHlasky::zkusitZnovu, this);
            QObject::connect(znovu, &QPushButton::clicked, cteni, &KNCteni::prepsatZnovu);
            tlacitka->addWidget(znovu);
        }
        auto* nahlasit = new QPushButton(ChyboveHlasky::nahlasit, this);
        QObject::connect(nahlasit, &QPushButton::clicked, cteni, [cteni] {
            emit cteni->nahlasitProblem(ChyboveHlasky::prazdnyPrepisTelo);
        });
        tlacitka->addWidget(nahlasit);
        tlacitka->addStretch();
        sloupec->addLayout(tlacitka);
        if (chyba.podrobnosti) {
            sloupec->addWidget(
                new PodrobnostiChyby(*chyba.podrobnosti, KNNahledVolby::rozbalitPodrobnosti, this));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter malir(this);
        malir.setRenderHint(QPainter::Antialiasing);
        QColor barva = palette().color(QPalette::WindowText);
        barva.setAlphaF(0.045F);
        malir.setPen(Qt::NoPen);
        malir.setBrush(barva);
        malir.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

}  // namespace

KNCteni::KNCteni(KnihovnaModel& knihovna, KNSledovani& sledovani, QWidget* rodic)
    : QTextBrowser(rodic), knihovna_(knihovna), sledovani_(sledovani) {
    setFrameShape(QFrame::NoFrame);
    // The focus ring stands at the pane's edges: scrolling moves the
    // painted content, so the pane is painted whole while it has the ring.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (hasFocus()) {
            viewport()->update();
        }
    });
    // Clicks arrive only as anchorClicked. With links opened by the browser itself, a stamp's link
    // would be taken for a page to load in place of the transcript.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    document()->setUndoRedoEnabled(false);
    // The margins come from the root frame in rozvrhni; a document margin on top would shift the
    // text away from sloupecX_, by which the markers are painted.
    document()->setDocumentMargin(0);
    // Hovering over a stamp has to be noticed with no button pressed.
    viewport()->setMouseTracking(true);

    // The header is a child of the viewport, not part of the document. The document only keeps
    // room for it in its top margin, and the widget is moved by hand as the page scrolls.
    horni_ = new QWidget(viewport());
    horniSloupec_ = new QVBoxLayout(horni_);
    horniSloupec_->setContentsMargins(0, 0, 0, 0);
    horniSloupec_->setSpacing(0);
    hlavicka_ = new KNHlavicka(knihovna_, horni_);
    horniSloupec_->addWidget(hlavicka_);
    horniSloupec_->addSpacing(KNMiry::podHlavickou);
    cara_ = new KNCara(horni_);
    cara_->setFixedHeight(KNMiry::cara);
    horniSloupec_->addWidget(cara_);
    horniSloupec_->addSpacing(KNMiry::nadTextem);

    // The animation drives the scroll bar itself, so every step passes through scrollContentsBy
    // and takes the header and the highlights along.
    posun_ = new QPropertyAnimation(verticalScrollBar(), "value", this);
    posun_->setEasingCurve(QEasingCurve::InOutQuad);

    prolinani_ = new QVariantAnimation(this);
    prolinani_->setStartValue(0.0);
    prolinani_->setEndValue(1.0);
    prolinani_->setDuration(250);
    prolinani_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(prolinani_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        prechod_ = v.toDouble();
        viewport()->update();
    });
    // The paragraph active already is read here, because the signal reports only later changes.
    aktivni_ = sledovani_.aktivni();
    connect(&sledovani_, &KNSledovani::aktivniChanged, this, [this] {
        // The old paragraph is kept so that it can fade out while the new one fades in: at a
        // progress of 0.25 the old marker is painted at 0.75 and the new one at 0.25.
        predchozi_ = std::exchange(aktivni_, sledovani_.aktivni());
        // Starting a running animation does nothing, so it is stopped first; a second change in
        // the middle of a fade then begins from 0 again.
        prolinani_->stop();
        if (omezitPohyb_) {
            // At 1 the new marker has its full strength and paintEvent leaves the previous one
            // out, so the change is immediate.
            prechod_ = 1;
        } else {
            prechod_ = 0;
            prolinani_->start();
        }
        viewport()->update();
    });

    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& odkaz) {
        const QString text = odkaz.toString();
        if (!lzePrehrat_ || !text.startsWith(predponaOdkazu)) {
            return;
        }
        bool ok = false;
        const qsizetype i = text.mid(predponaOdkazu.size()).toLongLong(&ok);
        // The number is an index into bloky_, not a paragraph id, and one that doesn't parse or
        // lies outside the page is dropped.
        if (ok && i >= 0 && i < static_cast<qsizetype>(bloky_.size())) {
            emit prehrat(bloky_.at(static_cast<size_t>(i)).cas);
        }
    });
    // Until the view has its real width it counts as wide (900 px), so a
    // detail opened in a wide window builds its page once.
    uzky_ = false;
}

KNCteni::~KNCteni() = default;

// The order matters: the header needs the voices, and postav needs the finished header, both to
// know whether there is a notice and to measure its height. The paragraphs are dereferenced at
// once and must not be null.
void KNCteni::nastav(const Prepis& prepis, std::shared_ptr<const KNOdstavceHledani> odstavce,
                     bool lzePrehrat) {
    // The paragraphs are compared by pointer, so a new object with the same content still builds
    // the page again. The first call always builds, as postaveno_ is not set yet.
    if (postaveno_ && prepis == prepis_ && lzePrehrat == lzePrehrat_ && odstavce == odstavce_) {
        return;
    }
    prepis_ = prepis;
    odstavce_ = std::move(odstavce);
    lzePrehrat_ = lzePrehrat;
    hlasy_ = KNHlas::mapa(prepis_, odstavce_->odstavce());
    postavHorni();
    postav();
}

void KNCteni::postavHorni() {
    hlavicka_->nastav(prepis_, hlasy_, odstavce_->odstavce());
    // Deleting the widget also takes it out of the layout, so a reload never stacks two notices.
    delete prazdny_;
    prazdny_ = nullptr;
    // The notice stands in for the text, and its presence is what postav later reads as an empty
    // page.
    if (odstavce_->odstavce().isEmpty() || ChyboveHlasky::jePrazdny(prepis_.telo)) {
        QStringList problemy;
        if (const auto seance = Seance::nacti(prepis_.id); seance && seance->uctenka) {
            problemy = seance->uctenka->problemy;
        }
        // Another attempt is offered only while the directory named by the transcript's id exists
        // among the recordings.
        const bool lzePrepsat =
            QFileInfo(Cesty::nahravky() + QLatin1Char('/') + prepis_.id).isDir();
        prazdny_ = new KNPrazdnyPrepis(ChyboveHlasky::prazdnyPrepis(problemy, lzePrehrat_),
                                       lzePrepsat, this, horni_);
        horniSloupec_->addWidget(prazdny_);
    }
}

void KNCteni::postav() {
    // A page built again (a reload, the other layout, the other scheme)
    // keeps its place. The highlights point into the blocks that go now:
    // clearing the document scrolls, and the scroll would show them.
    const int misto = postaveno_ ? verticalScrollBar()->value() : 0;
    postaveno_ = true;
    zvyrazneni_.clear();
    // The last block lies before the first, so no block counts as covered until ukazVyber runs
    // again.
    pokryto_ = {0, -1};
    bloky_.clear();
    poradiBloku_.clear();
    // The hovered stamp is an index into bloky_, which has just been emptied; kept, it would make
    // the next paint read past the end.
    nadZnackou_.reset();
    QTextDocument* d = document();
    d->clear();
    const bool prazdny = prazdny_ != nullptr;
    // Both branches yield a temporary list, whose life the reference extends to the end of the
    // method.
    const QList<Odstavec>& odstavce = prazdny ? QList<Odstavec>() : odstavce_->odstavce();
    const int okraj = uzky_ ? 0 : sirkaOkraje;
    const QPalette& pal = palette();

    QTextCharFormat text;
    text.setFont(LiPismo::pismo(KNPismo::prepis));
    text.setForeground(pal.color(QPalette::Text));
    QTextCharFormat znacka;
    znacka.setFont(LiPismo::pismo(KNPismo::znacka));
    znacka.setForeground(KNBarva::znacka.pro(pal));
    QTextCharFormat jmeno;
    jmeno.setFont(LiPismo::pismo(KNPismo::mluvci));

    QTextCursor c(d);
    c.beginEditBlock();
    bloky_.reserve(static_cast<size_t>(odstavce.size()));
    for (qsizetype i = 0; i < odstavce.size(); ++i) {
        const Odstavec& o = odstavce.at(i);
        Blok b;
        b.id = o.id;
        b.cas = o.cas;
        b.hlas = hlasy_.value(o.mluvci, KNHlas::neutralni);
        // The name appears only where the speaker changes: for speakers A, A, B it stands at the
        // first and third paragraphs. A paragraph without a speaker shows none, and the same name
        // after such a gap is shown again.
        const bool ukazat =
            !o.mluvci.isEmpty() && (i == 0 || o.mluvci != odstavce.at(i - 1).mluvci);
        const bool mezera = ukazat && i > 0;

        QTextBlockFormat bf;
        bf.setLeftMargin(12 + okraj);
        bf.setRightMargin(12);
        // The negative indent pulls only the first line back, to 12 from the column's edge;
        // wrapped lines start at 12 + okraj. In the narrow layout okraj is 0 and all lines start
        // together.
        bf.setTextIndent(-okraj);
        // Neighbouring margins collapse into the larger one: the space above
        // a block is both paragraphs' padding, and 10 more before a new
        // speaker.
        bf.setTopMargin(i == 0 ? 8 : (mezera ? 26 : 16));
        bf.setBottomMargin(0);
        bf.setLineHeight(3, QTextBlockFormat::LineDistanceHeight);
        if (!uzky_) {
            bf.setTabPositions({QTextOption::Tab(okraj, QTextOption::LeftTab)});
        }
        // A cleared document still has one empty block, which the first paragraph takes. Inserting
        // a block for it too would put block numbers one ahead of the indexes in bloky_, and the
        // other methods treat the two as equal.
        if (i == 0) {
            c.setBlockFormat(bf);
        } else {
            c.insertBlock(bf);
        }
        c.block().setUserState(o.id);

        QTextCharFormat z = znacka;
        // A stamp is a link inside the page's text, and Qt's accessibility
        // gives a text view's links no label of their own: a screen reader
        // reads the stamp as the time in the text, without "Přehrát od" or
        // "Čas" before it.
        if (lzePrehrat_) {
            z.setAnchor(true);
            z.setAnchorHref(predponaOdkazu + QString::number(i));
        }
        QTextCharFormat j = jmeno;
        j.setForeground(b.hlas.textPro(pal));
        const QString cas = Format::casovaZnacka(o.cas);
        if (!uzky_) {
            // The stamp hangs in the margin; a tab takes the line on to the
            // text's edge.
            b.znackaOd = c.positionInBlock();
            c.insertText(cas, z);
            c.insertText(QStringLiteral("\t"), text);
            if (ukazat) {
                c.insertText(o.mluvci, j);
                c.insertText(QString(QChar::LineSeparator), text);
            }
        } else {
            if (ukazat) {
                c.insertText(o.mluvci + QStringLiteral("\u00A0\u00A0"), j);
            }
            // Here the stamp follows the name and its two no-break spaces: after a name of 4
            // characters it starts at 6, after no name at 0.
            b.znackaOd = c.positionInBlock();
            c.insertText(cas, z);
            c.insertText(QString(QChar::LineSeparator), text);
        }
        b.znackaDelka = static_cast<int>(cas.size());
        // Search offsets count from the paragraph's own text, so this is what turns them into
        // offsets in the block. In the wide layout a stamp of 5 characters, the tab, a name of 4
        // and the separator put it at 11.
        b.textOd = c.positionInBlock();
        QString t = o.text;
        // A newline would make insertText start another block and break the match of blocks and
        // paragraphs. The separator is one character as well, so search offsets still fit.
        t.replace(QLatin1Char('\n'), QChar::LineSeparator);
        c.insertText(t, text);
        poradiBloku_.insert(o.id, static_cast<qsizetype>(bloky_.size()));
        bloky_.push_back(std::move(b));
    }
    c.endEditBlock();
    // The view's own cursor moved along with the text to its end, and the
    // first showing scrolls to the cursor.
    setTextCursor(QTextCursor(d));
    // The layout comes before the scroll position, since the bar clamps a value to its range, and
    // that depends on the margins set here. The highlights come last, because they are chosen by
    // what is visible.
    rozvrhni();
    verticalScrollBar()->setValue(misto);
    obnovVyber();
}

// The column is centred and capped at sirkaSloupce, with 24 kept free on either side. In a narrow
// view 500 wide, below the cap, the column starts at 24 and is 452 wide; the header starts at 24 +
// 12 = 36 and is 452 - 24 = 428 wide.
void KNCteni::rozvrhni() {
    const int vw = viewport()->width();
    const int box = std::min(vw, sirkaSloupce + 48);
    sloupecX_ = (vw - box) / 2 + 24;
    sloupecSirka_ = std::max(box - 48, 0);
    const int odsazeni = uzky_ ? 12 : 82;
    const int sirkaHorni = std::max(sloupecSirka_ - odsazeni - 12, 100);
    // The height follows from the width, because texts in the header wrap; the width has to be
    // settled first.
    const int vyskaHorni = horniSloupec_->totalHeightForWidth(sirkaHorni);
    horni_->setGeometry(sloupecX_ + odsazeni, 30 - verticalScrollBar()->value(), sirkaHorni,
                        vyskaHorni);
    QTextFrameFormat ramec = document()->rootFrame()->frameFormat();
    const int vpravo = std::max(vw - sloupecX_ - sloupecSirka_, 0);
    // A new root frame format makes the whole document lay out again, so it is set only when a
    // margin really differs.
    if (ramec.leftMargin() != sloupecX_ || ramec.rightMargin() != vpravo ||
        ramec.topMargin() != 30 + vyskaHorni || ramec.bottomMargin() != 48) {
        ramec.setLeftMargin(sloupecX_);
        ramec.setRightMargin(vpravo);
        ramec.setTopMargin(30 + vyskaHorni);
        ramec.setBottomMargin(48);
        document()->rootFrame()->setFrameFormat(ramec);
    }
}

void KNCteni::resizeEvent(QResizeEvent* udalost) {
    QTextBrowser::resizeEvent(udalost);
    // The widget's own width decides, not the viewport's, so a scroll bar that comes or goes can't
    // switch the layout back and forth.
    const bool uzky = width() < uzkaSirka;
    if (uzky != uzky_) {
        uzky_ = uzky;
        if (postaveno_) {
            // The two layouts order the name, the stamp and the text differently, so crossing the
            // limit takes a rebuild, not just new margins. Before the first build the flag alone
            // is enough.
            postav();
        }
    } else {
        rozvrhni();
        // Another width wraps the lines anew and brings other blocks into view, so the selections
        // are picked again.
        if (!zvyrazneni_.isEmpty()) {
            ukazVyber();
        }
    }
    emit sirkaZmenena(width());
}

void KNCteni::scrollContentsBy(int dx, int dy) {
    QTextBrowser::scrollContentsBy(dx, dy);
    // The position is computed from the scroll value rather than shifted by dy, so it can't drift
    // and holds even if the base class has moved the child. The 30 must match the one in rozvrhni.
    horni_->move(horni_->x(), 30 - verticalScrollBar()->value());
    if (!zvyrazneni_.isEmpty()) {
        const auto [prvni, posledni] = viditelneBloky();
        // With blocks 10 to 15 visible, 6 to 19 are covered: scrolling to 14 to 19 costs nothing,
        // while reaching block 20 renews the selections.
        if (prvni < pokryto_.first || posledni > pokryto_.second) {
            ukazVyber();
        }
    }
}

void KNCteni::showEvent(QShowEvent* udalost) {
    // The first showing scrolls to the text cursor, which stands at the
    // first paragraph below the header: a title taller than the view would
    // scroll out of sight.
    const int misto = verticalScrollBar()->value();
    QTextBrowser::showEvent(udalost);
    verticalScrollBar()->setValue(misto);
    // A transcript opened from the list's search opens at its first
    // highlighted paragraph, any other at its title.
    if (ukazano_) {
        return;
    }
    ukazano_ = true;
    std::optional<qsizetype> prvni;
    // The highlights are grouped by search word, so the first entry need not be the topmost; the
    // lowest block index is looked for instead.
    for (const Zvyrazneni& z : zvyrazneni_) {
        if (const auto blok = blokPodle(z.odstavec); blok && (!prvni || *blok < *prvni)) {
            prvni = blok;
        }
    }
    if (prvni) {
        posunNa(bloky_.at(static_cast<size_t>(*prvni)).id, 0.5, 0);
    }
}

void KNCteni::changeEvent(QEvent* udalost) {
    QTextBrowser::changeEvent(udalost);
    // The document holds resolved colours: the other scheme builds it anew.
    if (udalost->type() == QEvent::PaletteChange && postaveno_) {
        postav();
    }
}

// --- Highlights

void KNCteni::nastavZvyrazneni(const QStringList& hledane, const std::optional<KNShoda>& shoda) {
    // Both values are kept, so a rebuilt page gets its highlights back from obnovVyber without
    // being told them again.
    if (hledane == hledane_ && shoda == shoda_) {
        return;
    }
    hledane_ = hledane;
    shoda_ = shoda;
    obnovVyber();
}

void KNCteni::obnovVyber() {
    zvyrazneni_.clear();
    // Highlights can be set before the first transcript; they then wait in hledane_ and shoda_
    // until postav calls here.
    if (odstavce_ == nullptr) {
        return;
    }
    for (const QString& slovo : hledane_) {
        if (slovo.isEmpty()) {
            continue;
        }
        const std::vector<QList<Rozsah>>& vsechny = odstavce_->vyskyty(slovo);
        // The outer list runs parallel to the paragraphs, and so to bloky_. Under a notice bloky_
        // is empty and nothing gets marked.
        for (size_t i = 0; i < bloky_.size() && i < vsechny.size(); ++i) {
            const int id = bloky_.at(i).id;
            const QList<Rozsah>& vyskyty = vsechny[i];
            for (qsizetype j = 0; j < vyskyty.size(); ++j) {
                // The current match is found by paragraph id and by its order among the word's
                // matches in that paragraph, counted from 0.
                const bool aktualni = shoda_ && shoda_->odstavec == id && shoda_->poradi == j;
                zvyrazneni_.append({id, vyskyty.at(j).od, vyskyty.at(j).delka, aktualni});
            }
        }
    }
    ukazVyber();
}

std::pair<qsizetype, qsizetype> KNCteni::viditelneBloky() const {
    const auto blokNa = [this](int y) -> qsizetype {
        // The fuzzy test at the middle of the column finds the nearest text even when the line
        // falls into a gap between paragraphs.
        const int pozice = document()->documentLayout()->hitTest(
            QPointF(sloupecX_ + sloupecSirka_ / 2.0, y), Qt::FuzzyHit);
        return pozice < 0 ? -1 : document()->findBlock(pozice).blockNumber();
    };
    const int odshora = verticalScrollBar()->value();
    qsizetype prvni = blokNa(odshora);
    qsizetype posledni = blokNa(odshora + viewport()->height());
    if (prvni < 0) {
        prvni = 0;
    }
    if (posledni < 0) {
        posledni = static_cast<qsizetype>(bloky_.size()) - 1;
    }
    return {prvni, posledni};
}

void KNCteni::ukazVyber() {
    // A short find text marks thousands of places in an hour's call; only
    // those near the visible part become selections, which the page renews
    // as it scrolls.
    const auto [prvni, posledni] = viditelneBloky();
    const qsizetype rezerva = 4;
    // The upper end may pass the last block, which does no harm because it is only compared with.
    // The lower one is held at 0: for blocks 2 to 7 the range is 0 to 11.
    pokryto_ = {std::max<qsizetype>(prvni - rezerva, 0), posledni + rezerva};
    const QColor plna = KNBarva::nalez.pro(palette());
    const QColor slaba = KNBarva::nalezSlaby.pro(palette());
    QTextDocument* d = document();
    QList<QTextEdit::ExtraSelection> vyber;
    const auto oznac = [&](qsizetype blok, int od, int delka, const QTextCharFormat& format) {
        // Offsets in a block become positions in the document: in a block at 200, an offset of 11
        // and a length of 6 select 211 to 217.
        const int zacatek = d->findBlockByNumber(static_cast<int>(blok)).position() + od;
        QTextEdit::ExtraSelection s;
        s.cursor = QTextCursor(d);
        s.cursor.setPosition(zacatek);
        s.cursor.setPosition(zacatek + delka, QTextCursor::KeepAnchor);
        s.format = format;
        vyber.append(s);
    };
    for (const Zvyrazneni& z : zvyrazneni_) {
        // The ids were taken from bloky_, so each is found; an unknown one would silently give
        // block 0.
        const qsizetype blok = poradiBloku_.value(z.odstavec);
        if (blok < pokryto_.first || blok > pokryto_.second) {
            continue;
        }
        QTextCharFormat f;
        f.setBackground(z.aktualni ? plna : slaba);
        f.setForeground(KNBarva::nalezText.stala());
        oznac(blok, bloky_.at(static_cast<size_t>(blok)).textOd + static_cast<int>(z.od),
              static_cast<int>(z.delka), f);
    }
    // Each call replaces all of the page's extra selections, so the hovered stamp's colour has to
    // be set together with the highlights.
    if (nadZnackou_ && lzePrehrat_) {
        const Blok& b = bloky_.at(static_cast<size_t>(*nadZnackou_));
        QTextCharFormat f;
        f.setForeground(b.hlas.textPro(palette()));
        oznac(*nadZnackou_, b.znackaOd, b.znackaDelka, f);
    }
    setExtraSelections(vyber);
}

// --- Geometry

std::optional<qsizetype> KNCteni::blokPodle(int odstavec) const {
    // An id that isn't on the page gives no value, and the callers then do nothing or return
    // something empty.
    const auto it = poradiBloku_.constFind(odstavec);
    if (it == poradiBloku_.cend()) {
        return std::nullopt;
    }
    return *it;
}

// The rectangle is in document coordinates and spans the whole column, whatever the length of the
// lines. Neighbours 16 apart touch exactly, while a new speaker's 26 leaves a gap of 10.
QRectF KNCteni::obdelnikBloku(qsizetype blok) const {
    const QTextBlock b = document()->findBlockByNumber(static_cast<int>(blok));
    // The block's lines with the paragraph's padding of 8 above and below.
    const QRectF r = document()->documentLayout()->blockBoundingRect(b);
    return {double(sloupecX_), r.top() - 8, double(sloupecSirka_), r.height() + 16};
}

QRectF KNCteni::obdelnikOdstavce(int odstavec) const {
    const auto i = blokPodle(odstavec);
    return i ? obdelnikBloku(*i) : QRectF();
}

// Unlike obdelnikBloku this gives viewport coordinates, with the scroll offset already taken off,
// ready for painting.
QRect KNCteni::obdelnikZnacky(int odstavec) const {
    const auto i = blokPodle(odstavec);
    if (!i) {
        return {};
    }
    const Blok& b = bloky_.at(static_cast<size_t>(*i));
    const QTextBlock blok = document()->findBlockByNumber(static_cast<int>(*i));
    document()->documentLayout()->blockBoundingRect(blok);  // lays the block out
    const QTextLayout* l = blok.layout();
    const QTextLine radek = l->lineForTextPosition(b.znackaOd);
    if (!radek.isValid()) {
        return {};
    }
    const double x1 = radek.cursorToX(b.znackaOd);
    const double x2 = radek.cursorToX(b.znackaOd + b.znackaDelka);
    const QPointF p = l->position();
    return QRectF(p.x() + x1, p.y() + radek.y(), x2 - x1, radek.height())
        .translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value())
        .toAlignedRect();
}

std::optional<qsizetype> KNCteni::znackaNa(const QPoint& bod) const {
    const QPoint v = bod + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The exact test gives -1 away from the text, so empty space beside a stamp doesn't count as
    // the stamp.
    const int pozice = document()->documentLayout()->hitTest(v, Qt::ExactHit);
    if (pozice < 0) {
        return std::nullopt;
    }
    const QTextBlock blok = document()->findBlock(pozice);
    const qsizetype i = blok.blockNumber();
    // A page with a notice still has its one empty block, but no entry in bloky_ to go with it.
    if (i < 0 || i >= static_cast<qsizetype>(bloky_.size())) {
        return std::nullopt;
    }
    const Blok& b = bloky_.at(static_cast<size_t>(i));
    const int v_bloku = pozice - blok.position();
    // The end is exclusive: a stamp at 6 with a length of 5 covers positions 6 to 10.
    if (v_bloku < b.znackaOd || v_bloku >= b.znackaOd + b.znackaDelka) {
        return std::nullopt;
    }
    return i;
}

QString KNCteni::textOdstavce(int odstavec) const {
    const auto i = blokPodle(odstavec);
    // This is the whole block as shown, with the stamp and any speaker's name, not the spoken text
    // alone.
    return i ? document()->findBlockByNumber(static_cast<int>(*i)).text() : QString();
}

QString KNCteni::napovedaZnacky() const {
    return lzePrehrat_ ? QStringLiteral("Přehrát odtud")
                       : QStringLiteral("Audio k\u00A0tomuhle přepisu už není");
}

// --- Scrolling

void KNCteni::nastavOmezitPohyb(bool omezit) {
    // It counts from the next scroll or change of the active paragraph; a movement already running
    // is left to finish.
    omezitPohyb_ = omezit;
}

bool KNCteni::animuje() const {
    // Only scrolling counts here, not the fading of the marker.
    return posun_->state() == QAbstractAnimation::Running;
}

void KNCteni::posunNa(int odstavec, double kotva, int ms) {
    const auto i = blokPodle(odstavec);
    if (!i) {
        return;
    }
    const QRectF r = obdelnikBloku(*i);
    QScrollBar* lista = verticalScrollBar();
    // kotva lines up the same relative point of the paragraph and the view: 0 their tops, 0.5
    // their middles, 1 their bottoms. For a paragraph at 1000, 100 high, in a view of 600, 0.5
    // gives 1000 + 50 - 300 = 750.
    double cil = r.top() + kotva * r.height() - kotva * viewport()->height();
    if (r.bottom() <= viewport()->height()) {
        // Seen from the top already: the title stays in view.
        cil = 0;
    } else {
        // The paragraph at the top of the view starts there, so that no
        // sliver of its speaker's name shows above the cut, while the
        // paragraph asked for stays whole in view.
        for (qsizetype b = 0; b < static_cast<qsizetype>(bloky_.size()); ++b) {
            const QRectF nahore = obdelnikBloku(b);
            if (nahore.bottom() > cil) {
                // Continuing that example, a paragraph from 700 to 800 would be cut at 750. The
                // target ends at 1100, and 1100 - 700 = 400 fits into 600, so the scroll goes to
                // 700 instead.
                if (nahore.top() < cil && r.bottom() - nahore.top() <= viewport()->height()) {
                    cil = nahore.top();
                }
                break;
            }
        }
    }
    const int hodnota =
        std::clamp(static_cast<int>(std::lround(cil)), lista->minimum(), lista->maximum());
    // A running animation would overwrite a value set directly at its next step, and it could not
    // be started anew.
    posun_->stop();
    if (omezitPohyb_ || ms <= 0) {
        lista->setValue(hodnota);
        return;
    }
    posun_->setDuration(ms);
    // Starting from the current value lets a new target take over in the middle of a movement
    // without a jump.
    posun_->setStartValue(lista->value());
    posun_->setEndValue(hodnota);
    posun_->start();
}

// --- Painting and the pointer

void KNCteni::kresliZnacku(QPainter& malir, qsizetype blok, double pruhlednost) {
    const QRectF r = obdelnikBloku(blok).translated(-horizontalScrollBar()->value(),
                                                    -verticalScrollBar()->value());
    if (!r.intersects(viewport()->rect())) {
        return;
    }
    const QColor barva = bloky_.at(static_cast<size_t>(blok)).hlas.barvaPro(palette());
    QColor tonovana = barva;
    // The strength scales the tint as well as the bar: a tint of 0.08 at half strength is painted
    // at 0.04.
    tonovana.setAlphaF(static_cast<float>((liTmavy(palette()) ? 0.14 : 0.08) * pruhlednost));
    malir.setPen(Qt::NoPen);
    malir.setBrush(tonovana);
    malir.drawRoundedRect(r, 8, 8);
    QColor plna = barva;
    plna.setAlphaF(static_cast<float>(pruhlednost));
    malir.setBrush(plna);
    // The bar keeps 9 free above and below, hence the 18; its height is held at 0 or more.
    malir.drawRoundedRect(QRectF(r.left() + 1, r.top() + 9, 3, std::max(r.height() - 18, 0.0)), 1.5,
                          1.5);
}

void KNCteni::paintEvent(QPaintEvent* udalost) {
    {
        // The markers go down first so that the text lies over them. The braces end this painter
        // before the base class opens its own on the same viewport, as only one may be active at a
        // time.
        QPainter malir(viewport());
        malir.setRenderHint(QPainter::Antialiasing);
        if (predchozi_ && predchozi_ != aktivni_ && prechod_ < 1) {
            if (const auto i = blokPodle(*predchozi_)) {
                kresliZnacku(malir, *i, 1 - prechod_);
            }
        }
        if (aktivni_) {
            if (const auto i = blokPodle(*aktivni_)) {
                kresliZnacku(malir, *i, prechod_);
            }
        }
    }
    QTextBrowser::paintEvent(udalost);
    if (nadZnackou_ && lzePrehrat_) {
        QPainter malir(viewport());
        malir.setRenderHint(QPainter::Antialiasing);
        const Blok& b = bloky_.at(static_cast<size_t>(*nadZnackou_));
        // The play symbol is placed from the stamp's current rectangle, 3 to its right and centred
        // on its height, and is drawn after the text so that nothing covers it.
        const QRect z = obdelnikZnacky(b.id);
        kresliNahradu(malir, QStringLiteral("play.fill"),
                      QRectF(z.right() + 3, z.center().y() - 3.5, 7, 7), b.hlas.textPro(palette()));
    }
    QPainter malir(viewport());
    malir.setRenderHint(QPainter::Antialiasing);
    QStyleOption volba;
    volba.initFrom(this);
    kresliFokusKlavesnice(malir, volba, QRectF(viewport()->rect()), LiMiry::polomerIkonoveho);
}

void KNCteni::mouseMoveEvent(QMouseEvent* udalost) {
    QTextBrowser::mouseMoveEvent(udalost);
    const auto nad = znackaNa(udalost->position().toPoint());
    // Most moves stay on the same stamp or off all of them, so selections and painting are renewed
    // only on a change.
    if (nad != nadZnackou_) {
        nadZnackou_ = nad;
        ukazVyber();
        viewport()->update();
    }
}

void KNCteni::leaveEvent(QEvent* udalost) {
    QTextBrowser::leaveEvent(udalost);
    if (nadZnackou_) {
        nadZnackou_.reset();
        ukazVyber();
        viewport()->update();
    }
}

bool KNCteni::viewportEvent(QEvent* udalost) {
    if (udalost->type() == QEvent::ToolTip) {
        const auto* pomoc = static_cast<QHelpEvent*>(udalost);
        // The event was sent to the viewport, so its position is already in the coordinates
        // znackaNa expects.
        if (znackaNa(pomoc->pos())) {
            QToolTip::showText(pomoc->globalPos(), napovedaZnacky(), viewport());
            return true;
        }
    }
    // A pointer going from the text to the scroll bar leaves the viewport but not this widget, so
    // leaveEvent alone would keep the stamp lit.
    if (udalost->type() == QEvent::Leave && nadZnackou_) {
        nadZnackou_.reset();
        ukazVyber();
        viewport()->update();
    }
    return QTextBrowser::viewportEvent(udalost);
}

}  // namespace kvelo
