/*
 * Runs the choice of whisper-cli on small scripts in a temporary folder and returns the texts of
 * the checks that failed. One helper script is rewritten several times, and after each change
 * cesta() is asked which build it would run now. The steps share the process-wide record of
 * passed, bad and overrun files, so their order matters: a rewrite must give the helper a new
 * fingerprint, or an earlier verdict would still apply to it.
 */
#include "core/Samotest.h"
#include "transcription/WhisperNastroj.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QUuid>

namespace kvelo::WhisperNastroj {

namespace {

// Moves a rewritten file's modification time back, so that a file rewritten
// within the same second still gets a fingerprint of its own.
void posunZpet(const QString& cesta, int sekund) {
    QFile soubor(cesta);
    if (soubor.open(QIODevice::ReadWrite)) {
        soubor.setFileTime(QDateTime::currentDateTime().addSecs(-sekund),
                           QFileDevice::FileModificationTime);
    }
}

// The help check looks for each option with a space in front: the one after the colon serves the
// first option, the join serves the rest.
QString teloFunkcni() {
    return QStringLiteral("echo 'usage: ") + potrebneVolby().join(u' ') + u'\'';
}

// Removes the suite's folder on every way out of the suite.
struct DocasnaSlozka {
    QString cesta = QDir::tempPath() + QStringLiteral("/kvelo-whisper-test-") +
                    QUuid::createUuid().toString(QUuid::WithoutBraces);
    ~DocasnaSlozka() { QDir(cesta).removeRecursively(); }
};

}  // namespace

QStringList samotest() {
    Kontroly k;
    const DocasnaSlozka slozka;
    // The helper folder of a fake installation, laid out as the real one.
    const QString balicek = slozka.cesta + QStringLiteral("/A/libexec/kvelo");
    QDir().mkpath(balicek);
    const QString helper = pribaleny(balicek);
    const QString zaloha = slozka.cesta + QStringLiteral("/zaloha-whisper");
    QProcessEnvironment prostredi;
    prostredi.insert(QStringLiteral("KVELO_WHISPER"), zaloha);

    const Kontrola casovyLimit = [](const QString&) -> std::optional<QString> {
        // Starts with duvodLimit, so cesta() counts a strike instead of marking the helper bad at
        // once.
        return QStringLiteral("neodpověděl do 5 s");
    };
    const auto najdi = [&](const Kontrola& kontrola = duvodNepouzit) {
        return cesta(balicek, prostredi, kontrola);
    };
    // The lookup's answer as the texts show it, looked up anew.
    const auto je = [&](const QString& text) {
        return [&, text] { return text + najdi().value_or(QStringLiteral("nil")); };
    };

    k.over(kandidati(balicek, prostredi).mid(0, 2) == QStringList{helper, zaloha},
           QStringLiteral("pořadí kandidátů: helper, KVELO_WHISPER, Homebrew"));

    samotestSkript(zaloha, teloFunkcni());
    k.over(najdi() == zaloha, je(QStringLiteral("bez přibaleného helperu se má vzít záloha, je ")));

    samotestSkript(helper, teloFunkcni());
    k.over(najdi() == helper, je(QStringLiteral("funkční přibalený helper má mít přednost, je ")));
    k.over(zalohaZa(helper, balicek, prostredi) == zaloha, QStringLiteral("záloha za helper"));

    samotestSkript(helper, QStringLiteral("exit 134"));
    k.over(najdi() == zaloha, je(QStringLiteral("helper, který padá, se nesmí použít, je ")));

    // Exits with 0 and lists --vad, so the check gets past the exit code and fails at -vm, the
    // second option.
    samotestSkript(helper, QStringLiteral("echo 'usage: --vad'"));
    posunZpet(helper, 100);
    k.over(najdi() == zaloha,
           je(QStringLiteral("helper bez potřebných voleb se nesmí použít, je ")));

    k.over(zkusSpustit(QStringLiteral("/bin/sleep"), 0.3).has_value(),
           QStringLiteral("kontrola musí poznat nástroj bez nápovědy"));

    samotestSkript(helper, teloFunkcni());
    // The body is as long as the first working one, so only the time, set 200 s back, tells the
    // two fingerprints apart.
    posunZpet(helper, 200);
    k.over(najdi() == helper,
           je(QStringLiteral("po výměně souboru se má helper zkusit znovu, je ")));

    k.over(najdi(casovyLimit) == zaloha, QStringLiteral("při překročení limitu se má vzít záloha"));
    // A passing check does not reset the count: strike 1 stays, the next two overruns make 2 and
    // 3, and 3 reaches maxPrekroceniLimitu.
    k.over(!jeVadny(helper) && najdi() == helper,
           je(QStringLiteral("jedno překročení limitu nesmí helper vyřadit, je ")));
    najdi(casovyLimit);
    k.over(!jeVadny(helper), QStringLiteral("dvě překročení limitu helper ještě nevyřadí"));
    najdi(casovyLimit);
    k.over(jeVadny(helper), QStringLiteral("opakované překročení limitu (3×) helper vyřadí"));

    samotestSkript(helper, teloFunkcni());
    posunZpet(helper, 300);
    k.over(najdi() == helper, je(QStringLiteral("po výměně souboru se helper zase použije, je ")));

    // As the transcription step marks the carried build after it failed.
    oznacVadny(helper, QStringLiteral("samotest"));
    k.over(najdi() == zaloha,
           je(QStringLiteral("helper vyřazený po selhání při přepisu se nesmí vrátit, je ")));

    QFile::remove(zaloha);
    const auto bezZalohy = cesta(balicek, QProcessEnvironment());
    // A system-wide whisper-cli may exist on this computer, so a path is a valid answer as long as
    // it lies outside the suite's folder.
    k.over(!bezZalohy || !bezZalohy->startsWith(slozka.cesta + u'/'),
           QStringLiteral("vyřazený helper se nesmí vrátit ani bez zálohy"));

    return k.selhani();
}

}  // namespace kvelo::WhisperNastroj
