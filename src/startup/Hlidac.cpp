/*
 * Notices that the application ended unexpectedly and starts it again, from a second process that
 * waits for the first. The application writes a run record at its start, marked as not ended
 * properly, and changes the mark when it quits in order. The watchdog waits for the process to
 * end, reads that record and the times of earlier restarts, and relaunches, stays quiet or gives
 * up. A crash therefore needs no write of its own: it is the mark left unchanged. The next start
 * reads the old record too, before replacing it, to learn whether the previous run crashed.
 */
#include "startup/Hlidac.h"

#include "brand/Znacka.h"
#include "core/AtomickyZapis.h"
#include "core/Balicek.h"
#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Identita.h"
#include "core/JsonZapis.h"
#include "core/Log.h"
#include "core/Spust.h"
#include "platform/oznameni/Oznameni.h"
#include "platform/procesy/ProcesyJadra.h"
#include "platform/procesy/ZivotProcesu.h"
#include "startup/StaryLaunchAgent.h"
#include "store/Seance.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>
#include <chrono>
#include <csignal>
#include <thread>

namespace kvelo::Hlidac {

namespace {

// The texts of the watchdog, together.
const QString vetaVzdani = QStringLiteral(
    "Několikrát po sobě se ukončilo nečekaně. Teď neběží a\u00A0schůzky se nenahrávají. Spusť ho "
    "znovu přes nabídku aplikací.");
const QString titulekVzdani = QStringLiteral("Kvelo se nedaří spustit");

// How long the notification server may take to accept the message before
// the window tells it instead.
constexpr int limitOznameniMs = 5000;

// Written in UTC and in whole seconds, so a time read back may be up to a second earlier than the
// one stored.
QString casText(const QDateTime& cas) {
    return cas.toUTC().toString(Qt::ISODate);
}

std::optional<QDateTime> casZTextu(const QJsonValue& hodnota) {
    if (!hodnota.isString()) {
        return std::nullopt;
    }
    const QDateTime cas = QDateTime::fromString(hodnota.toString(), Qt::ISODate);
    return cas.isValid() ? std::optional<QDateTime>(cas) : std::nullopt;
}

// A missing or unreadable file gives empty bytes, which decode to no run record or to no earlier
// restarts.
QByteArray precti(const QString& cesta) {
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Silent by design: a run record that cannot be written must not stop the
// application or the watchdog.
void zapisTise(const QString& cesta, const QByteArray& obsah) {
    try {
        QDir().mkpath(QFileInfo(cesta).path());
        zapisAtomicky(cesta, obsah, 0600);
    } catch (const ChybaZapisu&) {
    }
}

// The window is in seconds and its far edge is outside: were it 600 s, a restart 599.9 s ago would
// count and one exactly 600 s ago would not. A time later than `ted`, as after the clock was set
// back, gives a negative distance and counts too.
bool vOkne(const QDateTime& restart, const QDateTime& ted) {
    return restart.msecsTo(ted) < static_cast<qint64>(oknoRestartu * 1000);
}

qsizetype vOkneCelkem(const QList<QDateTime>& restarty, const QDateTime& ted) {
    return std::count_if(restarty.begin(), restarty.end(),
                         [&](const QDateTime& r) { return vOkne(r, ted); });
}

// The record starts as not ended properly and stays so until zapisCisteUkonceni. The boot id and
// the process's start time are left out when they cannot be found, and behZije then skips the
// comparison.
Beh tentoBeh() {
    Beh beh;
    beh.pid = static_cast<qint32>(::getpid());
    beh.start = Hodiny::tedUtc();
    beh.cisteUkonceni = false;
    if (const QString boot = ZivotProcesu::bootId(); !boot.isEmpty()) {
        beh.bootId = boot;
    }
    beh.startProcesu = ZivotProcesu::startProcesu(beh.pid);
    return beh;
}

void uloz(const Beh& beh) {
    zapisTise(souborBehu(), zakoduj(beh));
}

// The test build's relaunch: the argument vector in KVELO_HLIDAC_PRIKAZ, a
// JSON array of texts, the program first. Never a shell.
int spustPrikaz(const QString& prikaz) {
    const QJsonDocument dokument = QJsonDocument::fromJson(prikaz.toUtf8());
    QStringList argv;
    // One element that is not a text rejects the whole command: ["/bin/true", 5] empties the list
    // and ends in the refusal below. Text that is not JSON gives an empty array and ends there as
    // well.
    for (const QJsonValue& prvek : dokument.array()) {
        if (!prvek.isString()) {
            argv.clear();
            break;
        }
        argv.append(prvek.toString());
    }
    if (!dokument.isArray() || argv.isEmpty() || argv.front().isEmpty()) {
        log(
            QStringLiteral("Hlídač: KVELO_HLIDAC_PRIKAZ není pole textů s programem, "
                           "nespouštím nic"));
        return 1;
    }
    const QString program = argv.takeFirst();
    return spust(program, argv, std::nullopt, 30).kod;
}

// Returns the exit code for the watchdog. The test command goes first; without one, only the real
// identity starts anything, and elsewhere doing nothing counts as success. The program is looked
// up from this process's own pid, as the watchdog runs from the same executable as the
// application.
int spustZnovu() {
    if (const auto prikaz = prikazTestu(QProcessEnvironment::systemEnvironment())) {
        return spustPrikaz(*prikaz);
    }
    if (!Identita::jeOstra()) {
        return 0;
    }
    const auto program = procesyJadra().cesta(static_cast<qint32>(::getpid()));
    if (!program) {
        log(QStringLiteral("Hlídač: nejde spustit znovu: vlastní program nejde najít"));
        return 1;
    }
    const auto vysledek = ZivotProcesu::spustOdpojene(*program, {QStringLiteral("--po-padu")});
    if (const auto* chyba = std::get_if<QString>(&vysledek)) {
        log(QStringLiteral("Hlídač: nejde spustit znovu: ") + *chyba);
        return 1;
    }
    return 0;
}

// Tells the user that the watchdog gave up; whether a window must still
// tell it (no notification server took the message).
bool ohlasVzdani(const std::function<void(const QString&)>& vypis) {
    // Outside real operation the message only goes to `vypis`, and the false result asks for no
    // window.
    if (!Identita::ostryProvoz()) {
        vypis(QStringLiteral("OHLÁŠENÍ: Kvelo se nedaří spustit. ") + vetaVzdani);
        return false;
    }
    return !Oznameni::zverejniAPockej(Znacka::nazev(), titulekVzdani, vetaVzdani, limitOznameniMs);
}

}  // namespace

// The only button is both the default and the cancelling one, so Enter and Escape end the same
// way.
Otazka varovaniVzdani() {
    Otazka o;
    o.znak = Otazka::Znak::varovani;
    o.titulek = Znacka::nazev();
    o.text = titulekVzdani;
    o.informace = vetaVzdani;
    o.tlacitka = {{QStringLiteral("OK"), Otazka::Role::prijmout}};
    o.vychozi = 0;
    o.zruseni = 0;
    o.nadOkny = true;
    return o;
}

void zalogujVzdani() {
    log(QStringLiteral("Hlídač: oznámení ani okno nejde ukázat: ") + titulekVzdani +
        QStringLiteral(". ") + vetaVzdani);
}

// Under the real identity the variable is ignored, and an empty value counts as not set.
std::optional<QString> prikazTestu(const QProcessEnvironment& prostredi, bool jeOstra) {
    const QString prikaz = prostredi.value(QStringLiteral("KVELO_HLIDAC_PRIKAZ"));
    if (jeOstra || prikaz.isEmpty()) {
        return std::nullopt;
    }
    return prikaz;
}

QString souborBehu() {
    return Cesty::podpora() + QStringLiteral("/beh.json");
}

QString souborRestartu() {
    return Cesty::podpora() + QStringLiteral("/hlidac.json");
}

QByteArray zakoduj(const Beh& beh) {
    QJsonObject o{{QStringLiteral("pid"), beh.pid},
                  {QStringLiteral("start"), casText(beh.start)},
                  {QStringLiteral("cisteUkonceni"), beh.cisteUkonceni}};
    // Unknown values are left out and not written as empty ones, so dekoduj can tell that there is
    // nothing to compare.
    if (beh.bootId) {
        o.insert(QStringLiteral("bootId"), *beh.bootId);
    }
    if (beh.startProcesu) {
        o.insert(QStringLiteral("startProcesu"), *beh.startProcesu);
    }
    return Json::zapis(o, Json::Styl::kompaktni);
}

// The pid, the start and the mark are required, and a record lacking one counts as none at all.
// The boot id and the process start are optional: with a wrong type they are passed over and the
// rest is kept.
std::optional<Beh> dekoduj(const QByteArray& bajty) {
    const QJsonObject o = QJsonDocument::fromJson(bajty).object();
    const QJsonValue pid = o.value(QStringLiteral("pid"));
    const QJsonValue ciste = o.value(QStringLiteral("cisteUkonceni"));
    const auto start = casZTextu(o.value(QStringLiteral("start")));
    // JSON numbers may be fractions or too large. For 12.5 toInteger gives 0, which differs from
    // 12.5 and is refused; 3000000000 is whole but beyond the 32-bit range.
    if (!pid.isDouble() || pid.toDouble() != static_cast<double>(pid.toInteger()) ||
        pid.toInteger() < INT32_MIN || pid.toInteger() > INT32_MAX || !ciste.isBool() || !start) {
        return std::nullopt;
    }
    Beh beh{static_cast<qint32>(pid.toInteger()), *start, ciste.toBool(), {}, {}};
    if (const QJsonValue boot = o.value(QStringLiteral("bootId")); boot.isString()) {
        beh.bootId = boot.toString();
    }
    if (const QJsonValue s = o.value(QStringLiteral("startProcesu")); s.isDouble()) {
        beh.startProcesu = s.toInteger();
    }
    return beh;
}

QByteArray zakodujRestarty(const QList<QDateTime>& restarty) {
    QJsonArray pole;
    for (const QDateTime& r : restarty) {
        pole.append(casText(r));
    }
    return Json::zapis(pole, Json::Styl::kompaktni);
}

// All or nothing: a single entry that is not a time discards the list, and no earlier restart is
// then counted.
QList<QDateTime> dekodujRestarty(const QByteArray& bajty) {
    const QJsonDocument dokument = QJsonDocument::fromJson(bajty);
    QList<QDateTime> restarty;
    for (const QJsonValue& prvek : dokument.array()) {
        const auto cas = casZTextu(prvek);
        if (!cas) {
            return {};
        }
        restarty.append(*cas);
    }
    return restarty;
}

std::optional<Beh> nactiBeh() {
    return dekoduj(precti(souborBehu()));
}

QList<QDateTime> nactiRestarty() {
    return dekodujRestarty(precti(souborRestartu()));
}

// A live pid alone proves little, since the system gives numbers out again. A different boot id or
// process start means another process: recorded start 100 and present start 900 under the same pid
// is not this run. A value missing on either side of the start comparison leaves the pid's word
// standing.
bool behZije(const Beh& beh) {
    if (!ZivotProcesu::zije(beh.pid)) {
        return false;
    }
    if (beh.bootId && *beh.bootId != ZivotProcesu::bootId()) {
        return false;
    }
    if (beh.startProcesu) {
        const auto ted = ZivotProcesu::startProcesu(beh.pid);
        if (ted && *ted != *beh.startProcesu) {
            return false;
        }
    }
    return true;
}

// A record with the caller's own pid is never judged a crash, because the liveness question would
// then be about the caller itself.
bool predchoziSpadl(const std::optional<Beh>& beh, qint32 ja,
                    const std::function<bool(qint32)>& zije) {
    if (!beh || beh->cisteUkonceni || beh->pid == ja) {
        return false;
    }
    return !zije(beh->pid);
}

// The old record has to be read before this run's own replaces it. The callback may dereference
// `predchozi`, as predchoziSpadl returns before calling it when there is no record. A pid below 1
// counts as not alive.
bool zapisStart() {
    const auto predchozi = nactiBeh();
    const bool spadl = predchoziSpadl(predchozi, static_cast<qint32>(::getpid()),
                                      [&](qint32 pid) { return pid >= 1 && behZije(*predchozi); });
    uloz(tentoBeh());
    return spadl;
}

// Changes the mark only in this process's own record; when another instance has since written its
// own, that one is left as it is.
void zapisCisteUkonceni() {
    auto beh = nactiBeh();
    if (!beh || beh->pid != static_cast<qint32>(::getpid())) {
        return;
    }
    beh->cisteUkonceni = true;
    uloz(*beh);
}

QString radekPoPadu() {
    return QStringLiteral("Předchozí běh neskončil řádně (pád, vynucené ukončení nebo výpadek)");
}

// The no-break space keeps the one-letter word on the same line as the word after it.
OznameniPoPadu oznameniPoPadu(bool rozdelana) {
    return {
        QStringLiteral("Kvelo se znovu spustilo"),
        rozdelana
            ? QStringLiteral("Minule se ukončilo nečekaně. Rozdělaná nahrávka je uložená a\u00A0"
                             "přepíše se.")
            : QStringLiteral("Minule se ukončilo nečekaně. Teď zase běží a\u00A0hlídá schůzky.")};
}

// A session still marked as recording is one whose recording was not finished, which picks the
// text of oznameniPoPadu.
bool rozdelanaNahravka() {
    const QList<Seance> vsechny = Seance::vsechny();
    return std::any_of(vsechny.begin(), vsechny.end(),
                       [](const Seance& s) { return s.stav == StavSeance::nahrava; });
}

// Gives the pid of the new process or the text of the error. The pid passed after "--hlidac" is
// the one to be watched.
std::variant<qint32, QString> spustProcesHlidace(const QString& program, qint32 pid) {
    return ZivotProcesu::spustOdpojene(program, {QStringLiteral("--hlidac"), QString::number(pid)});
}

// Started from the application with its own executable and pid. Nothing starts when the old launch
// agent already runs the application.
void spustHlidace() {
    if (!Identita::ostryProvoz() || StaryLaunchAgent::bezimPodNim()) {
        return;
    }
    const qint32 ja = static_cast<qint32>(::getpid());
    const auto program = procesyJadra().cesta(ja);
    if (!program) {
        return;
    }
    const auto vysledek = spustProcesHlidace(*program, ja);
    if (const auto* pid = std::get_if<qint32>(&vysledek)) {
        log(QStringLiteral("Hlídač: spuštěn (pid %1)").arg(*pid));
    } else {
        log(QStringLiteral("Hlídač: nejde spustit: ") + std::get<QString>(vysledek));
    }
}

// The cases go from no record to the restart limit. A different pid means another instance has
// taken the record over, so the process watched is no longer the one to restart. The limit is
// checked last, once it is known that the run ended unexpectedly.
Rozhodnuti rozhodni(const std::optional<Beh>& beh, qint32 pid, const QList<QDateTime>& restarty,
                    const QDateTime& ted) {
    if (!beh) {
        return Nic{QStringLiteral("soubor běhu chybí")};
    }
    if (beh->pid != pid) {
        return Nic{QStringLiteral("běží už jiná instance (pid %1)").arg(beh->pid)};
    }
    if (beh->cisteUkonceni) {
        return Nic{QStringLiteral("řádné ukončení")};
    }
    const qsizetype pocet = vOkneCelkem(restarty, ted);
    if (pocet >= maxRestartu) {
        return Nic{QStringLiteral("už %1 znovuspuštění za posledních %2 minut, dál to nezkouším")
                       .arg(pocet)
                       .arg(static_cast<int>(oknoRestartu / 60))};
    }
    return Spustit{};
}

// Tells giving up apart from the quiet endings, which rozhodni returns alike as Nic. Both test the
// same conditions, so a change to one has to be made in the other.
Druh druh(const std::optional<Beh>& beh, qint32 pid, const QList<QDateTime>& restarty,
          const QDateTime& ted) {
    if (!beh || beh->pid != pid || beh->cisteUkonceni) {
        return Druh::radne;
    }
    return vOkneCelkem(restarty, ted) >= maxRestartu ? Druh::vzdat : Druh::spustit;
}

QString zaznamOPadu(const Beh& beh, const QDateTime& ted, bool spustenZnovu) {
    // The values go in with one call, which replaces all the places in a single pass; a percent
    // sign inside a value is not taken for another place.
    return QStringLiteral(
               "%1: aplikace skončila nečekaně\n"
               "pid: %2\n"
               "spuštěna: %3\n"
               "zjištěno: %4\n"
               "verze: %5\n"
               "spuštěna znovu: %6\n")
        .arg(Znacka::nazev(), QString::number(beh.pid), casText(beh.start), casText(ted),
             Balicek::verze(), spustenZnovu ? QStringLiteral("ano") : QStringLiteral("ne"));
}

void zapisZaznamOPadu(const Beh& beh, const QDateTime& ted, bool spustenZnovu) {
    // The file name carries local time, while the times inside the record are in UTC.
    zapisTise(Cesty::pady() + u'/' + Znacka::nazev() + u'-' +
                  ted.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                  QStringLiteral(".crash"),
              zaznamOPadu(beh, ted, spustenZnovu).toUtf8());
}

// The result holds the exit code and whether a window must still tell the user. A pid below 2 is
// refused with code 2 before anything is touched.
KonecHlidani hlidej(qint32 pid, const std::function<void(const QString&)>& vypis) {
    if (pid < 2) {
        return {2, false};
    }
    // The application's session may end before the application; the
    // watchdog must outlive both.
    std::signal(SIGHUP, SIG_IGN);
    if (ZivotProcesu::zije(pid)) {
        ZivotProcesu::pockejNaKonec(pid);
    }
    // The record is read after this pause, so one written within it, such as that of an instance
    // just started, is the one judged.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // One time serves the decision, the pruning and the crash record, so that they agree on which
    // restarts lie in the window.
    const QDateTime ted = Hodiny::tedUtc();
    const QList<QDateTime> restarty = nactiRestarty();
    const std::optional<Beh> beh = nactiBeh();
    const Rozhodnuti r = rozhodni(beh, pid, restarty, ted);
    if (std::holds_alternative<Spustit>(r)) {
        // `beh` is set here, as rozhodni returns Spustit only when there is a record.
        zapisZaznamOPadu(*beh, ted, true);
        QList<QDateTime> nove;
        for (const QDateTime& cas : restarty) {
            if (vOkne(cas, ted)) {
                nove.append(cas);
            }
        }
        // This restart is stored before the launch, so an attempt that fails also counts towards
        // the limit. Times outside the window are dropped, which keeps the file short.
        nove.append(ted);
        zapisTise(souborRestartu(), zakodujRestarty(nove));
        log(QStringLiteral("Hlídač: aplikace (pid %1) skončila nečekaně, spouštím ji znovu")
                .arg(pid));
        // The log is flushed before the new process starts.
        logVyprazdni();
        return {spustZnovu(), false};
    }
    log(QStringLiteral("Hlídač: aplikace (pid %1) skončila, nespouštím znovu: ").arg(pid) +
        std::get<Nic>(r).duvod);
    logVyprazdni();
    // Only giving up leaves a crash record and a message; a proper quit, a missing record or
    // another instance ends with code 0 and no window. Giving up implies a record, so `beh` may be
    // dereferenced.
    if (druh(beh, pid, restarty, ted) == Druh::vzdat) {
        zapisZaznamOPadu(*beh, ted, false);
        return {0, ohlasVzdani(vypis)};
    }
    return {0, false};
}

}  // namespace kvelo::Hlidac
