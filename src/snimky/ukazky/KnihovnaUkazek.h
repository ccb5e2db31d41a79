#pragma once

#include "app/popover/AkcePopoveru.h"
#include "store/Prepis.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace kvelo {

class KnihovnaModel;
class PopoverModel;
class ZverejnenyStav;

// What the snapshot generators need of the application's own library while
// they write sample data into the redirected folders and paint the windows
// over it. Main thread only.
namespace KnihovnaUkazek {

// Reads the library again.
void obnov();
const QList<Prepis>& prepisy();
bool maProjekt(const QString& nazev);
// The windows' models over the application's library; the library
// window's with a window state of its own, whose player plays nothing.
std::shared_ptr<KnihovnaModel> modelKnihovny();
std::shared_ptr<PopoverModel> modelPopoveru(ZverejnenyStav& stav, AkcePopoveru akce);
// Saves `prepis` where the store puts it; none when it cannot be saved.
std::optional<Prepis> uloz(Prepis prepis);
// Removes the transcript's file and writes the index anew.
void odstran(const QString& soubor);
std::optional<Prepis> najdi(const QString& id);
// Stores an empty project list (the store logs a failure).
void vyprazdniProjekty();
// Checks the library's date rules; a failure is logged and told on the
// error output, and stops nothing.
void zkontrolujData();
// The step a recording shows while it waits for the speech model.
QString krokCekaNaModel();
// The default speech models' download, in bytes.
qint64 velikostVychozichModelu();

}  // namespace KnihovnaUkazek
}  // namespace kvelo
