#pragma once

#include "store/Prepis.h"

#include <QList>
#include <QString>

// The part of the phone takeover that listing the library needs. When the
// transcripts folder is the Documents folder of the application's own sync
// container, the phone app writes straight into its "iPhone" project folder,
// and a transcript taken over from there may also lie in another project:
// the listing then shows each such transcript once. These helpers live with
// the store because the takeover itself is built on the store.
namespace kvelo::PrevzetiIPhone {

// "iPhone": the project folder the phone's transcripts are taken into.
extern const QString projekt;

// Whether the folder is the Documents folder of the application's sync
// container; in a test build also the "Documents" folder inside the folder
// that KVELO_TEST_ICLOUD names.
bool knihovnaJeKontejner(const QString& slozka);

// The listing without the duplicates the mirror folder adds: of a group of
// transcripts with one id and one file inside `zrcadlo`, those inside go when
// one lies outside; when all lie inside, the most recently modified stays.
// Order kept; reads file states only.
QList<Prepis> bezDuplicit(const QList<Prepis>& prepisy, const QString& zrcadlo);

}  // namespace kvelo::PrevzetiIPhone
