/*
 * Holds the view state of one open transcript and pushes it into the reading view, the find bar
 * and the player. Setters store a value, then the two central steps follow: obnovHledani()
 * recomputes matches and hands them on, and usporadej() decides which bar and page show. Player
 * loading waits for the first show event; from then on a reloaded record also goes to the player.
 * Editing overrides find without clearing it, so the find text and its open state are there again
 * when editing ends.
 */
#include "ui/library/KNDetailPrepisu.h"

#include "app/knihovna/KnihovnaModel.h"
#include "core/Zkratky.h"
#include "ui/library/KNCteni.h"
#include "ui/library/KNHledaniBar.h"
#include "ui/library/KNPrehravacBar.h"
#include "ui/spolecne/LiStylOvladacu.h"
#include "ui/spolecne/OdsazeniOdRohu.h"

#include <QAction>
#include <QFrame>
#include <QStackedWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace kvelo {

namespace {

// How the page moves to a paragraph: the current match to the middle, the
// paragraph being heard to a third of the height.
constexpr int posunShodyMs = 300;
constexpr int posunPrehravaniMs = 450;
// KNCteni applies the fraction to the paragraph and to the visible height alike: a 100 px
// paragraph in a 600 px view has its 32 px point at 192 px, so its top stands at 160 px.
constexpr double kotvaPrehravani = 0.32;

// Stores the value and tells whether it differed. Setters hang their recalculation and signals on
// the result, so setting the same value again does nothing and an echo from a connected widget
// ends here.
template <class T>
bool zmen(T& pole, const T& hodnota) {
    if (pole == hodnota) {
        return false;
    }
    pole = hodnota;
    return true;
}

}  // namespace

// odstavce_ is built from the member prepis_, so prepis_ must stay declared before it in the
// class.
KNDetailPrepisu::KNDetailPrepisu(const Prepis& prepis, KnihovnaModel& knihovna, QUndoStack* undo,
                                 QWidget* rodic)
    : QWidget(rodic),
      prepis_(prepis),
      odstavce_(std::make_shared<KNOdstavceHledani>(prepis_.odstavce())),
      knihovna_(knihovna),
      undo_(undo) {
    sloupec_ = new QVBoxLayout(this);
    sloupec_->setContentsMargins(0, 0, 0, 0);
    sloupec_->setSpacing(0);

    hledaniBar_ = new KNHledaniBar(this);
    sloupec_->addWidget(hledaniBar_);
    auto* cara = new QFrame(this);
    cara->setFrameShape(QFrame::HLine);
    cara->setFrameShadow(QFrame::Plain);
    cara->setForegroundRole(QPalette::Mid);
    hledaniCara_ = cara;
    sloupec_->addWidget(hledaniCara_);

    stranky_ = new QStackedWidget(this);
    cteni_ = new KNCteni(knihovna_, knihovna_.prehravac().sledovani(), stranky_);
    stranky_->addWidget(cteni_);
    rohCteni_ = odsadOdRohu(*cteni_);
    sloupec_->addWidget(stranky_, 1);

    prehravacBar_ = new KNPrehravacBar(knihovna_.prehravac(), this);
    sloupec_->addWidget(prehravacBar_);

    connect(hledaniBar_, &KNHledaniBar::textZmenen, this, &KNDetailPrepisu::nastavHledanyText);
    // The bar reports only a direction; the count comes from the matches as they stand at that
    // moment.
    connect(hledaniBar_, &KNHledaniBar::posun, this,
            [this](int krok) { posunShodu(krok, static_cast<int>(seznamShod().size())); });
    connect(hledaniBar_, &KNHledaniBar::zavrit, this, [this] { nastavHledaniOtevreno(false); });
    connect(cteni_, &KNCteni::sirkaZmenena, this, [this](int sirka) { sirka_ = sirka; });
    pouzijVzhledOvladacu(*this);
    connect(cteni_, &KNCteni::prehrat, this,
            [this](double cas) { knihovna_.prehravac().prehrajOd(cas); });
    connect(cteni_, &KNCteni::prepsatZnovu, this, [this] {
        // The scope is set first because it has no signal of its own: whoever reacts to
        // prepsatChanged() already reads the right value.
        nastavPrepsatCele(false);
        nastavPrepsat(true);
    });

    // The find keys live on the detail in both modes; while editing they
    // find nothing to do.
    // The keys the find bar's tooltips name, beside the desktop's
    // own keys for the same (F3 on Linux).
    const auto klavesa = [this](const QString& nazev, QKeySequence::StandardKey standardni,
                                const QKeySequence& vlastni, auto akce) {
        auto* a = new QAction(nazev, this);
        // The detail's own key comes first and the platform's are appended only if new. Where Find
        // is bound to Ctrl+F, for instance, the list keeps a single Ctrl+F.
        QList<QKeySequence> klavesy{vlastni};
        for (const QKeySequence& k : QKeySequence::keyBindings(standardni)) {
            if (!klavesy.contains(k)) {
                klavesy.append(k);
            }
        }
        a->setShortcuts(klavesy);
        // The keys work while the focus is in the detail or one of its children, such as the find
        // bar, and leave the rest of the window alone.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, akce);
        addAction(a);
    };
    klavesa(QStringLiteral("Hledat v\u00A0přepisu"), QKeySequence::Find,
            QKeySequence(Qt::CTRL | Qt::Key_F), [this] { otevriHledani(); });
    klavesa(QStringLiteral("Další výskyt"), QKeySequence::FindNext,
            QKeySequence(Zkratky::dalsiVyskyt), [this] { dalsiShoda(1); });
    klavesa(QStringLiteral("Předchozí výskyt"), QKeySequence::FindPrevious,
            QKeySequence(Zkratky::predchoziVyskyt), [this] { dalsiShoda(-1); });

    // The page follows the recording only during playback, so a change of the active paragraph
    // while paused does not scroll it away from the reader.
    connect(&knihovna_.prehravac().sledovani(), &KNSledovani::aktivniChanged, this, [this] {
        const auto& aktivni = knihovna_.prehravac().sledovani().aktivni();
        if (aktivni && knihovna_.prehravac().hraje() && !upravuje_) {
            cteni_->posunNa(*aktivni, kotvaPrehravani, posunPrehravaniMs);
        }
    });
    // The list's search text is one of the inputs of hledane(), so the highlights depend on it
    // too.
    connect(&knihovna_, &KnihovnaModel::hledaniChanged, this, &KNDetailPrepisu::obnovHledani);

    cteni_->nastav(prepis_, odstavce_, maZvuk());
    obnovHledani();
    usporadej();
}

