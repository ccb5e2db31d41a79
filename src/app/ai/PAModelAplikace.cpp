#include "app/ai/PAModelAplikace.h"

#include "mcp/DenikAI.h"
#include "startup/Spousteni.h"
#include "store/Knihovna.h"

#include <QFileInfo>

namespace kvelo {

PAModelAplikace::PAModelAplikace(PASluzby& sluzby, const Knihovna* knihovna)
    : prostredi_(std::nullopt, Spousteni::cestaProgramu()),
      spravce_(prostredi_),
      model_(spravce_, sluzby, true) {
    if (!knihovna) {
        return;
    }
    model_.nastavKontrolu(std::nullopt, PAKontrola::zKnihovny(*knihovna));
    odklad_.setSingleShot(true);
    odklad_.setInterval(odkladKontroly);
    // A hidden panel reads the check when it shows again.
    QObject::connect(&odklad_, &QTimer::timeout, &model_, [this] {
        if (model_.sleduje()) {
            model_.obnovKontrolu();
        }
    });
    const auto zmena = [this] { odklad_.start(); };
    QObject::connect(knihovna, &Knihovna::prepisyChanged, &model_, zmena);
    QObject::connect(knihovna, &Knihovna::projektyChanged, &model_, zmena);
    QObject::connect(&denik_, &QFileSystemWatcher::fileChanged, &model_, [this, zmena] {
        sledujDenik();
        zmena();
    });
    QObject::connect(&denik_, &QFileSystemWatcher::directoryChanged, &model_, [this, zmena] {
        // Only a change of the journal's own files counts: the support
        // folder changes for many other reasons.
        const QStringList predtim = denik_.files();
        sledujDenik();
        if (denik_.files() != predtim) {
            zmena();
        }
    });
    sledujDenik();
}

void PAModelAplikace::sledujDenik() {
    const QString soubor = DenikAI::soubor();
    const QString slozka = QFileInfo(soubor).absolutePath();
    if (QFileInfo(slozka).isDir() && !denik_.directories().contains(slozka)) {
        denik_.addPath(slozka);
    }
    for (const QString& f : {soubor, DenikAI::starsi(soubor)}) {
        // A file replaced by a rotation is watched anew.
        if (QFileInfo::exists(f)) {
            denik_.removePath(f);
            denik_.addPath(f);
        } else {
            denik_.removePath(f);
        }
    }
}

}  // namespace kvelo
