/*
 * Builds the popover row for one recording on its way through processing. The constructor does the
 * work: it lays out a header with the application's icon, the title and the date, then branches on
 * the recording's state to add a step line, a step with progress, or a failure sentence with its
 * buttons. Pointers for parts that a state does not build stay null. After construction the icon
 * is the one part the row still changes, through the callback handed to LiIkonyAplikaci.
 */
#include "ui/popover/LiRadekZpracovani.h"

#include "app/popover/LiTextyZpracovani.h"
#include "core/ChyboveHlasky.h"
#include "ui/LiIkonyAplikaci.h"
#include "ui/LiNahledVolby.h"
#include "ui/LiTexty.h"
#include "ui/PodrobnostiChyby.h"
#include "ui/popover/LiRadkovyText.h"
#include "ui/spolecne/LiPruh.h"
#include "ui/spolecne/LiTlacitko.h"
#include "ui/spolecne/PopisekIkony.h"
#include "ui/spolecne/RozvrzeniBezOkraju.h"
#include "ui/spolecne/Symboly.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kvelo {

namespace {

// The orange circle before a failure sentence.
class ZnakChyby : public QWidget {
public:
    explicit ZnakChyby(QWidget* rodic) : QWidget(rodic) { setFixedSize(LiMiry::znakRadku); }

protected:
    // The colour is resolved against the widget at each paint rather than stored, and the 11 by 11
    // box starts 2 pixels down.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        kresliNahradu(p, QStringLiteral("exclamationmark.circle.fill"), QRectF(0, 2, 11, 11),
                      LiBarvy::oranzova.pro(*this));
    }
};

}  // namespace

