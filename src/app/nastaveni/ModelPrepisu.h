#pragma once

#include "app/nastaveni/ModelNastaveni.h"
#include "models/SouhrnModelu.h"
#include "naming/UrovenPojmenovani.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace kvelo {

// What the Transcription tab's rules decide, each read afresh whenever the
// tab is drawn.
namespace ModelPrepisu {

// The footer of the speech section for the stored language text; a text
// that is no language reads as Czech.
QString patickaPrepisu(const QString& jazyk);
// The footer of the naming section for the level.
QString patickaPojmenovani(UrovenPojmenovani uroven);

// The naming level in force: the preview's, else the stored one, the web
// service for a stored text that is neither.
UrovenPojmenovani uroven(const ModelNastaveni& model);

// What the naming controls show.
struct VolbyPojmenovani {
    UrovenPojmenovani uroven;
    // Why naming cannot run at this level; none with preview values.
    std::optional<QString> duvod;
};
// `claudeVMacu`: whether the claude program is an executable file.
VolbyPojmenovani pojmenovani(const ModelNastaveni& model, bool claudeVMacu);

// The transcription languages (stored, label), in the order the settings
// and the guide's done step offer them.
QList<QPair<QString, QString>> jazyky();

// The retention choices, in days, and the claude models (stored, label).
const QList<int>& dny();
// A retention as the windows show it: "60 dní", and "Navždy" for 0 or
// less, which keeps the audio.
QString popisDni(int dni);
// The explanation under the retention picker: what happens when the days
// run out, or, when the audio is kept for ever, that nothing is deleted.
QString patickaAudia(int dni);
const QList<QPair<QString, QString>>& modely();

// The summary of a model view that shows the default models as ready.
SouhrnModelu pripraveno();

}  // namespace ModelPrepisu

}  // namespace kvelo
