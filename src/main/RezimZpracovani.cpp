/*
 * Two command-line modes that end in the same step: one processes a recording that exists, the
 * other first makes one from a file and passes on its id. Both prepare the folders before they
 * touch the queue.
 */
#include "main/RezimZpracovani.h"

#include "core/Cesty.h"
#include "core/Log.h"
#include "core/VychoziSlozka.h"
#include "main/KonecFronty.h"
#include "main/Rezim.h"
#include "main/Vstup.h"
#include "main/Vypis.h"
#include "processing/Zpracovani.h"

#include <QCoreApplication>

namespace kvelo {

namespace {

// The three outcomes are tested in order: a transcript, a recording that waits for the model, a
// failure. Only the first gives 0. The recording is loaded again from its id just to tell waiting
// from failing.
int zpracuj(const QString& id) {
    const auto prepis = Zpracovani::shared().zpracujHned(id);
    if (prepis) {
        vypis(prepis->url);
    } else if (const auto seance = Seance::nacti(id); seance && Zpracovani::cekaNaModel(*seance)) {
        // Nothing failed: the recording stays saved and waits, as the
        // application shows it, and runs once the model is in its place.
        vypis(Zpracovani::krokCekaNaModel + QStringLiteral(" (") + Cesty::whisperModel() +
              QStringLiteral(" zatím není). Nahrávka zůstává uložená; až tam model bude, "
                             "zpracuje ji příkaz kvelo --zpracuj ") +
              id);
    } else {
        vypis(QStringLiteral("Zpracování selhalo, viz ") + Cesty::logSoubor());
    }
    logVyprazdni();
    return prepis ? 0 : 1;
}

}  // namespace

int rezimZpracuj(KontextRezimu& kontext) {
    QCoreApplication aplikace(kontext.argc, kontext.argv);
    // Declared after the application object, so it is destroyed first, while that object still
    // exists.
    const KonecFronty konec;
    Cesty::priprav(true);
    return zpracuj(hodnota(QStringLiteral("--zpracuj")));
}

int rezimImport(KontextRezimu& kontext) {
    QCoreApplication aplikace(kontext.argc, kontext.argv);
    const KonecFronty konec;
    Cesty::priprav(true);
    // An empty project name is passed on as no project.
    const QString projekt = hodnota(QStringLiteral("--projekt"));
    const auto nove = Zpracovani::shared().importujSVysledkem(
        hodnota(QStringLiteral("--import")), QStringLiteral("import"), std::nullopt,
        projekt.isEmpty() ? std::nullopt : std::optional<QString>(projekt));
    if (!nove.id) {
        vypis(QStringLiteral("Import selhal"));
        vypisChybu(nove.chyba);
        logVyprazdni();
        return 1;
    }
    return zpracuj(*nove.id);
}

}  // namespace kvelo
