#pragma once

#include "core/Samotest.h"
#include "store/Prepis.h"
#include "store/Projekt.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The wave of AI access and the phone: confidential projects and the rule
// that hides them from AI, the AI access journal, cloud naming without
// confidential data and the phone takeover. Works in a folder of its own in
// the support folder and removes it; the user's journal, projects and
// library are never touched.
namespace kvelo {

QStringList samotestVlnyD2();

// The fixtures and groups the wave's files share.
namespace VlnaD2 {

// 2026-11-18 11:06:40 UTC: the date of the wave's transcripts, requests and
// journal records.
QDateTime datum();

// The confidential project "KLIENT" and the public "WEB".
Projekt klient();
Projekt web();

// A transcript that exists only in memory, dated by `datum`.
Prepis prepis(const QString& id, const QString& projekt, const QString& cesta);

// The groups in their running order after the rule's own checks; each works
// inside `slozka`, the wave's folder.
void cloud(Kontroly& k);
void denik(Kontroly& k, const QString& slozka);
// The copying passes, then the folder signature, the mirrored mode and the
// duplicate filter. The store's and the takeover's test seams are installed
// on the way and removed however the group ends.
void iphone(Kontroly& k, const QString& slozka);

}  // namespace VlnaD2
}  // namespace kvelo