KNDetailPrepisu::~KNDetailPrepisu() = default;

void KNDetailPrepisu::nastavPrepis(const Prepis& prepis) {
    if (prepis_ == prepis) {
        return;
    }
    // Compared before prepis_ is overwritten. A change outside the body, such as a new title,
    // keeps the folded texts.
    const bool jineTelo = prepis_.telo != prepis.telo;
    prepis_ = prepis;
    if (jineTelo) {
        // A new object instead of a change in place, since the reading view shares the old one
        // until nastav() below.
        odstavce_ = std::make_shared<KNOdstavceHledani>(prepis_.odstavce());
    }
    if (nacteno_) {
        // The same id may now have its audio, or lost it, or got a new mix.
        knihovna_.prehravac().nacti(prepis_);
        if (jineTelo) {
            knihovna_.prehravac().nastavOdstavce(odstavce());
        }
    }
    // The page takes the new paragraphs before it gets matches that refer to them.
    cteni_->nastav(prepis_, odstavce_, maZvuk());
    obnovHledani();
    usporadej();
    emit prepisChanged();
}

// Without a handler `pak` is dropped uncalled: the answer is yes and the caller goes on by itself.
// Otherwise the handler takes `pak` over.
bool KNDetailPrepisu::smiOdejit(std::function<void()> pak) {
    return !predOdchodem || predOdchodem(std::move(pak));
}

void KNDetailPrepisu::showEvent(QShowEvent* udalost) {
    QWidget::showEvent(udalost);
    pripojPrehravac();
}

// Runs at each show event, so a detail shown again makes the player load its transcript anew.
void KNDetailPrepisu::pripojPrehravac() {
    nacteno_ = true;
    knihovna_.prehravac().nacti(prepis_);
    knihovna_.prehravac().nastavOdstavce(odstavce());
    cteni_->nastav(prepis_, odstavce_, maZvuk());
    usporadej();
}

// --- State

void KNDetailPrepisu::nastavUpravuje(bool upravuje) {
    if (zmen(upravuje_, upravuje)) {
        obnovHledani();
        usporadej();
    }
}

void KNDetailPrepisu::nastavKoncept(const QString& koncept) {
    koncept_ = koncept;
}

void KNDetailPrepisu::nastavHledaniOtevreno(bool otevreno) {
    if (zmen(hledaniOtevreno_, otevreno)) {
        obnovHledani();
        usporadej();
        // The focus moves only after usporadej() has shown or hidden the bar.
        if (hledaniOtevreno_) {
            hledaniBar_->zamer();
        } else {
            cteni_->setFocus(Qt::OtherFocusReason);
        }
    }
}

void KNDetailPrepisu::nastavHledanyText(const QString& text) {
    if (!zmen(hledanyText_, text)) {
        return;
    }
    // The result is kept and the signal sent last, so that listeners find the new matches already
    // in place.
    const bool novaShoda = zmen(aktualniShoda_, 0);
    obnovHledani();
    if (const auto shoda = soucasnaShoda()) {
        cteni_->posunNa(shoda->odstavec, 0.5, 0);
    }
    if (novaShoda) {
        emit aktualniShodaChanged();
    }
}

void KNDetailPrepisu::nastavZkopirovano(bool zkopirovano) {
    if (zmen(zkopirovano_, zkopirovano)) {
        emit zkopirovanoChanged();
    }
}

void KNDetailPrepisu::nastavSmazat(bool smazat) {
    if (zmen(smazat_, smazat)) {
        emit smazatChanged();
    }
}

