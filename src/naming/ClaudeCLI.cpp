/*
 * Names a transcript by running the claude program once and sorting the outcome into a name, a
 * reason to try later or a reason to give up on this route. pojmenuj reduces the request to plain
 * arguments for zpZeptejSeClauda, which checks the program and the consent, runs it in a private
 * folder, and reads its JSON. Failures travel back as Czech text, and pojmenuj picks the kind of
 * result from that text, so the wording of the reasons is part of the logic. A process-wide flag
 * carries the last failure over to the next run's time limit.
 */
#include "naming/ClaudeCLI.h"

#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/SoukromaSlozka.h"
#include "processing/ZpSpust.h"
#include "store/DoLogu.h"
#include "wizard/PruvodceSouhlas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>
#include <mutex>

namespace kvelo {

namespace {

// pojmenuj recognises this reason by its beginning, because the program's path is appended to it.
// Keep it at the start of the text.
const QString duvodNenainstalovany = QStringLiteral("claude není nainstalovaný");
const QString duvodNecitelna = QStringLiteral("nečitelná odpověď");

// The most of the program's standard output that is read. Its answer is one
// JSON document around a title, a description and a project's name, a few
// kilobytes; more is no answer, and reading it on would hold whatever the
// program prints.
constexpr qsizetype nejvysVystupu = 64 * 1024;

const QString systemovyPrompt = QStringLiteral(
    "Třídíš přepisy pracovních hovorů do projektů a pojmenováváš je. Odpovídáš výhradně jedním "
    "platným JSON objektem, bez dalšího textu.");

// Whether the last run failed: the next one then waits less for an answer.
struct ZpClaudeStav {
    // Guards the flag, which all runs in the process share; it is held only for the read or write,
    // never during a run.
    std::mutex zamek;
    bool selhalo = false;
};

ZpClaudeStav& stav() {
    static ZpClaudeStav stav;
    return stav;
}

bool selhalo() {
    std::lock_guard zamek(stav().zamek);
    return stav().selhalo;
}

void nastavSelhalo(bool hodnota) {
    std::lock_guard zamek(stav().zamek);
    stav().selhalo = hodnota;
}

QString model() {
    return Nastaveni::shared().cti(PolozkyNastaveni::modelClaude).trimmed();
}

QStringList argumenty() {
    QStringList argumenty{QStringLiteral("-p"),
                          QStringLiteral("--output-format"),
                          QStringLiteral("json"),
                          QStringLiteral("--no-session-persistence"),
                          QStringLiteral("--disable-slash-commands"),
                          QStringLiteral("--strict-mcp-config"),
                          QStringLiteral("--safe-mode"),
                          QStringLiteral("--system-prompt"),
                          systemovyPrompt};
    // Without a configured model the option is left out, and the program picks its own default.
    if (!model().isEmpty()) {
        argumenty << QStringLiteral("--model") << model();
    }
    argumenty << QStringLiteral("--tools") << QString();
    return argumenty;
}

// The folder that holds the working folders: the user's runtime folder when
// it is a private folder of this user, else the support folder. Never the
// shared temporary folder, where any local user may leave files that the
// program reads from its working folder's parents.
QString korenPracovnichSlozek() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    // lstat does not follow a symbolic link, so a link in place of the folder is refused. The mask
    // rejects any right for group or others: 0700 passes, 0750 leaves 0050 and falls through to
    // the support folder.
    if (runtime.startsWith('/') && ::lstat(runtime.constData(), &info) == 0 &&
        S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 0077) == 0) {
        return QFile::decodeName(runtime);
    }
    return Cesty::podpora();
}

// A private working folder (0700) for one run, removed whatever the outcome.
// When it cannot be made, the path names no folder and the run fails to
// start, rather than working somewhere shared.
class PracovniSlozka {
public:
    PracovniSlozka()
        : cesta_(korenPracovnichSlozek() + QStringLiteral("/prepisy-claude-") +
                 QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()) {
        // The parent is secured first, and the short circuit skips mkdir when that fails. mkdir
        // also fails on an existing path, so a folder made by someone else is not taken over.
        if (!vytvorSoukromouSlozku(QFileInfo(cesta_).path()) ||
            ::mkdir(QFile::encodeName(cesta_).constData(), 0700) != 0) {
            log(QStringLiteral("Claude: pracovní složku nejde vytvořit"));
        }
    }
    ~PracovniSlozka() { QDir(cesta_).removeRecursively(); }
    // A copy would delete the folder in its destructor while the other object still uses it.
    PracovniSlozka(const PracovniSlozka&) = delete;
    PracovniSlozka& operator=(const PracovniSlozka&) = delete;

    const QString& cesta() const { return cesta_; }

private:
    QString cesta_;
};

}  // namespace

