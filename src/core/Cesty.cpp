/*
 * Works out folder and program paths from environment variables, with fallbacks that mostly lie
 * below the home folder. Many results are function-local statics, computed on first use, so a
 * later change of the environment does not reach them; the settings folder, the transcripts folder
 * and the whisper and claude programs are worked out again on each call. Two mutex-guarded
 * singletons hold the changeable state: the finder and model files registered at start-up, and the
 * temporary replacement of the transcripts folder. Registration has to come before a model path is
 * asked for.
 */
#include "core/Cesty.h"

#include "core/HledaniClaude.h"
#include "core/Identita.h"
#include "core/Nastaveni.h"
#include "core/PromennaKvelo.h"
#include "core/Zapojeni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace kvelo::Cesty {

namespace {

// An XDG base-directory variable counts only when it holds an absolute path;
// otherwise the folder defaults to one below the home folder.
QString xdgSlozka(const char* promenna, const QString& vychoziPodDomovem) {
    // An unset variable reads as an empty string, which is not absolute, so unset, empty and
    // relative values all take the default.
    const QString hodnota = QFile::decodeName(qgetenv(promenna));
    if (QDir::isAbsolutePath(hodnota)) {
        return QDir::cleanPath(hodnota);
    }
    return home() + QLatin1Char('/') + vychoziPodDomovem;
}

// The documents folder as the user's XDG user-dirs name it: the variable
// XDG_DOCUMENTS_DIR, else the line of user-dirs.dirs, with $HOME expanded.
std::optional<QString> xdgDokumenty() {
    QString hodnota = QFile::decodeName(qgetenv("XDG_DOCUMENTS_DIR"));
    // A variable that is set wins even when it is relative: the file is then not consulted and the
    // final check gives nullopt.
    if (hodnota.isEmpty()) {
        QFile soubor(xdgSlozka("XDG_CONFIG_HOME", QStringLiteral(".config")) +
                     QStringLiteral("/user-dirs.dirs"));
        if (!soubor.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        static const QRegularExpression radek(QStringLiteral(R"re(^XDG_DOCUMENTS_DIR="(.*)"$)re"));
        // The loop does not stop at a match, so the last assignment in the file wins. Trimming
        // removes the newline that would otherwise stand between the closing quote and the end of
        // the pattern.
        while (!soubor.atEnd()) {
            const auto shoda = radek.match(QString::fromUtf8(soubor.readLine()).trimmed());
            if (shoda.hasMatch()) {
                hodnota = shoda.captured(1);
            }
        }
    }
    hodnota.replace(QStringLiteral("$HOME"), home());
    if (!QDir::isAbsolutePath(hodnota)) {
        return std::nullopt;
    }
    return QDir::cleanPath(hodnota);
}

// The documents folder below `domov`. The user's documents folder is taken
// over relative to the real home folder, so a test home keeps its layout;
// a folder outside the real home, or a documents folder switched off (set to
// the home folder itself), gives "Documents".
QString dokumenty(const QString& domov) {
    const QString vychozi = domov + QStringLiteral("/Documents");
    const auto xdg = xdgDokumenty();
    if (!xdg) {
        return vychozi;
    }
    // The trailing slash keeps a sibling such as /home/anna2 from passing as a folder below
    // /home/anna.
    const QString predpona = home() + QLatin1Char('/');
    if (xdg->startsWith(predpona)) {
        // With the real home /home/anna, /home/anna/Dokumenty becomes /tmp/test/Dokumenty for the
        // test home /tmp/test.
        return domov + QLatin1Char('/') + xdg->mid(predpona.size());
    }
    // A folder elsewhere, say /data/docs, is used as it is only for the real home; a test home
    // falls through to its own Documents and so stays within itself.
    if (domov == home() && *xdg != home()) {
        return *xdg;
    }
    return vychozi;
}

// What start-up registers; the mutex guards the other three fields, which stay empty until then.
struct Hooky {
    std::mutex zamek;
    HledaniWhisperu whisper;
    std::optional<SouborModelu> prepis;
    std::optional<SouborModelu> vad;
};

Hooky& hooky() {
    static Hooky h;
    return h;
}

// The member pointer selects the transcription or the voice-activity model. The result is a copy
// made under the lock, so the caller keeps nothing that a later nastavModely() could change.
SouborModelu registrovanyModel(std::optional<SouborModelu> Hooky::*ktery) {
    Zapojeni::over("Cesty::whisperModel / Cesty::vadModel");
    Hooky& h = hooky();
    const std::lock_guard zamek(h.zamek);
    if (!(h.*ktery)) {
        throw std::logic_error(
            "the model catalogue has not registered its files (Cesty::nastavModely)");
    }
    return *(h.*ktery);
}

}  // namespace

// Only the variable is read anew; home() behind the fallback stays as it was first resolved.
QString konfigurace() {
    const QString config = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    return QDir::isAbsolutePath(config) ? QDir::cleanPath(config) : home() + "/.config";
}

QString home() {
    static const QString domov = [] {
        const QString zProstredi = QFile::decodeName(qgetenv("HOME"));
        if (QDir::isAbsolutePath(zProstredi)) {
            return QDir::cleanPath(zProstredi);
        }
        // The returned record may lie in storage that the next lookup overwrites, so its path is
        // copied at once. A user without an entry gets the root folder.
        const passwd* uzivatel = ::getpwuid(::getuid());
        return uzivatel ? QDir::cleanPath(QFile::decodeName(uzivatel->pw_dir)) : QDir::rootPath();
    }();
    return domov;
}

QString podpora() {
    static const QString slozka = [] {
        // The redirected folder is the support folder itself: no "/kvelo" is appended, unlike
        // below the data folder.
        if (const auto presmerovana = promennaKvelo("KVELO_PODPORA")) {
            return *presmerovana;
        }
        return xdgSlozka("XDG_DATA_HOME", QStringLiteral(".local/share")) +
               QStringLiteral("/kvelo");
    }();
    return slozka;
}

QString nahravky() {
    static const QString slozka = podpora() + QStringLiteral("/nahravky");
    return slozka;
}

QString pady() {
    static const QString slozka = podpora() + QStringLiteral("/pady");
    return slozka;
}

QString projektyJSON() {
    static const QString soubor = podpora() + QStringLiteral("/projekty.json");
    return soubor;
}

QString logSoubor() {
    static const QString soubor = [] {
        // KVELO_LOG names the file itself, KVELO_PODPORA only the folder for it, so a redirected
        // support folder takes the log along.
        if (const auto log = promennaKvelo("KVELO_LOG")) {
            return *log;
        }
        if (const auto presmerovana = promennaKvelo("KVELO_PODPORA")) {
            return *presmerovana + QStringLiteral("/kvelo.log");
        }
        return xdgSlozka("XDG_STATE_HOME", QStringLiteral(".local/state")) +
               QStringLiteral("/kvelo/kvelo.log");
    }();
    return soubor;
}

QString vychoziPrepisy() {
    return dokumenty(Identita::domov()) + QStringLiteral("/Kvelo");
}

namespace {

struct Nahrazeno {
    std::mutex zamek;
    std::optional<QString> slozka;
};

Nahrazeno& nahrazeno() {
    static Nahrazeno n;
    return n;
}

// Serves both to set and to restore: the swap under the lock leaves the previous value in the
// parameter, which is returned. An empty value means no replacement.
std::optional<QString> vymenNahradu(std::optional<QString> slozka) {
    Nahrazeno& n = nahrazeno();
    const std::lock_guard zamek(n.zamek);
    std::swap(n.slozka, slozka);
    return slozka;
}

}  // namespace

// Each object keeps the value it displaced, which makes a stack: with A and then B alive, dropping
// B brings back A, and dropping A brings back none. Dropping A first would end B's replacement too
// early, and B would later restore A's folder.
NahradaPrepisu::NahradaPrepisu(const QString& slozka) : predchozi_(vymenNahradu(slozka)) {}

NahradaPrepisu::~NahradaPrepisu() {
    vymenNahradu(predchozi_);
}

QString prepisy() {
    {
        Nahrazeno& n = nahrazeno();
        const std::lock_guard zamek(n.zamek);
        if (n.slozka) {
            return *n.slozka;
        }
    }
    if (const auto knihovna = promennaKvelo("KVELO_KNIHOVNA")) {
        return *knihovna;
    }
    return Nastaveni::shared().cti(PolozkyNastaveni::slozkaPrepisu);
}

QString slozkaProgramu() {
    // The link leads to the running binary, so the folder depends neither on the working directory
    // nor on how the program was called.
    static const QString slozka =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    return slozka;
}

// Where Debian's packages install them.
QString ffmpeg() {
    return QStringLiteral("/usr/bin/ffmpeg");
}

QString ffprobe() {
    return QStringLiteral("/usr/bin/ffprobe");
}

QString whisper() {
    HledaniWhisperu hledani;
    Zapojeni::over("Cesty::whisper");
    {
        // The finder is copied under the lock and run after its release: a slow search blocks no
        // other thread, and a finder that calls back into these functions cannot deadlock on the
        // mutex.
        Hooky& h = hooky();
        const std::lock_guard zamek(h.zamek);
        hledani = h.whisper;
    }
    if (hledani) {
        if (auto cesta = hledani()) {
            return *cesta;
        }
    }
    // Where a whisper-cli built and installed by hand lies.
    return QStringLiteral("/usr/local/bin/whisper-cli");
}

void nastavHledaniWhisperu(HledaniWhisperu hledani) {
    Hooky& h = hooky();
    const std::lock_guard zamek(h.zamek);
    h.whisper = std::move(hledani);
}

QString claude() {
    if (const auto zadana = promennaKvelo("KVELO_CLAUDE")) {
        return *zadana;
    }
    // An unset PATH is passed on as nullopt, apart from one that is set but empty.
    const std::optional<QString> path = qEnvironmentVariableIsSet("PATH")
                                            ? std::optional(qEnvironmentVariable("PATH"))
                                            : std::nullopt;
    return HledaniClaude::najdi(home(), path, &jeSpustitelny)
        .value_or(home() + QStringLiteral("/.local/bin/claude"));
}

bool jeSpustitelny(const QString& cesta) {
    const QFileInfo info(cesta);
    // Folders usually carry the execute permission too, so the test for a regular file is what
    // rules them out.
    return info.isFile() && info.isExecutable();
}

QString modely() {
    return podpora() + QStringLiteral("/modely");
}

QStringList starsiModely() {
    // A redirected support folder leaves the user's own cache out of the search, so a test finds
    // only the models it was given.
    if (promennaKvelo("KVELO_PODPORA")) {
        if (const auto starsi = promennaKvelo("KVELO_STARSI_MODELY")) {
            return {*starsi};
        }
        return {};
    }
    return {home() + QStringLiteral("/.cache/whisper")};
}

QString cestaModelu(const SouborModelu& model, const QString& slozka) {
    return slozka + QLatin1Char('/') + model.soubor;
}

std::optional<QString> hotovyModel(const SouborModelu& model, const QString& slozka) {
    const QString cesta = cestaModelu(model, slozka);
    const QFileInfo info(cesta);
    // The size alone decides: a partly downloaded file is passed over, but the content is not
    // checked.
    if (info.isFile() && info.size() == model.velikost) {
        return cesta;
    }
    return std::nullopt;
}

QString najdiModel(const SouborModelu& model) {
    if (auto hotovy = hotovyModel(model, modely())) {
        return *hotovy;
    }
    for (const QString& slozka : starsiModely()) {
        if (auto hotovy = hotovyModel(model, slozka)) {
            return *hotovy;
        }
    }
    // Nothing complete was found, so this path may name a missing or incomplete file; callers must
    // be ready for that.
    return cestaModelu(model, modely());
}

QString whisperModel() {
    return najdiModel(registrovanyModel(&Hooky::prepis));
}

QString vadModel() {
    return najdiModel(registrovanyModel(&Hooky::vad));
}

void nastavModely(const SouborModelu& prepis, const SouborModelu& vad) {
    Hooky& h = hooky();
    const std::lock_guard zamek(h.zamek);
    h.prepis = prepis;
    h.vad = vad;
}

}  // namespace kvelo::Cesty