void KNDetailPrepisu::nastavPrepsat(bool prepsat) {
    if (zmen(prepsat_, prepsat)) {
        emit prepsatChanged();
    }
}

void KNDetailPrepisu::nastavPrepsatCele(bool cele) {
    prepsatCele_ = cele;
}

void KNDetailPrepisu::nastavVerze(bool verze) {
    if (zmen(verze_, verze)) {
        emit verzeChanged();
    }
}

void KNDetailPrepisu::nastavRozpoznava(bool rozpoznava) {
    if (zmen(rozpoznava_, rozpoznava)) {
        emit rozpoznavaChanged();
    }
}

void KNDetailPrepisu::nastavOmezitPohyb(bool omezit) {
    omezitPohyb_ = omezit;
    cteni_->nastavOmezitPohyb(omezit);
}

// --- Derived values

QList<KNShoda> KNDetailPrepisu::spocitejShody() const {
    if (!hledaniOtevreno_ || upravuje_) {
        return {};
    }
    return odstavce_->shody(hledanyText_);
}

std::optional<KNShoda> KNDetailPrepisu::soucasnaShoda() const {
    return knSoucasnaShoda(shody_, aktualniShoda_);
}

QStringList KNDetailPrepisu::hledane() const {
    return knHledaneVPrepisu(hledaniOtevreno_ && !upravuje_, hledanyText_, knihovna_.hledani());
}

bool KNDetailPrepisu::maZvuk() const {
    return prepis_.maAudio() || knihovna_.prehravac().simuluje();
}

// --- Find

void KNDetailPrepisu::otevriHledani() {
    if (upravuje_) {
        return;
    }
    // The bar is still closed here, so this only stores the text and finds no matches. They appear
    // in nastavHledaniOtevreno() below, and the jump to the current one follows it.
    if (!hledaniOtevreno_ && hledanyText_.isEmpty() && !knihovna_.hledani().isEmpty()) {
        nastavHledanyText(knihovna_.hledani());
    }
    if (hledaniOtevreno_) {
        hledaniBar_->zamer();
        return;
    }
    nastavHledaniOtevreno(true);
    if (const auto shoda = soucasnaShoda()) {
        cteni_->posunNa(shoda->odstavec, 0.5, 0);
    }
}

void KNDetailPrepisu::posunShodu(int krok, int pocet) {
    // With three matches a step of 1 from index 2 leads to 0. With a single match the index stays
    // the same, so nothing scrolls and no signal goes out.
    if (zmen(aktualniShoda_, knPosunShodu(aktualniShoda_, krok, pocet))) {
        obnovHledani();
        if (const auto shoda = soucasnaShoda()) {
            cteni_->posunNa(shoda->odstavec, 0.5, posunShodyMs);
        }
        emit aktualniShodaChanged();
    }
}

void KNDetailPrepisu::dalsiShoda(int krok) {
    if (hledaniOtevreno_ && !upravuje_) {
        posunShodu(krok, static_cast<int>(seznamShod().size()));
    }
}

void KNDetailPrepisu::obnovHledani() {
    // Must come first: soucasnaShoda() below reads shody_.
    shody_ = spocitejShody();
    const int pocet = static_cast<int>(shody_.size());
    // The bar's index is kept within the list: index 5 of 3 matches is passed as 2, and with no
    // matches the inner max turns -1 into 0.
    hledaniBar_->nastav(hledanyText_, pocet, std::min(aktualniShoda_, std::max(pocet - 1, 0)));
    cteni_->nastavZvyrazneni(hledane(), soucasnaShoda());
}

// --- Slots

void KNDetailPrepisu::nastavEditor(QWidget* editor) {
    if (editor_ != nullptr) {
        stranky_->removeWidget(editor_);
        // removeWidget() does not delete the page. The deletion waits for the event loop, so the
        // old editor may itself be the one that led here.
        editor_->deleteLater();
    }
    editor_ = editor;
    if (editor_ != nullptr) {
        stranky_->addWidget(editor_);
    }
    usporadej();
}

void KNDetailPrepisu::nastavNastroje(QWidget* nastroje) {
    if (nastroje_ != nullptr) {
        sloupec_->removeWidget(nastroje_);
        nastroje_->deleteLater();
    }
    nastroje_ = nastroje;
    if (nastroje_ != nullptr) {
        nastroje_->setParent(this);
        // Index 0 puts the commands above the find bar, whenever they arrive.
        sloupec_->insertWidget(0, nastroje_);
    }
}

void KNDetailPrepisu::usporadej() {
    const bool hledani = hledaniOtevreno_ && !upravuje_;
    hledaniBar_->setVisible(hledani);
    hledaniCara_->setVisible(hledani);
    // While editing without an editor set, the reading view stays as the page.
    stranky_->setCurrentWidget(upravuje_ && editor_ != nullptr ? editor_
                                                               : static_cast<QWidget*>(cteni_));
    prehravacBar_->setVisible(maZvuk() && !upravuje_);
    // Without the player the reading reaches the window's bottom corner.
    rohCteni_->setVisible(!prehravacBar_->isVisibleTo(this));
}

}  // namespace kvelo
