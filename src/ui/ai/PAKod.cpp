/*
 * Lays a text out as code on a painted card, with a button beside it that sends the same text to
 * the model for copying.
 */
#include "ui/ai/PAKod.h"

#include "app/ai/PAModel.h"
#include "ui/ai/PAFormular.h"
#include "ui/ai/PAKopirovat.h"
#include "ui/spolecne/PAVzhled.h"
#include "ui/spolecne/RozvrzeniBezOkraju.h"

#include <QHBoxLayout>

namespace kvelo {

PAKod::PAKod(const QString& text, PAModel& model, QWidget* rodic) : QWidget(rodic) {
    auto* radek = vodorovne(PAMiry::okrajKodu, this);
    radek->setContentsMargins(PAMiry::okrajKodu, PAMiry::okrajKodu, PAMiry::okrajKodu,
                              PAMiry::okrajKodu);
    LiText* kod = paKodText(text, PAPismo::paticka, PABarva::primarni);
    // The button gets `text` itself and not the label's content, so what is copied does not depend
    // on how the label shows it.
    paTextSTlacitky(
        *radek, kod, kod->font(),
        {new PAKopirovat(text, PATexty::kopirovat(), model, QStringLiteral("doc.on.doc"))},
        PAMiry::okrajKodu);
}

void PAKod::paintEvent(QPaintEvent*) {
    kresliKartu(*this, palette().base().color(), PAMiry::polomerKodu);
}

}  // namespace kvelo
