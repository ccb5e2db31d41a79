/*
 * Shows the library's transcripts as a searchable, sortable list and turns clicks, keys, menus and
 * dropped files into calls on KnihovnaModel. The model holds the section, search text, order and
 * selection, while KNHledani supplies the rows that match. Their signals lead back here to rebuild
 * the list model, choose the page and show the selection. The selection travels both ways, and
 * meniVyber_ stops one direction from setting off the other. A list view that steps over headers
 * and a delegate that caches shaped text do the showing.
 */
#include "ui/library/KNSeznam.h"

#include "app/knihovna/KnihovnaModel.h"
#include "core/Hodiny.h"
#include "platform/plocha/Dialogy.h"
#include "ui/library/KNListaSmazani.h"
#include "ui/library/KNModelSeznamu.h"
#include "ui/library/KNSeznamZpracovani.h"
#include "ui/library/KNTexty.h"
#include "ui/library/KNTextySeznamu.h"
#include "ui/library/KNVzhled.h"
#include "ui/spolecne/LiStylOvladacu.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace kvelo {

namespace {

// The list whose keys step over the day headers: a header cannot be
// selected, and the current row on one would clear the selection.
class SeznamBezHlavicek final : public QListView {
public:
    using QListView::QListView;

    // A day's first row comes into view with its day's heading above it.
    // Before the list first shows, its height is not yet the window's: the
    // row is brought into view as it shows.
    void scrollTo(const QModelIndex& radek, ScrollHint jak) override {
        if (!isVisible()) {
            poZobrazeni_ = radek;
            return;
        }
        QListView::scrollTo(radek, jak);
        // For row 0 the index above is invalid, and jeHlavicka answers false for it. The header is
        // scrolled to second, so that it ends up in view too.
        if (const QModelIndex nad = radek.siblingAtRow(radek.row() - 1); jeHlavicka(nad)) {
            QListView::scrollTo(nad, EnsureVisible);
        }
    }

protected:
    void showEvent(QShowEvent* udalost) override {
        QListView::showEvent(udalost);
        // The stored index is cleared before it is used, so showing the list again later does not
        // jump back to an old row. The hint of the original call is not kept; EnsureVisible stands
        // in for it.
        if (poZobrazeni_.isValid()) {
            scrollTo(std::exchange(poZobrazeni_, {}), EnsureVisible);
        }
    }

    // Lets QListView choose the target and corrects it only when that is a header. With headers at
    // rows 0 and 3, moving down from 2 lands on 3 and goes on to 4. Moving up from 1 lands on 0,
    // finds no row above and turns back to 1. If neither neighbour will do, the current row stays.
    QModelIndex moveCursor(CursorAction akce, Qt::KeyboardModifiers klavesy) override {
        const QModelIndex cil = QListView::moveCursor(akce, klavesy);
        if (!jeHlavicka(cil)) {
            return cil;
        }
        const bool nahoru = akce == MoveUp || akce == MovePrevious || akce == MovePageUp;
        for (const int krok : {nahoru ? -1 : 1, nahoru ? 1 : -1}) {
            const QModelIndex vedle = cil.siblingAtRow(cil.row() + krok);
            if (vedle.isValid() && !jeHlavicka(vedle)) {
                return vedle;
            }
        }
        return currentIndex();
    }

private:
    static bool jeHlavicka(const QModelIndex& i) {
        return i.isValid() && i.data(KNModelSeznamu::RoleHlavicka).toBool();
    }

    // The row to bring into view once the list shows. Being persistent, it follows its row when
    // others are inserted or removed, and turns invalid if the row itself goes.
    QPersistentModelIndex poZobrazeni_;
};

// Paints a transcript row (the project's colour bar, the title, the date and
// length, two lines of the description), a day header or a file that cannot
// be read (its name and a warning). Row heights depend only on the kind of
// row and whether a description exists, so scrolling lays nothing out. The
// texts of a row are shaped once, for its width and today's date, and kept
// while the row stays the same: shaping and wrapping them again in every
// frame of scrolling cost more than all the rest of the paint.
class RadekDelegat final : public QStyledItemDelegate {
public:
    RadekDelegat(const KNModelSeznamu* model, std::function<void(const QString&)> smaz,
                 QObject* rodic)
        : QStyledItemDelegate(rodic), model_(model), smaz_(std::move(smaz)) {}

    // An unreadable file is tested for before the missing transcript, because a row counts as a
    // day header only when it is neither a transcript nor such a file. The heights here have to
    // leave room for what paint draws: the second text line of a transcript, and two more when it
    // has a description.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const Prepis* p = model_->prepis(index);
        if (model_->necitelny(index)) {
            return {200, 48};
        }
        if (p == nullptr) {
            return {200, 28};
        }
        return {200, p->popis.value_or(QString()).isEmpty() ? 48 : 80};
    }

