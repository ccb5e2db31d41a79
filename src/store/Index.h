#pragma once

#include "store/KontrolaAI.h"
#include "store/Prepis.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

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

// While one lives on a thread, the next rewrites of INDEX.md on that thread
// hand it the library they read. That read is a full read made after the
// change that called for the index, so a caller that would read the whole
// library again right after the change can take it instead of a second read.
class CteniIndexu {
public:
    CteniIndexu();
    ~CteniIndexu();

    CteniIndexu(const CteniIndexu&) = delete;
    CteniIndexu& operator=(const CteniIndexu&) = delete;

    // What the last rewrite read, or nothing when none ran (the change
    // failed before it, or the folder must not be read yet).
    std::optional<QList<Prepis>> vezmi() { return std::exchange(nactene_, std::nullopt); }

private:
    friend void generujIndex();

    std::optional<QList<Prepis>> nactene_;
    CteniIndexu* predchozi_;
};

// While one lives on a thread, the rewrites of INDEX.md on that thread take
// the library from `nacti` instead of reading every file: a process that
// keeps the library's headers checked against the files hands over what it
// has, and a change costs the files it changed, not the whole library.
class ZdrojIndexu {
public:
    explicit ZdrojIndexu(std::function<QList<Prepis>()> nacti);
    ~ZdrojIndexu();

    ZdrojIndexu(const ZdrojIndexu&) = delete;
    ZdrojIndexu& operator=(const ZdrojIndexu&) = delete;

private:
    friend void generujIndex();

    std::function<QList<Prepis>()> nacti_;
    ZdrojIndexu* predchozi_;
};

}  // namespace kvelo::Sklad
