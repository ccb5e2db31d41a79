#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The well-known folders and files. Every location is an absolute path and is
// derivable from HOME alone: the MCP server is started by AI clients with
// almost no environment. The KVELO_ variables redirect them for tests and
// development. All members may be called from any thread.
namespace kvelo::Cesty {

// The user's home folder ($HOME, else the password database). Once per process.
QString home();

// The user's configuration folder: $XDG_CONFIG_HOME, else ~/.config; read
// anew on every call. The settings domains live in its "kvelo".
QString konfigurace();

// The support folder: KVELO_PODPORA, else $XDG_DATA_HOME/kvelo. Once per process.
QString podpora();

// podpora() + "/nahravky": one folder per recording. Once per process.
QString nahravky();

// podpora() + "/pady": the application's own crash notes, which the problem
// report takes. Once per process.
QString pady();

// podpora() + "/projekty.json". Once per process.
QString projektyJSON();

// The log file: KVELO_LOG; else KVELO_PODPORA + "/kvelo.log"; else
// $XDG_STATE_HOME/kvelo/kvelo.log. Once per process.
QString logSoubor();

// The default transcripts folder: "Kvelo" in the XDG documents folder of
// Identita::domov(). Each use.
QString vychoziPrepisy();

// The transcripts folder in force: the folder of the newest living
// NahradaPrepisu, else KVELO_KNIHOVNA, else the setting slozkaPrepisu. Each
// use.
QString prepisy();

// While it lives, prepisy() names `slozka` in this process, whatever the
// environment says: the renders show a library of their own without
// changing the environment, which other threads read at any time. Put in
// place and dropped on the main thread, newest first; the library's
// background reads started before it changes see the old folder.
class NahradaPrepisu {
public:
    explicit NahradaPrepisu(const QString& slozka);
    ~NahradaPrepisu();
    NahradaPrepisu(const NahradaPrepisu&) = delete;
    NahradaPrepisu& operator=(const NahradaPrepisu&) = delete;

private:
    std::optional<QString> predchozi_;
};

// The folder of the running program. The programs Kvelo carries lie at
// fixed places relative to it, in the build tree as in an installation.
// Once per process.
QString slozkaProgramu();

// Fixed program paths; callers check whether they exist before use. They
// are where the distribution's ffmpeg package installs both programs.
QString ffmpeg();
QString ffprobe();

// The first usable whisper-cli that the transcription's finder reports, else
// a fixed fallback path. Each use.
QString whisper();
using HledaniWhisperu = std::function<std::optional<QString>()>;
// Installed by kvelo::zapoj() from the transcription subsystem, which owns
// the finder and its vetting of candidates; without a finder whisper() gives
// the fallback. Reading whisper() before zapoj() is a programming error
// (std::logic_error).
void nastavHledaniWhisperu(HledaniWhisperu hledani);

// The claude program: KVELO_CLAUDE unchecked; else the first executable of
// its known places and then of PATH (HledaniClaude); else ~/.local/bin/claude
// anyway. Asked anew at each call: it may have been installed or removed.
QString claude();

// Whether `cesta` is an executable file; callers test the program paths with
// it before they run them.
bool jeSpustitelny(const QString& cesta);

// The file name and the exact size in bytes of one model file. A file counts
// as complete only when its size equals the size given here.
struct SouborModelu {
    QString soubor;
    qint64 velikost = 0;
};

// The models folder: podpora() + "/modely".
QString modely();

// The older folders searched for complete models after the models folder:
// with KVELO_PODPORA set only KVELO_STARSI_MODELY (when set), otherwise
// ~/.cache/whisper, where other whisper.cpp tools keep their copies.
QStringList starsiModely();

// The file's path in `slozka`, whether or not it exists.
QString cestaModelu(const SouborModelu& model, const QString& slozka);

// That path when the file exists there with exactly the model's size.
std::optional<QString> hotovyModel(const SouborModelu& model, const QString& slozka);

// The complete copy in the models folder, else in the first older folder
// that holds one, else where it would lie in the models folder.
QString najdiModel(const SouborModelu& model);

// The transcription model and the voice-activity model. The model catalogue
// owns their file names and sizes; kvelo::zapoj() registers them with
// nastavModely(). Using them before zapoj() is a programming error
// (std::logic_error).
QString whisperModel();
QString vadModel();
void nastavModely(const SouborModelu& prepis, const SouborModelu& vad);

}  // namespace kvelo::Cesty