    // The bin's place in a row, shared by paint and editorEvent so that the clickable area is
    // exactly the drawn one. In a row from x = 0 that is 300 wide, right() is 299 and the bin
    // covers 269 to 286.
    static QRect kos(const QRect& r) { return {r.right() - 30, r.top() + 8, 18, 18}; }

    void paint(QPainter* malir, const QStyleOptionViewItem& volby,
               const QModelIndex& index) const override {
        const QPalette& pal = volby.palette;
        const QRect r = volby.rect;
        const QColor vedlejsi = pal.color(QPalette::PlaceholderText);
        // Has to come before texty is called: a changed font empties the cache that texty reads.
        const Pisma& pisma = pismaPro(volby.font);
        malir->save();
        malir->setRenderHint(QPainter::Antialiasing);
        const Prepis* p = model_->prepis(index);
        const int vlevo = r.left() + 6 + 11;
        // The place for a warning sign on the second text line. With a title 17 pixels high it
        // starts 5 + 17 + 3 + 1 = 26 below the row's top, one pixel under the top of the date's
        // line.
        const QRect znacka(vlevo, r.top() + 5 + pisma.vyskaTitulku + 3 + 1, 11, 11);
        const QRectF plocha = QRectF(r).adjusted(4, 1, -4, -1);
        // This branch returns before the selection and hover backgrounds, the colour bar and the
        // bin, so an unreadable file gets none of them.
        if (const auto cesta = model_->necitelny(index)) {
            // As a failed row of the processing list: a warning, the file's
            // name and why it is here.
            malir->setFont(pisma.titulek);
            malir->setPen(pal.color(QPalette::Text));
            malir->drawText(
                QRect(vlevo, r.top() + 5, r.right() - vlevo - 12, pisma.vyskaTitulku),
                Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(pisma.titulek)
                    .elidedText(index.data().toString(), Qt::ElideMiddle, r.right() - vlevo - 12));
            symbol(QStringLiteral("exclamationmark.triangle.fill")).paint(malir, znacka);
            malir->setFont(pisma.maly);
            malir->setPen(vedlejsi);
            malir->drawText(
                QRect(znacka.right() + 4, znacka.top() - 2, r.right() - vlevo, pisma.vyskaMalych),
                Qt::AlignLeft | Qt::AlignVCenter, TextySeznamu::necitelny);
            kresliFokusKlavesnice(*malir, volby, plocha, 6);
            malir->restore();
            return;
        }
        // What is left without a transcript is a day header, drawn as text alone.
        if (p == nullptr) {
            malir->setFont(pisma.hlavicka);
            malir->setPen(vedlejsi);
            malir->drawText(r.adjusted(12, 6, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                            index.data().toString());
            malir->restore();
            return;
        }
        // Selection wins over hover for the background, so the two tints never add up. The bin
        // further down depends on hover alone and shows on a selected row as well.
        if ((volby.state & QStyle::State_Selected) != 0) {
            QColor c = LiBarvy::ja.pro(pal);
            c.setAlphaF(0.18F);
            malir->setPen(Qt::NoPen);
            malir->setBrush(c);
            malir->drawRoundedRect(plocha, 6, 6);
        } else if ((volby.state & QStyle::State_MouseOver) != 0) {
            QColor c = pal.color(QPalette::Text);
            c.setAlphaF(0.04F);
            malir->setPen(Qt::NoPen);
            malir->setBrush(c);
            malir->drawRoundedRect(plocha, 6, 6);
        }
        malir->setPen(Qt::NoPen);
        malir->setBrush(model_->barva(*p));
        malir->drawRoundedRect(QRectF(r.left() + 6, r.top() + 6, 3, r.height() - 12), 1.5, 1.5);

        const bool hover = (volby.state & QStyle::State_MouseOver) != 0;
        // Hovering narrows the texts to make room for the bin. With the row from 0 to 299, vlevo
        // is 17 and the width falls from 270 to 242, so the texts end at 259 and the bin starts at
        // 269. The new width also makes texty shape this row again when the pointer enters or
        // leaves.
        const int sirka = r.right() - vlevo - (hover ? 40 : 12);
        const Texty& t = texty(*p, sirka, pisma);
        int y = r.top() + 5;
        malir->setFont(pisma.titulek);
        malir->setPen(pal.color(QPalette::Text));
        malir->drawStaticText(vlevo, y, t.nazevText);
        y += pisma.vyskaTitulku + 3;
        malir->setFont(pisma.maly);
        malir->setPen(vedlejsi);
        // One of several files with one id says so before its date.
        const int odsazeni = model_->duplicitni(*p) ? znacka.width() + 4 : 0;
        if (odsazeni > 0) {
            symbol(QStringLiteral("exclamationmark.triangle.fill")).paint(malir, znacka);
        }
        malir->drawStaticText(vlevo + odsazeni, y, t.datumText);
        // QStaticText is drawn from its left edge, so the length is aligned right by hand with its
        // measured width: 17 + 270 - 40 = 247 for a text 40 wide.
        malir->drawStaticText(vlevo + sirka - t.sirkaDelky, y, t.delkaText);
        y += pisma.vyskaMalych + 3;
        if (p->popis && !p->popis->isEmpty()) {
            malir->setFont(pisma.popis);
            // The prepared text holds the whole wrapped description; the clip is what limits it to
            // two lines. Clipping is switched off again because the bin and the focus frame are
            // drawn outside this area.
            malir->setClipRect(QRect(vlevo, y, sirka, pisma.radekPopisu * 2));
            malir->drawStaticText(vlevo, y, t.popisText);
            malir->setClipping(false);
        }
        if (hover) {
            symbol(QStringLiteral("trash")).paint(malir, kos(r));
        }
        // The row the keyboard is on, once the user moves by keys.
        kresliFokusKlavesnice(*malir, volby, plocha, 6);
        malir->restore();
    }

    bool editorEvent(QEvent* udalost, QAbstractItemModel*, const QStyleOptionViewItem& volby,
                     const QModelIndex& index) override {
        // Only the release of a mouse button matters here; other events are reported as not
        // handled.
        if (udalost->type() != QEvent::MouseButtonRelease) {
            return false;
        }
        const auto* mys = static_cast<QMouseEvent*>(udalost);
        const Prepis* p = model_->prepis(index);
        // Headers and other rows without a transcript have no bin, so a click in the same place
        // there does nothing. The callback given by KNSeznam deletes without asking.
        if (p != nullptr && kos(volby.rect).contains(mys->position().toPoint())) {
            smaz_(index.data(KNModelSeznamu::RoleId).toString());
            return true;
        }
        return false;
    }

private:
    // The fonts of a row, for the view's font.
    struct Pisma {
        // The view's font the others were derived from; pismaPro compares it to tell whether they
        // still hold.
        QFont zaklad;
        QFont hlavicka, titulek, maly, popis;
        int vyskaTitulku = 0, vyskaMalych = 0, radekPopisu = 0;
    };
    // A row's texts, shaped for a width and a day.
    struct Texty {
        // The fields down to dnes record what the texts were shaped from, and texty compares them
        // with the row. Anything new that changes a drawn text needs a field here and a place in
        // that comparison, or the row would keep showing its old text.
        QString nazev, popis;
        QDateTime datum;
        double delka = 0;
        bool odlozeny = false;
        int sirka = 0;
        QDate dnes;
        QStaticText nazevText, datumText, delkaText, popisText;
        int sirkaDelky = 0;
    };

    // Derives the row's fonts and their heights once and reuses them until the view's font
    // changes.
    const Pisma& pismaPro(const QFont& zaklad) const {
        if (!pisma_ || pisma_->zaklad != zaklad) {
            Pisma p;
            p.zaklad = zaklad;
            p.hlavicka = LiPismo::na(zaklad, KNPismo::drobnyTucny);
            p.titulek = LiPismo::na(zaklad, KNPismo::titulek);
            p.maly = LiPismo::na(zaklad, KNPismo::drobny);
            p.popis = LiPismo::na(zaklad, KNPismo::popis);
            p.vyskaTitulku = QFontMetrics(p.titulek).height();
            p.vyskaMalych = QFontMetrics(p.maly).height();
            p.radekPopisu = QFontMetrics(p.popis).lineSpacing();
            pisma_ = std::move(p);
            // The shaped texts belong to the old fonts. The check in texty does not look at fonts,
            // so it would go on returning them.
            texty_.clear();
        }
        return *pisma_;
    }

    // Prepares a text for repeated drawing. A negative width means a single unwrapped line; zero
    // or more wraps at that width. The plain format keeps a title or description that looks like
    // HTML from being rendered as such.
    static QStaticText staticky(const QString& text, const QFont& pismo, int sirka = -1) {
        QStaticText t(text);
        t.setTextFormat(Qt::PlainText);
        if (sirka >= 0) {
            t.setTextWidth(sirka);
        }
        t.prepare(QTransform(), pismo);
        return t;
    }

    // Returns the shaped texts of one transcript, from the cache when nothing they depend on has
    // changed. The cache has one entry per url, so a new width or an edited title replaces the old
    // entry. The day is compared too, because the date's text is made relative to the present and
    // may read differently after midnight.
    const Texty& texty(const Prepis& p, int sirka, const Pisma& pisma) const {
        const QDateTime ted = Hodiny::ted();
        const QDate dnes = ted.toLocalTime().date();
        const auto it = texty_.constFind(p.url);
        if (it != texty_.cend() && it->nazev == p.nazev &&
            it->popis == p.popis.value_or(QString()) && it->datum == p.datum &&
            it->delka == p.delka && it->odlozeny == p.odlozeny && it->sirka == sirka &&
            it->dnes == dnes) {
            return *it;
        }
        // The rows of a few screens are kept; scrolling far on starts afresh.
        if (texty_.size() >= 512) {
            texty_.clear();
        }
        Texty t;
        t.nazev = p.nazev;
        t.popis = p.popis.value_or(QString());
        t.datum = p.datum;
        t.delka = p.delka;
        t.odlozeny = p.odlozeny;
        t.sirka = sirka;
        t.dnes = dnes;
        // The title is cut to the width before shaping and stays on one line, while the
        // description gets the width itself and wraps.
        t.nazevText = staticky(
            QFontMetrics(pisma.titulek).elidedText(p.nazev, Qt::ElideRight, sirka), pisma.titulek);
        t.datumText = staticky(KnihovnaModel::datum(p.datum, ted), pisma.maly);
        const QString delka = TextySeznamu::delkaRadku(p);
        t.delkaText = staticky(delka, pisma.maly);
        t.sirkaDelky = QFontMetrics(pisma.maly).horizontalAdvance(delka);
        if (!t.popis.isEmpty()) {
            // Line feeds break lines as drawText broke them.
            t.popisText =
                staticky(QString(t.popis).replace(QLatin1Char('\n'), QChar::LineSeparator),
                         pisma.popis, sirka);
        }
        // The reference points into the hash and holds only until the next call, which may insert
        // or clear. In paint it is used up before another row is asked for.
        return *texty_.insert(p.url, std::move(t));
    }

    // Not owned; KNSeznam creates the model before the delegate.
    const KNModelSeznamu* model_;
    std::function<void(const QString&)> smaz_;
    // Both caches are mutable because paint is const and fills them as it goes.
    mutable std::optional<Pisma> pisma_;
    mutable QHash<QString, Texty> texty_;
};

}  // namespace

