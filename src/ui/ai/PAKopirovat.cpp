/*
 * Copies one fixed text through the model and shows whether that text is the one last copied. A
 * click only calls the model; the look changes when the model signals back. The click handler
 * holds the model by reference, so the model must outlive the button.
 */
#include "ui/ai/PAKopirovat.h"

#include "ui/spolecne/PAVzhled.h"

namespace kvelo {

PAKopirovat::PAKopirovat(const QString& text, const QString& popis, PAModel& model,
                         const QString& symbol, QWidget* rodic)
    : LiIkonoveTlacitko(
          symbol, popis, PAMiry::symbolKopirovani, [&model, text] { model.kopiruj(text); }, rodic),
      text_(text),
      popis_(popis),
      symbol_(symbol) {
    ukaz(model.zkopirovano());
    connect(&model, &PAModel::zkopirovanoZmeneno, this,
            [this, &model] { ukaz(model.zkopirovano()); });
}

void PAKopirovat::ukaz(const std::optional<QString>& zkopirovano) {
    // Texts are compared, not buttons: two buttons with the same text both get the checkmark. An
    // empty optional equals no text, not even an empty one.
    const bool moje = zkopirovano == text_;
    nastavSymbolIkony(moje ? QStringLiteral("checkmark") : symbol_);
    setToolTip(moje ? PATexty::zkopirovano() : popis_);
}

}  // namespace kvelo
