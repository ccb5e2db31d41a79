#pragma once

#include "store/KontrolaAI.h"
#include "store/Prepis.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// INDEX.md in the transcripts folder: a Markdown table of the transcripts
// that AI clients may see, so that an AI tool that only reads files finds the
// library's table of contents. Rewritten whole after every change.
namespace kvelo::Sklad {

// The index of the given transcripts of the folder `koren`: those AI
// clients may see (KontrolaAI::proAI, told what `znameSoubory` knows of the
// files).
QString indexText(const QList<Prepis>& prepisy, const KontrolaAI::Stav& stav, const QString& koren,
                  const KontrolaAI::ZnameSoubory& znameSoubory = {});
// The same of `pocet` transcripts, the i-th of which `prepis(i)` gives.
QString indexText(qsizetype pocet, const std::function<const Prepis&(qsizetype)>& prepis,
                  const KontrolaAI::Stav& stav, const QString& koren,
                  const KontrolaAI::ZnameSoubory& znameSoubory = {});

// Reads the whole library and replaces INDEX.md, or asks the background
// writer to (OdlozeniIndexu). Failures are ignored: the index is a
// convenience and never stops the change that triggered it.
void generujIndex();

// While one lives on a thread, the rewrites of INDEX.md that thread asks
// for are left to a background writer instead: a change of one transcript
// does not wait for the whole library's table. Requests made while the
// writer waits or writes collapse into one more rewrite, which reads the
// library as it is then, so the last change is always in the file in the
// end. The application's library window saves through it.
class OdlozeniIndexu {
public:
    OdlozeniIndexu();
    ~OdlozeniIndexu();

    OdlozeniIndexu(const OdlozeniIndexu&) = delete;
    OdlozeniIndexu& operator=(const OdlozeniIndexu&) = delete;

private:
    OdlozeniIndexu* predchozi_;
};

// Waits until the background writer has written every rewrite asked of it
// so far; at once when none is pending. The application calls it on quit.
void dopisIndex();
// The application's quit: writes every rewrite asked so far, then ends the
// background writer; a rewrite asked afterwards is written on the asking
// thread.
void ukonciIndex();

// While one lives on a thread, the rewrites of INDEX.md on that thread take
// the library from `nacti` instead of reading every file: a process that
// keeps the library's headers checked against the files hands over the
// records it has, shared rather than copied, and what it found of each
// file's status (`znameSoubory`), and a change costs the files it changed,
// not the whole library.
class ZdrojIndexu {
public:
    using Prepisy = QList<std::shared_ptr<const Prepis>>;

    explicit ZdrojIndexu(std::function<Prepisy()> nacti,
                         KontrolaAI::ZnameSoubory znameSoubory = {});
    ~ZdrojIndexu();

    ZdrojIndexu(const ZdrojIndexu&) = delete;
    ZdrojIndexu& operator=(const ZdrojIndexu&) = delete;

private:
    friend void generujIndex();

    std::function<Prepisy()> nacti_;
    KontrolaAI::ZnameSoubory znameSoubory_;
    ZdrojIndexu* predchozi_;
};

}  // namespace kvelo::Sklad
