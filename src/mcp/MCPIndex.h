#pragma once

#include "mcp/MCPPrepisy.h"
#include "store/KontrolaAI.h"
#include "store/Prepis.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// What the MCP server remembers of the library between tool calls: for every
// file of the transcripts folder its header and the folded texts that
// searches look in, each checked against the file's size, modification and
// change times, device and inode at every call, so that a file changed a
// moment ago (by the application, the user or another server) is read again
// and a deleted one is forgotten. The folded texts lie in files, not in
// memory: a private file of the process, and the index the support folder
// keeps for the next server (0600, written atomically, rebuilt silently when
// it cannot be read), so that a server an AI client starts for a session
// answers its first call without reading the whole library. The index holds
// every file, confidential or not: what AI may see is decided when a call is
// answered.
//
// One thread calls it (the server's); `texty` may be called from several
// threads at once between two calls of `sdilene`.
namespace kvelo::MCPIndex {

// The folded texts of one transcript: the folded body, then the places a
// search counts hits in (the title, the summary when there is one, and
// every paragraph, as Prepis::odstavce gives them), each folded.
class Texty {
public:
    Texty() = default;
    explicit Texty(const Prepis& prepis);

    // The stored form; nothing when `data` is damaged.
    static std::optional<Texty> zData(QByteArray data);
    const QByteArray& data() const { return data_; }

    QByteArrayView telo() const;
    qsizetype pocetMist() const { return mista_.size(); }
    QByteArrayView misto(qsizetype i) const;
    // Everything the places and the body hold, in one piece.
    QByteArrayView vse() const;

private:
    struct Usek {
        quint32 od = 0;
        quint32 delka = 0;
    };

    QByteArray data_;
    qsizetype zacatek_ = 0;
    quint32 delkaTela_ = 0;
    QList<Usek> mista_;
};

// Every transcript of the library without its body, as Sklad::nactiVse
// would give it: newest first, files that are no transcript left out, shared
// with the index instead of copied. Reads only the files that changed since
// the last call.
MCPPrepisy sdilene();

// The one transcript with the id, without its body, as `sdilene` would list
// it, found without listing the library: the status of every file is read
// by name within its folder, and only the files that changed are read, as
// `sdilene` would read them. Nothing when a walk must decide: the library
// cannot be looked at so, no transcript has the id or several do, or its
// file has another name in the library.
std::optional<Prepis> jedinyPodleId(const QString& id);

// Whether the file of a transcript that the last `sdilene` listed was a
// symbolic link when it was checked.
bool jeOdkaz(const QString& url);

// What the last `sdilene` (or `jedinyPodleId`) found of the file when it
// checked it; nothing for a file it did not check.
std::optional<KontrolaAI::ZnamySoubor> znamySoubor(const QString& url);

// The texts of a transcript that the last `sdilene` listed; read from the
// file again when the index has none for it.
Texty texty(const Prepis& prepis);

// Writes the index to the support folder when it differs from what is
// there. Failures are logged and ignored: the next server reads the files.
void uloz();

// The index file in the support folder.
QString soubor();

// What a listing leaves until its answer is out: the header cache forgets
// the files its walk found gone and takes in what it read of the others, as
// after the store's walk. The server calls it after every answer and before
// it ends.
void uklidPoOdpovedi();

// Forgets everything in memory, as a new process would start; what was left
// for after the answer is done first, as a server does before it ends.
void zapomen();

// Starts reading the index that the support folder keeps for the library
// `koren` on a thread of its own, so that a server an AI client has just
// started has it at hand by the first tool call. The calls above wait for it
// (`jeOdkaz` and `texty` follow a `sdilene`, which waits).
void nactiPredem(const QString& koren);

// Waits for what `nactiPredem` started; before the process ends.
void dockej();

}  // namespace kvelo::MCPIndex
