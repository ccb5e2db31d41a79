#pragma once

#include "app/pruvodce/PruvodceModel.h"
#include "brand/MaskotStav.h"
#include "core/Samotest.h"
#include "nahrady/PruvodceNahradniSluzby.h"
#include "wizard/UlozistePruvodceKV.h"
#include "wizard/ZkusebniSchuzka.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The sections of the guide's self-test and what they share.
namespace kvelo::PruvodceSamotest {

// The first walk: one model over fresh substitutes and a store in memory,
// carried through every step. `ohlasy` collects the guide's announcements.
struct PrvniCesta {
    explicit PrvniCesta(const QStringList& ohlasy);

    const QStringList& ohlasy;
    std::shared_ptr<NahradniOpravneni> opravneni;
    std::shared_ptr<NahradniZkusebniNahravka> nahravka;
    std::shared_ptr<NahradniSpousteni> spousteni;
    std::shared_ptr<UlozistePruvodceKV> uloziste;
    std::shared_ptr<NahradniNastaveniPruvodce> nastaveni;
    std::unique_ptr<PruvodceModel> model;
    // Set by the model's onDokonceno.
    bool dokonceno = false;
};

// Welcome, microphone and the others' sound.
void prvniKroky(PrvniCesta& c, Kontroly& k);
// Recording rules, naming consent and projects.
void volbyAProjekty(PrvniCesta& c, Kontroly& k);
// The test recording, the done step and finishing.
void zkouskaAHotovo(PrvniCesta& c, Kontroly& k);
// Short walks on fresh models: resuming, a denied microphone, the sound step
// opened with and without the microphone, skipping, and the modes the guide
// does not offer by default.
void dalsiCesty(Kontroly& k);
// Naming without the service, choices changed outside the guide, the
// consent at start-up and before sending, the model download, the test
// transcript's waiting, the window's opening and the time formats.
void pravidla(Kontroly& k);

// Whether the footer's main (second) button exists and does `akce`.
bool hlavni(const PruvodceModel& m, const PruvodceAkce& akce);
bool vedlejsi(const PruvodceModel& m, const PruvodceAkce& akce);
// A plain action without a permission.
PruvodceAkce akce(PruvodceAkce::Druh druh);

// The forms the failure texts show values in: a case's name, a mascot state
// with its levels, steps and a test's findings as lists of names.
QString hodnota(PruvodceKrok krok);
QString hodnota(PruvodceKontrolaTicha kontrola);
QString hodnota(ZkusebniSchuzka::Nalez nalez);
QString hodnota(const KveloZnacka::KveloMaskotStav& maskot);
QString hodnota(const QList<PruvodceKrok>& kroky);
QString hodnota(const QList<ZkusebniSchuzka::Nalez>& nalezy);

}  // namespace kvelo::PruvodceSamotest
