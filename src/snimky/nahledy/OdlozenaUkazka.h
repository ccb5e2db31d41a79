#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace kvelo {

// A transcript that another computer made and a sync service has not
// brought to this one yet: a file named as the store names transcripts, in
// the project's folder of the transcripts folder, dated `pred` seconds
// before now, which counts as not downloaded for as long as the result
// lives; then the file goes. The library lists it once it reads the folder
// again. Main thread.
std::shared_ptr<void> odlozenaUkazka(const QString& projekt, const QString& nazev, qint64 pred);

}  // namespace kvelo
