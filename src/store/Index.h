#pragma once

#include "store/KontrolaAI.h"
#include "store/Prepis.h"

#include <QList>
#include <QString>

// INDEX.md in the transcripts folder: a Markdown table of the transcripts
// that AI clients may see, so that an AI tool that only reads files finds the
// library's table of contents. Rewritten whole after every change.
namespace kvelo::Sklad {

// The index of the given transcripts of the folder `koren`: those AI
// clients may see (KontrolaAI::proAI).
QString indexText(const QList<Prepis>& prepisy, const KontrolaAI::Stav& stav, const QString& koren);

// Reads the whole library and replaces INDEX.md. Failures are ignored: the
// index is a convenience and never stops the change that triggered it.
void generujIndex();

}  // namespace kvelo::Sklad
