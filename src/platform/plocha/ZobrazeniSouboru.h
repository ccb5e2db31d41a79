#pragma once

#include <QStringList>

// Showing files in the desktop's file manager.
namespace kvelo::ZobrazeniSouboru {

// Asks the file manager on the session bus to show the files selected
// (org.freedesktop.FileManager1.ShowItems); where none answers, opens the
// folder of the first file instead. Returns at once. Main thread.
void zobraz(const QStringList& cesty);

}  // namespace kvelo::ZobrazeniSouboru