VysledekPojmenovani ClaudeCLI::pojmenuj(const PozadavekPojmenovani& pozadavek,
                                        std::optional<double> limit) {
    QStringList casti;
    // Blank parts are dropped, so the separator appears only between two real ones: "App" and
    // "Porada" give "App: Porada", "App" alone stays "App", and neither gives no description at
    // all.
    for (const auto& cast : {pozadavek.aplikace, pozadavek.nazevSchuzky}) {
        const QString text = cast.value_or(QString()).trimmed();
        if (!text.isEmpty()) {
            casti.append(text);
        }
    }
    const std::optional<QString> popis =
        casti.isEmpty() ? std::nullopt : std::optional(casti.join(QStringLiteral(": ")));

    const ZpClaudeVysledek vysledek =
        zpZeptejSeClauda(pozadavek.text, pozadavek.projekty, popis, pozadavek.zdroj,
                         pozadavek.datum, pozadavek.delka, limit);
    if (const auto* jmeno = std::get_if<ZpPojmenovani>(&vysledek)) {
        return VysledekPojmenovani::ok({jmeno->projekt, jmeno->nazev, jmeno->popis});
    }
    const QString& duvod = std::get<QString>(vysledek);
    // A missing program or a switched-off cloud will not mend by waiting, so these are offline.
    // Every other reason counts as passing and may be tried again.
    if (duvod.startsWith(duvodNenainstalovany) || duvod == zpDuvodCloudVypnuty) {
        return VysledekPojmenovani::offline(duvod);
    }
    return VysledekPojmenovani::pozdeji(duvod);
}

ZpClaudeVysledek zpZeptejSeClauda(const QString& text, const QList<Projekt>& projekty,
                                  const std::optional<QString>& aplikace, const QString& zdroj,
                                  const QDateTime& datum, double delka,
                                  std::optional<double> limit) {
    const QString program = Cesty::claude();
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) {
        log(QStringLiteral("Claude: ") + program + QStringLiteral(" nenalezen, pojmenuji bez něj"));
        return duvodNenainstalovany + QStringLiteral(" (") + program + QStringLiteral(")");
    }
    // Checked here as well as by callers, before the prompt is built, so that no path into this
    // function sends text without consent.
    if (!PruvodceSouhlas::smiPoslatDoCloudu()) {
        log(QStringLiteral("Claude: pojmenování v cloudu je vypnuté, nic neposílám"));
        return zpDuvodCloudVypnuty;
    }

    // Lives until the function returns, so the folder exists for the whole run and is removed on
    // each return below.
    const PracovniSlozka slozka;
    QStringList nazvy;
    for (const Projekt& projekt : projekty) {
        nazvy.append(projekt.nazev);
    }
    // The caller's limit wins even after a failure: dopojmenuj passes 120 s and gets 120 s, where
    // a call without a limit would get 45 s.
    const double casovyLimit = limit.value_or(selhalo() ? 45.0 : 120.0);
    const double zacatek = Hodiny::monotonni();
    const ZpVystup beh =
        zpSpust(program, argumenty(), zpPromptClaude(text, projekty, aplikace, zdroj, datum, delka),
                casovyLimit, slozka.cesta(), false, {}, {MezProudu::zacatek(nejvysVystupu)});
    // The cast cuts to whole seconds, so 12.9 s is logged as 12.
    const QString sekundy = QString::number(static_cast<qint64>(Hodiny::monotonni() - zacatek));
    // Must come before the parsing and the exit code: the output is cut off and the program was
    // ended, so neither says anything about the answer. The failure flag stays as it was.
    if (beh.vystupPresahl) {
        log(QStringLiteral("Claude (") + model() + QStringLiteral("): [") + duvodNecitelna +
            QStringLiteral(" za ") + sekundy + QStringLiteral(" s, delší než ") +
            QString::number(nejvysVystupu / 1024) + QStringLiteral(" kB, program ukončen]"));
        return duvodNecitelna;
    }
    const QJsonDocument odpoved = QJsonDocument::fromJson(beh.vystup.trimmed().toUtf8());
    // An error can be reported in the JSON even with exit code 0. Output that is no JSON object,
    // or lacks the key, does not count as an error here and is judged by the exit code and the
    // later parsing.
    const bool chybaVOdpovedi =
        odpoved.isObject() &&
        odpoved.object().value(QStringLiteral("is_error")) == QJsonValue(true);

    if (beh.kod != 0 || chybaVOdpovedi) {
        const QString duvod = zpDuvodSelhaniClauda(beh.kod, beh.vystup, beh.chyba);
        // Only a failed run shortens the next wait. An unreadable answer leaves the flag alone,
        // and only a usable name clears it.
        nastavSelhalo(true);
        log(QStringLiteral("Claude (") + model() + QStringLiteral("): [selhal za ") + sekundy +
            QStringLiteral(" s, ") + duvod + QStringLiteral(", kód ") + QString::number(beh.kod) +
            QStringLiteral(", výstup ") +
            DoLogu::text(beh.chyba.isEmpty() ? beh.vystup : beh.chyba) + QStringLiteral("]"));
        return duvod;
    }
    const auto jmeno = zpPojmenovaniZOdpovedi(beh.vystup, nazvy);
    if (!jmeno) {
        log(QStringLiteral("Claude (") + model() + QStringLiteral("): [") + duvodNecitelna +
            QStringLiteral(" za ") + sekundy + QStringLiteral(" s, ") + DoLogu::text(beh.vystup) +
            QStringLiteral("]"));
        return duvodNecitelna;
    }
    nastavSelhalo(false);
    log(QStringLiteral("Claude (") + model() + QStringLiteral("): [") +
        DoLogu::projekt(jmeno->projekt) + QStringLiteral(", ") + DoLogu::nazev(jmeno->nazev) +
        QStringLiteral(", ") + sekundy + QStringLiteral(" s]"));
    return *jmeno;
}

}  // namespace kvelo
