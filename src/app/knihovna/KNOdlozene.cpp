/*
 * Passes questions about files still away to the store, and can stand in for the sync service
 * there through two replaceable functions.
 */
#include "app/knihovna/KNOdlozene.h"

#include "store/OdlozeneSoubory.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace kvelo::KNOdlozene {

namespace {

// Compares by spelling alone: "a/../b.md" and "b.md" meet, but a symbolic link stays different
// from its target.
QString cesta(const QString& soubor) {
    return QDir::cleanPath(QFileInfo(soubor).absoluteFilePath());
}

}  // namespace

bool jeOdlozeny(const QString& soubor) {
    return Sklad::jeOdlozeny(soubor);
}

void stahni(const QString& soubor) {
    Sklad::stahni(soubor);
}

bool stejnySoubor(const QString& a, const QString& b) {
    return cesta(a) == cesta(b);
}

Zadrzene::Zadrzene(const QStringList& soubory) {
    QSet<QString> zadrzene;
    for (const QString& s : soubory) {
        zadrzene.insert(cesta(s));
    }
    // The function owns its copy of the set, so it doesn't depend on this object's members.
    Sklad::nastavTestOdlozeny(
        [zadrzene](const QString& soubor) { return zadrzene.contains(cesta(soubor)); });
    Sklad::nastavTestStazeni([](const QString&) {});
}

Zadrzene::~Zadrzene() {
    Sklad::nastavTestOdlozeny(nullptr);
    Sklad::nastavTestStazeni(nullptr);
}

}  // namespace kvelo::KNOdlozene
