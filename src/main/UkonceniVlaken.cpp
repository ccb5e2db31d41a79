#include "main/UkonceniVlaken.h"

#include "app/hlaseni/ModelHlaseni.h"
#include "core/Log.h"
#include "koren/AppStav.h"
#include "koren/Ovladace.h"
#include "processing/Zpracovani.h"
#include "recorder/Nahravac.h"
#include "recorder/Pripravenost.h"
#include "store/Index.h"
#include "store/Knihovna.h"

#include <QThreadPool>

namespace kvelo {

namespace {

// The one-off work of the shared thread pool (clean-ups, size counts, the
// index after a project change) is finished rather than dropped: each task
// is short and some write the library.
void dokonciPraciNaPozadi() {
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace

void ukonciVlakna() {
    // The recorder first: its capture and write threads and its queues hand
    // segments and problems to the state object and nothing else waits for
    // them. A recording still running has been stopped by the quit, so this
    // only closes what is left and ends the threads.
    AppStav::shared().ovladace().nahravani.nahravac().ukonci();
    // The readiness check asks the sound server and the disk, a problem
    // report being put together reads the log and the settings.
    Pripravenost::ukonci();
    ModelHlaseni::ukonciSestavovani();
    // The pool's tasks queue work for processing and the library.
    dokonciPraciNaPozadi();
    // Processing writes transcripts and queues library reads; what waits for
    // it stays saved for the next start.
    Zpracovani::shared().ukonci();
    // The library runs the reads and writes already asked for; a write may
    // ask the pool for the index once more.
    Knihovna::shared().ukonci();
    dokonciPraciNaPozadi();
    // The library's last change is in INDEX.md before the process goes.
    Sklad::ukonciIndex();
    log(QStringLiteral("Kvelo ukončeno"));
    logVyprazdni();
}

}  // namespace kvelo
