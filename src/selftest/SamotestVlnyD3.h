#pragma once

#include "core/Samotest.h"

#include <QString>
#include <QStringList>

// The wave of fixes after review: the guide's test recording and texts, the
// participant sentence, the support, log and store sentences, confidential
// projects on every road out of the computer, and more phone takeover cases.
// Works in a folder of its own in the support folder and removes it; the
// guide's announcement hook is put back however the wave ends.
namespace kvelo {

QStringList samotestVlnyD3();

// The groups in their running order; those with a folder work inside the
// wave's.
namespace VlnaD3 {

void zkusebniNahravka(Kontroly& k, QStringList& ohlasy);
void cteniKaret(Kontroly& k);
void texty(Kontroly& k);
void podpora(Kontroly& k, const QString& slozka);
void duverne(Kontroly& k, const QString& slozka);
void iphone(Kontroly& k, const QString& slozka);

}  // namespace VlnaD3
}  // namespace kvelo
