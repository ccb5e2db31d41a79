/*
 * Builds two sections from one check: what AI sees, and the newest journal rows with a button to
 * the whole journal. All of it happens in the constructor, and the widgets do not follow later
 * changes. PripojitAIView therefore makes a new view whenever the model announces another check,
 * and asks this one for its journal button to move the focus there.
 */
#include "ui/ai/PAKontrolaView.h"

#include "ui/ai/PAFormular.h"
#include "ui/ai/PASekce.h"
#include "ui/ai/PASymbol.h"
#include "ui/spolecne/LiTlacitko.h"
#include "ui/spolecne/PAVzhled.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kvelo {

// No member or connection keeps a reference to `kontrola`, so a later change of the model's check
// does not reach this view.
PAKontrolaView::PAKontrolaView(const PAKontrola& kontrola, std::function<void()> ukazDenik,
                               QWidget* rodic)
    : QWidget(rodic) {
    const PAKontrola::Texty texty = PAKontrola::texty();
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(PAMiry::mezeraSekci);

    // What AI sees.
    auto* viditelnost = new PASekce(texty.sekce, this);
    auto* radek = new QWidget(viditelnost);
    auto* l = new QHBoxLayout(radek);
    l->setContentsMargins(0, 2, 0, 2);
    l->setSpacing(PAMiry::mezeraIkony);
    // The eye needs both conditions. With two entries in `duverne` the lock shows in the muted
    // colour; with `necitelne` set it shows in the warning colour, whatever `duverne` holds.
    const bool vidiVse = kontrola.duverne.isEmpty() && !kontrola.necitelne;
    symbol_ = new PASymbol(vidiVse ? QStringLiteral("eye") : QStringLiteral("lock.fill"),
                           PAMiry::symbolSekce, PAMiry::ikona,
                           kontrola.necitelne ? PABarva::pozor : PABarva::textTlumeny, radek);
    l->addWidget(symbol_, 0, Qt::AlignTop);
    text_ = paText(kontrola.veta(), PAPismo::text, PABarva::primarni);
    l->addWidget(text_, 1);
    radek->setAccessibleName(kontrola.veta());
    viditelnost->pridej(radek);
    viditelnost->paticka()->addWidget(paText(texty.pravda, PAPismo::paticka, PABarva::textTlumeny));
    sloupec->addWidget(viditelnost);

    // The newest accesses.
    auto* denik = new PASekce(texty.sekceDenik, this);
    if (kontrola.radky.isEmpty()) {
        denik->pridej(paText(texty.denikPrazdny, PAPismo::text, PABarva::textTlumeny));
    }
    // With a lock, a sentence starts after this width and one layout spacing. The spacer of a row
    // without a lock has to add up to the same sum, so both use this constant.
    constexpr int sirkaZamku = PAMiry::symbolDeniku + 4;
    // The lock column exists only when at least one row was refused; otherwise the sentences start
    // at the left edge.
    const bool nejakyOdmitnuty =
        std::any_of(kontrola.radky.cbegin(), kontrola.radky.cend(),
                    [](const PAKontrola::Radek& r) { return r.odmitnuto; });
    for (const PAKontrola::Radek& r : kontrola.radky) {
        auto* zaznam = new QWidget(denik);
        auto* h = new QHBoxLayout(zaznam);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(PAMiry::mezeraRadkuDeniku);
        // The lock of a refused access stands in a column of its own, so
        // that the sentences of all the rows start at one edge.
        if (r.odmitnuto) {
            h->addWidget(new PASymbol(QStringLiteral("lock.fill"), PAMiry::symbolDeniku, sirkaZamku,
                                      PABarva::textTlumeny, zaznam),
                         0, Qt::AlignTop);
        } else if (nejakyOdmitnuty) {
            // A spacer takes no spacing of the layout beside it.
            h->addSpacing(sirkaZamku + PAMiry::mezeraRadkuDeniku);
        }
        // The client's name in the sentence comes from the client itself.
        h->addWidget(paText(r.veta, PAPismo::radek, PABarva::primarni, zaznam), 1);
        h->addSpacing(PAMiry::mezeraPruzna);
        auto* kdy = paText(r.kdy, PAPismo::paticka, PABarva::textTlumeny, zaznam);
        // The time stays on one line. The sentence has the stretch, so it is the part that wraps
        // in a narrow window.
        kdy->setWordWrap(false);
        h->addWidget(kdy, 0, Qt::AlignTop);
        zaznam->setAccessibleName(r.veta + QStringLiteral(", ") + r.kdy);
        denik->pridej(zaznam);
    }
    // Without rows, in a sample, or with an empty callback, `denik_` stays null, so callers of
    // tlacitkoDeniku() must test the result.
    if (!kontrola.radky.isEmpty() && !kontrola.nahled && ukazDenik) {
        LiStyl styl = LiStyl::textovy();
        styl.pismo = PAPismo::radek.px;
        auto* tlacitko = new LiTlacitko(styl, texty.denikVeSpravci, denik);
        tlacitko->setAccessibleName(texty.denikVeSpravci);
        tlacitko->setCursor(Qt::PointingHandCursor);
        // The callback moves into the connection here; `ukazDenik` must not be used after this
        // line.
        connect(tlacitko, &QAbstractButton::clicked, this, std::move(ukazDenik));
        denik_ = tlacitko;
        auto* radekTlacitka = new QHBoxLayout;
        radekTlacitka->addWidget(tlacitko);
        radekTlacitka->addStretch(1);
        auto* obal = new QWidget(denik);
        obal->setLayout(radekTlacitka);
        radekTlacitka->setContentsMargins(0, 0, 0, 0);
        denik->pridej(obal);
    }
    denik->paticka()->addWidget(paText(texty.denikPaticka, PAPismo::paticka, PABarva::textTlumeny));
    sloupec->addWidget(denik);
}

// The cast is unchecked: `text_` is declared as a plain widget and must stay what paText()
// returned in the constructor.
QString PAKontrolaView::textViditelnosti() const {
    return static_cast<const LiText*>(text_)->text();
}

}  // namespace kvelo
