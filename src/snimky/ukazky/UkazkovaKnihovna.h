#pragma once

#include "app/popover/AkcePopoveru.h"
#include "core/Cesty.h"
#include "store/Prepis.h"
#include "store/Projekt.h"
#include "store/VerzePrepisu.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace kvelo {

class KnihovnaModel;
class PopoverModel;
class ZverejnenyStav;

// A library of sample transcripts for the renders, in a temporary folder
// that is the transcripts folder while it lives, with an empty project list
// to begin with. The project list and the samples' versions lie in the
// support folder: the list is put back as it was and the versions the
// samples made are removed when it ends, so the renders leave no trace.
// The renders' views read it through the models it hands out. Main thread
// only; one at a time.
class UkazkovaKnihovna {
public:
    UkazkovaKnihovna();
    ~UkazkovaKnihovna();
    UkazkovaKnihovna(const UkazkovaKnihovna&) = delete;
    UkazkovaKnihovna& operator=(const UkazkovaKnihovna&) = delete;

    // Saves the transcript (the store keeps a version of the one it replaces
    // when `duvodVerze` is given) and reloads the library.
    Prepis uloz(const Prepis& prepis, std::optional<VerzePrepisu::Duvod> duvodVerze = std::nullopt);
    // The project list, replacing the one on disk until the end.
    void nastavProjekty(const QList<Projekt>& projekty);

    // The samples, newest first.
    const QList<Prepis>& prepisy() const;
    // The library window's model over the samples, with a window state of
    // its own whose player plays nothing, and the popover's over them and
    // the state object `stav`; the library must outlive each.
    std::shared_ptr<KnihovnaModel> modelKnihovny() const;
    std::shared_ptr<PopoverModel> modelPopoveru(ZverejnenyStav& stav, AkcePopoveru akce) const;

    // A transcript of the id's time `pred` seconds before now, with two
    // speakers and its body from `odstavce` (speaker, text) a few seconds
    // apart.
    static Prepis novy(const QString& nazev, const QString& projekt, qint64 pred, double delka,
                       const QList<std::pair<QString, QString>>& odstavce = {});

private:
    QTemporaryDir slozka_;
    std::optional<Cesty::NahradaPrepisu> nahrada_;
    std::optional<QByteArray> projektyPred_;
    // The version files each saved sample's id had before.
    QMap<QString, QSet<QString>> verzePred_;
};

}  // namespace kvelo
