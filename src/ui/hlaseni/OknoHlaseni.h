#pragma once

#include <QString>

class QDialog;
class QMenu;
class QWidget;

namespace kvelo {

class OknaAplikace;

// The one problem-report window, titled "Nahlásit problém".
namespace OknoHlaseni {

// Opens it with `popis` followed by an empty line to write below, or brings
// the open one forward with its own text unchanged. Any thread: from another
// one the opening is handed to the main thread and this returns at once.
void otevri(const QString& popis);
// The open window, or none. Main thread.
QDialog* okno();

}  // namespace OknoHlaseni

// The Help menu ("Nápověda") with its item "Nahlásit problém…", which opens
// the report with an empty description. The main menu takes it as it is.
QMenu* napovedaMenu(OknaAplikace& okna, QWidget* rodic);

}  // namespace kvelo
