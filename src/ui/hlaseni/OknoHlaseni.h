#pragma once

#include <QString>

class QDialog;

namespace kvelo {

// The one problem-report window, titled "Nahlásit problém".
namespace OknoHlaseni {

// Opens it with `popis` followed by an empty line to write below, or brings
// the open one forward with its own text unchanged. Any thread: from another
// one the opening is handed to the main thread and this returns at once.
void otevri(const QString& popis);
// The open window, or none. Main thread.
QDialog* okno();

}  // namespace OknoHlaseni

}  // namespace kvelo