LiRadekZpracovani::LiRadekZpracovani(const Seance& seance, bool pozastaveno, const QDateTime& ted,
                                     const Akce& akce, QWidget* rodic)
    : QWidget(rodic), seance_(seance) {
    auto* sloupec = svisle(LiMiry::Zpracovani::mezeraRadku, this);
    auto* hlavicka = vodorovne(LiMiry::Zpracovani::zaIkonou);
    if (seance_.bundleID) {
        auto* obrazek = new PopisekIkony(this);
        hlavicka->addWidget(obrazek);
        // Reads the copy in seance_, not the constructor's reference, because it can run again
        // after the constructor has returned.
        const auto ukaz = [this, obrazek] {
            const QIcon ikona = LiIkonyAplikaci::ikona(*seance_.bundleID);
            // A hidden widget takes no room in the layout, so without an icon the title moves to
            // the left edge.
            obrazek->setVisible(!ikona.isNull());
            if (!ikona.isNull()) {
                obrazek->nastavIkonu(ikona, LiMiry::ikonaZpracovani);
            }
        };
        ukaz();
        // The application's icon may be known only after the row is made.
        LiIkonyAplikaci::sleduj(obrazek, ukaz);
    }
    titulek_ = liRadkovyText(LiTextyZpracovani::titulek(seance_),
                             LiPismo::pismo(LiPismo::Popover::radek), LiBarvy::primarni, this);
    // The stretch gives the title the spare width, which pushes the date to the right edge.
    hlavicka->addWidget(titulek_, 1);
    hlavicka->addSpacing(LiMiry::Zpracovani::predDatem);
    datum_ = new LiText(liRelativniDatum(seance_.zacatek, ted),
                        LiPismo::pismo(LiPismo::Popover::drobny), LiBarvy::vedlejsi, this);
    hlavicka->addWidget(datum_);
    sloupec->addLayout(hlavicka);

    // Each branch sets text_, which text() dereferences, so a new state needs a branch that sets
    // it too.
    switch (seance_.stav) {
        case StavSeance::nahrava:
        case StavSeance::ceka:
            text_ = liRadkovyText(LiTextyZpracovani::krok(seance_, pozastaveno),
                                  LiPismo::pismo(LiPismo::Popover::text), LiBarvy::vedlejsi, this);
            sloupec->addWidget(text_);
            break;
        case StavSeance::zpracovava:
        case StavSeance::hotovo: {
            auto* postup = vodorovne(LiMiry::Zpracovani::mezeraPostupu);
            text_ = liRadkovyText(LiTextyZpracovani::krok(seance_, pozastaveno),
                                  LiPismo::pismo(LiPismo::Popover::text), LiBarvy::vedlejsi, this);
            postup->addWidget(text_, 1);
            // Progress is optional: without it the step line keeps the full width, and pruh_ and
            // procenta_ stay null.
            if (seance_.postup) {
                postup->addSpacing(LiMiry::Zpracovani::predPruhem);
                pruh_ = new LiPruh(*seance_.postup, LiBarvy::ja, this);
                pruh_->setFixedSize(LiMiry::pruhZpracovani);
                postup->addWidget(pruh_);
                procenta_ =
                    new LiText(LiTextyZpracovani::procenta(*seance_.postup),
                               LiPismo::pismo(LiPismo::Popover::drobny), LiBarvy::vedlejsi, this);
                // A fixed width holds the bars of different rows in line whether the figure is
                // short or long.
                procenta_->setFixedWidth(LiMiry::procentaSirka);
                procenta_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                postup->addWidget(procenta_);
            }
            sloupec->addLayout(postup);
            break;
        }
        case StavSeance::chyba: {
            const LidskaChyba chyba = ChyboveHlasky::prepis(seance_);
            auto* veta = vodorovne(LiMiry::Zpracovani::zaZnakem);
            veta->addWidget(new ZnakChyby(this), 0, Qt::AlignTop);
            text_ = new LiText(chyba.veta, LiPismo::pismo(LiPismo::Popover::text),
                               LiBarvy::vedlejsi, this);
            // Wrapping can make the sentence taller, so its height is capped: a line spacing of 16
            // pixels would allow 64.
            text_->setWordWrap(true);
            // At most four lines.
            text_->setMaximumHeight(QFontMetrics(text_->font()).lineSpacing() * 4);
            text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            veta->addWidget(text_, 1);
            sloupec->addLayout(veta);
            auto* tlacitka = vodorovne(LiMiry::Zpracovani::mezeraTlacitek);
            tlacitka->setContentsMargins(0, LiMiry::Zpracovani::nadTlacitky, 0, 0);
            // The reference captures serve calls made inside the constructor; what outlives it is
            // the function moved into the connection.
            const auto pridej = [&](const QString& nazev, std::function<void()> proved) {
                auto* t = new LiTlacitko(
                    LiStyl::vedlejsi(LiMiry::maleTlacitko, LiPismo::Popover::tlacitko.px), nazev,
                    this);
                connect(t, &QAbstractButton::clicked, this, std::move(proved));
                tlacitka->addWidget(t);
                tlacitka_.append(t);
            };
            // Captures copies, since a click can come after the caller's arguments are gone. An
            // empty callback makes the click do nothing.
            pridej(ChyboveHlasky::zkusitZnovu, [akce, id = seance_.id] {
                if (akce.zkusitZnovu) {
                    akce.zkusitZnovu(id);
                }
            });
            // Reports the sentence shown in the row, not the optional details.
            pridej(ChyboveHlasky::nahlasit, [akce, popis = chyba.veta] {
                if (akce.nahlasit) {
                    akce.nahlasit(popis);
                }
            });
            tlacitka->addStretch(1);
            sloupec->addLayout(tlacitka);
            if (chyba.podrobnosti) {
                podrobnosti_ = new PodrobnostiChyby(*chyba.podrobnosti,
                                                    LiNahledVolby::rozbalitPodrobnosti, this);
                sloupec->addWidget(podrobnosti_);
            }
            break;
        }
    }
    setAccessibleName(titulek_->text());
}

}  // namespace kvelo