KNSeznam::KNSeznam(KnihovnaModel& knihovna, KNHledani& hledani, QUndoStack* undo,
                   KNAplikace aplikace, QWidget* rodic)
    : QWidget(rodic),
      knihovna_(knihovna),
      hledaniVPozadi_(hledani),
      undo_(undo),
      aplikace_(std::move(aplikace)) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // The search field and the list's two buttons, flat beside it.
    auto* lista = new QWidget(this);
    auto* radekListy = new QHBoxLayout(lista);
    radekListy->setContentsMargins(KNMiry::okrajListySeznamu);
    radekListy->setSpacing(KNMiry::mezeraPolozek);
    hledani_ = new QLineEdit(lista);
    hledani_->setPlaceholderText(QStringLiteral("Hledat v\u00A0přepisech"));
    hledani_->setAccessibleName(QStringLiteral("Hledat v\u00A0přepisech"));
    hledani_->setClearButtonEnabled(true);
    // Set before textChanged is connected, so taking over the library's search text does not come
    // back as a new search.
    hledani_->setText(knihovna_.hledani());
    radekListy->addWidget(hledani_, 1);
    razeni_ = new QToolButton(lista);
    razeni_->setAutoRaise(true);
    razeni_->setIcon(symbol(QStringLiteral("arrow.up.arrow.down")));
    razeni_->setText(QStringLiteral("Řadit"));
    razeni_->setAccessibleName(QStringLiteral("Řadit"));
    razeni_->setPopupMode(QToolButton::InstantPopup);
    auto* menuRazeni = new QMenu(razeni_);
    for (const KNRazeni r : knVsechnaRazeni) {
        QAction* a = menuRazeni->addAction(text(r), this, [this, r] { knihovna_.nastavRazeni(r); });
        a->setCheckable(true);
        // The order's number is kept with the action, and ukazObsah uses it to find the one to
        // tick.
        a->setData(static_cast<int>(r));
    }
    razeni_->setMenu(menuRazeni);
    radekListy->addWidget(razeni_);
    nahrat_ = new QToolButton(lista);
    nahrat_->setAutoRaise(true);
    nahrat_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(nahrat_, &QToolButton::clicked, this, [this] {
        // The application may have left this callback unset.
        if (aplikace_.prepniNahravani) {
            aplikace_.prepniNahravani();
        }
    });
    radekListy->addWidget(nahrat_);
    l->addWidget(lista);
    hlavicka_ = popisekTextu({}, this);
    hlavicka_->setContentsMargins(KNMiry::okrajHlavickySeznamu);
    hlavicka_->setFont(LiPismo::na(font(), KNPismo::drobny));
    hlavicka_->setForegroundRole(QPalette::PlaceholderText);
    l->addWidget(hlavicka_);

    obsah_ = new QStackedWidget(this);
    seznam_ = new SeznamBezHlavicek(obsah_);
    model_ = new KNModelSeznamu(hledaniVPozadi_, knihovna_, this);
    seznam_->setModel(model_);
    // The view does not take ownership of a delegate, hence the parent. The true means that a
    // click on a row's bin deletes without a question.
    seznam_->setItemDelegate(new RadekDelegat(
        model_, [this](const QString& id) { smaz({id}, true); }, seznam_));
    seznam_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    seznam_->setDragEnabled(true);
    // The list gives out drags but takes no drops, so files dropped over it reach this widget,
    // which accepts them below.
    seznam_->setDragDropMode(QAbstractItemView::DragOnly);
    seznam_->setMouseTracking(true);
    seznam_->setFrameShape(QFrame::NoFrame);
    seznam_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    seznam_->setContextMenuPolicy(Qt::CustomContextMenu);
    seznam_->setAccessibleName(QStringLiteral("Přepisy"));
    connect(seznam_, &QWidget::customContextMenuRequested, this, &KNSeznam::menu);
    zpracovani_ = new KNSeznamZpracovani(knihovna_, aplikace_, obsah_);
    connect(zpracovani_, &KNSeznamZpracovani::zmeneno, this, &KNSeznam::zmenaZpracovani);
    prazdny_ = popisekTextu({}, obsah_);
    prazdny_->setAlignment(Qt::AlignCenter);
    prazdny_->setWordWrap(true);
    prazdny_->setContentsMargins(KNMiry::okrajPrazdnehoSeznamu, KNMiry::okrajPrazdnehoSeznamu,
                                 KNMiry::okrajPrazdnehoSeznamu, KNMiry::okrajPrazdnehoSeznamu);
    // A page with nothing on it, shown while the library has no transcripts.
    nic_ = new QWidget(obsah_);
    for (QWidget* w : {static_cast<QWidget*>(seznam_), static_cast<QWidget*>(zpracovani_),
                       static_cast<QWidget*>(prazdny_), nic_}) {
        obsah_->addWidget(w);
    }
    l->addWidget(obsah_, 1);
    // Not added to the layout: it floats over the bottom of the column, and resizeEvent gives it
    // its place.
    lista_ = new KNListaSmazani(knihovna_, undo, this);
    setAcceptDrops(true);
    // Gives the record button its first text, icon and hint.
    nastavNahrava(false);

    // The shortcuts for deleting and copying work only while the list itself has the focus. In the
    // search field the same keys go on editing the text.
    auto* smazat =
        new QShortcut(QKeySequence::Delete, seznam_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(smazat, &QShortcut::activated, this, [this] { smazVybrane(false); });
    // With Shift the selection is deleted without the question.
    auto* smazatHned = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete), seznam_, nullptr,
                                     nullptr, Qt::WidgetShortcut);
    connect(smazatHned, &QShortcut::activated, this, [this] { smazVybrane(true); });
    auto* kopirovat =
        new QShortcut(QKeySequence::Copy, seznam_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(kopirovat, &QShortcut::activated, this, [this] {
        // Each transcript's text has at least its heading: nothing selected
        // is the one case with nothing to copy.
        const QList<Prepis> vybrane = knihovna_.vybrane();
        if (!vybrane.isEmpty()) {
            knihovna_.kopirujText(vybrane);
        }
    });
    // Within the column only: the detail's Ctrl+F finds in its transcript.
    auto* najit =
        new QShortcut(QKeySequence::Find, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(najit, &QShortcut::activated, hledani_, [this] { hledani_->setFocus(); });
    hledani_->installEventFilter(this);

    connect(hledani_, &QLineEdit::textChanged, this,
            [this](const QString& t) { knihovna_.nastavHledani(t); });
    // The comparison ends the circle of field, library and field again. It also spares the cursor,
    // which setText would move to the end while the user types in the middle.
    connect(&knihovna_, &KnihovnaModel::hledaniChanged, this, [this] {
        if (hledani_->text() != knihovna_.hledani()) {
            hledani_->setText(knihovna_.hledani());
        }
    });
    connect(&hledaniVPozadi_, &KNHledani::viditelneChanged, this, [this] {
        // While the rows are rebuilt the list may change its selection by itself. The flag keeps
        // prevezmiVyber from passing that on to the library as the user's choice. It has to be
        // lowered before ukazVyber, which does nothing while it is raised.
        meniVyber_ = true;
        obnovModel();
        meniVyber_ = false;
        ukazVyber();
        ukazObsah();
    });
    connect(&knihovna_, &KnihovnaModel::sekceChanged, this, &KNSeznam::ukazObsah);
    connect(&knihovna_, &KnihovnaModel::prepisyChanged, this, &KNSeznam::ukazObsah);
    connect(&knihovna_, &KnihovnaModel::vyberChanged, this, &KNSeznam::ukazVyber);
    // Connected after setModel, because that call gives the view a new selection model.
    connect(seznam_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &KNSeznam::prevezmiVyber);
    obnovModel();
    // The first list is there at once, without a finished search to show
    // the selection the window opens on.
    ukazVyber();
    ukazObsah();
}

// The flag tells the model that the list is whole: the section of all, with no search. A search of
// blanks alone counts as none.
void KNSeznam::obnovModel() {
    model_->obnov(knihovna_.sekce() == KNSekce::vsechny() &&
                  knihovna_.hledani().trimmed().isEmpty());
}

void KNSeznam::nastavZpracovavane(const QList<Seance>& zpracovavane,
                                  const std::optional<QString>& bezici) {
    zpracovani_->nastav(zpracovavane, bezici);
}

void KNSeznam::nastavBezServeru(bool bezServeru) {
    bezServeru_ = bezServeru;
    // The button is disabled only when there is no server and nothing is being recorded, so a
    // running recording can still be stopped after the server is gone. The same rule stands in
    // nastavNahrava, since either value can change first.
    nahrat_->setEnabled(nahrava_ || !bezServeru_);
}

void KNSeznam::nastavNahrava(bool nahrava) {
    nahrava_ = nahrava;
    nahrat_->setEnabled(nahrava_ || !bezServeru_);
    if (nahrava) {
        nahrat_->setText(QStringLiteral("Zastavit a\u00A0přepsat"));
        nahrat_->setIcon(symbol(QStringLiteral("stop.circle.fill")));
        nahrat_->setToolTip(KNTexty::napovedaZastavit);
    } else {
        nahrat_->setText(QStringLiteral("Nahrát"));
        nahrat_->setIcon(symbol(QStringLiteral("record.circle")));
        nahrat_->setToolTip(KNTexty::napovedaNahrat);
    }
}

void KNSeznam::nastavPodtitulek(const QString& podtitulek) {
    hlavicka_->setText(podtitulek);
}

// Picks the page by the first case that holds: the processing section, a library without
// transcripts, rows to show, a search without results, and last an empty section. The order
// matters: an empty library shows the blank page even when a search text is set.
void KNSeznam::ukazObsah() {
    for (QAction* a : razeni_->menu()->actions()) {
        // The actions are checkable one by one and form no exclusive group, so the ticks are set
        // here from the library's order.
        a->setChecked(a->data().toInt() == static_cast<int>(knihovna_.razeni()));
    }
    razeni_->setToolTip(QStringLiteral("Řadit: ") + text(knihovna_.razeni()));
    if (knihovna_.sekce() == KNSekce::zpracovava()) {
        obsah_->setCurrentWidget(zpracovani_);
    } else if (knihovna_.prepisy().isEmpty()) {
        obsah_->setCurrentWidget(nic_);
    } else if (!hledaniVPozadi_.viditelne().isEmpty()) {
        obsah_->setCurrentWidget(seznam_);
    } else if (!knihovna_.hledani().trimmed().isEmpty()) {
        prazdny_->setText(QStringLiteral("Žádné výsledky pro „") + knihovna_.hledani() +
                          QStringLiteral("“\n\nZkus jiné slovo nebo zkontroluj překlep."));
        obsah_->setCurrentWidget(prazdny_);
    } else {
        prazdny_->setText(
            QStringLiteral("Tady zatím nic není\n\nPřetáhni sem přepis ze seznamu "
                           "nebo použij „Přesunout do projektu“."));
        obsah_->setCurrentWidget(prazdny_);
    }
    // The subtitle is hidden together with the list when the library is empty.
    hlavicka_->setVisible(obsah_->currentWidget() != nic_);
}

// Carries the library's selection into the list; prevezmiVyber goes the other way. It returns at
// once when the change came from the list itself, so the list does not scroll under the user who
// is selecting in it.
void KNSeznam::ukazVyber() {
    if (meniVyber_) {
        return;
    }
    meniVyber_ = true;
    QItemSelection vyber;
    const QSet<QString>& ids = knihovna_.vyber();
    if (!ids.isEmpty()) {
        for (int r = 0; r < model_->rowCount({}); ++r) {
            const QModelIndex i = model_->index(r, 0);
            // Headers and unreadable files have no transcript and are never selected from here.
            if (model_->prepis(i) && ids.contains(i.data(KNModelSeznamu::RoleId).toString())) {
                vyber.select(i, i);
            }
        }
    }
    // Done for an empty selection too, which clears the list.
    seznam_->selectionModel()->select(vyber, QItemSelectionModel::ClearAndSelect);
    // The rows were gathered from the top down, so the first range is the topmost selected row.
    if (!vyber.isEmpty()) {
        seznam_->scrollTo(vyber.first().topLeft());
    }
    meniVyber_ = false;
}

// Carries the user's selection in the list to the library, leaving out rows without a transcript.
// The flag is up during nastavVyber, so the vyberChanged signal does not make ukazVyber select the
// same rows again.
void KNSeznam::prevezmiVyber() {
    if (meniVyber_) {
        return;
    }
    QSet<QString> ids;
    for (const QModelIndex& i : seznam_->selectionModel()->selectedIndexes()) {
        if (model_->prepis(i)) {
            ids.insert(i.data(KNModelSeznamu::RoleId).toString());
        }
    }
    meniVyber_ = true;
    knihovna_.nastavVyber(ids);
    meniVyber_ = false;
}

// Handles the keys of the search field that act on the list. Returning true keeps the key from the
// field; other keys and objects go on to QWidget.
bool KNSeznam::eventFilter(QObject* objekt, QEvent* udalost) {
    if (objekt != hledani_ || udalost->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(objekt, udalost);
    }
    switch (static_cast<QKeyEvent*>(udalost)->key()) {
        case Qt::Key_Down:
            // Into the list, on the selected row or else on the first.
            if (seznam_->selectionModel()->selectedIndexes().isEmpty()) {
                vyberPrvni();
            }
            seznam_->setFocus(Qt::TabFocusReason);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Selects the first hit but leaves the focus in the field, so the user can go on
            // typing.
            vyberPrvni();
            return true;
        case Qt::Key_Escape:
            // Escape is used up only when there is text to clear. In an empty field it passes on
            // and keeps its usual meaning.
            if (!hledani_->text().isEmpty()) {
                hledani_->clear();
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(objekt, udalost);
}

// Selects the first row that holds a transcript, passing over a day header at the top. Setting the
// current index also selects the row, and prevezmiVyber then tells the library. Without such a row
// nothing changes.
void KNSeznam::vyberPrvni() {
    for (int r = 0; r < model_->rowCount({}); ++r) {
        const QModelIndex i = model_->index(r, 0);
        if (model_->prepis(i) != nullptr) {
            seznam_->setCurrentIndex(i);
            return;
        }
    }
}

// Finds the row to select once ids are gone, in the order the list shows. It has to run before the
// deletion, while those rows are still in the model. With rows A, B, C, D, deleting B and C gives
// D, and deleting C and D gives B. Deleting all four gives no value.
std::optional<QString> KNSeznam::poSmazani(const QSet<QString>& ids) const {
    // The row after the last deleted one, else the one before the first.
    std::optional<QString> pred;
    bool zaSmazanym = false;
    for (int r = 0; r < model_->rowCount({}); ++r) {
        const QModelIndex i = model_->index(r, 0);
        if (model_->prepis(i) == nullptr) {
            continue;
        }
        const QString klic = i.data(KNModelSeznamu::RoleId).toString();
        if (ids.contains(klic)) {
            zaSmazanym = true;
        } else if (zaSmazanym) {
            return klic;
        } else {
            pred = klic;
        }
    }
    return pred;
}

// The shortcuts can fire with nothing selected, and then no question is asked.
void KNSeznam::smazVybrane(bool bezPotvrzeni) {
    if (!knihovna_.vyber().isEmpty()) {
        smaz(knihovna_.vyber(), bezPotvrzeni);
    }
}

void KNSeznam::smaz(const QSet<QString>& ids, bool bezPotvrzeni) {
    if (!bezPotvrzeni) {
        const bool jeden = ids.size() == 1;
        const QString titulek =
            jeden ? QStringLiteral("Smazat přepis?")
                  : QStringLiteral("Smazat ") +
                        KnihovnaModel::sklon(ids.size(), QStringLiteral("přepis"),
                                             QStringLiteral("přepisy"), QStringLiteral("přepisů")) +
                        QLatin1Char('?');
        const QString zprava = jeden
                                   ? QStringLiteral("Přepis i\u00A0nahrávka se přesunou do Koše.")
                                   : QStringLiteral("Přepisy i\u00A0nahrávky se přesunou do Koše.");
        // The answer is the index of the chosen button, and 0 is the only one offered here for
        // deleting; anything else leaves the transcripts alone.
        if (knihovna_.dialogy().potvrzeni(titulek, zprava, {QStringLiteral("Smazat")}, true) != 0) {
            return;
        }
    }
    // Both values are taken before the deletion, which changes the selection and the rows they are
    // read from.
    const bool vybrany = knihovna_.vyber().intersects(ids);
    const std::optional<QString> dalsi = poSmazani(ids);
    knihovna_.smaz(ids, undo_.data());
    // The selection moves on only when a selected transcript was deleted and nothing is selected
    // any more. Deleting some other row, or part of a larger selection, leaves the rest as it is.
    if (vybrany && dalsi && knihovna_.vyber().isEmpty()) {
        knihovna_.nastavVyber({*dalsi});
    }
}

// Fills a menu with the projects and, after a separator, the choice of no project, which is
// reported by the name Projekt::nezarazeno. The callback is copied into each action, because the
// caller's function object may be gone by the time an item is chosen.
void knMenuProjektu(QMenu* menu, const KnihovnaModel& knihovna,
                    const std::function<void(const QString&)>& vyber) {
    for (const Projekt& pr : knihovna.projekty()) {
        // The label goes through textOvladace, while the callback gets the project's own name, by
        // which the library knows it.
        menu->addAction(QIcon(QPixmap::fromImage(knTecka(knBarvaZHex(pr.barva), pr.barva))),
                        textOvladace(pr.nazev), menu, [vyber, n = pr.nazev] { vyber(n); });
    }
    menu->addSeparator();
    menu->addAction(Projekt::nezarazeno, menu, [vyber] { vyber(Projekt::nezarazeno); });
}

void KNSeznam::menu(const QPoint& misto) {
    // The position is in the viewport's coordinates, both for finding the row and for placing the
    // menu.
    const QModelIndex i = seznam_->indexAt(misto);
    // An unreadable file can only be shown in the file manager; the other actions need a
    // transcript.
    if (const auto cesta = model_->necitelny(i)) {
        QMenu menu;
        menu.addAction(QStringLiteral("Zobrazit ve správci souborů"), this,
                       [this, cesta] { knihovna_.zobrazVeSpravci(*cesta); });
        menu.exec(seznam_->viewport()->mapToGlobal(misto));
        return;
    }
    if (model_->prepis(i) == nullptr) {
        return;
    }
    // The clicked row, or the whole selection when it is part of it.
    const QString klic = i.data(KNModelSeznamu::RoleId).toString();
    // The keys are copied, and each action captures its own copy, so a later change of the
    // selection does not alter what the action works on.
    const QSet<QString> ids =
        knihovna_.vyber().contains(klic) ? knihovna_.vyber() : QSet<QString>{klic};
    QMenu menu;
    knMenuProjektu(menu.addMenu(QStringLiteral("Přesunout do projektu")), knihovna_,
                   [this, ids](const QString& n) { knihovna_.presun(ids, n); });
    menu.addAction(QStringLiteral("Kopírovat text"), this,
                   [this, ids] { knihovna_.kopirujText(knihovna_.podleKlicu(ids)); });
    menu.addAction(QStringLiteral("Sdílet…"), this,
                   [this, ids] { knihovna_.sdilej(knihovna_.podleKlicu(ids)); });
    // Saving as text is offered for a single transcript, and only if the library still finds it by
    // its key.
    if (ids.size() == 1) {
        if (const auto jeden = knihovna_.podleKlice(*ids.begin())) {
            menu.addAction(QStringLiteral("Uložit jako text…"), this,
                           [this, jeden] { knihovna_.ulozJakoText(*jeden); });
        }
    }
    menu.addAction(KNTexty::zobrazitVeSpravci, this,
                   [this, ids] { knihovna_.zobrazVeSpravci(knihovna_.podleKlicu(ids)); });
    menu.addAction(QStringLiteral("Kopírovat cestu"), this,
                   [this, ids] { knihovna_.kopirujCestu(knihovna_.podleKlicu(ids)); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Smazat…"), this, [this, ids] { smaz(ids, false); });
    // The call returns after the menu closes, so the menu can live on the stack.
    menu.exec(seznam_->viewport()->mapToGlobal(misto));
}

// Imports the recordings among the dropped files and answers whether there were any. Links that
// are not local files, and files that are not recordings, are passed over: two recordings dropped
// with a document import the two. Null data gives false.
bool KNSeznam::prijmi(const QMimeData* data) {
    QStringList nahravky;
    if (data != nullptr) {
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile() && KnihovnaModel::jeNahravka(url.toLocalFile())) {
                nahravky.append(url.toLocalFile());
            }
        }
    }
    if (nahravky.isEmpty()) {
        return false;
    }
    std::optional<QString> projekt;
    // Dropping onto an open project's list files the recordings under that project. In other
    // sections the import gets no project.
    if (knihovna_.sekce() && knihovna_.sekce()->druh == KNSekce::Druh::projekt) {
        projekt = knihovna_.sekce()->projekt;
    }
    knihovna_.importujSoubory(nahravky, projekt, [this] { emit zmenaZpracovani(); });
    return true;
}

void KNSeznam::resizeEvent(QResizeEvent* udalost) {
    QWidget::resizeEvent(udalost);
    const int vyska = lista_->sizeHint().height();
    // Leaves 10 pixels at the sides and at the bottom. In a column 320 by 600 a bar 40 high goes
    // to x = 10, y = 550 and is 300 wide.
    lista_->setGeometry(10, height() - vyska - 10, width() - 20, vyska);
    // The bar shares its parent with the list's pages, so it has to be kept on top of them.
    lista_->raise();
}

void KNSeznam::dragEnterEvent(QDragEnterEvent* udalost) {
    // Accepts whatever carries URLs; whether a recording is among them is decided only on the
    // drop.
    if (udalost->mimeData()->hasUrls()) {
        udalost->acceptProposedAction();
    }
}

void KNSeznam::dragMoveEvent(QDragMoveEvent* udalost) {
    // Qt sends these moves only after the drag was accepted on entering, so the data is not looked
    // at again.
    udalost->acceptProposedAction();
}

void KNSeznam::dropEvent(QDropEvent* udalost) {
    if (prijmi(udalost->mimeData())) {
        udalost->acceptProposedAction();
    } else {
        // Tells the source that nothing was taken when the drop held no recording.
        udalost->ignore();
    }
}

}  // namespace kvelo
