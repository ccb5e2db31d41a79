// A second Kvelo process for the model tests: keeps the catalogue's default
// models (KVELO_TEST_MODELY) ready in the folder given as the argument, then
// prints each model's final state and the well-known model paths.
#include "core/Cesty.h"
#include "koren/Zapoj.h"
#include "models/SpravceModelu.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    kvelo::zapoj();
    using namespace kvelo;
    QCoreApplication aplikace(argc, argv);
    if (argc < 2) {
        return 2;
    }
    SpravceModelu::Prostredi prostredi;
    prostredi.starsiSlozky = {};
    prostredi.sit = nullptr;
    prostredi.probuzeni = nullptr;
    prostredi.prodlevaZamku = 0.05;
    SpravceModelu spravce(ModelWhisper::vychozi(), QString::fromLocal8Bit(argv[1]), prostredi);
    QObject::connect(&spravce, &SpravceModelu::beziZmeneno, &aplikace, [&](bool bezi) {
        if (!bezi) {
            aplikace.quit();
        }
    });
    spravce.spust();
    aplikace.exec();

    QTextStream vystup(stdout);
    for (const ModelWhisper& model : spravce.modely()) {
        const StavModelu stav = spravce.stav(model);
        vystup << model.id << "=" << int(stav.druh)
               << (stav.chyba ? QString(" ") + stav.chyba->what() : QString()) << "\n";
    }
    vystup << "whisperModel=" << Cesty::whisperModel() << "\n";
    vystup << "vadModel=" << Cesty::vadModel() << "\n";
    return spravce.vsePripraveno() ? 0 : 1;
}
