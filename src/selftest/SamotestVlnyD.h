#pragma once

#include <QString>
#include <QStringList>

namespace kvelo {

// Wave D: interface and support texts. Plain text of transcripts, the
// participants' sentence, permission and error sentences, log rotation and
// scrubbing, the problem report, start-up and browser rules and the wizard's
// projects, test meeting and finish step. Works in a folder of its own in
// the (separated) support folder and removes it before it returns.
QStringList samotestVlnyD();

// The sample meeting's clips where the program in `slozkaProgramu` finds
// them: one failure per language whose clip is missing or of an odd length.
QStringList samotestUkazekSchuzky(const QString& slozkaProgramu);

}  // namespace kvelo
